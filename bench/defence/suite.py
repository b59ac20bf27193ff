"""The defence suite's files: bench/defence/RULE.txt, one position a line,
and the verdicts cached beside it in RULE.verdicts.txt.

A suite line is the position's moves in the players' notation (black's first
stone first), then fields: played (the move the game's loser played there),
to_move, lost (the moves the long search scored as decided losses), best
(the best other move the long search found) with best_score, played_score,
confirmed (how the played move's loss was proven: threat, designed or none)
and game (the line of the games file it came from). Lines starting with #
are the header.

A verdict line is: the classifying tool's id, its node limit, the position,
the move (both in the notation), the score for the mover and the decided
word (win, loss or no)."""
import os
import sys
from dataclasses import dataclass, field

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from match.notation import format_moves, parse_moves, point_name  # noqa: E402

SUITE_DIR = os.path.dirname(os.path.abspath(__file__))


def suite_path(rule, directory=SUITE_DIR):
    return os.path.join(directory, "%s.txt" % rule)


def verdicts_path(rule, directory=SUITE_DIR):
    return os.path.join(directory, "%s.verdicts.txt" % rule)


@dataclass
class Position:
    moves: list  # (x, y) points
    played: tuple
    fields: dict = field(default_factory=dict)

    def lost_moves(self, size):
        """The lost moves the suite line names, as points."""
        text = self.fields.get("lost", "")
        return [parse_moves(word, size)[0] for word in text.split(",") if word]


def position_line(position, size):
    words = [format_moves(position.moves, size), "played=" + point_name(*position.played, size)]
    words += ["%s=%s" % (k, v) for k, v in position.fields.items() if k != "played"]
    return " ".join(words)


def read_suite(path, size):
    """(header lines, positions) of a suite file."""
    header, positions = [], []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            if line.startswith("#"):
                header.append(line)
                continue
            words = line.split()
            fields = dict(word.split("=", 1) for word in words[1:])
            played = parse_moves(fields["played"], size)[0]
            positions.append(Position(parse_moves(words[0], size), played, fields))
    return header, positions


def header_value(header, key):
    """The value of a "# key: value" header line, or None."""
    prefix = "# %s:" % key
    for line in header:
        if line.startswith(prefix):
            return line[len(prefix):].strip()
    return None


def write_suite(path, header, positions, size):
    """Written whole to a new file, then moved over the old one: an
    interrupted write never leaves half a suite."""
    temporary = path + ".new"
    with open(temporary, "w") as f:
        for line in header:
            f.write(line + "\n")
        for position in positions:
            f.write(position_line(position, size) + "\n")
    os.replace(temporary, path)


class VerdictCache:
    """Verdicts of (position, move) under one classifying tool and node
    limit, read from and appended to the verdicts file."""

    def __init__(self, path, tool_id, nodes, size):
        self.path, self.tool_id, self.nodes, self.size = path, tool_id, nodes, size
        self.known = {}
        if os.path.exists(path):
            with open(path) as f:
                for line in f:
                    words = line.split()
                    if len(words) == 6 and words[0] == tool_id and int(words[1]) == nodes:
                        self.known[(words[2], words[3])] = (int(words[4]), words[5])

    def key(self, moves, move):
        return format_moves(moves, self.size), point_name(*move, self.size)

    def get(self, moves, move):
        """(score, decided) or None when not yet classified."""
        return self.known.get(self.key(moves, move))

    def put(self, moves, move, score, decided):
        key = self.key(moves, move)
        if key in self.known:
            return
        self.known[key] = (score, decided)
        with open(self.path, "a") as f:
            f.write("%s %d %s %s %d %s\n" % (self.tool_id, self.nodes, key[0], key[1], score, decided))
