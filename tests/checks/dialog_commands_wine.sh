#!/usr/bin/env bash
# The dialog's commands under Wine and Xvfb, driven through qbhost.exe's
# dialog script: Save and a later --preset run, Load, memory dots kept into a
# second run, the PSD export through its size and progress dialogs, the two
# HTML pages, the about box and the info picture. The browser is a recording
# stand-in: the prefix's "open" commands for web pages append their target
# to a file. The screenshots of the small dialogs stay in the check's folder.
set -euo pipefail

sample=$QB_SOURCE/samples/sample.png
fail() { echo "dialog_commands_wine: FAIL: $*"; exit 1; }
# shellcheck source=tests/checks/dialog_common.bash
source "$QB_SOURCE/tests/checks/dialog_common.bash"

# The recording browser.
opened=$out/opened.txt
recorder="C:\\windows\\system32\\cmd.exe /c echo %1>>$win\\opened.txt"
# reg can fail while the prefix is still settling after the check before it;
# a second try then takes, and a failure says so instead of ending silently.
register() {
  "$QB_WINE" reg add "$1" /ve /d "$2" /f >"$out/reg.log" 2>&1 ||
    { sleep 3 && "$QB_WINE" reg add "$1" /ve /d "$2" /f >>"$out/reg.log" 2>&1; } ||
    fail "reg add $1: $(tr -d '\r' <"$out/reg.log" | tail -n 3)"
}
register 'HKLM\Software\Classes\.html' htmlfile
for key in htmlfile http https; do
  register "HKLM\\Software\\Classes\\$key\\shell\\open\\command" "$recorder"
done

input=$sample
setting() { line "$1" glue= "${3:-1}" | tr ' ' '\n' | grep "^$2=" | cut -d= -f2; }

# --- Save through the save dialog; a later --preset run gives the same pixels.
forget_state
run save 0 <<EOF
wait 300
type 48 77
type 7 12
wait 1500
click 22
snap file $win\\save-dialog.png
file $win\\saved.kv7
wait 300
print settings
key enter
EOF
[[ -f $out/saved.kv7 ]] || fail "save: no preset written"
line save glue= | grep -q 'name="saved.kv7"' || fail "save: name $(line save glue=)"
"$QB_WINE" "$exe" apply "Z:$sample" "Z:$out/preset.png" --preset "$win\\saved.kv7" >/dev/null 2>&1 ||
  fail "the --preset run failed"
cmp -s "$out/save.png" "$out/preset.png" || fail "the saved preset renders other pixels than the dialog"

# --- Load through the open dialog (its preview shows the preset) brings back its settings and name.
forget_state
run load 0 <<EOF
wait 300
click 24
file pick 1
wait 800
snap file $win\\open-dialog-preview.png
file $win\\saved.kv7
wait 300
print settings
print 48
key enter
EOF
[[ $(setting load hue) == 77 && $(setting load overlap) == 12 ]] || fail "load: $(line load glue=)"
[[ $(line load 48:) == "48: 77" ]] || fail "load: the hue box shows $(line load 48:)"
line load glue= | grep -q 'name="saved.kv7"' || fail "load: name $(line load glue=)"
# The right third of the dialog, beside the standard controls, shows the
# preset's colourful thumbnail; the dialog itself is grey.
saturation=$("$QB_CONVERT" "$out/open-dialog-preview.png" -gravity East -crop 33%x100%+0+0 -colorspace HSL \
  -channel G -separate -format '%[fx:mean]' info:)
"$QB_PYTHON" -c "import sys; sys.exit(0 if float('$saturation') > 0.1 else 1)" ||
  fail "load: the open dialog shows no preset preview (saturation $saturation)"

# --- A dot stores, a change, a recall gives the stored settings back; the kept
# dot is still there in the next run. The info picture closes with the dialog.
forget_state
run dots 0 <<EOF
wait 300
type 48 33
wait 1500
click 123
type 48 5
wait 1500
print 48
click 123
wait 300
print 48
click 76
wait 300
click 3
EOF
[[ $(line dots 48: 1) == "48: 5" && $(line dots 48: 2) == "48: 33" ]] || fail "dots: $(cat "$out/dots.out")"
run dots-next 0 <<EOF
wait 300
type 48 6
wait 1500
click 123
wait 300
print 48
key enter
EOF
[[ $(line dots-next 48:) == "48: 33" ]] || fail "dots: the kept dot did not reach the next run ($(line dots-next 48:))"

# --- PSD export through the size dialog, the save dialog and the progress dialog.
forget_state
run psd 0 <<EOF
wait 300
click 75
snap psd $win\\psd-size-dialog.png
psd custom 300 200
file $win\\out.psd
wait 1500
key enter
EOF
"$QB_PYTHON" - "$out/out.psd" <<'PY' || fail "psd: psd-tools does not read the export"
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
layers = [layer.name for layer in psd]
assert (psd.width, psd.height) == (300, 200), (psd.width, psd.height)
assert layers == ['layer 1'], layers
assert psd.composite() is not None
PY

# --- Same proportions: the height follows the width typed (the sample is 480 x 320).
run proportions 0 <<EOF
wait 300
click 75
psd proportions 240
file $win\\half.psd
wait 1500
key enter
EOF
"$QB_PYTHON" -c "
import sys
from psd_tools import PSDImage
p = PSDImage.open(sys.argv[1])
sys.exit(0 if (p.width, p.height) == (240, 160) else 'size %dx%d' % (p.width, p.height))" "$out/half.psd" ||
  fail "proportions: the height did not follow the width"

# --- The progress dialog closed before its job starts: no export, and the
# dialog goes on.
run progress-closed 0 <<EOF
wait 300
click 75
psd same
file $win\\closed.psd
close progress
wait 1500
key enter
EOF
[[ ! -e $out/closed.psd ]] || fail "progress-closed: the export ran after its dialog was closed"

# --- Dismissed prompts change nothing and leave every button working.
forget_state
files_before=$(ls "$out")
run cancels 0 <<EOF
wait 300
print settings
click 75
psd cancel
wait 200
click 75
psd same
file cancel
wait 200
click 22
file cancel
wait 200
click 24
file cancel
wait 200
click 75
psd proportions
file cancel
wait 200
print settings
key enter
EOF
[[ $(line cancels glue= 1) == $(line cancels glue= 2) ]] || fail "cancels: the settings changed"
[[ $(ls "$out" | grep -v '^cancels') == $(grep -v '^cancels' <<<"$files_before") ]] ||
  fail "cancels: a file was written"

# --- "^" writes the presets page of a folder, a right-click on the thumbnail
# the memory-dots page; the about box opens the maker's page and closes.
forget_state
rm -f "$opened"
run pages 0 <<EOF
wait 300
click 42
file $win\\saved.kv7
file $win\\presets.html
wait 500
click 119 right
file $win\\dots.html
wait 500
click 16
snap about $win\\about-box.png
press about 5
wait 500
click 16
close about
key enter
EOF
grep -q '>saved</font>' "$out/presets.html" || fail "pages: the presets page lacks the preset"
grep -q '>dot 1</font>' "$out/dots.html" || fail "pages: the memory-dots page lacks dot 1"
expected=$(printf '%s\n' "$win\\presets.html" "$win\\dots.html" "https://quillabrand.example")
[[ $(tr -d '\r ' <"$opened") == "$expected" ]] || fail "pages: the browser opened $(cat "$opened")"
for shot in save-dialog open-dialog-preview psd-size-dialog about-box; do
  [[ -s $out/$shot.png ]] || fail "no screenshot $shot.png"
done
echo "dialog_commands_wine: ok"
