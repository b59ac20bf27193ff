"""The fit (numpy): the scale K of the designed evaluation, such that
sigmoid(eval / K) predicts a position's result best, then the weights of
the evaluation's linear form at that scale, by Newton's method on the log
loss with a ridge that pulls each weight toward its designed value (measured
in standard deviations of its feature), the ridge's strength chosen by
cross-validation over groups of positions that the caller names (the
tuner: the openings, so that no fold is tested on games from an opening it
was fitted on)."""
import zlib

import numpy as np

RIDGES = (1e-5, 1e-4, 1e-3, 1e-2, 1e-1)
FOLDS = 4
NEWTON_STEPS = 30
# A feature seen in fewer positions than this keeps its designed weight.
MIN_SEEN = 30


def log_loss(evals, results, scale):
    p = 1.0 / (1.0 + np.exp(-np.asarray(evals, dtype=float) / scale))
    p = np.clip(p, 1e-12, 1 - 1e-12)
    y = np.asarray(results, dtype=float)
    return float(np.mean(-(y * np.log(p) + (1 - y) * np.log(1 - p))))


def fit_scale(evals, results, low=5.0, high=20000.0):
    """The K that minimises the log loss of sigmoid(evals / K): golden
    section on log K (the loss is unimodal in K for a sensible evaluation)."""
    a, b = np.log(low), np.log(high)
    ratio = (np.sqrt(5) - 1) / 2
    for _ in range(80):
        c, d = b - ratio * (b - a), a + ratio * (b - a)
        if log_loss(evals, results, np.exp(c)) < log_loss(evals, results, np.exp(d)):
            b = d
        else:
            a = c
    return float(np.exp((a + b) / 2))


def _newton(X, y, theta0, free, scale, ridge, spread):
    theta = theta0.copy()
    fixed = X[:, ~free] @ theta0[~free]
    Xf = X[:, free]
    penalty = ridge * (spread[free] / scale) ** 2
    n = len(y)
    for _ in range(NEWTON_STEPS):
        z = (Xf @ theta[free] + fixed) / scale
        p = 1.0 / (1.0 + np.exp(-z))
        grad = Xf.T @ (p - y) / (n * scale) + 2 * penalty * (theta[free] - theta0[free])
        hess = (Xf.T * (p * (1 - p))) @ Xf / (n * scale * scale) + np.diag(2 * penalty)
        step = np.linalg.solve(hess, grad)
        theta[free] -= step
        if np.max(np.abs(step)) < 1e-7:
            break
    return theta


def _signed_newton(X, y, theta0, free, scale, ridge, spread, signs):
    """Newton's fit under signs: a weight that comes out against its sign
    (signs: +1 at least 0, -1 at most 0, 0 either) is fixed at 0 and the
    rest fitted again."""
    free, theta0 = free.copy(), theta0.copy()
    while True:
        theta = _newton(X, y, theta0, free, scale, ridge, spread)
        wrong = free & (theta * signs < 0)
        if not wrong.any():
            return theta, free
        free &= ~wrong
        theta0[wrong] = 0.0


def fit_weights(X, y, groups, theta0, scale, signs):
    """Weights over X's columns at `scale`, starting from and pulled toward
    theta0, each of the sign `signs` asks; `groups` labels each row with the
    group it is held out with, for the folds. A threat of the side to move
    is never a liability, nor one of the opponent's an asset: a fit that
    says so has read a coincidence of its games, which the search would then
    play for."""
    X, y, theta0 = np.asarray(X, float), np.asarray(y, float), np.asarray(theta0, float)
    signs = np.asarray(signs, float)
    seen = np.count_nonzero(X, axis=0)
    spread = X.std(axis=0)
    free = (seen >= MIN_SEEN) & (spread > 0)
    free[-1] = True  # the side-to-move bonus, a constant column
    spread[-1] = 1.0
    labels = np.array([zlib.crc32(g.encode()) % FOLDS for g in groups])
    best_ridge, best_loss = RIDGES[-1], None
    for ridge in RIDGES:
        losses = []
        for fold in range(FOLDS):
            train, test = labels != fold, labels == fold
            if not test.any() or not train.any():
                continue
            theta, _ = _signed_newton(X[train], y[train], theta0, free, scale, ridge, spread, signs)
            losses.append(log_loss(X[test] @ theta, y[test], scale) * np.count_nonzero(test))
        loss = sum(losses) / len(y)
        if best_loss is None or loss < best_loss:
            best_ridge, best_loss = ridge, loss
    theta, free = _signed_newton(X, y, theta0, free, scale, best_ridge, spread, signs)
    return theta, best_ridge, free
