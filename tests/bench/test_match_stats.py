"""The match runner's statistics: the pair-based Elo and error bar against
cases computed by hand, and the sequential test by simulation: many matches
drawn at elo0 and at elo1 must end with the error rates it was set for."""
import math
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

from match.stats import Sprt, elo_with_error, format_summary, score_of_elo  # noqa: E402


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


def pair_distribution(score, draw, bias):
    """The chances of a pair scoring 0, 0.5, 1, 1.5 and 2 when each game is
    drawn with chance `draw` and the opening gives one colour `bias` more
    than the first brain's expected `score` and the other `bias` less. The
    pair's expected score is exactly 2 * score."""
    def game(expected):  # loss, draw, win
        return [1.0 - expected - draw / 2.0, draw, expected - draw / 2.0]

    chances = [0.0] * 5
    for i, a in enumerate(game(score + bias)):
        for j, b in enumerate(game(score - bias)):
            chances[i + j] += a * b
    return chances


class SequentialTestBySimulation(unittest.TestCase):
    # Bounds wide enough for matches of a few hundred pairs, and a beta
    # unlike alpha, so that bounds built from swapped error rates show.
    ELO0, ELO1, ALPHA, BETA = 0.0, 20.0, 0.05, 0.20
    # Few draws and strong openings, as in Vantrel's own games: about three
    # pairs in four score 1, each colour winning its game.
    DRAW, BIAS = 0.02, 0.35
    MATCHES, MAX_PAIRS = 500, 5000

    def verdict_rates(self, elo, seed):
        chances = pair_distribution(score_of_elo(elo), self.DRAW, self.BIAS)
        self.assertAlmostEqual(sum(s * c for s, c in zip((0, 0.5, 1, 1.5, 2), chances)) / 2, score_of_elo(elo))
        sprt = Sprt(self.ELO0, self.ELO1, self.ALPHA, self.BETA)
        rng = random.Random(seed)
        verdicts = {"H0": 0, "H1": 0, None: 0}
        for _ in range(self.MATCHES):
            counts, verdict = [0] * 5, None
            for bucket in rng.choices(range(5), weights=chances, k=self.MAX_PAIRS):
                counts[bucket] += 1
                verdict = sprt.verdict(counts)
                if verdict is not None:
                    break
            verdicts[verdict] += 1
        return {key: count / self.MATCHES for key, count in verdicts.items()}

    def test_error_rates_by_simulation(self):
        # The rates come out near 0.05 and 0.22 (0.04 to 0.06 and 0.20 to
        # 0.25 over other seeds): the normal approximation runs a little
        # above its nominal beta on matches this short. Half to twice the
        # nominal rate holds them with a wide margin, and fails the per-game
        # variance (0.01 and 0.04: too cautious) and bounds built from
        # swapped alpha and beta (0.23 and 0.05).
        at_elo0 = self.verdict_rates(self.ELO0, 1)
        at_elo1 = self.verdict_rates(self.ELO1, 2)
        self.assertLess(at_elo0[None] + at_elo1[None], 0.01)
        for rate, nominal in ((at_elo0["H1"], self.ALPHA), (at_elo1["H0"], self.BETA)):
            self.assertGreaterEqual(rate, nominal / 2)
            self.assertLessEqual(rate, nominal * 2)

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
