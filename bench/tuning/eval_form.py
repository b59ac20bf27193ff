"""The evaluation's linear form over the features that vantrel-eval-features
prints, in plain Python: the designed weights, read from search/evaluation.h,
and the fitted ones, read from the generated search/tuned_weights.h, so that
the tuner and its test always use the weights the engine is built with.

A position's row is a dict of the tool's columns; the evaluation is what
evaluate() gives for it, to the unit (the designed form in double precision,
truncated toward zero; the fitted form in integers, one truncated division).
"""
import os
import re

STATUS_COUNT = 11
STATUS_OPEN_THREE, STATUS_DOUBLE_THREE, STATUS_FIVE = 3, 5, 10
RULES = ("freestyle", "standard", "renju", "caro", "caro-exact")  # the engine's Rule order
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EVALUATION_HEADER = os.path.join(ROOT, "search", "evaluation.h")
TUNED_HEADER = os.path.join(ROOT, "search", "tuned_weights.h")
WEIGHTS_HEADER = os.path.join(ROOT, "search", "eval_weights.h")

# The fitted form's columns, in the order of its weight vector.
STATUS_COLUMNS = ["own%d" % s for s in range(1, STATUS_COUNT)] + ["opp%d" % s for s in range(1, STATUS_COUNT)]
COLUMNS = STATUS_COLUMNS + ["own_stone", "opp_stone", "bias"]


def _read(path):
    with open(path) as f:
        return f.read()


def _array(text, name):
    match = re.search(r"%s\[[A-Z_]+\]\s*=\s*\{([^}]*)\}" % re.escape(name), text)
    if not match:
        raise ValueError("no array %s" % name)
    return [int(v) for v in match.group(1).split(",")]


def _constant(text, name):
    match = re.search(r"\b%s\s*=\s*([0-9.]+)\s*;" % re.escape(name), text)
    if not match:
        raise ValueError("no constant %s" % name)
    return match.group(1)


class DesignedWeights:
    def __init__(self, path=EVALUATION_HEADER):
        text = _read(path)
        self.own = _array(text, "OwnStatusWeights")
        self.own_blocking = _array(text, "OwnStatusWeightsBlocking")
        self.opponent = _array(text, "OpponentStatusWeights")
        self.stone = float(_constant(text, "STONE_SCORE_WEIGHT"))
        self.bonus = float(_constant(text, "SIDE_TO_MOVE_BONUS"))

    def evaluate(self, row, rule):
        """evaluate() of the designed profile for an undecided position."""
        own_w = self.own_blocking if row["blocking"] else self.own
        own = sum(row["own%d" % s] * own_w[s] for s in range(1, STATUS_COUNT))
        opp = sum(row["opp%d" % s] * self.opponent[s] for s in range(1, STATUS_COUNT))
        if rule == "renju":  # black's double threes count as open threes
            if row["black_to_move"]:
                own -= row["own5"] * (own_w[STATUS_DOUBLE_THREE] - own_w[STATUS_OPEN_THREE])
            else:
                opp -= row["opp5"] * (self.opponent[STATUS_DOUBLE_THREE] - self.opponent[STATUS_OPEN_THREE])
        diff = row["own_stone"] - row["opp_stone"]
        return int((float(own - opp) + float(diff) * self.stone) + self.bonus)

    def vector(self, rule, black_to_move):
        """The weights as one vector over COLUMNS (quiet positions: no blocking)."""
        own, opp = list(self.own), list(self.opponent)
        if rule == "renju":
            if black_to_move:
                own[STATUS_DOUBLE_THREE] = own[STATUS_OPEN_THREE]
            else:
                opp[STATUS_DOUBLE_THREE] = opp[STATUS_OPEN_THREE]
        return own[1:] + [-w for w in opp[1:]] + [self.stone, -self.stone, self.bonus]


def weight_scale(path=WEIGHTS_HEADER):
    return int(_constant(_read(path), "TUNED_WEIGHT_SCALE"))


def read_tuned(path=TUNED_HEADER):
    """{(rule, black_to_move): TunedSet} for the sets the header holds."""
    text = _read(path)
    sets = {}
    for name, body in re.findall(r"TunedEvalWeights\s+(\w+)\s*=\s*\{(.*?)\};", text, re.S):
        numbers = [int(v) for v in re.findall(r"-?\d+", body)]
        sets[name] = TunedSet(numbers)
    table = {}
    match = re.search(r"TUNED_WEIGHTS\[RULE_GAMES\]\[PLAYERS\]\s*=\s*\{(.*)\};", text, re.S)
    if match:
        entries = re.findall(r"&(\w+)|nullptr", match.group(1))
        for i, name in enumerate(entries):
            if name:
                table[(RULES[i // 2], i % 2 == 0)] = sets[name]
    return table


class TunedSet:
    """A fitted set as the header writes it: own, own_blocking and opponent
    status weights, the two stone weights and the side-to-move bonus, all in
    1/scale units."""

    def __init__(self, numbers):
        n = STATUS_COUNT
        assert len(numbers) == 3 * n + 3, numbers
        self.own, self.own_blocking, self.opponent = numbers[:n], numbers[n:2 * n], numbers[2 * n:3 * n]
        self.own_stone, self.opponent_stone, self.side_to_move = numbers[3 * n:]

    def evaluate(self, row, scale):
        own_w = self.own_blocking if row["blocking"] else self.own
        total = self.side_to_move + self.own_stone * row["own_stone"] - self.opponent_stone * row["opp_stone"]
        for s in range(1, STATUS_COUNT):
            total += row["own%d" % s] * own_w[s] - row["opp%d" % s] * self.opponent[s]
        quotient = abs(total) // scale  # C++ division truncates toward zero
        return quotient if total >= 0 else -quotient


def read_rows(lines):
    """The tool's output as dicts (the id as text, the result as a float)."""
    lines = iter(lines)
    header = next(lines).split()
    rows = []
    for line in lines:
        parts = line.split()
        row = {name: (value if name == "game" else float(value) if name == "result" else int(value))
               for name, value in zip(header, parts)}
        rows.append(row)
    return rows
