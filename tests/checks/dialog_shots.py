#!/usr/bin/env python3
"""Reads screenshots of the main dialog (the `shot` action of qbhost's dialog
script) region by region, against the module's own pictures and the skin
layout. Standard library only (the checks' python may lack PIL).

  dialog_shots.py size SHOT                      prints WIDTHxHEIGHT
  dialog_shots.py skin SHOT                      where nothing is painted, the shot is bitmap 239
  dialog_shots.py thumb SHOT SLIDER VALUE        slider (0..8, skin order) shows its thumb at VALUE
  dialog_shots.py preview SHOT [white|nowhite]   the preview frame holds a picture, centred,
                                                 with (or without) white margins; prints its box
  dialog_shots.py same-preview A B TOLERANCE     the two shots' preview pictures differ by at most
                                                 TOLERANCE on average (0..255)
  dialog_shots.py differ A B X0 Y0 X1 Y1         the region differs between the two shots
  dialog_shots.py no-preview SHOT                the preview frame shows bitmap 239 untouched
  dialog_shots.py icons SHOT                     every enabled icon button shows more than a flat face
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(root, "scripts"))
sys.path.insert(0, os.path.join(root, "resources", "art"))
from png_compare import read_png  # noqa: E402
from bmp_to_png import read_bmp  # noqa: E402
import skin_geometry as skin  # noqa: E402

ART = os.path.join(root, "resources", "art", "generated")


class Picture:
    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[3 * x:3 * x + 3])


def load_shot(path):
    (width, height, depth, colour), data = read_png(path)
    if depth != 8 or colour != 2:
        raise SystemExit("%s: not an 8-bit RGB PNG (depth %d, colour type %d)" % (path, depth, colour))
    stride = width * 3
    return Picture(width, height, [data[y * stride:(y + 1) * stride] for y in range(height)])


def load_bmp(name):
    width, height, rows = read_bmp(os.path.join(ART, name))
    return Picture(width, height, rows)


def grow(rect, by):
    l, t, r, b = rect
    return (l - by, t - by, r + by, b + by)


def painted_areas():
    """Every rectangle the dialog's windows or painting may touch, in the
    64-bit module's adjusted layout, a few pixels wider."""
    g = skin.BUTTON_GROWTH
    # A closed list is as tall as the system makes it (its font decides), not
    # its skin rectangle's 16 pixels.
    lists = [(l, t, r + skin.LIST_WIDENING, t + 26) for (l, t, r, b) in skin.LISTS]
    buttons = skin.BUTTONS + [skin.CANCEL, skin.OK, skin.INFO, skin.ZOOM_OUT, skin.ZOOM_IN, skin.PRESETS_PAGE,
                              skin.NEXT_GLUE]
    buttons = [(l - g, t - g, r, b) for (l, t, r, b) in buttons]
    zl, zt, zr, zb = skin.ZOOM_FULL
    areas = lists + buttons + [(zl, zt - g, zr, zb)]
    # Right-aligned captions wider than their label (the font is the
    # system's) reach further left.
    labels = [(l - 40, t, r, b) for (l, t, r, b) in skin.LABELS]
    areas += skin.SLIDERS + skin.NUMBER_BOXES + labels + skin.DOTS
    areas += [skin.PREVIEW_FRAME, skin.DOT_THUMBNAIL, skin.PRESET_NAME, skin.LOGO]
    return [grow(a, 3) for a in areas]


def check_skin(shot):
    background = load_bmp("skin.bmp")
    areas = painted_areas()
    compared = differing = 0
    first = None
    for y in range(shot.height):
        inside = [a for a in areas if a[1] <= y < a[3]]
        for x in range(shot.width):
            if any(a[0] <= x < a[2] for a in inside):
                continue
            compared += 1
            if shot.pixel(x, y) != background.pixel(x, y):
                differing += 1
                first = first or (x, y, shot.pixel(x, y), background.pixel(x, y))
    print("skin: %d pixels compared outside the controls, %d differ" % (compared, differing))
    if differing:
        raise SystemExit("first difference at %s: shot %s, bitmap 239 %s" % (first[:2], first[2], first[3]))


def check_thumb(shot, slider, value):
    left, top, right, bottom = skin.SLIDERS[slider]
    thumb = load_bmp("slider_thumb.bmp")
    expected_x = left + 1 + value * (right - left - 15) // 100
    # Search the track for the thumb picture; it must sit exactly at expected_x.
    found = []
    for x in range(left, right - thumb.width + 1):
        if all(shot.pixel(x + i, top + 1 + j) == thumb.pixel(i, j) for j in range(thumb.height)
               for i in range(thumb.width)):
            found.append(x)
    print("slider %d: thumb at %s, expected %d" % (slider, found, expected_x))
    if found != [expected_x]:
        raise SystemExit("the thumb of slider %d is not where value %d puts it" % (slider, value))


def preview_box(shot):
    """The bounding box of the non-white pixels inside the frame (inset by 2)."""
    l, t, r, b = skin.PREVIEW_FRAME
    xs, ys = [], []
    for y in range(t + 2, b - 2):
        for x in range(l + 2, r - 2):
            if shot.pixel(x, y) != (255, 255, 255):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def check_preview(shot, margins):
    box = preview_box(shot)
    if box is None:
        raise SystemExit("the preview frame is white: no picture")
    l, t, r, b = skin.PREVIEW_FRAME
    w, h = box[2] - box[0], box[3] - box[1]
    # Centred in the control: left = (l + r - w) / 2, within a pixel of rounding.
    cx, cy = (l + r - w) // 2, (t + b - h) // 2
    print("preview: picture %d x %d at (%d, %d), centre position (%d, %d)" % (w, h, box[0], box[1], cx, cy))
    if abs(box[0] - cx) > 1 or abs(box[1] - cy) > 1:
        raise SystemExit("the preview picture is not centred")
    white = w < r - l - 4 or h < b - t - 4
    if margins == "white" and not white:
        raise SystemExit("expected white margins around a smaller picture")
    if margins == "nowhite" and white:
        raise SystemExit("expected the picture to fill the frame")
    # The margin itself is white all round the picture.
    for y in range(t + 2, b - 2):
        for x in (l + 2, r - 3):
            if not (box[0] <= x < box[2] and box[1] <= y < box[3]) and shot.pixel(x, y) != (255, 255, 255):
                raise SystemExit("margin pixel (%d, %d) is %s, not white" % (x, y, shot.pixel(x, y)))
    return box


def mean_difference(a, b, box):
    total = count = 0
    for y in range(box[1], box[3]):
        for x in range(box[0], box[2]):
            pa, pb = a.pixel(x, y), b.pixel(x, y)
            total += sum(abs(pa[k] - pb[k]) for k in range(3))
            count += 3
    return total / max(count, 1)


def check_icons(shot):
    g = skin.BUTTON_GROWTH
    # The zoom buttons are greyed at the fit reduction and left out.
    buttons = skin.BUTTONS + [skin.INFO, skin.PRESETS_PAGE, skin.NEXT_GLUE]
    for (l, t, r, b) in buttons:
        colours = {shot.pixel(x, y) for y in range(t - g + 3, b - 3) for x in range(l - g + 3, r - 3)}
        if len(colours) < 3:
            raise SystemExit("button at (%d, %d) shows a flat face: no icon" % (l, t))
    print("icons: %d icon buttons show pictures" % len(buttons))


def main(argv):
    command, args = argv[1], argv[2:]
    if command == "size":
        shot = load_shot(args[0])
        print("%dx%d" % (shot.width, shot.height))
    elif command == "skin":
        check_skin(load_shot(args[0]))
    elif command == "thumb":
        check_thumb(load_shot(args[0]), int(args[1]), int(args[2]))
    elif command == "preview":
        check_preview(load_shot(args[0]), args[1] if len(args) > 1 else "any")
    elif command == "same-preview":
        a, b = load_shot(args[0]), load_shot(args[1])
        box = preview_box(a)
        if box is None or box != preview_box(b):
            raise SystemExit("the previews differ in place: %s vs %s" % (box, preview_box(b)))
        d = mean_difference(a, b, box)
        print("preview difference: %.2f on average" % d)
        if d > float(args[2]):
            raise SystemExit("the previews differ by %.2f, more than %s" % (d, args[2]))
    elif command == "differ":
        a, b = load_shot(args[0]), load_shot(args[1])
        box = tuple(int(v) for v in args[2:6])
        d = mean_difference(a, b, box)
        print("region %s difference: %.2f" % (box, d))
        if d == 0:
            raise SystemExit("the region is the same in both shots")
    elif command == "no-preview":
        shot, background = load_shot(args[0]), load_bmp("skin.bmp")
        l, t, r, b = skin.PREVIEW_FRAME
        changed = sum(shot.pixel(x, y) != background.pixel(x, y) for y in range(t, b) for x in range(l, r))
        print("preview frame: %d pixels differ from bitmap 239" % changed)
        if changed:
            raise SystemExit("something was drawn in the preview frame")
    elif command == "icons":
        check_icons(load_shot(args[0]))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
