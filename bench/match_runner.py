#!/usr/bin/env python3
"""Plays two Vantrel brains against each other and says which is stronger.

Pairs of games from a file of balanced openings, colours swapped within each
pair, two games at a time; every game judged by an independent referee
(fives and renju fouls by the rule, illegal replies, crashes, late replies)
and written to the results file as it ends; after every pair the wins,
draws and losses of the first brain, the Elo difference with its 95% error
bar and the sequential test's log-likelihood ratio on game pairs. The match
stops when the test decides or after --games games; run the same command
again to resume an interrupted match from its results file.

It plays Vantrel builds only: the referee follows Vantrel's reading of the
rules and of the protocol (BOARD for a brain's first move, an unknown INFO
key taken in silently), which another engine need not share.

Example (the designed search against a build under test, 20,000 nodes a move):
  bench/match_runner.py --first build/new/pbrain-vantrel --second build/old/pbrain-vantrel \\
      --rule freestyle --size 15 --nodes 20000 --results new-vs-old.jsonl

Exit code: 0 once played (H1, H0 or undecided are printed), 2 when the
match could not be played.
"""
import argparse
import os
import shlex
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from match.game import Limits, MatchError, Player  # noqa: E402
from match.notation import format_moves  # noqa: E402
from match.referee import CARO, CARO_EXACT, RULES  # noqa: E402
from match.runner import Match, read_openings  # noqa: E402
from match.stats import Sprt  # noqa: E402

OPENINGS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openings")


def default_openings(rule, size):
    """The match file of the rule and size: bench/openings/tuning/ holds the
    tuning games' openings, which matches must not play."""
    # Caro with exactly five starts from caro's openings.
    name = {v: k for k, v in RULES.items()}[CARO if rule == CARO_EXACT else rule]
    return os.path.join(OPENINGS_DIR, "%s_%d.txt" % (name, size))


def openings_name(path):
    """The openings file as the results file names it: its path within
    bench/openings ("tuning/renju_15.txt" is not "renju_15.txt"), or its
    name alone for a file elsewhere."""
    relative = os.path.relpath(os.path.abspath(path), OPENINGS_DIR)
    return os.path.basename(path) if relative.startswith(os.pardir) else relative


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--first", required=True, help="the first brain's command line (its view is reported)")
    parser.add_argument("--second", required=True, help="the second brain's command line")
    parser.add_argument("--first-info", action="append", default=[], metavar="LINE",
                        help="an INFO line (without INFO) sent to the first brain after every START; repeatable")
    parser.add_argument("--second-info", action="append", default=[], metavar="LINE",
                        help="the same for the second brain")
    parser.add_argument("--rule", default="freestyle", choices=sorted(RULES))
    parser.add_argument("--size", type=int, default=15, choices=(15, 20))
    parser.add_argument("--openings", help="the openings file (default the match file bench/openings/RULE_SIZE.txt; "
                        "tuning games play bench/openings/tuning/RULE_SIZE.txt)")
    limit = parser.add_mutually_exclusive_group(required=True)
    limit.add_argument("--nodes", type=int, help="a fixed node count per move (INFO max_node)")
    limit.add_argument("--match-ms", type=int, help="a match clock per brain (timeout_match and time_left)")
    limit.add_argument("--turn-ms", type=int, help="a time per move (timeout_turn)")
    parser.add_argument("--turn-cap-ms", type=int, default=0, help="with --match-ms: timeout_turn as well")
    parser.add_argument("--tolerance-ms", type=int, default=200,
                        help="how late a reply may be before it loses (with --match-ms: over the whole game)")
    parser.add_argument("--hang-ms", type=int, default=60000, help="with --nodes: the silence that loses on time")
    parser.add_argument("--memory-mb", type=int, default=0, help="INFO max_memory, if given")
    parser.add_argument("--games", type=int, default=1000, help="the most games played (pairs: rounded up to even)")
    parser.add_argument("--concurrency", type=int, default=2,
                        help="games played at a time (a timed match runs alone: two games use both cores)")
    parser.add_argument("--elo0", type=float, default=0.0)
    parser.add_argument("--elo1", type=float, default=10.0)
    parser.add_argument("--alpha", type=float, default=0.05)
    parser.add_argument("--beta", type=float, default=0.05)
    parser.add_argument("--results", required=True, help="the results file, one game a line (resumed if it exists)")
    return parser.parse_args(argv)


def main(argv=None):
    args = parse_arguments(argv)
    rule = RULES[args.rule]
    openings_path = args.openings or default_openings(rule, args.size)
    limits = Limits(nodes=args.nodes or 0, turn_ms=args.turn_ms or args.turn_cap_ms, match_ms=args.match_ms or 0,
                    tolerance_ms=args.tolerance_ms, hang_ms=args.hang_ms, memory_bytes=args.memory_mb * 1024 * 1024)
    first = Player(shlex.split(args.first), args.first_info)
    second = Player(shlex.split(args.second), args.second_info)
    concurrency = max(1, args.concurrency)
    try:
        openings = read_openings(openings_path, args.size)
        # What must not change when a match is resumed; pair N plays opening
        # N, so the openings themselves too.
        settings = {"first": args.first, "first_info": args.first_info, "second": args.second,
                    "second_info": args.second_info, "rule": rule, "size": args.size,
                    "openings": openings_name(openings_path), "openings_crc32": openings_checksum(openings, args.size),
                    "nodes": limits.nodes, "turn_ms": limits.turn_ms, "match_ms": limits.match_ms,
                    "tolerance_ms": limits.tolerance_ms, "concurrency": concurrency}
        sprt = Sprt(args.elo0, args.elo1, args.alpha, args.beta)
        match = Match(first, second, openings, args.size, rule, limits, args.results, settings, sprt,
                      args.games, concurrency, out=lambda line: print(line, flush=True))
        print("%s %dx%d, %d openings from %s, %s, %d %s at a time"
              % (args.rule, args.size, args.size, len(openings), openings_path, describe(limits), concurrency,
                 "game" if concurrency == 1 else "games"), flush=True)
        if not limits.nodes:
            print("A timed match: nothing else should run on this machine while it plays (%d at a time on %s "
                  "cores)" % (concurrency, os.cpu_count() or "?"), flush=True)
        match.run()
    except (MatchError, OSError) as error:
        print("match_runner: %s" % error, file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        return 130
    return 0


def openings_checksum(openings, size):
    return zlib.crc32(" ".join(format_moves(opening, size) for opening in openings).encode())


def describe(limits):
    if limits.nodes:
        return "%d nodes a move" % limits.nodes
    if limits.match_ms:
        cap = ", at most %d ms a move (+%d ms)" % (limits.turn_ms, limits.tolerance_ms) if limits.turn_ms else ""
        return "%d ms a game (+%d ms a game)%s" % (limits.match_ms, limits.tolerance_ms, cap)
    return "%d ms a move (+%d ms)" % (limits.turn_ms, limits.tolerance_ms)


if __name__ == "__main__":
    sys.exit(main())
