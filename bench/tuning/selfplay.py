"""Self-play games for the evaluation's fit: one build against itself at a
fixed node count from the tuning openings, every game numbered, and all that
decides a game drawn from the run's seed and the game's number, so that a
game is the same wherever and whenever it is played.

Variety: the first plies after the opening are not the brain's own choice.
For each, a fresh search of the position (`yxnbest`, the brain's multi-line
analysis, at its own node count) gives the best root lines with their scores
(`INFO show_detail 3`), and the move is drawn among the lines within a
margin of the best one; once the best line is a proven win or loss, or the
search offers a single line, the game goes on unvaried. The rest of the
game is an ordinary game of the match runner from the opening and those
plies, judged by its referee.

The results file is the match runner's form, which the tuner reads: a
header line {"match": settings, ...}, then one game a line. Here a line's
"game" is its number; its "opening_length" is that of the opening alone
(the tuner holds out by opening) and "varied" counts the drawn plies.
"""
import hashlib
import json
import os
import random
import shutil
import time
from dataclasses import dataclass, field

from match.brain import Brain, BrainCrashed, BrainLate
from match.game import START_WAIT_S, Limits, MatchError, Player, play_game
from match.referee import Board

# A proven result's score (+M n / -M n, a win or loss in n moves) as a
# number beyond any evaluation, nearer wins higher.
DECIDED = 1_000_000


@dataclass(frozen=True)
class Variety:
    plies: int = 4      # plies after the opening drawn among near-equal lines
    lines: int = 4      # the lines asked for (yxnbest)
    margin: int = 25    # a line within this many points of the best may be drawn
    nodes: int = 0      # that search's node count (0: the games')


@dataclass(frozen=True)
class SelfPlay:
    """All that one game needs, sent once to every worker."""
    command: tuple
    info: tuple
    brain_sha256: str
    rule: int
    size: int
    openings: tuple
    nodes: int
    seed: int
    variety: Variety = field(default_factory=Variety)
    hang_ms: int = 60_000

    def limits(self, nodes=None):
        return Limits(nodes=nodes or self.nodes, hang_ms=self.hang_ms)


def file_sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def brain_sha256(command):
    """The checksum of the program a brain's command line runs."""
    program = shutil.which(command[0]) or command[0]
    try:
        return file_sha256(program)
    except OSError as error:
        raise MatchError("cannot read the brain %s: %s" % (command[0], error)) from None


def game_random(seed, index):
    """The game's own generator: the same for a seed and a number anywhere."""
    return random.Random("selfplay:%d:%d" % (seed, index))


def parse_score(text):
    if text[:2] in ("+M", "-M"):
        moves = int(text[2:])
        return DECIDED - moves if text[0] == "+" else moves - DECIDED
    return int(text)


def root_lines(info_lines):
    """[(score, (x, y))]: the last complete set of a multi-line search's
    blocks (INFO PV i ... INFO PV DONE), best first."""
    blocks, block = [], None
    for line in info_lines:
        words = line.split()
        if len(words) < 2:
            continue
        key = words[1].upper()
        if key == "PV" and len(words) == 3 and words[2].upper() == "DONE":
            if block is not None:
                blocks.append(block)
            block = None
        elif key == "PV" and len(words) == 3:
            block = {"pv": int(words[2])}
        elif block is not None and key == "NUMPV":
            block["count"] = int(words[2])
        elif block is not None and key == "EVAL":
            block["score"] = parse_score(words[2])
        elif block is not None and key == "BESTLINE":
            x, y = words[2].split(",")
            block["move"] = (int(x), int(y))
    starts = [i for i, b in enumerate(blocks) if b["pv"] == 0]
    if not starts:
        return []
    last = blocks[starts[-1]:]
    last = last[:last[0].get("count", len(last))]
    if [b["pv"] for b in last] != list(range(len(last))) or any("score" not in b or "move" not in b for b in last):
        return []
    return [(b["score"], b["move"]) for b in last]


def draw_move(lines, margin, rng):
    """A move drawn among the lines within margin of the best, or None when
    the best is a proven result or there is no choice."""
    if len(lines) < 2 or abs(lines[0][0]) >= DECIDED // 2:
        return None
    best = max(score for score, _ in lines)
    near = [move for score, move in lines if score >= best - margin and abs(score) < DECIDED // 2]
    return near[rng.randrange(len(near))] if len(near) > 1 else None


def varied_plies(job, opening, rng):
    """The plies drawn after the opening (possibly none)."""
    variety = job.variety
    if variety.plies <= 0:
        return []
    board = Board(job.size, job.rule)
    for x, y in opening:
        board.play(x, y)
    brain = Brain(list(job.command))
    limits = job.limits(variety.nodes)
    drawn = []
    try:
        brain.send("START %d" % job.size)
        if brain.reply(time.monotonic() + START_WAIT_S)[0].upper() != "OK":
            raise MatchError("the brain %s refused START %d" % (job.command[0], job.size))
        brain.send(*limits.info_lines(), "INFO rule %d" % job.rule, "INFO show_detail 3",
                   *("INFO " + line for line in job.info))
        for _ in range(variety.plies):
            mover = len(board.moves) % 2
            stones = ["%d,%d,%d" % (x, y, 1 if i % 2 == mover else 2) for i, (x, y) in enumerate(board.moves)]
            brain.send("yxboard", *stones, "done", "yxnbest %d" % variety.lines)
            brain.reply(time.monotonic() + limits.allowed_ms(0) / 1000.0)
            move = draw_move(root_lines(brain.info), variety.margin, rng)
            if move is None or not board.is_free(*move):
                break
            if board.play(*move) is not None:
                break  # a line that ends the game is no opening: the game plays it itself
            drawn.append(move)
    except (BrainCrashed, BrainLate):
        pass  # the game itself meets the fault and records it
    finally:
        brain.close()
    return drawn


def play_numbered_game(job, index):
    """Plays game `index` of the run; its results line (a dict)."""
    if brain_sha256(job.command) != job.brain_sha256:
        raise MatchError("the brain %s here is not the build the run was started with (sha256 %s)"
                         % (job.command[0], job.brain_sha256))
    rng = game_random(job.seed, index)
    number = index % len(job.openings)
    opening = list(job.openings[number])
    drawn = varied_plies(job, opening, rng)
    player = Player(list(job.command), list(job.info))
    result = play_game(player, player, opening + drawn, True, job.size, job.rule, job.limits())
    black_won = result.winner == "first"
    outcome = "1/2-1/2" if result.winner is None else ("1-0" if black_won else "0-1")
    return {"game": index, "opening": number, "opening_length": len(opening), "varied": len(drawn),
            "moves": result.moves, "result": outcome, "reason": result.reason, "detail": result.detail}


def game_line(game):
    return json.dumps(game, sort_keys=True)


class GamesFile:
    """The run's results file: its settings on the first line, one game a
    line as it ends; once every game asked for is in, the games in number
    order and the header says how many and their checksum."""

    def __init__(self, path, settings, header_extra=None):
        self.path, self.settings, self.extra = path, settings, dict(header_extra or {})

    def load(self):
        """{number: game} of the games already played (a line cut short by
        an interruption is dropped); the file is rewritten with them."""
        games = {}
        if os.path.exists(self.path) and os.path.getsize(self.path) > 0:
            with open(self.path) as lines:
                rows = [line for line in lines if line.strip()]
            try:
                header = json.loads(rows[0]).get("match")
            except (json.JSONDecodeError, AttributeError):
                raise MatchError("%s is no results file" % self.path) from None
            if header != self.settings:
                raise MatchError("%s holds games with other settings:\n  file: %s\n  now:  %s"
                                 % (self.path, json.dumps(header, sort_keys=True),
                                    json.dumps(self.settings, sort_keys=True)))
            for row in rows[1:]:
                try:
                    game = json.loads(row)
                except json.JSONDecodeError:
                    continue
                games[game["game"]] = game
        self.rewrite(games)
        return games

    def rewrite(self, games, complete=False):
        ordered = [games[n] for n in sorted(games)]
        header = {"match": self.settings, **self.extra}
        if complete:
            header["games"] = len(ordered)
            header["games_sha256"] = games_checksum(ordered)
        temporary = self.path + ".tmp"
        with open(temporary, "w") as out:
            out.write(json.dumps(header, sort_keys=True) + "\n")
            for game in ordered:
                out.write(game_line(game) + "\n")
        os.replace(temporary, self.path)

    def append(self, game):
        with open(self.path, "a") as out:
            out.write(game_line(game) + "\n")
            out.flush()
            os.fsync(out.fileno())


def games_checksum(ordered):
    """sha256 of the games' lines in number order: a run repeated with the
    same build, settings and seed gives the same."""
    digest = hashlib.sha256()
    for game in ordered:
        digest.update((game_line(game) + "\n").encode())
    return digest.hexdigest()
