"""The tuner's fit and its header: the scale and the weights of a logistic
model are found again from results drawn from it, a weight held to a sign
is fixed at zero rather than fitted against it, a written header reads
back as the same sets in the same rule and colour slots, and the held-out
fifth takes whole openings. Needs numpy (skipped without it)."""
import json
import os
import random
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

try:
    import numpy as np
except ImportError:
    np = None

SCALE = 80.0
POSITIONS = 20000


@unittest.skipUnless(np, "numpy is not installed")
class Fit(unittest.TestCase):
    def setUp(self):
        rng = np.random.default_rng(7)
        self.X = np.column_stack([rng.poisson(2.0, POSITIONS), rng.poisson(1.0, POSITIONS),
                                  rng.normal(0.0, 20.0, POSITIONS), np.ones(POSITIONS)]).astype(float)
        self.theta = np.array([30.0, -45.0, 1.5, 10.0])
        p = 1.0 / (1.0 + np.exp(-(self.X @ self.theta) / SCALE))
        self.y = (rng.random(POSITIONS) < p).astype(float)
        self.games = ["g%d" % (i // 10) for i in range(POSITIONS)]

    def test_scale_and_weights_are_found_again(self):
        from tuning.logistic_fit import fit_scale, fit_weights
        k = fit_scale(self.X @ self.theta, self.y)
        self.assertAlmostEqual(k / SCALE, 1.0, delta=0.1)
        theta, _, _ = fit_weights(self.X, self.y, self.games, self.theta * 0.5, SCALE, [1, -1, 0, 0])
        np.testing.assert_allclose(theta, self.theta, rtol=0.15, atol=1.5)

    def test_a_weight_against_its_sign_is_fixed_at_zero(self):
        from tuning.logistic_fit import fit_weights
        theta, _, free = fit_weights(self.X, self.y, self.games, self.theta * 0.5, SCALE, [1, 1, 0, 0])
        self.assertEqual(theta[1], 0.0)
        self.assertFalse(free[1])
        self.assertGreater(theta[0], 0.0)


@unittest.skipUnless(np, "numpy is not installed")
class Header(unittest.TestCase):
    def test_sets_read_back_in_their_rule_and_colour(self):
        import tune_evaluation
        from tuning import eval_form
        designed = eval_form.DesignedWeights()
        n = len(eval_form.COLUMNS)
        reports = {}
        for i, (rule, colour, name) in enumerate((("standard", None, "standard"), ("renju", True, "renju black"),
                                                  ("renju", False, "renju white"))):
            theta = [float(i + j) for j in range(n)]
            reports[(rule, colour)] = {"name": name, "games": 1, "positions": 1, "train": 1, "test": 0,
                                       "scale": 1.0, "ridge": 0.0, "before": 1.0, "after": 0.5,
                                       "set": tune_evaluation.to_set(theta, designed, rule, colour, 64)}
        reports[("freestyle", None)] = dict(reports[("standard", None)], name="freestyle", after=2.0)
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "tuned_weights.h")
            tune_evaluation.write_header(path, reports, ("make", "it"))
            table = eval_form.read_tuned(path)
        self.assertEqual(set(table), {("standard", True), ("standard", False), ("renju", True), ("renju", False)})
        for rule, black, colour in (("standard", True, None), ("standard", False, None),
                                    ("renju", True, True), ("renju", False, False)):
            self.assertEqual(vars(table[(rule, black)]), vars(reports[(rule, colour)]["set"]))


def write_results(path, games, rule=0, size=15):
    """A match runner's results file of (opening, continuation) games."""
    from match.notation import format_moves
    with open(path, "w") as out:
        out.write(json.dumps({"match": {"rule": rule, "size": size}}) + "\n")
        for pair, (opening, rest) in enumerate(games):
            out.write(json.dumps({"pair": pair, "game": 0, "opening_length": len(opening), "result": "1-0",
                                  "reason": "five", "moves": format_moves(opening + rest, size)}) + "\n")


def random_stones(rng, count, taken=()):
    free = [(x, y) for x in range(15) for y in range(15) if (x, y) not in taken]
    return rng.sample(free, count)


@unittest.skipUnless(np, "numpy is not installed")
class HeldOutByOpening(unittest.TestCase):
    def test_every_game_of_an_opening_falls_in_its_fifth(self):
        # Two node-count files replay the same 40 openings, two games each
        # with other continuations: the games of an opening, read from
        # either file, share its fifth, and both sides of the split exist.
        import tune_evaluation
        rng = random.Random(3)
        openings = [random_stones(rng, rng.randint(3, 6)) for _ in range(40)]
        with tempfile.TemporaryDirectory() as directory:
            for name in ("a_20000_14000.jsonl", "a_30000_10000.jsonl"):
                games = [(o, random_stones(rng, 6, o)) for o in openings for _ in range(2)]
                write_results(os.path.join(directory, name), games)
            read = tune_evaluation.read_games(directory)[("freestyle", 15)]
        self.assertEqual(len(read), 160)
        parts = {}
        for game_id, _, opening_length, moves in read:
            part = tune_evaluation.holdout_part({"game": game_id})
            parts.setdefault(tuple(moves[:opening_length]), set()).add(part)
        self.assertEqual(len(parts), 40)
        self.assertTrue(all(len(p) == 1 for p in parts.values()))
        held = sum(1 for p in parts.values() if 0 in p)
        self.assertTrue(0 < held < 40)


@unittest.skipUnless(np, "numpy is not installed")
class MatchOpenings(unittest.TestCase):
    def test_a_game_from_a_match_opening_or_its_image_is_found(self):
        import tune_evaluation
        from match.notation import format_moves, parse_moves
        match_opening = parse_moves("h8i9j10", 15)
        mirrored = [(14 - x, y) for x, y in match_opening]
        other = parse_moves("h8i9k10", 15)
        with tempfile.TemporaryDirectory() as directory:
            openings, games = os.path.join(directory, "openings"), os.path.join(directory, "games")
            os.mkdir(openings)
            os.mkdir(games)
            with open(os.path.join(openings, "freestyle_15.txt"), "w") as out:
                out.write("# the match openings\ng5g6g7 0\nh8i9j10 3\n")
            rng = random.Random(5)
            write_results(os.path.join(games, "a.jsonl"),
                          [(o, random_stones(rng, 4, o)) for o in (mirrored, other, other)])
            write_results(os.path.join(games, "b.jsonl"), [(other, random_stones(rng, 4, other))], size=20)
            found = tune_evaluation.match_openings_played(tune_evaluation.read_games(games), openings)
        self.assertEqual(found, {("freestyle", 15): (os.path.join(openings, "freestyle_15.txt"),
                                                     [format_moves(mirrored, 15)])})


if __name__ == "__main__":
    unittest.main()
