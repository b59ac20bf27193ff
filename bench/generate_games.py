#!/usr/bin/env python3
"""Generates self-play games of one build for the evaluation's fit.

The build plays itself at a fixed node count from the tuning openings
(bench/openings/tuning/RULE_SIZE.txt, game N from opening N modulo their
number), the first plies after the opening drawn among the near-equal root
lines of the brain's multi-line search (bench/tuning/selfplay.py), every
draw from the seed and the game's number: the same build, settings and seed
give the same games, in any order, on any number of machines.

The games run as tasks on dask.distributed: by default a local cluster of
one worker per core of this machine; with --scheduler ADDRESS on the
workers of that cluster, which may span many machines (each needs the brain
at the same path: a game checks its checksum before it starts). The results
file is the match runner's form, which bench/tune_evaluation.py reads: its
header records the settings, the brain's sha256 and the seed; each game is
written as it ends. Run the same command again after an interruption: the
games already in the file are kept and only the others are played. When all
the games asked for are in, the file is rewritten in game order with their
number and checksum in its header.

Example (as many games as wanted; a node count leaves the timing of other
work alone, but no timed match may run beside it):
  /usr/bin/python3 bench/generate_games.py --brain build/release/pbrain-vantrel --rule renju \\
      --nodes 20000 --games 20000 --seed 1 --results games/renju_20000_s1.jsonl

Needs dask.distributed (Debian: python3-distributed). Exit code 0 when every
game asked for is in the file, 2 when the run could not go on, 130 when
interrupted.
"""
import argparse
import logging
import os
import shlex
import sys
import tempfile
import zipfile

BENCH = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, BENCH)

from match.game import MatchError  # noqa: E402
from match.referee import CARO, CARO_EXACT, RULES  # noqa: E402
from match.runner import read_openings  # noqa: E402
from match_runner import openings_checksum, openings_name  # noqa: E402
from tuning import selfplay  # noqa: E402

TUNING_OPENINGS = os.path.join(BENCH, "openings", "tuning")


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--brain", required=True, help="the brain's command line")
    parser.add_argument("--info", action="append", default=[], metavar="LINE",
                        help="an INFO line (without INFO) sent after every START; repeatable")
    parser.add_argument("--rule", default="freestyle", choices=sorted(RULES))
    parser.add_argument("--size", type=int, default=15, choices=(15, 20))
    parser.add_argument("--openings", help="the openings file (default bench/openings/tuning/RULE_SIZE.txt)")
    parser.add_argument("--nodes", type=int, required=True, help="the node count of every move (INFO max_node)")
    parser.add_argument("--games", type=int, required=True, help="the games wanted in the file")
    parser.add_argument("--seed", type=int, required=True, help="the seed of the varied plies")
    parser.add_argument("--vary-plies", type=int, default=selfplay.Variety.plies,
                        help="plies after the opening drawn among near-equal lines (default %(default)s)")
    parser.add_argument("--vary-lines", type=int, default=selfplay.Variety.lines,
                        help="lines of the multi-line search, 2 to 10 (default %(default)s)")
    parser.add_argument("--vary-margin", type=int, default=selfplay.Variety.margin,
                        help="how far below the best line's score a drawn line may be (default %(default)s)")
    parser.add_argument("--vary-nodes", type=int, default=0,
                        help="the node count of the multi-line search (default the games' --nodes)")
    parser.add_argument("--hang-ms", type=int, default=60000, help="the silence that loses a game on time")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a dask scheduler (tcp://host:8786) whose workers play the games; "
                        "default a local cluster")
    parser.add_argument("--workers", type=int, default=0,
                        help="the local cluster's workers, one game each at a time (default one per core)")
    parser.add_argument("--results", required=True, help="the results file (resumed if it exists)")
    args = parser.parse_args(argv)
    if not 2 <= args.vary_lines <= 10:
        parser.error("--vary-lines is 2 to 10")
    return args


def default_openings(rule, size):
    name = {v: k for k, v in RULES.items()}[CARO if rule == CARO_EXACT else rule]
    return os.path.join(TUNING_OPENINGS, "%s_%d.txt" % (name, size))


def code_archive(directory):
    """A zip of the code a worker runs (match/, tuning/), for workers
    that do not have this checkout."""
    path = os.path.join(directory, "vantrel_selfplay.zip")
    with zipfile.ZipFile(path, "w") as archive:
        for package in ("match", "tuning"):
            for name in sorted(os.listdir(os.path.join(BENCH, package))):
                if name.endswith(".py"):
                    archive.write(os.path.join(BENCH, package, name), "%s/%s" % (package, name))
    return path


def connect(args):
    """(client, cluster or None)."""
    from distributed import Client, LocalCluster
    if args.scheduler:
        return Client(args.scheduler), None
    cluster = LocalCluster(n_workers=args.workers or os.cpu_count() or 1, threads_per_worker=1, processes=True,
                           dashboard_address=None, silence_logs=logging.ERROR)
    return Client(cluster), cluster


def run(args, out=print):
    rule = RULES[args.rule]
    openings_path = args.openings or default_openings(rule, args.size)
    command = shlex.split(args.brain)
    openings = read_openings(openings_path, args.size)
    variety = selfplay.Variety(args.vary_plies, args.vary_lines, args.vary_margin, args.vary_nodes)
    job = selfplay.SelfPlay(tuple(command), tuple(args.info), selfplay.brain_sha256(command), rule, args.size,
                            tuple(tuple(o) for o in openings), args.nodes, args.seed, variety, args.hang_ms)
    # What must not change when a run is resumed: every game depends on it.
    settings = {"generator": "self-play", "brain_sha256": job.brain_sha256, "info": args.info, "rule": rule,
                "size": args.size, "openings": openings_name(openings_path),
                "openings_crc32": openings_checksum(openings, args.size), "nodes": args.nodes, "seed": args.seed,
                "vary_plies": variety.plies, "vary_lines": variety.lines, "vary_margin": variety.margin,
                "vary_nodes": variety.nodes or args.nodes}
    results = selfplay.GamesFile(args.results, settings, {"brain": args.brain})
    done = results.load()
    todo = [n for n in range(args.games) if n not in done]
    out("%s %dx%d, %d openings from %s, %d nodes a move, seed %d: %d of %d games in %s, %d to play"
        % (args.rule, args.size, args.size, len(openings), openings_path, args.nodes, args.seed,
           args.games - len(todo), args.games, args.results, len(todo)))
    if todo:
        play(job, todo, done, results, args, out)
    complete = all(n in done for n in range(args.games))
    results.rewrite(done, complete=complete)
    ordered = [done[n] for n in sorted(done)]
    out(summary(ordered))
    out("games_sha256 %s" % selfplay.games_checksum(ordered))
    return 0 if complete else 2


def play(job, todo, done, results, args, out):
    from distributed import as_completed
    client, cluster = connect(args)
    futures = []
    try:
        with tempfile.TemporaryDirectory() as directory:
            client.upload_file(code_archive(directory))
        out("%d workers: %s" % (len(client.scheduler_info()["workers"]),
                                "the scheduler at " + args.scheduler if args.scheduler else "this machine"))
        shared = client.scatter(job, broadcast=True)
        futures = [client.submit(selfplay.play_numbered_game, shared, n, key="selfplay-%s-%d" % (job.seed, n),
                                 pure=False) for n in todo]
        for count, future in enumerate(as_completed(futures), 1):
            game = future.result()
            results.append(game)
            done[game["game"]] = game
            if count % 10 == 0 or count == len(todo):
                out("%d of %d played" % (count, len(todo)))
    except KeyboardInterrupt:
        out("Interrupted: the finished games are in %s; run the same command again to go on" % args.results)
        raise
    finally:
        client.cancel(futures)
        client.close()
        if cluster is not None:
            cluster.close()


def summary(games):
    wins = {"1-0": 0, "0-1": 0, "1/2-1/2": 0}
    reasons = {}
    for game in games:
        wins[game["result"]] += 1
        reasons[game["reason"]] = reasons.get(game["reason"], 0) + 1
    distinct = len({game["moves"] for game in games})
    return ("Games: %d (%d distinct): black %d, white %d, drawn %d; %s"
            % (len(games), distinct, wins["1-0"], wins["0-1"], wins["1/2-1/2"],
               ", ".join("%s %d" % item for item in sorted(reasons.items()))))


def main(argv=None):
    args = parse_arguments(argv)
    try:
        return run(args, out=lambda line: print(line, flush=True))
    except (MatchError, OSError) as error:
        print("generate_games: %s" % error, file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        return 130


if __name__ == "__main__":
    sys.exit(main())
