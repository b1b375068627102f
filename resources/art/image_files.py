"""Writers of the Windows picture formats the module carries: 24-bit and 8-bit
bitmaps (the 8-bit ones optionally run-length compressed), 32-bit icons with
an AND mask, and two-colour cursors. Arrays are numpy uint8, rows top first."""
import struct

import numpy as np
from PIL import Image

BI_RGB, BI_RLE8 = 0, 1


def _info_header(width, height, bits, compression, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression,
                       image_size, 3780, 3780, colours, colours)


def _write_bmp_file(path, info, palette, pixels):
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def _rows_bottom_up(rows, row_bytes):
    pad = (-row_bytes) % 4
    return b"".join(bytes(r) + b"\0" * pad for r in rows[::-1])


def write_bmp24(path, rgb):
    height, width, _ = rgb.shape
    bgr = np.ascontiguousarray(rgb[:, :, ::-1])
    pixels = _rows_bottom_up([row.tobytes() for row in bgr], width * 3)
    _write_bmp_file(path, _info_header(width, height, 24, BI_RGB, len(pixels), 0), b"", pixels)


def quantise(rgb):
    """256-colour palette image of an RGB array, without dithering so that flat
    areas stay flat (and compress well)."""
    image = Image.fromarray(rgb, "RGB").quantize(256, method=Image.Quantize.MEDIANCUT,
                                                  dither=Image.Dither.NONE)
    palette = image.getpalette()[:768]
    palette += [0] * (768 - len(palette))
    return np.asarray(image, dtype=np.uint8), [tuple(palette[i:i + 3]) for i in range(0, 768, 3)]


def decode_palette(indices, palette):
    return np.asarray(palette, dtype=np.uint8)[indices]


def _rle8_row(row):
    out = bytearray()
    n, i = len(row), 0
    while i < n:
        run = 1
        while i + run < n and run < 255 and row[i + run] == row[i]:
            run += 1
        if run >= 3 or n - i < 3:
            out += bytes((run, row[i]))
            i += run
            continue
        # Absolute mode up to the next run of three equal bytes.
        j = i
        while j < n and j - i < 255 and not (j + 2 < n and row[j] == row[j + 1] == row[j + 2]):
            j += 1
        literal = row[i:j]
        if len(literal) < 3:
            for value in literal:
                out += bytes((1, value))
        else:
            out += bytes((0, len(literal))) + bytes(literal) + (b"\0" if len(literal) % 2 else b"")
        i = j
    return bytes(out)


def encode_rle8(indices):
    rows = [_rle8_row(list(r)) + b"\0\0" for r in indices[::-1]]
    data = b"".join(rows)
    return data[:-2] + b"\0\1"   # the last end-of-line becomes end-of-bitmap


def write_bmp8(path, indices, palette, rle):
    height, width = indices.shape
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    if rle:
        pixels = encode_rle8(indices)
        info = _info_header(width, height, 8, BI_RLE8, len(pixels), 256)
    else:
        pixels = _rows_bottom_up([r.tobytes() for r in indices], width)
        info = _info_header(width, height, 8, BI_RGB, len(pixels), 256)
    _write_bmp_file(path, info, table, pixels)


def _and_mask(opaque):
    height, width = opaque.shape
    packed = np.packbits(~opaque, axis=1)
    return _rows_bottom_up([r.tobytes() for r in packed], (width + 7) // 8)


def _icon_image(rgba):
    height, width, _ = rgba.shape
    bgra = np.ascontiguousarray(rgba[:, :, [2, 1, 0, 3]])
    xor = _rows_bottom_up([r.tobytes() for r in bgra], width * 4)
    mask = _and_mask(rgba[:, :, 3] > 0)
    info = _info_header(width, height * 2, 32, BI_RGB, len(xor) + len(mask), 0)
    return info + xor + mask


def write_ico(path, rgba):
    height, width, _ = rgba.shape
    image = _icon_image(rgba)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


def write_cur(path, inside, white, hotspot):
    """Two-colour cursor: `inside` marks the cursor's pixels, `white` those of them
    drawn white (the rest black); everything else shows the screen."""
    height, width = inside.shape
    colours = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    xor = _rows_bottom_up([r.tobytes() for r in np.packbits(white & inside, axis=1)], (width + 7) // 8)
    mask = _and_mask(inside)
    info = _info_header(width, height * 2, 1, BI_RGB, len(xor) + len(mask), 2)
    image = info + colours + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 2, 0, hotspot[0], hotspot[1], len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + entry + image)
