#!/usr/bin/env python3
"""Writes the 25 brush stamp SVGs (stamp00.svg .. stamp24.svg) next to this script.

The SVGs are committed and are what the build renders; this script is only how they were
made, so that the noise patterns stay reproducible. Run it again after changing a size or a
pattern:  python3 assets/ui/stamps/generate.py

Every stamp is white (RGB 255) with its shape in the alpha channel: the brush replaces the
RGB with the active colour for every tool except the eraser, which blends the stamp as it is,
so white stamps erase to the blank layer's white. Canvases are square with even sides, since
a stamp of odd width loses its last column when blended.

Stamp number = 5 * group + size, size 0..4 from small to large:
  group 0 (0..4)    Pen and Eraser   hard round dab
  group 1 (5..9)    Crayon           grainy wax: many small dots, denser inside
  group 2 (10..14)  Pencil           small hard dab with a fine graphite grain
  group 3 (15..19)  Brush            soft round dab, radial alpha falloff
  group 4 (20..24)  Spray            scattered dots, denser towards the middle
"""

import math
import os

SIZES = {
    0: [12, 20, 32, 48, 64],  # pen / eraser
    1: [16, 24, 36, 52, 72],  # crayon
    2: [6, 8, 12, 16, 24],  # pencil
    3: [20, 32, 48, 64, 96],  # brush
    4: [32, 48, 64, 96, 128],  # spray
}


class Lcg:
    """Small deterministic generator, so the output never depends on Python's random."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def header(size, title):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
        f'viewBox="0 0 {size} {size}">\n'
        f"  <title>{title}</title>\n"
    )


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def hard(size):
    c = size / 2
    return header(size, f"hard round dab {size} px") + (
        f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 0.5)}" fill="#fff"/>\n</svg>\n'
    )


def soft(size):
    c = size / 2
    stops = [(0.0, 1.0), (0.3, 0.95), (0.55, 0.7), (0.75, 0.35), (0.9, 0.1), (1.0, 0.0)]
    body = "".join(
        f'      <stop offset="{o}" stop-color="#fff" stop-opacity="{a}"/>\n' for o, a in stops
    )
    return header(size, f"soft round dab {size} px") + (
        "  <defs>\n"
        '    <radialGradient id="falloff" cx="50%" cy="50%" r="50%">\n'
        f"{body}"
        "    </radialGradient>\n"
        "  </defs>\n"
        f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c)}" fill="url(#falloff)"/>\n'
        "</svg>\n"
    )


def disc_coverage(size, x, y, radius):
    """Fraction of pixel (x, y) inside the centred disc, by 4x4 supersampling."""
    c = size / 2
    inside = 0
    for sy in range(4):
        for sx in range(4):
            px = x + (sx + 0.5) / 4 - c
            py = y + (sy + 0.5) / 4 - c
            if px * px + py * py <= radius * radius:
                inside += 1
    return inside / 16


def pencil(size, seed):
    """Per-pixel alpha: the disc's coverage times a grain of 0.7..1."""
    rng = Lcg(seed)
    radius = size / 2 - 0.25
    rects = []
    for y in range(size):
        for x in range(size):
            cov = disc_coverage(size, x, y, radius)
            grain = 0.7 + 0.3 * rng.next()
            a = cov * grain
            if a >= 0.02:
                rects.append(
                    f'  <rect x="{x}" y="{y}" width="1" height="1" fill-opacity="{a:.2f}"/>\n'
                )
    return header(size, f"pencil dab {size} px") + '<g fill="#fff">\n' + "".join(rects) + "</g>\n</svg>\n"


def scatter(rng, size, count, r_min, r_max, a_min, a_max, spread, edge):
    """Dots inside the disc. spread < 1 concentrates them towards the centre; dots are kept
    within `edge` of the rim."""
    c = size / 2
    limit = c - edge
    dots = []
    while len(dots) < count:
        ang = rng.next() * 2 * math.pi
        dist = limit * (rng.next() ** spread)
        r = r_min + (r_max - r_min) * rng.next()
        a = a_min + (a_max - a_min) * rng.next()
        x = c + dist * math.cos(ang)
        y = c + dist * math.sin(ang)
        if dist + r > c - 0.5:
            continue
        dots.append(f'  <circle cx="{x:.2f}" cy="{y:.2f}" r="{r:.2f}" fill-opacity="{a:.2f}"/>\n')
    return dots


def crayon(size, seed):
    """A faint waxy base with grain dots over it; the rim is ragged because only dots reach it."""
    rng = Lcg(seed)
    c = size / 2
    area = math.pi * c * c
    dots = scatter(rng, size, int(area * 0.12), 0.6, 1.4, 0.35, 0.9, 0.6, 0.6)
    return (
        header(size, f"crayon dab {size} px")
        + f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c * 0.75)}" fill="#fff" fill-opacity="0.1"/>\n'
        + '<g fill="#fff">\n'
        + "".join(dots)
        + "</g>\n</svg>\n"
    )


def spray(size, seed):
    rng = Lcg(seed)
    c = size / 2
    area = math.pi * c * c
    dots = scatter(rng, size, int(area * 0.022), 0.7, 1.4, 0.7, 1.0, 0.8, 0.5)
    return header(size, f"spray dab {size} px") + '<g fill="#fff">\n' + "".join(dots) + "</g>\n</svg>\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for group, sizes in SIZES.items():
        for i, size in enumerate(sizes):
            number = group * 5 + i
            if group == 0:
                text = hard(size)
            elif group == 1:
                text = crayon(size, number)
            elif group == 2:
                text = pencil(size, number)
            elif group == 3:
                text = soft(size)
            else:
                text = spray(size, number)
            with open(os.path.join(here, f"stamp{number:02d}.svg"), "w") as f:
                f.write(text)


if __name__ == "__main__":
    main()
