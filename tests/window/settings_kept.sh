#!/usr/bin/env bash
# The player's settings with the window program on a virtual X server, in a scratch home:
# read at the start (a damaged line is one line on stderr, the rest counts), a flag in
# force for its run but never written back, a window key's change written at once, and
# vortel-replay neither reading nor writing them nor making their folder.
# Usage: settings_kept.sh VORTEL VORTEL_REPLAY RUNDIR     (needs Xvfb, xdotool, ImageMagick)
set -euo pipefail
vortel=$1
replay=$2
rundir=$3
# shellcheck source=window_session.sh
. "$(dirname "$0")/window_session.sh"

cd "$work"
copy_game_files .
mkdir -p config/vortel
settings=config/vortel/settings
printf 'marks on\nmarks sometimes\nkeyboard off\n' >"$settings"
export HOME=$work XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"  # the X libraries' leaks are not the game's

start_server 800x600x24

# Keyboard play by its flag, marks off by theirs, for this run only.
"$vortel" --keyboard --no-marks 2>stderr.txt &
game_pid=$!
find_window '^VORTEL'
sleep 1
xdotool key Return
wait_pixel 200 15 AA0000 600 || fail "no main screen"
grep -v '^ALSA' stderr.txt >said.txt || true
[ "$(wc -l <said.txt)" = 1 ] || fail "said: $(cat said.txt)"
grep -q "line 2 left out" said.txt || fail "said: $(cat said.txt)"

# The flag is in force: an arrow shows the cursor around the top left cell.
xdotool key Down
wait_pixel 148 78 000000 50 || fail "no cursor: keyboard play is not on"
# A window key: filling on, written at once, the flags' settings left as the file had them.
xdotool key ctrl+f
for _ in $(seq 50); do grep -q '^fill on$' "$settings" && break; sleep 0.1; done
expected=$'# VORTEL\'s settings, kept when they are changed in the game\'s window\nmarks on\nkeyboard off\nclick-to-move off\nfill on'
[ "$(cat "$settings")" = "$expected" ] || fail "settings: $(cat "$settings")"
[ "$(ls config/vortel)" = settings ] || fail "left beside it: $(ls config/vortel)"
kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=""
[ "$(cat "$settings")" = "$expected" ] || fail "settings at the end: $(cat "$settings")"

# vortel-replay reads none of it (the damaged line would be said), writes nothing, and
# makes no settings folder where there is none.
printf 'key enter\nwait 9000\nkey down\nwait 100\n' >start.script
before=$(cat "$settings")
out=$("$replay" start.script 2>replay-stderr.txt) || fail "vortel-replay: $out"
[ ! -s replay-stderr.txt ] || fail "vortel-replay said: $(cat replay-stderr.txt)"
[ "$(cat "$settings")" = "$before" ] || fail "vortel-replay changed the settings"
XDG_CONFIG_HOME=$work/empty HOME=$work/emptyhome "$replay" start.script >/dev/null 2>&1 ||
  fail "vortel-replay without settings"
[ ! -e "$work/empty" ] && [ ! -e "$work/emptyhome" ] || fail "vortel-replay made a folder"
echo "ok"
