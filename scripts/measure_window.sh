#!/usr/bin/env bash
# Measures the game in a real window on a virtual X display, several runs per figure,
# and prints the medians: CPU (all threads) while it idles on the main screen, while the
# pointer moves over the board, while the intro animates and while the intro waits for its
# key; the peak resident memory; and the input latency from a pointer motion to the
# presented frame that shows it, and how long after the pointer comes to rest on the exit
# button its hint shows. The page's figures come from headless Chromium: its CPU at
# rest on the main screen above a blank page's, and while the pointer moves how many
# animation frames with a pointer event paint it, in that very frame.
#
# Usage: scripts/measure_window.sh [--runs N] [--seconds N] [SCENARIO...]
#   SCENARIO  idle, pointer, intro, intro-wait, latency, hint, page (default: all but page)
#   --seconds the length of the idle and pointer measurements (default 20)
# Environment: BUILD_DIR (default build), DISPLAY_NUMBER (default 99), SCREEN (1280x1024x24),
# PROGRAM (default $BUILD_DIR/vortel), WEB_DIR (default build-web, the built page);
# anything else (VORTEL_RENDERER ...) reaches the game.
# Needs Xvfb and xdotool; the latency and the hint need $BUILD_DIR/vortel-latency-probe and
# vortel-hint-probe; the page
# needs chromium, node and puppeteer-core as tests/web/run.sh installs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
display=":${DISPLAY_NUMBER:-99}"
program=${PROGRAM:-$build/vortel}
runs=5
seconds=20
web=${WEB_DIR:-$root/build-web}
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(idle pointer intro intro-wait latency hint)
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }

xvfb_pid=""
program_pid=""
mover_pid=""
stop_program() {
  if [ -n "$mover_pid" ]; then kill "$mover_pid" 2>/dev/null || true; wait "$mover_pid" 2>/dev/null || true; mover_pid=""; fi
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; program_pid=""; fi
}
cleanup() {
  stop_program
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  [ -n "${work:-}" ] && rm -rf "$work"
}
trap cleanup EXIT

if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 "${SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
export DISPLAY=$display

# A copy of the data files, so that the game's score file stays out of the build.
work=$(mktemp -d)
cp "$build"/run/* "$work"/
rm -f "$work/vortel.res"

start_program() {
  # A scratch home and settings folder: the player's own settings stay out of it.
  (cd "$work" && exec env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" HOME="$work" \
    XDG_CONFIG_HOME="$work/config" "$program") >/dev/null 2>&1 &
  program_pid=$!
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$program_pid" --name VORTEL 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no window appeared" >&2; exit 1; }
}
to_main_screen() {
  sleep 2
  # The pointer rests right of the board, where no view reacts to it.
  xdotool mousemove --window "$window" 600 400 key space
  sleep 8
}
# CPU time of all threads, in nanoseconds of scheduler run time; and in clock ticks of
# the whole process (counts threads that ended, too).
run_ns() { cat /proc/"$program_pid"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
cpu_ticks() { sed 's/^.*) //' "/proc/$program_pid/stat" | awk '{print $12 + $13}'; }
cpu_percent() {  # over $1 seconds
  local t0 t1 r0 r1 c0 c1
  t0=$(date +%s.%N); r0=$(run_ns); c0=$(cpu_ticks)
  sleep "$1"
  t1=$(date +%s.%N); r1=$(run_ns); c1=$(cpu_ticks)
  awk -v r0="$r0" -v r1="$r1" -v c0="$c0" -v c1="$c1" -v hz="$(getconf CLK_TCK)" \
    -v t0="$t0" -v t1="$t1" 'BEGIN {
      a = 100 * (r1 - r0) / 1e9 / (t1 - t0); b = 100 * (c1 - c0) / hz / (t1 - t0)
      printf "%.2f", (a > b ? a : b) }'
}
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$program_pid/status"; }
threads() { awk '/^Threads/ {print $2}' "/proc/$program_pid/status"; }
# The pointer sweeps to and fro over the board, 100 moves a second.
move_pointer() {
  local args=() i x y
  for i in $(seq 0 $((seconds * 100 + 200))); do
    x=$((170 + (i * 7) % 300)); y=$((100 + (i * 3) % 300))
    args+=(mousemove --window "$window" "$x" "$y" sleep 0.01)
  done
  xdotool "${args[@]}" >/dev/null 2>&1 &
  mover_pid=$!
}
median() { sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }

# One run of the page's figures: the rest above a blank page (% of a core), paints a
# second, the share of frames with a pointer event that paint in that frame and of the
# events painted in the frame they came in (%).
page_figures() {
  local npm=$root/build-web/cmake/npm out
  [ -f "$npm/node_modules/puppeteer-core/package.json" ] ||
    { echo "no puppeteer-core in $npm (run tests/web/run.sh once)" >&2; exit 1; }
  out=$(VORTEL_MEASURE=rest,pointer node "$root/tests/web/measure_page.mjs" "$web" "$npm")
  echo "$out" >&2
  echo "$out" | awk '
    /more than the blank page/ {match($0, /; -?[0-9.]+% more/); rest = substr($0, RSTART + 2, RLENGTH - 8)}
    /paints\/s/ {match($0, /[0-9]+ paints\/s/); paints = substr($0, RSTART, RLENGTH - 9)}
    /painted in that frame/ {match($0, /that frame [0-9.]+%/); frames = substr($0, RSTART + 11, RLENGTH - 12)
                             match($0, /\([0-9.]+%\)$/); events = substr($0, RSTART + 1, RLENGTH - 3)}
    END {print rest, paints, frames, events}'
}

declare -A results
peaks=()
for scenario in "${scenarios[@]}"; do
  for run in $(seq "$runs"); do
    if [ "$scenario" = page ]; then
      read -r rest paints frames events < <(page_figures)
      results[page-rest]+="$rest "; results[page-paints]+="$paints "
      results[page-frames]+="$frames "; results[page-events]+="$events "
      echo "page run $run: $rest% above a blank page, $paints paints/s, $frames% of frames," \
        "$events% of events in their frame" >&2
      continue
    fi
    start_program
    case "$scenario" in
      idle) to_main_screen; value=$(cpu_percent "$seconds") ;;
      pointer) to_main_screen; move_pointer; sleep 1; value=$(cpu_percent "$seconds") ;;
      intro) sleep 0.5; value=$(cpu_percent 5) ;;
      # The intro's pictures are over after about 5.3 s; then it waits for a key.
      intro-wait) sleep 6.5; value=$(cpu_percent 10) ;;
      latency)
        to_main_screen
        value=$("$build/vortel-latency-probe" "$window" 30 | awk '/^median/ {print $2}') ;;
      hint)
        to_main_screen
        value=$("$build/vortel-hint-probe" "$window" 15 15 5 | awk '/^median/ {print $2}') ;;
      *) echo "unknown scenario $scenario" >&2; exit 2 ;;
    esac
    peaks+=("$(peak_kb)")
    echo "$scenario run $run: $value (peak ${peaks[-1]} kB, $(threads) threads)" >&2
    results[$scenario]+="$value "
    stop_program
  done
done
of() { echo "${results[$1]}" | tr ' ' '\n' | grep . | median; }
for scenario in "${scenarios[@]}"; do
  if [ "$scenario" = page ]; then
    printf 'page     at rest median %s%% of one core above a blank page; pointer moving: ' "$(of page-rest)"
    printf '%s paints/s, %s%% of frames with a pointer event painted in that frame, ' \
      "$(of page-paints)" "$(of page-frames)"
    printf '%s%% of pointer events painted in the frame they came in, over %s runs\n' \
      "$(of page-events)" "$runs"
    continue
  fi
  unit="% of one core"; [ "$scenario" = latency ] || [ "$scenario" = hint ] && unit="ms"
  printf '%-10s median %s %s over %s runs\n' "$scenario" "$(of "$scenario")" "$unit" "$runs"
done
if [ ${#peaks[@]} -gt 0 ]; then
  printf 'peak resident memory: median %s kB, highest %s kB\n' \
    "$(printf '%s\n' "${peaks[@]}" | median)" "$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)"
fi
