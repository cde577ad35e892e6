#!/usr/bin/env bash
# Builds the game in Release in its own folder, build-play/ (so that the test build in
# build/ keeps its configuration), and starts it. The game finds its data files in
# build-play/run/ and keeps the score table in the player's data folder
# (~/.local/share/vortel/); a FONTDIR argument is taken relative to the checkout.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DVORTEL_TESTS=OFF -DVORTEL_BENCH=OFF \
  -DVORTEL_WERROR=OFF -DVORTEL_SDL=ON >/dev/null
cmake --build build-play -j"$(nproc)" --target vortel
exec build-play/vortel "$@"
