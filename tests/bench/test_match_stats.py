"""The match runner's statistics against cases computed by hand."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

from match.stats import Sprt, elo_with_error, format_summary, pentanomial_llr, score_of_elo, sprt_bounds  # noqa: E402


class EloFromPairs(unittest.TestCase):
    def test_a_lead_and_its_error_bar(self):
        # Pairs [5, 10, 40, 30, 15] scaled to 0..1 (0, 0.25, ..., 1): mean
        # (2.5 + 20 + 22.5 + 15) / 100 = 0.6, variance (5 * 0.36 + 10 * 0.1225
        # + 40 * 0.01 + 30 * 0.0225 + 15 * 0.16) / 100 = 0.065, so the mean's
        # deviation is sqrt(0.065 / 100) = 0.025495 and the interval
        # 0.6 -+ 1.96 * 0.025495 = [0.550031, 0.649969]: Elo 400 log10(0.6 / 0.4)
        # = 70.44 and (400 log10(0.649969 / 0.350031) - 400 log10(0.550031 /
        # 0.449969)) / 2 = (107.51 - 34.88) / 2 = 36.32.
        elo, error = elo_with_error([5, 10, 40, 30, 15])
        self.assertAlmostEqual(elo, 70.44, places=2)
        self.assertAlmostEqual(error, 36.32, places=2)
        # Losses mirror wins.
        elo, error = elo_with_error([15, 30, 40, 10, 5])
        self.assertAlmostEqual(elo, -70.44, places=2)
        self.assertAlmostEqual(error, 36.32, places=2)

    def test_an_even_match_is_zero_with_a_symmetric_bar(self):
        # Pairs [10, 20, 40, 20, 10]: mean 0.5, variance (2 * 10 * 0.25 +
        # 2 * 20 * 0.0625) / 100 = 0.075; the upper end 0.5 + 1.96 *
        # sqrt(0.075 / 100) = 0.553676 is 400 log10(0.553676 / 0.446324) = 37.44.
        elo, error = elo_with_error([10, 20, 40, 20, 10])
        self.assertEqual(elo, 0.0)
        self.assertAlmostEqual(error, 37.44, places=2)

    def test_the_printed_bar_is_the_pairs_one(self):
        # 100 pairs: 200 games, W 90 D 20 L 90 would give another bar per game.
        lines = format_summary(90, 20, 90, [10, 20, 40, 20, 10], Sprt(0, 10, 0.05, 0.05))
        self.assertIn("Elo: 0.0 +- 37.4 (95%, from 100 pairs)", lines)

    def test_degenerate_matches(self):
        # Pairs all alike have no spread: no bar around an even or partial
        # score, none to tell around a score of all or nothing.
        self.assertEqual(elo_with_error([0, 0, 7, 0, 0]), (0.0, 0.0))
        self.assertEqual(elo_with_error([0, 0, 0, 3, 0])[1], 0.0)
        elo, error = elo_with_error([0, 0, 0, 0, 5])
        self.assertEqual(elo, math.inf)
        self.assertTrue(math.isnan(error))
        self.assertEqual(elo_with_error([5, 0, 0, 0, 0])[0], -math.inf)
        self.assertTrue(all(math.isnan(v) for v in elo_with_error([0, 0, 0, 0, 0])))
        # An interval that reaches a score of 1 has no upper end.
        self.assertEqual(elo_with_error([0, 0, 0, 1, 1])[1], math.inf)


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
