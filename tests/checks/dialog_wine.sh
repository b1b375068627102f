#!/usr/bin/env bash
# The main dialog under Wine and Xvfb, driven through qbhost.exe's dialog
# script: layout, lists, typing and its delayed refresh, list changes,
# slider drags, OK and Escape, a host that fails the first tile requests,
# zoom and pan, deep and float images, and screenshots read region by region.
set -euo pipefail

sample=$QB_SOURCE/samples/sample.png
input=$sample
shots() { "$QB_PYTHON" "$QB_SOURCE/tests/checks/dialog_shots.py" "$@"; }
fail() { echo "dialog_wine: FAIL: $*"; exit 1; }
# shellcheck source=tests/checks/dialog_common.bash
source "$QB_SOURCE/tests/checks/dialog_common.bash"

# Every scenario starts from the defaults: no cached settings, undo or dot files.
forget_each_run=1
count() { line "$1" counts: "$2" | sed 's/.*displayPixels=//'; }

# --- Layout: every window where its skin rectangle says, lists full, icons shown.
{
  echo "wait 300"
  for id in 3 2 7 8 21 27 28 29 40 48 50 4 26 43 51 22 23 24 32 33 34 36 42 52 54 55 56 74 75 76 18 16; do
    echo "print rect $id"
  done
  echo "print 22"
  echo "print 3"
  echo "select 26 62"
  echo "select 51 4"
  echo "select 43 4"
  echo "select 4 7"
  echo "print 26"
  echo "print 4"
  echo "shot Z:$out/layout-shot.png"
  echo "key escape"
} | run layout 1
"$QB_PYTHON" - "$out/layout.out" "$QB_SOURCE" <<'EOF' || fail "layout: client rectangles"
import sys
sys.path.insert(0, sys.argv[2] + "/resources/art")
import skin_geometry as s
g = s.BUTTON_GROWTH
def grown(r): return (r[0] - g, r[1] - g, r[2], r[3])
expected = {3: grown(s.OK), 2: grown(s.CANCEL), 36: grown(s.NEXT_GLUE), 42: grown(s.PRESETS_PAGE),
            76: grown(s.INFO), 32: grown(s.ZOOM_IN), 33: grown(s.ZOOM_OUT),
            34: (s.ZOOM_FULL[0], s.ZOOM_FULL[1] - g, s.ZOOM_FULL[2], s.ZOOM_FULL[3]),
            18: s.PREVIEW_FRAME, 16: s.LOGO}
for i, b in zip([24, 22, 54, 23, 55, 56, 52, 74, 75], s.BUTTONS): expected[i] = grown(b)
for i, b in zip([7, 29, 40, 50, 8, 28, 48, 21, 27], s.NUMBER_BOXES): expected[i] = b
lists = dict(zip([4, 51, 43, 26], s.LISTS))
bad = 0
for text in open(sys.argv[1]):
    if ":" not in text or not text.split(":")[0].isdigit(): continue
    ident, values = text.split(":")
    values = values.split()
    if len(values) != 4: continue
    ident, got = int(ident), tuple(int(v) for v in values)
    if ident in lists:
        l, t, r, b = lists[ident]
        want = (l, t, r + s.LIST_WIDENING)   # a closed list's height is its own
        ok = got[:3] == want
    else:
        want = expected[ident]
        ok = got == want
    if not ok:
        print("control %d: client %s, skin %s" % (ident, got, want)); bad += 1
print("layout: client rectangles checked, %d wrong" % bad)
sys.exit(1 if bad else 0)
EOF
# The rectangles come first; the second line of an id is its text.
[[ $(line layout "22:" 2) == "22: " ]] || fail "icon button 22 keeps a caption: '$(line layout 22: 2)'"
[[ $(line layout "3:" 2) == "3: &OK" ]] || fail "OK's caption: '$(line layout 3: 2)'"
[[ $(line layout "26:" 2) == "26: screendim" ]] || fail "list 26 item 62: '$(line layout 26: 2)'"
[[ $(line layout "4:" 2) != "4: " ]] || fail "list 4 has no item 7"
[[ ! -e $out/layout.png ]] || fail "Escape wrote an output file"
grep -q -- "-128" "$out/layout.err" || fail "Escape did not report -128"
[[ $(shots size "$out/layout-shot.png") == 889x616 ]] || fail "the shot is $(shots size "$out/layout-shot.png"), not 889x616"
shots icons "$out/layout-shot.png"
shots skin "$out/layout-shot.png"
for list in "26 63 62" "51 5 4" "43 5 4" "4 8 7"; do
  set -- $list
  printf 'wait 200\nselect %s %s\n' "$1" "$2" | run "list$1" 2
  grep -q "line 2: list $1 has $3 items" "$out/list$1.err" || fail "list $1: $(cat "$out/list$1.err")"
  [[ ! -e $out/list$1.png ]] || fail "a failed script wrote an output file"
done

# --- Defaults: the sliders' thumbs where their values put them, the preview centred.
printf 'wait 300\nprint settings\nshot Z:%s\nkey enter\n' "$out/defaults-shot.png" | run defaults 0
settings=$(line defaults glue=)
echo "defaults: $settings"
shots preview "$out/defaults-shot.png" white
# Skin order of the sliders: Overlap, Softness, Warping, Complexity, Zoom, Color, Hue, Stripes, Doublure.
i=0
for name in overlap softness warping complexity zoom color hue stripes doublure; do
  value=$(sed "s/.*\b$name=\([0-9]*\).*/\1/" <<<"$settings")
  shots thumb "$out/defaults-shot.png" $i "$value"
  i=$((i + 1))
done
# OK without a change writes what the same settings give without the dialog.
rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Quillabrand* "$WINEPREFIX"/drive_c/users/*/AppData/Local/Temp/Quillabrand*
"$QB_WINE" "$exe" apply "Z:$sample" "Z:$out/nodialog.png"
"$QB_PYTHON" "$QB_SOURCE/scripts/png_compare.py" "$out/defaults.png" "$out/nodialog.png" ||
  fail "OK with no change differs from the run without the dialog"

# --- Typing: the slider follows at once, the box and the preview a second later, once.
run typing 0 <<EOF
wait 300
print counts
type 7 150
print 10
print 7
print counts
shot Z:$out/typing-150.png
wait 1400
print 7
print counts
type 7 10
wait 100
type 7 20
wait 100
type 7 30
wait 1400
print counts
print settings
select 43 2
print counts
key enter
EOF
[[ $(line typing "10:") == "10: 100" ]] || fail "slider 10 after typing 150: '$(line typing 10:)'"
[[ $(line typing "7:" 1) == "7: 150" ]] || fail "the box changed before the refresh: '$(line typing 7: 1)'"
[[ $(line typing "7:" 2) == "7: 100" ]] || fail "the box a second later: '$(line typing 7: 2)'"
shots thumb "$out/typing-150.png" 0 100
c0=$(count typing 1) c1=$(count typing 2) c2=$(count typing 3) c3=$(count typing 4) c4=$(count typing 5)
echo "typing: displayPixels counts $c0 $c1 $c2 $c3 $c4"
render=$((c2 - c1))
[[ $c1 == "$c0" ]] || fail "typing rendered at once ($c0 -> $c1)"
[[ $render -gt 0 ]] || fail "no render a second after typing"
[[ $((c3 - c2)) == "$render" ]] || fail "three quick edits drew $((c3 - c2)) times, one render draws $render"
[[ $((c4 - c3)) == "$render" ]] || fail "a list change drew $((c4 - c3)) times at once, one render draws $render"
line typing glue= | grep -q "overlap=30 " || fail "overlap after three edits: $(line typing glue=)"
line typing glue= | grep -q "merge=1 " || fail "the settings line was taken before the list change"

# --- Slider drags: press at the left edge + 5 gives the minimum; far right the maximum.
run sliders 0 <<EOF
wait 300
drag 10 60 5
print 10
print 7
shot Z:$out/slider-min.png
drag 41 20 400
print 41
print 40
shot Z:$out/slider-max.png
click 45
print 45
print 50
hover 121
click 121 right ctrl
click 16
close about
print settings
key enter
EOF
[[ $(line sliders "10:") == "10: 0" && $(line sliders "7:") == "7: 0" ]] || fail "drag to the left edge: $(line sliders 10:) $(line sliders 7:)"
[[ $(line sliders "41:") == "41: 100" && $(line sliders "40:") == "40: 100" ]] || fail "drag far right: $(line sliders 41:)"
middle=$(line sliders "45:" | sed 's/45: //')
[[ $(line sliders "50:") == "50: $middle" ]] || fail "the box does not follow a click: $(line sliders 50:) vs $middle"
line sliders glue= | grep -q "overlap=0 .*warping=100 .*complexity=$middle " || fail "settings after drags: $(line sliders glue=)"
shots thumb "$out/slider-min.png" 0 0
shots thumb "$out/slider-max.png" 2 100
shots thumb "$out/slider-max.png" 3 "$(grep -o 'complexity=[0-9]*' "$out/defaults.out" | cut -d= -f2)"

# --- A host that fails the first tile requests: no preview, the dialog still works.
run notile 0 --fail-tiles 2 <<EOF
wait 300
shot Z:$out/notile-shot.png
select 26 5
type 7 77
wait 1300
print settings
key enter
EOF
line notile glue= | grep -q "glue=5 overlap=77 " || fail "settings without preview: $(line notile glue=)"
shots no-preview "$out/notile-shot.png"
[[ -s $out/notile.png ]] || fail "no output after OK without preview"

# --- Zoom in, pan, release: the effect renders once over the panned tile. The
# image is larger than the frame (fit reduction 3), so one step in can pan.
"$QB_PYTHON" - "$out/large.png" <<'PY'
import struct, sys, zlib
w, h = 1200, 900
rows = b"".join(b"\0" + bytes(v for x in range(w) for v in ((x * 255) // w, (y * 255) // h, ((x // 40 + y // 40) % 2) * 200))
                for y in range(h))
chunk = lambda k, d: struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                             chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
input=$out/large.png
run pan 0 <<EOF
wait 300
shot Z:$out/pan-fit.png
click 32
wait 200
print 34
shot Z:$out/pan-zoomed.png
print counts
drag 18 400 200 200
print counts
shot Z:$out/pan-moved.png
select 43 2
print counts
key enter
EOF
echo "pan: zoom caption $(line pan 34:)"
a=$(line pan counts: 1 | sed 's/counts: advanceState=\([0-9]*\).*/\1/')
b=$(line pan counts: 2 | sed 's/counts: advanceState=\([0-9]*\).*/\1/')
[[ $b -gt $a ]] || fail "panning requested no tile ($a -> $b)"
# Each of the drag's four moves shows the unfiltered tile once; the release
# renders the effect once, as a list change does.
d1=$(count pan 1) d2=$(count pan 2) d3=$(count pan 3)
echo "pan: displayPixels $d1 -> $d2 over the drag, one render draws $((d3 - d2))"
[[ $((d2 - d1)) == $((4 + d3 - d2)) ]] || fail "the drag drew $((d2 - d1)) times, not four moves and one render"
shots differ "$out/pan-zoomed.png" "$out/pan-moved.png" 332 15 874 458
input=$sample

# --- Deep and float images show a preview like the 8-bit one.
for mode in rgb48 rgb96 gray16 gray; do
  printf 'wait 300\nshot Z:%s\nkey enter\n' "$out/mode-$mode-shot.png" | run "mode-$mode" 0 --mode "$mode"
  shots preview "$out/mode-$mode-shot.png" white
done
# A float image greys the blend-mode list and "N": neither takes a choice.
printf 'wait 300\nselect 26 5\nclick 36\nprint 26\nprint settings\nkey enter\n' | run float-glue 0 --mode rgb96
[[ $(line float-glue "26:") == "26: normal" ]] || fail "the float image's blend list changed: $(line float-glue 26:)"
line float-glue glue= | grep -q "^glue=1 " || fail "float image: $(line float-glue glue=)"
shots same-preview "$out/defaults-shot.png" "$out/mode-rgb48-shot.png" 3
shots same-preview "$out/defaults-shot.png" "$out/mode-rgb96-shot.png" 3

# --- The 64-bit module runs its dialog in its own activation context (manifest 2).
printf 'wait 200\nkey escape\n' >"$out/actctx.script"
WINEDEBUG=+actctx "$QB_WINE" "$exe" apply "Z:$sample" "Z:$out/actctx.png" --dialog-script "Z:$out/actctx.script" \
  >/dev/null 2>"$out/actctx.err" || true
grep -q 'looking for res #0002 in module .*Quillabrand64.8bf' "$out/actctx.err" ||
  fail "the module's manifest was not read for an activation context"
grep -q 'RtlActivateActivationContextEx' "$out/actctx.err" || fail "no activation context was activated"
echo "actctx: the dialog ran in the module's activation context"

# --- Script errors name their line and write nothing.
printf 'wait 100\nclick 999\n' | run badid 2
grep -q "line 2: the dialog has no control 999" "$out/badid.err" || fail "bad id: $(cat "$out/badid.err")"
printf 'wait 100\n' | run noend 2
grep -q "ended with the dialog still open" "$out/noend.err" || fail "open end: $(cat "$out/noend.err")"
[[ ! -e $out/badid.png && ! -e $out/noend.png ]] || fail "a failed script wrote an output file"
echo "dialog_wine: ok"
