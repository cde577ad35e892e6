#!/usr/bin/env bash
# The installed game: installs the build into a temporary prefix and runs the installed
# programs from unrelated folders, with HOME and XDG_DATA_HOME in a temporary folder:
# where the programs go and how the menu entry starts them, a home-folder install started
# by name from a login shell, where the data files are found and the score table kept,
# the folders it cannot use (each refused with its one report line and exit code 5 before
# the game starts, no file changed), and the command line.
#
#   tests/install/install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
work=$(mktemp -d /tmp/vortel-install-XXXXXX)
trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
expect_eq() {  # WHAT EXPECTED ACTUAL
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
for file in bin/vortel-replay share/vortel/vortel.dat share/vortel/vortel.hlp \
  share/vortel/vortel.put share/vortel/rowmant.jhf share/applications/vortel.desktop \
  share/metainfo/vortel.metainfo.xml share/man/man6/vortel.6 share/doc/vortel/README.md \
  share/mime/packages/vortel.xml \
  share/doc/vortel/LICENSE share/doc/vortel/NOTICE; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/vortel.png
  [ -f "$icon" ] || fail "not installed: icon $size"
  # PNG width and height: bytes 16-23 of the header chunk.
  expect_eq "icon $size size" "$(printf '%08x%08x' "$size" "$size")" \
    "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')"
done
[ -f "$prefix/share/vortel/vortel.res" ] && fail "a score table was installed"
# The menu entry opens recordings; their file type is known by name and by first line.
grep -q '^Exec=.* %f$' "$prefix/share/applications/vortel.desktop" || fail "menu entry: no %f"
grep -qx 'MimeType=application/x-vortel-recording;' "$prefix/share/applications/vortel.desktop" ||
  fail "menu entry: no MimeType"
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/mime/packages"
  cp "$prefix/share/mime/packages/vortel.xml" "$work/mime/packages/"
  update-mime-database "$work/mime" 2>/dev/null || fail "update-mime-database refused vortel.xml"
  grep -q ':application/x-vortel-recording:\*\.rec$' "$work/mime/globs2" || fail "mime: no *.rec"
  grep -aq '# vortel ' "$work/mime/magic" || fail "mime: no first-line magic"
  rm -rf "$work/mime"
fi

echo "== the programs' folder and the menu entry"
# Outside /usr and /usr/local: bin/, and the entry names the program by its full path.
entry=$prefix/share/applications/vortel.desktop
expect_eq "menu entry's command" "Exec=$prefix/bin/vortel %f" "$(grep '^Exec=' "$entry")"
[ -e "$prefix/games" ] && fail "a games folder outside /usr"
if command -v desktop-file-validate >/dev/null; then
  expect_eq "installed menu entry checked" "" "$(desktop-file-validate "$entry" 2>&1)"
fi
# The system's place, as the package has it: games/, and the entry starts it by name.
DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null || fail "install with DESTDIR"
[ -x "$work/stage/usr/games/vortel-replay" ] || fail "not in /usr/games: vortel-replay"
[ -e "$work/stage/usr/bin" ] && fail "a bin folder under /usr"
expect_eq "system menu entry's command" "Exec=vortel %f" \
  "$(grep '^Exec=' "$work/stage/usr/share/applications/vortel.desktop")"
rm -rf "$work/stage"

echo "== a home-folder install starts by name from a login shell"
# A new user's home as Debian makes it, from /etc/skel: its .profile puts ~/.local/bin on
# the path when the folder is there.
login=$work/login
mkdir -p "$login"
cp /etc/skel/.profile "$login/" || fail "no /etc/skel/.profile"
cmake --install "$build" --prefix "$login/.local" >/dev/null || fail "install into ~/.local"
in_login_shell() {  # runs $1 in a login shell of that home with a clean environment
  (cd "$login" && env -i HOME="$login" USER="$(id -un)" TERM=dumb bash -l -c "$1" 2>&1)
}
expect_eq "login shell finds" "$login/.local/bin/vortel" "$(in_login_shell 'command -v vortel')"
expect_eq "started by name" "vortel 1.2.0" "$(in_login_shell 'vortel --version')"
expect_eq "vortel-replay by name" 0 "$(in_login_shell 'vortel-replay --help >/dev/null; echo $?')"
# The menu entry's command, as a desktop would start it without a file (with the option
# added).
command=$(sed -n 's/^Exec=//; s/ %f$//p' "$login/.local/share/applications/vortel.desktop")
expect_eq "menu entry started" "vortel 1.2.0" "$(in_login_shell "$command --version")"

# A whole game through a full board and the name entry of its score, 152; and a start-up
# that ends at once.
game=$work/game_over.script
cp "$source/tests/install/game_over.script" "$game"
printf 'key enter\nwait 9000\nwait 500\n' >"$work/start.script"

# Runs the installed vortel-replay in folder $1 with HOME=$2 and XDG_DATA_HOME=$3 (unset
# when empty) as the user $as (when set); the rest are its arguments. Sets out, err, code.
as=""
replay() {
  local folder=$1 home=$2 xdg=$3
  shift 3
  local run=(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home")
  [ -n "$xdg" ] && run+=(XDG_DATA_HOME="$xdg")
  run=(timeout 120 "${run[@]}")
  [ -n "$as" ] && run=(setpriv --reuid="$as" --regid="$(id -g "$as")" --clear-groups "${run[@]}")
  out=$(cd "$folder" && "${run[@]}" "${program:-$prefix/bin/vortel-replay}" "$@" 2>"$work/stderr")
  code=$?
  err=$(cat "$work/stderr")
}
listing() {  # every file and folder under $1 with its mode, size and checksum
  (cd "$1" && find . -printf '%p %m %s\n' | sort && find . -type f -exec md5sum {} + 2>/dev/null | sort)
}

echo "== data from the installed folder, the table in the player's data folder"
mkdir -p "$work/empty" "$work/home" "$work/xdg"
replay "$work/empty" "$work/home" "$work/xdg" "$game"
expect_eq "whole game: last line" "script-end" "${out##*$'\n'}"
expect_eq "whole game: exit code" 0 "$code"
expect_eq "whole game: stderr" "" "$err"
table=$work/xdg/vortel/vortel.res
expect_eq "table size" 150 "$(stat -c %s "$table" 2>/dev/null)"
# The first record: name length 6, "Player", six zeros, 152 little-endian.
expect_eq "table's first entry" "06 50 6c 61 79 65 72 00 00 00 00 00 00 98 00" \
  "$(od -An -tx1 -N15 "$table" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')"
expect_eq "player folder mode" 700 "$(stat -c %a "$work/xdg/vortel")"
expect_eq "files in the current folder" "" "$(ls -A "$work/empty")"
expect_eq "files in HOME" "" "$(ls -A "$work/home")"
expect_eq "files in XDG_DATA_HOME" "vortel/vortel.res" "$(cd "$work/xdg" && find . -type f | cut -c3-)"

echo "== without XDG_DATA_HOME the table is in ~/.local/share/vortel"
replay "$work/empty" "$work/home" "" "$work/start.script"
expect_eq "default folder: last line" "script-end" "$out"
[ -f "$work/home/.local/share/vortel/vortel.res" ] || fail "no table in ~/.local/share/vortel"

echo "== a self-contained game folder keeps its table"
mkdir "$work/game" "$work/xdg2"
cp "$prefix"/share/vortel/* "$work/game/"
replay "$work/game" "$work/home" "$work/xdg2" "$game"
expect_eq "game folder: last line" "script-end" "${out##*$'\n'}"
expect_eq "game folder: table's first entry" "Player" "$(head -c 7 "$work/game/vortel.res" | tail -c 6)"
expect_eq "game folder: XDG_DATA_HOME untouched" "" "$(ls -A "$work/xdg2")"
# A file missing there is the runtime error it always was, not taken from elsewhere.
rm "$work/game/vortel.dat"
replay "$work/game" "$work/home" "$work/xdg2" "$work/start.script"
expect_eq "game folder without vortel.dat" "vortel: runtime error 2: file not found in 'vortel.dat'" "$err"
expect_eq "game folder without vortel.dat: last line" "runtime-error 2" "$out"

echo "== a recording plays on its own table: the player's folders are neither made nor checked"
printf 'table none\nkey enter\nwait 9000\nwait 500\n' >"$work/recorded.script"
mkdir "$work/xdg3"
: >"$work/not-a-folder"
for xdg in "$work/xdg3" "$work/not-a-folder"; do
  replay "$work/empty" "$work/home" "$xdg" "$work/recorded.script"
  expect_eq "recording with XDG_DATA_HOME=$xdg: last line" "script-end" "$out"
  expect_eq "recording with XDG_DATA_HOME=$xdg: stderr" "" "$err"
done
expect_eq "recording: XDG_DATA_HOME untouched" "" "$(ls -A "$work/xdg3")"

echo "== a moved install finds its data beside its programs"
mv "$prefix" "$work/moved"
program=$work/moved/bin/vortel-replay replay "$work/empty" "$work/home" "$work/xdg" "$work/start.script"
expect_eq "moved install: last line" "script-end" "$out"
program=$work/moved/bin/vortel replay "$work/empty" "$work/home" "$work/xdg" --help
[[ "$out" == *"data files:  $work/moved/share/vortel"* ]] || fail "moved install: --help shows $out"
mv "$work/moved" "$prefix"

echo "== folders the game cannot use"
# Permissions mean nothing to root: those cases run as nobody when the test runs as root.
user=""
[ "$(id -u)" -eq 0 ] && user=$(id -u nobody)
# Each case: a setup command run in a fresh folder $case, then the expected reason.
# The table is at $case/xdg/vortel/vortel.res (or $case/game/vortel.res for a game folder).
cases=(
  "read-only score folder|mkdir -p xdg/vortel && cp $work/xdg/vortel/vortel.res xdg/vortel/ && chmod 555 xdg/vortel|xdg|Permission denied"
  "read-only score folder, no table yet|mkdir -p xdg/vortel && chmod 555 xdg/vortel|xdg|Permission denied"
  "read-only data home|mkdir xdg && chmod 555 xdg|xdg|Permission denied"
  "unreadable table|mkdir -p xdg/vortel && cp $work/xdg/vortel/vortel.res xdg/vortel/ && chmod 000 xdg/vortel/vortel.res|xdg|Permission denied"
  "table is a directory|mkdir -p xdg/vortel/vortel.res|xdg|Is a directory"
  "table is a pipe|mkdir -p xdg/vortel && mkfifo xdg/vortel/vortel.res|xdg|not a regular file"
  "read-only game folder|mkdir game && cp $prefix/share/vortel/* game/ && chmod 555 game|game|Permission denied"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name setup kind reason <<<"$entry"
  echo "-- $name"
  case=$work/case
  rm -rf "$case" && mkdir -m 755 "$case" "$case/home"
  (cd "$case" && eval "$setup")
  [ -n "$user" ] && chown -R "$user" "$case/home"
  if [ "$kind" = game ]; then
    folder=$case/game table=$case/game/vortel.res
  else
    folder=$work/empty table=$case/xdg/vortel/vortel.res
  fi
  needs_user=$user
  [ "$reason" = "Permission denied" ] || needs_user=""
  before=$(listing "$case")
  expected="vortel: runtime error 5: file access denied in '$table' ($reason)"
  as=$needs_user replay "$folder" "$case/home" "$case/xdg" "$game"
  expect_eq "$name: replay stderr" "$expected" "$err"
  expect_eq "$name: replay stdout" "runtime-error 5" "$out"
  expect_eq "$name: replay exit code" 5 "$code"
  # The player's program stops the same way before it opens a window.
  if [ -x "$prefix/bin/vortel" ]; then
    as=$needs_user program=$prefix/bin/vortel replay "$folder" "$case/home" "$case/xdg"
    expect_eq "$name: vortel stderr" "$expected" "$err"
    expect_eq "$name: vortel exit code" 5 "$code"
  fi
  expect_eq "$name: files changed" "$before" "$(listing "$case")"
done

echo "== the command line"
program=$prefix/bin/vortel
if [ -x "$program" ]; then
  for option in -h --bogus -x; do
    replay "$work/empty" "$work/home" "$work/xdg" "$option"
    expect_eq "vortel $option: exit code" 2 "$code"
    expect_eq "vortel $option: stderr" "vortel: unknown option '$option'"$'\n'"usage: vortel [--help | --version | --record FILE | --replay FILE] [--verbose] [FONTDIR]" "$err"
  done
  replay "$work/empty" "$work/home" "$work/xdg" --version
  expect_eq "vortel --version" "vortel 1.2.0" "$out"
  replay "$work/empty" "$work/home" "$work/xdg" a b
  expect_eq "vortel a b: exit code" 2 "$code"
  # A file where the font folder goes is a recording to watch (the menu entry's %f).
  printf 'jump 1 2\n' >"$work/bad.rec"
  replay "$work/empty" "$work/home" "$work/xdg" "$work/bad.rec"
  expect_eq "vortel FILE.rec: exit code" 2 "$code"
  expect_eq "vortel FILE.rec: stderr" "vortel: $work/bad.rec: script line 1: unknown command 'jump'" "$err"
  replay "$work/empty" "$work/home" "$work/xdg" --help
  [[ "$out" == *"score table: $work/xdg/vortel/vortel.res"* ]] || fail "--help names no table: $out"
  grep -q '^How to play' <<<"$out" || fail "--help says nothing of how to play"
  [[ "$out" == *"data files:  $prefix/share/vortel"* ]] || fail "--help names no data folder: $out"
fi
program=""
replay "$work/empty" "$work/home" "$work/xdg" -x "$work/start.script"
expect_eq "vortel-replay -x: exit code" 2 "$code"
# The help names every option, and every script command with a line each.
replay "$work/empty" "$work/home" "$work/xdg" --help
expect_eq "vortel-replay --help: exit code" 0 "$code"
for option in --shots --tones --marks --keyboard --click-to-move --verify --gif --from --to --help; do
  grep -qE -- "^  (--[a-z-]+, )*$option([ ,]|$)" <<<"$out" || fail "vortel-replay --help: no $option"
done
for command in move down up click rclick key type wait shot seed code table check marks keyboard \
  click-to-move; do
  grep -q -- "^  $command " <<<"$out" || fail "vortel-replay --help has no line for $command"
done
# One script a run: a second file is not taken for the font folder.
replay "$work/empty" "$work/home" "$work/xdg" "$work/start.script" "$game"
expect_eq "two scripts: exit code" 2 "$code"
expect_eq "two scripts: stderr" "vortel-replay: '$game' is not a font folder; one script at a time" \
  "${err%%$'\n'*}"
[[ "$err" == *$'\n'"usage: vortel-replay "* ]] || fail "two scripts: no usage line: $err"
replay "$work/empty" "$work/home" "$work/xdg" "$work/start.script" "$work/empty" "$game"
expect_eq "three arguments: exit code" 2 "$code"
# A font folder that does not exist: one warning line, and the game plays on.
replay "$work/empty" "$work/home" "$work/xdg" "$work/start.script" "$work/no-fonts"
expect_eq "missing font folder: last line" "script-end" "$out"
expect_eq "missing font folder: stderr" "vortel: font folder '$work/no-fonts' not found; text is drawn in the 8x8 font" "$err"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
