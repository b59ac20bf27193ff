#!/usr/bin/env python3
"""Does a cell-pair table lower the fitted evaluation's held-out log loss?

An offline trial, not part of the tuner: the evaluation's linear form
(eval_form.COLUMNS) is fitted as bench/tune_evaluation.py fits it (same
games, same scale K per rule, same held-out fifth, same ridge and signs),
once as it is and once with extra columns counting the near empty cells by
the pair (status of the side to move, status of the opponent) that
`vantrel-eval-features --cell-pairs` prints, and the two held-out log losses
are compared. The extra weights start at 0, may take either sign, and are
pulled toward 0 by the same cross-validated ridge. Since the ridge chosen
moves today's weights too, each wider form is also fitted at the ridge
today's form chose ("same ridge"), which isolates what the columns add.

Forms compared:
  today   the tuner's columns;
  pairs   + one column per pair, both statuses in 2..8, less (2, 2) (48);
  both3   + two columns: cells where both statuses are an open three or
          more, split by whether the side to move's is a four or more;
  both3x4 + four columns: the same cells split by own four and by opponent
          four.
The losses are those of sigmoid(X theta / K) in floating point, before the
rounding to header units (the tuner's own rounded loss of today's form is
printed beside them). Beside the tuner's split, --rotate fits each fifth
held out in turn and gives the mean, and a standard error of each
difference to today's form with the opening as the unit.

Usage: /usr/bin/python3 bench/tuning/cell_pair_experiment.py --tool build/bench/vantrel-eval-features
       [--games bench/tuning/games] [--rotate]
"""
import argparse
import contextlib
import io
import os
import sys

import numpy as np

BENCH = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, BENCH)

import tune_evaluation as tuner  # noqa: E402
from tuning import eval_form  # noqa: E402
from tuning import logistic_fit  # noqa: E402

PAIR_LOW, PAIR_HIGH = 2, 8  # the statuses the tool's pair columns cover
STATUS_OPEN_THREE, STATUS_FOUR = 3, 6
PAIRS = [(own, opp) for own in range(PAIR_LOW, PAIR_HIGH + 1) for opp in range(PAIR_LOW, PAIR_HIGH + 1)
         if max(own, opp) >= STATUS_OPEN_THREE]


def pair_column(own, opp):
    return "pair%d_%d" % (own, opp)


def summed(row, own_range, opp_range):
    return sum(row[pair_column(o, p)] for o in own_range for p in opp_range)


THREE_UP = range(STATUS_OPEN_THREE, PAIR_HIGH + 1)
BELOW_FOUR, FOUR_UP = range(STATUS_OPEN_THREE, STATUS_FOUR), range(STATUS_FOUR, PAIR_HIGH + 1)

# Each form's extra columns: a name and the row's value.
FORMS = {
    "today": [],
    "pairs": [(pair_column(o, p), lambda r, o=o, p=p: r[pair_column(o, p)]) for o, p in PAIRS],
    "both3": [("both3_own4", lambda r: summed(r, FOUR_UP, THREE_UP)),
              ("both3_own<4", lambda r: summed(r, BELOW_FOUR, THREE_UP))],
    "both3x4": [("both3_own4_opp4", lambda r: summed(r, FOUR_UP, FOUR_UP)),
                ("both3_own4_opp<4", lambda r: summed(r, FOUR_UP, BELOW_FOUR)),
                ("both3_own<4_opp4", lambda r: summed(r, BELOW_FOUR, FOUR_UP)),
                ("both3_own<4_opp<4", lambda r: summed(r, BELOW_FOUR, BELOW_FOUR))],
}


def design(rows, form, theta_today, signs_today):
    """X over today's columns with the form's columns before the constant
    (the fit takes the last column as the side-to-move constant)."""
    base = tuner.matrix(rows)
    extra = FORMS[form]
    if not extra:
        return base, np.asarray(theta_today, float), list(signs_today), []
    added = np.array([[value(r) for _, value in extra] for r in rows], dtype=float)
    X = np.column_stack([base[:, :-1], added, base[:, -1:]])
    theta0 = np.concatenate([theta_today[:-1], np.zeros(len(extra)), theta_today[-1:]])
    signs = signs_today[:-1] + [0] * len(extra) + signs_today[-1:]
    return X, theta0, signs, [name for name, _ in extra]


@contextlib.contextmanager
def ridges(choices):
    """The fit's ridge chosen among `choices` (None: the tuner's own)."""
    kept = logistic_fit.RIDGES
    logistic_fit.RIDGES = kept if choices is None else choices
    try:
        yield
    finally:
        logistic_fit.RIDGES = kept


def fit_and_test(X, y, openings, theta0, signs, k, test, ridge_choices=None):
    train = ~test
    with ridges(ridge_choices):
        theta, ridge, free, _ = logistic_fit.fit_weights(X[train], y[train],
                                                         [g for g, t in zip(openings, train) if t], theta0, k, signs)
    p = 1.0 / (1.0 + np.exp(-(X[test] @ theta) / k))
    p = np.clip(p, 1e-12, 1 - 1e-12)
    per_position = -(y[test] * np.log(p) + (1 - y[test]) * np.log(1 - p))
    return theta, ridge, free, per_position


def opening_se(diff, openings):
    """Standard error of a mean per-position difference, openings as the
    unit (the positions of one game are not independent, nor the games
    played from one opening)."""
    sums = {}
    for d, g in zip(diff, openings):
        sums[g] = sums.get(g, 0.0) + d
    values = np.array(list(sums.values()))
    return float(np.std(values, ddof=1) * np.sqrt(len(values)) / len(diff))


def run_group(name, rows, rule, black_to_move, designed, scale_units, k, rotate):
    y = np.array([r["result"] for r in rows])
    games = [r["game"] for r in rows]
    openings = [tuner.opening_of(r) for r in rows]
    parts = np.array([tuner.holdout_part(r) for r in rows])
    with contextlib.redirect_stdout(io.StringIO()):
        report = tuner.fit_group(name, rows, rule, black_to_move, designed, scale_units, k)
    theta_today = designed.vector(rule, black_to_move)
    signs_today = [0] + [1] * (eval_form.STATUS_COUNT - 2) + [0] + [-1] * (eval_form.STATUS_COUNT - 2) + [1, -1, 0]
    print("%s: %d games, %d quiet positions (%d held out), K = %.1f; the tuner's today: designed %.5f, "
          "fitted %.5f (header units)" % (name, len({*games}), len(rows), np.count_nonzero(parts == 0), k,
                                          report["before"], report["after"]))
    folds = range(tuner.HOLDOUT_PARTS) if rotate else (0,)
    baseline, today_ridge = {}, {}
    results = {}
    for form in FORMS:
        X, theta0, signs, names = design(rows, form, theta_today, signs_today)
        losses, diffs, diff_openings, same_losses, same_diffs = [], [], [], [], []
        for fold in folds:
            test = parts == fold
            theta, ridge, free, per_position = fit_and_test(X, y, openings, theta0, signs, k, test)
            losses.append(per_position.mean())
            if form == "today":
                baseline[fold], today_ridge[fold] = per_position, ridge
            else:
                diffs.append(per_position - baseline[fold])
                diff_openings += [g for g, t in zip(openings, test) if t]
                _, _, _, same = fit_and_test(X, y, openings, theta0, signs, k, test, (today_ridge[fold],))
                same_losses.append(same.mean())
                same_diffs.append(same - baseline[fold])
            if fold == 0:
                kept = (theta, ridge, free, names, X)
        line = "  %-8s held-out log loss %.5f" % (form, losses[0])
        if form != "today":
            d0 = diffs[0]
            line += " (%+.5f +- %.5f)" % (d0.mean(), opening_se(d0, [g for g, p in zip(openings, parts) if p == 0]))
        if rotate:
            line += "; five folds %.5f" % np.mean(losses)
            if form != "today":
                all_diffs = np.concatenate(diffs)
                line += " (%+.5f +- %.5f)" % (all_diffs.mean(), opening_se(all_diffs, diff_openings))
        theta, ridge, free, names, X = kept
        print(line + "; ridge %g" % ridge)
        if form != "today":
            fifth = [g for g, p in zip(openings, parts) if p == 0]
            line = "  %-8s same ridge        %.5f (%+.5f +- %.5f)" % ("", same_losses[0], same_diffs[0].mean(),
                                                                     opening_se(same_diffs[0], fifth))
            if rotate:
                all_same = np.concatenate(same_diffs)
                line += "; five folds %.5f (%+.5f +- %.5f)" % (np.mean(same_losses), all_same.mean(),
                                                               opening_se(all_same, diff_openings))
            print(line)
        results[form] = losses
        if names:
            start = len(eval_form.COLUMNS) - 1
            spread = X[:, start:start + len(names)].std(axis=0)
            weights = theta[start:start + len(names)]
            effect = weights * spread / k  # log-odds per standard deviation of the feature
            order = np.argsort(-np.abs(effect))
            shown = order[:8] if len(names) > 8 else order
            for i in shown:
                print("      %-18s weight %8.2f  seen in %5.1f%% of positions  %+.3f log-odds per sd%s" %
                      (names[i], weights[i], 100.0 * np.count_nonzero(X[:, start + i]) / len(X), effect[i],
                       "" if free[start + i] else " (fixed: too rare)"))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tool", required=True, help="the vantrel-eval-features binary")
    parser.add_argument("--games", default=os.path.join(BENCH, "tuning", "games"))
    parser.add_argument("--rotate", action="store_true", help="also hold out each fifth in turn")
    args = parser.parse_args()
    designed = eval_form.DesignedWeights()
    scale_units = eval_form.weight_scale()
    for (rule, size), games in sorted(tuner.read_games(args.games).items()):
        rows = tuner.features(args.tool, rule, size, games, ("--cell-pairs",))
        wrong = [r for r in rows if designed.evaluate(r, rule) != r["eval_designed"]]
        if wrong:
            sys.exit("the designed form differs from evaluate() on %d positions" % len(wrong))
        label = rule if size == 15 else "%s %d" % (rule, size)
        k = tuner.rule_scale(rows, rule, designed)
        if rule == "renju":
            for black_to_move, colour in ((True, "black"), (False, "white")):
                group = [r for r in rows if bool(r["black_to_move"]) == black_to_move]
                run_group("%s %s" % (label, colour), group, rule, black_to_move, designed, scale_units, k,
                          args.rotate)
        else:
            run_group(label, rows, rule, None, designed, scale_units, k, args.rotate)


if __name__ == "__main__":
    main()
