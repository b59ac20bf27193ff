"""The match runner's referee: each rule's judgement on small constructed
lines, and on the shared win cases of tests/data/win_rule_cases.txt that the
page's judge is held to as well. Points are (x, y), y from the top; the
lines sit in the middle of 15 x 15 unless the edge matters."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))

from match.referee import (BLACK, CARO, CARO_EXACT, FREESTYLE, RENJU, RULES, WHITE, Board,  # noqa: E402
                           is_foul)

WIN_CASES = os.path.join(HERE, "..", "data", "win_rule_cases.txt")
STONES = {"x": BLACK, "X": BLACK, "o": WHITE, "O": WHITE}


def read_win_cases():
    """(rule, line, verdict) for each case: the words of every line that is
    neither blank nor a # comment; words past the verdict are its comment."""
    with open(WIN_CASES) as f:
        return [tuple(line.split()[:3]) for line in f if line.strip() and not line.startswith("#")]


def lay_out(rule, cells, dx, dy):
    """A board holding the case's line along dx, dy: in the middle row or
    column of 15 x 15 from two points in, against the edge where the line
    has a |, the whole board when it has two. (board, (x, y, colour)):
    the move is left to be played."""
    left_edge, right_edge = cells.startswith("|"), cells.endswith("|")
    line = cells.replace("|", "")
    size = len(line) if left_edge and right_edge else 15
    start = 0 if left_edge else size - len(line) if right_edge else 2
    middle = size // 2
    board = Board(size, RULES[rule])
    move = None
    for t, cell in enumerate(line):
        x = middle if dx == 0 else start + t
        y = middle if dy == 0 else start + t if dy > 0 else size - 1 - start - t
        if cell in "XO":
            move = (x, y, STONES[cell])
        elif cell in STONES:
            board.grid[y][x] = STONES[cell]
    return board, move


class SharedWinCases(unittest.TestCase):
    def test_each_case_along_every_line(self):
        cases = read_win_cases()
        self.assertGreaterEqual(len(cases), 20)
        for rule, cells, verdict in cases:
            self.assertIn(verdict, ("five", "none"), cells)
            for dx, dy in ((1, 0), (0, 1), (1, 1), (1, -1)):
                with self.subTest(rule=rule, line=cells, direction=(dx, dy)):
                    board, (x, y, colour) = lay_out(rule, cells, dx, dy)
                    wins = board.put(x, y, colour) == ("five", colour)
                    self.assertEqual("five" if wins else "none", verdict)


def board_with(rule, black=(), white=(), size=15):
    board = Board(size, rule)
    for x, y in black:
        board.grid[y][x] = BLACK
    for x, y in white:
        board.grid[y][x] = WHITE
    return board


def row(y, *xs):
    return [(x, y) for x in xs]


def column(x, *ys):
    return [(x, y) for y in ys]


class Outcomes(unittest.TestCase):
    # Which lines make a five is the shared cases' part; these are the
    # outcomes besides a five.
    def test_black_s_overline_in_renju_is_a_foul(self):
        board = board_with(RENJU, black=row(7, 3, 4, 5, 6, 8))
        self.assertEqual(board.put(7, 7, BLACK), ("foul", WHITE))

    def test_a_full_board_is_a_draw(self):
        # 4 x 4 holds no five: the sixteenth stone ends the game drawn.
        board = Board(4, FREESTYLE)
        outcomes = [board.play(x, y) for y in range(4) for x in range(4)]
        self.assertEqual(outcomes[:-1], [None] * 15)
        self.assertEqual(outcomes[-1], ("draw", None))


class Caro(unittest.TestCase):
    def test_a_five_blocked_at_both_ends_does_not_win(self):
        for rule in (CARO, CARO_EXACT):
            board = board_with(rule, black=row(7, 3, 4, 5, 6), white=row(7, 2, 8))
            self.assertIsNone(board.put(7, 7, BLACK))
            board = board_with(rule, black=row(7, 3, 4, 5, 6), white=row(7, 2))
            self.assertEqual(board.put(7, 7, BLACK), ("five", BLACK))

    def test_an_overline_wins_caro_but_not_caro_exactly_five(self):
        for rule, outcome in ((CARO, ("five", BLACK)), (CARO_EXACT, None)):
            board = board_with(rule, black=row(7, 3, 4, 5, 6, 8), white=row(7, 2, 9))
            self.assertEqual(board.put(7, 7, BLACK), outcome)


class RenjuFouls(unittest.TestCase):
    def test_double_four_on_two_lines_and_on_one(self):
        board = board_with(RENJU, black=row(7, 4, 5, 6) + column(7, 4, 5, 6))
        self.assertTrue(is_foul(board, 7, 7))
        # B.BmB.B: the gaps at 3 and 7 each make a five.
        board = board_with(RENJU, black=row(7, 2, 4, 6, 8))
        self.assertTrue(is_foul(board, 5, 7))

    def test_a_straight_four_is_one_four(self):
        board = board_with(RENJU, black=row(7, 4, 5, 6))
        self.assertFalse(is_foul(board, 7, 7))

    def test_a_five_beats_a_foul_made_with_it(self):
        board = board_with(RENJU, black=row(7, 3, 4, 5, 6) + column(7, 4, 5, 6))
        self.assertEqual(board.put(7, 7, BLACK), ("five", BLACK))

    def test_four_three_is_legal_double_three_is_not(self):
        board = board_with(RENJU, black=row(7, 4, 5, 6) + column(7, 5, 6))
        self.assertFalse(is_foul(board, 7, 7))
        board = board_with(RENJU, black=row(7, 5, 6) + column(7, 5, 6))
        self.assertTrue(is_foul(board, 7, 7))
        # A split three counts too: .B.Bm. and the column.
        board = board_with(RENJU, black=row(7, 4, 6) + column(7, 5, 6))
        self.assertTrue(is_foul(board, 7, 7))

    def test_a_three_that_can_only_become_an_overline_is_no_three(self):
        # Row 7: B..BBm..B: each straight-four point would make a six.
        board = board_with(RENJU, black=row(7, 2, 5, 6, 10) + column(7, 5, 6))
        self.assertFalse(is_foul(board, 7, 7))
        # White at 4 and 8 closes the row: the column alone is a three.
        board = board_with(RENJU, black=row(7, 5, 6) + column(7, 5, 6), white=row(7, 4, 8))
        self.assertFalse(is_foul(board, 7, 7))

    # Row 7 holds black 5, 6 and white 9: with black's (7,7) its one
    # straight-four point is (4,7). The column 7 (5, 6) is a real three.
    ROW = row(7, 5, 6) + column(7, 5, 6)

    def test_a_three_whose_straight_four_point_is_an_overline(self):
        foul_point = column(4, 4, 5, 6, 8, 9)  # (4,7) would join them into six
        board = board_with(RENJU, black=self.ROW + foul_point, white=[(9, 7)])
        self.assertFalse(is_foul(board, 7, 7))
        board = board_with(RENJU, black=self.ROW, white=[(9, 7)])
        self.assertTrue(is_foul(board, 7, 7))

    def test_a_three_whose_straight_four_point_is_a_double_three(self):
        # (4,7) would make a four on row 7 and threes on column 4 (5, 6) and
        # on the diagonal (5,8), (6,9): a double three, so row 7 is no three.
        board = board_with(RENJU, black=self.ROW + column(4, 5, 6) + [(5, 8), (6, 9)], white=[(9, 7)])
        self.assertFalse(is_foul(board, 7, 7))
        board.grid[7][7] = BLACK
        self.assertTrue(is_foul(board, 4, 7))
        board.grid[7][7] = 0
        # Without the diagonal, (4,7) is a four-three, legal: (7,7) is a double three.
        board = board_with(RENJU, black=self.ROW + column(4, 5, 6), white=[(9, 7)])
        self.assertTrue(is_foul(board, 7, 7))

    def test_white_never_fouls(self):
        board = board_with(RENJU, white=row(7, 5, 6) + column(7, 5, 6))
        self.assertIsNone(board.put(7, 7, WHITE))


if __name__ == "__main__":
    unittest.main()
