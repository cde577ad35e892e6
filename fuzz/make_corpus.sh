#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/: a few valid files
# and the edges around them; given the build's run directory, also the game's own data
# files. Usage: fuzz/make_corpus.sh [build/run]     (replaces the seeds it writes)
set -euo pipefail
run=""
[ $# -gt 0 ] && run="$(cd "$1" && pwd)"
cd "$(dirname "$0")/corpus"
mkdir -p picture_fuzz hint_fuzz score_fuzz script_fuzz

# --- picture_fuzz: .put files (words width - 1, height - 1, then rows of nibbles) ---
rows() { head -c "$1" /dev/zero | tr '\0' "$2"; }
{ printf '\x0f\x00\x0f\x00'; rows 128 '\x12'; } >picture_fuzz/16x16.put
{ printf '\x00\x00\x00\x00'; rows 1 '\xf0'; } >picture_fuzz/1x1.put
{ printf '\x02\x00\x01\x00'; rows 4 '\x9a'; rows 10 '\xff'; } >picture_fuzz/3x2-trailing.put
{ printf '\xff\x00\xff\x00'; rows 32768 '\x77'; } >picture_fuzz/256x256.put
{ printf '\xff\x00\xff\x00'; rows 100 '\x77'; } >picture_fuzz/256x256-short.put
{ printf '\x10\x01\x07\x80'; rows 40 '\x34'; } >picture_fuzz/high-bytes.put
printf '\x0f\x00\x0f\x00' >picture_fuzz/header-only.put
printf '\x0f\x00\x0f' >picture_fuzz/three-bytes.put
: >picture_fuzz/empty.put

# --- hint_fuzz: the first line is the view's key, the rest the hint file ---
printf 'new\n; game hints\n{exit}1\nLeave the game\n{new}2\nStart a new game\nfrom the top\n' \
  >hint_fuzz/two-lines.txt
printf 'new\nxx {new}3 yy\none\ntwo\nthree\n' >hint_fuzz/count-then-blank.txt
printf 'new\n{new} 3\r\none\r\ntwo\r\nthree\r\n' >hint_fuzz/crlf.txt
printf 'k\n{k}99\nonly line\n' >hint_fuzz/huge-count.txt
printf 'k\n{k}5' >hint_fuzz/header-at-end.txt
printf 'closewin\n{closewin}1\n%0300d\n' 0 >hint_fuzz/wide-line.txt
printf 'ne\n{new}3\na\nb\nc\n' >hint_fuzz/no-match.txt
printf '\n{}1\nempty key\n' >hint_fuzz/empty-key.txt
printf 'abcdefghijklmnop\n{abcdefghijkl}1\ncut key\n' >hint_fuzz/long-key.txt

# --- score_fuzz: vortel.res; the last four bytes also pick fault, name length, score ---
record() {  # name score
  local name=$1 score=$2
  printf "\\x$(printf %02x ${#name})%s" "$name"
  head -c $((12 - ${#name})) /dev/zero
  printf "\\x$(printf %02x $((score & 255)))\\x$(printf %02x $(((score >> 8) & 255)))"
}
table() { for s in "$@"; do record "P$s" "$s"; done; }
for i in $(seq 10); do record VORTEL-dev 10; done >score_fuzz/default.res
table 900 800 700 600 500 400 300 200 100 50 >score_fuzz/ordered.res
{ table 900 800 700 600 500 400 300 200 100 50; printf 'Bob\x00\x03\x5e\x01'; } \
  >score_fuzz/ordered-insert.res
{ table 900 800 700 600 500 400 300 200 100 50; printf 'Bob\x8a\x03\x5e\x01'; } \
  >score_fuzz/ordered-fault.res
table 9 8 7 6 5 4 3 2 1 >score_fuzz/nine.res
table 900 800 700 600 500 400 300 200 100 50 20 >score_fuzz/eleven.res
table 5 50 500 -5 32767 -32768 0 10 10 10 >score_fuzz/unordered.res
{ printf '\xc8'; head -c 149 /dev/zero | tr '\0' 'x'; } >score_fuzz/long-name-byte.res
: >score_fuzz/empty.res

# --- script_fuzz: input scripts ---
cat >script_fuzz/every-command.txt <<'SCRIPT'
# every command once
seed 42
wait 100
move 320 240
down left
up left
click 10 10
rclick 600 400
key enter
key esc
key up
key f10
key space
key q
type Hello world!
shot out.png
wait 0
SCRIPT
printf 'seed 4294967295\nwait 18446744073709551\nmove -5 99999\n' >script_fuzz/limits.txt
printf 'move 1\n' >script_fuzz/missing-argument.txt
printf '# a recording\nseed 7\ntable 0a0b\nwait 1500us\ncode 200\ncode 0 59\nshot a.png pointer\n' >script_fuzz/recording.txt
printf '# vortel 1.2.0 recording\nseed 7\ntable none\nwait 10\ncheck 1 0a1b2c3d\nwait 5us\ncheck 2 ffffffff\n' >script_fuzz/checks.txt
printf 'click 1 2 # comment\r\nkey F1\r\ntype  two blanks\r\n' >script_fuzz/crlf.txt
printf '# vortel 1.2.0 recording; replay it with vortel --replay\nseed 7\nwait 1500us\nkey a\nwait 15' \
  >script_fuzz/recording-cut.txt
printf 'seed 3\ntable none\nmarks on\nwait 10\nkeyboard on\nclick-to-move on\nmarks off\n' \
  >script_fuzz/play-modes.txt

# --- intro_stroke_fuzz: vortel.dat, pairs of little-endian 16-bit x, y ---
mkdir -p intro_stroke_fuzz
word() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
{ word 200; word 150; } >intro_stroke_fuzz/one-stroke.dat
{ for i in $(seq 0 19); do word $((120 + i * 10)); word $((120 + i * 5)); done; } \
  >intro_stroke_fuzz/twenty-strokes.dat
{ word -32768; word 32767; word 5; word -3; word 645; word 479; } >intro_stroke_fuzz/edges.dat
{ word 200; word 150; word 210; } >intro_stroke_fuzz/odd-values.dat
{ word 200; word 150; printf '\x01'; } >intro_stroke_fuzz/odd-byte.dat
: >intro_stroke_fuzz/empty.dat

# --- the game's own data files, when a run directory is given: fuzz/make_corpus.sh build/run
if [ -n "$run" ]; then
  for f in "$run"/*.put; do cp "$f" picture_fuzz/game-"$(basename "$f")"; done
  cp "$run"/vortel.dat intro_stroke_fuzz/game-vortel.dat
  for key in exit new sound table about quit noquit nonew inn closewin; do
    { echo "$key"; cat "$run"/vortel.hlp; } >hint_fuzz/game-$key.txt
  done
fi
