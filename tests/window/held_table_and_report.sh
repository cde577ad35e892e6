#!/usr/bin/env bash
# The window program on a virtual X server at the end of its name entry. A score table
# another process holds for a few seconds is waited for with the window alive: its title
# says why, it is drawn again when resized, and the entry is stored once the table is
# free, also when SIGTERM came meanwhile. A table that cannot be read then is the report
# on the text screen until a key, and the program exits with the report's code.
# Usage: held_table_and_report.sh VORTEL RUNDIR      (needs Xvfb, xdotool, ImageMagick, flock)
set -euo pipefail
vortel=$1
rundir=$2
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
holder_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -n "${SHOT_ON_FAILURE:-}" ] && import -display "$DISPLAY" -window root "$SHOT_ON_FAILURE"
  exit 1
}

# The helpers below are those of stops_during_name_entry.sh.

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

# On display $XVFB_DISPLAY when given, else on the first free one. The screen is too narrow
# for the window at twice the frame's size with its frame around it (so it opens at 1:1),
# but not for the picture alone.
start_server() {
  if [ -n "${XVFB_DISPLAY:-}" ]; then
    Xvfb ":$XVFB_DISPLAY" -screen 0 1300x1000x24 -nolisten tcp 2>/dev/null &
    xvfb_pid=$!
    export DISPLAY=":$XVFB_DISPLAY"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  else
    exec 5< <(Xvfb -displayfd 1 -screen 0 1300x1000x24 -nolisten tcp 2>/dev/null & echo "pid $!")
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
  # Leaks are not counted here: see stops_during_name_entry.sh.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy "$vortel" 2> stderr.txt &
  game_pid=$!
  window=""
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
  left=$(ls -A | grep -v -E '\.(put|dat|hlp|jhf|png)$|^vortel\.res$|^stderr\.txt$|^games$' || true)
  [ ! -d games ] || left+=$(ls -A games | grep -v -E '^[0-9]{4}-[0-9]{2}-[0-9]{2}-[A-Za-z0-9_]*-[0-9]+(\.[0-9]+)?\.rec$' || true)
  [ -z "$left" ] || fail "left behind: $left"
}

# Waits up to $2 tenths of a second for the window's title to match $1.
wait_title() {
  for _ in $(seq "$2"); do
    xdotool getwindowname "$window" 2>/dev/null | grep -q -E "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Takes the lock on the game's folder, as another instance rewriting its table does, for
# $1 seconds; returns once it is held.
hold_table() {
  flock "$work" sleep "$1" &
  holder_pid=$!
  for _ in $(seq 100); do
    flock -n "$work" true || return 0
    sleep 0.05
  done
  fail "the lock was never taken"
}

# The window's picture, as PNG file $1.
window_shot() {
  import -display "$DISPLAY" -window "$window" "$1" 2>/dev/null
}

# Waits for the game to end; its exit code is in $code.
game_end() {
  code=0
  wait "$game_pid" || code=$?
  game_pid=""
}

cd "$work"
start_server
note='^VORTEL - waiting for vortel\.res, which another instance holds$'

echo "case: the table held for four seconds"
open_name_entry
hold_table 4
xdotool key Return  # the name is entered: the game waits for the table
wait_title "$note" 30 || fail "title: $(xdotool getwindowname "$window")"
# The window lives meanwhile: at twice the size the picture is drawn again, twice as large.
xdotool mousemove 0 0 windowmove "$window" 0 0
sleep 0.5
window_shot small.png
xdotool windowsize "$window" 1280 960
sleep 0.5
window_shot large.png
/usr/bin/convert small.png -scale 200% small2.png
differ=$(/usr/bin/compare -metric AE small2.png large.png null: 2>&1 || true)
[ "$differ" = 0 ] || fail "not drawn again at twice the size: $differ pixels differ"
xdotool windowsize "$window" 640 480
wait "$holder_pid"
holder_pid=""
wait_title '^VORTEL$' 50 || fail "title after: $(xdotool getwindowname "$window")"
# The note goes when the lock is taken; the table is written right after.
for _ in $(seq 50); do [ "$(table_leader)" = "Kim 150" ] && break; sleep 0.1; done
[ "$(table_leader)" = "Kim 150" ] || fail "table: $(table_leader)"
kill -TERM "$game_pid"
game_end
[ "$code" = 143 ] || fail "exit code $code: $(cat stderr.txt)"
no_leftovers
rm -f ./*.png

echo "case: SIGTERM while the game waits for the table"
open_name_entry
hold_table 4
xdotool key Return
wait_title "$note" 30 || fail "title: $(xdotool getwindowname "$window")"
kill -TERM "$game_pid"
game_end
[ "$code" = 143 ] || fail "exit code $code: $(cat stderr.txt)"
[ "$(table_leader)" = "Kim 150" ] || fail "table: $(table_leader)"
wait "$holder_pid" || true
holder_pid=""
no_leftovers

echo "case: a table that cannot be read at the name entry"
open_name_entry
rm vortel.res
mkdir vortel.res
xdotool key Return
report="^vortel: runtime error 5: file access denied in 'vortel\.res'; the score [0-9]+ of 'Kim' is not stored$"
for _ in $(seq 50); do grep -q . stderr.txt 2>/dev/null && break; sleep 0.1; done
grep -v '^ALSA' stderr.txt > said.txt || true
[ "$(wc -l < said.txt)" = 1 ] && grep -q -E "$report" said.txt || fail "said: $(cat stderr.txt)"
# The report's two rows of light grey text on black, and nothing else; the game waits.
sleep 0.5
window_shot report.png
colours=$(/usr/bin/convert report.png -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' |
  sort | tr '\n' ' ')
[ "$colours" = "#000000 #AAAAAA " ] || fail "colours on the report screen: $colours"
text_rows=$(/usr/bin/convert report.png -crop 640x16+0+0 +repage -format %c histogram:info:- |
  grep -c '#AAAAAA' || true)
rest=$(/usr/bin/convert report.png -crop 640x464+0+16 +repage -format %c histogram:info:- |
  grep -c '#AAAAAA' || true)
[ "$text_rows" = 1 ] && [ "$rest" = 0 ] || fail "the report is not in the first two rows"
kill -0 "$game_pid" || fail "the game did not wait for a key"
xdotool key space
game_end
[ "$code" = 5 ] || fail "exit code $code"
[ -d vortel.res ] || fail "the table was changed"
echo "ok"
