"""The about box's pictures (banner, maker line, emblem) and the info picture:
a short guide to the dialog over a small map of the skin."""
import numpy as np

import draw_skin
import paint as p
import skin_geometry as g

PAPER = (255, 255, 255)
INK = (34, 38, 46)
MUTED = (96, 102, 112)
ACCENT = (150, 112, 46)


def emblem(size):
    """The medallion of the logo on white, for the about box."""
    c = p.canvas(size, size, PAPER)
    centre, radius = (size / 2, size / 2), size / 2 - 0.8
    disc = p.sdf_disc(c, centre, radius)
    p.fill_field(c, disc, p.vertical_gradient(c, (214, 184, 122), (142, 110, 58)))
    p.fill(c, p.sdf_disc(c, centre, radius - max(size / 10, 1.6)), (60, 66, 76))
    p.fill(c, draw_skin.quill_shape(c, size / 2 + 0.4, size / 2 + 0.4, size * 0.36), (238, 226, 196))
    return p.to_uint8(c)


def banner():
    """Bitmap 162: the product's name beside its medallion."""
    c = p.canvas(303, 75, PAPER)
    p.paste(c, 8, 8, emblem(58))
    p.draw_text(c, (78, 36), "Quillabrand", p.font("DejaVuSerif-Bold.ttf", 30), INK, "lm")
    p.fill(c, p.sdf_box(c, (80, 56, 294, 58)), ACCENT)
    return p.to_uint8(c)


def maker_line():
    """Bitmap 127: the maker's name, set small."""
    c = p.canvas(110, 14, PAPER)
    p.draw_text(c, (55, 7), "by Brackenworth", p.font("DejaVuSans.ttf", 10), MUTED, "mm")
    return p.to_uint8(c)


GUIDE = [
    ("Sliders", "Drag a slider, or type a number into its box: the preview "
     "follows a second after the last key."),
    ("Preview", "Zoom with - and +; the % button shows the zoom. When zoomed in, "
     "drag the preview to move around."),
    ("Memory dots", "Click an empty dot to keep the settings there, click a filled "
     "dot to bring them back. Ctrl+click stores without keeping, or stops keeping; "
     "right-click empties a dot."),
    ("Thumbnail", "Shows the dot under the pointer; click to recall it. Right-click: "
     "a web page of the dots. Ctrl+click: render again the presets of a folder "
     "tagged z7z or z3z."),
    ("Buttons", "Random, 1/3 and 1/10 change all settings, a third or a tenth of "
     "the way. Seed draws a new pattern, N takes the next blend mode, ^ makes a web "
     "page of a folder of presets, PSD exports the layers."),
]
FOOTER = ("Settings files end in .kv7. The memory dots and the last settings stay "
          "in the temporary folder from one run to the next.")


def wrap(text, face, width):
    lines, line = [], ""
    for word in text.split():
        trial = (line + " " + word).strip()
        if line and p.text_width(trial, face) > width:
            lines.append(line)
            line = word
        else:
            line = trial
    return lines + [line]


def _skin_map(c, x0, y0, scale):
    """The skin reduced, with numbered markers on the parts the guide names."""
    skin = draw_skin.skin().astype(np.float64)
    h, w = int(g.SKIN_SIZE[1] * scale), int(g.SKIN_SIZE[0] * scale)
    ys = (np.arange(h) / scale).astype(int)
    xs = (np.arange(w) / scale).astype(int)
    c[y0:y0 + h, x0:x0 + w] = skin[ys][:, xs]
    marks = [(g.SLIDERS[2], 1), (g.PREVIEW_FRAME, 2), (g.DOTS[6], 3), (g.DOT_THUMBNAIL, 4), (g.BUTTONS[4], 5)]
    face = p.font("DejaVuSans-Bold.ttf", 11)
    for (l, t, r, b), number in marks:
        cx, cy = x0 + (l + r) / 2 * scale, y0 + (t + b) / 2 * scale
        p.fill(c, p.sdf_disc(c, (cx, cy), 8.5), PAPER)
        p.fill(c, p.sdf_disc(c, (cx, cy), 7.5), ACCENT)
        p.draw_text(c, (cx, cy + 0.5), str(number), face, PAPER, "mm")


def info_picture():
    """Bitmap 167 (702 x 440)."""
    c = p.canvas(702, 440, PAPER)
    p.paste(c, 14, 12, emblem(36))
    p.draw_text(c, (60, 30), "Quillabrand at a glance", p.font("DejaVuSerif-Bold.ttf", 22), INK, "lm")
    p.fill(c, p.sdf_box(c, (14, 56, 688, 57)), ACCENT)
    scale = 0.38
    _skin_map(c, 14, 74, scale)
    head, body = p.font("DejaVuSans-Bold.ttf", 12), p.font("DejaVuSans.ttf", 10)
    left, y = 14 + int(g.SKIN_SIZE[0] * scale) + 22, 70
    for number, (title, text) in enumerate(GUIDE, 1):
        p.fill(c, p.sdf_disc(c, (left, y + 7), 7.5), ACCENT)
        p.draw_text(c, (left, y + 7.5), str(number), p.font("DejaVuSans-Bold.ttf", 11), PAPER, "mm")
        p.draw_text(c, (left + 14, y + 7), title, head, INK, "lm")
        lines = wrap(text, body, 688 - left - 14)
        for k, line in enumerate(lines):
            p.draw_text(c, (left + 14, y + 22 + k * 13), line, body, MUTED, "lm")
        y += 22 + len(lines) * 13 + 8
    for k, line in enumerate(wrap(FOOTER, body, int(g.SKIN_SIZE[0] * scale))):
        p.draw_text(c, (14, 330 + k * 13), line, body, MUTED, "lm")
    return p.to_uint8(c)
