"""The match runner's statistics against cases computed by hand."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

from match.stats import Sprt, elo_with_error, pentanomial_llr, score_of_elo, sprt_bounds  # noqa: E402


class EloFromWinsDrawsLosses(unittest.TestCase):
    def test_a_lead_and_its_error_bar(self):
        # 60 W, 20 D, 20 L: score 0.7, per-game variance
        # (60 * 0.3^2 + 20 * 0.2^2 + 20 * 0.7^2) / 100 = 0.16, so the mean's
        # deviation is 0.04 and the interval 0.7 -+ 1.96 * 0.04 =
        # [0.6216, 0.7784]: Elo 400 log10(0.7 / 0.3) = 147.19 and
        # (400 log10(0.7784 / 0.2216) - 400 log10(0.6216 / 0.3784)) / 2
        # = (218.25 - 86.23) / 2 = 66.01.
        elo, error = elo_with_error(60, 20, 20)
        self.assertAlmostEqual(elo, 147.19, places=2)
        self.assertAlmostEqual(error, 66.01, places=2)

    def test_an_even_score_is_zero_with_a_symmetric_bar(self):
        # 10 W, 10 L: variance 0.25, deviation sqrt(0.25 / 20) = 0.1118, the
        # upper end 0.5 + 0.2191 = 0.7191 is 400 log10(0.7191 / 0.2809) = 163.32.
        elo, error = elo_with_error(10, 0, 10)
        self.assertEqual(elo, 0.0)
        self.assertAlmostEqual(error, 163.32, places=2)

    def test_losses_mirror_wins(self):
        elo, error = elo_with_error(20, 20, 60)
        self.assertAlmostEqual(elo, -147.19, places=2)
        self.assertAlmostEqual(error, 66.01, places=2)

    def test_degenerate_matches(self):
        self.assertEqual(elo_with_error(0, 10, 0), (0.0, 0.0))
        self.assertEqual(elo_with_error(5, 0, 0)[0], math.inf)
        self.assertEqual(elo_with_error(0, 0, 5)[0], -math.inf)
        self.assertTrue(all(math.isnan(v) for v in elo_with_error(0, 0, 0)))


class PentanomialSequentialTest(unittest.TestCase):
    # elo1 = 10 is the score 1 / (1 + 10^(-10/400)) = 0.514387.
    S1 = 0.514387

    def test_bounds_from_alpha_and_beta(self):
        lower, upper = sprt_bounds(0.05, 0.05)
        self.assertAlmostEqual(lower, math.log(0.05 / 0.95))
        self.assertAlmostEqual(upper, math.log(0.95 / 0.05))
        self.assertAlmostEqual(upper, 2.944, places=3)
        self.assertAlmostEqual(score_of_elo(10), self.S1, places=6)

    def test_an_even_symmetric_match_leans_to_elo0(self):
        # Pairs [10, 20, 40, 20, 10] scaled to 0..1: mean 0.5, variance
        # (2 * 10 * 0.25 + 2 * 20 * 0.0625) / 100 = 0.075;
        # LLR = 100 * 0.014387 * (1 - 1.014387) / (2 * 0.075) = -0.1380.
        self.assertAlmostEqual(pentanomial_llr([10, 20, 40, 20, 10], 0, 10), -0.1380, places=4)

    def test_a_lead_leans_to_elo1(self):
        # Pairs [5, 10, 40, 30, 15]: mean (2.5 + 20 + 22.5 + 15) / 100 = 0.6,
        # variance (5 * 0.36 + 10 * 0.1225 + 40 * 0.01 + 30 * 0.0225
        # + 15 * 0.16) / 100 = 0.065; LLR = 100 * 0.014387 * (1.2 - 1.014387)
        # / 0.13 = 2.0542.
        self.assertAlmostEqual(pentanomial_llr([5, 10, 40, 30, 15], 0, 10), 2.0542, places=3)

    def test_the_test_decides_both_ways_and_waits_between(self):
        sprt = Sprt(0, 10, 0.05, 0.05)
        self.assertIsNone(sprt.verdict([5, 10, 40, 30, 15]))       # 2.05
        self.assertEqual(sprt.verdict([10, 20, 80, 60, 30]), "H1")  # twice as many pairs: 4.11
        self.assertEqual(sprt.verdict([30, 60, 80, 20, 10]), "H0")  # the mirror: mean 0.4, -4.75
        self.assertAlmostEqual(sprt.llr([30, 60, 80, 20, 10]), -4.745, places=3)

    def test_pairs_that_all_scored_alike_decide_nothing(self):
        # No spread, no variance to divide by: the ratio stays 0 however
        # many such pairs there are, and one different pair starts it.
        sprt = Sprt(0, 10, 0.05, 0.05)
        for counts in ([0, 0, 1, 0, 0], [0, 0, 0, 0, 500], [0, 0, 0, 0, 0]):
            self.assertEqual(sprt.llr(counts), 0.0)
            self.assertIsNone(sprt.verdict(counts))
        self.assertGreater(sprt.llr([0, 0, 1, 0, 50]), sprt.upper)


if __name__ == "__main__":
    unittest.main()
