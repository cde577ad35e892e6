#!/usr/bin/env bash
# The window program on a virtual X server, ended while its name entry is open: by the
# X server going away (exit 1, one line, no abort) and by SIGHUP, SIGTERM and SIGINT
# (exit 128 + the signal). Every way the name typed so far is in the score table
# afterwards, and no other file is left beside it. And an instant click on OK while the
# name is edited presses OK.
# Usage: stops_during_name_entry.sh VORTEL RUNDIR      (needs Xvfb, xdotool, ImageMagick)
set -euo pipefail
vortel=$1
rundir=$2
# shellcheck source=window_session.sh
. "$(dirname "$0")/window_session.sh"

# Starts the game and leaves it in the name entry with "Kim" typed.
open_name_entry() {
  copy_game_files .
  zero_table
  # Under the sanitizers, leaks are not counted here: the window system's libraries, which
  # SDL loads and unloads, keep memory the sanitizer cannot even name. The game's own heap
  # is checked by the headless tests.
  # The player's own settings stay out of it: a scratch home and settings folder.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy HOME="$PWD" \
    XDG_CONFIG_HOME="$PWD/config" "$vortel" 2> stderr.txt &
  game_pid=$!
  reach_name_entry
}

cd "$work"

echo "case: the X server goes away"
start_server 800x600x24
open_name_entry
kill "$xvfb_pid"
xvfb_pid=""
code=0
wait "$game_pid" || code=$?
game_pid=""
[ "$code" = 1 ] || fail "exit code $code: $(cat stderr.txt)"
grep -v '^ALSA' stderr.txt > said.txt || true
[ "$(cat said.txt)" = "vortel: lost the display" ] || fail "said: $(cat said.txt)"
[ "$(table_leader)" = "Kim 150" ] || fail "table: $(table_leader)"

no_leftovers '^said\.txt$'

echo "case: an instant click on OK"
# xdotool's click is a press and a release at once: the name is stored and the dialog closes.
start_server 800x600x24
open_name_entry
xdotool mousemove $((wx + 265)) $((wy + 264)) click 1
for _ in $(seq 50); do [ "$(pixel 300 230)" != FFFFFF ] && break; sleep 0.1; done
[ "$(pixel 300 230)" != FFFFFF ] || fail "the name entry stayed open"
kill -0 "$game_pid" || fail "the game ended"
[ "$(table_leader)" = "Kim 150" ] || fail "table: $(table_leader)"
kill "$game_pid"
wait "$game_pid" || true
game_pid=""
no_leftovers '^said\.txt$'

for signal in HUP TERM INT; do
  echo "case: SIG$signal"
  [ -n "$xvfb_pid" ] || start_server 800x600x24
  open_name_entry
  kill -"$signal" "$game_pid"
  code=0
  wait "$game_pid" || code=$?
  game_pid=""
  [ "$code" = $((128 + $(kill -l "$signal"))) ] || fail "exit code $code: $(cat stderr.txt)"
  [ "$(table_leader)" = "Kim 150" ] || fail "table: $(table_leader)"
  no_leftovers '^said\.txt$'
done
echo "ok"
