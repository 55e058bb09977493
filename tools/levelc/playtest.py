#!/usr/bin/env python3
"""Quick play-through of level sources, for tuning the designs before the real bot runs.

A model of the game's rules, fast enough to play every level several times in a minute:

- the shot: a fan of aims from the launcher at (270, 180), flying straight, bouncing off the
  side walls (its centre turns at x 27.5 and 512.5), meeting the first board bubble or ceiling
  cell at 45 px (the two radii), then settling in the free neighbour cell of that bubble
  nearest to where the shot was a frame earlier; a wall bounce beside an edge bubble settles
  it under that bubble;
- the landing: cobweb, bomb clock, frozen ball, the same-colour group of three or more with
  cracked ice thawing, needle pop, swirl swallow, the hold test, combo and bubble values, the
  victory bonus of 600 a shot left, and the star thresholds 100, 200, 400 x (cells + 60);
- the launcher: 61 bubbles, colours drawn from the first four met from the lowest row up,
  the next bubble can be swapped in;
- the board's descent (rush above y 770, 16 px/s above 450, 8 px/s below) against the red
  line at 230, with one shot every SHOT_SECONDS.

Two players: "strong" scores every aim with both launcher bubbles and takes the best,
"weak" never swaps and picks at random among the three best aims. Free props and clouds are left out. The result
is an estimate, not a proof; the bot in tools/bot plays the real game:

    tools/levelc/playtest.py [--seeds N] [--jobs N] FILE...
"""
import argparse
import math
import multiprocessing
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from design_levels import neighbours, row_width  # noqa: E402

LETTERS = "BDKCRP"
SPECIALS = {"po": [6], "tb": [7], "fr": [10], "nd": [11], "sw": [12]}
SHOT_SECONDS = 1.0
ANGLES = [math.radians(8 + 1.25 * i) for i in range(int((172 - 8) / 1.25) + 1)]
CONTACT = 45.0
WALL_LEFT, WALL_RIGHT = 27.5, 512.5
LAUNCH = (270.0, 180.0)
RED_LINE = 230.0


def parse(path):
    grid, in_board, bottom = [], False, 0
    for line in open(path):
        s = line.strip()
        if not s or s.startswith("#"):
            continue
        if in_board:
            grid.append(s.split())
        elif s == "board":
            in_board = True
        elif s.startswith("bottom"):
            bottom = int(s.split()[1])
    cells = {}
    for i, toks in enumerate(grid):
        r = bottom + len(grid) - 1 - i
        for c, t in enumerate(toks):
            if t == ".":
                continue
            if t in SPECIALS:
                cells[(r, c)] = list(SPECIALS[t])
            elif t.startswith("("):
                cells[(r, c)] = [int(x) for x in t[1:-1].split(",")]
            else:
                cells[(r, c)] = [LETTERS.index(t[0]), {"": 9, "*": 8, "#": 13}[t[1:]]]
    return cells


def centre(r, c, off):
    return (42.5 + 56.5 * c if r % 2 == 0 else 70.0 + 56.5 * c, 627.5 + 49.51 * r + off)


def landing_slots(r, c):
    """The free-cell candidates around a hit bubble, in the order that breaks ties."""
    out = []
    if r % 2 == 0:
        if c >= 1:
            out.append((r, c - 1))
        if c >= 1 and r <= 58:
            out.append((r + 1, c - 1))
        if c <= 7 and r <= 58:
            out.append((r + 1, c))
        if c <= 7:
            out.append((r, c + 1))
        if c >= 1 and r >= 1:
            out.append((r - 1, c - 1))
        if c <= 7 and r >= 1:
            out.append((r - 1, c))
    else:
        if c >= 1:
            out.append((r, c - 1))
        if c <= 7 and r <= 58:
            out.append((r + 1, c + 1))
        if r <= 58:
            out.append((r + 1, c))
        if c <= 6:
            out.append((r, c + 1))
        if c <= 7 and r >= 1:
            out.append((r - 1, c + 1))
        if r >= 1:
            out.append((r - 1, c))
    return out


def is_colour(v):
    return 0 <= v[0] <= 5


class Game:
    def __init__(self, cells, rng):
        self.cells = {k: list(v) for k, v in cells.items()}
        self.top = max(r for r, _ in self.cells)
        self.n = len(self.cells)
        self.rng = rng
        for (r, c), v in list(self.cells.items()):
            if v[-1] == 10:
                for n in neighbours(r, c):
                    w = self.cells.get(n)
                    if w and len(w) == 2 and w[1] == 9:
                        w[1] = 8
        self.bombs = [k for k, v in self.cells.items() if 7 in v]
        self.off = 0.0
        self.speed = -8.0
        self.time = 0.0
        self.clock = None
        self.combo = 0
        self.score = 0
        self.left = 60
        self.ready = self.draw()
        self.next = self.draw()
        self.left -= 1
        self.shots = 0
        self.cleared_per_shot = []

    # ---- board queries ----
    def occupied(self, k):
        return k in self.cells or k[0] == self.top + 1

    def lowest_row(self, below_top=True):
        rows = [r for r, _ in self.cells if r < self.top or not below_top]
        return min(rows) if rows else None

    def lowest_y(self):
        r = self.lowest_row()
        return 0.0 if r is None else centre(r, 0, self.off)[1]

    def draw(self):
        cand = []
        lo = self.lowest_row(False)
        if lo is None:
            return None
        for r in range(lo, self.top + 1):
            for c in range(9):
                v = self.cells.get((r, c))
                if v and is_colour(v) and v[0] not in cand:
                    cand.append(v[0])
                    if len(cand) == 4:
                        return self.rng.choice(cand)
        return self.rng.choice(cand) if cand else None

    # ---- the shot ----
    def exposed(self):
        out = []
        for (r, c) in self.cells:
            if any(not self.occupied(n) for n in landing_slots(r, c)):
                out.append((r, c))
        out += [(self.top + 1, c) for c in range(9)]
        return [(k, centre(k[0], k[1], self.off)) for k in out]

    def trace(self, angle, targets):
        px, py = LAUNCH
        dx, dy = math.cos(angle), math.sin(angle)
        for _ in range(6):
            best_t, hit = 1e9, None
            for k, (cx, cy) in targets:
                ox, oy = px - cx, py - cy
                b = dx * ox + dy * oy
                cc = ox * ox + oy * oy - CONTACT * CONTACT
                disc = b * b - cc
                if disc < 0:
                    continue
                t = -b - math.sqrt(disc)
                if 0 <= t < best_t:
                    best_t, hit = t, k
            wall_t = (WALL_LEFT - px) / dx if dx < 0 else (WALL_RIGHT - px) / dx if dx > 0 else 1e9
            if hit is not None and best_t <= wall_t:
                qx, qy = px + dx * (best_t - 15), py + dy * (best_t - 15)
                best, choice = 1000, None
                for s in landing_slots(*hit):
                    if self.occupied(s):
                        continue
                    sx, sy = centre(s[0], s[1], self.off)
                    d = int(math.hypot(qx - sx, qy - sy))
                    if d < best:
                        best, choice = d, s
                return choice
            if wall_t > 5000:
                return None
            px, py = px + dx * wall_t, py + dy * wall_t
            cap = self.wall_capture(px, py)
            if cap:
                return cap
            dx = -dx
        return None

    def wall_capture(self, px, py):
        left = px < 240
        for r in range(2, 60):
            if left:
                edge, first, second, lim2 = (r, 0), (r - 1, 0), (r - 2, 0), 65
            elif r % 2 == 0:
                edge, first, second, lim2 = (r, 8), (r - 1, 7), (r - 2, 8), 65
            else:
                edge, first, second, lim2 = (r, 7), (r - 1, 8), (r - 2, 7), 55
            if not self.occupied(edge):
                continue
            ex, ey = centre(edge[0], edge[1], self.off)
            d = math.hypot(px - ex, py - ey)
            if d <= 65 and not self.occupied(first):
                return first
            if d <= lim2 and not self.occupied(second):
                return second
        return None

    def landings(self):
        targets = self.exposed()
        found = {}
        for a in ANGLES:
            e = self.trace(a, targets)
            if e is not None and e[0] >= 0 and e not in found:
                found[e] = a
        return found

    # ---- the landing ----
    def outcome(self, colour, e, commit):
        cells = self.cells if commit else {k: list(v) for k, v in self.cells.items()}
        around = [n for n in neighbours(*e) if n in cells]
        shot = [colour, 9]
        arms = any(cells[n][-1] == 7 for n in around)
        if any(cells[n][-1] == 10 for n in around):
            shot[1] = 8
        cells[e] = shot
        lo = min(r for r, _ in cells)
        group, seen, i = [e], {e}, 0
        while i < len(group):
            for n in neighbours(*group[i]):
                if lo <= n[0] <= self.top and n in cells and n not in seen and cells[n][0] == colour:
                    seen.add(n)
                    group.append(n)
            i += 1
        matched = []
        if len(group) >= 3:
            for k in group:
                if cells[k][-1] == 8:
                    cells[k][-1] = 9
                else:
                    matched.append(k)
            for k in matched:
                del cells[k]
        kind = "land"
        dropped = []
        if not matched and any(cells[n][-1] == 11 for n in around):
            del cells[e]
            kind = "needle"
        elif not matched and any(cells[n][-1] == 12 for n in around):
            del cells[e]
            kind = "swirl"
        else:
            dropped = self.unheld(cells)
            for k in dropped:
                del cells[k]
        return dict(matched=len(matched), dropped=len(dropped), kind=kind, arms=arms, cells=cells,
                    bombs_left=sum(1 for b in self.bombs if b in cells), row=e[0])

    def unheld(self, cells):
        seen = set()
        queue = [(self.top + 1, c) for c in range(9)]
        while queue:
            r, c = queue.pop()
            for n in neighbours(r, c):
                if n[0] <= self.top and n in cells and n not in seen:
                    seen.add(n)
                    queue.append(n)
        return [k for k in cells if k not in seen]

    def apply(self, colour, e):
        res = self.outcome(colour, e, commit=True)
        if res["arms"] and self.clock is None:
            self.clock = self.time
        if res["kind"] != "land":
            self.combo = 0
            if res["kind"] == "needle":
                self.score += 100
        else:
            self.combo = self.combo + 1 if res["matched"] else 0
            value = 100 * min(self.combo, 6) if self.combo > 0 else 100
            self.score += value * (res["matched"] + res["dropped"])
        self.cleared_per_shot.append(res["matched"] + res["dropped"])

    # ---- time ----
    def advance(self, seconds):
        steps = int(seconds / 0.05)
        for _ in range(steps):
            lo = self.lowest_row(False)
            y = centre(lo, 0, self.off)[1] if lo is not None else 0.0
            if y > 770:
                self.speed = -320.0
            elif 450 < y < 660 and self.speed in (-320.0, -8.0):
                self.speed = -16.0
            elif y < 450 and self.speed == -16.0:
                self.speed = -8.0
            self.off += self.speed * 0.05
            self.time += 0.05
            if self.clock is not None:
                if not any(b in self.cells for b in self.bombs):
                    self.clock = None
                elif self.time - self.clock >= 60:
                    return "bomb"
            if self.lost_to_line():
                return "red line"
        return None

    def lost_to_line(self):
        y = self.lowest_y()
        return y != 0 and y < RED_LINE

    def stars(self):
        t = 100 * (self.n + 60)
        return 3 if self.score >= 4 * t else 2 if self.score >= 2 * t else 1 if self.score >= t else 0


def evaluate(game, res, colour):
    if res["kind"] == "needle" or res["kind"] == "swirl":
        return -150
    v = 0.0
    gone = res["matched"] + res["dropped"]
    if res["matched"]:
        v += 1000 + 12 * res["matched"] + 20 * res["dropped"]
    else:
        same = sum(1 for n in neighbours(*(res_cell(res))) if n in game.cells and game.cells[n][0] == colour)
        v += 40 * same
        lo = game.lowest_row()
        if lo is not None and res["row"] < lo:
            v -= 60 * (lo - res["row"])
    if game.bombs and game.clock is not None:
        v += 300 * (sum(1 for b in game.bombs if b in game.cells) - res["bombs_left"])
    # Near the red line, keeping the lowest row up matters more than points.
    y = game.lowest_y()
    if y and y < 400:
        rows = [r for r, _ in res["cells"] if r < game.top]
        new_lo = min(rows) if rows else game.top
        v += 80 * (new_lo - (game.lowest_row() or 0))
    return v + 0.5 * gone + res["row"] * 0.5


def res_cell(res):
    return res["_e"]


def play(cells, seed, setting):
    rng = random.Random(seed * 7919 + 13)
    game = Game(cells, rng)
    choice_rng = random.Random(seed * 104729 + 7)
    while True:
        if not game.cells:
            game.score += 600 * max(game.left, 0)
            return dict(won=True, why="", shots=game.shots, score=game.score, stars=game.stars(),
                        cleared=game.cleared_per_shot)
        if game.ready is None:
            return dict(won=False, why="out of bubbles", shots=game.shots, score=game.score, stars=0,
                        cleared=game.cleared_per_shot)
        spots = game.landings()
        options = []
        colours = [(game.ready, False)]
        if setting == "strong" and game.next is not None and game.next != game.ready:
            colours.append((game.next, True))
        for colour, swap in colours:
            for e in spots:
                res = game.outcome(colour, e, commit=False)
                res["_e"] = e
                options.append((evaluate(game, res, colour), choice_rng.random(), colour, swap, e))
        if not options:
            return dict(won=False, why="no aim", shots=game.shots, score=game.score, stars=0,
                        cleared=game.cleared_per_shot)
        options.sort(reverse=True)
        pick = options[0] if setting == "strong" else choice_rng.choice(options[:3])
        _, _, colour, swap, e = pick
        if swap:
            game.ready, game.next = game.next, game.ready
        fired = game.ready
        game.ready = game.next
        # The launcher refills as the shot leaves, from the board as it stands then.
        if game.left > 0:
            game.next = game.draw()
            game.left -= 1
        else:
            game.next = None
        game.apply(fired, e)
        game.shots += 1
        why = game.advance(SHOT_SECONDS)
        if why is None and game.lost_to_line():
            why = "red line"
        if why:
            return dict(won=False, why=why, shots=game.shots, score=game.score, stars=0,
                        cleared=game.cleared_per_shot)


def play_file(args):
    path, seeds = args
    cells = parse(path)
    out = {}
    for setting in ("strong", "weak"):
        out[setting] = [play(cells, s, setting) for s in range(seeds)]
    return path, len(cells), out


def level_key(path):
    base = os.path.basename(path)[:-4]
    story, level = base.rsplit("_", 1)
    return story, int(level)


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--seeds", type=int, default=4)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("files", nargs="+")
    a = ap.parse_args(argv)
    with multiprocessing.Pool(a.jobs) as pool:
        results = pool.map(play_file, [(f, a.seeds) for f in a.files])
    results.sort(key=lambda r: (["Forest", "Desert", "Icemount", "Swamp", "Ocean", "Volcano"].index(
        level_key(r[0])[0]), level_key(r[0])[1]))
    print("%-14s %5s  %-12s %-10s %-7s %-10s %s" % ("level", "cells", "strong won", "3 stars", "shots",
                                                     "weak won", "losses"))
    for path, n, out in results:
        st, wk = out["strong"], out["weak"]
        sw = sum(r["won"] for r in st)
        s3 = sum(r["stars"] == 3 for r in st)
        ww = sum(r["won"] for r in wk)
        shots = [r["shots"] for r in st if r["won"]]
        why = sorted(set(r["why"] for r in st + wk if not r["won"]))
        story, level = level_key(path)
        print("%-14s %5d  %d/%-10d %d/%-8d %-7s %d/%-8d %s" % (
            "%s %d" % (story, level), n, sw, len(st), s3, len(st),
            "%d-%d" % (min(shots), max(shots)) if shots else "-", ww, len(wk), ", ".join(why)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
