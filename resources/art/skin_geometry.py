"""The main dialog's skin rectangles, in client pixels as (left, top, right, bottom)
with right and bottom outside. They are the stored rectangles of the dialog's
layout table (ui code), without the 64-bit module's button and list
adjustments; the art is drawn around them so that it suits both modules."""

SKIN_SIZE = (889, 616)

PREVIEW_FRAME = (330, 13, 876, 460)
DOT_THUMBNAIL = (330, 471, 426, 567)
PRESET_NAME = (465, 518, 876, 537)
LOGO = (9, 572, 41, 604)          # the 32-bit module draws it 2 pixels higher

# Drop-down lists: Shape, Stripe kind, Merge, Glue.
LISTS = [(145, 36, 260, 52), (145, 350, 260, 366), (145, 386, 260, 402), (145, 422, 260, 440)]
# The 64-bit module widens every list by 19 pixels to the right.
LIST_WIDENING = 19

SLIDER_TOPS = [72, 101, 130, 160, 190, 237, 264, 291, 320]
SLIDERS = [(145, t, 280, t + 12) for t in SLIDER_TOPS]
NUMBER_BOX_TOPS = [71, 100, 129, 159, 189, 235, 262, 289, 318]
NUMBER_BOXES = [(286, t, 310, t + 11) for t in NUMBER_BOX_TOPS]

# Labels: Shape, Overlap, Softness, Warping, Complexity, Zoom, Color, Hue,
# Stripes, Doublure, Stripe kind, Merge, Glue (Overlap, Stripes and Doublure
# are one pixel shorter).
LABEL_TOPS = [41, 72, 101, 130, 160, 190, 237, 264, 291, 320, 354, 390, 426]
LABEL_SHORT = {72, 291, 320}
LABELS = [(86, t, 134, t + (15 if t in LABEL_SHORT else 16)) for t in LABEL_TOPS]

NEXT_GLUE = (286, 425, 301, 439)
BUTTON_COLUMNS = [(50, 120), (130, 200), (209, 279)]
BUTTON_ROWS = [(471, 500), (521, 550), (572, 601)]
BUTTONS = [(l, t, r, b) for (t, b) in BUTTON_ROWS for (l, r) in BUTTON_COLUMNS]
CANCEL = (465, 572, 535, 601)
OK = (805, 572, 875, 601)
INFO = (465, 471, 487, 493)
ZOOM_OUT, ZOOM_FULL, ZOOM_IN = (630, 473, 644, 487), (650, 471, 689, 488), (695, 473, 708, 487)
PRESETS_PAGE = (862, 471, 876, 485)
# Push and icon buttons grow by 2 pixels up and left in the 64-bit module.
BUTTON_GROWTH = 2

DOT_SIZE = 12
DOT_CORNERS = [
    (312, 460), (316, 472), (316, 484), (312, 497), (308, 510), (304, 523), (304, 536),
    (308, 548), (315, 559), (323, 569), (334, 577), (346, 586), (359, 592), (374, 596),
    (389, 596), (403, 592), (416, 586), (428, 577), (437, 565), (443, 552), (447, 537),
    (447, 522), (443, 508), (437, 495), (428, 483),
]
DOTS = [(x, y, x + DOT_SIZE, y + DOT_SIZE) for (x, y) in DOT_CORNERS]
# A dot's 8 x 8 picture is drawn at the rectangle's left, top + 2; its socket is
# centred on the picture, in pixel-edge coordinates.
DOT_PICTURE = 8
DOT_CENTRES = [(x + DOT_PICTURE / 2, y + 2 + DOT_PICTURE / 2) for (x, y) in DOT_CORNERS]
