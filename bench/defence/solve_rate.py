#!/usr/bin/env python3
"""The defence suite's solve rate: how many of its positions a brain defends.

Each position goes to the brain as a manager would send it: START, the
limits (INFO timeout_turn, or INFO max_node for a fixed node count), INFO
rule, BOARD with the stones so far, DONE. A position is solved when the
long search (vantrel-defence at the suite's node count) does not score the
brain's move as a decided loss. Verdicts are cached in RULE.verdicts.txt
beside the suite under the classifying tool's id, so a move classified once
is not searched again; the brain's moves are all asked first, then the new
ones are classified, so that no long search runs beside a timed move.

A timed run (--turn-ms) measures the machine too: run it with nothing else
on the machine. A node-count run (--nodes) repeats exactly and may run at
any time.

Examples:
  bench/defence/solve_rate.py --turn-ms 300
  bench/defence/solve_rate.py --nodes 100000 --rules renju --jobs 2
"""
import argparse
import json
import os
import queue
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from match.brain import Brain, BrainCrashed, BrainLate  # noqa: E402
from match.game import MOVE_REPLY, OPPONENT_STONE, OWN_STONE, START_WAIT_S, Limits  # noqa: E402
from match.notation import point_name  # noqa: E402
from match.referee import RULES  # noqa: E402
from suite import SUITE_DIR, VerdictCache, header_value, read_suite, suite_path, verdicts_path  # noqa: E402
from tool import DefenceTool, tool_id  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_BRAIN = os.path.join(ROOT, "build", "release", "pbrain-vantrel")
DEFAULT_TOOL = os.path.join(ROOT, "build", "release", "bench", "vantrel-defence")
SUITE_RULES = ("freestyle", "standard", "renju")
SIZE = 15


def board_lines(moves):
    """BOARD ... DONE for the side to move: its stones are its own."""
    to_move = len(moves) % 2
    lines = ["BOARD"]
    for index, (x, y) in enumerate(moves):
        lines.append("%d,%d,%d" % (x, y, OWN_STONE if index % 2 == to_move else OPPONENT_STONE))
    return lines + ["DONE"]


def brain_move(command, rule, moves, limits, info):
    """The brain's answer to the position, (x, y), as a manager asks it."""
    brain = Brain(command)
    try:
        brain.send("START %d" % SIZE)
        answer, _ = brain.reply(time.monotonic() + START_WAIT_S)
        if answer.upper() != "OK":
            raise RuntimeError("the brain refused START: %s" % answer)
        brain.send(*limits.info_lines(), "INFO rule %d" % RULES[rule], *("INFO " + line for line in info))
        sent = brain.send(*board_lines(moves))
        reply, _ = brain.reply(sent + limits.allowed_ms(0) / 1000.0)
        match = MOVE_REPLY.match(reply)
        if not match:
            raise RuntimeError("the brain replied %r" % reply)
        return int(match.group(1)), int(match.group(2))
    finally:
        brain.close()


def play_all(args, rule, positions, limits):
    """The brain's move in every position: one at a time when timed, else
    args.jobs at a time."""
    moves = [None] * len(positions)
    jobs = queue.Queue()
    for index in range(len(positions)):
        jobs.put(index)

    def worker():
        while True:
            try:
                index = jobs.get_nowait()
            except queue.Empty:
                return
            try:
                moves[index] = brain_move(args.brain, rule, positions[index].moves, limits, args.brain_info)
            except (BrainCrashed, BrainLate, RuntimeError) as error:
                print("%s position %d: %s" % (rule, index + 1, error or "no reply in time"), flush=True)

    run_threads(worker, 1 if args.turn_ms else args.jobs)
    return moves


def run_threads(target, count):
    threads = [threading.Thread(target=target, daemon=True) for _ in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def classify_all(args, rule, positions, moves, cache, nodes):
    """The verdict (score, decided) of every answered move, from the cache or
    a long search."""
    verdicts = [None] * len(positions)
    todo = queue.Queue()
    for index, move in enumerate(moves):
        if move is None:
            continue
        known = cache.get(positions[index].moves, move)
        if known is not None:
            verdicts[index] = known
        else:
            todo.put(index)
    searched = todo.qsize()
    lock = threading.Lock()

    def worker():
        tool = DefenceTool(args.tool, rule, SIZE)
        try:
            while True:
                try:
                    index = todo.get_nowait()
                except queue.Empty:
                    return
                answer = tool.score(nodes, positions[index].moves, moves[index])
                verdict = (answer.score, answer.fields.get("decided", "no"))
                with lock:
                    verdicts[index] = verdict
                    cache.put(positions[index].moves, moves[index], *verdict)
        finally:
            tool.close()

    if searched:
        run_threads(worker, args.jobs)
    return verdicts, searched


def measure_rule(args, rule, limits, out):
    header, positions = read_suite(suite_path(rule, args.suite_dir), SIZE)
    if args.limit:
        positions = positions[:args.limit]
    nodes = int(header_value(header, "nodes"))
    cache = VerdictCache(verdicts_path(rule, args.suite_dir), tool_id(args.tool), nodes, SIZE)
    moves = play_all(args, rule, positions, limits)
    verdicts, searched = classify_all(args, rule, positions, moves, cache, nodes)
    tally = {}
    for position, move, verdict in zip(positions, moves, verdicts):
        solved = verdict is not None and verdict[1] != "loss"
        for group in ("all", "%s to move" % position.fields.get("to_move", "?"),
                      "confirmed" if position.fields.get("confirmed", "none") != "none" else None):
            if group:
                count = tally.setdefault(group, [0, 0])
                count[0] += solved
                count[1] += 1
        if out:
            out.write(json.dumps({"rule": rule, "game": position.fields.get("game"), "played": point_name(
                *position.played, SIZE), "move": point_name(*move, SIZE) if move else None,
                "score": verdict[0] if verdict else None, "solved": solved}) + "\n")
    parts = ["%s %d/%d" % (group, s, n) for group, (s, n) in tally.items()]
    solved, total = tally.get("all", [0, 0])
    print("%s: solved %d of %d (%.1f%%); %s; %d moves classified now, %d from the cache"
          % (rule, solved, total, 100.0 * solved / total if total else 0.0, ", ".join(parts[1:]), searched,
             total - searched - moves.count(None)), flush=True)
    return solved, total


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    limit = parser.add_mutually_exclusive_group(required=True)
    limit.add_argument("--turn-ms", type=int, help="a time per move (INFO timeout_turn); run it alone")
    limit.add_argument("--nodes", type=int, help="a node count per move (INFO max_node)")
    parser.add_argument("--rules", nargs="+", default=list(SUITE_RULES), choices=SUITE_RULES)
    parser.add_argument("--brain", default=DEFAULT_BRAIN, help="the brain (default: the release build's)")
    parser.add_argument("--brain-info", action="append", default=[], metavar="LINE",
                        help="an INFO line (without INFO) sent after the limits; repeatable")
    parser.add_argument("--tool", default=DEFAULT_TOOL, help="the classifying vantrel-defence")
    parser.add_argument("--jobs", type=int, default=1, help="long searches (and node-count brains) at a time")
    parser.add_argument("--limit", type=int, help="the first N positions of each suite")
    parser.add_argument("--suite-dir", default=SUITE_DIR, help="where the suites and verdicts are (default"
                        " bench/defence)")
    parser.add_argument("--out", help="a file for each position's move and verdict (JSON lines)")
    args = parser.parse_args(argv)
    args.brain = [args.brain]
    limits = Limits(turn_ms=args.turn_ms) if args.turn_ms else Limits(nodes=args.nodes)
    out = open(args.out, "w") if args.out else None
    solved = total = 0
    for rule in args.rules:
        s, n = measure_rule(args, rule, limits, out)
        solved, total = solved + s, total + n
    print("all rules: solved %d of %d (%.1f%%) at %s" % (solved, total, 100.0 * solved / total if total else 0.0,
                                                          "%d ms a move" % args.turn_ms if args.turn_ms
                                                          else "%d nodes a move" % args.nodes))
    if out:
        out.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
