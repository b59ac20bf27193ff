"""Match statistics on game pairs: the Elo difference with its 95% error bar,
and the sequential probability ratio test.

Scores are the first brain's. Both take each pair of games (the same
opening, colours swapped) as one sample worth 0, 0.5, 1, 1.5 or 2 points
(the pentanomial count): the two games of a pair are not independent, and
the pair's score removes most of the opening's bias from the variance, so
the error bar and the test's verdict agree. With each pair scaled to 0..1,
the pairs' mean score m and variance v over N pairs:
- the Elo is the logistic Elo of m, and its bar the Elo of the ends of the
  normal 95% interval m -+ 1.96 sqrt(v / N), half their distance apart;
- the test's log-likelihood ratio is the normal approximation of the
  generalised test that chess testing frameworks use: with the elo0 and
  elo1 bounds turned into expected scores s0 and s1,
  LLR = N (s1 - s0) (2m - s0 - s1) / (2 v).
"""
import math

# The 95% two-sided quantile of the normal distribution.
Z95 = 1.959963984540054
PAIR_SCORES = (0.0, 0.5, 1.0, 1.5, 2.0)


def elo_of_score(score):
    """The logistic Elo difference that gives this expected score (0 < score < 1)."""
    if score <= 0.0:
        return -math.inf
    if score >= 1.0:
        return math.inf
    return -400.0 * math.log10(1.0 / score - 1.0)


def score_of_elo(elo):
    return 1.0 / (1.0 + 10.0 ** (-elo / 400.0))


def pair_mean_and_variance(counts):
    """The mean and variance of the pairs' scores, each scaled to 0..1, from
    the pair counts [pairs scoring 0, 0.5, 1, 1.5, 2]; the variance divides
    by the number of pairs."""
    pairs = sum(counts)
    shares = [c / pairs for c in counts]
    mean = sum(p * s / 2.0 for p, s in zip(shares, PAIR_SCORES))
    variance = sum(p * (s / 2.0 - mean) ** 2 for p, s in zip(shares, PAIR_SCORES))
    return mean, variance


def elo_with_error(counts):
    """(elo, error) from the pair counts, error the half width of the 95%
    interval in Elo; (nan, nan) with no pair. Pairs that all scored alike
    give no spread: an error of 0, or nan at an all-won or all-lost score
    (the Elo itself infinite)."""
    pairs = sum(counts)
    if pairs == 0:
        return math.nan, math.nan
    mean, variance = pair_mean_and_variance(counts)
    spread = Z95 * math.sqrt(variance / pairs)
    low, high = elo_of_score(mean - spread), elo_of_score(mean + spread)
    return elo_of_score(mean), (high - low) / 2.0


def sprt_bounds(alpha, beta):
    """(lower, upper): below lower H0 (elo0) is accepted, above upper H1 (elo1)."""
    return math.log(beta / (1.0 - alpha)), math.log((1.0 - beta) / alpha)


def pentanomial_llr(counts, elo0, elo1):
    """The log-likelihood ratio of H1 against H0 from the pair counts
    [pairs scoring 0, 0.5, 1, 1.5, 2]. While every pair scored alike there is
    no spread to estimate the variance from, and the ratio stays 0: a few
    equal pairs must not decide a match (a match that only ever scores alike
    ends at its game limit)."""
    if sum(1 for c in counts if c > 0) < 2:
        return 0.0
    pairs = sum(counts)
    mean, variance = pair_mean_and_variance(counts)
    s0, s1 = score_of_elo(elo0), score_of_elo(elo1)
    return pairs * (s1 - s0) * (2.0 * mean - s0 - s1) / (2.0 * variance)


class Sprt:
    """The running test: feed it pair scores, ask it whether it has decided."""

    def __init__(self, elo0, elo1, alpha, beta):
        self.elo0, self.elo1 = elo0, elo1
        self.alpha, self.beta = alpha, beta
        self.lower, self.upper = sprt_bounds(alpha, beta)

    def llr(self, counts):
        return pentanomial_llr(counts, self.elo0, self.elo1)

    def verdict(self, counts):
        """'H1' (accepted elo1), 'H0' (accepted elo0) or None while undecided."""
        llr = self.llr(counts)
        if llr >= self.upper:
            return "H1"
        if llr <= self.lower:
            return "H0"
        return None


def pair_bucket(pair_score):
    """The pentanomial index of a pair's score (0, 0.5, ..., 2)."""
    return int(round(pair_score * 2))


def format_summary(wins, draws, losses, counts, sprt):
    """The lines printed after each pair and at the end."""
    elo, error = elo_with_error(counts)
    games = wins + draws + losses
    score = (wins + 0.5 * draws) / games if games else math.nan
    llr = sprt.llr(counts)
    verdict = sprt.verdict(counts)
    state = {"H1": "accepted elo1 (H1)", "H0": "accepted elo0 (H0)", None: "undecided"}[verdict]
    return [
        "Games: %d  W: %d  D: %d  L: %d  score %.1f%%" % (games, wins, draws, losses, 100.0 * score),
        "Elo: %s +- %s (95%%, from %d pairs)" % (format_number(elo), format_number(error), sum(counts)),
        "Pairs [0, 0.5, 1, 1.5, 2]: %s" % list(counts),
        "SPRT [%g, %g] alpha %g beta %g: LLR %.2f (%.2f, %.2f) %s"
        % (sprt.elo0, sprt.elo1, sprt.alpha, sprt.beta, llr, sprt.lower, sprt.upper, state),
    ]


def format_number(value):
    # "+ 0.0" writes an even score's -0.0 as 0.0.
    return "%.1f" % (value + 0.0) if math.isfinite(value) else str(value)
