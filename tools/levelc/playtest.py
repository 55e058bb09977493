#!/usr/bin/env python3
"""Rough play-through of level sources by a greedy player, for tuning the designs.

It models the board rules (matching by first code, cracked ice thawing, the hold test, needle
pops, swirl swallows, frozen balls at start and on landing), the launcher (colours drawn from
the lowest rows up, 60 bubbles) and the board's descent against the red line, but not the
shot's flight: any empty cell that the open space below the board reaches through empty
cells counts as a target. Bombs are not timed. The result is an estimate, not a proof:

    tools/levelc/playtest.py content/levels/Volcano/*.txt
"""
import random
import sys

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from design_levels import neighbours, row_width  # noqa: E402

LETTERS = "BDKCRP"
SPECIALS = {"po": [6], "tb": [7], "fr": [10], "nd": [11], "sw": [12]}


def parse(path):
    lines = [l.rstrip("\n") for l in open(path)]
    grid = []
    in_board = False
    bottom = 0
    for l in lines:
        s = l.strip()
        if not s or s.startswith("#"):
            continue
        if in_board:
            grid.append(s.split())
        elif s == "board":
            in_board = True
        elif s.startswith("bottom"):
            bottom = int(s.split()[1])
    cells = {}
    n = len(grid)
    for i, toks in enumerate(grid):
        r = bottom + n - 1 - i
        for c, t in enumerate(toks):
            if t == ".":
                continue
            if t in SPECIALS:
                cells[(r, c)] = list(SPECIALS[t])
            elif t.startswith("("):
                cells[(r, c)] = [int(x) for x in t[1:-1].split(",")]
            else:
                shell = {"": 9, "*": 8, "#": 13}[t[1:]]
                cells[(r, c)] = [LETTERS.index(t[0]), shell]
    return cells


def is_colour(v):
    return 0 <= v[0] <= 5


class Board:
    def __init__(self, cells):
        self.cells = cells
        self.top = max(r for r, _ in cells)  # the ceiling sits above it for the whole level
        for (r, c), v in list(cells.items()):
            if v == [10]:
                for n in neighbours(r, c):
                    w = cells.get(n)
                    if w and len(w) == 2 and w[1] == 9:
                        w[1] = 8

    def lowest(self):
        return min((r for r, _ in self.cells), default=None)

    def held(self):
        seen = set()
        queue = [(self.top + 1, c) for c in range(9)]
        while queue:
            r, c = queue.pop()
            if r % 2 == 1 and c == 8:
                continue
            for n in neighbours(r, c):
                if n[0] <= self.top and n in self.cells and n not in seen:
                    seen.add(n)
                    queue.append(n)
        return seen

    def drop_loose(self):
        held = self.held()
        loose = [k for k in self.cells if k not in held]
        for k in loose:
            del self.cells[k]
        return len(loose)

    def candidates(self):
        out = []
        for r in range(0, self.top + 1):
            for c in range(9):
                v = self.cells.get((r, c))
                if v and is_colour(v) and v[0] not in out:
                    out.append(v[0])
                    if len(out) == 4:
                        return out
        return out

    def targets(self):
        # Empty cells the open space under the board reaches through empty cells.
        low = self.lowest()
        if low is None:
            return []
        open_cells = set()
        queue = [(low, c) for c in range(row_width(low)) if (low, c) not in self.cells]
        queue += [(low - 1, c) for c in range(row_width(low - 1))] if low > 0 else []
        open_cells.update(queue)
        while queue:
            r, c = queue.pop()
            for n in neighbours(r, c):
                if n[0] > self.top or n[0] < 0 or n in open_cells or n in self.cells:
                    continue
                open_cells.add(n)
                queue.append(n)
        return [e for e in open_cells
                if e[0] >= 0 and any(n in self.cells for n in neighbours(*e))]

    def land(self, colour, e, commit=True):
        """Returns the number of cells removed (matched + dropped)."""
        cells = self.cells if commit else {k: list(v) for k, v in self.cells.items()}
        saved = self.cells
        self.cells = cells
        around = [n for n in neighbours(*e) if n in cells]
        shot = [colour, 9]
        if any(cells[n][-1] == 10 for n in around):
            shot[1] = 8
        cells[e] = shot
        group = [e]
        seen = {e}
        i = 0
        while i < len(group):
            for n in neighbours(*group[i]):
                if n[0] <= self.top and n in cells and n not in seen and cells[n][0] == colour:
                    seen.add(n)
                    group.append(n)
            i += 1
        removed = 0
        if len(group) >= 3:
            for k in group:
                if cells[k][-1] == 8:
                    cells[k][-1] = 9
                else:
                    del cells[k]
                    removed += 1
            removed += self.drop_loose()
        elif any(cells[n][-1] == 11 for n in around):
            del cells[e]
        elif any(cells[n][-1] == 12 for n in around):
            del cells[e]
        self.cells = saved if not commit else cells
        return removed


def play(path, seed):
    board = Board(parse(path))
    rng = random.Random(seed)
    shots = 60
    # A board whose lowest bubble starts above y 770 rushes down until it is under 660; then
    # it crawls at 16 px/s above y 450 and 8 px/s below. A shot with its landing takes
    # about 1.3 s.
    start = 627.5 + 49.51 * board.lowest()
    offset = min(0.0, 655.0 - start) if start > 770 else 0.0
    queue = []
    for shot in range(shots + 1):
        if not board.cells:
            return True, shot
        low = board.lowest()
        y = 627.5 + 49.51 * low + offset
        if y <= 230:
            return False, shot
        offset -= 1.3 * (16 if y > 450 else 8)
        cand = board.candidates()
        if not cand:
            return False, shot
        while len(queue) < 2:
            queue.append(rng.choice(cand))
        colour = queue.pop(0)
        if colour not in cand:
            colour = rng.choice(cand)
        targets = board.targets()
        if not targets:
            return False, shot
        best = max(targets, key=lambda e: (board.land(colour, e, commit=False),
                                           sum(1 for n in neighbours(*e)
                                               if n in board.cells and board.cells[n][0] == colour),
                                           -e[0], -e[1]))
        board.land(colour, best)
    return False, shots


def main(paths):
    for path in paths:
        results = [play(path, seed) for seed in range(8)]
        wins = [s for ok, s in results if ok]
        print("%-50s won %d/8%s" % (path, len(wins), "  shots %d-%d" % (min(wins), max(wins)) if wins else ""))


if __name__ == "__main__":
    main(sys.argv[1:])
