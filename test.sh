#!/usr/bin/env bash
# Builds everything and runs every test: the Release build, then the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the browser page in headless
# Chromium with a short run of each fuzzer beside it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
# The window tests mostly wait on their virtual X servers: ctest gets a slot for each
# beside one per processor. --timeout bounds any test without a limit of its own.
ctest_args=(--output-on-failure -j"$((jobs + 6))" --timeout 120)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORTEL_TESTS=ON -DVORTEL_BENCH=ON \
  -DVORTEL_WERROR=$werror >/dev/null
cmake --build build -j"$jobs"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
ctest --test-dir build "${ctest_args[@]}" | tee -a "$summary"

echo "== Debian package and installed files"
rm -f build/vortel_*.deb
(cd build && cpack -G DEB >/dev/null)
# Each checker must be silent: its warnings count as failures.
checks=$(mktemp)
trap 'rm -f "$summary" "$checks"' EXIT
desktop-file-validate dist/vortel.desktop >>"$checks" 2>&1 || true
appstreamcli validate --no-net build/dist/vortel.metainfo.xml >/dev/null 2>&1 ||
  appstreamcli validate --no-net build/dist/vortel.metainfo.xml >>"$checks" 2>&1 || true
groff -man -ww -z build/dist/vortel.6 >>"$checks" 2>&1 || true
lintian --fail-on error,warning build/vortel_*.deb 2>/dev/null >>"$checks" || true
if [ -s "$checks" ]; then
  cat "$checks"
  exit 1
fi
echo "desktop entry, AppStream data, manual page and package ($(ls build/vortel_*.deb)): clean"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORTEL_SANITIZE=ON -DVORTEL_TESTS=ON -DVORTEL_BENCH=OFF \
  -DVORTEL_WERROR=$werror >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan "${ctest_args[@]}" | tee -a "$summary"

echo "== The page in a headless browser, and the fuzzers (short run) beside it"
# The distribution's npm, unless node and npm are there already.
command -v npm >/dev/null || ensure_packages nodejs npm
ensure_packages "${BROWSER_TEST_PACKAGES[@]}"
./web.sh --build
# The page's checks mostly wait on the game's clock: the fuzzers, one at a time, keep one
# processor busy meanwhile. In a process group of their own, so that a failure stops them.
fuzz_pid=""
if [ -x fuzz/run.sh ]; then
  fuzz/run.sh --build
  FUZZ_SECONDS="${FUZZ_SECONDS:-20}" setsid fuzz/run.sh >build-fuzz/short-run.txt 2>&1 &
  fuzz_pid=$!
  trap '[ -n "$fuzz_pid" ] && kill -- -"$fuzz_pid" 2>/dev/null; rm -f "$summary" "$checks"' EXIT
fi
page_status=0
timeout -k 10 600 tests/web/run.sh | tee -a "$summary" || page_status=$?
[ "$page_status" -eq 124 ] && echo "page checks: still running after 600 s"
[ "$page_status" -eq 0 ] || exit 1
if [ -n "$fuzz_pid" ]; then
  fuzz_status=0
  wait "$fuzz_pid" || fuzz_status=$?
  fuzz_pid=""
  cat build-fuzz/short-run.txt
  [ "$fuzz_status" -eq 0 ] || exit 1
fi

# Both runs of the suite and the page checks together (a failure stops the script above).
passed=$( (grep -Eo 'tests passed, [0-9]+ tests failed out of [0-9]+' "$summary" || true;
  grep -Eo 'page checks: [0-9]+ passed' "$summary" | awk '{ print $3 }' || true) |
  awk '{ total += $NF } END { print total + 0 }')
echo "test.sh: $passed passed, 0 failed"
