#!/usr/bin/env bash
# Reads the dialog templates, bitmaps, icons, cursors and manifest of both built
# modules with a tool we did not write (llvm-readobj) and checks every id, type,
# size, bit depth and compression, and each module's own set.
#
#   QB_WIN64=build/win64 QB_WIN32=build/win32 tests/checks/resources.sh
#
# QB_WIN64 / QB_WIN32 are build directories holding Quillabrand64.8bf and
# Quillabrand32.8bf (defaults: build/win64 and build/win32 under the repository).
# Exit status 0 when everything matches, 1 on a mismatch, 2 when a module or
# the tool is missing.
set -u

root="$(cd "$(dirname "$0")/../.." && pwd)"
win64="${QB_WIN64:-$root/build/win64}"
win32="${QB_WIN32:-$root/build/win32}"
python="${QB_PYTHON:-/usr/bin/python3}"

readobj=""
for tool in llvm-readobj llvm-readobj-14 llvm-readobj-15 llvm-readobj-16 llvm-readobj-13; do
  if command -v "$tool" >/dev/null 2>&1; then readobj="$tool"; break; fi
done
if [ -z "$readobj" ]; then
  echo "resources: FAIL: llvm-readobj not found (apt-get install llvm)" >&2
  exit 2
fi

for module in "$win64/Quillabrand64.8bf" "$win32/Quillabrand32.8bf"; do
  if [ ! -f "$module" ]; then
    echo "resources: FAIL: module not found: $module" >&2
    exit 2
  fi
done

dump64="$(mktemp)"; dump32="$(mktemp)"
trap 'rm -f "$dump64" "$dump32"' EXIT
"$readobj" --coff-resources "$win64/Quillabrand64.8bf" >"$dump64"
"$readobj" --coff-resources "$win32/Quillabrand32.8bf" >"$dump32"

"$python" - "$dump64" "$dump32" <<'PY'
import re
import struct
import sys

RT_CURSOR, RT_BITMAP, RT_ICON, RT_DIALOG, RT_GROUP_CURSOR, RT_GROUP_ICON, RT_MANIFEST = 1, 2, 3, 5, 12, 14, 24
failures = []


def check(ok, what):
    print(("resources: ok: " if ok else "resources: FAIL: ") + what)
    if not ok:
        failures.append(what)


def parse(path):
    """{(type, name): bytes} from llvm-readobj's resource listing; ids are ints,
    names strings."""
    resources, kind, name, data = {}, None, None, None
    for line in open(path):
        m = re.match(r"^  Type: (?:.*\(ID (\d+)\)|(\S+)) \[", line)
        if m:
            kind = int(m.group(1)) if m.group(1) else m.group(2)
            continue
        m = re.match(r"^    Name: (?:\(ID (\d+)\)|(\S+)) \[", line)
        if m:
            name = int(m.group(1)) if m.group(1) else m.group(2)
            continue
        if re.match(r"^\s*Data \($", line):
            data = bytearray()
            continue
        if data is not None:
            if re.match(r"^\s*\)\s*$", line):
                resources[(kind, name)] = bytes(data)
                data = None
            else:
                hexpart = line.split(":", 1)[1].split("|", 1)[0]
                data += bytes.fromhex("".join(hexpart.split()))
    return resources


def sz_or_ord(b, i):
    w = struct.unpack_from("<H", b, i)[0]
    if w == 0:
        return "", i + 2
    if w == 0xFFFF:
        return "#%d" % struct.unpack_from("<H", b, i + 2)[0], i + 4
    text = ""
    while True:
        w = struct.unpack_from("<H", b, i)[0]
        i += 2
        if w == 0:
            return text, i
        text += chr(w)


def dialog_header(b):
    style, _, count, _, _, cx, cy = struct.unpack_from("<IIHhhhh", b, 0)
    i = 18
    _, i = sz_or_ord(b, i)
    _, i = sz_or_ord(b, i)
    caption, i = sz_or_ord(b, i)
    points, font = 0, ""
    if style & 0x40:                       # DS_SETFONT
        points = struct.unpack_from("<H", b, i)[0]
        font, i = sz_or_ord(b, i + 2)
    return style, count, cx, cy, caption, points, font


def dialog_items(b):
    """(id, class, text) of each item of a DLGTEMPLATE; classes by their atoms'
    names, ids as signed numbers."""
    style, count = struct.unpack_from("<I", b, 0)[0], struct.unpack_from("<H", b, 8)[0]
    i = 18
    for _ in range(3):                     # menu, class, caption
        _, i = sz_or_ord(b, i)
    if style & 0x40:                       # DS_SETFONT: points, face
        _, i = sz_or_ord(b, i + 2)
    atoms = {"#128": "Button", "#129": "Edit", "#130": "Static"}
    items = []
    for _ in range(count):
        i = (i + 3) & ~3                   # each item on a DWORD boundary
        item_id = struct.unpack_from("<h", b, i + 16)[0]
        kind, i = sz_or_ord(b, i + 18)
        text, i = sz_or_ord(b, i)
        extra = struct.unpack_from("<H", b, i)[0]
        i += 2 + extra
        items.append((item_id, atoms.get(kind, kind), text))
    return items


# Bitmaps of both modules: id -> (width, height, bits, compression 0 none / 1 RLE8).
BITMAPS = {239: (889, 616, 8, 1), 101: (135, 12, 24, 0), 102: (135, 12, 24, 0), 120: (12, 10, 24, 0),
           183: (32, 32, 24, 0), 217: (96, 96, 24, 0), 162: (303, 75, 8, 0), 127: (110, 14, 8, 0),
           136: (21, 21, 24, 0), 167: (702, 440, 8, 1)}
BITMAPS.update({i: (8, 8, 24, 0) for i in (202, 203, 206, 207, 208, 210, 211, 212, 213, 214, 215, 216)})

# Icons: id -> (width, height); each button's picture fits inside its button.
ICONS_COMMON = {241: (64, 24), 240: (64, 24), 242: (64, 24), 186: (64, 24), 168: (64, 24), 169: (64, 24),
                225: (64, 24), 232: (64, 24), 231: (11, 10), 236: (10, 10), 235: (18, 18), 148: (32, 32)}
ICONS = {
    64: {**ICONS_COMMON, 237: (64, 24), 5: (11, 11), 243: (11, 11)},
    32: {**ICONS_COMMON, 171: (64, 23), 239: (9, 9), 238: (9, 9)},
}
CURSORS = {107: (17, 13), 108: (13, 1)}      # hotspots: the grab's palm, the hand's fingertip

MODAL = 0x80 | 0x80000000 | 0x00C00000      # DS_MODALFRAME | WS_POPUP | WS_CAPTION
SYSMENU = 0x00080000
# name -> (style bits, items, cx, cy, caption, font points, font)
TEMPLATES_COMMON = {
    "VEVAREDERAZIZERUD": (MODAL, 81, 494, 269, "Quillabrand", 8, "MS Sans Serif"),
    "CHOOSEPSDWITHSIZE": (MODAL | SYSMENU, 9, 127, 158, "Export PSD image", 8, "MS Sans Serif"),
    "ZELTO_PROGRESS": (MODAL, 2, 102, 50, "PSD file progress", 8, "MS Sans Serif"),
    "ABOUTBOX": (MODAL, 4, 236, 108, "About", 8, "MS Sans Serif"),
    "VIRNO_INFO_BOX": (MODAL, 1, 484, 292, "Info", 8, "MS Sans Serif"),
    "REFUSAL1": (MODAL, 3, 176, 97, "Plug-in error", 8, "MS Sans Serif"),
    "REFUSAL2": (MODAL, 3, 176, 97, "Plug-in error", 8, "MS Sans Serif"),
    "REFUSAL3": (MODAL, 3, 176, 97, "Plug-in error", 8, "MS Sans Serif"),
    "NOT_ENOUGH_MEMORY": (MODAL, 3, 176, 97, "Not Enough Memory", 8, "MS Sans Serif"),
}
# The alerts' texts and buttons, as their items.
ALERT = "The filter cannot run because your paint program does not support enough of the Photoshop 3.0 plug-in standard."
ALERT_ITEMS = {
    "REFUSAL1": [(-1, "Static", "#148"), (-1, "Static", "The filter cannot run."), (1, "Button", "Cancel")],
    "REFUSAL2": [(-1, "Static", "#148"), (-1, "Static", ALERT), (1, "Button", "Cancel")],
}
CHILD = 0x0400 | 0x40000000                 # DS_CONTROL | WS_CHILD
TEMPLATES = {
    64: dict(TEMPLATES_COMMON, FANCY_OPEN4=(CHILD, 2, 453, 131, "", 8, "MS Shell Dlg")),
    32: dict(TEMPLATES_COMMON, FANCY_OPEN2=(CHILD, 2, 275, 75, "", 8, "MS Sans Serif"),
             COMPLAIN_BW=(MODAL, 3, 182, 100, "Cannot open browser", 8, "MS Sans Serif")),
}


def check_module(bits, resources):
    tag = "Quillabrand%d" % bits
    ids = lambda kind: sorted(n for (k, n) in resources if k == kind)

    check(ids(RT_BITMAP) == sorted(BITMAPS), "%s: bitmaps %s" % (tag, ids(RT_BITMAP)))
    for i, (w, h, depth, comp) in sorted(BITMAPS.items()):
        b = resources.get((RT_BITMAP, i))
        if b is None:
            continue
        _, bw, bh, _, bb, bc = struct.unpack_from("<IiiHHI", b, 0)
        check((bw, bh, bb, bc) == (w, h, depth, comp),
              "%s: bitmap %d is %d x %d, %d bits, compression %d" % (tag, i, bw, bh, bb, bc))

    check(ids(RT_GROUP_ICON) == sorted(ICONS[bits]), "%s: icons %s" % (tag, ids(RT_GROUP_ICON)))
    for i, (w, h) in sorted(ICONS[bits].items()):
        g = resources.get((RT_GROUP_ICON, i))
        if g is None:
            continue
        count = struct.unpack_from("<H", g, 4)[0]
        gw, gh, _, _, _, gbits, _, image = struct.unpack_from("<BBBBHHIH", g, 6)
        img = resources.get((RT_ICON, image), b"")
        hw, hh, _, hb = struct.unpack_from("<iiHH", img, 4) if img else (0, 0, 0, 0)
        check(count == 1 and (gw, gh, gbits) == (w, h, 32) and (hw, hh, hb) == (w, 2 * h, 32),
              "%s: icon %d is %d x %d, %d bits (image %d: %d x %d/2, %d bits)" % (tag, i, gw, gh, gbits, image, hw, hh, hb))

    check(ids(RT_GROUP_CURSOR) == sorted(CURSORS), "%s: cursors %s" % (tag, ids(RT_GROUP_CURSOR)))
    for i, hotspot in sorted(CURSORS.items()):
        g = resources.get((RT_GROUP_CURSOR, i))
        if g is None:
            continue
        cw, ch2, _, _, _, image = struct.unpack_from("<HHHHIH", g, 6)
        img = resources.get((RT_CURSOR, image), b"\0" * 8)
        hx, hy = struct.unpack_from("<HH", img, 0)
        check((cw, ch2) == (32, 64) and (hx, hy) == hotspot,
              "%s: cursor %d is %d x %d, hotspot %d, %d" % (tag, i, cw, ch2 // 2, hx, hy))

    names = sorted(n for (k, n) in resources if k == RT_DIALOG)
    check(names == sorted(TEMPLATES[bits]), "%s: templates %s" % (tag, " ".join(names)))
    for name, expected in sorted(TEMPLATES[bits].items()):
        b = resources.get((RT_DIALOG, name))
        if b is None:
            continue
        style, count, cx, cy, caption, points, font = dialog_header(b)
        ok = (style & expected[0]) == expected[0] and (count, cx, cy, caption, points, font) == expected[1:]
        if name == "VEVAREDERAZIZERUD":
            ok = ok and not style & SYSMENU
        check(ok, '%s: %s: %d items, %d x %d, "%s", %d "%s", style 0x%08X' % (tag, name, count, cx, cy, caption,
                                                                            points, font, style))

    for name, expected in sorted(ALERT_ITEMS.items()):
        b = resources.get((RT_DIALOG, name))
        items = dialog_items(b) if b else []
        check(items == expected, "%s: %s items %s" % (tag, name, items))

    manifest = resources.get((RT_MANIFEST, 2))
    if bits == 64:
        check(manifest is not None and b"Microsoft.Windows.Common-Controls" in manifest and b'version="6.0.0.0"' in manifest
              and b'processorArchitecture="amd64"' in manifest,
              "%s: manifest 2 names common controls 6 for amd64" % tag)
    else:
        check(not ids(RT_MANIFEST), "%s: no manifest" % tag)


check_module(64, parse(sys.argv[1]))
check_module(32, parse(sys.argv[2]))
if failures:
    print("resources: %d check(s) failed" % len(failures), file=sys.stderr)
    sys.exit(1)
print("resources: all checks passed")
PY
