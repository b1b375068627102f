#!/usr/bin/env python3
"""Writes samples/sample.png: a 480 x 320 RGB landscape (sky gradient, sun,
two rows of hills, a lake, grain), drawn from a fixed seed with the standard
library only, so the picture is the same on every run.

Usage: make_sample.py [OUT.png]   (default: samples/sample.png beside this script's repo)
"""
import math
import os
import random
import struct
import sys
import zlib

WIDTH, HEIGHT = 480, 320


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ridge(x, base, waves, rng_phase):
    """Height of a hill line at column x: a sum of sine waves."""
    h = base
    for amplitude, period, phase in zip(waves[0::2], waves[1::2], rng_phase):
        h += amplitude * math.sin(2 * math.pi * x / period + phase)
    return h


def render():
    rng = random.Random(2718)
    far_phase = [rng.uniform(0, 6.28) for _ in range(3)]
    near_phase = [rng.uniform(0, 6.28) for _ in range(3)]
    sun_x, sun_y, sun_r = 350.0, 95.0, 26.0
    rows = []
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            # Sky: deep blue at the top to a warm haze at the horizon.
            t = y / 200.0
            colour = mix((38, 84, 168), (246, 200, 150), min(1.0, t) ** 1.4)
            d = math.hypot(x - sun_x, y - sun_y)
            glow = math.exp(-d / 70.0) * 0.6
            colour = mix(colour, (255, 236, 170), glow)
            if d < sun_r:
                colour = mix((255, 250, 215), (255, 220, 120), d / sun_r)
            far = ridge(x, 175, (14, 190, 7, 67, 3, 23), far_phase)
            near = ridge(x, 215, (20, 260, 9, 90, 4, 31), near_phase)
            if y > far:
                colour = mix((96, 116, 150), (70, 96, 92), min(1.0, (y - far) / 60.0))
            if y > near:
                shade = 0.5 + 0.5 * math.sin(x / 9.0 + y / 5.0) * math.sin(y / 3.0)
                colour = mix((62, 122, 48), (36, 80, 30), min(1.0, (y - near) / 80.0) * 0.7 + 0.3 * shade)
            if y > 262:
                # Lake reflecting the sky, with ripples.
                ripple = math.sin(y * 1.7 + math.sin(x / 13.0) * 2.0)
                colour = mix((58, 104, 170), (150, 170, 200), 0.5 + 0.25 * ripple)
            grain = rng.gauss(0, 4.0)
            row += bytes(clamp(c + grain) for c in colour)
        rows.append(bytes(row))
    return rows


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(path, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += png_chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    data += png_chunk(b"IDAT", zlib.compress(raw, 9))
    data += png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "samples", "sample.png")
    write_png(out, render())
    print(out)


if __name__ == "__main__":
    main()
