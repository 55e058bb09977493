#!/usr/bin/env python3
"""Chooses every shipped level among design variants by what the bot measures in the real game.

For each (variant, hardness) of design_levels.py it writes all 150 level sources, compiles
them with levelc, lets bubble-ark-bot play them (strong and weak settings, several seeds) and
keeps, per level, the variant that the strong setting wins on every seed with three stars on
at least one, whose weak win rate lies closest to the level's place on the difficulty curve.
With --player-seeds the player model's first-try rate is fitted instead (design_levels.
target_player_rate), the strong setting plays without props and may not win in under 8 shots.
With --confirm-seeds the choice and the next candidates nearest the target are played again on
fresh seeds and chosen by the pooled rate, since the nearest of many noisy rates is mostly a lucky
one. The chosen sources go to OUT (content/levels) as designed; the bot's figures go to the log:

    tools/levelc/tune_with_bot.py --bot build/tools/bot/bubble-ark-bot \\
        --levelc build/tools/levelc/levelc --assets build/assets --work /tmp/tune content/levels
"""
import argparse
import csv
import os
import shutil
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


def run_bot(bot, assets, root, seeds_strong, seeds_weak, jobs, bare_env, reuse=False, seeds_player=0):
    """The bot as shipped (a new player's prop stock, which it uses), and once more the
    strong setting without that stock when `bare_env` names the bot's switch for it: a level
    must be won without props too. With `seeds_player` the curve is the player model's (it
    plays without props) and the strong setting plays without props only."""
    figures = {}
    runs = [("strong", "strong", seeds_strong, None)]
    if seeds_player:
        runs = [("bare", "strong", seeds_strong, bare_env or "BA_BOT_NO_PROPS"),
                ("player", "player", seeds_player, None)]
    elif bare_env:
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
                fig = figures.setdefault(key, dict(strong=[], weak=[], bare=[], bareweak=[], player=[]))
                fig[name].append(row)
    return figures


def summary(fig):
    strong, bare = fig["strong"] or fig["bare"], fig["bare"]
    # The curve is measured without the prop stock when there is a run without it.
    weak = fig["bareweak"] or fig["weak"]
    return dict(bare_won=sum(int(r["won"]) for r in bare), bare_runs=len(bare),
                bare_three=sum(int(r["stars"]) == 3 for r in bare),
                bare_shots=max([int(r["shots"]) for r in bare] or [0]),strong_won=sum(int(r["won"]) for r in strong), strong_runs=len(strong),
                three=sum(int(r["stars"]) == 3 for r in strong),
                # the level test in CI plays the first two seeds
                three_first=sum(int(r["stars"]) == 3 for r in strong if int(r["seed"]) < 2),
                shots=max(int(r["shots"]) for r in strong),
                weak=sum(int(r["won"]) for r in weak) / float(max(1, len(weak))), weak_runs=len(weak),
                player=sum(int(r["won"]) for r in fig["player"]) / float(max(1, len(fig["player"]))),
                player_runs=len(fig["player"]),
                # the shortest win of the strong setting: a level it wins in a few shots is a trick, not a board
                quickest=min([int(r["shots"]) for r in strong if r["won"] == "1"] or [60]))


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


def bubbles(src):
    return sum(1 for v in playtest.parse(src).values())


def choose(candidates, story, level, max_shots=52):
    if candidates and candidates[0][2]["player_runs"]:
        return choose_for_player(candidates, story, level, max_shots)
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


def player_faults(c, max_shots):
    """What rules a candidate out for the player model's curve: stripes; the strong setting
    without props losing a seed, needing more than `max_shots`, winning in fewer than 8 shots
    or never reaching three stars (nor on the first two seeds, which the level test in CI plays);
    a level the player model never wins."""
    s = c[2]
    return (stripes(c[3]), s["bare_won"] < s["bare_runs"], s["quickest"] < 8, s["bare_three"] == 0,
            s["three_first"] == 0,
            s["player"] == 0, s["bare_shots"] > max_shots)


def choose_for_player(candidates, story, level, max_shots):
    """The player model's first-try rate nearest its target among the candidates without faults."""
    target = dl.target_player_rate(story, level)

    def key(c):
        s = c[2]
        return player_faults(c, max_shots) + (round(abs(s["player"] - target) * 10) / 10.0,
                                              abs(s["player"] - target), c[1], c[0])

    return min(candidates, key=key), target


# A first-try rate measured over a few seeds is this uncertain: candidates within it of the
# target are as good as each other for the curve, and the size decides among them.
RATE_SLACK = 0.15


def smooth_sizes(measured, chosen, max_shots):
    """Second pass: per story a straight line through the chosen boards' bubble counts, then
    for every level the candidate nearest that line among those without faults whose rate is
    within RATE_SLACK of the target, so that board sizes rise smoothly through the story."""
    out = dict(chosen)
    for story in dl.STORIES:
        levels = sorted(l for (st, l) in chosen if st == story)
        if len(levels) < 3:
            continue
        sizes = [bubbles(chosen[(story, l)][0][3]) for l in levels]
        n = float(len(levels))
        mx, my = sum(levels) / n, sum(sizes) / n
        slope = sum((x - mx) * (y - my) for x, y in zip(levels, sizes)) / max(1e-9, sum((x - mx) ** 2 for x in levels))
        for level in levels:
            line = my + slope * (level - mx)
            target = chosen[(story, level)][1]
            fine = [c for c in measured[(story, level)]
                    if not any(player_faults(c, max_shots)) and abs(c[2]["player"] - target) <= RATE_SLACK]
            if fine:
                out[(story, level)] = (min(fine, key=lambda c: (abs(bubbles(c[3]) - line), c[1], c[0])), target)
    return out


# Fresh seeds for the second measurement: far from the first run's 0, 1, 2 ...
CONFIRM_SEED_BASE = 1000
CONFIRM_CANDIDATES = 3


def confirm_rates(bot, assets, measured, chosen, seeds, jobs, max_shots, reuse=False):
    """A rate over 20 seeds is uncertain by about 11 points, and the candidate nearest its
    target among many is mostly the one whose seeds fell luckiest. So the choice and the next
    fault-free candidates nearest the target are played again by the player model on `seeds`
    fresh seeds, and the one whose pooled rate lies nearest the target is kept."""
    picks = {}
    for key, ((variant, hardness, s, src), target) in chosen.items():
        if not s["player_runs"]:
            continue
        others = sorted((c for c in measured[key] if not any(player_faults(c, max_shots)) and c[3] != src),
                        key=lambda c: abs(c[2]["player"] - target))
        picks[key] = [chosen[key][0]] + others[:CONFIRM_CANDIDATES - 1]
    by_root = {}
    for key, cands in picks.items():
        for c in cands:
            # the source lies in ROOT/src/<story>/, its compiled level in ROOT/xml/<story>/
            by_root.setdefault(os.path.dirname(os.path.dirname(os.path.dirname(c[3]))), []).append(key)
    for root, keys in sorted(by_root.items()):
        xml, out = os.path.join(root, "xml-confirm"), os.path.join(root, "report-confirm")
        if not (reuse and os.path.exists(os.path.join(out, "levels.csv"))):
            for story, level in keys:
                os.makedirs(os.path.join(xml, story), exist_ok=True)
                name = "%s_%d.xml" % (story, level)
                shutil.copyfile(os.path.join(root, "xml", story, name), os.path.join(xml, story, name))
            subprocess.run([bot, "--levels-dir", xml, "--seeds", str(seeds), "--seed-base", str(CONFIRM_SEED_BASE),
                            "--setting", "player", "--jobs", str(jobs), "--assets", assets, "--out", out,
                            "--quiet"], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(out, "levels.csv")) as f:
            rows = list(csv.DictReader(f))
        for key in keys:
            won = [int(r["won"]) for r in rows if (r["story"], int(r["level"])) == key]
            for c in picks[key]:
                if c[3].startswith(root + os.sep) and won and "player_first" not in c[2]:
                    s = c[2]
                    s["player_first"] = s["player"]
                    s["player"] = (s["player"] * s["player_runs"] + sum(won)) / float(s["player_runs"] + len(won))
                    s["player_runs"] += len(won)
    out = dict(chosen)
    for key, cands in picks.items():
        target = chosen[key][1]
        out[key] = (min(cands, key=lambda c: abs(c[2]["player"] - target)), target)
    return out


def write_choice(out_dir, story, level, variant, hardness, s, src, target):
    """Writes the chosen source into OUT/story as the design wrote it, and returns the bot's
    figures as a line for the log. The figures stay out of the source: they hold only for the
    bot and the game of the day, and the level report measures them again whenever asked."""
    note = ("%s %d: variant %d, hardness %d; the bot: strong won %d/%d, three stars %d/%d, at most %d shots,"
            " at least %d; strong without props won %d/%d, three stars %d; weak won %d%%, player model %d%%"
            " over %d seeds%s (aim %d%%)." % (
                story, level, variant, hardness, s["strong_won"], s["strong_runs"], s["three"], s["strong_runs"],
                s["shots"], s["quickest"], s["bare_won"], s["bare_runs"], s["bare_three"], round(100 * s["weak"]),
                round(100 * s["player"]), s["player_runs"],
                ", %d%% on the first ones" % round(100 * s["player_first"]) if "player_first" in s else "",
                round(100 * target)))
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
    ap.add_argument("--player-seeds", type=int, default=0,
                    help="measure the player model's first try over this many seeds and fit its curve")
    ap.add_argument("--confirm-seeds", type=int, default=0,
                    help="with --player-seeds: play the choice and the next candidates nearest the target again"
                         " on this many fresh seeds and keep the one whose pooled rate is nearest")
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
            last = "report-player" if a.player_seeds else ("report-bareweak" if a.bare_env else "report-weak")
            if a.select_only and not os.path.exists(os.path.join(a.work, "v%d_h%+d" % (variant, hardness),
                                                                 last, "levels.csv")):
                continue
            root, boards = write_variant(a.work, variant, hardness, a.levelc, a.stories, not (a.reuse and done), only)
            figures = run_bot(a.bot, a.assets, root, a.seeds, a.weak_seeds, a.jobs, a.bare_env, a.reuse,
                              a.player_seeds)
            for key, board in boards.items():
                if key in figures:
                    measured.setdefault(key, []).append((variant, hardness, summary(figures[key]), board))
            print("variant %d hardness %d measured" % (variant, hardness), flush=True)
    chosen = {key: choose(candidates, key[0], key[1], a.max_shots) for key, candidates in measured.items()}
    if a.player_seeds:
        chosen = smooth_sizes(measured, chosen, a.max_shots)
    if a.player_seeds and a.confirm_seeds:
        chosen = confirm_rates(a.bot, a.assets, measured, chosen, a.confirm_seeds, a.jobs, a.max_shots, a.reuse)
    for (story, level) in sorted(chosen, key=lambda k: (dl.STORIES.index(k[0]), k[1])):
        (variant, hardness, s, src), target = chosen[(story, level)]
        note = write_choice(a.out_dir, story, level, variant, hardness, s, src, target)
        print(note, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
