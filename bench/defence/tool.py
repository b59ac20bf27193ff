"""The defence tool (bench/defence_tool.cpp, built as vantrel-defence) driven
through pipes: one request a line, one answer a line. Positions are lists of
(x, y) protocol points, black's first stone first."""
import hashlib
import subprocess


class ToolError(Exception):
    """The tool refused a request or ended."""


def points_text(points):
    return " ".join("%d,%d" % p for p in points)


def parse_point(text):
    """An (x, y) from "x,y"; None for "-" (no move)."""
    if text == "-":
        return None
    x, y = text.split(",")
    return int(x), int(y)


class Answer:
    """One answer's fields: score (an int, for the side to move in the
    position asked about), decided ("win", "loss" or "no"), depth, nodes and
    the move it names (best or reply), as given."""

    def __init__(self, line):
        words = line.split()
        self.kind = words[0]
        self.fields = dict(word.split("=", 1) for word in words[1:])
        self.line = line

    @property
    def score(self):
        return int(self.fields["score"])

    @property
    def lost(self):
        return self.fields.get("decided") == "loss"

    def move(self, name):
        return parse_point(self.fields.get(name, "-"))


def tool_id(path):
    """The first 12 hex digits of the binary's SHA-256: verdicts cached by one
    build are not taken for another's."""
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:12]


class DefenceTool:
    def __init__(self, path, rule, size, table_mb=None):
        command = [path, rule, str(size)]
        if table_mb:
            command += ["--table-mb", str(table_mb)]
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline().strip()
        if not answer:
            raise ToolError("the tool ended (exit code %s) on: %s" % (self.proc.poll(), line[:80]))
        if answer.startswith("error"):
            raise ToolError(answer)
        return Answer(answer)

    def score(self, nodes, position, move):
        """The long search's score of `move` in `position`, for its mover."""
        return self.ask("score %d %d,%d %s" % (nodes, move[0], move[1], points_text(position)))

    def alternative(self, nodes, position, move):
        """The best move of `position` other than `move`, and its score."""
        return self.ask("alt %d %d,%d %s" % (nodes, move[0], move[1], points_text(position)))

    def confirm(self, nodes, position, move):
        """How a loss after `move` is proven: "threat", "designed" or "none"."""
        return self.ask("confirm %d %d,%d %s" % (nodes, move[0], move[1], points_text(position))).fields["by"]

    def timed(self, ms, position):
        return self.ask("timed %d %s" % (ms, points_text(position)))

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        self.proc.wait()
