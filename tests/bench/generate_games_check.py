"""The self-play generator: its reading of a multi-line search's blocks and
its draw among them, its results file resumed after a cut line, and a few
games of the built brain (VANTREL_BRAIN, set by CTest) played as tasks on a
local dask cluster of two workers, resumed, repeated by a fresh run to the
same checksum and read back by the tuner by opening. Needs
dask.distributed (skipped without it)."""
import json
import os
import random
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.join(HERE, "..", "..", "bench")
GENERATOR = os.path.join(BENCH, "generate_games.py")
sys.path.insert(0, BENCH)

from match.game import MatchError  # noqa: E402
from match.notation import parse_moves  # noqa: E402
from match.referee import FREESTYLE, Board  # noqa: E402
from tuning import selfplay  # noqa: E402

try:
    import distributed
except ImportError:
    distributed = None

# Only a hang fails on this: a run of a few games at a few hundred nodes
# takes seconds.
HANG_S = 300


def blocks(depth, lines):
    out = []
    for i, (score, move) in enumerate(lines):
        out += ["INFO PV %d" % i, "INFO NUMPV %d" % len(lines), "INFO DEPTH %d" % depth, "INFO EVAL %s" % score,
                "INFO WINRATE 0.500", "INFO BESTLINE %d,%d 1,1" % move, "INFO PV DONE"]
    return out


class RootLines(unittest.TestCase):
    def test_the_last_complete_set_is_read(self):
        info = (blocks(5, [(-48, (7, 6)), (-54, (7, 10))]) + blocks(6, [(10, (3, 3)), (-2, (4, 4)), ("-M7", (5, 5))])
                + ["INFO PV 0", "INFO NUMPV 3", "INFO DEPTH 7"])  # a block cut short by the node limit
        self.assertEqual(selfplay.root_lines(info), [(10, (3, 3)), (-2, (4, 4)), (7 - selfplay.DECIDED, (5, 5))])
        # A search cut short shows its answer first in one more set.
        info += blocks(6, [(-2, (4, 4)), (10, (3, 3))])
        self.assertEqual([move for _, move in selfplay.root_lines(info)], [(4, 4), (3, 3)])
        self.assertEqual(selfplay.root_lines(["INFO PV 1", "INFO EVAL 3", "INFO BESTLINE 1,1", "INFO PV DONE"]), [])

    def test_a_move_is_drawn_only_among_near_equal_undecided_lines(self):
        lines = [(30, (1, 1)), (20, (2, 2)), (-5, (3, 3)), (selfplay.parse_score("+M9"), (4, 4))]
        drawn = {selfplay.draw_move(lines[:3], 10, random.Random(s)) for s in range(50)}
        self.assertEqual(drawn, {(1, 1), (2, 2)})
        self.assertIsNone(selfplay.draw_move(lines[:3], 5, random.Random(1)))  # no choice within the margin
        self.assertIsNone(selfplay.draw_move([lines[3]] + lines[:3], 10 ** 7, random.Random(1)))
        self.assertIsNone(selfplay.draw_move(lines[:1], 100, random.Random(1)))
        # The same seed and number draw the same move.
        self.assertEqual(selfplay.draw_move(lines[:3], 50, selfplay.game_random(4, 17)),
                         selfplay.draw_move(lines[:3], 50, selfplay.game_random(4, 17)))


class ResultsFile(unittest.TestCase):
    def test_a_cut_line_is_dropped_and_other_settings_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "games.jsonl")
            games = selfplay.GamesFile(path, {"seed": 1})
            self.assertEqual(games.load(), {})
            for n in (1, 0):
                games.append({"game": n, "moves": "h8", "result": "1-0", "reason": "five"})
            with open(path, "a") as out:
                out.write('{"game": 2, "mov')
            self.assertEqual(sorted(games.load()), [0, 1])
            with open(path) as f:
                self.assertEqual([json.loads(line).get("game") for line in f], [None, 0, 1])
            with self.assertRaises(MatchError):
                selfplay.GamesFile(path, {"seed": 2}).load()


@unittest.skipUnless(distributed, "dask.distributed is not installed")
class LocalCluster(unittest.TestCase):
    def generate(self, results, games, openings):
        run = subprocess.run([sys.executable, GENERATOR, "--brain", self.brain, "--rule", "freestyle",
                              "--openings", openings, "--nodes", "300", "--vary-nodes", "20000", "--vary-plies", "2",
                              "--vary-margin", "100000", "--games", str(games), "--seed", "5", "--workers", "2",
                              "--results", results], capture_output=True, text=True, timeout=HANG_S)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        with open(results) as f:
            rows = [json.loads(line) for line in f]
        return rows[0], rows[1:]

    def test_games_on_two_workers_resume_and_repeat(self):
        self.brain = os.environ.get("VANTREL_BRAIN")
        if not self.brain:
            self.skipTest("VANTREL_BRAIN names no brain (CTest sets it)")
        import tune_evaluation
        opening = "h8i9h10"
        with tempfile.TemporaryDirectory() as folder:
            openings = os.path.join(folder, "one.txt")
            with open(openings, "w") as out:
                out.write("# one opening for every game\n%s 0\n" % opening)
            first = os.path.join(folder, "games", "a.jsonl")
            os.mkdir(os.path.dirname(first))
            _, early = self.generate(first, 2, openings)
            with open(first, "a") as out:
                out.write('{"game": 2, "moves": "h8i')  # an interrupted write
            header, games = self.generate(first, 5, openings)
            again = os.path.join(folder, "again.jsonl")
            header_again, games_again = self.generate(again, 5, openings)
            read = tune_evaluation.read_games(os.path.dirname(first))[("freestyle", 15)]
        self.assertEqual(games[:2], early)
        self.assertEqual([g["game"] for g in games], list(range(5)))
        self.assertEqual(header["games"], 5)
        self.assertEqual(header["games_sha256"], selfplay.games_checksum(games))
        self.assertEqual(header["match"]["brain_sha256"], selfplay.file_sha256(self.brain))
        self.assertEqual((header_again, games_again), (header, games))
        self.assertGreater(len({g["moves"] for g in games}), 1)
        for game in games:
            with self.subTest(game=game["game"]):
                moves = parse_moves(game["moves"], 15)
                self.assertEqual(moves[:3], parse_moves(opening, 15))
                self.assertEqual(game["opening_length"], 3)
                board = Board(15, FREESTYLE)
                outcomes = [board.play(x, y) for x, y in moves]
                self.assertEqual(outcomes[:-1], [None] * (len(moves) - 1))
                if game["reason"] == "five":
                    self.assertEqual(game["result"], "1-0" if len(moves) % 2 else "0-1")
        # The tuner keeps the distinct games, each under the file's opening.
        self.assertEqual(len(read), len({g["moves"] for g in games if g["reason"] in ("five", "draw")}))
        self.assertEqual({tune_evaluation.opening_of({"game": gid}) for gid, _, _, _ in read}, {opening})


if __name__ == "__main__":
    unittest.main()
