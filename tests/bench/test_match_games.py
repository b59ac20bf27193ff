"""The match runner's games and results file, played by a stand-in brain
(fake_brain.py): how each failure of a brain is judged, what a brain is
sent, and a match resumed from an interrupted results file."""
import contextlib
import io
import json
import os
import shlex
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))

from match.game import Limits, MatchError, Player, play_game  # noqa: E402
from match.notation import parse_moves  # noqa: E402
from match.referee import FREESTYLE, Board  # noqa: E402
from match.runner import Match  # noqa: E402
from match.stats import Sprt  # noqa: E402
import match_runner  # noqa: E402

NODES = Limits(nodes=1000, hang_ms=20000)


def read(path):
    with open(path) as f:
        return f.read()


def fake(*mode):
    return Player([sys.executable, os.path.join(HERE, "fake_brain.py"), *mode])


OPENING = [(7, 7), (8, 8), (6, 8)]


class JudgedGames(unittest.TestCase):
    def test_a_game_to_its_five(self):
        result = play_game(fake(), fake(), OPENING, True, 15, FREESTYLE, NODES)
        self.assertEqual(result.reason, "five")
        moves = parse_moves(result.moves, 15)
        self.assertEqual(moves[:3], OPENING)
        # The referee's replay agrees: the last move wins for its mover.
        board = Board(15, FREESTYLE)
        outcomes = [board.play(x, y) for x, y in moves]
        self.assertEqual(outcomes[:-1], [None] * (len(moves) - 1))
        mover_black = len(moves) % 2 == 1
        self.assertEqual(result.winner, "first" if mover_black else "second")

    def test_each_failure_loses_for_the_brain_that_made_it(self):
        # The opening has three stones: white (the second brain when the
        # first is black) moves first.
        quick = Limits(turn_ms=300, tolerance_ms=200)
        for mode, reason, limits in (("crash", "crash", NODES), ("garbage", "illegal", NODES),
                                     ("occupied", "illegal", NODES), ("offboard", "illegal", NODES),
                                     ("silent", "time", quick)):
            with self.subTest(mode=mode):
                result = play_game(fake(), fake(mode), OPENING, True, 15, FREESTYLE, limits)
                self.assertEqual((result.reason, result.winner), (reason, "first"))
                self.assertEqual(result.moves, "h8i7g7")

    def slow_brain_loses_on_time(self, limits, most_replies):
        # The slow brain is white, so it made every second move of the game
        # but the reply that lost.
        result = play_game(fake(), fake("slow", "150"), [], True, 15, FREESTYLE, limits)
        self.assertEqual((result.reason, result.winner), ("time", "first"), result.detail)
        self.assertLessEqual(len(parse_moves(result.moves, 15)) // 2, most_replies - 1)

    def test_a_match_clock_runs_out(self):
        # At least 150 ms a reply against 500 ms and 100 over: four replies
        # may take exactly 600 ms and stand, the fifth is late for certain.
        self.slow_brain_loses_on_time(Limits(match_ms=500, tolerance_ms=100), 5)

    def test_the_clock_s_tolerance_is_spent_once(self):
        # Each reply (150 ms) is within the tolerance (200 ms) alone; the
        # clock, 300 ms and 200 over, runs out by the fourth reply.
        self.slow_brain_loses_on_time(Limits(match_ms=300, tolerance_ms=200), 4)

    def test_a_turn_cap_beside_the_clock(self):
        # A full clock, but each move capped at 50 ms and 50 over.
        self.slow_brain_loses_on_time(Limits(match_ms=100000, turn_ms=50, tolerance_ms=50), 1)

    def test_what_a_match_clock_allows(self):
        clock = Limits(match_ms=1000, tolerance_ms=200)
        capped = Limits(match_ms=1000, turn_ms=300, tolerance_ms=200)
        # time left: 1000 at the start, 100 late in the game, -150 after a
        # reply that used 150 ms of the tolerance, -200 with all of it spent.
        for left, allowed, allowed_capped in ((1000, 1200, 500), (100, 300, 300), (-150, 50, 50), (-200, 0, 0)):
            with self.subTest(left=left):
                self.assertEqual(clock.allowed_ms(left), allowed)
                self.assertEqual(capped.allowed_ms(left), allowed_capped)

    def test_what_a_brain_is_sent(self):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "lines")
            os.environ["FAKE_BRAIN_LOG"] = log
            try:
                clock = Limits(match_ms=100000, turn_ms=5000)
                second = Player(fake().command, ["search_profile designed"])
                play_game(fake(), second, OPENING, False, 15, FREESTYLE, clock)
            finally:
                del os.environ["FAKE_BRAIN_LOG"]
            lines = read(log).split("\n")
        # Both brains write to the one log; the second (black here, so it
        # waits for white's first move) is told the opening and white's reply.
        self.assertIn("START 15", lines)
        self.assertIn("INFO search_profile designed", lines)
        self.assertIn("INFO rule 0", lines)
        self.assertIn("INFO timeout_match 100000", lines)
        self.assertIn("INFO timeout_turn 5000", lines)
        board = lines.index("BOARD")
        self.assertEqual(lines[board + 1:board + 5], ["7,7,2", "8,8,1", "6,8,2", "DONE"])
        left = [int(line.split()[2]) for line in lines if line.startswith("INFO time_left")]
        self.assertGreater(len(left), 4)
        self.assertTrue(all(value <= 100000 for value in left))
        self.assertTrue(any(line.startswith("TURN ") for line in lines))

    def test_a_brain_s_own_info_lines_come_last_and_override_the_limit(self):
        # The node limit is sent before the brain's own lines, so that one
        # side may be given a count of its own ("max_node 500").
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "lines")
            os.environ["FAKE_BRAIN_LOG"] = log
            try:
                play_game(Player(fake().command, ["max_node 500"]), fake("crash"), [], True, 15, FREESTYLE, NODES)
            finally:
                del os.environ["FAKE_BRAIN_LOG"]
            lines = read(log).split("\n")
        self.assertLess(lines.index("INFO max_node 1000"), lines.index("INFO max_node 500"))
        self.assertLess(lines.index("INFO max_node 500"), lines.index("BEGIN"))


class ResumedMatch(unittest.TestCase):
    SETTINGS = {"first": "fake", "second": "fake", "rule": FREESTYLE, "size": 15}

    def match(self, path, games, out):
        return Match(fake(), fake(), [OPENING, [(7, 7)], [(7, 7), (8, 8), (6, 6)]], 15, FREESTYLE, NODES, path,
                     self.SETTINGS, Sprt(0, 10, 0.05, 0.05), games, concurrency=2, out=out.append)

    def test_complete_pairs_are_kept_and_a_half_pair_is_replayed(self):
        kept = [{"pair": 0, "game": g, "first_score": 1.0, "reason": "five", "moves": "kept%d" % g}
                for g in (0, 1)]
        half = {"pair": 1, "game": 1, "first_score": 0.0, "reason": "five", "moves": "half"}
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "results.jsonl")
            with open(path, "w") as out:
                out.write(json.dumps({"match": self.SETTINGS}) + "\n")
                for game in kept + [half]:
                    out.write(json.dumps(game) + "\n")
                out.write('{"pair": 2, "ga')  # the line being written when the match stopped
            printed = []
            match = self.match(path, 6, printed)
            match.run()
            rows = [json.loads(line) for line in read(path).splitlines()]
        self.assertEqual(rows[0], {"match": self.SETTINGS})
        games = rows[1:]
        self.assertEqual(sorted((g["pair"], g["game"]) for g in games), [(p, g) for p in range(3) for g in (0, 1)])
        self.assertEqual([g["moves"] for g in games if g["pair"] == 0], ["kept0", "kept1"])
        self.assertNotIn("half", [g["moves"] for g in games])
        # The kept pair counts: two wins, besides the four games played now.
        self.assertEqual(match.tally.wins + match.tally.draws + match.tally.losses, 6)
        self.assertEqual(sum(match.tally.pairs), 3)
        self.assertGreaterEqual(match.tally.pairs[4], 1)
        self.assertIn("Resumed: 1 pairs already played", printed)

    def test_a_file_of_another_match_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "results.jsonl")
            with open(path, "w") as out:
                out.write(json.dumps({"match": dict(self.SETTINGS, size=20)}) + "\n")
            with self.assertRaises(MatchError):
                self.match(path, 2, []).run()

    def test_a_node_count_plays_each_opening_once(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "results.jsonl")
            printed = []
            self.match(path, 10, printed).run()
            pairs = {json.loads(line)["pair"] for line in read(path).splitlines()[1:]}
        self.assertEqual(pairs, {0, 1, 2})
        self.assertIn("A node count repeats every game past the openings: at most 3 pairs", printed)

    def test_a_finished_match_plays_nothing_more(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "results.jsonl")
            self.match(path, 2, []).run()
            before = read(path)
            printed = []
            self.match(path, 2, printed).run()
            self.assertEqual(read(path), before)
            self.assertIn("Resumed: 1 pairs already played", printed)


class CommandLine(unittest.TestCase):
    def run_match(self, *extra, limit=("--nodes", "1000")):
        """match_runner's exit code, its output and its error output."""
        out, err = io.StringIO(), io.StringIO()
        brain = shlex.join(fake().command)
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            code = match_runner.main(["--first", brain, "--second", brain, *limit, "--games", "2", *extra])
        return code, out.getvalue(), err.getvalue()

    def test_the_concurrency_is_told_and_kept(self):
        # A timed match's result depends on what else runs: the first line
        # says how many games run at once, a timed match says it runs alone,
        # and a match is resumed only at the concurrency it was started at.
        with tempfile.TemporaryDirectory() as folder:
            results = os.path.join(folder, "results.jsonl")
            code, out, err = self.run_match("--concurrency", "1", "--results", results,
                                            limit=("--turn-ms", "2000"))
            self.assertEqual(code, 0, err)
            lines = out.splitlines()
            self.assertIn("2000 ms a move (+200 ms), 1 game at a time", lines[0])
            self.assertTrue(lines[1].startswith("A timed match: nothing else should run on this machine"))
            with open(results) as f:
                self.assertEqual(json.loads(f.readline())["match"]["concurrency"], 1)
            code, _, err = self.run_match("--concurrency", "2", "--results", results, limit=("--turn-ms", "2000"))
            self.assertEqual(code, 2)
            self.assertIn("other settings", err)
        with tempfile.TemporaryDirectory() as folder:
            code, out, _ = self.run_match("--results", os.path.join(folder, "results.jsonl"))
            self.assertIn("1000 nodes a move, 2 games at a time", out)
            self.assertNotIn("A timed match", out)

    def test_a_match_resumes_only_from_the_same_openings(self):
        # Pair N plays opening N: a file changed under a match would mix
        # the openings of its pairs.
        with tempfile.TemporaryDirectory() as folder:
            openings, results = os.path.join(folder, "openings.txt"), os.path.join(folder, "results.jsonl")
            with open(openings, "w") as out:
                out.write("h8i9j10\ng5g6g7\n")
            arguments = ("--openings", openings, "--results", results)
            self.assertEqual(self.run_match(*arguments)[0], 0)
            code, out, _ = self.run_match(*arguments)
            self.assertEqual(code, 0)
            self.assertIn("Resumed: 1 pairs already played", out)
            with open(openings, "w") as out:
                out.write("g5g6g7\nh8i9j10\n")
            code, _, err = self.run_match(*arguments)
            self.assertEqual(code, 2)
            self.assertIn("other settings", err)


if __name__ == "__main__":
    unittest.main()
