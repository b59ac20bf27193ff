"""The tuner's fit and its header: the scale and the weights of a logistic
model are found again from results drawn from it, a weight held to a sign
is fixed at zero rather than fitted against it, and a written header reads
back as the same sets in the same rule and colour slots. Needs numpy
(skipped without it)."""
import os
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


if __name__ == "__main__":
    unittest.main()
