#!/usr/bin/env bash
# Under Wine: the Windows probe (tests/win/resource_probe.cpp) loads the 64-bit
# module and checks its templates, bitmaps, icons, cursors and manifest through
# FindResource / LoadImage / LoadBitmap / CreateDialogParam, then shows the skin
# (bitmap 239) in an 889 x 616 window and saves a screenshot. This script keeps
# the screenshot as skin_screenshot.png, checks that it shows bitmap 239 pixel
# for pixel (and that docs/skin.png does too), and samples pixels at and around
# the skin rectangles of the main dialog: label plates, slider grooves, the
# preview well, the memory-dot sockets, the dot thumbnail's frame.
#
#   QB_WIN64=build/win64 tests/checks/resources_wine.sh
#
# Run alone it makes its own Wine prefix ($QB_WIN64/wineprefix) and X server.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
win64=${QB_WIN64:-$root/build/win64}
out=${QB_CHECK_OUT:-$win64/checks/resources_wine}
wine=${QB_WINE:-/usr/lib/wine/wine64}
python=${QB_PYTHON:-/usr/bin/python3}
export WINEPREFIX=${WINEPREFIX:-$win64/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

probe=$win64/tests/win/resource_probe.exe
module=$win64/Quillabrand64.8bf
for f in "$probe" "$module"; do
  if [[ ! -f $f ]]; then
    echo "resources_wine: missing $f: build the Windows 64-bit tree first"
    exit 1
  fi
done
mkdir -p "$out" "$WINEPREFIX"
shot=$out/skin_screenshot.bmp
rm -f "$shot"

run=("$wine" "$probe" "$module" "Z:$shot")
if [[ -z ${DISPLAY:-} ]]; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "${run[@]}")
fi
# Wine maps the Unix root to drive Z:.
"${run[@]}"

"$python" - "$root" "$shot" "$out/skin_screenshot.png" <<'PY'
import struct
import sys
import zlib

root, shot, png = sys.argv[1:]
sys.path.insert(0, root + "/resources/art")
from bmp_to_png import read_bmp, write_png

failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def read_png(path):
    """RGB rows of an 8-bit RGB or RGBA PNG (every filter type)."""
    data = open(path, "rb").read()
    i, idat = 8, b""
    while i < len(data):
        length, kind = struct.unpack_from(">I4s", data, i)
        body = data[i + 8:i + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack_from(">IIBB", body)
        elif kind == b"IDAT":
            idat += body
        i += 12 + length
    if depth != 8 or colour not in (2, 6):
        raise ValueError(path + ": not an 8-bit RGB(A) PNG")
    step = 3 if colour == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), width * step, [], bytearray(width * step)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b, c = prev[x], prev[x - step] if x >= step else 0
            p = a + b - c
            pred = [0, a, b, (a + b) // 2,
                    a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][f]
            line[x] = (line[x] + pred) & 255
        rows.append(bytes(v for k, v in enumerate(line) if k % step < 3))
        prev = line
    return width, height, rows


width, height, rows = read_bmp(shot)
write_png(png, width, height, rows)
print("screenshot: " + png)
check((width, height) == (889, 616), "screenshot is %d x %d" % (width, height))
_, _, skin = read_bmp(root + "/resources/art/generated/skin.bmp")
check(rows == skin, "the window shows bitmap 239 pixel for pixel")
_, _, docs = read_png(root + "/docs/skin.png")
check(docs == skin, "docs/skin.png is bitmap 239")


def lum(x, y):
    r, g, b = rows[y][3 * x:3 * x + 3]
    return (299 * r + 587 * g + 114 * b) // 1000


# The skin rectangles of the main dialog (left, top, right, bottom).
label_tops = [41, 72, 101, 130, 160, 190, 237, 264, 291, 320, 354, 390, 426]
slider_tops = [72, 101, 130, 160, 190, 237, 264, 291, 320]
preview = (330, 13, 876, 460)
thumbnail = (330, 471, 426, 567)
preset = (465, 518, 876, 537)
dots = [(312, 460), (316, 472), (316, 484), (312, 497), (308, 510), (304, 523), (304, 536), (308, 548),
        (315, 559), (323, 569), (334, 577), (346, 586), (359, 592), (374, 596), (389, 596), (403, 592),
        (416, 586), (428, 577), (437, 565), (443, 552), (447, 537), (447, 522), (443, 508), (437, 495),
        (428, 483)]

# Label plates: light behind the right-aligned caption (which the dialog draws
# 2 pixels above the label's top), dark beyond the plate on both sides.
for t in label_tops:
    inside, left, right = lum(130, t + 4), lum(70, t + 4), lum(143, t + 4)
    check(inside > 170 and left < 100 and right < 100,
          "label plate at 86, %d: %d inside, %d / %d beside" % (t, inside, left, right))

# Slider grooves: a dark slot filling 145..280 x top..top+12, lighter around.
for t in slider_tops:
    inside = max(lum(x, y) for x in (147, 212, 277) for y in (t + 1, t + 10))
    outside = min(lum(212, t - 4), lum(212, t + 16), lum(141, t + 6))
    check(inside < 40 and outside > inside + 6,
          "slider groove at 145, %d: %d inside, %d around" % (t, inside, outside))

# Preview well: dark inside the frame, a light rim just outside it.
l, t, r, b = preview
inside = max(lum(x, y) for x in (l + 3, (l + r) // 2, r - 4) for y in (t + 3, (t + b) // 2, b - 4))
rim = min(lum(l - 4, (t + b) // 2), lum(r + 3, (t + b) // 2), lum((l + r) // 2, t - 4))
check(inside < 40 and rim > 100, "preview well: %d inside, rim %d" % (inside, rim))

# Dot thumbnail frame: bright frame on rows/columns 1-2, dark 88 x 88 inside.
l, t, r, b = thumbnail
frame = min(lum(l + 1, (t + b) // 2), lum((l + r) // 2, t + 1), lum(r - 3, (t + b) // 2))
inside = max(lum(x, y) for x in (l + 4, (l + r) // 2, r - 5) for y in (t + 4, (t + b) // 2, b - 5))
check(frame > 90 and inside < 40, "dot thumbnail frame: %d frame, %d inside" % (frame, inside))

# Memory-dot sockets: dark over the whole place where the dialog draws each
# dot (8 x 8 at left, top + 2), with lighter panel 10 pixels off it.
for x, y in dots:
    px, py = x + 4, y + 6
    socket = max(lum(px + dx, py + dy) for dx in (-3, 0, 3) for dy in (-3, 0, 3))
    around = max(lum(px + dx, py + dy) for dx in (-10, 0, 10) for dy in (-10, 0, 10) if (dx, dy) != (0, 0))
    check(socket < 35 and around > socket + 20,
          "memory-dot socket at %d, %d: %d, %d around" % (x, y, socket, around))

# Preset-name plate: light across the label, dark above it.
l, t, r, b = preset
check(min(lum(x, t + 8) for x in (l + 2, (l + r) // 2, r - 3)) > 170 and lum((l + r) // 2, t - 10) < 110,
      "preset-name plate behind 465, 518 - 876, 537")

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
PY
