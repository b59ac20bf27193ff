// Levels of play below full strength, as people lose rather than by random
// blunders: each level searches fewer nodes (a node limit about doubling
// from level to level), and the lower levels choose among their best root
// moves, weighted by how close each one's score is to the best, with a
// spread that narrows as the level rises. The lowest levels may let an
// opponent's open three (or a win of their own) go now and then; from
// STEADY_LEVEL up a line lost against the best is never chosen, and at every
// level a five point of the side to move is played. The choice is
// drawn from a generator seeded by the position's hash and the level: the
// same position at the same level gives the same move on every build.
// Full strength is not a level here: its callers run the ordinary search.
#pragma once

#include <cstdint>
#include <span>

#include "board/engine_object.h"
#include "search/iterative_deepening.h"

namespace vantrel {

inline constexpr int WEAKEST_LEVEL = 1;
inline constexpr int FULL_STRENGTH_LEVEL = 10;
// From this level up, a line whose score is decided otherwise than the best
// line's (lost where the best is not, or not won where the best wins) is
// never chosen.
inline constexpr int STEADY_LEVEL = 4;

// What one level below full strength searches and how it chooses.
struct LevelSettings {
    std::int32_t node_limit;  // moves made in the turn, at most
    int max_depth;            // deepest iteration; 0: the turn's own
    int lines;                // root lines scored for the choice
    // A line scoring this far below the best has no chance; the best line's
    // weight is the spread, and a line's falls by one per point below it.
    int spread;
    // The gap a line counts as when its score and the best's are decided
    // differently (one is a forced result the other is not); 0: none, such a
    // line is never chosen.
    int decided_gap;
};

// Levels WEAKEST_LEVEL .. FULL_STRENGTH_LEVEL - 1.
const LevelSettings& level_settings(int level);

// The level an INFO play_level value asks for: 1 to 9 as given; 10 and
// above, and 0 and below (the key's "not given"), full strength.
int play_level_of(std::int32_t value);

// A small generator (splitmix64): the same sequence on every platform and
// compiler, unlike the standard library's distributions.
class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();

private:
    std::uint64_t state_;
};

// The seed of a position at a level: the position's hash words (the same
// stones give the same words in any order) and the level.
std::uint64_t level_seed(const Engine& e, int level);

// The line chosen among `scores` (root lines, best first) under the level's
// settings, by a uniform 64-bit `draw`: line i with a chance proportional to
// its weight. 0 when there is no choice to make.
int choose_line(std::span<const int> scores, const LevelSettings& level, std::uint64_t draw);

// One turn at `level` (WEAKEST_LEVEL .. FULL_STRENGTH_LEVEL - 1): iterative
// deepening under the level's node limit and depth (and the engine's own,
// when tighter) with the level's lines, then the choice among the lines of
// the last iteration that finished. The engine's own move stands when no
// iteration finished, when the side to move has a five point (it plays its
// first one not left out), and when the chosen move fails the checks (an
// empty cell of the board, not left out, no renju foul). `options` keeps
// its observers: they see every iteration.
DeepeningReport search_at_level(Engine& e, DeepeningOptions options, int level);

}  // namespace vantrel
