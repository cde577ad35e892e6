#!/usr/bin/env bash
# The page's tests in headless Chromium (Debian's chromium, driven by puppeteer-core). Needs
# the page (./web.sh --build) and the native build's vortel-replay and data files (build/).
# puppeteer-core is installed from npm into the page's build folder, never globally.
#   tests/web/run.sh                   the tests
#   tests/web/run.sh measure [SHOTDIR] the page's figures (and its screenshots into SHOTDIR)
set -euo pipefail
cd "$(dirname "$0")/../.."
npm_dir=build-web/cmake/npm
puppeteer=puppeteer-core@24.8.2
if [ ! -f "$npm_dir/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$npm_dir"
  [ -f "$npm_dir/package.json" ] || echo '{"private": true}' >"$npm_dir/package.json"
  npm install --prefix "$npm_dir" --no-audit --no-fund --loglevel=error "$puppeteer"
fi
if [ "${1:-}" = "measure" ]; then
  exec node tests/web/measure_page.mjs build-web "$npm_dir" ${2:+"$2"}
fi
exec node tests/web/page_test.mjs build-web build/vortel-replay build/run "$npm_dir"
