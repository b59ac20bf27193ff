// The levels of play: their table, the seeded weighted choice among root
// lines, and the turn that searches under a level's limits and applies it.
#include "search/play_level.h"

#include <algorithm>
#include <array>

#include "board/pattern_tables.h"
#include "board/renju_fouls.h"
#include "search/area_scan.h"
#include "search/fallback_move.h"

namespace vantrel {
namespace {

// Levels 1 .. 9. The node limit about doubles from level to level, from a
// few hundred moves (the threat searches included) to 200000, under a third
// of what full strength makes in the page's second a move on the machines
// that built it (about 780000 a second in the middle game). Levels 1 to 5
// also stop at a shallow depth (level 2 is level 1 choosing more narrowly),
// so that their one iteration finishes within the node limit in most quiet
// positions and leaves its lines to choose from. In a sharp middle game the
// iteration of levels 3 to 7 is often cut short; that leaves no lines, and
// the move is the search's own from the root moves it got through. Lines and
// spread shrink as the level rises; from level 8 up only the node limit
// weakens. The gaps between the best root lines of a quiet position are
// mostly 5 to 40 points: a spread of 80 lets level 1 play almost any of its
// eight lines, one of 8 keeps level 7 to near ties. Measured in matches,
// level against level (README, Levels of play): every step gains 85 to 225
// Elo.
constexpr std::array<LevelSettings, FULL_STRENGTH_LEVEL - 1> LEVELS = {{
    // node_limit  max_depth  lines  spread  decided_gap
    {500, 1, 8, 80, 64},
    {1000, 1, 5, 40, 38},
    {2000, 2, 4, 40, 39},
    {5000, 3, 3, 30, 0},
    {12000, 4, 2, 20, 0},
    {25000, 0, 2, 12, 0},
    {50000, 0, 2, 8, 0},
    {100000, 0, 1, 0, 0},
    {200000, 0, 1, 0, 0},
}};

constexpr bool levels_rise() {
    for (std::size_t i = 0; i < LEVELS.size(); ++i) {
        const LevelSettings& s = LEVELS[i];
        if (s.lines < 1 || s.lines > MAX_PV_LINES || s.decided_gap > s.spread) return false;
        if (static_cast<int>(i) + 1 >= STEADY_LEVEL && s.decided_gap != 0) return false;
        if (i == 0) continue;
        const LevelSettings& below = LEVELS[i - 1];
        if (s.node_limit <= below.node_limit || s.spread > below.spread || s.lines > below.lines) return false;
    }
    return true;
}
static_assert(levels_rise(), "each level searches more nodes and chooses no more widely than the one below");

// Mixes the level into the seed: consecutive levels give unrelated draws.
constexpr std::uint64_t LEVEL_SEED_STEP = 0xD1B54A32D192ED03ULL;

// The chance of a line, in units of the draw.
std::uint64_t line_weight(int best, int score, const LevelSettings& level) {
    int gap = std::max(0, best - score);
    const bool decided_otherwise =
        is_decided(best) != is_decided(score) || (is_decided(best) && (best > 0) != (score > 0));
    if (decided_otherwise) {
        if (level.decided_gap == 0) return 0;
        gap = level.decided_gap;
    }
    return static_cast<std::uint64_t>(std::max(0, level.spread - gap));
}

bool left_out(std::span<const Point> excluded, int x, int y) {
    return std::any_of(excluded.begin(), excluded.end(), [&](Point p) { return p.x == x && p.y == y; });
}

// The first move and the score of each line of the last iteration that
// finished.
struct FinishedLines {
    int count = 0;
    int scores[MAX_PV_LINES] = {};
    std::int32_t moves[MAX_PV_LINES] = {};

    void take(const IterationReport& it) {
        count = std::min(it.line_count, MAX_PV_LINES);
        for (int i = 0; i < count; ++i) {
            scores[i] = it.lines[i].score;
            moves[i] = it.lines[i].length > 0 ? it.lines[i].moves[0] : 0;
        }
    }
};

BoardPoint board_point(int x, int y) { return {x - MARGIN, y - MARGIN}; }

}  // namespace

const LevelSettings& level_settings(int level) {
    return LEVELS[static_cast<std::size_t>(std::clamp(level, WEAKEST_LEVEL, FULL_STRENGTH_LEVEL - 1) - 1)];
}

int play_level_of(std::int32_t value) {
    return value >= WEAKEST_LEVEL && value < FULL_STRENGTH_LEVEL ? value : FULL_STRENGTH_LEVEL;
}

std::uint64_t LevelRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t level_seed(const Engine& e, int level) {
    const std::uint64_t position = std::uint64_t{e.hash.hash_check1} << 32 | e.hash.hash_index;
    return position ^ static_cast<std::uint64_t>(level) * LEVEL_SEED_STEP;
}

int choose_line(std::span<const int> scores, const LevelSettings& level, std::uint64_t draw) {
    const std::size_t n = std::min<std::size_t>(scores.size(), MAX_PV_LINES);
    if (n < 2) return 0;
    std::uint64_t weights[MAX_PV_LINES];
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        weights[i] = line_weight(scores[0], scores[i], level);
        total += weights[i];
    }
    if (total == 0) return 0;
    std::uint64_t pick = draw % total;
    for (std::size_t i = 0; i < n; ++i) {
        if (pick < weights[i]) return static_cast<int>(i);
        pick -= weights[i];
    }
    return 0;
}

DeepeningReport search_at_level(Engine& e, DeepeningOptions options, int level) {
    const LevelSettings& settings = level_settings(level);
    e.node_limit = std::min(e.node_limit, settings.node_limit);
    if (settings.max_depth > 0)
        e.max_depth = e.max_depth > 0 ? std::min(e.max_depth, settings.max_depth) : settings.max_depth;
    options.lines = settings.lines;
    FinishedLines last;
    auto observer = std::move(options.on_iteration);
    options.on_iteration = [&last, &observer](const IterationReport& it) {
        last.take(it);
        if (observer) observer(it);
    };
    DeepeningReport report = iterative_deepening_report(e, options);

    // A five point is never passed over: the first one not left out, as the
    // search's root takes it.
    Point five{};
    if (scan_status(e, e.side, STATUS_FIVE, STATUS_FIVE, [&](int x, int y) {
            if (left_out(options.excluded, x, y)) return false;
            five = Point{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
            return true;
        })) {
        report.move = board_point(five.x, five.y);
        return report;
    }

    const int chosen =
        choose_line(std::span(last.scores, last.count), settings, LevelRandom(level_seed(e, level)).next());
    if (chosen == 0) return report;
    // The lines come from the engine's candidates, which leave black's fouls
    // out; the move is checked all the same, as every answer is.
    const int x = pv_move_x(last.moves[chosen]), y = pv_move_y(last.moves[chosen]);
    if (!playable_empty(e, x, y) || left_out(options.excluded, x, y) || !may_take(e, x, y)) return report;
    report.move = board_point(x, y);
    return report;
}

}  // namespace vantrel
