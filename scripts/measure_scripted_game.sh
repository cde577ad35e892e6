#!/usr/bin/env bash
# How much faster than real time the headless back-end plays a whole scripted game: the
# intro, 2,000 drags between neighbouring cells (random, from a fixed seed), the game
# overs and name entries they lead to, and the quit. Prints the median wall time of
# several replays and the program time (the script's waits) over it.
#
# Usage: scripts/measure_scripted_game.sh [--runs N] [--drags N]
# Environment: BUILD_DIR (default build; needs vortel-replay and run/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
runs=5
drags=2000
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --drags) drags=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build"/run/* "$work"/

# Cell centres: the board's top left cell at (169, 99), 42 pixels apart.
awk -v drags="$drags" 'BEGIN {
  srand(7); print "seed 5"; print "key enter"; print "wait 9000"
  for (i = 0; i < drags; i++) {
    c = int(rand() * 8); r = int(rand() * 8); d = int(rand() * 8)
    dc = (d % 3) - 1; dr = int(d / 3) - 1; if (dc == 0 && dr == 0) dc = 1
    nc = c + dc; nr = r + dr
    if (nc < 0 || nc > 7) nc = c - dc
    if (nr < 0 || nr > 7) nr = r - dr
    printf "move %d %d\ndown left\nwait 30\nmove %d %d\nwait 30\nup left\nwait 400\n",
      169 + 42 * c, 99 + 42 * r, 169 + 42 * nc, 99 + 42 * nr
    # Answers whatever dialog a game over opened: a name, then the new-game question.
    if (i % 40 == 39) print "type ab\nkey enter\nwait 500\nkey enter\nwait 500"
  }
  print "key esc\nwait 500\nkey enter\nwait 3000"
}' >"$work/game.script"
program_s=$(awk '$1 == "wait" {s += $2} END {print s / 1000}' "$work/game.script")

times=()
for _ in $(seq "$runs"); do
  rm -f "$work/vortel.res"
  start=$(date +%s.%N)
  ending=$(cd "$work" && "$build/vortel-replay" game.script | tail -1)
  end=$(date +%s.%N)
  [ "$ending" = "quit 0" ] || { echo "the replay ended with: $ending" >&2; exit 1; }
  times+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", b - a}')")
done
median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
awk -v p="$program_s" -v m="$median" -v n="$runs" -v all="${times[*]}" 'BEGIN {
  printf "program time %.1f s; wall time median %.3f s over %d runs (%s): %.0f times real time\n",
    p, m, n, all, p / m }'
