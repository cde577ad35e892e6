#!/usr/bin/env bash
# Builds everything and runs every test: the Release build, then the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the browser page in headless
# Chromium, then a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORTEL_TESTS=ON -DVORTEL_BENCH=ON \
  -DVORTEL_WERROR=$werror >/dev/null
cmake --build build -j"$jobs"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
ctest --test-dir build --output-on-failure -j"$jobs" | tee -a "$summary"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORTEL_SANITIZE=ON -DVORTEL_TESTS=ON -DVORTEL_BENCH=OFF \
  -DVORTEL_WERROR=$werror >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" | tee -a "$summary"

echo "== The page in a headless browser"
# The distribution's npm, unless node and npm are there already.
command -v npm >/dev/null || ensure_packages nodejs npm
ensure_packages "${BROWSER_TEST_PACKAGES[@]}"
./web.sh --build
tests/web/run.sh | tee -a "$summary"

if [ -x fuzz/run.sh ]; then
  echo "== Fuzzers (short run)"
  FUZZ_SECONDS="${FUZZ_SECONDS:-20}" fuzz/run.sh
fi

# Both runs of the suite and the page checks together (a failure stops the script above).
passed=$( (grep -Eo 'tests passed, [0-9]+ tests failed out of [0-9]+' "$summary" || true;
  grep -Eo 'page checks: [0-9]+ passed' "$summary" | awk '{ print $3 }' || true) |
  awk '{ total += $NF } END { print total + 0 }')
echo "test.sh: $passed passed, 0 failed"
