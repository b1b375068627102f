#!/usr/bin/env bash
# Reads our exports with tools we did not write: psd-tools opens the 8-, 16-
# and 32-bit PSD files and finds one layer "layer 1" holding the whole-image
# render and a composite of the stated size; ImageMagick identifies the 8-
# and 16-bit files; exiftool reads the resolution, the IPTC and the EXIF
# Software tag; xmllint parses the gallery pages, and ImageMagick decodes the
# frame pieces to their stated greys.
#
#   QB_NATIVE=build/native QB_SOURCE=. tests/checks/exports_outside.sh
#
# The files come from test_exports (OutsideFiles.*) with QB_EXPORT_DIR set.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
native="${QB_NATIVE:-$root/build/native}"
python="${QB_PYTHON:-/usr/bin/python3}"
convert="${QB_CONVERT:-/usr/bin/convert}"
if [[ -n ${QB_CHECK_OUT:-} ]]; then
  out=$QB_CHECK_OUT
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi

fail() { echo "exports_outside: FAIL: $*" >&2; exit 1; }

for tool in "$python" "$convert" identify exiftool xmllint; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool not found (apt-get install python3-psd-tools imagemagick libimage-exiftool-perl libxml2-utils)"
done
"$python" -c "import psd_tools, numpy" 2>/dev/null || fail "python3-psd-tools is not installed for $python"
[[ -x $native/test_exports ]] || fail "$native/test_exports not built"

files="$out/exports"
rm -rf "$files"
mkdir -p "$files"
QB_EXPORT_DIR="$files" TMPDIR="$out" "$native/test_exports" --gtest_filter='OutsideFiles.*' >"$out/test_exports.log" 2>&1 ||
  fail "test_exports could not write the files (see $out/test_exports.log)"

# psd-tools: the layer, its pixels against the render, the composite.
"$python" - "$files" <<'EOF' || fail "psd-tools"
import sys
import numpy as np
from psd_tools import PSDImage

folder = sys.argv[1]
for bits, dtype, scale, channels in [(8, ">u1", 255.0, 3), (16, ">u2", 65535.0, 4), (32, ">f4", 1.0, 3)]:
    name = "%s/export%d.psd" % (folder, bits)
    psd = PSDImage.open(name)
    assert (psd.width, psd.height, psd.depth, psd.channels) == (61, 37, bits, channels), (name, psd.width, psd.height, psd.depth, psd.channels)
    layers = list(psd)
    assert [layer.name for layer in layers] == ["layer 1"], [layer.name for layer in layers]
    layer = layers[0]
    assert layer.bbox == (0, 0, 61, 37), layer.bbox
    pixels = layer.numpy()
    expected = np.fromfile("%s/export%d.render" % (folder, bits), dtype=dtype).astype(np.float64)
    expected = expected.reshape(4, 37, 61).transpose(1, 2, 0)
    difference = np.abs(pixels * scale - expected).max()
    assert difference < (1e-6 if bits == 32 else 0.5), (name, difference)
    composite = psd.numpy()
    assert composite.shape[:2] == (37, 61), composite.shape
    print("psd-tools: %d-bit export: one layer \"layer 1\" equal to the render, composite %dx%d" % (bits, 61, 37))
EOF

for bits in 8 16; do
  got=$(identify -format '%w %h %z\n' "$files/export$bits.psd" | head -1)
  [[ $got == "61 37 $bits" ]] || fail "identify export$bits.psd: '$got'"
done
echo "identify: 8- and 16-bit exports read"

tags=$(exiftool -s -s -s -XResolution -YResolution -Software -Keywords -Source -URL -LayerNames "$files/export8.psd")
expected=$'72\n72\nQuillabrand\nQuillabrand, circles, stripe_a, merge_1\nhttps://quillabrand.example\nhttps://quillabrand.example\nlayer 1'
[[ $tags == "$expected" ]] || fail "exiftool export8.psd: got
$tags"
exiftool -s -s -s -Keywords "$files/export32.psd" | grep -q "HDR, high dynamic range" || fail "exiftool: no HDR keywords in the float export"
echo "exiftool: resolution, IPTC and EXIF Software read"

# The pages parse; the one complaint the page's own texts imply is the
# repeated frame-table id.
for page in presets dots; do
  html="$files/html/$page.html"
  [[ -s $html ]] || fail "$page.html missing"
  errors=$(xmllint --html --noout "$html" 2>&1 | grep -E '^[^ ].*(error|warning)' | grep -v 'ID Table_01 already defined' || true)
  [[ -z $errors ]] || fail "xmllint $page.html:
$errors"
done
grep -q 'web_images/my%20set.jpg" alt="my set.jpg"' "$files/html/presets.html" || fail "presets page lacks my set"
echo "xmllint: both pages parse"

for dot in 2 5; do
  got=$(identify -format '%w %h' "$files/html/web_images/dot $dot.jpg")
  [[ $got == "300 150" ]] || fail "dot $dot.jpg is '$got'"
done

# The frame pieces, pixel by pixel.
"$python" - "$files/html/web_images" "$convert" <<'EOF' || fail "frame pieces"
import subprocess, sys

def run(v, n): return [v] * n

def columns_to_rows(columns):
    return [c[y] for y in range(88) for c in columns]

outer = run(255, 3) + [253] + run(252, 81) + run(250, 3)
middle_left = [252, 247, 240, 240, 238] + [237, 239, 240, 239] * 19 + [237, 238, 238, 237, 234, 234, 239]
inner_left = [240, 234, 226, 221, 210] + [210, 213, 216, 213] * 19 + [210, 212, 213, 210, 210, 212, 221]
inner_right = [240, 233, 226, 216, 210, 207] + [213, 216, 213, 210] * 19 + [212, 213, 210, 207, 207, 216]
middle_right = [252, 247, 240, 240, 238] + [237, 239, 240, 239] * 19 + [237, 238, 238, 237, 233, 233, 237]
top = ([255, 254, 253, 254, 252, 250, 249, 247] + run(246, 78) + [247, 249, 250, 252, 254, 253, 254, 255] +
       [255, 253, 248, 246, 242, 238, 232, 230] + run(227, 78) + [230, 232, 238, 242, 246, 248, 253, 255])
bottom = ([249, 241, 225, 204, 165] + run(156, 4) + run(165, 4) + run(179, 6) + run(188, 4) + run(196, 8) + [204, 196] +
          run(204, 28) + [196, 204] + run(196, 8) + run(188, 4) + run(179, 6) + run(165, 4) + run(156, 4) +
          [165, 204, 225, 241, 249] +
          [252, 245, 235, 218, 196] + run(179, 4) + [188, 188] + run(196, 3) + run(204, 4) + run(213, 3) + run(218, 4) +
          run(225, 6) + [229, 225] + run(229, 28) + [225, 229] + run(225, 6) + run(218, 4) + run(213, 3) + run(204, 4) +
          run(196, 3) + [188, 188] + run(179, 4) + [196, 218, 235, 245, 252] +
          [252, 249, 241, 235, 218] + run(213, 3) + [218, 218, 225] + run(229, 3) + run(235, 6) + [241, 241] +
          run(245, 5) + run(249, 40) + run(245, 5) + [241, 241] + run(235, 6) + run(229, 3) + [225, 218, 218] +
          run(213, 3) + [218, 235, 241, 249, 252] +
          [255, 252, 249, 245] + run(241, 4) + run(245, 3) + run(249, 3) + run(252, 6) + run(255, 54) + run(252, 6) +
          run(249, 3) + run(245, 3) + run(241, 4) + [245, 249, 252, 255] +
          run(255, 3) + run(252, 4) + run(255, 80) + run(252, 4) + run(255, 3))
pieces = {
    "top.gif": (125, top),
    "left.gif": (154, columns_to_rows([outer, middle_left, inner_left])),
    "right.gif": (155, columns_to_rows([inner_right, middle_right, outer])),
    "bottom.gif": (224, bottom),
}
folder, convert = sys.argv[1], sys.argv[2]
for name, (size, greys) in pieces.items():
    data = open("%s/%s" % (folder, name), "rb").read()
    assert len(data) == size and data[-1] == 0x3B, (name, len(data))
    decoded = subprocess.run([convert, "%s/%s" % (folder, name), "-depth", "8", "gray:-"],
                             check=True, capture_output=True).stdout
    assert list(decoded) == greys, name
print("convert: the four frame pieces hold their greys")
EOF
echo "exports_outside: ok"
