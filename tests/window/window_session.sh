# What the window tests share: a scratch folder and a virtual X server of their own, the
# window's pixels, its frame found, the way into the name entry; cleaned up at the exit.
# Sourced by the tests next to it, which set vortel and rundir first (and run under set -eu).
# shellcheck shell=bash

work=$(mktemp -d)
# The player's own settings are never touched: the games here have a home of their own,
# beside the scratch folder, whose contents the tests check.
home=$(mktemp -d)
export HOME="$home" XDG_CONFIG_HOME="$home/.config"
xvfb_pid=""
game_pid=""
# A test that starts more processes of its own ends them here.
cleanup_more() { :; }
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  cleanup_more
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work" "$home"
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

# An X server with a screen of size $1 (such as 800x600x24), as $xvfb_pid and $DISPLAY: on
# display $XVFB_DISPLAY when given, else on the first free one.
start_server() {
  local size=$1
  if [ -n "${XVFB_DISPLAY:-}" ]; then
    Xvfb ":$XVFB_DISPLAY" -screen 0 "$size" -nolisten tcp 2>/dev/null &
    xvfb_pid=$!
    export DISPLAY=":$XVFB_DISPLAY"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  else
    exec 5< <(Xvfb -displayfd 1 -screen 0 "$size" -nolisten tcp 2>/dev/null & echo "pid $!")
    read -r _ xvfb_pid <&5
    read -r number <&5
    export DISPLAY=":$number"
  fi
}

# The game's data files from $rundir, into folder $1.
copy_game_files() {
  # shellcheck disable=SC2154  # rundir is the test's
  cp "$rundir"/*.put "$rundir"/*.dat "$rundir"/*.hlp "$rundir"/*.jhf "$1"
}

# Waits for a window whose title matches $1, as $window; its frame's origin as wx, wy (and
# its size as WIDTH, HEIGHT).
find_window() {
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y
}

# A table of ten zero scores: a new game at score 0 reaches the leader and asks for a name.
zero_table() {
  for _ in $(seq 10); do printf '\003Old\0\0\0\0\0\0\0\0\0\0\0'; done > vortel.res
}

# With the game just started on a zero table: finds its window and leaves the game in the
# name entry with "Kim" typed.
reach_name_entry() {
  find_window '^VORTEL$'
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

# Nothing but what the test put there, the table, the game's stderr, the games kept for the
# table's entries (games/, only kept recordings in it) and the names matching $1 (an
# extended regular expression).
no_leftovers() {
  local left
  left=$(ls -A | grep -v -E "\.(put|dat|hlp|jhf)\$|^vortel\.res\$|^stderr\.txt\$|^games\$|$1" || true)
  [ ! -d games ] || left+=$(ls -A games | grep -v -E '^[0-9]{4}-[0-9]{2}-[0-9]{2}-[A-Za-z0-9_]*-[0-9]+(\.[0-9]+)?\.rec$' || true)
  [ -z "$left" ] || fail "left behind: $left"
}
