"""The tuner's fit and its header: the scale and the weights of a logistic
model are found again from results drawn from it, a weight held to a sign
is fixed at zero rather than fitted against it, and comes free again when
the optimum needs it (the optimality conditions checked by finite
differences of the loss), a written header reads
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
        theta, _, _, _ = fit_weights(self.X, self.y, self.games, self.theta * 0.5, SCALE, [1, -1, 0, 0])
        np.testing.assert_allclose(theta, self.theta, rtol=0.15, atol=1.5)

    def test_a_weight_against_its_sign_is_fixed_at_zero(self):
        from tuning.logistic_fit import fit_weights
        theta, _, free, _ = fit_weights(self.X, self.y, self.games, self.theta * 0.5, SCALE, [1, 1, 0, 0])
        self.assertEqual(theta[1], 0.0)
        self.assertFalse(free[1])
        self.assertGreater(theta[0], 0.0)


@unittest.skipUnless(np, "numpy is not installed")
class SignedOptimum(unittest.TestCase):
    """Results drawn from 1.0 a - 1.0 b - 0.3 c with b and c strongly
    anti-correlated, b and c held to be at least 0. Unbounded, both come
    out negative; with b at zero, c takes up b's share and is positive. From
    the start below, Newton's path meets c's bound first and then b's, so a
    fit that kept a weight at zero once it was held there ends at c = 0,
    short of the optimum."""

    SIGNS = np.array([0, 1, 1, 0]) if np else None

    def setUp(self):
        from tuning.logistic_fit import solve_signed, log_loss
        self.solve, self.log_loss = solve_signed, log_loss
        rng = np.random.default_rng(11)
        n = 20000
        a, b = rng.normal(size=n), rng.normal(size=n)
        c = -0.9 * b + np.sqrt(1 - 0.81) * rng.normal(size=n)
        self.X = np.column_stack([a, b, c, np.ones(n)])
        p = 1.0 / (1.0 + np.exp(-(self.X @ np.array([1.0, -1.0, -0.3, 0.2]))))
        self.y = (rng.random(n) < p).astype(float)
        self.start = np.array([0.0, 0.5, 0.1, 0.0])
        self.moving = np.ones(4, bool)
        self.spread = np.ones(4)

    def loss(self, theta):
        return self.log_loss(self.X @ theta, self.y, 1.0)

    def gradient(self, theta, h=1e-5):
        return np.array([(self.loss(theta + h * e) - self.loss(theta - h * e)) / (2 * h) for e in np.eye(len(theta))])

    def test_a_held_weight_comes_free_and_the_optimality_conditions_hold(self):
        unbounded, _ = self.solve(self.X, self.y, self.start, self.moving, 1.0, 0.0, self.spread, np.zeros(4))
        self.assertLess(unbounded[1], 0.0)
        self.assertLess(unbounded[2], 0.0)
        theta, held = self.solve(self.X, self.y, self.start, self.moving, 1.0, 0.0, self.spread, self.SIGNS)
        self.assertEqual(list(held), [False, True, False, False])
        self.assertEqual(theta[1], 0.0)
        self.assertGreater(theta[2], 0.3)
        gradient = self.gradient(theta)
        # Off its bound a weight has no slope; at its bound the slope points
        # out of what its sign allows.
        np.testing.assert_allclose(gradient[[0, 2, 3]], 0.0, atol=1e-6)
        self.assertGreater(gradient[1], 1e-3)
        # No feasible move of the weights lowers the loss.
        rng = np.random.default_rng(5)
        for _ in range(200):
            trial = theta + rng.normal(scale=0.02, size=4)
            trial[1:3] = np.maximum(trial[1:3], 0.0)
            self.assertGreaterEqual(self.loss(trial), self.loss(theta))

    def test_keeping_both_at_zero_is_worse(self):
        theta, _ = self.solve(self.X, self.y, self.start, self.moving, 1.0, 0.0, self.spread, self.SIGNS)
        pinned = self.start.copy()
        pinned[1:3] = 0.0
        kept, _ = self.solve(self.X, self.y, pinned, np.array([True, False, False, True]), 1.0, 0.0, self.spread,
                             self.SIGNS)
        self.assertLess(self.loss(theta), self.loss(kept) - 1e-3)
        # The pinned answer breaks the conditions: c's slope wants it above 0.
        self.assertLess(self.gradient(kept)[2], -1e-3)

    def test_the_fit_reports_its_distance_from_the_conditions(self):
        from tuning.logistic_fit import KKT_TOLERANCE, fit_weights
        groups = ["g%d" % (i // 10) for i in range(len(self.y))]
        theta, _, free, kkt = fit_weights(self.X, self.y, groups, self.start, 1.0, self.SIGNS)
        self.assertLessEqual(kkt, KKT_TOLERANCE)
        self.assertEqual(list(free), [True, False, True, True])
        self.assertGreater(theta[2], 0.0)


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
