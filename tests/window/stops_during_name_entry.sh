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
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -n "${SHOT_ON_FAILURE:-}" ] && import -display "$DISPLAY" -window root "$SHOT_ON_FAILURE"
  exit 1
}

# The window's pixel at (x, y) of the 640x480 frame, as RRGGBB.
pixel() {
  import -display "$DISPLAY" -window root -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- \
    2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1 | tr -d '#'
}
# Waits up to $4 tenths of a second for the pixel (x, y) to turn colour $3.
wait_pixel() {
  for _ in $(seq "$4"); do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# On display $XVFB_DISPLAY when given, else on the first free one.
start_server() {
  if [ -n "${XVFB_DISPLAY:-}" ]; then
    Xvfb ":$XVFB_DISPLAY" -screen 0 800x600x24 -nolisten tcp 2>/dev/null &
    xvfb_pid=$!
    export DISPLAY=":$XVFB_DISPLAY"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  else
    exec 5< <(Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null & echo "pid $!")
    read -r _ xvfb_pid <&5
    read -r number <&5
    export DISPLAY=":$number"
  fi
}

# A table of ten zero scores: a new game at score 0 reaches the leader and asks for a name.
zero_table() {
  for _ in $(seq 10); do printf '\003Old\0\0\0\0\0\0\0\0\0\0\0'; done > vortel.res
}

# Starts the game and leaves it in the name entry with "Kim" typed.
open_name_entry() {
  cp "$rundir"/*.put "$rundir"/*.dat "$rundir"/*.hlp "$rundir"/*.jhf .
  zero_table
  # Under the sanitizers, leaks are not counted here: the window system's libraries, which
  # SDL loads and unloads, keep memory the sanitizer cannot even name. The game's own heap
  # is checked by the headless tests.
  # The player's own settings stay out of it: a scratch home and settings folder.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy HOME="$PWD" \
    XDG_CONFIG_HOME="$PWD/config" "$vortel" 2> stderr.txt &
  game_pid=$!
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^VORTEL$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y
  [ "$WIDTH" = 640 ] || fail "window is $WIDTH wide"
  sleep 1
  xdotool key Return  # ends the intro
  # The main screen (its red title), then the new-game question (its red title bar), then
  # the name entry with its white field. The pointer comes into the window anew for each
  # try, so that the window places it under the hand.
  wait_pixel 200 15 AA0000 600 || fail "no main screen"
  local asked=""
  for _ in $(seq 30); do
    xdotool mousemove 0 0 sleep 0.2 mousemove $((wx + 60)) $((wy + 15)) sleep 0.2 click 1 \
      sleep 0.3 mousemove $((wx + 600)) $((wy + 300))
    wait_pixel 319 192 AA0000 20 && asked=1 && break
  done
  [ -n "$asked" ] || fail "no new-game question"
  xdotool key Return
  wait_pixel 300 230 FFFFFF 100 || fail "no name entry"
  xdotool mousemove $((wx + 270)) $((wy + 230)) sleep 0.2 click 1 sleep 0.3 type --delay 80 Kim
  sleep 1
}

# The first entry's name and the table's size.
table_leader() {
  local length
  length=$(od -An -tu1 -N1 vortel.res | tr -d ' ')
  echo "$(head -c $((1 + length)) vortel.res | tail -c "$length") $(stat -c %s vortel.res)"
}

# Nothing but what the test put there, the table, the game's stderr and the games kept for
# the table's entries (games/, only kept recordings in it).
no_leftovers() {
  local left
  left=$(ls -A | grep -v -E '\.(put|dat|hlp|jhf)$|^vortel\.res$|^stderr\.txt$|^said\.txt$|^games$' || true)
  [ ! -d games ] || left+=$(ls -A games | grep -v -E '^[0-9]{4}-[0-9]{2}-[0-9]{2}-[A-Za-z0-9_]*-[0-9]+(\.[0-9]+)?\.rec$' || true)
  [ -z "$left" ] || fail "left behind: $left"
}

cd "$work"

echo "case: the X server goes away"
start_server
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

no_leftovers

echo "case: an instant click on OK"
# xdotool's click is a press and a release at once: the name is stored and the dialog closes.
start_server
open_name_entry
xdotool mousemove $((wx + 265)) $((wy + 264)) click 1
for _ in $(seq 50); do [ "$(pixel 300 230)" != FFFFFF ] && break; sleep 0.1; done
[ "$(pixel 300 230)" != FFFFFF ] || fail "the name entry stayed open"
kill -0 "$game_pid" || fail "the game ended"
[ "$(table_leader)" = "Kim 150" ] || fail "table: $(table_leader)"
kill "$game_pid"
wait "$game_pid" || true
game_pid=""
no_leftovers

for signal in HUP TERM INT; do
  echo "case: SIG$signal"
  [ -n "$xvfb_pid" ] || start_server
  open_name_entry
  kill -"$signal" "$game_pid"
  code=0
  wait "$game_pid" || code=$?
  game_pid=""
  [ "$code" = $((128 + $(kill -l "$signal"))) ] || fail "exit code $code: $(cat stderr.txt)"
  [ "$(table_leader)" = "Kim 150" ] || fail "table: $(table_leader)"
  no_leftovers
done
echo "ok"
