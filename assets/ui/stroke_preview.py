#!/usr/bin/env python3
"""Paints test strokes with the built stamp sprites, the way the brush blends them, so that the
contact sheet shows how each stamp looks in use and not only as a single dab.

usage: stroke_preview.py <sprites dir> <out.png>

Needs ImageMagick's `convert` to read and write the PNGs (raw RGBA through pipes). The blend is
the brush's: the stamp's RGB replaced by the tint where its alpha is not 0, then
  colour = (a * stamp + (255 - a) * picture) div 255, alpha 255 over an opaque picture,
stamps placed every width / 4 along each frame's segment. The eraser row blends the stamp as
it is, over a coloured band.
"""

import math
import subprocess
import sys

ROW_H = 170
COL_W = 230
GROUPS = [
    ("pen", 0, (40, 90, 220)),
    ("crayon", 1, (230, 60, 40)),
    ("pencil", 2, (60, 60, 60)),
    ("brush", 3, (30, 170, 90)),
    ("spray", 4, (150, 60, 200)),
    ("eraser", 0, None),
]


def read_png(path):
    size = subprocess.run(
        ["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True
    ).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    return w, h, raw


def main():
    sprites, out = sys.argv[1], sys.argv[2]
    W, H = COL_W * 5, ROW_H * len(GROUPS)
    img = bytearray([255, 255, 255, 255] * (W * H))

    for row, (_, group, tint) in enumerate(GROUPS):
        y0 = row * ROW_H
        if tint is None:  # a band to erase from
            for y in range(y0 + 40, y0 + ROW_H - 40):
                for x in range(W):
                    i = (y * W + x) * 4
                    img[i : i + 4] = bytes((250, 190, 40, 255))
        for size in range(5):
            sw, sh, raw = read_png(f"{sprites}/stamp{group * 5 + size:02d}.png")
            stamp = bytearray(raw)
            if tint is not None:
                for p in range(sw * sh):
                    if stamp[p * 4 + 3] != 0:
                        stamp[p * 4 : p * 4 + 3] = bytes(tint)
                    else:
                        stamp[p * 4 : p * 4 + 4] = b"\0\0\0\0"
            # frame points along an S curve, about 7 px apart
            pts = []
            for k in range(26):
                t = k / 25
                x = size * COL_W + 30 + t * (COL_W - 60)
                y = y0 + ROW_H / 2 + math.sin(t * 2 * math.pi) * 35
                pts.append((x, y))

            def dab(px, py):
                cx, cy = int(px), int(py)
                for j in range(2 * (sw // 2)):
                    x = cx - sw // 2 + j
                    if not 0 <= x < W:
                        continue
                    for k in range(2 * (sh // 2)):
                        y = cy - sh // 2 + k
                        if not 0 <= y < H:
                            continue
                        b = (k * sw + j) * 4
                        a = stamp[b + 3]
                        i = (y * W + x) * 4
                        for c in range(3):
                            img[i + c] = (a * stamp[b + c] + (255 - a) * img[i + c]) // 255
                        img[i + 3] = 255

            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                d = math.hypot(bx - ax, by - ay)
                step = 1 / (d / (sw * 0.25))
                t = 0.0
                while t <= 1:
                    dab(ax + (bx - ax) * t, ay + (by - ay) * t)
                    t += step

    subprocess.run(
        ["convert", "-size", f"{W}x{H}", "-depth", "8", "rgba:-", out], input=bytes(img), check=True
    )


if __name__ == "__main__":
    main()
