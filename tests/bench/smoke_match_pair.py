"""One pair of renju games between two copies of the built brain at a small
node count, through the match runner's command line, as CI runs it. The
brain named by VANTREL_BRAIN (CTest sets it) never fouls, so both games end
by a five or a full board, and the referee's replay of each agrees."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(HERE, "..", "..", "bench", "match_runner.py")
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))

from match.notation import parse_moves  # noqa: E402
from match.referee import RENJU, Board  # noqa: E402

# Only a hang fails on this: a pair at 2000 nodes takes seconds.
HANG_S = 300


class SmokePair(unittest.TestCase):
    def test_one_pair(self):
        brain = os.environ.get("VANTREL_BRAIN")
        if not brain:
            self.skipTest("VANTREL_BRAIN names no brain (CTest sets it)")
        with tempfile.TemporaryDirectory() as folder:
            results = os.path.join(folder, "results.jsonl")
            run = subprocess.run([sys.executable, RUNNER, "--first", brain, "--second", brain,
                                  "--second-info", "search_profile designed", "--rule", "renju",
                                  "--nodes", "2000", "--games", "2", "--results", results],
                                 capture_output=True, text=True, timeout=HANG_S)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(results) as f:
                games = [json.loads(line) for line in f.read().splitlines()[1:]]
        self.assertIn("Games: 2", run.stdout)
        self.assertIn("SPRT [0, 10]", run.stdout)
        self.assertEqual(sorted((g["pair"], g["game"], g["black"]) for g in games),
                         [(0, 0, "first"), (0, 1, "second")])
        for game in games:
            with self.subTest(game=game["moves"]):
                self.assertIn(game["reason"], ("five", "draw"))
                board = Board(15, RENJU)
                outcomes = [board.play(x, y) for x, y in parse_moves(game["moves"], 15)]
                self.assertEqual(outcomes[-1][0], game["reason"])
                self.assertEqual(outcomes[:-1], [None] * (len(outcomes) - 1))


if __name__ == "__main__":
    unittest.main()
