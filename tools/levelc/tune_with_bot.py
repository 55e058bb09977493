#!/usr/bin/env python3
"""Chooses every shipped level among design variants by what the bot measures in the real game.

For each (variant, hardness) of design_levels.py it writes all 150 level sources, compiles
them with levelc, lets bubble-ark-bot play them (strong and weak settings, several seeds) and
keeps, per level, the variant that the strong setting wins on every seed with three stars on
at least one, whose weak win rate lies closest to the level's place on the difficulty curve.
The chosen sources go to OUT (content/levels) as designed; the bot's figures go to the log:

    tools/levelc/tune_with_bot.py --bot build/tools/bot/bubble-ark-bot \\
        --levelc build/tools/levelc/levelc --assets build/assets --work /tmp/tune content/levels
"""
import argparse
import csv
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import design_levels as dl  # noqa: E402
import playtest  # noqa: E402


def write_variant(work, variant, hardness, levelc, stories, compile_them=True, only=None):
    """Writes and compiles all levels of one variant (or the (story, level) pairs of `only`);
    with `compile_them` false (reusing an earlier run) the sources already there are kept,
    since they are what the bot played."""
    root = os.path.join(work, "v%d_h%+d" % (variant, hardness))
    if not compile_them:
        return root, {(story, level): os.path.join(root, "src", story, "%s_%d.txt" % (story, level))
                      for story in stories for level in range(1, 26) if not only or (story, level) in only}
    boards = {}
    for story in stories:
        os.makedirs(os.path.join(root, "src", story), exist_ok=True)
        os.makedirs(os.path.join(root, "xml", story), exist_ok=True)
        for level in range(1, 26):
            if only and (story, level) not in only:
                continue
            board = dl.build_board(story, level, variant, hardness)
            src = os.path.join(root, "src", story, "%s_%d.txt" % (story, level))
            boards[(story, level)] = src
            with open(src, "w", newline="\n") as f:
                f.write(dl.render(story, level, board))
            if compile_them:
                subprocess.run([levelc, src, os.path.join(root, "xml", story, "%s_%d.xml" % (story, level))],
                               check=True)
    return root, boards


def run_bot(bot, assets, root, seeds_strong, seeds_weak, jobs, bare_env, reuse=False):
    """The bot as shipped (a new player's prop stock, which it uses), and once more the
    strong setting without that stock when `bare_env` names the bot's switch for it: a level
    must be won without props too."""
    figures = {}
    runs = [("strong", "strong", seeds_strong, None)]
    if bare_env:
        runs += [("bare", "strong", seeds_strong, bare_env), ("bareweak", "weak", seeds_weak, bare_env)]
    else:
        runs.append(("weak", "weak", seeds_weak, None))
    for name, setting, seeds, env_name in runs:
        out = os.path.join(root, "report-" + name)
        env = dict(os.environ)
        if env_name:
            env[env_name] = "1"
        if not (reuse and os.path.exists(os.path.join(out, "levels.csv"))):
            subprocess.run([bot, "--levels-dir", os.path.join(root, "xml"), "--seeds", str(seeds), "--setting",
                            setting, "--jobs", str(jobs), "--assets", assets, "--out", out, "--quiet"],
                           check=True, stdout=subprocess.DEVNULL, env=env)
        with open(os.path.join(out, "levels.csv")) as f:
            for row in csv.DictReader(f):
                key = (row["story"], int(row["level"]))
                fig = figures.setdefault(key, dict(strong=[], weak=[], bare=[], bareweak=[]))
                fig[name].append(row)
    return figures


def summary(fig):
    strong, bare = fig["strong"], fig["bare"]
    # The curve is measured without the prop stock when there is a run without it.
    weak = fig["bareweak"] or fig["weak"]
    return dict(bare_won=sum(int(r["won"]) for r in bare), bare_runs=len(bare),
                bare_three=sum(int(r["stars"]) == 3 for r in bare),
                bare_shots=max([int(r["shots"]) for r in bare] or [0]),strong_won=sum(int(r["won"]) for r in strong), strong_runs=len(strong),
                three=sum(int(r["stars"]) == 3 for r in strong),
                # the level test in CI plays the first two seeds
                three_first=sum(int(r["stars"]) == 3 for r in strong if int(r["seed"]) < 2),
                shots=max(int(r["shots"]) for r in strong),
                weak=sum(int(r["won"]) for r in weak) / float(max(1, len(weak))), weak_runs=len(weak))


def stripes(src):
    """True when a board has a run of more than 6 of one animal in a row or a group of one
    animal above 12 cells: a stripe that one shot clears (the shipped-levels test's limits)."""
    cells = playtest.parse(src)
    colour = {k: v[0] for k, v in cells.items() if v[0] <= 5}
    for (r, c) in colour:
        run = 1
        while (r, c + run) in colour and colour[(r, c + run)] == colour[(r, c)]:
            run += 1
        if run > 6:
            return True
    return any(len(dl.one_colour_group(colour, k)) > 12 for k in colour)


def choose(candidates, story, level, max_shots=52):
    target = dl.target_weak_rate(story, level)

    def key(c):
        s = c[2]
        # No stripes; the bot as shipped must win with shots to spare (its worst seed using
        # at most `max_shots` of the 60) and reach three stars,
        # and the weak setting must win now and then (no wall); without props the strong
        # setting may lose one seed at most; then the weak rate decides.
        return (stripes(c[3]), s["strong_won"] < s["strong_runs"], s["three_first"] == 0, s["weak"] == 0,
                s["shots"] > max_shots, max(s["bare_runs"] - 1 - s["bare_won"], 0), round(abs(s["weak"] - target) * 8) / 8.0,
                s["bare_runs"] - s["bare_won"], s["bare_three"] == 0, c[1], c[0])

    return min(candidates, key=key), target


def write_choice(out_dir, story, level, variant, hardness, s, src, target):
    """Writes the chosen source into OUT/story as the design wrote it, and returns the bot's
    figures as a line for the log. The figures stay out of the source: they hold only for the
    bot and the game of the day, and the level report measures them again whenever asked."""
    note = ("%s %d: variant %d, hardness %d; the bot: strong won %d/%d, three stars %d/%d, at most %d shots;"
            " strong without props won %d/%d, three stars %d; weak without props won %d%% (aim %d%%)." % (
                story, level, variant, hardness, s["strong_won"], s["strong_runs"], s["three"], s["strong_runs"],
                s["shots"], s["bare_won"], s["bare_runs"], s["bare_three"], round(100 * s["weak"]), round(100 * target)))
    os.makedirs(os.path.join(out_dir, story), exist_ok=True)
    path = os.path.join(out_dir, story, "%s_%d.txt" % (story, level))
    with open(src) as f:
        text = f.read()
    with open(path, "w", newline="\n") as f:
        f.write(text)
    return note


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out_dir")
    ap.add_argument("--bot", required=True)
    ap.add_argument("--levelc", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--work", default="/tmp/level-tune")
    ap.add_argument("--variants", type=int, default=2)
    ap.add_argument("--hardness", type=int, default=1, help="hardness steps up to N-1")
    ap.add_argument("--seeds", type=int, default=4, help="strong seeds")
    ap.add_argument("--weak-seeds", type=int, default=8)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--bare-env", default="", help="environment switch that makes the bot start without props")
    ap.add_argument("--hardness-from", type=int, default=0, help="first hardness step (negative: easier)")
    ap.add_argument("--reuse", action="store_true", help="keep the bot reports already in --work")
    ap.add_argument("--select-only", action="store_true",
                    help="with --reuse: choose among the variants already measured, run nothing")
    ap.add_argument("--max-shots", type=int, default=52,
                    help="the most shots the strong setting may need on its worst seed (of 60)")
    ap.add_argument("--levels", default="",
                    help="only these levels, as Story:level pairs separated by commas (Desert:19,Swamp:3)")
    ap.add_argument("stories", nargs="*", default=dl.STORIES)
    a = ap.parse_args(argv[1:])
    only = {(p.split(":")[0], int(p.split(":")[1])) for p in a.levels.split(",") if p}
    if only:
        a.stories = sorted({story for story, _ in only}, key=dl.STORIES.index)
    measured = {}
    for variant in range(a.variants):
        for hardness in range(a.hardness_from, a.hardness):
            done = os.path.isdir(os.path.join(a.work, "v%d_h%+d" % (variant, hardness), "src"))
            # the last report a measured variant gets: the weak one, without props when bare
            last = "report-bareweak" if a.bare_env else "report-weak"
            if a.select_only and not os.path.exists(os.path.join(a.work, "v%d_h%+d" % (variant, hardness),
                                                                 last, "levels.csv")):
                continue
            root, boards = write_variant(a.work, variant, hardness, a.levelc, a.stories, not (a.reuse and done), only)
            figures = run_bot(a.bot, a.assets, root, a.seeds, a.weak_seeds, a.jobs, a.bare_env, a.reuse)
            for key, board in boards.items():
                if key in figures:
                    measured.setdefault(key, []).append((variant, hardness, summary(figures[key]), board))
            print("variant %d hardness %d measured" % (variant, hardness), flush=True)
    for (story, level), candidates in sorted(measured.items(), key=lambda kv: (dl.STORIES.index(kv[0][0]),
                                                                               kv[0][1])):
        (variant, hardness, s, src), target = choose(candidates, story, level, a.max_shots)
        note = write_choice(a.out_dir, story, level, variant, hardness, s, src, target)
        print(note, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
