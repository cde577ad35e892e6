#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (a static folder: index.html, vortel.js,
# vortel.wasm, vortel.data, the page's scripts, manifest, icons and service worker) and
# serves it on http://127.0.0.1:8000/.
#   ./web.sh            build and serve (Ctrl+C stops the server)
#   ./web.sh --build    build only
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"

# Debian's emscripten runs its JavaScript optimiser with node, which finds its modules here.
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
out=$PWD/build-web

echo "== Data file generators (native)"
cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DVORTEL_SDL=OFF -DVORTEL_TESTS=OFF \
  -DVORTEL_BENCH=OFF -DVORTEL_WERROR=$werror >/dev/null
cmake --build "$out/host" -j"$jobs" --target put_compiler stroke_logo emblem_icon

echo "== The page (emscripten)"
cmake -S . -B "$out/cmake" -DCMAKE_TOOLCHAIN_FILE="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVORTEL_SDL=OFF -DVORTEL_TESTS=OFF -DVORTEL_BENCH=OFF \
  -DVORTEL_WERROR=$werror -DVORTEL_HOST_TOOLS="$out/host/tools" -DVORTEL_WEB_DIR="$out" >/dev/null
cmake --build "$out/cmake" -j"$jobs" --target vortel-page

[ "${1:-}" = "--build" ] && exit 0
cd "$out"
echo "VORTEL is served on http://127.0.0.1:8000/"
exec python3 -m http.server 8000 --bind 127.0.0.1
