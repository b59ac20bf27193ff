"""The match: pairs of games from the openings file (colours swapped within
each pair), two games at a time, each written to the results file as it
ends; the running statistics after every pair; a stop once the sequential
test decides or the games run out. A match interrupted at any point resumes
from its results file: complete pairs are kept, a pair with one game is
played again from its start."""
import json
import os
import threading

from .game import MatchError, play_game
from .notation import parse_moves
from .stats import Sprt, elo_with_error, format_number, format_summary, pair_bucket

GAMES_IN_PAIR = 2


def read_openings(path, size):
    """The openings in file order: the first word of each line that is not
    blank or a # comment, as points in the notation."""
    openings = []
    with open(path) as lines:
        for number, line in enumerate(lines, 1):
            words = line.split("#", 1)[0].split()
            if words:
                try:
                    openings.append(parse_moves(words[0], size))
                except ValueError as error:
                    raise MatchError("%s:%d: %s" % (path, number, error)) from None
    if not openings:
        raise MatchError("%s holds no opening" % path)
    return openings


class ResultsFile:
    """One JSON object a line: the match's settings first, then one game a
    line in the order the games ended."""

    def __init__(self, path, settings):
        self.path, self.settings = path, settings

    def load(self):
        """The games of the complete pairs already played, keyed by pair.
        The file is rewritten with them alone, so that a replayed pair is
        never counted twice."""
        if not os.path.exists(self.path) or os.path.getsize(self.path) == 0:
            self._rewrite([])
            return {}
        with open(self.path) as lines:
            rows = [line for line in lines if line.strip()]
        try:
            header = json.loads(rows[0]).get("match")
        except (json.JSONDecodeError, AttributeError):
            raise MatchError("%s is no match runner's results file" % self.path) from None
        if header != self.settings:
            raise MatchError("%s holds a match with other settings:\n  file: %s\n  now:  %s"
                             % (self.path, json.dumps(header, sort_keys=True), json.dumps(self.settings, sort_keys=True)))
        games, pairs = [], {}
        for row in rows[1:]:
            try:
                game = json.loads(row)
            except json.JSONDecodeError:
                continue  # a line cut short by the interruption
            games.append(game)
            pairs.setdefault(game["pair"], {})[game["game"]] = game
        complete = {p: both for p, both in pairs.items() if len(both) == GAMES_IN_PAIR}
        self._rewrite([game for game in games if game["pair"] in complete])
        return complete

    def _rewrite(self, games):
        temporary = self.path + ".tmp"
        with open(temporary, "w") as out:
            out.write(json.dumps({"match": self.settings}, sort_keys=True) + "\n")
            for game in games:
                out.write(json.dumps(game, sort_keys=True) + "\n")
        os.replace(temporary, self.path)

    def append(self, game):
        with open(self.path, "a") as out:
            out.write(json.dumps(game, sort_keys=True) + "\n")
            out.flush()
            os.fsync(out.fileno())


def game_record(pair, index, result):
    black_won = result.winner is not None and (result.winner == "first") == result.first_black
    outcome = "1/2-1/2" if result.winner is None else ("1-0" if black_won else "0-1")
    return {"pair": pair, "game": index, "black": "first" if result.first_black else "second",
            "opening_length": result.opening_length, "moves": result.moves, "result": outcome,
            "winner": result.winner, "first_score": result.first_score(), "reason": result.reason,
            "detail": result.detail}


class Tally:
    """Wins, draws and losses of the first brain, and the pentanomial counts."""

    def __init__(self):
        self.wins = self.draws = self.losses = 0
        self.pairs = [0] * 5

    def add_pair(self, games):
        total = 0.0
        for game in games:
            score = game["first_score"]
            total += score
            if score == 1.0:
                self.wins += 1
            elif score == 0.0:
                self.losses += 1
            else:
                self.draws += 1
        self.pairs[pair_bucket(total)] += 1
        return total


class Match:
    def __init__(self, first, second, openings, size, rule, limits, results_path, settings,
                 sprt, max_games, concurrency=2, out=print):
        self.first, self.second = first, second
        self.openings, self.size, self.rule, self.limits = openings, size, rule, limits
        self.results = ResultsFile(results_path, settings)
        self.sprt: Sprt = sprt
        self.max_pairs = (max_games + GAMES_IN_PAIR - 1) // GAMES_IN_PAIR
        # Under a node count both brains play every opening the same way each
        # time: a pair past the last opening would repeat one move for move
        # and count its result twice.
        if limits.nodes and self.max_pairs > len(openings):
            self.max_pairs = len(openings)
            out("A node count repeats every game past the openings: at most %d pairs" % self.max_pairs)
        self.concurrency = max(1, concurrency)
        self.out = out
        self.tally = Tally()
        self.stop = threading.Event()
        self.lock = threading.Lock()
        self.partial = {}
        self.error = None
        self.verdict = None

    def run(self):
        """Plays until decided or out of games; the verdict ('H1', 'H0' or None)."""
        done = self.results.load()
        for pair in sorted(done):
            self.tally.add_pair(done[pair].values())
        if done:
            self.out("Resumed: %d pairs already played" % len(done))
        self.verdict = self.sprt.verdict(self.tally.pairs)
        jobs = [(p, g) for p in range(self.max_pairs) if p not in done for g in range(GAMES_IN_PAIR)]
        if self.verdict is None and jobs:
            jobs.reverse()
            workers = [threading.Thread(target=self._work, args=(jobs,), daemon=True)
                       for _ in range(min(self.concurrency, len(jobs)))]
            for worker in workers:
                worker.start()
            try:
                for worker in workers:
                    while worker.is_alive():
                        worker.join(0.2)
            except KeyboardInterrupt:
                self.stop.set()
                for worker in workers:
                    worker.join()
                self.out("Interrupted: the finished games are in %s; run the same command again to go on"
                         % self.results.path)
                raise
        if self.error:
            raise self.error
        for line in format_summary(self.tally.wins, self.tally.draws, self.tally.losses, self.tally.pairs, self.sprt):
            self.out(line)
        return self.verdict

    def _work(self, jobs):
        while not self.stop.is_set():
            with self.lock:
                if not jobs:
                    return
                pair, index = jobs.pop()
            opening = self.openings[pair % len(self.openings)]
            try:
                result = play_game(self.first, self.second, opening, index == 0, self.size, self.rule,
                                   self.limits, self.stop)
            except Exception as error:  # noqa: BLE001 - any fault stops the match, and run() reports it
                self.error = error if isinstance(error, MatchError) else MatchError("%s: %s" % (
                    type(error).__name__, error))
                self.stop.set()
                return
            if result is not None:
                self._finished(pair, index, result)

    def _finished(self, pair, index, result):
        with self.lock:
            if self.stop.is_set():
                return  # the match was decided while this game ran: it is not counted
            record = game_record(pair, index, result)
            self.results.append(record)
            games = self.partial.setdefault(pair, {})
            games[index] = record
            if len(games) < GAMES_IN_PAIR:
                return
            del self.partial[pair]
            score = self.tally.add_pair(games.values())
            t = self.tally
            elo, error = elo_with_error(t.pairs)
            self.out("pair %d: %.1f (%s)  W %d D %d L %d  Elo %s +- %s  LLR %.2f (%.2f, %.2f)"
                     % (pair + 1, score, ", ".join(g["reason"] for g in games.values()), t.wins, t.draws,
                        t.losses, format_number(elo), format_number(error), self.sprt.llr(t.pairs),
                        self.sprt.lower, self.sprt.upper))
            self.verdict = self.sprt.verdict(t.pairs)
            if self.verdict is not None:
                self.stop.set()
