#!/usr/bin/env python3
"""Harvests the defence suite from Vantrel's own lost games.

Reads a results file of bench/match_runner.py (self-play of the strong
profile), walks each distinct decisive game back from its end (walk.py) with
a long search of the strong profile, a fixed node count a move, and keeps
the position where the loser last had a move that is not lost but played a
lost one. A claimed loss of the played move is then checked by the threat
search, else the designed profile (the confirmed field).

Every walked game is appended to a progress file as it ends and the suite
file is rewritten from it: stop the harvest at any time and run the same
command again to go on where it stopped.

Examples:
  # the nodes of a 300 ms turn on this machine, over 40 of the games' positions
  bench/defence/harvest.py --rule freestyle --games selfplay.jsonl --measure 40
  # the harvest, two searches at a time
  nohup bench/defence/harvest.py --rule freestyle --games selfplay.jsonl --nodes 13200000 --jobs 2 &
"""
import argparse
import json
import os
import queue
import shlex
import statistics
import sys
import threading
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from match.notation import parse_moves, point_name  # noqa: E402
from suite import Position, suite_path, verdicts_path, write_suite, VerdictCache  # noqa: E402
from tool import Answer, DefenceTool, tool_id  # noqa: E402
from walk import BLACK, WHITE, Game, colour_to_move, loser_positions, walk  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_TOOL = os.path.join(ROOT, "build", "release", "bench", "vantrel-defence")
# The long search is this many times a turn of the games' own length.
LONG_FACTOR = 30
# The turn the measure times, as the self-play games were played, with the
# brain's tables of their default size (INFO hash_size not given).
MEASURED_TURN_MS = 300
TURN_TABLE_MB = 8
# A measured turn counts when it ran at least this share of the turn: one
# that stopped sooner had its result decided and searched what it needed.
WHOLE_TURN_SHARE = 0.8


def read_games(path, size):
    """(settings, [(line number, Game)]) of a results file; a last line
    still being written is left out."""
    settings, games = {}, []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            try:
                row = json.loads(line)
            except json.JSONDecodeError:
                continue
            if "match" in row:
                settings = row["match"]
                continue
            winner, black = row.get("winner"), row.get("black")
            loser = None if winner is None else (WHITE if winner == black else BLACK)
            games.append((number, Game(parse_moves(row["moves"], size), row["opening_length"], loser,
                                       row.get("reason", "five"))))
    return settings, games


def distinct_games(games):
    """The games with different moves, each with its first line and how
    many games played it (a pair's two games are often the same)."""
    seen = {}
    for number, game in games:
        key = " ".join("%d,%d" % p for p in game.moves)
        if key in seen:
            seen[key][2] += 1
        else:
            seen[key] = [number, game, 1]
    return [(key, number, game, count) for key, (number, game, count) in seen.items()]


class Searcher:
    """The walk's two questions, asked of one tool at the long node count;
    answers are kept, since games that share an ending ask the same ones."""

    def __init__(self, tool, nodes, memo, lock):
        self.tool, self.nodes, self.memo, self.lock = tool, nodes, memo, lock

    def _ask(self, kind, position, move):
        key = (kind, tuple(position), move)
        with self.lock:
            if key in self.memo:
                return self.memo[key]
        if kind == "alt":
            answer = self.tool.alternative(self.nodes, position, move)
        else:
            answer = self.tool.score(self.nodes, position, move)
        with self.lock:
            self.memo[key] = answer
        return answer

    def alternative(self, position, move):
        return self._ask("alt", position, move)

    def score(self, position, move):
        return self._ask("score", position, move)


def game_record(key, number, game, count, outcome, confirmed):
    record = {"key": key, "line": number, "games": count, "loser": game.loser, "why": outcome.why,
              "found": outcome.found, "steps": [[k, a.line] for k, a in outcome.steps]}
    if outcome.played is not None:
        record["alt"], record["played"] = outcome.alternative.line, outcome.played.line
    if confirmed is not None:
        record["confirmed"] = confirmed
    return record


def read_progress(path):
    records = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                try:
                    record = json.loads(line)
                except json.JSONDecodeError:
                    continue  # a line cut by an interruption: walked again
                records[record["key"]] = record
    return records


def suite_positions(records, size):
    """The positions of the walked games, in the games file's order, each
    position once (the same stones reached by different move orders too)."""
    positions, seen = [], set()
    for record in sorted(records.values(), key=lambda r: r["line"]):
        if record.get("found") is None:
            continue
        moves = [tuple(map(int, p.split(","))) for p in record["key"].split()]
        k = record["found"]
        stones = (frozenset(moves[0:k:2]), frozenset(moves[1:k:2]))
        if stones in seen:
            continue
        seen.add(stones)
        alt, played = Answer(record["alt"]), Answer(record["played"])
        best = alt.move("best")
        fields = {"to_move": colour_to_move(k), "lost": point_name(*moves[k], size),
                  "best": point_name(*best, size) if best else "-", "best_score": alt.score,
                  "played_score": played.score, "confirmed": record.get("confirmed", "none"),
                  "game": record["line"]}
        positions.append(Position(moves[:k], moves[k], fields))
    return positions


def suite_header(args, settings, games, distinct, records, positions, tool_hash):
    decisive = sum(1 for _, g in games if g.loser is not None)
    why = Counter(r["why"] for r in records.values())
    colours = Counter(p.fields["to_move"] for p in positions)
    confirmed = Counter(p.fields["confirmed"] for p in positions)
    return [
        "# Vantrel defence suite, %s %d x %d: positions of the strong profile's own lost games where the side to"
        " move played a move that the long search scores as a decided loss while another move is not lost."
        % (args.rule, args.size, args.size),
        "# command: bench/defence/harvest.py %s" % " ".join(shlex.quote(a) for a in args.command_args),
        "# build: games by %s at %s ms a move; searches by vantrel-defence %s (%s)"
        % (args.build or settings.get("first", "?"), settings.get("turn_ms", "?"), tool_hash,
           args.source or "this tree"),
        "# nodes: %d" % args.nodes,
        "# long search: the strong profile within %d nodes (%s), tables %d MB; confirmation within %d nodes"
        % (args.nodes, args.nodes_note or "%d x a turn's nodes" % LONG_FACTOR, args.table_mb, args.confirm_nodes),
        "# games: %d read, %d decisive, %d distinct, %d walked: %d positions (%s); walks without one: %s"
        % (len(games), decisive, len(distinct), len(records), len(positions),
           ", ".join("%s to move %d" % (c, colours[c]) for c in (WHITE, BLACK)),
           ", ".join("%s %d" % (w, n) for w, n in sorted(why.items()) if w != "found") or "none"),
        "# confirmed: %s" % ", ".join("%s %d" % (c, confirmed[c]) for c in ("threat", "designed", "none")),
    ]


def measure(args, games):
    """The nodes of a turn of MEASURED_TURN_MS over middle-game positions
    of the first games, those whose search ran its whole turn; scaled by the
    share of a core the search had (processor time over wall time), so that
    other work on the machine does not lower the figure."""
    tool = DefenceTool(args.tool, args.rule, args.size, TURN_TABLE_MB)
    raw, scaled, short = [], [], 0
    for _, game in games:
        if len(raw) >= args.measure:
            break
        # A third and a half of the way from the opening to the end.
        span = len(game.moves) - game.opening_length
        for k in sorted({game.opening_length + span // 3, game.opening_length + span // 2}):
            answer = tool.timed(MEASURED_TURN_MS, game.moves[:k])
            nodes = int(answer.fields["nodes"])
            wall, cpu = float(answer.fields["wall_ms"]), float(answer.fields["cpu_ms"])
            if wall < WHOLE_TURN_SHARE * MEASURED_TURN_MS:
                short += 1
                continue
            raw.append(nodes)
            scaled.append(nodes * wall / cpu if cpu > 0 else nodes)
    tool.close()
    print("positions %d (and %d decided sooner); nodes of a %d ms turn: median %d, mean %d; scaled to a core of"
          " its own: median %d, mean %d" % (len(raw), short, MEASURED_TURN_MS, statistics.median(raw),
                                            statistics.mean(raw), statistics.median(scaled), statistics.mean(scaled)))
    print("long search at %d x the scaled median: --nodes %d" % (LONG_FACTOR, LONG_FACTOR * statistics.median(scaled)))


def harvest(args, settings, games):
    distinct = distinct_games(games)
    if args.max_games:
        distinct = distinct[:args.max_games]
    records = read_progress(args.progress)
    todo = queue.Queue()
    for item in distinct:
        if item[0] not in records:
            todo.put(item)
    print("%d distinct games, %d walked before, %d to walk" % (len(distinct), len(records), todo.qsize()), flush=True)
    tool_hash = tool_id(args.tool)
    cache = VerdictCache(args.verdicts, tool_hash, args.nodes, args.size)
    lock, memo = threading.Lock(), {}

    def write_out():
        positions = suite_positions(records, args.size)
        write_suite(args.suite, suite_header(args, settings, games, distinct, records, positions, tool_hash),
                    positions, args.size)
        return positions

    def worker():
        tool = DefenceTool(args.tool, args.rule, args.size, args.table_mb)
        searcher = Searcher(tool, args.nodes, memo, lock)
        try:
            while True:
                try:
                    key, number, game, count = todo.get_nowait()
                except queue.Empty:
                    return
                outcome = walk(game, searcher)
                confirmed = None
                if outcome.found is not None:
                    k = outcome.found
                    confirmed = tool.confirm(args.confirm_nodes, game.moves[:k], game.moves[k])
                record = game_record(key, number, game, count, outcome, confirmed)
                with lock:
                    records[key] = record
                    with open(args.progress, "a") as f:
                        f.write(json.dumps(record) + "\n")
                    if outcome.played is not None:
                        k = outcome.checked
                        cache.put(game.moves[:k], game.moves[k], outcome.played.score,
                                  outcome.played.fields.get("decided", "no"))
                    positions = write_out()
                    print("line %d: %s after %d searches; %d walked, %d positions"
                          % (number, outcome.why, len(outcome.steps) + (outcome.played is not None), len(records),
                             len(positions)), flush=True)
        finally:
            tool.close()

    threads = [threading.Thread(target=worker, daemon=True) for _ in range(args.jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    with lock:
        write_out()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rule", required=True, choices=("freestyle", "standard", "renju", "caro", "caro-exact"))
    parser.add_argument("--size", type=int, default=15)
    parser.add_argument("--games", required=True, help="a results file of bench/match_runner.py")
    parser.add_argument("--tool", default=DEFAULT_TOOL, help="vantrel-defence (default: the release build's)")
    parser.add_argument("--nodes", type=int, help="the long search's node count (see --measure)")
    parser.add_argument("--nodes-note", help="how the node count was found, for the suite's header")
    parser.add_argument("--confirm-nodes", type=int, help="the designed profile's nodes to confirm a loss"
                        " (default: a third of --nodes)")
    parser.add_argument("--table-mb", type=int, default=64, help="the long search's tables")
    parser.add_argument("--jobs", type=int, default=1, help="searches at a time")
    parser.add_argument("--max-games", type=int, help="walk only the first N distinct games")
    parser.add_argument("--suite", help="the suite file (default bench/defence/RULE.txt)")
    parser.add_argument("--verdicts", help="the verdicts file (default bench/defence/RULE.verdicts.txt)")
    parser.add_argument("--progress", help="the walked games (default build/defence/RULE.progress.jsonl)")
    parser.add_argument("--build", help="the build that played the games, for the header")
    parser.add_argument("--source", help="the engine sources the tool was built from, for the header")
    parser.add_argument("--measure", type=int, metavar="N",
                        help="print the nodes of a %d ms turn over N positions and stop" % MEASURED_TURN_MS)
    args = parser.parse_args(argv)
    args.command_args = argv
    settings, games = read_games(args.games, args.size)
    if args.measure:
        measure(args, games)
        return 0
    if not args.nodes:
        parser.error("--nodes is needed for a harvest (--measure finds it)")
    args.confirm_nodes = args.confirm_nodes or args.nodes // 3
    args.suite = args.suite or suite_path(args.rule)
    args.verdicts = args.verdicts or verdicts_path(args.rule)
    args.progress = args.progress or os.path.join(ROOT, "build", "defence", "%s.progress.jsonl" % args.rule)
    os.makedirs(os.path.dirname(os.path.abspath(args.progress)), exist_ok=True)
    harvest(args, settings, games)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
