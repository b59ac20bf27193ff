#!/usr/bin/env python3
"""Makes the match runner's balanced openings for one rule and board size.

Each candidate is a few stones (--min-stones to --max-stones, black first)
placed at random within --radius of the centre, with no five and no renju
foul, and new under the board's eight symmetries. The brain searches it at
a fixed node count (INFO max_node) with the designed profile, as the side
to move; the candidate is kept when the last finished iteration's score
(the `MESSAGE depth D score S ...` line) is within --threshold of even.
Random numbers come from --seed, and the search is node-limited, so the
same command with the same brain writes the same file.

Usage: make_openings.py BRAIN RULE SIZE COUNT OUT [options]
"""
import argparse
import os
import random
import re
import shlex
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from match.brain import Brain  # noqa: E402
from match.notation import format_moves  # noqa: E402
from match.referee import RENJU, RULES, Board, is_foul  # noqa: E402

SCORE_LINE = re.compile(r"^MESSAGE depth (\d+) score (-?\d+) ")
SEARCH_WAIT_S = 120.0
# How many candidates may be tried for each opening kept before giving up.
TRIES_PER_OPENING = 50


def symmetries(moves, size):
    """The eight images of a set of points under the square's symmetries."""
    last = size - 1
    maps = [lambda x, y: (x, y), lambda x, y: (last - x, y), lambda x, y: (x, last - y),
            lambda x, y: (last - x, last - y), lambda x, y: (y, x), lambda x, y: (last - y, x),
            lambda x, y: (y, last - x), lambda x, y: (last - y, last - x)]
    return [[f(x, y) for x, y in moves] for f in maps]


def canonical(moves, size):
    """The same key for every symmetric image of the same stones, per colour."""
    keys = []
    for image in symmetries(moves, size):
        keys.append((tuple(sorted(image[0::2])), tuple(sorted(image[1::2]))))
    return min(keys)


def candidate(rng, size, rule, count, radius):
    """Random stones near the centre that end nothing; None if a stone would."""
    board = Board(size, rule)
    centre = size // 2
    while len(board.moves) < count:
        x = centre + rng.randint(-radius, radius)
        y = centre + rng.randint(-radius, radius)
        if not board.is_free(x, y):
            continue
        if rule == RENJU and board.to_move() == 1 and is_foul(board, x, y):
            return None
        if board.play(x, y) is not None:
            return None
    return board.moves


def score(brain, moves, size, rule, nodes, profile):
    """The designed search's score for the side to move, or None if it
    finished no iteration (a forced answer)."""
    lines = ["START %d" % size]
    brain.send(*lines)
    answer, _ = brain.reply(time.monotonic() + SEARCH_WAIT_S)
    if answer.upper() != "OK":
        raise SystemExit("the brain refused START %d: %s" % (size, answer))
    to_move = len(moves) % 2
    board_lines = ["%d,%d,%d" % (x, y, 1 if i % 2 == to_move else 2) for i, (x, y) in enumerate(moves)]
    brain.send("INFO rule %d" % rule, "INFO max_node %d" % nodes, "INFO timeout_turn 1000000000",
               "INFO timeout_match 1000000000", "INFO time_left 1000000000", "INFO search_profile %s" % profile,
               "BOARD", *board_lines, "DONE")
    brain.reply(time.monotonic() + SEARCH_WAIT_S)
    found = None
    for message in brain.messages:
        match = SCORE_LINE.match(message)
        if match:
            found = int(match.group(2))
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("brain", help="the brain's command line")
    parser.add_argument("rule", choices=sorted(RULES))
    parser.add_argument("size", type=int)
    parser.add_argument("count", type=int)
    parser.add_argument("out")
    parser.add_argument("--nodes", type=int, default=50000)
    parser.add_argument("--threshold", type=int, default=40, help="the largest |score| kept (the brain's units)")
    parser.add_argument("--min-stones", type=int, default=3)
    parser.add_argument("--max-stones", type=int, default=6)
    parser.add_argument("--radius", type=int, default=3)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--profile", default="designed")
    args = parser.parse_args(argv)
    rule = RULES[args.rule]
    rng = random.Random("%d %s %d" % (args.seed, args.rule, args.size))
    seen, kept, tried = set(), [], 0
    brain = Brain(shlex.split(args.brain))
    try:
        while len(kept) < args.count and tried < TRIES_PER_OPENING * args.count:
            moves = candidate(rng, args.size, rule, rng.randint(args.min_stones, args.max_stones), args.radius)
            if moves is None or canonical(moves, args.size) in seen:
                continue
            seen.add(canonical(moves, args.size))
            tried += 1
            value = score(brain, moves, args.size, rule, args.nodes, args.profile)
            if value is not None and abs(value) <= args.threshold:
                kept.append((format_moves(moves, args.size), value))
    finally:
        brain.close()
    command = " ".join(shlex.quote(a) for a in ["bench/match/make_openings.py"] + (argv or sys.argv[1:]))
    with open(args.out, "w") as out:
        out.write("# %s %dx%d: %d openings of %d-%d stones within %d of the centre, kept from %d tried where\n"
                  % (args.rule, args.size, args.size, len(kept), args.min_stones, args.max_stones, args.radius, tried))
        out.write("# the %s search at %d nodes scores the side to move within %d of even.\n"
                  % (args.profile, args.nodes, args.threshold))
        out.write("# Made by: %s\n" % command)
        out.write("# opening (players' notation)  score for the side to move\n")
        for moves, value in kept:
            out.write("%s %d\n" % (moves, value))
    print("%s: kept %d of %d tried" % (args.out, len(kept), tried))
    return 0 if len(kept) == args.count else 1


if __name__ == "__main__":
    sys.exit(main())
