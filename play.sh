#!/usr/bin/env bash
# Builds the game in Release, lays out build/run/ and starts it there.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORTEL_TESTS=OFF -DVORTEL_BENCH=OFF \
  -DVORTEL_WERROR=OFF -DVORTEL_SDL=ON >/dev/null
cmake --build build -j"$(nproc)" --target vortel
cd build/run
exec ../vortel "$@"
