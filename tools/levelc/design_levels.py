#!/usr/bin/env python3
"""Designs the 150 shipped levels and writes their readable sources.

Each level is a hanging shape (a depth profile or a mask under a full ceiling row) split into
small patches of one animal each, touching patches of other animals, with a handful of
specials, all chosen per level in the tables below. The quick player of playtest.py is in the
loop: of several variants of a level it keeps the one that the strong player always wins
(with three stars on some play) and that the weak player wins about as often as the
difficulty curve asks. The output is deterministic; after it has been run the .txt files are
the editable truth and this script is only re-run to redesign a story from scratch:

    tools/levelc/design_levels.py content/levels                    # every story
    tools/levelc/design_levels.py content/levels Desert --levels 3-7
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
NAMES = {
    "flat": "Curtain", "pyramid": "Hanging pyramid", "valley": "Valley", "wave": "Waves",
    "pillars": "Strands", "steps": "Staircase", "diamond": "Diamond", "face": "Animal face",
    "heart": "Heart", "ring": "Ring", "arch": "The letter A", "comb": "Comb",
}
# Symmetric shapes get mirrored colours, so the picture reads as one design.
SYMMETRIC = {"pyramid", "valley", "diamond", "face", "heart", "ring", "arch"}

# ---- colouring: small patches of one animal, neighbours of other animals ------------------


def grow_patches(cells, sizes, rng):
    """Splits the cells into patches of connected cells, each about a size drawn from
    `sizes`; returns the patch index of every cell."""
    patch = {}
    order = sorted(cells)
    rng.shuffle(order)
    index = 0
    for start in order:
        if start in patch:
            continue
        want = rng.choice(sizes)
        members = [start]
        patch[start] = index
        frontier = [start]
        while frontier and len(members) < want:
            k = frontier.pop(rng.randrange(len(frontier)))
            free = [n for n in neighbours(*k) if n in cells and n not in patch]
            rng.shuffle(free)
            for n in free[: want - len(members)]:
                patch[n] = index
                members.append(n)
                frontier.append(n)
            if free:
                frontier.append(k)
        index += 1
    return patch


def colour_patches(cells, patch, pal, rng, mirror):
    """Gives every patch an animal of the palette that no touching patch has where the
    palette allows it, the rarer animals first, so the board is a mix and not a stripe."""
    touching = {}
    for k, p in patch.items():
        for n in neighbours(*k):
            q = patch.get(n)
            if q is not None and q != p:
                touching.setdefault(p, set()).add(q)
    colour_of = {}
    used = {c: 0 for c in pal}
    for p in sorted(set(patch.values())):
        banned = {colour_of[q] for q in touching.get(p, ()) if q in colour_of}
        free = [c for c in pal if c not in banned] or list(pal)
        least = min(used[c] for c in free)
        pick = rng.choice([c for c in free if used[c] <= least + 1])
        colour_of[p] = pick
        used[pick] += sum(1 for v in patch.values() if v == p)
    out = {k: colour_of[p] for k, p in patch.items()}
    if mirror:
        for (r, c) in list(out):
            x = x_of(r, c)
            if x > 4:
                mc = 8 - c if r % 2 == 0 else 7 - c
                if (r, mc) in out:
                    out[(r, c)] = out[(r, mc)]
    return out


def one_colour_group(colour, start):
    group, seen, i = [start], {start}, 0
    while i < len(group):
        for n in neighbours(*group[i]):
            if n in colour and n not in seen and colour[n] == colour[start]:
                seen.add(n)
                group.append(n)
        i += 1
    return group


def longest_run(colour):
    """The longest run of one animal side by side in a row, as (length, its cells)."""
    best = (0, [])
    for (r, c) in sorted(colour):
        if (r, c - 1) in colour and colour[(r, c - 1)] == colour[(r, c)]:
            continue
        run = [(r, c)]
        while (r, c + len(run)) in colour and colour[(r, c + len(run))] == colour[(r, c)]:
            run.append((r, c + len(run)))
        best = max(best, (len(run), run))
    return best


def break_big_groups(colour, pal, limit, rng):
    """Patches of one animal that touch (a mirrored patch meets its twin on the middle line,
    a small palette runs out of animals) may join into a large group that one shot would
    clear; such a group gets one of its cells re-coloured until none is above `limit`."""
    for _ in range(200):
        big = None
        for k in sorted(colour):
            g = one_colour_group(colour, k)
            if len(g) > limit and (big is None or len(g) > len(big)):
                big = g
        length, run = longest_run(colour)
        if big is None and length > 5:
            big = run  # a stripe across the row
        if big is None:
            return
        inner = [k for k in big if sum(1 for n in neighbours(*k) if n in big) >= 2] or big
        k = rng.choice(sorted(inner))
        old = colour[k]
        best = None
        for c in pal:
            if c == old:
                continue
            colour[k] = c
            size = len(one_colour_group(colour, k))
            if best is None or size < best[0]:
                best = (size, c)
        colour[k] = best[1]


# ---- the level plan ------------------------------------------------------------------------

# Per story: rows at level 1 and level 25, colours by level range, patch sizes at level 1
# and 25 (the mean size of a one-animal patch: small patches need building up before they
# burst), and the bubble budget at level 1 and 25.
STORY_PLAN = {
    "Forest": dict(rows=(6, 11), colours=[(1, 3), (9, 4), (21, 5)], patch=(4.5, 3.2), budget=(42, 68)),
    "Desert": dict(rows=(7, 14), colours=[(1, 4), (14, 5)], patch=(3.8, 3.0), budget=(48, 80)),
    "Icemount": dict(rows=(8, 17), colours=[(1, 4), (7, 5)], patch=(3.6, 2.9), budget=(54, 88)),
    "Swamp": dict(rows=(10, 21), colours=[(1, 5)], patch=(3.4, 2.8), budget=(60, 95)),
    "Ocean": dict(rows=(11, 26), colours=[(1, 5), (6, 6)], patch=(3.4, 2.8), budget=(64, 100)),
    "Volcano": dict(rows=(13, 34), colours=[(1, 6)], patch=(3.3, 2.7), budget=(68, 106)),
}

# The shape of every level, story by story (shape, parameters).
SHAPE_PLAN = {
    "Forest": [
        ("flat", {}), ("pyramid", {"low": 2}), ("valley", {"mid": 0.5}), ("heart", {}),
        ("wave", {"amp": 0.25}), ("diamond", {"band": 2}), ("flat", {}), ("face", {}),
        ("steps", {}), ("arch", {}), ("comb", {}), ("ring", {}), ("pyramid", {"low": 3}),
        ("wave", {"amp": 0.3, "freq": 1.4}), ("heart", {}), ("valley", {"mid": 0.4}),
        ("steps", {"flip": True}), ("face", {}), ("pillars", {"band": 3}), ("diamond", {"band": 2}),
        ("arch", {}), ("comb", {}), ("wave", {"amp": 0.35, "freq": 2.0}), ("ring", {}),
        ("pillars", {"band": 3, "width": 2.0, "gap": 1.0}),
    ],
    "Desert": [
        ("flat", {}), ("pyramid", {"low": 2}), ("heart", {}), ("valley", {"mid": 0.5}),
        ("wave", {"amp": 0.25}), ("steps", {}), ("face", {}), ("comb", {}), ("diamond", {"band": 2}),
        ("arch", {}), ("pyramid", {"low": 3}), ("ring", {}), ("wave", {"amp": 0.3, "freq": 1.6}),
        ("heart", {}), ("steps", {"flip": True}), ("pillars", {"band": 3}), ("valley", {"mid": 0.35}),
        ("face", {}), ("diamond", {"band": 3}), ("comb", {}), ("arch", {}),
        ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}), ("wave", {"amp": 0.35, "freq": 2.2}),
        ("ring", {}), ("heart", {}),
    ],
    "Icemount": [
        ("pyramid", {"low": 3}), ("flat", {}), ("valley", {"mid": 0.45}), ("diamond", {"band": 2}),
        ("steps", {}), ("face", {}), ("comb", {}), ("wave", {"amp": 0.3}), ("pillars", {"band": 3}),
        ("heart", {}), ("ring", {}), ("arch", {}), ("flat", {}), ("pyramid", {"low": 2}),
        ("valley", {"mid": 0.35}), ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}),
        ("wave", {"amp": 0.35, "freq": 1.8}), ("diamond", {"band": 3}), ("steps", {"flip": True}),
        ("face", {}), ("comb", {}), ("heart", {}), ("valley", {"mid": 0.3}), ("ring", {}),
        ("arch", {}),
    ],
    "Swamp": [
        ("valley", {"mid": 0.5}), ("flat", {}), ("pillars", {"band": 3}), ("wave", {"amp": 0.3}),
        ("face", {}), ("pyramid", {"low": 3}), ("comb", {}), ("diamond", {"band": 2}), ("steps", {}),
        ("heart", {}), ("arch", {}), ("valley", {"mid": 0.35}),
        ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}), ("ring", {}),
        ("wave", {"amp": 0.35, "freq": 1.8}), ("flat", {}), ("face", {}), ("pyramid", {"low": 2}),
        ("pillars", {"band": 3, "width": 1.5, "gap": 1.5, "off": 0.75}), ("diamond", {"band": 3}),
        ("steps", {"flip": True}), ("comb", {}), ("heart", {}), ("valley", {"mid": 0.3}),
        ("wave", {"amp": 0.4, "freq": 2.4}),
    ],
    "Ocean": [
        ("flat", {}), ("wave", {"amp": 0.3}), ("pillars", {"band": 3}), ("valley", {"mid": 0.45}),
        ("diamond", {"band": 2}), ("face", {}), ("pyramid", {"low": 3}), ("comb", {}),
        ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}), ("heart", {}),
        ("wave", {"amp": 0.35, "freq": 1.6}), ("steps", {}), ("arch", {}), ("flat", {}),
        ("pillars", {"band": 3, "width": 1.5, "gap": 1.5, "off": 0.75}), ("pyramid", {"low": 3}),
        ("diamond", {"band": 3}), ("face", {}), ("pyramid", {"low": 2}), ("pillars", {"band": 4}),
        ("wave", {"amp": 0.4, "freq": 2.0}), ("heart", {}), ("steps", {"flip": True}),
        ("pillars", {"band": 3, "width": 2.0, "gap": 1.0, "off": 0.5}), ("diamond", {"band": 3}),
    ],
    "Volcano": [
        ("pyramid", {"low": 3}), ("flat", {}), ("pillars", {"band": 3}), ("wave", {"amp": 0.3}),
        ("valley", {"mid": 0.45}), ("diamond", {"band": 2}),
        ("pillars", {"band": 4, "width": 2.0, "gap": 1.0}), ("face", {}), ("comb", {}),
        ("pyramid", {"low": 2}), ("wave", {"amp": 0.3, "freq": 1.2}), ("heart", {}), ("steps", {}),
        ("arch", {}), ("pillars", {"band": 4}), ("ring", {}), ("valley", {"mid": 0.3}),
        ("pillars", {"band": 3, "width": 2.0, "gap": 1.0, "off": 0.5}), ("diamond", {"band": 3}),
        ("wave", {"amp": 0.4, "freq": 2.2}), ("pillars", {"band": 4, "width": 1.5, "gap": 1.5}),
        ("flat", {}), ("pillars", {"band": 3, "width": 2.0, "gap": 1.0}), ("pyramid", {"low": 2}),
        ("diamond", {"band": 4}),
    ],
}

# Specials by story: for each kind, the first level that has it and the count from
# there to level 25 (lo, hi). Intro levels get their own, gentler counts below.
SPECIAL_PLAN = {
    "Forest": {},
    "Desert": {"needle": (1, 1, 2), "cobweb": (2, 2, 6), "ice": (3, 2, 6), "poison": (4, 1, 3)},
    "Icemount": {"frozen": (1, 1, 3), "ice": (1, 3, 7), "needle": (2, 1, 2), "cobweb": (4, 1, 3),
                 "poison": (6, 1, 3)},
    "Swamp": {"swirl": (1, 1, 3), "cobweb": (1, 3, 7), "poison": (2, 2, 4), "needle": (4, 1, 2),
              "ice": (3, 2, 5), "frozen": (8, 1, 2)},
    "Ocean": {"bomb": (1, 1, 2), "swirl": (2, 1, 3), "needle": (3, 1, 3), "cobweb": (1, 2, 5),
              "poison": (2, 1, 3), "ice": (1, 2, 5), "frozen": (4, 1, 2)},
    "Volcano": {"bomb": (1, 1, 3), "poison": (1, 2, 4), "needle": (1, 1, 3), "swirl": (1, 1, 2),
                "cobweb": (1, 2, 5), "ice": (1, 2, 5), "frozen": (1, 1, 2)},
}
INTRO_COUNTS = {
    ("Desert", 1): {"needle": 2},
    ("Desert", 2): {"cobweb": 5},
    ("Desert", 3): {"ice": 6},
    ("Desert", 4): {"poison": 3},
    ("Icemount", 1): {"frozen": 2},
    ("Swamp", 1): {"swirl": 2},
    ("Ocean", 1): {"bomb": 1},
    ("Volcano", 1): {"bomb": 1, "frozen": 1, "needle": 1, "swirl": 1, "poison": 1, "ice": 2,
                     "cobweb": 2},
}
# After its introduction a story's new mechanic has a few levels built around it alone:
# these levels feature only the named kinds (Desert takes its four in turn).
FOCUS = {
    "Desert": {5: ["needle"], 6: ["cobweb"], 7: ["ice"], 8: ["poison"]},
    "Icemount": {2: ["frozen"], 3: ["frozen"], 4: ["frozen"]},
    "Swamp": {2: ["swirl"], 3: ["swirl"], 4: ["swirl"]},
    "Ocean": {2: ["bomb"], 3: ["bomb"], 4: ["bomb"]},
    "Volcano": {2: ["bomb", "poison"], 3: ["frozen", "swirl"], 4: ["needle", "cobweb"]},
}
# The story's own mechanic in every mixed level, beside at most two others in turn: a board
# never shows every special at once after its introduction (Volcano 1, whose hint picture
# explains them all).
OWN = {"Desert": "poison", "Icemount": "frozen", "Swamp": "swirl", "Ocean": "bomb", "Volcano": "bomb"}
MIX_KINDS = 3
# Specials on one board at most: a board of patches with a few things to read, not confetti.
MAX_SPECIALS = 10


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
    start = (level * 2 + STORIES.index(story)) % len(pool)
    rotated = pool[start:] + pool[:start]
    chosen = rotated[:n]
    if story == "Ocean" and level == 6:
        chosen = [5] + [c for c in rotated if c != 5][: n - 1]  # the pig's first board
    return chosen


def patch_mean(story, level, hardness=0):
    return max(1.6, lerp(*STORY_PLAN[story]["patch"], (level - 1) / 24.0) - 0.35 * hardness)


def patch_sizes(story, level, hardness=0):
    mean = patch_mean(story, level, hardness)
    # No patch is planned as a single bubble: a lone bubble reads as noise, not a shape.
    lo = max(2, int(mean) - 1)
    return [s for s in range(lo, int(mean) + 3) if abs(s - mean) <= 1.5] or [int(round(mean))]


def group_limit(story, level, hardness=0):
    # The largest one-animal group a board starts with: about two patches.
    return int(round(2 * patch_mean(story, level, hardness))) + 1


def special_counts(story, level, hardness=0):
    if (story, level) in INTRO_COUNTS:
        return dict(INTRO_COUNTS[(story, level)])
    # An easier step has fewer bubbles, and fewer specials with them (one of each kind stays).
    scale = min(1.0, 1 + 0.15 * hardness)
    plan = SPECIAL_PLAN[story]
    open_kinds = [k for k, (first, _, _) in sorted(plan.items()) if level >= first]
    focus = FOCUS.get(story, {}).get(level)
    if focus:
        kinds = focus
    elif story in OWN:
        others = [k for k in open_kinds if k != OWN[story]]
        step = level % max(1, len(others))
        turn = (others[step:] + others[:step])[: MIX_KINDS - 1]
        kinds = [OWN[story]] + turn
    else:
        kinds = open_kinds
    counts = {}
    for kind in kinds:
        first, lo, hi = plan.get(kind, (1, 1, 2))
        u = (level - first) / max(1, 25 - first)
        # A featured kind alone carries the board: half as many again.
        boost = 1.5 if focus else 1.0
        counts[kind] = max(1, int(round(lerp(lo, hi, max(0.0, u)) * scale * boost)))
    while sum(counts.values()) > MAX_SPECIALS:
        most = max(counts, key=lambda k: (counts[k], k))
        counts[most] -= 1
    return counts


def build_board(story, level, variant, hardness=0):
    """`variant` draws other patches and specials; `hardness` (0 the plan, 1, 2 ... harder,
    -1, -2 ... easier) adds rows and bubbles and makes the patches smaller, for the tuning against the bot."""
    # A dense shape is made shorter until it fits the level's bubble budget, so the tall
    # boards of the late levels are the open ones (strands, arches, pyramids).
    budget = lerp(*STORY_PLAN[story]["budget"], (level - 1) / 24.0) * (1 + 0.12 * hardness)
    H = max(6, level_rows(story, level) + hardness)
    if story == "Forest" and level <= 5:
        H = min(H, 10)
    while True:
        board = build_board_rows(story, level, H, variant, hardness)
        if len(board[0]) <= budget or H <= 6:
            return board
        H -= 1


def build_board_rows(story, level, H, variant, hardness=0):
    shape_name, sp = SHAPE_PLAN[story][level - 1]
    n = level_colours(story, level)
    rng = random.Random(STORIES.index(story) * 100003 + level * 1009 + variant * 7 + hardness * 100 + 1)
    pal = palette(story, level, n)
    inside = SHAPES[shape_name](sp)
    top = H - 1
    cells = {}
    for r in range(H):
        t = top - r
        for c in range(row_width(r)):
            if t == 0 or inside(t, x_of(r, c), H):
                cells[(r, c)] = None
    connect_floating(cells, top)
    if not any(r == 0 for r, _ in cells):
        raise SystemExit("%s %d: the shape does not reach row 0" % (story, level))
    colour = colour_patches(cells, grow_patches(cells, patch_sizes(story, level, hardness), rng), pal, rng,
                            shape_name in SYMMETRIC)
    break_big_groups(colour, pal, group_limit(story, level, hardness), rng)
    cells = {k: [colour[k], 9] for k in cells}
    place_specials(cells, top, special_counts(story, level, hardness), rng)
    return cells, top, shape_name, n, hardness


def connect_floating(cells, top):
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
        cells[above[0]] = None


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


# ---- the bot in the loop -------------------------------------------------------------------

def target_player_rate(story, level):
    """How often the player model should win a level at its first try: all but certain in
    the first Forest levels, and each story falling over its 25 levels to an end a little
    harder than the story before's (55 % at the end of Forest, 30 % at the end of Volcano);
    a story starts below where the one before began."""
    s = STORIES.index(story)
    if story == "Forest" and level <= 5:
        return 0.97
    start, end = 0.95 - 0.05 * s, 0.55 - 0.05 * s
    return lerp(start, end, (level - 1) / 24.0)


def target_weak_rate(story, level):
    """How often the weak player should win: near certain at the start of Forest, a real
    challenge late in Volcano; each story starts a little below where the one before began
    and falls over its 25 levels, with a breather every fifth level."""
    s = STORIES.index(story)
    start, end = 1.0 - 0.07 * s, 0.88 - 0.1 * s
    if story == "Forest" and level <= 5:
        return 1.0
    rate = lerp(start, end, (level - 1) / 24.0)
    if level % 5 == 0:
        rate += 0.08
    return min(1.0, rate)


def measure(cells, strong_seeds, weak_seeds):
    import playtest
    cells = {(r + LANDING_ROWS, c): v for (r, c), v in cells.items()}  # as the file draws it
    strong = [playtest.play(cells, s, "strong") for s in range(strong_seeds)]
    if not all(r["won"] for r in strong):
        return None
    weak = [playtest.play(cells, 100 + s, "weak") for s in range(weak_seeds)]
    return dict(three=sum(r["stars"] == 3 for r in strong), shots=max(r["shots"] for r in strong),
                weak=sum(r["won"] for r in weak) / float(weak_seeds))


def design(args):
    """Tries variants of one level's colouring and specials and keeps the one the quick
    player finds closest to its target: always won by the strong player with some shots
    to spare, three stars on some play, and the weak player's win rate near the curve."""
    story, level, tries = args
    target = target_weak_rate(story, level)
    best, best_key = None, None
    for variant in range(tries):
        board = build_board(story, level, variant)
        m = measure(board[0], 4, 8)
        if m is None:
            continue
        key = (m["three"] == 0, m["shots"] > 50, abs(m["weak"] - target))
        if best_key is None or key < best_key:
            best, best_key = (variant, board, m), key
        if key[0] is False and key[1] is False and key[2] <= 0.13:
            break
    if best is None:
        best = (0, build_board(story, level, 0), None)
    return story, level, best


def render(story, level, board, note=None):
    cells, top, shape_name, n = board[:4]
    kinds = special_counts(story, level, board[4] if len(board) > 4 else 0)
    style = "mirrored patches" if shape_name in SYMMETRIC else "patches"
    lines = ["# %s %d: %s in %s, %d rows, %d colours." %
             (story, level, NAMES[shape_name], style, top + 1, n)]
    intro = INTRODUCES.get((story, level))
    if intro:
        lines.append("# Introduces: %s (hint picture dialog_%d_%d.png)." %
                     (intro, STORIES.index(story), level))
    if story == "Forest" and level == 7:
        lines.append("# Clouds always cover this level: the board is kept short.")
    specials = ", ".join("%d %s" % (v, k) for k, v in sorted(kinds.items()) if v)
    if specials:
        lines.append("# Specials: %s." % specials)
    if note:
        lines.append("# " + note)
    lines += ["story %s" % story, "level %d" % level,
              "title %s, %s" % (NAMES[shape_name], style),
              "bottom %d" % LANDING_ROWS, "board"]
    for r in range(top, -1, -1):
        toks = [token(cells[(r, c)]) if (r, c) in cells else "." for c in range(row_width(r))]
        line = ("  " if r % 2 else "") + "".join(t.ljust(4) for t in toks)
        lines.append(line.rstrip())
    return "\n".join(lines) + "\n"


def main(argv):
    import argparse
    import multiprocessing
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out_dir")
    ap.add_argument("stories", nargs="*", default=STORIES)
    ap.add_argument("--levels", default="1-25", help="a range of levels, e.g. 3-7")
    ap.add_argument("--tries", type=int, default=8, help="variants tried per level")
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args(argv[1:])
    lo, _, hi = a.levels.partition("-")
    levels = range(int(lo), int(hi or lo) + 1)
    work = [(s, l, a.tries) for s in a.stories for l in levels]
    with multiprocessing.Pool(a.jobs) as pool:
        for story, level, (variant, board, m) in pool.imap(design, work):
            os.makedirs(os.path.join(a.out_dir, story), exist_ok=True)
            path = os.path.join(a.out_dir, story, "%s_%d.txt" % (story, level))
            note = None
            if m:
                note = ("Variant %d; the quick player (playtest.py): strong won 4/4, three stars %d/4,"
                        " weak won %d%% (aim %d%%)." % (variant, m["three"], round(100 * m["weak"]),
                                                        round(100 * target_weak_rate(story, level))))
            with open(path, "w", newline="\n") as f:
                f.write(render(story, level, board, note))
            print("%s %d: variant %d %s" % (story, level, variant, m), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
