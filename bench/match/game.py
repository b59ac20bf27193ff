"""One game between two brains from an opening, as a Gomocup manager plays
it: each brain is started afresh, gets START, the limits, the rule and its
own INFO lines; its first move is asked with BOARD (the stones so far, then
DONE) or BEGIN on an empty board, every later one with TURN and the
opponent's move. The referee judges every reply."""
import re
import threading
import time
from dataclasses import dataclass, field

from .brain import Brain, BrainCrashed, BrainLate
from .notation import format_moves
from .referee import BLACK, WHITE, Board

# The limits that a node-limited game sends, so large that only the node
# count stops a search (a brain may spend a share of what it is given).
UNLIMITED_MS = 1_000_000_000
MOVE_REPLY = re.compile(r"^(\d+)\s*,\s*(\d+)$")
OWN_STONE, OPPONENT_STONE = 1, 2
# START makes the brain's tables: it may take longer than a move.
START_WAIT_S = 10.0


class MatchError(Exception):
    """A fault of the match's set-up, not of a game: the match stops."""


@dataclass
class Limits:
    """Exactly one of nodes, turn_ms or match_ms decides the game's time:
    nodes a fixed node count per move (INFO max_node); turn_ms a time per
    move; match_ms a match clock per brain, with turn_ms as its cap per move
    if given. A reply later than its turn limit plus tolerance_ms loses; a
    brain whose replies add up to more than match_ms plus tolerance_ms loses
    (the clock's tolerance is spent once a game, not given again each move);
    under a node count a brain silent for hang_ms loses on time."""
    nodes: int = 0
    turn_ms: int = 0
    match_ms: int = 0
    tolerance_ms: int = 200
    hang_ms: int = 60_000
    memory_bytes: int = 0

    def info_lines(self):
        if self.nodes:
            lines = ["INFO timeout_turn %d" % UNLIMITED_MS, "INFO timeout_match %d" % UNLIMITED_MS,
                     "INFO time_left %d" % UNLIMITED_MS, "INFO max_node %d" % self.nodes]
        elif self.match_ms:
            lines = ["INFO timeout_turn %d" % (self.turn_ms or self.match_ms),
                     "INFO timeout_match %d" % self.match_ms, "INFO time_left %d" % self.match_ms]
        else:
            lines = ["INFO timeout_turn %d" % self.turn_ms, "INFO timeout_match %d" % UNLIMITED_MS,
                     "INFO time_left %d" % UNLIMITED_MS]
        if self.memory_bytes:
            lines.append("INFO max_memory %d" % self.memory_bytes)
        return lines

    def allowed_ms(self, time_left):
        """How long the next reply may take, tolerance included. Under a
        match clock time_left is match_ms less the time used so far, below 0
        once the brain has used some of the tolerance."""
        if self.nodes:
            return self.hang_ms
        if self.match_ms:
            allowed = time_left + self.tolerance_ms
            if self.turn_ms:
                allowed = min(allowed, self.turn_ms + self.tolerance_ms)
            return max(allowed, 0)
        return self.turn_ms + self.tolerance_ms


@dataclass
class Player:
    command: list
    info: list = field(default_factory=list)


@dataclass
class GameResult:
    moves: str
    opening_length: int
    first_black: bool
    winner: object  # "first", "second" or None for a draw
    reason: str     # five, foul, illegal, crash, time or draw
    detail: str = ""

    def first_score(self):
        return {"first": 1.0, "second": 0.0, None: 0.5}[self.winner]


class _Side:
    def __init__(self, player, colour, limits):
        self.player, self.colour = player, colour
        self.brain = None
        self.has_moved = False
        self.time_left = limits.match_ms


def play_game(first, second, opening, first_black, size, rule, limits, stop=None):
    """Plays the game; the GameResult, or None if stop was set before its end."""
    stop = stop or threading.Event()
    board = Board(size, rule)
    for x, y in opening:
        if not board.is_free(x, y) or board.play(x, y) is not None:
            raise ValueError("the opening %s ends the game" % format_moves(opening, size))
    sides = {BLACK: _Side(first if first_black else second, BLACK, limits),
             WHITE: _Side(second if first_black else first, WHITE, limits)}

    def result(loser_colour, reason, detail="", winner_colour=None):
        if loser_colour is not None:
            winner_colour = WHITE if loser_colour == BLACK else BLACK
        winner = None
        if winner_colour is not None:
            winner = "first" if (winner_colour == BLACK) == first_black else "second"
        return GameResult(format_moves(board.moves, size), len(opening), first_black, winner, reason, detail)

    try:
        for side in sides.values():
            try:
                side.brain = Brain(side.player.command)
            except OSError as error:
                raise MatchError("cannot start %s: %s" % (side.player.command[0], error)) from None
            try:
                side.brain.send("START %d" % size)
                answer, _ = side.brain.reply(time.monotonic() + START_WAIT_S)
                if answer.upper() != "OK":
                    raise MatchError("the brain %s refused START %d: %s" % (side.player.command[0], size, answer))
                side.brain.send(*limits.info_lines(), "INFO rule %d" % rule,
                                *("INFO " + line for line in side.player.info))
            except (BrainCrashed, BrainLate) as error:
                return result(side.colour, "crash", "at START: %s" % (str(error) or "no answer"))
        while True:
            if stop.is_set():
                return None
            side = sides[board.to_move()]
            try:
                reply, elapsed_ms = _ask_move(side, board, limits)
            except BrainCrashed as error:
                return result(side.colour, "crash", str(error))
            except BrainLate:
                return result(side.colour, "time", "no reply within %d ms" % limits.allowed_ms(side.time_left))
            allowed_ms = limits.allowed_ms(side.time_left)
            if elapsed_ms > allowed_ms:
                return result(side.colour, "time", "replied after %d ms, %d ms allowed" % (elapsed_ms, allowed_ms))
            side.time_left -= elapsed_ms
            match = MOVE_REPLY.match(reply)
            if not match:
                return result(side.colour, "illegal", "replied %r" % reply)
            x, y = int(match.group(1)), int(match.group(2))
            if not board.is_free(x, y):
                what = "an occupied point" if board.on_board(x, y) else "a point off the board"
                return result(side.colour, "illegal", "played %d,%d, %s" % (x, y, what))
            outcome = board.play(x, y)
            if outcome is not None:
                reason, winner_colour = outcome
                return result(None, reason, winner_colour=winner_colour)
    finally:
        for side in sides.values():
            if side.brain is not None:
                side.brain.close()


def _ask_move(side, board, limits):
    """Sends the side its next move's command; (reply, elapsed ms)."""
    brain = side.brain
    lines = []
    if limits.match_ms:
        lines.append("INFO time_left %d" % max(side.time_left, 0))
    if side.has_moved:
        lines.append("TURN %d,%d" % board.moves[-1])
    elif board.moves:
        lines.append("BOARD")
        for index, (x, y) in enumerate(board.moves):
            colour = BLACK if index % 2 == 0 else WHITE
            lines.append("%d,%d,%d" % (x, y, OWN_STONE if colour == side.colour else OPPONENT_STONE))
        lines.append("DONE")
    else:
        lines.append("BEGIN")
    side.has_moved = True
    sent = brain.send(*lines)
    reply, at = brain.reply(sent + limits.allowed_ms(side.time_left) / 1000.0)
    return reply, int(round((at - sent) * 1000))
