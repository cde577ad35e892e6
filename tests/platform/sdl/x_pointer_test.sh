#!/usr/bin/env bash
# The game on a real (virtual) X server with real pointer events from xdotool: right after
# start-up, after a drag that runs past the board's edge, and after a drop past it with one
# jump of the system pointer, moving the system pointer to the exit button and clicking
# opens the quit question (Enter then ends the game with 0).
#
# Usage: x_pointer_test.sh VORTEL RUNDIR [SCALE]
#   SCALE  the window's size in frame multiples (1, or 2 on a screen that fits twice)
set -euo pipefail
program=$1
run_dir=$2
scale=${3:-1}
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses, chosen by the server itself.
screen=1024x768x24
[ "$scale" -ge 2 ] && screen=$((640 * scale + 100))x$((480 * scale + 100))x24
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
cp "$run_dir"/* "$work"/
rm -f "$work/vortel.res"

start_game() {
  # Leaks inside the X and GL libraries are not the game's.
  # With a scratch home and settings folder: the player's own settings stay out of it.
  (cd "$work" && exec env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 HOME="$work" \
    XDG_CONFIG_HOME="$work/config" "$program") 2>>"$work/game.err" &
  game_pid=$!
  window=""
  for _ in $(seq 600); do  # up to 30 s: a loaded machine (a parallel test run) is slow
    window=$(xdotool search --onlyvisible --pid "$game_pid" --name VORTEL 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no window"; cat "$work/game.err"; exit 1; }
  # The intro ends with a key; the main screen is up once its animation is over.
  sleep 1
  xdotool mousemove --window "$window" $((600 * scale)) $((400 * scale)) key space
  sleep 10
}

# Clicks the exit button and confirms: the game must end with 0 within a few seconds.
# With "there", the system pointer is over the button already.
quit_through_exit_button() {
  [ "${2:-}" = there ] || xdotool mousemove --window "$window" $((15 * scale)) $((15 * scale))
  sleep 0.3
  xdotool click 1
  sleep 1
  xdotool key Return
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL ($1): the exit button did not open the quit question"
    exit 1
  fi
  local code=0
  wait "$game_pid" || code=$?
  game_pid=""
  [ "$code" -eq 0 ] || { echo "FAIL ($1): exit code $code"; exit 1; }
  echo "ok: $1"
}

# Centre of board cell (column, row), both 1 to 8, in window pixels.
cell_x() { echo $(((150 + ($1 - 1) * 42 + 19) * scale)); }
cell_y() { echo $(((80 + ($1 - 1) * 42 + 19) * scale)); }

start_game
quit_through_exit_button "right after start-up"

# The centre of a cell with a ball (its centre is not the empty cell's grey), as bx, by.
find_ball() {
  import -window "$window" -depth 8 "rgb:$work/shot.rgb"
  local ball="" row column x y rgb
  for row in 1 2 3 4 5 6 7 8; do
    for column in 1 2 3 4 5 6 7 8; do
      x=$(cell_x "$column"); y=$(cell_y "$row")
      rgb=$(od -An -tu1 -j $(((y * 640 * scale + x) * 3)) -N3 "$work/shot.rgb" | tr -s ' ')
      if [ "$rgb" != " 170 170 170" ]; then ball="$x $y"; break 2; fi
    done
  done
  [ -n "$ball" ] || { echo "no ball on the board"; exit 1; }
  read -r bx by <<<"$ball"
}

start_game
find_ball
# Drag it 160 pixels past the board's left edge and back to where it was.
xdotool mousemove --window "$window" "$bx" "$by" mousedown 1
for x in $(seq "$bx" $((-20 * scale)) $((-10 * scale))) $(seq $((-10 * scale)) $((20 * scale)) "$bx"); do
  xdotool mousemove --window "$window" -- "$x" "$by"
  sleep 0.02
done
xdotool mousemove --window "$window" "$bx" "$by" mouseup 1
sleep 1.5
quit_through_exit_button "after a drag past the board's edge"

start_game
find_ball
# Dragged left past the board's edge to above the tool bar and dropped there; the system
# pointer jumps to the exit button at once, before the game has taken the drop in.
xdotool mousemove --window "$window" "$bx" "$by" mousedown 1
for x in $(seq "$bx" $((-20 * scale)) $((15 * scale))); do
  xdotool mousemove --window "$window" -- "$x" "$by"
  sleep 0.02
done
xdotool mouseup 1 mousemove --window "$window" $((15 * scale)) $((15 * scale))
quit_through_exit_button "after a drop past the board's edge and one jump" there
