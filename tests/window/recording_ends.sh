#!/usr/bin/env bash
# A session recorded in the window on a virtual X server and stopped from outside while the
# pointer rests on a button and its hint shows (the hint comes a while after the last
# input): by the X server going away and by SIGTERM. The recording ends with a wait up to
# that moment and a line saying how the session ended, and its replay ends on the picture
# the window showed last.
# Usage: recording_ends.sh VORTEL VORTEL_REPLAY RUNDIR      (needs Xvfb, xdotool, ImageMagick)
set -euo pipefail
vortel=$1
replay=$2
rundir=$3
# shellcheck source=window_session.sh
. "$(dirname "$0")/window_session.sh"

# Starts the recorded game, passes the intro and leaves the pointer on the About button
# until its hint shows; the window's picture is then in live.rgb.
record_until_hint() {
  rm -rf "$work/game" && mkdir "$work/game" && cd "$work/game"
  copy_game_files .
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy \
    "$vortel" --record session.rec 2>stderr.txt &
  game_pid=$!
  find_window '^VORTEL$'
  [ "$WIDTH" = 640 ] || fail "window is $WIDTH wide"
  sleep 1
  xdotool mousemove $((wx + 600)) $((wy + 300)) key Return
  wait_pixel 200 15 AA0000 600 || fail "no main screen"
  sleep 1
  # The About button's hint: black text on the hint's yellow.
  xdotool mousemove $((wx + 135)) $((wy + 15))
  wait_pixel 200 45 FFFF55 100 || fail "no hint"
  sleep 1
  import -display "$DISPLAY" -window root -crop "640x480+$wx+$wy" -depth 8 "rgb:live.rgb"
}

# The recording's end, and its replay's last picture against the window's.
check_ending() {  # EXPECTED_LAST_LINE
  [ "$(tail -n 1 session.rec)" = "$1" ] || fail "last line: $(tail -n 1 session.rec)"
  tail -n 2 session.rec | head -n 1 | grep -q '^wait ' || fail "no wait before the end"
  mkdir replay
  cp ./*.put ./*.dat ./*.hlp ./*.jhf replay/
  { cat session.rec; echo "shot last.png pointer"; } >replay/run.script
  local said
  said=$(cd replay && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$replay" run.script)
  [ "${said##*$'\n'}" = "script-end" ] || fail "replay: $said"
  convert replay/last.png -depth 8 rgb:replay.rgb
  cmp -s live.rgb replay.rgb || fail "the replay's last picture is not the window's"
}

echo "case: the X server goes away"
start_server 800x600x24
record_until_hint
kill "$xvfb_pid"
xvfb_pid=""
code=0
wait "$game_pid" || code=$?
game_pid=""
[ "$code" = 1 ] || fail "exit code $code: $(cat stderr.txt)"
check_ending "# ended: the display was lost"

echo "case: SIGTERM"
start_server 800x600x24
record_until_hint
kill -TERM "$game_pid"
code=0
wait "$game_pid" || code=$?
game_pid=""
[ "$code" = 143 ] || fail "exit code $code: $(cat stderr.txt)"
kill "$xvfb_pid"
xvfb_pid=""
check_ending "# ended: signal 15"
echo "ok"
