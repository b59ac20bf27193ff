"""Points and games in the players' notation, as the page writes them
(web/notation.js): a point is its column's letter (a at the left; past z,
aa, ab...) and its row's number counted from the bottom, so the centre of
15 x 15 is h8; a game is its points with nothing between them, "h8i9j10"."""
import re

LETTERS = "abcdefghijklmnopqrstuvwxyz"
POINT = re.compile(r"([a-z]+)([0-9]+)")


def column_name(x):
    return LETTERS[x] if x < len(LETTERS) else "a" + LETTERS[x - len(LETTERS)]


def column_index(name):
    if len(name) == 1:
        return LETTERS.index(name)
    if len(name) == 2 and name[0] == "a":
        return len(LETTERS) + LETTERS.index(name[1])
    raise ValueError("no column %r" % name)


def point_name(x, y, size):
    return "%s%d" % (column_name(x), size - y)


def format_moves(moves, size):
    return "".join(point_name(x, y, size) for x, y in moves)


def parse_moves(text, size):
    """The points of a game in the notation as (x, y) protocol coordinates;
    ValueError names the first part that is no point of the board."""
    text = text.strip().lower()
    moves, index = [], 0
    while index < len(text):
        match = POINT.match(text, index)
        if not match:
            raise ValueError("%r is not a point (a letter, then a number)" % text[index:])
        x, row = column_index(match.group(1)), int(match.group(2))
        if not (0 <= x < size and 1 <= row <= size):
            raise ValueError("%r is not a point of the %d x %d board" % (match.group(0), size, size))
        moves.append((x, size - row))
        index = match.end()
    return moves
