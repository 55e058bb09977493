#!/usr/bin/env python3
"""Designs the 150 shipped levels and writes their readable sources.

Each level is a hanging shape (a depth profile or a mask under a full ceiling row), a
colouring pattern and a handful of specials, all chosen per level in the tables below.
The output is deterministic; after it has been run once the .txt files are the editable
truth and this script is only re-run to redesign a story from scratch:

    tools/levelc/design_levels.py content/levels            # every story
    tools/levelc/design_levels.py content/levels Desert     # one story
"""
import math
import os
import random
import sys

STORIES = ["Forest", "Desert", "Icemount", "Swamp", "Ocean", "Volcano"]
LETTERS = "BDKCRP"  # bird, dolphin, duck, crocodile, rabbit, pig
SPECIAL_TOKENS = {"poison": "po", "bomb": "tb", "frozen": "fr", "needle": "nd", "swirl": "sw"}
SHELL_TOKENS = {"cobweb": "#", "ice": "*"}

# Which element each story introduces, and on which level; the hint pictures
# dialog_<story index>_<level>.png explain exactly these.
INTRODUCES = {
    ("Desert", 1): "needle",
    ("Desert", 2): "cobweb",
    ("Desert", 3): "ice",
    ("Desert", 4): "poison",
    ("Icemount", 1): "frozen",
    ("Swamp", 1): "swirl",
    ("Ocean", 1): "bomb",
    ("Volcano", 1): "every special at once",
}


def row_width(r):
    return 9 if r % 2 == 0 else 8


def x_of(r, c):
    return c + (0.5 if r % 2 else 0.0)


def neighbours(r, c):
    """The game's six neighbour slots, with its limits."""
    odd = r % 2 == 1
    out = []
    if c >= 1:
        out.append((r, c - 1))
    if r <= 58:
        if not odd and c >= 1:
            out.append((r + 1, c - 1))
        if odd and c <= 7:
            out.append((r + 1, c + 1))
        if odd or c <= 7:
            out.append((r + 1, c))
    if (c <= 6) if odd else (c <= 7):
        out.append((r, c + 1))
    if r >= 1:
        if not odd and c >= 1:
            out.append((r - 1, c - 1))
        if odd:
            out.append((r - 1, c))
        if not odd and c <= 7:
            out.append((r - 1, c))
        if odd and c <= 7:
            out.append((r - 1, c + 1))
    return out


def held_cells(cells, top, joins=lambda v: True):
    """Cells linked to the ceiling row above `top` through cells that `joins` accepts."""
    seen = set()
    queue = [(top + 1, c) for c in range(9)]
    while queue:
        r, c = queue.pop(0)
        if r % 2 == 1 and c == 8:
            continue
        for n in neighbours(r, c):
            if n[0] > top or n in seen or n not in cells or not joins(cells[n]):
                continue
            seen.add(n)
            queue.append(n)
    return seen


# ---- shapes: (t, x, H, rng) -> occupied?  t = rows below the ceiling row, x = 0..8 ----

def shape_flat(p):
    return lambda t, x, H: True


def shape_pyramid(p):
    # Widest under the ceiling, narrowing to a point: a hanging triangle.
    low = p.get("low", 1.0)
    return lambda t, x, H: t < H * (1.0 - abs(x - 4) / 4.0 * (1.0 - low / H)) + 0.01 or abs(x - 4) < 1.0


def shape_valley(p):
    # Deep at both walls, shallow in the middle: a gap to bank shots through.
    mid = p.get("mid", 0.35)
    return lambda t, x, H: t < H * (mid + (1 - mid) * abs(x - 4) / 4.0) + 0.01


def shape_wave(p):
    a, f, ph = p.get("amp", 0.3), p.get("freq", 1.0), p.get("phase", 0.0)
    return lambda t, x, H: t < H * (1 - a + a * math.cos((x - 4) * f + ph)) + 0.01 or t < 3


def shape_pillars(p):
    # Curtains of two-wide strands under a thick band; each strand drops when cut.
    band, width, gap, off = p.get("band", 3), p.get("width", 1.5), p.get("gap", 1.5), p.get("off", 0.0)
    period = width + gap

    def f(t, x, H):
        if t < band:
            return True
        return ((x + off) % period) < width + 0.01

    return f


def shape_steps(p):
    flip = p.get("flip", False)

    def f(t, x, H):
        u = (8 - x) if flip else x
        return t < H * (0.3 + 0.7 * (u + 0.5) / 8.5) + 0.01 or t < 2

    return f


def shape_diamond(p):
    band = p.get("band", 2)

    def f(t, x, H):
        if t < band:
            return True
        half = (H - band) / 2.0
        mid = band + half - 0.5
        return abs(x - 4) / 4.5 + abs(t - mid) / (half + 0.5) <= 1.0 or abs(x - 4) < 0.6

    return f


def shape_face(p):
    # A round animal face: full cheeks, two eyes and a smile left open.
    def f(t, x, H):
        y = t / max(H - 1, 1)
        if y > 0.75 and abs(x - 4) > 4 * (1 - (y - 0.75) * 2.2):
            return False
        if abs(y - 0.35) < 0.09 and (abs(x - 2.0) < 0.6 or abs(x - 6.0) < 0.6):
            return False
        if abs(y - 0.68) < 0.06 and 2.5 < x < 5.5:
            return False
        return True

    return f


def shape_heart(p):
    def f(t, x, H):
        y = t / max(H - 1, 1)
        if y < 0.3:
            return not (y < 0.12 and abs(x - 4) < 0.6 and t > 0)
        return abs(x - 4) <= 4.4 * (1 - (y - 0.3) / 0.72) + 0.3

    return f


def shape_ring(p):
    def f(t, x, H):
        y = t / max(H - 1, 1)
        d = math.hypot((x - 4) / 4.0, (y - 0.55) / 0.45)
        return not (0.35 < d < 0.62 and t > 1)

    return f


def shape_arch(p):
    # Two legs and a crossbar: the letter A, the Ark's own.
    def f(t, x, H):
        if t < 2:
            return True
        y = t / max(H - 1, 1)
        leg = 1.0 + 2.2 * y
        if abs(abs(x - 4) - leg) < 1.1:
            return True
        return abs(y - 0.6) < 0.07

    return f


def shape_comb(p):
    # A thick band with short teeth of alternating depth.
    def f(t, x, H):
        if t < H * 0.45:
            return True
        tooth = int((x + 0.25) // 2)
        return t < H * (0.75 if tooth % 2 == 0 else 1.0)

    return f


SHAPES = {
    "flat": shape_flat, "pyramid": shape_pyramid, "valley": shape_valley, "wave": shape_wave,
    "pillars": shape_pillars, "steps": shape_steps, "diamond": shape_diamond, "face": shape_face,
    "heart": shape_heart, "ring": shape_ring, "arch": shape_arch, "comb": shape_comb,
}

# ---- colourings: (t, x) -> index into the level's palette ----


def colour_hbands(p, n, rng):
    k = p.get("k", 2)
    return lambda t, x: (t // k) % n


def colour_vbands(p, n, rng):
    w = p.get("w", 2.0)
    return lambda t, x: int((x + 0.25) // w) % n


def colour_diag(p, n, rng):
    w = p.get("w", 2.0)
    s = p.get("slope", 0.5)
    return lambda t, x: int((x + t * s + 0.25) // w) % n


def colour_checker(p, n, rng):
    k, w = p.get("k", 2), p.get("w", 3.0)
    return lambda t, x: (t // k + int((x + 0.25) // w)) % n


def colour_rings(p, n, rng):
    cx, w = p.get("cx", 4.0), p.get("w", 1.6)
    return lambda t, x: int(math.hypot(x - cx, t * 0.87) // w) % n


def colour_blobs(p, n, rng, mirror=False):
    # Voronoi patches: clusters of one colour, sized by "size" cells a patch.
    size = p.get("size", 6)
    H = p["_H"]
    count = max(n, int(9 * H * 0.9 / size))
    seeds = []
    for i in range(count):
        seeds.append((rng.uniform(0, 8), rng.uniform(0, H - 1), i % n if i < n else rng.randrange(n)))

    def f(t, x):
        if mirror:
            x = 4 - abs(x - 4)
        best = min(seeds, key=lambda s: (s[0] - x) ** 2 + ((s[1] - t) * 0.87) ** 2)
        return best[2]

    return f


COLOURINGS = {
    "hbands": colour_hbands, "vbands": colour_vbands, "diag": colour_diag, "checker": colour_checker,
    "rings": colour_rings, "blobs": colour_blobs,
    "mirror": lambda p, n, rng: colour_blobs(p, n, rng, mirror=True),
}


# ---- the level tables ---------------------------------------------------------------

# Per story: rows at level 1 and level 25, colours by level range, shape rotation.
STORY_PLAN = {
    "Forest": dict(rows=(6, 12), colours=[(1, 3), (9, 4), (21, 5)]),
    "Desert": dict(rows=(7, 15), colours=[(1, 4), (12, 5)]),
    "Icemount": dict(rows=(9, 18), colours=[(1, 4), (6, 5)]),
    "Swamp": dict(rows=(11, 22), colours=[(1, 5)]),
    "Ocean": dict(rows=(12, 28), colours=[(1, 5), (6, 6)]),
    "Volcano": dict(rows=(14, 36), colours=[(1, 6)]),
}

# Hand-tuned design of every level: shape, colouring, and any overrides.
# (shape, shape params, colouring, colouring params)
DESIGNS = {
    "Forest": [
        ("flat", {}, "hbands", {"k": 2}),
        ("flat", {}, "vbands", {"w": 3.0}),
        ("pyramid", {"low": 2}, "hbands", {"k": 2}),
        ("flat", {}, "checker", {"k": 2, "w": 3.0}),
        ("valley", {"mid": 0.5}, "vbands", {"w": 3.0}),
        ("wave", {"amp": 0.25}, "diag", {"w": 3.0}),
        ("flat", {}, "blobs", {"size": 9}),          # level 7: under the clouds
        ("heart", {}, "mirror", {"size": 8}),
        ("flat", {}, "hbands", {"k": 2}),
        ("pyramid", {"low": 3}, "vbands", {"w": 2.5}),
        ("steps", {}, "diag", {"w": 2.5}),
        ("face", {}, "mirror", {"size": 8}),
        ("comb", {}, "checker", {"k": 2, "w": 2.5}),
        ("wave", {"amp": 0.3, "freq": 1.4}, "blobs", {"size": 8}),
        ("diamond", {"band": 2}, "rings", {"w": 1.8}),
        ("flat", {}, "diag", {"w": 2.0, "slope": -0.5}),
        ("valley", {"mid": 0.4}, "mirror", {"size": 7}),
        ("arch", {}, "hbands", {"k": 2}),
        ("ring", {}, "rings", {"w": 1.6}),
        ("steps", {"flip": True}, "blobs", {"size": 7}),
        ("pillars", {"band": 3}, "diag", {"w": 2.0}),
        ("heart", {}, "checker", {"k": 2, "w": 2.0}),
        ("face", {}, "blobs", {"size": 6}),
        ("wave", {"amp": 0.35, "freq": 2.0}, "diag", {"w": 2.0}),
        ("diamond", {"band": 3}, "mirror", {"size": 6}),
    ],
    "Desert": [
        ("flat", {}, "hbands", {"k": 2}),            # 1 needles
        ("pyramid", {"low": 2}, "vbands", {"w": 2.5}),  # 2 cobwebs
        ("flat", {}, "checker", {"k": 2, "w": 3.0}),  # 3 cracked ice
        ("valley", {"mid": 0.5}, "mirror", {"size": 8}),  # 4 poison
        ("wave", {"amp": 0.25}, "diag", {"w": 2.5}),
        ("steps", {}, "blobs", {"size": 8}),
        ("heart", {}, "mirror", {"size": 7}),
        ("comb", {}, "hbands", {"k": 2}),
        ("diamond", {"band": 2}, "rings", {"w": 1.7}),
        ("face", {}, "blobs", {"size": 7}),
        ("pyramid", {"low": 3}, "diag", {"w": 2.0}),
        ("flat", {}, "blobs", {"size": 6}),
        ("arch", {}, "vbands", {"w": 2.0}),
        ("ring", {}, "rings", {"w": 1.5}),
        ("steps", {"flip": True}, "checker", {"k": 2, "w": 2.5}),
        ("wave", {"amp": 0.3, "freq": 1.6}, "mirror", {"size": 6}),
        ("pillars", {"band": 3}, "hbands", {"k": 3}),
        ("valley", {"mid": 0.35}, "blobs", {"size": 6}),
        ("heart", {}, "diag", {"w": 2.0, "slope": -0.5}),
        ("diamond", {"band": 3}, "blobs", {"size": 6}),
        ("comb", {}, "mirror", {"size": 5}),
        ("face", {}, "checker", {"k": 2, "w": 2.0}),
        ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}, "blobs", {"size": 6}),
        ("wave", {"amp": 0.35, "freq": 2.2}, "blobs", {"size": 5}),
        ("flat", {}, "mirror", {"size": 5}),
    ],
    "Icemount": [
        ("pyramid", {"low": 3}, "hbands", {"k": 2}),  # 1 frozen balls
        ("flat", {}, "vbands", {"w": 2.5}),
        ("valley", {"mid": 0.45}, "blobs", {"size": 8}),
        ("diamond", {"band": 2}, "rings", {"w": 1.8}),
        ("steps", {}, "diag", {"w": 2.5}),
        ("face", {}, "mirror", {"size": 7}),
        ("comb", {}, "checker", {"k": 2, "w": 2.5}),
        ("wave", {"amp": 0.3}, "blobs", {"size": 7}),
        ("pillars", {"band": 3}, "hbands", {"k": 2}),
        ("heart", {}, "mirror", {"size": 6}),
        ("ring", {}, "rings", {"w": 1.5}),
        ("arch", {}, "diag", {"w": 2.0}),
        ("flat", {}, "blobs", {"size": 6}),
        ("pyramid", {"low": 2}, "checker", {"k": 2, "w": 2.0}),
        ("valley", {"mid": 0.35}, "diag", {"w": 2.0, "slope": -0.5}),
        ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}, "blobs", {"size": 6}),
        ("wave", {"amp": 0.35, "freq": 1.8}, "mirror", {"size": 6}),
        ("diamond", {"band": 3}, "blobs", {"size": 5}),
        ("steps", {"flip": True}, "blobs", {"size": 6}),
        ("face", {}, "checker", {"k": 2, "w": 2.0}),
        ("comb", {}, "blobs", {"size": 5}),
        ("heart", {}, "blobs", {"size": 5}),
        ("valley", {"mid": 0.3}, "blobs", {"size": 5}),
        ("ring", {}, "blobs", {"size": 5}),
        ("wave", {"amp": 0.4, "freq": 1.8}, "blobs", {"size": 5}),
    ],
    "Swamp": [
        ("valley", {"mid": 0.5}, "vbands", {"w": 3.0}),  # 1 swirls
        ("flat", {}, "blobs", {"size": 8}),
        ("pillars", {"band": 3}, "hbands", {"k": 2}),
        ("wave", {"amp": 0.3}, "diag", {"w": 2.5}),
        ("face", {}, "mirror", {"size": 7}),
        ("pyramid", {"low": 3}, "blobs", {"size": 7}),
        ("comb", {}, "checker", {"k": 2, "w": 2.5}),
        ("diamond", {"band": 2}, "rings", {"w": 1.6}),
        ("steps", {}, "blobs", {"size": 6}),
        ("heart", {}, "mirror", {"size": 6}),
        ("arch", {}, "hbands", {"k": 2}),
        ("valley", {"mid": 0.35}, "diag", {"w": 2.0}),
        ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}, "mirror", {"size": 6}),
        ("ring", {}, "rings", {"w": 1.5}),
        ("wave", {"amp": 0.35, "freq": 1.8}, "blobs", {"size": 6}),
        ("flat", {}, "checker", {"k": 2, "w": 2.0}),
        ("face", {}, "blobs", {"size": 5}),
        ("pyramid", {"low": 2}, "mirror", {"size": 5}),
        ("pillars", {"band": 3, "width": 1.5, "gap": 1.5, "off": 0.75}, "blobs", {"size": 6}),
        ("diamond", {"band": 3}, "blobs", {"size": 5}),
        ("steps", {"flip": True}, "diag", {"w": 2.0, "slope": -0.5}),
        ("comb", {}, "blobs", {"size": 5}),
        ("heart", {}, "blobs", {"size": 5}),
        ("valley", {"mid": 0.3}, "mirror", {"size": 5}),
        ("wave", {"amp": 0.4, "freq": 2.4}, "blobs", {"size": 4}),
    ],
    "Ocean": [
        ("flat", {}, "vbands", {"w": 1.5}),           # 1 time bombs
        ("wave", {"amp": 0.3}, "hbands", {"k": 2}),
        ("pillars", {"band": 3}, "blobs", {"size": 7}),
        ("valley", {"mid": 0.45}, "mirror", {"size": 7}),
        ("diamond", {"band": 2}, "rings", {"w": 1.5}),
        ("face", {}, "blobs", {"size": 7}),
        ("pyramid", {"low": 3}, "diag", {"w": 2.0}),
        ("comb", {}, "blobs", {"size": 7}),
        ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}, "hbands", {"k": 2}),
        ("heart", {}, "blobs", {"size": 6}),
        ("wave", {"amp": 0.35, "freq": 1.6}, "checker", {"k": 2, "w": 2.0}),
        ("steps", {}, "mirror", {"size": 6}),
        ("arch", {}, "blobs", {"size": 6}),
        ("ring", {}, "rings", {"w": 1.4}),
        ("pillars", {"band": 3, "width": 1.5, "gap": 1.5, "off": 0.75}, "diag", {"w": 2.0}),
        ("valley", {"mid": 0.35}, "blobs", {"size": 5}),
        ("diamond", {"band": 3}, "mirror", {"size": 5}),
        ("face", {}, "checker", {"k": 2, "w": 2.0}),
        ("pyramid", {"low": 2}, "blobs", {"size": 5}),
        ("pillars", {"band": 4}, "blobs", {"size": 5}),
        ("wave", {"amp": 0.4, "freq": 2.0}, "mirror", {"size": 5}),
        ("heart", {}, "diag", {"w": 1.5}),
        ("steps", {"flip": True}, "blobs", {"size": 5}),
        ("pillars", {"band": 3, "width": 2.0, "gap": 1.0, "off": 0.5}, "mirror", {"size": 4}),
        ("diamond", {"band": 3}, "blobs", {"size": 4}),
    ],
    "Volcano": [
        ("pyramid", {"low": 3}, "vbands", {"w": 1.5}),  # 1 every special
        ("flat", {}, "blobs", {"size": 7}),
        ("pillars", {"band": 3}, "hbands", {"k": 2}),
        ("wave", {"amp": 0.3}, "mirror", {"size": 7}),
        ("valley", {"mid": 0.45}, "blobs", {"size": 6}),
        ("diamond", {"band": 2}, "rings", {"w": 1.5}),
        ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}, "diag", {"w": 2.0}),
        ("face", {}, "mirror", {"size": 6}),
        ("comb", {}, "blobs", {"size": 6}),
        ("pyramid", {"low": 2}, "checker", {"k": 2, "w": 2.0}),
        ("wave", {"amp": 0.3, "freq": 1.2}, "blobs", {"size": 6}),
        ("heart", {}, "mirror", {"size": 5}),
        ("steps", {}, "blobs", {"size": 5}),
        ("arch", {}, "diag", {"w": 1.5}),
        ("pillars", {"band": 4}, "mirror", {"size": 5}),
        ("ring", {}, "blobs", {"size": 5}),
        ("valley", {"mid": 0.3}, "blobs", {"size": 5}),
        ("pillars", {"band": 3, "width": 2.0, "gap": 1.0, "off": 0.5}, "checker", {"k": 2, "w": 2.0}),
        ("diamond", {"band": 3}, "mirror", {"size": 4}),
        ("wave", {"amp": 0.4, "freq": 2.2}, "blobs", {"size": 4}),
        ("pillars", {"band": 4, "width": 1.5, "gap": 1.5}, "blobs", {"size": 4}),
        ("face", {}, "blobs", {"size": 4}),
        ("pillars", {"band": 3, "width": 2.0, "gap": 1.0}, "mirror", {"size": 4}),
        ("pyramid", {"low": 2}, "blobs", {"size": 4}),
        ("diamond", {"band": 4}, "blobs", {"size": 4}),
    ],
}

# Specials by story: for each kind, the first level that has it and the count from
# there to level 25 (lo, hi). Intro levels get their own, gentler counts below.
SPECIAL_PLAN = {
    "Forest": {},
    "Desert": {"needle": (1, 1, 2), "cobweb": (2, 2, 6), "ice": (3, 2, 7), "poison": (4, 1, 3)},
    "Icemount": {"frozen": (1, 1, 3), "ice": (1, 3, 8), "needle": (2, 1, 2), "cobweb": (4, 1, 3),
                 "poison": (6, 1, 3)},
    "Swamp": {"swirl": (1, 1, 3), "cobweb": (1, 3, 8), "poison": (2, 2, 4), "needle": (4, 1, 2),
              "ice": (3, 2, 5), "frozen": (8, 1, 2)},
    "Ocean": {"bomb": (1, 1, 2), "swirl": (2, 1, 3), "needle": (3, 1, 3), "cobweb": (1, 2, 5),
              "poison": (2, 1, 3), "ice": (1, 2, 6), "frozen": (4, 1, 3)},
    "Volcano": {"bomb": (1, 1, 3), "poison": (1, 2, 4), "needle": (1, 1, 3), "swirl": (1, 1, 2),
                "cobweb": (1, 2, 5), "ice": (1, 2, 5), "frozen": (1, 1, 2)},
}
INTRO_COUNTS = {
    ("Desert", 1): {"needle": 2},
    ("Desert", 2): {"cobweb": 5, "needle": 1},
    ("Desert", 3): {"ice": 7, "cobweb": 2},
    ("Desert", 4): {"poison": 3, "ice": 2},
    ("Icemount", 1): {"frozen": 2},
    ("Swamp", 1): {"swirl": 2, "cobweb": 2},
    ("Ocean", 1): {"bomb": 1},
    ("Volcano", 1): {"bomb": 1, "frozen": 1, "needle": 1, "swirl": 1, "poison": 1, "ice": 2,
                     "cobweb": 2},
}


# Empty rows left under every board. No cell lies below row 0, so a shot needs free rows
# beneath the bubbles to land in; with eight the board's rush into view at the start brings
# row 0 down close to the red line, and the floor of the grid never stops a shot. The count
# is even so that the drawn rows keep their parity.
LANDING_ROWS = 8


def lerp(a, b, u):
    return a + (b - a) * u


def level_rows(story, level):
    lo, hi = STORY_PLAN[story]["rows"]
    rows = round(lerp(lo, hi, (level - 1) / 24.0))
    # Every fifth level is a short breather; the one before it a little taller.
    if level % 5 == 0:
        rows -= 2
    if story == "Forest" and level == 7:
        rows = min(rows, 8)  # the clouds hide the upper board: keep it short
    return max(6, rows)


def level_colours(story, level):
    n = 3
    for first, count in STORY_PLAN[story]["colours"]:
        if level >= first:
            n = count
    return n


def palette(story, level, n):
    # Stories before the sixth animal arrives draw from the first five; the order rotates so
    # every animal gets its turn in the small palettes.
    pool = list(range(6)) if n == 6 else list(range(5))
    rng = random.Random(1000 + STORIES.index(story) * 100 + level)
    start = (level * 2 + STORIES.index(story)) % len(pool)
    rotated = pool[start:] + pool[:start]
    chosen = rotated[:n]
    if story == "Ocean" and level == 6:
        chosen = [5] + [c for c in rotated if c != 5][: n - 1]  # the pig's first board
    rng.shuffle(chosen)
    return chosen


def special_counts(story, level):
    if (story, level) in INTRO_COUNTS:
        return dict(INTRO_COUNTS[(story, level)])
    counts = {}
    for kind, (first, lo, hi) in SPECIAL_PLAN[story].items():
        if level < first:
            continue
        u = (level - first) / max(1, 25 - first)
        counts[kind] = int(round(lerp(lo, hi, u)))
    return counts


# Bubbles a level may start with (level 1 and level 25 of each story), and the share of
# cells recoloured at random to break up the patterns' large groups.
BUDGET = {"Forest": (45, 80), "Desert": (55, 100), "Icemount": (65, 115), "Swamp": (75, 130),
          "Ocean": (85, 145), "Volcano": (95, 160)}
NOISE = {"Forest": (0.0, 0.08), "Desert": (0.04, 0.12), "Icemount": (0.08, 0.15),
         "Swamp": (0.1, 0.18), "Ocean": (0.1, 0.2), "Volcano": (0.12, 0.22)}


def build_board(story, level):
    # A dense shape is made shorter until it fits the level's bubble budget, so the tall
    # boards of the late levels are the open ones (strands, arches, pyramids).
    u = (level - 1) / 24.0
    budget = lerp(*BUDGET[story], u)
    H = level_rows(story, level)
    while True:
        board = build_board_rows(story, level, H, lerp(*NOISE[story], u))
        if len(board[0]) <= budget or H <= 6:
            return board
        H -= 1


def build_board_rows(story, level, H, noise):
    shape_name, sp, col_name, cp = DESIGNS[story][level - 1]
    n = level_colours(story, level)
    rng = random.Random(STORIES.index(story) * 1000 + level * 7 + 1)
    pal = palette(story, level, n)
    inside = SHAPES[shape_name](sp)
    cp = dict(cp)
    cp["_H"] = H
    colour_at = COLOURINGS[col_name](cp, n, rng)
    top = H - 1
    cells = {}
    for r in range(H):
        t = top - r
        for c in range(row_width(r)):
            x = x_of(r, c)
            if t == 0 or inside(t, x, H):
                k = colour_at(t, x)
                if rng.random() < noise:
                    k = rng.randrange(n)
                cells[(r, c)] = [pal[k], 9]
    connect_floating(cells, top, pal[0])
    if not any(r == 0 for r, _ in cells):
        raise SystemExit("%s %d: the shape does not reach row 0" % (story, level))
    place_specials(cells, top, special_counts(story, level), rng)
    return cells, top, shape_name, col_name, n


def connect_floating(cells, top, colour):
    """Fills in above any cell the shape left hanging in the air, so that thin tips of a
    shape keep their place instead of being cut away."""
    while True:
        held = held_cells(cells, top)
        loose = sorted((k for k in cells if k not in held), reverse=True)
        if not loose:
            return
        r, c = loose[0]
        above = [n for n in neighbours(r, c) if n[0] == r + 1]
        above.sort(key=lambda n: abs(x_of(*n) - 4))
        if above[0] in cells:
            raise SystemExit("cannot connect row %d column %d" % (r, c))
        # The new cell takes the colour of the one it holds, so the colour patch stays whole.
        cells[above[0]] = list(cells[(r, c)])


def is_colour(codes):
    return 0 <= codes[0] <= 5


def place_specials(cells, top, counts, rng):
    order = ["bomb", "frozen", "needle", "swirl", "poison", "ice", "cobweb"]
    for kind in order:
        want = counts.get(kind, 0)
        tries = 0
        while want > 0 and tries < 400:
            tries += 1
            r, c = rng.choice(sorted(cells))
            if not acceptable(cells, top, kind, r, c):
                continue
            old = cells[(r, c)]
            if kind in SHELL_TOKENS:
                cells[(r, c)] = [old[0], 8 if kind == "ice" else 13]
            else:
                cells[(r, c)] = [{"poison": 6, "bomb": 7, "frozen": 10, "needle": 11, "swirl": 12}[kind]]
                # The special must never hang from the ceiling through specials alone.
                stuck = held_cells(cells, top, joins=lambda v: not is_colour(v))
                if any(k in cells and not is_colour(cells[k]) for k in stuck):
                    cells[(r, c)] = old
                    continue
            want -= 1


def acceptable(cells, top, kind, r, c):
    codes = cells[(r, c)]
    if codes != [codes[0], 9] or not is_colour(codes):
        return False
    if kind in SHELL_TOKENS:
        return r < top or kind == "cobweb"
    # Specials stay out of the ceiling row, the row under it and the lowest row, and apart
    # from each other, so each is reachable and can be dropped.
    if r >= top - 1 or r == 0:
        return False
    if kind == "bomb" and r > top * 0.6:
        return False
    for n in neighbours(r, c):
        if n in cells and not is_colour(cells[n]):
            return False
    return True


def token(codes):
    if len(codes) == 2 and is_colour(codes):
        letter = LETTERS[codes[0]]
        return letter + {9: "", 8: "*", 13: "#"}[codes[1]]
    return {6: "po", 7: "tb", 10: "fr", 11: "nd", 12: "sw"}[codes[0]]


NAMES = {
    "flat": "Curtain", "pyramid": "Hanging pyramid", "valley": "Valley", "wave": "Waves",
    "pillars": "Strands", "steps": "Staircase", "diamond": "Diamond", "face": "Animal face",
    "heart": "Heart", "ring": "Ring", "arch": "The letter A", "comb": "Comb",
}
COLOUR_NAMES = {
    "hbands": "level stripes", "vbands": "upright stripes", "diag": "slanted stripes",
    "checker": "blocks", "rings": "rings", "blobs": "patches", "mirror": "mirrored patches",
}


def render(story, level):
    cells, top, shape_name, col_name, n = build_board(story, level)
    kinds = special_counts(story, level)
    lines = ["# %s %d: %s in %s, %d rows, %d colours." %
             (story, level, NAMES[shape_name], COLOUR_NAMES[col_name], top + 1, n)]
    intro = INTRODUCES.get((story, level))
    if intro:
        lines.append("# Introduces: %s (hint picture dialog_%d_%d.png)." %
                     (intro, STORIES.index(story), level))
    if story == "Forest" and level == 7:
        lines.append("# Clouds always cover this level: the board is kept short.")
    specials = ", ".join("%d %s" % (v, k) for k, v in sorted(kinds.items()) if v)
    if specials:
        lines.append("# Specials: %s." % specials)
    lines += ["story %s" % story, "level %d" % level,
              "title %s, %s" % (NAMES[shape_name], COLOUR_NAMES[col_name]),
              "bottom %d" % LANDING_ROWS, "board"]
    for r in range(top, -1, -1):
        toks = [token(cells[(r, c)]) if (r, c) in cells else "." for c in range(row_width(r))]
        line = ("  " if r % 2 else "") + "".join(t.ljust(4) for t in toks)
        lines.append(line.rstrip())
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    out_dir = argv[1]
    stories = argv[2:] or STORIES
    for story in stories:
        os.makedirs(os.path.join(out_dir, story), exist_ok=True)
        for level in range(1, 26):
            path = os.path.join(out_dir, story, "%s_%d.txt" % (story, level))
            with open(path, "w", newline="\n") as f:
                f.write(render(story, level))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
