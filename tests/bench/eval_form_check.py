"""The tuner's linear form against the engine: on random positions of every
rule, the features that vantrel-eval-features prints times the designed
weights (read from search/evaluation.h) give evaluate() of the designed
profile, and times the fitted weights (read from search/tuned_weights.h)
give evaluate() of the strong one, to the unit. Positions with a four
pending are included, so the blocking weights are checked too. Pure Python:
the check needs no numpy."""
import os
import random
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

from tuning import eval_form  # noqa: E402

TOOL = os.environ.get("VANTREL_EVAL_FEATURES")
SIZE = 15
GAMES = 40
MOVES = 36
# Random stones near the centre, so that lines and threats form.
SPREAD = 4


def random_games(seed):
    rng = random.Random(seed)
    centre = SIZE // 2
    lines = []
    for g in range(GAMES):
        cells = [(x, y) for x in range(centre - SPREAD, centre + SPREAD + 1)
                 for y in range(centre - SPREAD, centre + SPREAD + 1)]
        rng.shuffle(cells)
        moves = cells[:rng.randint(5, MOVES)]
        lines.append("g%d %g 0 %s" % (g, rng.choice((0, 0.5, 1)), " ".join("%d %d" % m for m in moves)))
    return "\n".join(lines) + "\n"


@unittest.skipUnless(TOOL, "VANTREL_EVAL_FEATURES names the feature tool")
class LinearForm(unittest.TestCase):
    def test_features_times_weights_is_the_evaluation(self):
        designed = eval_form.DesignedWeights()
        tuned = eval_form.read_tuned()
        scale = eval_form.weight_scale()
        for seed, rule in enumerate(eval_form.RULES):
            with self.subTest(rule=rule):
                out = subprocess.run([TOOL, rule, str(SIZE), "--all"], input=random_games(seed),
                                     capture_output=True, text=True, check=True).stdout
                rows = eval_form.read_rows(out.splitlines())
                self.assertGreater(len(rows), GAMES)
                self.assertTrue(any(r["blocking"] for r in rows), "no position with a four pending")
                for row in rows:
                    self.assertEqual(designed.evaluate(row, rule), row["eval_designed"], row)
                    fitted = tuned.get((rule, bool(row["black_to_move"])))
                    expected = fitted.evaluate(row, scale) if fitted else row["eval_designed"]
                    self.assertEqual(expected, row["eval_strong"], row)

    def test_cell_pairs_add_columns_within_the_status_counts(self):
        # The pair columns count near empty cells by (own, opponent) status,
        # so for each status they sum to at most that player's count of it;
        # a table read from the wrong side breaks that. The columns before
        # them are the default output, unchanged.
        statuses = range(2, 9)
        for seed, rule in enumerate(eval_form.RULES):
            with self.subTest(rule=rule):
                games = random_games(100 + seed)
                plain = subprocess.run([TOOL, rule, str(SIZE)], input=games, capture_output=True, text=True,
                                       check=True).stdout.splitlines()
                wide = subprocess.run([TOOL, rule, str(SIZE), "--cell-pairs"], input=games, capture_output=True,
                                      text=True, check=True).stdout.splitlines()
                self.assertEqual(len(plain), len(wide))
                for short, long in zip(plain, wide):
                    self.assertEqual(short.split(), long.split()[:len(short.split())])
                rows = eval_form.read_rows(wide)
                pairs_seen = 0
                for row in rows:
                    for s in statuses:
                        self.assertLessEqual(sum(row["pair%d_%d" % (s, t)] for t in statuses), row["own%d" % s], row)
                        self.assertLessEqual(sum(row["pair%d_%d" % (t, s)] for t in statuses), row["opp%d" % s], row)
                    pairs_seen += sum(row["pair%d_%d" % (s, t)] for s in statuses for t in statuses if max(s, t) >= 3)
                self.assertGreater(pairs_seen, 0, "no cell where an open three meets the other side's shape")


if __name__ == "__main__":
    unittest.main()
