#!/usr/bin/env bash
# Measures how much CPU the program takes while it idles in a real window: starts a
# virtual X display, runs the program in the build's run directory, optionally presses
# a key (needs xdotool), and samples the process's CPU time.
#
# Usage: scripts/measure_idle_cpu.sh [--key KEY] [--seconds N] [--shot FILE] [PROGRAM [ARGS...]]
#   PROGRAM   defaults to build/vortel, or build/vortel-surface-demo while there is no game
#   --key     an xdotool key name (e.g. space) pressed after start-up, to get past the intro
#   --shot    a screenshot of the display, taken at the end of the measurement
# Environment: BUILD_DIR (default build), DISPLAY_NUMBER (default 99), SETTLE_SECONDS (3:
# the wait after start-up), KEY_SETTLE_SECONDS (8: the wait after the key, while the intro
# ends and the first balls drop).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
display=":${DISPLAY_NUMBER:-99}"
settle=${SETTLE_SECONDS:-3}
key_settle=${KEY_SETTLE_SECONDS:-8}
seconds=10
key=""
shot=""

while [ $# -gt 0 ]; do
  case "$1" in
    --key) key=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --shot) shot=$(realpath -m "$2"); shift 2 ;;
    --) shift; break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -gt 0 ]; then
  program=$(realpath "$1"); shift
elif [ -x "$build/vortel" ]; then
  program=$build/vortel
else
  program=$build/vortel-surface-demo
fi
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }

xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1 && [ ! -e "/tmp/.X11-unix/X${display#:}" ]; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
fi

cd "$build/run"
DISPLAY=$display SDL_AUDIODRIVER=dummy "$program" "$@" &
program_pid=$!
sleep "$settle"
if [ -n "$key" ]; then
  if command -v xdotool >/dev/null; then
    DISPLAY=$display xdotool key "$key"
    sleep "$key_settle"
  else
    echo "xdotool is not installed: no key pressed" >&2
  fi
fi
kill -0 "$program_pid" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }

# utime + stime in clock ticks; the fields after the command name, which may hold spaces.
cpu_ticks() { sed 's/^.*) //' "/proc/$program_pid/stat" | awk '{print $12 + $13}'; }
# The scheduler's run time of all threads in nanoseconds: exact where ticks only sample.
run_ns() { cat /proc/"$program_pid"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
hz=$(getconf CLK_TCK)
t0=$(date +%s.%N); c0=$(cpu_ticks); r0=$(run_ns)
sleep "$seconds"
t1=$(date +%s.%N); c1=$(cpu_ticks); r1=$(run_ns)
[ -n "$shot" ] && DISPLAY=$display import -window root "$shot"
awk -v c0="$c0" -v c1="$c1" -v hz="$hz" -v r0="$r0" -v r1="$r1" -v t0="$t0" -v t1="$t1" \
  -v p="$(basename "$program")" 'BEGIN {
    printf "%s idle CPU: %.1f%% of one core over %.1f s (utime+stime)\n", p,
      100 * (c1 - c0) / hz / (t1 - t0), t1 - t0
    if (r1 > r0) printf "%s idle CPU: %.2f%% of one core (scheduler run time)\n", p,
      100 * (r1 - r0) / 1e9 / (t1 - t0)
  }'
