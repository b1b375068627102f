#!/usr/bin/env bash
# The dialog as a person's hand meets it, under Wine and Xvfb through
# qbhost.exe's dialog script: Enter and Escape after a zoom button greyed
# itself while it held the keyboard focus, double clicks, a script that acts
# on the shown dialog from its first line, scripts that end or fail with a
# small dialog open (the run ends with its status instead of hanging),
# Escape in the about box, the info picture and the PSD size dialog, and a
# Save at once after typing.
set -euo pipefail

sample=$QB_SOURCE/samples/sample.png
fail() { echo "dialog_hand_wine: FAIL: $*"; exit 1; }
# shellcheck source=tests/checks/dialog_common.bash
source "$QB_SOURCE/tests/checks/dialog_common.bash"

# A run that hangs fails here (status 124) instead of stopping the check.
printf '#!/bin/sh\nexec timeout 120 "%s" "$@"\n' "$QB_WINE" >"$out/wine-timed"
chmod +x "$out/wine-timed"
QB_WINE=$out/wine-timed

forget_each_run=1
input=$sample
draws() { line "$1" counts: "$2" | sed 's/.*displayPixels=//'; }

# --- The keyboard focus. An image larger than the frame (fit reduction 3)
# zooms in two steps; a click gives the button the focus, as the mouse does.
# When "+" or "-" greys itself at the end of its range, the focus moves on and
# Enter and Escape still reach the dialog.
"$QB_CONVERT" "$sample" -resize 250% "PNG24:$out/large.png"
input=$out/large.png
run focus-enter 0 <<EOF
click 32
click 32
print 34
key enter
EOF
[[ $(line focus-enter 34:) == "34: 100%" ]] || fail "focus-enter: zoomed to $(line focus-enter 34:)"
[[ -s $out/focus-enter.png ]] || fail "focus-enter: Enter wrote no output"
run focus-escape 1 <<EOF
click 34
click 33
click 33
print 34
key escape
EOF
[[ $(line focus-escape 34:) == "34: 33%" ]] || fail "focus-escape: zoomed to $(line focus-escape 34:)"
grep -q "(cancelled)" "$out/focus-escape.err" || fail "focus-escape: $(cat "$out/focus-escape.err")"
input=$sample

# --- The second of two quick clicks comes as a double click and presses the
# slider again: each release draws the preview once.
run double 0 <<EOF
print counts
click 41
print counts
click 41 double
print counts
key enter
EOF
d1=$(draws double 1) d2=$(draws double 2) d3=$(draws double 3)
echo "double: displayPixels $d1 -> $d2 (one click) -> $d3 (a double click)"
[[ $((d2 - d1)) -gt 0 && $((d3 - d2)) == $((2 * (d2 - d1))) ]] ||
  fail "a double click drew $((d3 - d2)) times where one click draws $((d2 - d1))"

# --- The first line acts on the shown dialog: a print shows what the box
# shows, a click on a button presses it, Load opens its dialog.
run first-print 0 <<EOF
print 7
wait 300
print 7
print settings
key enter
EOF
first=$(line first-print 7: 1) later=$(line first-print 7: 2)
[[ $first == "$later" ]] || fail "first-print: the first line printed '$first', later '$later'"
line first-print glue= | grep -q "overlap=${first#7: } " || fail "first-print: $first vs $(line first-print glue=)"
run first-click 0 <<EOF
click 23
print settings
key enter
EOF
line first-click glue= | grep -q 'name="random settings.kv7"' || fail "first-click: $(line first-click glue=)"
run first-load 0 <<EOF
click 24
file cancel
key enter
EOF

# --- A script that ends or fails with dialogs open closes them, cancels the
# main dialog and ends with status 2 and its message; nothing is written.
run end-file 2 <<EOF
click 24
EOF
run fail-file 2 <<EOF
click 24
wait 500
click 999
EOF
run end-message 2 <<EOF
click 24
file $win\\missing.kv7
EOF
run end-psd 2 <<EOF
click 75
wait 500
EOF
run end-about-info 2 <<EOF
click 16
wait 300
click 76
wait 300
EOF
for name in end-file end-message end-psd end-about-info; do
  grep -q "ended with the dialog still open" "$out/$name.err" || fail "$name: $(cat "$out/$name.err")"
  [[ ! -e $out/$name.png ]] || fail "$name: a failed script wrote an output file"
done
grep -q "line 3: the dialog has no control 999" "$out/fail-file.err" || fail "fail-file: $(cat "$out/fail-file.err")"
[[ ! -e $out/fail-file.png ]] || fail "fail-file: a failed script wrote an output file"
# --- Escape goes to the small dialog that has the focus and closes it as
# Cancel does (the PSD size dialog exports nothing); Enter then reaches the
# main dialog's OK.
for small in 16:about 76:info 75:psd; do
  run "small-${small#*:}" 0 <<EOF
click ${small%%:*}
wait 800
key escape
wait 800
key enter
EOF
  [[ -s $out/small-${small#*:}.png ]] || fail "small-${small#*:}: Enter after the small dialog wrote no output"
done
# --- A number typed just before a command is the number it acts on: Save at
# once after typing writes the typed hue and the clamped overlap, and the
# boxes show the numbers in use.
run type-save 0 <<EOF
type 48 77
type 7 150
click 22
file $win\\typed.kv7
print 48
print 7
print settings
key enter
EOF
[[ -f $out/typed.kv7 ]] || fail "type-save: the save dialog wrote no typed.kv7"
saved=$("$QB_PYTHON" -c 'import struct, sys; v = struct.unpack(">11i", open(sys.argv[1], "rb").read(44)); print(v[10], v[2])' "$out/typed.kv7")
[[ $saved == "77 100" ]] || fail "type-save: the saved preset holds hue and overlap $saved, not 77 100"
[[ $(line type-save 48:) == "48: 77" && $(line type-save 7:) == "7: 100" ]] ||
  fail "type-save: the boxes show '$(line type-save 48:)' and '$(line type-save 7:)'"
line type-save glue= | grep -q "overlap=100 .*hue=77 " || fail "type-save: $(line type-save glue=)"
echo "dialog_hand_wine: ok"
