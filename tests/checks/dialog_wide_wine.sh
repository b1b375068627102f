#!/usr/bin/env bash
# A 30000-pixel-wide image in the dialog under Wine and Xvfb, through
# qbhost.exe's dialog script: at 100 % the view sits on the image's centre,
# where the tile moved by the pan lies past 16 bits of image coordinates; the
# preview is asked for, rendered and drawn again, and a pan there draws again.
set -euo pipefail

fail() { echo "dialog_wide_wine: FAIL: $*"; exit 1; }
# shellcheck source=tests/checks/dialog_common.bash
source "$QB_SOURCE/tests/checks/dialog_common.bash"

shots() { "$QB_PYTHON" "$QB_SOURCE/tests/checks/dialog_shots.py" "$@"; }

# Flat grey, so that the effect shows wherever it is rendered; 64 rows: at the
# fit reduction (56) the opening tile holds one row.
input=$out/wide.png
"$QB_PYTHON" - "$QB_SOURCE" "$input" <<'PY'
import sys

root, path = sys.argv[1:]
sys.path.insert(0, root + "/resources/art")
from bmp_to_png import write_png

width, height = 30000, 64
rows = [[128] * (3 * width)] * height
write_png(path, width, height, rows)
PY

counts() { line wide counts: "$1"; }
number() { sed "s/.*$1=\([0-9]*\).*/\1/"; }
run wide 1 <<EOF
shot Z:$out/fit.png
print counts
click 34
print 34
print counts
shot Z:$out/full.png
drag 18 300 100
print counts
shot Z:$out/panned.png
key escape
EOF
[[ $(line wide 34:) == "34: 100%" ]] || fail "the zoom reads $(line wide 34:)"
for i in 1 2; do
  before=$(counts "$i") after=$(counts $((i + 1)))
  echo "wide: $before -> $after"
  for what in advanceState displayPixels; do
    (($(number $what <<<"$after") > $(number $what <<<"$before"))) || fail "no $what call after step $i: $before -> $after"
  done
done
# At 100 % the picture fills the frame's width, 64 rows high and centred, and
# shows the effect: few of its pixels keep the image's grey. It changes again
# after the pan.
shots preview "$out/full.png" white
"$QB_PYTHON" - "$QB_SOURCE" "$out/full.png" <<'PY'
import sys

root, path = sys.argv[1:]
sys.path.insert(0, root + "/tests/checks")
import dialog_shots

shot = dialog_shots.load_shot(path)
l, t, r, b = dialog_shots.preview_box(shot)
grey = sum(shot.pixel(x, y) == (128, 128, 128) for y in range(t, b) for x in range(l, r))
print("wide: %d of %d pixels at 100 %% keep the image's grey" % (grey, (r - l) * (b - t)))
if grey * 10 > (r - l) * (b - t):
    sys.exit("the preview at 100 % shows the image without the effect")
PY
shots differ "$out/full.png" "$out/panned.png" 332 15 874 458
echo "dialog_wide_wine: ok"
