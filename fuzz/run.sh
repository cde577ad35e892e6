#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer) and runs each one for
# FUZZ_SECONDS seconds (default 20) from its seed corpus in fuzz/corpus/<target>/.
# A fuzzer that has not ended a minute after its time is stopped and counts as failed.
# Usage: fuzz/run.sh [target ...]     e.g. FUZZ_SECONDS=600 fuzz/run.sh picture_fuzz
#        fuzz/run.sh --build          only builds them
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
build_only=""
if [ "${1:-}" = "--build" ]; then
  build_only=1
  shift
fi
build=build-fuzz
mkdir -p "$build"
# Several runs may start side by side (one target each): they build one after another.
exec 9>"$build/.build-lock"
flock 9
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORTEL_FUZZ=ON \
  -DVORTEL_SDL=OFF -DVORTEL_TESTS=OFF -DVORTEL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))"
flock -u 9
[ -n "$build_only" ] && exit 0

shopt -s nullglob
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

status=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work" "$build/artifacts/$t"
  [ -d "fuzz/corpus/$t" ] && cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  log="$build/$t.log"
  # Each target runs in its own scratch directory: the readers work on the current one.
  scratch=$(mktemp -d)
  code=0
  (cd "$scratch" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    timeout -k 10 $((seconds + 60)) "$OLDPWD/$build/fuzz/$t" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$OLDPWD/$build/artifacts/$t/" \
    "$OLDPWD/$work" >"$OLDPWD/$log" 2>&1) || code=$?
  if [ "$code" -eq 0 ]; then
    runs=$(grep -aEo 'Done [0-9]+ runs' "$log" | tail -1 | grep -Eo '[0-9]+' || echo "?")
    echo "fuzz $t: $runs runs in ${seconds}s, 0 crashes"
  else
    [ "$code" -eq 124 ] && echo "fuzz $t: still running $((seconds + 60)) s after its start"
    echo "fuzz $t: FAILED — see $log and $build/artifacts/$t/"
    tail -40 "$log"
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
