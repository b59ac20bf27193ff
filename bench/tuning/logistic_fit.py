"""The fit (numpy): the scale K of the designed evaluation, such that
sigmoid(eval / K) predicts a position's result best, then the weights of
the evaluation's linear form at that scale, each of the sign its feature
asks for: Newton's method on the log loss under those bounds (an active set:
a weight held at zero comes free again when the gradient says so, and the
optimality conditions are checked at the end), with a ridge that pulls each
weight toward its designed value (measured in standard deviations of its
feature), the ridge's strength chosen by
cross-validation over groups of positions that the caller names (the
tuner: the openings, so that no fold is tested on games from an opening it
was fitted on)."""
import zlib

import numpy as np

RIDGES = (1e-5, 1e-4, 1e-3, 1e-2, 1e-1)
FOLDS = 4
NEWTON_STEPS = 30
STEP_TOLERANCE = 1e-7
# An accepted fit: no single weight could still lower the loss by more than
# this squared over 2 by moving within its bound (kkt_violation).
KKT_TOLERANCE = 1e-5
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


class _Objective:
    """The fitted loss over the weights that move: the mean log loss of
    sigmoid(X theta / scale) plus the ridge's pull toward theta0, with its
    gradient and Hessian. Columns that do not move keep theta0's values."""

    def __init__(self, X, y, theta0, moving, scale, ridge, spread):
        self.X, self.y, self.theta0, self.moving, self.scale = X, y, theta0, moving, scale
        self.penalty = ridge * (spread / scale) ** 2
        self.penalty[~moving] = 0.0

    def _p(self, theta):
        return 1.0 / (1.0 + np.exp(-(self.X @ theta) / self.scale))

    def value(self, theta):
        z = (self.X @ theta) / self.scale
        # log(1 + e^z) - y z, without overflow for large |z|
        loss = np.mean(np.logaddexp(0.0, z) - self.y * z)
        return float(loss + np.sum(self.penalty * (theta - self.theta0) ** 2))

    def gradient(self, theta):
        p = self._p(theta)
        return self.X.T @ (p - self.y) / (len(self.y) * self.scale) + 2 * self.penalty * (theta - self.theta0)

    def hessian(self, theta, columns):
        p = self._p(theta)
        Xc = self.X[:, columns]
        h = (Xc.T * (p * (1 - p))) @ Xc / (len(self.y) * self.scale ** 2)
        return h + np.diag(2 * self.penalty[columns])


def kkt_violation(gradient, theta, moving, signs, hessian_diagonal):
    """How far theta is from the optimality conditions of the fit under
    signs: a weight off its bound wants a zero gradient, a weight held at
    zero by its sign a gradient that pushes it out of bounds (signs *
    gradient >= 0). The largest |gradient| / sqrt(curvature) over the
    weights that break them, the square root of twice the loss that weight
    alone could still gain by a Newton step; 0 at the optimum."""
    step = np.zeros_like(theta)
    curvature = np.maximum(hessian_diagonal, 1e-300)
    at_bound = moving & (signs != 0) & (theta == 0.0)
    inside = moving & ~at_bound
    step[inside] = np.abs(gradient[inside]) / np.sqrt(curvature[inside])
    step[at_bound] = np.maximum(-signs[at_bound] * gradient[at_bound], 0.0) / np.sqrt(curvature[at_bound])
    return float(step.max(initial=0.0))


def solve_signed(X, y, theta0, moving, scale, ridge, spread, signs):
    """The weights that minimise the loss with each moving weight of the
    sign that signs asks (+1 at least 0, -1 at most 0, 0 either), the rest
    kept at theta0: a primal active-set method. Newton steps on the weights
    off their bounds, each cut short where a weight would cross zero (it is
    then held there) and damped until the loss falls; once those have
    converged, a held weight whose gradient points back into its allowed
    side is let go again, the one that would gain most first, until the
    optimality conditions hold. Returns (theta, held) where held marks the
    weights that end held at zero."""
    X, y = np.asarray(X, float), np.asarray(y, float)
    theta0, signs = np.asarray(theta0, float), np.asarray(signs, float)
    objective = _Objective(X, y, theta0, moving, scale, ridge, spread)
    bounded = moving & (signs != 0)
    theta = theta0.copy()
    wrong = bounded & (theta * signs < 0)
    theta[wrong] = 0.0  # a feasible start
    held = np.zeros(len(theta), bool)
    loss = objective.value(theta)
    for _ in range(NEWTON_STEPS * (1 + int(np.count_nonzero(bounded)))):
        gradient = objective.gradient(theta)
        inside = moving & ~held
        step = np.zeros_like(theta)
        if inside.any():
            step[inside] = -np.linalg.solve(objective.hessian(theta, inside), gradient[inside])
        if np.max(np.abs(step), initial=0.0) < STEP_TOLERANCE:
            # Converged with the held set: let go the weight whose gradient
            # most wants it inside its bound, if any does.
            diagonal = np.zeros_like(theta)
            diagonal[held] = np.diag(objective.hessian(theta, held))
            gain = np.where(held, -signs * gradient / np.sqrt(np.maximum(diagonal, 1e-300)), 0.0)
            j = int(np.argmax(gain))
            if gain[j] <= STEP_TOLERANCE:
                break
            held[j] = False
            continue
        # The longest step before a weight off its bound crosses zero.
        crossing = bounded & inside & (signs * step < 0)
        limit, blocking = 1.0, -1
        for j in np.flatnonzero(crossing):
            fraction = -theta[j] / step[j]
            if fraction < limit:
                limit, blocking = fraction, j
        alpha = limit
        while True:
            trial = theta + alpha * step
            if blocking >= 0 and alpha == limit:
                trial[blocking] = 0.0
            trial_loss = objective.value(trial)
            if trial_loss <= loss + 1e-4 * alpha * float(gradient @ step) or alpha < 1e-10:
                break
            alpha /= 2
        theta, loss = trial, trial_loss
        if blocking >= 0 and alpha == limit:
            held[blocking] = True
    return theta, held


def fit_weights(X, y, groups, theta0, scale, signs):
    """Weights over X's columns at `scale`, starting from and pulled toward
    theta0, each of the sign `signs` asks; `groups` labels each row with the
    group it is held out with, for the folds. A threat of the side to move
    is never a liability, nor one of the opponent's an asset: a fit that
    says so has read a coincidence of its games, which the search would then
    play for. Returns (theta, ridge, free, kkt): free marks the weights
    fitted and not held at zero by their sign, kkt the fit's distance from
    the optimality conditions (kkt_violation); ArithmeticError if that is
    above KKT_TOLERANCE."""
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
            theta, _ = solve_signed(X[train], y[train], theta0, free, scale, ridge, spread, signs)
            losses.append(log_loss(X[test] @ theta, y[test], scale) * np.count_nonzero(test))
        loss = sum(losses) / len(y)
        if best_loss is None or loss < best_loss:
            best_ridge, best_loss = ridge, loss
    theta, held = solve_signed(X, y, theta0, free, scale, best_ridge, spread, signs)
    objective = _Objective(X, y, theta0, free, scale, best_ridge, spread)
    diagonal = np.zeros_like(theta)
    diagonal[free] = np.diag(objective.hessian(theta, free))
    kkt = kkt_violation(objective.gradient(theta), theta, free, signs, diagonal)
    if kkt > KKT_TOLERANCE:
        raise ArithmeticError("the fit under signs did not converge: a weight could still move by %g" % kkt)
    return theta, best_ridge, free & ~held, kkt
