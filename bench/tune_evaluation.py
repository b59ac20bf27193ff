#!/usr/bin/env python3
"""Fits the strong profile's evaluation weights to the results of Vantrel's
own games and writes them as search/tuned_weights.h.

The games are match-runner results files (bench/tuning/games/*.jsonl, made by
the commands in bench/tuning/README.md). vantrel-eval-features replays them
and prints the features of every quiet position for the side to move; a
fifth of the openings (by a hash of the opening's moves) is held out with
every game played from them: both games of a pair, and the games of each
node-count file, replay the same openings, so a split by game would test
the fit on games it has nearly seen. Per rule: the scale K of the designed
evaluation first, so that sigmoid(eval / K) predicts the result best, then
the weights at that scale by logistic regression
(bench/tuning/logistic_fit.py, its ridge cross-validated over openings too),
in renju per colour to move. A set is written only when its held-out log
loss beats the designed weights'; the header records the games, the
positions, both losses and this command.

Usage: /usr/bin/python3 bench/tune_evaluation.py --tool build/tune/bench/vantrel-eval-features
       [--games bench/tuning/games] [--out search/tuned_weights.h]
Needs numpy (Debian: python3-numpy).
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import zlib

import numpy as np

BENCH = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, BENCH)

from match.make_openings import canonical  # noqa: E402
from match.notation import format_moves, parse_moves  # noqa: E402
from match.runner import read_openings  # noqa: E402
from tuning import eval_form  # noqa: E402
from tuning.logistic_fit import fit_scale, fit_weights, log_loss  # noqa: E402

INFO_RULES = {0: "freestyle", 1: "standard", 4: "renju", 8: "caro", 9: "caro-exact"}
BLACK_SCORE = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}
# Games that ended by the board's own play; a crash or a late reply says
# nothing about the position.
KEPT_REASONS = ("five", "foul", "draw")
HOLDOUT_PARTS = 5  # one opening in five is held out
STATUS_FOUR_THREE, STATUS_OPEN_FOUR = 8, 9
OPENINGS_DIR = os.path.join(BENCH, "openings")


def read_games(directory):
    """{(rule, size): [(id, black_score, opening_length, moves)]}, each
    distinct game once; the id is game_id()'s."""
    games, seen = {}, set()
    for path in sorted(glob.glob(os.path.join(directory, "*.jsonl"))):
        with open(path) as f:
            rows = [json.loads(line) for line in f if line.strip()]
        settings = rows[0]["match"]
        rule, size = INFO_RULES[settings["rule"]], settings["size"]
        for row in rows[1:]:
            if row["reason"] not in KEPT_REASONS or (rule, row["moves"]) in seen:
                continue
            seen.add((rule, row["moves"]))
            moves = parse_moves(row["moves"], size)
            games.setdefault((rule, size), []).append(
                (game_id(moves, row["opening_length"], size), BLACK_SCORE[row["result"]], row["opening_length"],
                 moves))
    return games


def game_id(moves, opening_length, size):
    """The game's own moves name it, the opening's first, then a colon and
    the rest ("h8i9j10:k11..."): the held-out fifth does not change when
    files are renamed or games added, and every row of the tool's output
    tells its opening."""
    return "%s:%s" % (format_moves(moves[:opening_length], size), format_moves(moves[opening_length:], size))


def opening_of(row):
    """The opening of a row of the tool's output, in the notation."""
    return row["game"].split(":", 1)[0]


def match_openings_played(games, openings_dir=OPENINGS_DIR):
    """{(rule, size): (match openings file, [openings])}: the games that
    were played from an opening of the match runner's default file for their
    rule and size, or from an image of one under the board's symmetries."""
    found = {}
    for (rule, size), group in sorted(games.items()):
        # Caro with exactly five plays from caro's file, as in the runner.
        path = os.path.join(openings_dir, "%s_%d.txt" % ("caro" if rule == "caro-exact" else rule, size))
        if not os.path.exists(path):
            continue
        matched = {canonical(opening, size) for opening in read_openings(path, size)}
        hits = [format_moves(moves[:length], size) for _, _, length, moves in group
                if canonical(moves[:length], size) in matched]
        if hits:
            found[(rule, size)] = (path, hits)
    return found


def features(tool, rule, size, games, options=()):
    lines = ["%s %g %d %s" % (gid, score, skip, " ".join("%d %d" % m for m in moves))
             for gid, score, skip, moves in games]
    out = subprocess.run([tool, rule, str(size), *options], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, check=True).stdout
    return eval_form.read_rows(out.splitlines())


def matrix(rows):
    return np.array([[row.get(c, 1) if c != "bias" else 1 for c in eval_form.COLUMNS] for row in rows], dtype=float)


def to_set(theta, designed, rule, black_to_move, scale):
    """The fitted vector as the header's integer set, in 1/scale units;
    statuses the quiet positions never show keep their designed weights."""
    n = eval_form.STATUS_COUNT
    units = [int(round(v * scale)) for v in theta]
    own = [0] + units[:n - 1]
    opp = [0] + [-v for v in units[n - 1:2 * (n - 1)]]
    for s in (STATUS_OPEN_FOUR, eval_form.STATUS_FIVE):
        own[s], opp[s] = designed.own[s] * scale, designed.opponent[s] * scale
    blocking = list(own)
    for s in (STATUS_FOUR_THREE, STATUS_OPEN_FOUR):
        blocking[s] = designed.own_blocking[s] * scale
    own_stone, opp_stone, bonus = units[-3], -units[-2], units[-1]
    return eval_form.TunedSet(own + blocking + opp + [own_stone, opp_stone, bonus])


def holdout_part(row):
    """The fifth the row's opening falls in; fifth 0 is held out."""
    return zlib.crc32(("holdout:" + opening_of(row)).encode()) % HOLDOUT_PARTS


def held_out(row):
    return holdout_part(row) == 0


def rule_scale(rows, rule, designed):
    """K of the designed evaluation over the rule's fitted positions, both
    colours: one scale per rule, so that the colours' fitted evaluations,
    which the search sets against each other ply by ply, share their units."""
    train = [r for r in rows if not held_out(r)]
    return fit_scale([designed.evaluate(r, rule) for r in train], [r["result"] for r in train])


def fit_group(name, rows, rule, black_to_move, designed, scale_units, k, today=None):
    """Fits one set; today is the set the engine is built with for the rule
    and colour (None: the designed weights), whose held-out loss is reported
    beside the fit's."""
    train = [r for r in rows if not held_out(r)]
    test = [r for r in rows if held_out(r)]
    y_train = [r["result"] for r in train]
    theta0 = designed.vector(rule, black_to_move)
    # Own threats count for the side to move, the opponent's against it;
    # renju's foul points (status 1, black's only) may go either way.
    signs = [0] + [1] * (eval_form.STATUS_COUNT - 2) + [0] + [-1] * (eval_form.STATUS_COUNT - 2) + [1, -1, 0]
    theta, ridge, free, kkt = fit_weights(matrix(train), y_train, [opening_of(r) for r in train], theta0, k, signs)
    tuned = to_set(theta, designed, rule, black_to_move, scale_units)
    y_test = [r["result"] for r in test]
    before = log_loss([designed.evaluate(r, rule) for r in test], y_test, k)
    after = log_loss([tuned.evaluate(r, scale_units) for r in test], y_test, k)
    current = before if today is None else log_loss([today.evaluate(r, scale_units) for r in test], y_test, k)
    games = len({r["game"] for r in rows})
    openings = {opening_of(r) for r in rows}
    held_openings = {opening_of(r) for r in test}
    report = {"name": name, "games": games, "positions": len(rows), "train": len(train), "test": len(test),
              "scale": k, "ridge": ridge, "before": before, "today": current, "after": after, "kkt": kkt,
              "set": tuned}
    print("%s: %d games from %d openings (%d held out), %d quiet positions (%d fitted, %d held out); "
          "K = %.1f, ridge %g" % (name, games, len(openings), len(held_openings), len(rows), len(train), len(test),
                                  k, ridge))
    print("  held-out log loss: designed %.5f, today's %.5f, tuned %.5f (%s than today's; %s)" %
          (before, current, after, "better" if after < current else "NOT better",
           "written" if after < before else "not better than designed: not written"))
    print("  optimality conditions: no weight can gain more than %.1e by moving within its sign" % kkt)
    for column, start, fitted, is_free in zip(eval_form.COLUMNS, theta0, theta, free):
        if is_free:
            print("    %-10s %9.3f -> %9.3f" % (column, start, fitted))
    return report


def c_list(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def write_header(path, reports, command):
    out = ["// Generated by bench/tune_evaluation.py from Vantrel's own games: do not edit.",
           "// Rebuild with (one line):",
           "//   " + command[0],
           "//     " + command[1],
           "// Each set: the strong profile's evaluation weights for a rule (and colour to",
           "// move), fitted on the quiet positions of the games from four fifths of the",
           "// openings; the log loss of sigmoid(eval / K) on the games from the held-out",
           "// fifth is given for the designed weights and for these. Weights in",
           "// 1/TUNED_WEIGHT_SCALE units.",
           "#pragma once", "", '#include "search/eval_weights.h"', "", "namespace vantrel {", ""]
    table = {}
    for (rule, colour), r in sorted(reports.items()):
        if r["after"] >= r["before"]:
            continue
        name = "TUNED_" + r["name"].upper().replace("-", "_").replace(" ", "_")
        s = r["set"]
        out += ["// %s: %d games, %d quiet positions (%d fitted, %d held out), K = %.1f, ridge %g;" %
                (r["name"], r["games"], r["positions"], r["train"], r["test"], r["scale"], r["ridge"]),
                "// held-out log loss %.5f designed, %.5f tuned." % (r["before"], r["after"]),
                "inline constexpr TunedEvalWeights %s = {" % name,
                "    %s," % c_list(s.own), "    %s," % c_list(s.own_blocking), "    %s," % c_list(s.opponent),
                "    %d, %d, %d};" % (s.own_stone, s.opponent_stone, s.side_to_move), ""]
        for side in ((0, 1) if colour is None else (0 if colour else 1,)):
            table[(rule, side)] = name
    rows = []
    for rule in eval_form.RULES:
        rows.append("    {%s}," % ", ".join("&" + table[(rule, side)] if (rule, side) in table else "nullptr"
                                          for side in (0, 1)))
    out += ["// Indexed by rule (Rule's order) and colour to move (black first); null: the",
            "// rule keeps the designed weights.",
            "inline constexpr const TunedEvalWeights* TUNED_WEIGHTS[RULE_GAMES][PLAYERS] = {"] + rows + [
            "};", "", "}  // namespace vantrel", ""]
    with open(path, "w") as f:
        f.write("\n".join(out))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tool", required=True, help="the vantrel-eval-features binary")
    parser.add_argument("--games", default="bench/tuning/games", help="a directory of results files")
    parser.add_argument("--out", default="search/tuned_weights.h")
    args = parser.parse_args()
    designed = eval_form.DesignedWeights()
    scale_units = eval_form.weight_scale()
    reports = {}
    today = eval_form.read_tuned(args.out) if os.path.exists(args.out) else {}
    all_games = read_games(args.games)
    clashes = match_openings_played(all_games)
    if clashes:
        sys.exit("\n".join("%s %d: %d games played from openings of %s, e.g. %s"
                           % (rule, size, len(hits), path, hits[0]) for (rule, size), (path, hits) in clashes.items()) +
                 "\nTuning games are played from bench/openings/tuning/ (the runner's --openings), so that the "
                 "matches that prove the weights play openings the fit has never seen.")
    for (rule, size), games in sorted(all_games.items()):
        rows = features(args.tool, rule, size, games)
        wrong = [r for r in rows if designed.evaluate(r, rule) != r["eval_designed"]]
        if wrong:
            sys.exit("the designed form differs from evaluate() on %d positions, e.g. %s" % (len(wrong), wrong[0]))
        label = rule if size == 15 else "%s %d" % (rule, size)
        k = rule_scale(rows, rule, designed)
        if rule == "renju":
            for black_to_move, colour in ((True, "black"), (False, "white")):
                group = [r for r in rows if bool(r["black_to_move"]) == black_to_move]
                reports[(rule, black_to_move)] = fit_group("%s %s" % (label, colour), group, rule, black_to_move,
                                                           designed, scale_units, k, today.get((rule, black_to_move)))
        else:
            reports[(rule, None)] = fit_group(label, rows, rule, None, designed, scale_units, k,
                                              today.get((rule, True)))
    command = ("/usr/bin/python3 bench/tune_evaluation.py --tool build/tune/bench/vantrel-eval-features",
               "--games %s --out %s" % (args.games, args.out))
    write_header(args.out, reports, command)
    print("wrote", args.out)


if __name__ == "__main__":
    main()
