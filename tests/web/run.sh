#!/usr/bin/env bash
# The page's tests in headless Chromium (Debian's chromium, driven by puppeteer-core). Needs
# the page (./web.sh --build) and the native build's vortel-replay and data files (build/).
# puppeteer-core is installed from npm into the page's build folder, never globally.
#   tests/web/run.sh                   the tests
#   tests/web/run.sh measure [SHOTDIR] the page's figures (and its screenshots into SHOTDIR)
set -euo pipefail
cd "$(dirname "$0")/../.."
npm_dir=build-web/cmake/npm
# 24.10 or later: one numbering of commands over all sessions, so that an error a closed
# tab's session answers without its session id is never taken for another command's.
puppeteer_version=24.10.0
puppeteer=puppeteer-core@$puppeteer_version
installed=$(node -p "require('./$npm_dir/node_modules/puppeteer-core/package.json').version" 2>/dev/null || true)
if [ "$installed" != "$puppeteer_version" ]; then
  mkdir -p "$npm_dir"
  [ -f "$npm_dir/package.json" ] || echo '{"private": true}' >"$npm_dir/package.json"
  npm install --prefix "$npm_dir" --no-audit --no-fund --loglevel=error "$puppeteer"
fi
if [ "${1:-}" = "measure" ]; then
  exec node tests/web/measure_page.mjs build-web "$npm_dir" ${2:+"$2"}
fi
exec node tests/web/page_test.mjs build-web build/vortel-replay build/run "$npm_dir"
