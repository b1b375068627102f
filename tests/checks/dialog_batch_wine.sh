#!/usr/bin/env bash
# The batch re-render under Wine and Xvfb, driven through qbhost.exe's dialog
# script: a Ctrl+click on the memory-dot thumbnail, a file of the folder
# chosen in the open dialog. The folder holds tagged presets ("z7z", "Z3Z")
# whose thumbnails show a red square that is no render of their settings,
# and untagged files. The tagged ones must come out with the thumbnail of
# their own render, the "z7z" one renamed: byte for byte what the dialog's
# own Load and Save of a copy of that preset write. The untagged files keep
# every byte, and the dialog's settings are as before. So do the tagged files
# that are no whole presets, though Load takes settings from each of them: a
# long text, random bytes and a preset whose picture block is cut short, and
# an icon, a PNG and a database whose first word reads as a version that no
# preset writer wrote. A version-180 preset is saved again and renamed.
set -euo pipefail

input=$QB_SOURCE/samples/sample.png
fail() { echo "dialog_batch_wine: FAIL: $*"; exit 1; }
# shellcheck source=tests/checks/dialog_common.bash
source "$QB_SOURCE/tests/checks/dialog_common.bash"

set_dir=$out/set
mkdir -p "$set_dir"
win_set=$(echo "Z:$set_dir" | tr / '\\')

# Version-200 presets: glue, overlap, stripes, warping, softness, doublure,
# color, zoom, complexity, hue, merge, three fractions x 100, six colour
# words, shape, stripe kind, no raw preview, the seed; then a thumbnail block
# holding a red 128 x 128 JPEG.
"$QB_PYTHON" - "$set_dir" <<'PY'
import io, random, struct, sys, zlib
from PIL import Image
folder = sys.argv[1]
jpeg = io.BytesIO()
Image.new("RGB", (128, 128), (255, 0, 0)).save(jpeg, "JPEG", quality=80)
thumbnail = struct.pack(">4i", 1, 128, 128, len(jpeg.getvalue())) + jpeg.getvalue()
def preset(name, hue, seed):
    values = [200, 1, 40, 50, 30, 50, 20, 70, 50, 50, hue, 2, 70, 70, 0, 245, 240, 222, 139, 99, 39, 3, 2, 0, seed]
    with open(folder + "/" + name, "wb") as f:
        f.write(struct.pack(">%di" % len(values), *values) + thumbnail)
preset("a z7z.kv7", 10, 11)
preset("b Z3Z.kv7", 80, 77)
preset("c.kv7", 45, 12)
with open(folder + "/notes.txt", "w") as f:
    f.write("no preset\n")
# Tagged, and not whole presets.
with open(folder + "/notes z7z.txt", "w") as f:
    f.write(("Lorem ipsum dolor sit amet, consectetur adipiscing elit.\n" * 1200)[:65000])
# Random bytes that the lenient reader takes for an old version (negative)
# whose raw preview of side 0 it skips.
generator = random.Random(4111)
while True:
    noise = generator.randbytes(40000)
    version, = struct.unpack(">i", noise[:4])
    kind, side = struct.unpack(">2i", noise[68:76])
    if version < 0 and kind != 0 and side <= 0:
        break
with open(folder + "/noise Z3Z.bin", "wb") as f:
    f.write(noise)
preset("cut z7z.kv7", 30, 33)
with open(folder + "/cut z7z.kv7", "r+b") as f:
    f.truncate(len(f.read()) - 10)
# An icon of transparent pixels: first word 256, zero words at 92 and 100.
icon = struct.pack("<3H4B2H2I", 0, 1, 1, 32, 32, 0, 0, 1, 32, 40 + 4096 + 128, 22)
icon += struct.pack("<3I2H", 40, 32, 64, 1, 32) + bytes(24 + 4096 + 128)
with open(folder + "/logo z7z.ico", "wb") as f:
    f.write(icon)
# A PNG whose private chunk puts zero words at 68.
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">2I5B", 1, 1, 8, 0, 0, 0, 0))
png += chunk(b"prVt", bytes(40)) + chunk(b"IDAT", zlib.compress(b"\0\0")) + chunk(b"IEND", b"")
with open(folder + "/picture Z3Z.png", "wb") as f:
    f.write(png)
with open(folder + "/data z3z.db", "wb") as f:
    f.write(b"SQLite format 3\0" + bytes([0x10, 0, 1, 1, 0, 0x40, 0x20, 0x20]) + bytes(4096 - 24))
with open(folder + "/old z7z.kv7", "wb") as f:
    f.write(struct.pack(">19i", 180, 1, 40, 50, 30, 50, 20, 70, 50, 50, 10, 2, 70, 70, 0, 3, 2, 0, 18))
PY
kept=("c.kv7" "notes.txt" "notes z7z.txt" "noise Z3Z.bin" "cut z7z.kv7" "logo z7z.ico" "picture Z3Z.png"
  "data z3z.db")
for name in "a z7z.kv7" "b Z3Z.kv7" "${kept[@]}"; do cp "$set_dir/$name" "$out/before-$name"; done
red=$("$QB_PYTHON" -c "import sys; print(open(sys.argv[1], 'rb').read()[100:].hex())" "$set_dir/a z7z.kv7")

forget_state
run batch 0 <<EOF
wait 300
print settings
click 119 ctrl
file $win_set\\c.kv7
wait 300
print settings
click 24
file $win\\before-a z7z.kv7
wait 300
click 22
file $win\\ref-a.kv7
wait 300
click 24
file $win\\before-b Z3Z.kv7
wait 300
click 22
file $win\\ref-b.kv7
wait 300
key enter
EOF

listing=$(cd "$set_dir" && LC_ALL=C ls)
[[ $listing == $'a z7z.z3z\nb Z3Z.kv7\nc.kv7\ncut z7z.kv7\ndata z3z.db\nlogo z7z.ico\nnoise Z3Z.bin\nnotes z7z.txt\nnotes.txt\nold z7z.z3z\npicture Z3Z.png' ]] ||
  fail "the folder holds: $(echo $listing)"
for name in "${kept[@]}"; do
  cmp -s "$set_dir/$name" "$out/before-$name" || fail "$name changed"
done
[[ $(line batch glue= 1) == $(line batch glue= 2) ]] ||
  fail "the settings after the batch: $(line batch glue= 2), before: $(line batch glue= 1)"
# Saved again: the dialog's own Load and Save of the preset as it was give
# the same bytes, the thumbnail of the preview included (a save of a save
# would differ: a fraction stored as 70 reads back as 0.7f and is stored as
# 69); the red square is gone.
cmp -s "$set_dir/a z7z.z3z" "$out/ref-a.kv7" || fail "a z7z.z3z differs from the dialog's save of it"
cmp -s "$set_dir/b Z3Z.kv7" "$out/ref-b.kv7" || fail "b Z3Z.kv7 differs from the dialog's save of it"
"$QB_PYTHON" - "$set_dir/old z7z.z3z" <<'PY' || fail "old z7z.z3z was not saved again"
import struct, sys
data = open(sys.argv[1], "rb").read()
version, hue, seed, kind = struct.unpack(">i", data[:4]) + struct.unpack(">i", data[40:44]) + struct.unpack(">2i", data[96:104])
assert (version, hue, seed, kind) == (200, 10, 18, 1), (version, hue, seed, kind)
PY
"$QB_PYTHON" - "$set_dir/a z7z.z3z" "$set_dir/b Z3Z.kv7" "$red" <<'PY' || fail "the thumbnails are no renders"
import io, struct, sys
from PIL import Image
red = bytes.fromhex(sys.argv[3])
pictures = []
for path in sys.argv[1:3]:
    data = open(path, "rb").read()
    assert data[100:] != red, path + " keeps its old thumbnail"
    kind, width, height, count = struct.unpack(">4i", data[100:116])
    image = Image.open(io.BytesIO(data[116:116 + count])).convert("RGB")
    assert (kind, width, height, image.size) == (1, 128, 128, (128, 128)), (path, kind, width, height)
    pixels = list(image.getdata())
    # Coloured cells, not the grey ramp of an empty thumbnail.
    chroma = sum(max(p) - min(p) for p in pixels) / len(pixels)
    assert chroma > 20, (path, chroma)
    pictures.append(pixels)
assert pictures[0] != pictures[1], "the two presets have the same thumbnail"
PY
echo "dialog_batch_wine: ok"
