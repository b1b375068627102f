"""Small numpy painting kit for the generator: signed distance fields of boxes,
discs and strokes, anti-aliased fills, bevels lit from the top left, gradients
and text from the Debian DejaVu fonts. A canvas is a float array (h, w, 3) in
0..255; distances are in pixels, negative inside, measured at pixel centres."""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def canvas(width, height, colour):
    c = np.empty((height, width, 3), dtype=np.float64)
    c[:, :] = colour
    return c


_GRIDS = {}


def grid(c):
    h, w = c.shape[:2]
    if (h, w) not in _GRIDS:
        ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
        _GRIDS[(h, w)] = (xs + 0.5, ys + 0.5)
    return _GRIDS[(h, w)]


def sdf_box(c, rect, radius=0.0):
    xs, ys = grid(c)
    l, t, r, b = rect
    cx, cy = (l + r) / 2, (t + b) / 2
    hx, hy = (r - l) / 2 - radius, (b - t) / 2 - radius
    qx, qy = np.abs(xs - cx) - hx, np.abs(ys - cy) - hy
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    return outside + np.minimum(np.maximum(qx, qy), 0) - radius


def sdf_disc(c, centre, radius):
    xs, ys = grid(c)
    return np.hypot(xs - centre[0], ys - centre[1]) - radius


def sdf_stroke(c, points, half_width):
    """Distance to a polyline thickened to 2 x half_width."""
    xs, ys = grid(c)
    best = np.full(xs.shape, np.inf)
    for (x0, y0), (x1, y1) in zip(points[:-1], points[1:]):
        dx, dy = x1 - x0, y1 - y0
        t = np.clip(((xs - x0) * dx + (ys - y0) * dy) / max(dx * dx + dy * dy, 1e-9), 0, 1)
        best = np.minimum(best, np.hypot(xs - (x0 + t * dx), ys - (y0 + t * dy)))
    return best - half_width


def sdf_polygon(c, points):
    xs, ys = grid(c)
    edge = sdf_stroke(c, list(points) + [points[0]], 0.0)
    inside = np.zeros(xs.shape, dtype=bool)
    for (x0, y0), (x1, y1) in zip(points, list(points[1:]) + [points[0]]):
        crosses = ((y0 > ys) != (y1 > ys)) & (xs < (x1 - x0) * (ys - y0) / ((y1 - y0) or 1e-9) + x0)
        inside ^= crosses
    return np.where(inside, -edge, edge)


def coverage(sdf):
    return np.clip(0.5 - sdf, 0.0, 1.0)


def fill(c, sdf, colour, opacity=1.0):
    a = (coverage(sdf) * opacity)[:, :, None]
    c[:] = c * (1 - a) + np.asarray(colour, dtype=np.float64) * a


def fill_field(c, sdf, field):
    """Fills a shape with a per-pixel colour array of the canvas's shape."""
    a = coverage(sdf)[:, :, None]
    c[:] = c * (1 - a) + field * a


def vertical_gradient(c, top_colour, bottom_colour, top=0, bottom=None):
    h = c.shape[0]
    bottom = h if bottom is None else bottom
    t = np.clip((np.arange(h) + 0.5 - top) / max(bottom - top, 1), 0, 1)[:, None, None]
    return np.asarray(top_colour) * (1 - t) + np.asarray(bottom_colour) * t + np.zeros_like(c)


def bevel(c, sdf, width, strength, raised):
    """Lights the band of `width` pixels inside a shape's edge as a wall facing
    the top left: a raised shape gets a lit top-left and a dark bottom-right
    edge, a recess the opposite."""
    gy, gx = np.gradient(sdf)
    norm = np.hypot(gx, gy) + 1e-9
    facing = (-gx - gy) / (norm * np.sqrt(2.0))        # 1 where the edge faces the light
    band = np.clip(1.0 - (-sdf) / width, 0, 1) * coverage(sdf) * (sdf > -width - 0.5)
    shade = facing * band * strength * (1 if raised else -1)
    c[:] = np.clip(c + shade[:, :, None], 0, 255)


def shadow(c, sdf, spread, depth):
    """Soft dark halo outside a shape (a drop or contact shadow)."""
    outside = np.clip(sdf, 0, None)
    weight = np.where(sdf > 0, np.exp(-outside / spread), 0) * depth
    c[:] = c * (1 - weight[:, :, None])


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def text_mask(c, xy, text, face, anchor="la"):
    h, w = c.shape[:2]
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text(xy, text, fill=255, font=face, anchor=anchor)
    return np.asarray(mask, dtype=np.float64) / 255.0


def draw_text(c, xy, text, face, colour, anchor="la"):
    a = text_mask(c, xy, text, face, anchor)[:, :, None]
    c[:] = c * (1 - a) + np.asarray(colour, dtype=np.float64) * a


def text_width(text, face):
    l, _, r, _ = face.getbbox(text)
    return r - l


def to_uint8(c):
    return np.clip(np.rint(c), 0, 255).astype(np.uint8)


def rgba(c, alpha):
    return np.dstack([to_uint8(c), np.clip(np.rint(alpha * 255), 0, 255).astype(np.uint8)])


def paste(c, x, y, picture):
    h, w = picture.shape[:2]
    c[y:y + h, x:x + w] = picture[:, :, :3]
