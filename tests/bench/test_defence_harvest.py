"""The defence harvest's choice of position, on made-up games with a stand-in
for the long search (no search runs here), and its files: the results file
read, positions kept once, a suite and the verdicts read back."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "defence"))

from harvest import read_games, read_progress, suite_positions  # noqa: E402
from suite import Position, VerdictCache, read_suite, write_suite  # noqa: E402
from walk import BLACK, WHITE, Game, loser_positions, walk  # noqa: E402

# Thirteen distinct points; the game's moves are only indices to the walk.
MOVES = [(x, 0) for x in range(13)]


class Verdict:
    def __init__(self, lost, line="stand-in"):
        self.lost, self.line = lost, line


class ScriptedSearch:
    """Answers from a script: the positions whose best other move is not
    lost, and those whose played move is not lost; records each question."""

    def __init__(self, alternative_holds=(), played_holds=()):
        self.alternative_holds, self.played_holds = set(alternative_holds), set(played_holds)
        self.asked = []

    def alternative(self, position, move):
        self.asked.append(("alt", len(position)))
        return Verdict(lost=len(position) not in self.alternative_holds)

    def score(self, position, move):
        self.asked.append(("score", len(position)))
        return Verdict(lost=len(position) not in self.played_holds)


class TheWalk(unittest.TestCase):
    def test_only_the_losers_chosen_moves_are_walked_latest_first(self):
        # Black wins with move 12: white's positions 11, 9, ..., after the
        # opening of 3 moves; black's and the winner's five are never asked.
        self.assertEqual(loser_positions(Game(MOVES, 3, WHITE)), [11, 9, 7, 5, 3])
        self.assertEqual(loser_positions(Game(MOVES[:12], 3, BLACK)), [10, 8, 6, 4])

    def test_the_latest_position_with_a_saving_move_is_taken(self):
        # Positions 11 and 9 are lost whatever white plays; at 7 another move
        # holds and the played one loses: 7, and nothing before it is asked.
        search = ScriptedSearch(alternative_holds={7, 3})
        outcome = walk(Game(MOVES, 3, WHITE), search)
        self.assertEqual(outcome.found, 7)
        self.assertEqual(search.asked, [("alt", 11), ("alt", 9), ("alt", 7), ("score", 7)])
        self.assertEqual([k for k, _ in outcome.steps], [11, 9, 7])

    def test_a_played_move_the_search_does_not_call_lost_gives_nothing(self):
        search = ScriptedSearch(alternative_holds={9}, played_holds={9})
        outcome = walk(Game(MOVES, 3, WHITE), search)
        self.assertIsNone(outcome.found)
        self.assertEqual(outcome.checked, 9)
        self.assertEqual(search.asked[-1], ("score", 9))

    def test_a_game_lost_from_the_opening_gives_nothing(self):
        search = ScriptedSearch()
        outcome = walk(Game(MOVES, 3, WHITE), search)
        self.assertIsNone(outcome.found)
        self.assertEqual(min(k for _, k in search.asked), 3)

    def test_draws_and_fouls_ask_nothing(self):
        for game in (Game(MOVES, 3, None, "draw"), Game(MOVES, 3, BLACK, "foul")):
            search = ScriptedSearch(alternative_holds=range(13))
            self.assertIsNone(walk(game, search).found)
            self.assertEqual(search.asked, [])


class TheFiles(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def test_the_loser_is_the_colour_that_did_not_win(self):
        rows = [{"match": {"rule": 0}},
                {"moves": "h8h9i9", "opening_length": 1, "winner": "first", "black": "first", "reason": "five"},
                {"moves": "h8h9i9", "opening_length": 1, "winner": "first", "black": "second", "reason": "five"},
                {"moves": "h8h9i9", "opening_length": 1, "winner": None, "black": "first", "reason": "draw"}]
        with open(self.path("games.jsonl"), "w") as f:
            f.write("".join(json.dumps(r) + "\n" for r in rows) + '{"moves": "h8')  # a game being written
        settings, games = read_games(self.path("games.jsonl"), 15)
        self.assertEqual(settings, {"rule": 0})
        self.assertEqual([g.loser for _, g in games], [WHITE, BLACK, None])
        self.assertEqual(games[0][1].moves, [(7, 7), (7, 6), (8, 6)])

    def test_a_position_reached_twice_is_kept_once_and_a_cut_record_is_walked_again(self):
        answer = {"alt": "alt score=-10 decided=no depth=9 nodes=5 best=1,1",
                  "played": "score score=-29990 decided=loss depth=9 nodes=5 reply=2,2"}
        # The same stones before move 4, in two orders.
        records = [dict(answer, key="0,0 5,5 1,0 6,6 2,0", line=2, found=4),
                   dict(answer, key="1,0 6,6 0,0 5,5 3,0", line=3, found=4),
                   dict(answer, key="0,0 5,5 1,0", line=4, found=None)]
        with open(self.path("progress.jsonl"), "w") as f:
            f.write("".join(json.dumps(r) + "\n" for r in records) + '{"key": "cut')
        progress = read_progress(self.path("progress.jsonl"))
        self.assertEqual(len(progress), 3)
        positions = suite_positions(progress, 15)
        self.assertEqual([(p.played, p.fields["game"]) for p in positions], [((2, 0), 2)])
        self.assertEqual(positions[0].fields["to_move"], BLACK)

    def test_a_suite_and_its_verdicts_read_back(self):
        position = Position([(7, 7), (7, 6), (8, 6)], (9, 9), {"to_move": WHITE, "lost": "j6,a1", "game": 7})
        write_suite(self.path("s.txt"), ["# nodes: 900"], [position], 15)
        header, positions = read_suite(self.path("s.txt"), 15)
        self.assertEqual(header, ["# nodes: 900"])
        self.assertEqual((positions[0].moves, positions[0].played), (position.moves, position.played))
        self.assertEqual(positions[0].lost_moves(15), [(9, 9), (0, 14)])
        VerdictCache(self.path("v.txt"), "tool-a", 900, 15).put(position.moves, (1, 1), -29990, "loss")
        self.assertEqual(VerdictCache(self.path("v.txt"), "tool-a", 900, 15).get(position.moves, (1, 1)),
                         (-29990, "loss"))
        # Another build or node count classifies afresh.
        self.assertIsNone(VerdictCache(self.path("v.txt"), "tool-b", 900, 15).get(position.moves, (1, 1)))
        self.assertIsNone(VerdictCache(self.path("v.txt"), "tool-a", 800, 15).get(position.moves, (1, 1)))


if __name__ == "__main__":
    unittest.main()
