#!/usr/bin/env bash
# A plain configure, as the README's Install section shows it, on a machine without the test
# libraries: GoogleTest and Google Benchmark are hidden from CMake's package search. The
# game alone configures; asking for the tests or the benchmarks says which package is
# missing.
#
#   tests/install/plain_configure_test.sh SOURCE_DIR
set -uo pipefail
source=$1
work=$(mktemp -d /tmp/vortel-configure-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

# Sets out and code.
configure() {
  rm -rf "$work/build"
  out=$(cmake -S "$source" -B "$work/build" "${hidden[@]}" "$@" 2>&1)
  code=$?
}

configure -DCMAKE_BUILD_TYPE=Release
[ "$code" -eq 0 ] || fail "the plain configure failed: $out"
grep -q '^VORTEL_TESTS:BOOL=OFF$' "$work/build/CMakeCache.txt" 2>/dev/null ||
  fail "the tests are on by default"
grep -q '^VORTEL_BENCH:BOOL=OFF$' "$work/build/CMakeCache.txt" 2>/dev/null ||
  fail "the benchmarks are on by default"

configure -DVORTEL_TESTS=ON
[ "$code" -ne 0 ] || fail "the tests configured without GoogleTest"
[[ "$out" == *"libgtest-dev"* ]] || fail "the tests without GoogleTest: $out"

configure -DVORTEL_BENCH=ON
[ "$code" -ne 0 ] || fail "the benchmarks configured without Google Benchmark"
[[ "$out" == *"libbenchmark-dev"* ]] || fail "the benchmarks without Google Benchmark: $out"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
