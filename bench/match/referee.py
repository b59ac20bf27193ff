"""The match runner's referee: the board of one game and each rule's
judgement of a move (a five, a renju foul, a full board), written from the
rules themselves so that it checks the brains instead of sharing their code.

Points are protocol coordinates: x the column from the left, y the row from
the top, both from 0.

Rules, by their INFO rule value:
  0 free-style  five or more wins;
  1 standard    exactly five wins, for both players (a six is an ordinary move);
  4 renju       white wins with five or more, black with exactly five; any
                other black move that makes an overline, two fours (both may
                lie on one line) or two threes is a foul and black loses. A
                three is real only if its straight-four point is itself no
                foul and makes no five (checked to RENJU_DEPTH levels);
  8 caro        an overline wins, and exactly five unless opponent's stones
                block both its ends (the board's edge does not block);
  9 caro exact  only exactly five, not blocked at both ends.
"""

EMPTY, BLACK, WHITE = 0, 1, 2
FREESTYLE, STANDARD, RENJU, CARO, CARO_EXACT = 0, 1, 4, 8, 9
RULES = {"freestyle": FREESTYLE, "standard": STANDARD, "renju": RENJU, "caro": CARO, "caro-exact": CARO_EXACT}
DIRECTIONS = ((1, 0), (0, 1), (1, 1), (1, -1))
# How deep a renju three's straight-four point is itself checked for fouls.
# Deeper chains need longer and longer contrived lines: real games never
# reach this bound.
RENJU_DEPTH = 8


def other(colour):
    return WHITE if colour == BLACK else BLACK


class Board:
    def __init__(self, size, rule):
        if rule not in RULES.values():
            raise ValueError("unknown rule %r" % rule)
        self.size, self.rule = size, rule
        self.grid = [[EMPTY] * size for _ in range(size)]
        self.moves = []

    def on_board(self, x, y):
        return 0 <= x < self.size and 0 <= y < self.size

    def at(self, x, y):
        return self.grid[y][x] if self.on_board(x, y) else None

    def to_move(self):
        return BLACK if len(self.moves) % 2 == 0 else WHITE

    def is_free(self, x, y):
        return self.on_board(x, y) and self.grid[y][x] == EMPTY

    def play(self, x, y):
        """Plays the side to move's stone on a free point. Returns None while
        the game goes on, else (outcome, winner): ('five', colour),
        ('foul', WHITE) or ('draw', None) on a full board."""
        self.moves.append((x, y))
        return self.put(x, y, BLACK if len(self.moves) % 2 == 1 else WHITE)

    def put(self, x, y, colour):
        """Puts the colour's stone on a free point and judges it as play
        does, whoever is to move (set-ups for the referee's tests)."""
        self.grid[y][x] = colour
        if self.makes_five(x, y, colour):
            return "five", colour
        if self.rule == RENJU and colour == BLACK and is_foul_placed(self, x, y, RENJU_DEPTH):
            return "foul", WHITE
        if all(EMPTY not in row for row in self.grid):
            return "draw", None
        return None

    def run(self, x, y, dx, dy, colour):
        """(length, back end, front end) of the colour's unbroken run through
        x,y along dx,dy; the ends are the points just past it."""
        back = 0
        while self.at(x - (back + 1) * dx, y - (back + 1) * dy) == colour:
            back += 1
        front = 0
        while self.at(x + (front + 1) * dx, y + (front + 1) * dy) == colour:
            front += 1
        return (back + front + 1, (x - (back + 1) * dx, y - (back + 1) * dy),
                (x + (front + 1) * dx, y + (front + 1) * dy))

    def makes_five(self, x, y, colour):
        """Whether the colour's stone at x,y wins by the rule."""
        for dx, dy in DIRECTIONS:
            length, back, front = self.run(x, y, dx, dy, colour)
            if self.rule == FREESTYLE or (self.rule == RENJU and colour == WHITE):
                if length >= 5:
                    return True
            elif self.rule in (STANDARD, RENJU):
                if length == 5:
                    return True
            else:
                blocked = self.at(*back) == other(colour) and self.at(*front) == other(colour)
                if length == 5 and not blocked:
                    return True
                if length > 5 and self.rule == CARO:
                    return True
        return False


# Renju fouls. Black's stone is on the board while its lines are examined;
# a point tried on the way is taken off again before returning.

def _exact_five_through(board, x, y):
    return any(board.run(x, y, dx, dy, BLACK)[0] == 5 for dx, dy in DIRECTIONS)


def _five_points(board, x, y, dx, dy):
    """Free points on the line through black's stone at x,y that would make
    exactly five containing it."""
    points = []
    for k in range(-4, 5):
        px, py = x + k * dx, y + k * dy
        if k == 0 or not board.is_free(px, py):
            continue
        board.grid[py][px] = BLACK
        length, back, front = board.run(px, py, dx, dy, BLACK)
        board.grid[py][px] = EMPTY
        contains = _between(back, front, x, y, dx, dy)
        if length == 5 and contains:
            points.append(k)
    return points


def _between(back, front, x, y, dx, dy):
    """Whether x,y lies strictly between the two end points of a run."""
    def index(p):
        return p[0] * dx + p[1] * dy

    i = x * dx + y * dy
    return index(back) < i < index(front)


def _fours_on_line(board, x, y, dx, dy):
    points = _five_points(board, x, y, dx, dy)
    fours = len(points)
    # An open four's two five points complete the same four stones: one four.
    for k in points:
        if k + 5 in points:
            fours -= 1
    return fours


def _straight_four_points(board, x, y, dx, dy):
    """Free points on the line that would make a straight four containing
    black's stone at x,y: four in a row whose both free ends give exactly five."""
    points = []
    for k in range(-3, 4):
        px, py = x + k * dx, y + k * dy
        if k == 0 or not board.is_free(px, py):
            continue
        board.grid[py][px] = BLACK
        length, back, front = board.run(px, py, dx, dy, BLACK)
        straight = (length == 4 and _between(back, front, x, y, dx, dy)
                    and board.is_free(*back) and board.is_free(*front)
                    and board.at(back[0] - dx, back[1] - dy) != BLACK
                    and board.at(front[0] + dx, front[1] + dy) != BLACK)
        board.grid[py][px] = EMPTY
        if straight:
            points.append((px, py))
    return points


def is_foul_placed(board, x, y, depth):
    """Whether black's stone just put at x,y is a foul."""
    if _exact_five_through(board, x, y):
        return False
    if any(board.run(x, y, dx, dy, BLACK)[0] > 5 for dx, dy in DIRECTIONS):
        return True
    fours = [_fours_on_line(board, x, y, dx, dy) for dx, dy in DIRECTIONS]
    if sum(fours) >= 2:
        return True
    # Lines that hold a four are not threes; a three needs a legal point.
    candidates = [_straight_four_points(board, x, y, dx, dy) if four == 0 else []
                  for (dx, dy), four in zip(DIRECTIONS, fours)]
    if sum(1 for points in candidates if points) < 2:
        return False
    threes = 0
    for points in candidates:
        if any(_playable_for_black(board, px, py, depth - 1) for px, py in points):
            threes += 1
    return threes >= 2


def _playable_for_black(board, x, y, depth):
    """A straight-four point that makes a real three: no five, no foul."""
    board.grid[y][x] = BLACK
    try:
        if _exact_five_through(board, x, y):
            return False
        return depth <= 0 or not is_foul_placed(board, x, y, depth)
    finally:
        board.grid[y][x] = EMPTY


def is_foul(board, x, y, depth=RENJU_DEPTH):
    """Whether black playing the free point x,y would foul (a five never does)."""
    board.grid[y][x] = BLACK
    try:
        return is_foul_placed(board, x, y, depth)
    finally:
        board.grid[y][x] = EMPTY
