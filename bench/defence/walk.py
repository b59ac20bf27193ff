"""Which position of a lost game goes into the defence suite.

The loser's last moves lose whatever is played; the game was decided where
the loser last had a move that the long search does not score as lost. The
walk goes back from the end over the loser's positions only: while the best
move other than the one played is a decided loss, the position was already
lost and the walk goes on; at the first position (going back) whose best
alternative is not lost, the played move must itself be scored lost for the
position to count. That is the first decided loss of the game unless the
winner later let a win slip and the loser lost again, in which case the
later (deciding) mistake is the one taken. Walking back costs little: the
lost positions near the end are decided within a few iterations, and the
long search stops there; the one full search is at the position found."""
from dataclasses import dataclass, field

BLACK, WHITE = "black", "white"


@dataclass
class Game:
    """A finished game: its moves as (x, y) points, black's first, the number
    of opening moves that neither player chose, and who lost (BLACK, WHITE, or
    None for a draw); reason is the referee's word for how it ended."""
    moves: list
    opening_length: int
    loser: object
    reason: str = "five"


@dataclass
class Outcome:
    """The walk's finding. found: the index of the position (the moves before
    it) when one was taken, else None and why says why not. checked: the
    index whose played move was scored (played), if any. steps: the positions
    searched, each (index, alternative answer), latest first."""
    found: object = None
    checked: object = None
    why: str = ""
    alternative: object = None
    played: object = None
    steps: list = field(default_factory=list)


def colour_to_move(index):
    return BLACK if index % 2 == 0 else WHITE


def loser_positions(game):
    """The indices of the loser's positions that the loser chose a move in,
    latest first: after the opening, before the winner's last move."""
    if game.loser is None:
        return []
    last = len(game.moves) - 2  # the loser's move before the winner's five
    first = game.opening_length
    return [k for k in range(last, first - 1, -1) if colour_to_move(k) == game.loser]


def walk(game, searcher):
    """The position of `game` that the suite takes, asked of `searcher`:
    searcher.alternative(position, move) and searcher.score(position, move),
    each an answer with .lost (a decided loss for the side to move)."""
    if game.loser is None:
        return Outcome(why="draw")
    if game.reason != "five":
        return Outcome(why="ended by %s" % game.reason)
    outcome = Outcome(why="lost from the opening")
    for k in loser_positions(game):
        position, move = game.moves[:k], game.moves[k]
        alternative = searcher.alternative(position, move)
        outcome.steps.append((k, alternative))
        if alternative.lost:
            continue
        played = searcher.score(position, move)
        outcome.alternative, outcome.played, outcome.checked = alternative, played, k
        if played.lost:
            outcome.found, outcome.why = k, "found"
        else:
            outcome.why = "played move not scored lost"
        return outcome
    return outcome
