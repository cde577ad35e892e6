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
holder_pid=""
# shellcheck source=window_session.sh
. "$(dirname "$0")/window_session.sh"
cleanup_more() {
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null || true
}

# Starts the game and leaves it in the name entry with "Kim" typed.
open_name_entry() {
  copy_game_files .
  zero_table
  # Leaks are not counted here: see stops_during_name_entry.sh.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy "$vortel" 2> stderr.txt &
  game_pid=$!
  reach_name_entry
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
# The screen is too narrow for the window at twice the frame's size with its frame around it
# (so it opens at 1:1), but not for the picture alone.
start_server 1300x1000x24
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
no_leftovers '\.png$'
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
no_leftovers '\.png$'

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
