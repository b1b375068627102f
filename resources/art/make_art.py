#!/usr/bin/python3
"""Draws every picture the modules carry into resources/art/generated/, from
the skin geometry in skin_geometry.py; pictures.rc names them by resource id.
The output is committed, so the build needs neither this script nor its
packages (python3-numpy, python3-pil, fonts-dejavu-core, fonts-dejavu-extra).
Run it again after a change of layout or artwork; the same inputs give the
same files.

Usage: resources/art/make_art.py [OUT_DIR]
"""
import os
import sys

import draw_icons
import draw_pictures
import draw_skin
import image_files as f

# File name of every generated picture, by kind and resource id.
BITMAPS_24 = {
    101: ("track_cool.bmp", lambda: draw_skin.track(False)),
    102: ("track_warm.bmp", lambda: draw_skin.track(True)),
    120: ("slider_thumb.bmp", draw_skin.slider_thumb),
    183: ("logo.bmp", draw_skin.logo),
    217: ("dot_thumbnail_frame.bmp", draw_skin.thumbnail_frame),
    136: ("about_emblem.bmp", lambda: draw_pictures.emblem(21)),
}
BITMAPS_8 = {  # id: (file, drawing, run-length compressed)
    239: ("skin.bmp", draw_skin.skin, True),
    167: ("info.bmp", draw_pictures.info_picture, True),
    162: ("about_banner.bmp", draw_pictures.banner, False),
    127: ("about_maker.bmp", draw_pictures.maker_line, False),
}
DOT_FILE = "dot_{}.bmp"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "generated")
    os.makedirs(out, exist_ok=True)
    for name, draw in BITMAPS_24.values():
        f.write_bmp24(os.path.join(out, name), draw())
    for bitmap_id in draw_skin.DOT_STYLES:
        f.write_bmp24(os.path.join(out, DOT_FILE.format(bitmap_id)), draw_skin.memory_dot(bitmap_id))
    for name, draw, rle in BITMAPS_8.values():
        indices, palette = f.quantise(draw())
        f.write_bmp8(os.path.join(out, name), indices, palette, rle)
    for icon_id, draw in draw_icons.BUTTON_ICONS.items():
        f.write_ico(os.path.join(out, "icon_{}.ico".format(icon_id)), draw())
    for cursor_id, draw in draw_icons.CURSORS.items():
        (inside, white), hotspot = draw()
        f.write_cur(os.path.join(out, "cursor_{}.cur".format(cursor_id)), inside, white, hotspot)


if __name__ == "__main__":
    main()
