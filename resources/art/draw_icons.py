"""Icons of the dialog's icon buttons (legend and glyph drawn in, sized to fit
inside their buttons), the alert icon and the two hand cursors."""
import numpy as np

import paint as p

INK = (30, 34, 42)
SLATE = (62, 84, 112)
BRASS = (176, 132, 54)
LEAF = (58, 140, 76)
WHITE = (250, 250, 246)

LEGEND_FONT = "DejaVuSansCondensed-Bold.ttf"


def layer(width, height):
    """An empty straight-alpha picture: colour canvas and alpha plane."""
    return p.canvas(width, height, (0, 0, 0)), np.zeros((height, width))


def over(pic, sdf, colour, opacity=1.0):
    c, a = pic
    cov = p.coverage(sdf) * opacity
    new_a = cov + a * (1 - cov)
    safe = np.where(new_a > 0, new_a, 1)[:, :, None]
    c[:] = (np.asarray(colour, dtype=np.float64) * cov[:, :, None] + c * (a * (1 - cov))[:, :, None]) / safe
    a[:] = new_a


def over_mask(pic, mask, colour):
    over(pic, 0.5 - mask, colour)


def finish(pic):
    return p.rgba(pic[0], pic[1])


# -- glyphs, drawn into an 18 x 18 box whose top-left corner is (x, y) ------

def glyph_folder(pic, x, y):
    c = pic[0]
    over(pic, p.sdf_box(c, (x + 1, y + 4, x + 8, y + 7), 1), BRASS)
    over(pic, p.sdf_box(c, (x + 1, y + 5, x + 17, y + 16), 1.5), BRASS)
    over(pic, p.sdf_box(c, (x + 2.5, y + 8, x + 15.5, y + 14.5), 1), (226, 190, 120))
    arrow = [(x + 9, y + 0.5), (x + 13.5, y + 5), (x + 10.5, y + 5), (x + 10.5, y + 11),
             (x + 7.5, y + 11), (x + 7.5, y + 5), (x + 4.5, y + 5)]
    over(pic, p.sdf_polygon(c, arrow) - 0.8, WHITE)
    over(pic, p.sdf_polygon(c, arrow), SLATE)


def glyph_tray(pic, x, y):
    c = pic[0]
    over(pic, p.sdf_stroke(c, [(x + 2, y + 10), (x + 2, y + 16), (x + 16, y + 16), (x + 16, y + 10)], 1.2), INK)
    arrow = [(x + 7.5, y + 1), (x + 10.5, y + 1), (x + 10.5, y + 7), (x + 13.5, y + 7),
             (x + 9, y + 12.5), (x + 4.5, y + 7), (x + 7.5, y + 7)]
    over(pic, p.sdf_polygon(c, arrow), SLATE)


def glyph_sprout(pic, x, y):
    c = pic[0]
    over(pic, p.sdf_stroke(c, [(x + 9, y + 16), (x + 9, y + 8)], 0.9), LEAF)
    over(pic, p.sdf_box(c, (x + 3, y + 15, x + 15, y + 17.5), 1), BRASS)
    left = [(x + 9, y + 9), (x + 5, y + 8.5), (x + 2, y + 5), (x + 2.5, y + 3), (x + 6, y + 4), (x + 8.5, y + 7)]
    right = [(x + 9, y + 8), (x + 11, y + 3.5), (x + 15, y + 1), (x + 16.5, y + 2), (x + 15, y + 6), (x + 11, y + 8.5)]
    over(pic, p.sdf_polygon(c, left), LEAF)
    over(pic, p.sdf_polygon(c, right), (84, 168, 92))


def glyph_die(pic, x, y, pips, size=16):
    c = pic[0]
    body = p.sdf_box(c, (x + 1, y + 1, x + 1 + size, y + 1 + size), 3)
    over(pic, body, INK)
    over(pic, p.sdf_box(c, (x + 2.2, y + 2.2, x + size - 0.2, y + size - 0.2), 2), WHITE)
    s = size / 4
    spots = {1: [(2, 2)], 3: [(1, 1), (2, 2), (3, 3)], 5: [(1, 1), (3, 1), (2, 2), (1, 3), (3, 3)]}[pips]
    for i, j in spots:
        over(pic, p.sdf_disc(c, (x + 1 + i * s, y + 1 + j * s), 1.45), INK)


def glyph_turn(pic, x, y, full):
    """A curved arrow: half a turn back (Undo) or nearly a full turn (Reset)."""
    c = pic[0]
    cx, cy, r = x + 9, y + 10, 5.8
    start, end = (200, -20) if not full else (250, -60)
    angles = np.radians(np.linspace(start, end, 24))
    arc = [(cx + r * np.cos(t), cy - r * np.sin(t)) for t in angles]
    over(pic, p.sdf_stroke(c, arc, 1.25), SLATE)
    tx, ty = arc[0]
    head = [(tx - 4, ty - 1), (tx + 3.5, ty - 1.5), (tx - 0.5, ty + 4.5)] if not full else \
           [(tx - 4, ty - 2.5), (tx + 2.5, ty - 4), (tx + 1, ty + 2.5)]
    over(pic, p.sdf_polygon(c, head), SLATE)


def glyph_layers(pic, x, y):
    c = pic[0]
    for k, colour in enumerate([(96, 112, 132), (124, 150, 178), (176, 132, 54)]):
        dy = 10 - k * 4
        sheet = [(x + 1, y + dy + 3.5), (x + 9, y + dy), (x + 17, y + dy + 3.5), (x + 9, y + dy + 7)]
        over(pic, p.sdf_polygon(c, sheet) - 0.6, INK)
        over(pic, p.sdf_polygon(c, sheet), colour)


def wide_icon(glyph, legend, width=64, height=24):
    """A button's face picture: glyph on the left, legend beside it."""
    pic = layer(width, height)
    glyph(pic, 1, (height - 18) // 2)
    size = 12
    while size > 8 and p.text_width(legend, p.font(LEGEND_FONT, size)) > width - 23:
        size -= 1
    face = p.font(LEGEND_FONT, size)
    mask = p.text_mask(pic[0], (21 + (width - 21 - p.text_width(legend, face)) / 2, height / 2), legend, face, "lm")
    over_mask(pic, mask, INK)
    return finish(pic)


def sign_icon(width, height, strokes):
    """A small symbol centred in its box: the plus, minus, N and caret buttons."""
    pic = layer(width, height)
    for stroke in strokes:
        over(pic, p.sdf_stroke(pic[0], stroke, 0.85), INK)
    return finish(pic)


def plus_minus(size, plus):
    m, lo, hi = size / 2, 1.5, size - 1.5
    strokes = [[(lo, m), (hi, m)]]
    if plus:
        strokes.append([(m, lo), (m, hi)])
    return sign_icon(size, size, strokes)


def letter_n():
    return sign_icon(11, 10, [[(2.5, 9), (2.5, 1), (8.5, 9), (8.5, 1)]])


def caret():
    return sign_icon(10, 10, [[(1.5, 7.5), (5, 2.5), (8.5, 7.5)]])


def info_icon(size=18):
    pic = layer(size, size)
    c = pic[0]
    m = size / 2
    over(pic, p.sdf_disc(c, (m, m), m - 0.5), SLATE)
    over(pic, p.sdf_disc(c, (m, m), m - 1.8), (88, 120, 160))
    over(pic, p.sdf_disc(c, (m, size * 0.28), 1.4), WHITE)
    over(pic, p.sdf_box(c, (m - 1.2, size * 0.42, m + 1.2, size * 0.78), 0.5), WHITE)
    return finish(pic)


def alert_icon(size=32):
    """The alerts' icon: an amber triangle with an exclamation mark."""
    pic = layer(size, size)
    c = pic[0]
    tri = [(16, 2.5), (30, 28.5), (2, 28.5)]
    over(pic, p.sdf_polygon(c, tri) - 1.4, (120, 78, 12))
    over(pic, p.sdf_polygon(c, tri), (244, 184, 52))
    over(pic, p.sdf_stroke(c, [(16, 11), (16, 19)], 1.6), INK)
    over(pic, p.sdf_disc(c, (16, 23.8), 1.7), INK)
    return finish(pic)


BUTTON_ICONS = {
    240: lambda: wide_icon(glyph_folder, "Load"),
    241: lambda: wide_icon(glyph_tray, "Save"),
    186: lambda: wide_icon(glyph_sprout, "Seed"),
    237: lambda: wide_icon(lambda pic, x, y: glyph_die(pic, x, y, 5), "Random"),
    168: lambda: wide_icon(lambda pic, x, y: glyph_die(pic, x, y, 3), "1/3"),
    169: lambda: wide_icon(lambda pic, x, y: glyph_die(pic, x, y, 1), "1/10"),
    242: lambda: wide_icon(lambda pic, x, y: glyph_turn(pic, x, y, False), "Undo"),
    225: lambda: wide_icon(lambda pic, x, y: glyph_turn(pic, x, y, True), "Reset"),
    232: lambda: wide_icon(glyph_layers, "PSD"),
    5: lambda: plus_minus(11, True),
    243: lambda: plus_minus(11, False),
    231: letter_n,
    236: caret,
    235: info_icon,
    148: alert_icon,
    # The 32-bit module's own Randomize, "+" and "-" pictures, for its
    # unadjusted, 2 pixels smaller buttons.
    171: lambda: wide_icon(lambda pic, x, y: glyph_die(pic, x, y, 5), "Random", 64, 23),
    239: lambda: plus_minus(9, True),
    238: lambda: plus_minus(9, False),
}


# -- cursors ---------------------------------------------------------------
# Two-colour hands drawn pixel by pixel: '#' black, 'o' white, '.' the screen.

POINTING_HAND = [
    ".....##...........",
    "....#oo#..........",
    "....#oo#..........",
    "....#oo#..........",
    "....#oo#..........",
    "....#oo###........",
    "....#oo#oo###.....",
    "....#oo#oo#oo##...",
    "....#oo#oo#oo#oo#.",
    ".##.#oo#oo#oo#oo#.",
    "#oo##oo#oo#oo#oo#.",
    "#ooo#oo#oo#oo#oo#.",
    ".#oooooooooooooo#.",
    "..#ooooooooooooo#.",
    "..#ooooooooooooo#.",
    "...#oooooooooooo#.",
    "...#ooooooooooo#..",
    "....#oooooooooo#..",
    "....#oooooooooo#..",
    ".....#oooooooo#...",
    ".....#oooooooo#...",
    ".....##########...",
    ".....#oooooooo#...",
    ".....##########...",
]

GRAB_HAND = [
    "....##.##.##......",
    "...#oo#oo#oo###...",
    "...#oo#oo#oo#oo#..",
    ".###oo#oo#oo#oo#..",
    "#oo#oooooooooooo#.",
    "#ooo#ooooooooooo#.",
    "#oooo#oooooooooo#.",
    ".#oooo#ooooooooo#.",
    "..#oooooooooooo#..",
    "..#oooooooooooo#..",
    "...#ooooooooooo#..",
    "...#ooooooooooo#..",
    "....#oooooooooo#..",
    "....#ooooooooo#...",
    ".....#oooooooo#...",
    ".....##########...",
    ".....#oooooooo#...",
    ".....##########...",
]


def _cursor(art, offset, hotspot_in_art):
    inside = np.zeros((32, 32), dtype=bool)
    white = np.zeros((32, 32), dtype=bool)
    ox, oy = offset
    for y, row in enumerate(art):
        for x, ch in enumerate(row):
            inside[oy + y, ox + x] = ch != "."
            white[oy + y, ox + x] = ch == "o"
    return (inside, white), (ox + hotspot_in_art[0], oy + hotspot_in_art[1])


def pointing_hand():
    """Cursor 108: the hotspot is the tip of the pointing finger."""
    return _cursor(POINTING_HAND, (8, 1), (5, 0))


def grab_hand():
    """Cursor 107: the hotspot is the middle of the palm."""
    return _cursor(GRAB_HAND, (8, 5), (9, 8))


CURSORS = {107: grab_hand, 108: pointing_hand}
