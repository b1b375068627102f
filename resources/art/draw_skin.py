"""The main dialog's pictures: the 889 x 616 background (bitmap 239) drawn
around the skin rectangles, the slider tracks and thumb, the memory-dot states,
the dot thumbnail's frame and the logo. The dialog code draws every word, so
the background carries plates and wells, never text."""
import numpy as np

import paint as p
import skin_geometry as g

PANEL_TOP, PANEL_BOTTOM = (66, 74, 84), (42, 48, 56)
BAY = (36, 41, 48)
WELL = (24, 27, 31)
SOCKET = (21, 24, 28)
PLATE = (233, 227, 210)
PLATE_EDGE = (112, 104, 88)
BRASS = (182, 150, 94)
STEEL_LIGHT, STEEL_DARK = (170, 176, 184), (84, 90, 98)
LOGO_PLATE = (52, 59, 68)


def grow(rect, dx, dy=None):
    dy = dx if dy is None else dy
    l, t, r, b = rect
    return (l - dx, t - dy, r + dx, b + dy)


def recess(c, rect, radius, floor, depth=3, strength=70):
    """A pocket sunk into the panel: flat floor, walls lit from the top left."""
    sdf = p.sdf_box(c, rect, radius)
    p.fill(c, sdf, floor)
    p.bevel(c, sdf, depth, strength, raised=False)
    return sdf


def plate(c, rect, radius=3):
    """A raised ivory plate for black text, with a contact shadow and a rim."""
    sdf = p.sdf_box(c, rect, radius)
    p.shadow(c, sdf - 1, 1.5, 0.45)
    p.fill(c, sdf, PLATE_EDGE)
    inner = p.sdf_box(c, grow(rect, -1), max(radius - 1, 0))
    face = p.vertical_gradient(c, (244, 239, 225), (222, 215, 196), rect[1], rect[3])
    p.fill_field(c, inner, face)
    p.bevel(c, inner, 2, 28, raised=True)


def groove(c, rect):
    """A slider's slot, shown when the slider is disabled and under its track."""
    sdf = p.sdf_box(c, grow(rect, 1), 1)
    p.fill(c, sdf, WELL)
    p.bevel(c, sdf, 2, 60, raised=False)
    p.fill(c, p.sdf_box(c, (rect[0] + 3, rect[1] + 5, rect[2] - 3, rect[1] + 7), 1), (44, 49, 56))


def thumbnail_frame(size=96):
    c = p.canvas(size, size, WELL)
    outer = p.sdf_box(c, (0, 0, size, size))
    p.fill(c, outer, (30, 33, 38))
    ring = p.sdf_box(c, (1, 1, size - 1, size - 1))
    p.fill_field(c, ring, p.vertical_gradient(c, STEEL_LIGHT, STEEL_DARK))
    p.bevel(c, ring, 2, 60, raised=True)
    p.fill(c, p.sdf_box(c, (3, 3, size - 3, size - 3)), (16, 18, 21))
    p.fill(c, p.sdf_box(c, (4, 4, size - 4, size - 4)), WELL)
    return p.to_uint8(c)


def quill_shape(c, cx, cy, scale):
    """A feather quill leaning to the right: vane outline and a split nib."""
    def pt(x, y):
        return (cx + x * scale, cy + y * scale)
    vane = [pt(-0.55, 0.62), pt(-0.42, 0.18), pt(-0.12, -0.38), pt(0.35, -0.86),
            pt(0.62, -0.92), pt(0.44, -0.52), pt(0.10, 0.02), pt(-0.30, 0.50)]
    shaft = p.sdf_stroke(c, [pt(-0.78, 0.92), pt(-0.52, 0.52), pt(0.50, -0.78)], 0.035 * scale + 0.35)
    return np.minimum(p.sdf_polygon(c, vane), shaft)


def logo(size=32):
    """A round brass medallion with the quill, on the logo plate's colour."""
    c = p.canvas(size, size, LOGO_PLATE)
    centre, radius = (size / 2, size / 2), size / 2 - 1.2
    disc = p.sdf_disc(c, centre, radius)
    p.shadow(c, disc, 1.2, 0.5)
    p.fill_field(c, disc, p.vertical_gradient(c, (214, 184, 122), (142, 110, 58)))
    p.bevel(c, disc, 2.2, 70, raised=True)
    p.fill(c, p.sdf_disc(c, centre, radius - 3.2), (104, 78, 40), 0.55)
    p.fill(c, p.sdf_disc(c, centre, radius - 4.0), (60, 66, 76))
    p.fill(c, quill_shape(c, size / 2 + 0.5, size / 2 + 0.5, size * 0.36), (238, 226, 196))
    return p.to_uint8(c)


def track(warm):
    """Bitmaps 101 (cool) and 102 (warm): the lit slot of an enabled slider."""
    c = p.canvas(135, 12, WELL)
    top, bottom = ((214, 160, 78), (128, 86, 34)) if warm else ((98, 132, 170), (48, 70, 100))
    slot = p.sdf_box(c, (1, 2, 134, 10), 1.5)
    p.fill_field(c, slot, p.vertical_gradient(c, top, bottom, 2, 10))
    p.bevel(c, slot, 1.5, 50, raised=False)
    for i in range(11):
        x = 7 + i * 121 / 10
        tick = p.sdf_box(c, (round(x) - 0.5, 0, round(x) + 0.5, 2 if i % 5 else 3))
        p.fill(c, tick, (120, 128, 138) if i % 5 else (170, 176, 184))
    p.fill(c, p.sdf_box(c, (0, 11, 135, 12)), (70, 77, 86))
    return p.to_uint8(c)


def slider_thumb():
    c = p.canvas(12, 10, (40, 44, 50))
    body = p.sdf_box(c, (0, 0, 12, 10), 1.5)
    p.fill_field(c, body, p.vertical_gradient(c, (240, 232, 210), (176, 160, 124)))
    p.bevel(c, body, 1.5, 60, raised=True)
    p.fill(c, p.sdf_box(c, (5.5, 2, 6.5, 8)), (96, 84, 60))
    return p.to_uint8(c)


# Memory-dot pictures: (gem colour, rim colour, pressed); None draws an empty socket.
DOT_STYLES = {
    203: (None, None, False), 210: (None, None, True),
    213: ((168, 178, 192), (120, 128, 140), False), 214: ((168, 178, 192), (120, 128, 140), True),
    215: ((84, 190, 128), (46, 120, 78), False), 216: ((84, 190, 128), (46, 120, 78), True),
    202: ((250, 188, 72), (168, 176, 188), False), 211: ((250, 188, 72), (168, 176, 188), True),
    208: ((250, 188, 72), (70, 176, 112), False), 212: ((250, 188, 72), (70, 176, 112), True),
    206: ((120, 124, 130), (86, 90, 96), False), 207: ((150, 140, 118), (96, 90, 80), False),
}


def memory_dot(bitmap_id):
    gem, rim, pressed = DOT_STYLES[bitmap_id]
    c = p.canvas(8, 8, SOCKET)
    centre = (4.0, 4.0)
    if gem is None:
        hollow = p.sdf_disc(c, centre, 3.3)
        p.fill(c, hollow, (64, 72, 82) if pressed else (40, 45, 52))
        p.bevel(c, hollow, 1.2, 50, raised=False)
        return p.to_uint8(c)
    shade = 0.72 if pressed else 1.0
    p.fill(c, p.sdf_disc(c, centre, 3.9), np.asarray(rim) * shade)
    body = p.sdf_disc(c, centre, 2.9)
    p.fill_field(c, body, p.vertical_gradient(c, np.minimum(np.asarray(gem) * 1.15 * shade, 255),
                                              np.asarray(gem) * 0.62 * shade))
    if not pressed:
        p.fill(c, p.sdf_disc(c, (3.0, 3.0), 0.9), (255, 255, 255), 0.8)
    return p.to_uint8(c)


def _panel(c):
    w, h = g.SKIN_SIZE
    xs, ys = p.grid(c)
    c[:] = p.vertical_gradient(c, PANEL_TOP, PANEL_BOTTOM)
    sheen = np.exp(-(((xs - 240) / 520) ** 2 + ((ys - 60) / 380) ** 2)) * 14
    c += sheen[:, :, None]
    edge = p.sdf_box(c, (0, 0, w, h))
    p.bevel(c, edge, 3, 60, raised=True)


def _bays(c):
    # Settings column, button bay, and the frame around the dialog's own buttons.
    recess(c, (70, 24, 320, 452), 6, BAY, depth=3, strength=55)
    recess(c, (45, 462, 289, 609), 6, BAY, depth=3, strength=55)
    for rect in (g.CANCEL, g.OK, g.INFO, g.PRESETS_PAGE):
        recess(c, grow((rect[0] - g.BUTTON_GROWTH, rect[1] - g.BUTTON_GROWTH, rect[2], rect[3]), 4), 4,
               BAY, depth=2, strength=50)
    zl, zt = g.ZOOM_OUT[0], g.ZOOM_FULL[1]
    recess(c, (zl - 6, zt - 6, g.ZOOM_IN[2] + 6, g.ZOOM_FULL[3] + 5), 5, BAY, depth=2, strength=50)
    # A brass hairline under the settings column's header row.
    p.fill(c, p.sdf_box(c, (78, 62, 312, 63)), BRASS, 0.55)
    p.fill(c, p.sdf_box(c, (78, 342, 312, 343)), BRASS, 0.55)


def _settings(c):
    for rect in g.LABELS:
        # The dialog writes each caption right-aligned at the label's right edge,
        # 2 pixels above its top, and long words spill to the left of it.
        l, t, r, b = rect
        plate(c, (l - 10, t - 3, r + 5, t + 13))
    for rect in g.SLIDERS:
        groove(c, rect)
    for rect in g.NUMBER_BOXES:
        recess(c, grow(rect, 3), 2, WELL, depth=2, strength=60)
    for l, t, r, b in g.LISTS:
        recess(c, (l - 3, t - 3, r + g.LIST_WIDENING + 3, t + 23), 3, WELL, depth=2, strength=60)
    recess(c, grow((g.NEXT_GLUE[0] - g.BUTTON_GROWTH, g.NEXT_GLUE[1] - g.BUTTON_GROWTH) + g.NEXT_GLUE[2:], 3),
           3, WELL, depth=2, strength=60)


def _preview_well(c):
    l, t, r, b = g.PREVIEW_FRAME
    outer = p.sdf_box(c, (l - 5, t - 5, r + 5, b + 5), 4)
    p.shadow(c, outer, 2.0, 0.35)
    p.fill_field(c, outer, p.vertical_gradient(c, STEEL_LIGHT, STEEL_DARK, t - 5, b + 5))
    p.bevel(c, outer, 2, 50, raised=True)
    inner = p.sdf_box(c, (l - 2, t - 2, r + 2, b + 2), 1)
    p.fill(c, inner, (14, 16, 19))
    p.fill(c, p.sdf_box(c, g.PREVIEW_FRAME), WELL)
    p.bevel(c, p.sdf_box(c, g.PREVIEW_FRAME), 4, 30, raised=False)


def _preset_plate_and_logo(c):
    plate(c, (g.PRESET_NAME[0] - 3, g.PRESET_NAME[1] - 4, g.PRESET_NAME[2] + 3, g.PRESET_NAME[3] - 1), 4)
    l, t, r, b = g.LOGO
    seat = p.sdf_box(c, (l - 4, t - 6, r + 4, b + 4), 5)
    p.fill(c, seat, LOGO_PLATE)
    p.bevel(c, seat, 2, 50, raised=False)


def _dot_arc(c):
    centres = g.DOT_CENTRES
    channel = p.sdf_stroke(c, centres, 6.6)
    p.fill(c, channel + 1.6, (70, 78, 90))
    p.bevel(c, channel + 1.6, 1.6, 60, raised=False)
    p.fill(c, channel, SOCKET)
    for centre in centres:
        ring = np.abs(p.sdf_disc(c, centre, 6.3)) - 0.45
        p.fill(c, ring, (52, 58, 66), 0.8)
    frame = thumbnail_frame()
    p.paste(c, g.DOT_THUMBNAIL[0], g.DOT_THUMBNAIL[1], frame)


def _ornament(c):
    """A quill laid over an engraved rule between Cancel and OK."""
    y = 586
    p.fill(c, p.sdf_box(c, (560, y, 782, y + 1)), (24, 27, 31), 0.7)
    p.fill(c, p.sdf_box(c, (560, y + 1, 782, y + 2)), (96, 104, 116), 0.6)
    quill = quill_shape(c, 671, 584, 22)
    p.fill(c, quill + 0.8, (24, 27, 31), 0.6)
    p.fill(c, quill, BRASS, 0.75)


def skin():
    w, h = g.SKIN_SIZE
    c = p.canvas(w, h, PANEL_TOP)
    _panel(c)
    _bays(c)
    _settings(c)
    _preview_well(c)
    _preset_plate_and_logo(c)
    _dot_arc(c)
    _ornament(c)
    return p.to_uint8(c)
