// The levels of play: each level's search keeps to its node limit, depth and
// lines; the choice among lines narrows as the level rises and leaves lost
// lines to the lowest levels; the same position and level give the same move;
// no level plays an illegal move or a renju foul, or passes over a five point.
#include "search/play_level.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "bench/bench_positions.h"
#include "board/pattern_tables.h"
#include "search_setup.h"
#include "support/random_positions.h"
#include "support/rule_referee.h"

namespace vantrel::testing {
namespace {

std::unique_ptr<Engine> bench_position(std::string_view name) {
    auto e = std::make_unique<Engine>();
    for (const bench::BenchPosition& p : bench::bench_positions())
        if (name == p.name) bench::set_up(*e, p, bench::moves_of(p), DEFAULT_MAX_DEPTH);
    return e;
}

struct LevelTurn {
    DeepeningReport report;
    std::vector<IterationReport> iterations;  // pointers into the search's lines: read counts only
    std::int32_t best_of_last = 0;            // the first line's move of the last iteration
};

LevelTurn play(Engine& e, int level) {
    LevelTurn turn;
    DeepeningOptions options;
    options.on_iteration = [&turn](const IterationReport& it) {
        turn.iterations.push_back(it);
        turn.best_of_last = it.lines[0].moves[0];
    };
    turn.report = search_at_level(e, std::move(options), level);
    return turn;
}

bool is_line_move(BoardPoint p, std::int32_t m) { return p.x + MARGIN == pv_move_x(m) && p.y + MARGIN == pv_move_y(m); }

// How often each line is chosen over `draws` draws of the generator.
std::vector<int> choices(const std::vector<int>& scores, int level, int draws) {
    std::vector<int> counts(scores.size(), 0);
    LevelRandom random(static_cast<std::uint64_t>(level));
    for (int i = 0; i < draws; ++i) ++counts[choose_line(scores, level_settings(level), random.next())];
    return counts;
}

TEST(PlayLevel, EachLevelKeepsToItsNodeLimitDepthAndLines) {
    for (int level = WEAKEST_LEVEL; level < FULL_STRENGTH_LEVEL; ++level) {
        SCOPED_TRACE(level);
        const LevelSettings& s = level_settings(level);
        auto e = bench_position("20 opening, 6 stones");
        const LevelTurn turn = play(*e, level);
        EXPECT_EQ(e->node_limit, s.node_limit);
        ASSERT_FALSE(turn.iterations.empty()) << "the node limit leaves at least one iteration";
        for (const IterationReport& it : turn.iterations) {
            EXPECT_LE(it.nodes, s.node_limit);
            EXPECT_LE(it.line_count, s.lines);
            if (s.max_depth > 0) {
                EXPECT_LE(it.depth, s.max_depth);
            }
        }
    }
    // A manager's tighter node limit stands; with no spread the level is the
    // ordinary search under that limit, move for move.
    const int top = FULL_STRENGTH_LEVEL - 1;
    ASSERT_EQ(level_settings(top).spread, 0);
    constexpr std::int32_t MANAGER_LIMIT = 3000;
    auto limited = bench_position("15 middle game, 18 stones");
    limited->node_limit = MANAGER_LIMIT;
    const LevelTurn turn = play(*limited, top);
    EXPECT_EQ(limited->node_limit, MANAGER_LIMIT);
    auto plain = bench_position("15 middle game, 18 stones");
    plain->node_limit = MANAGER_LIMIT;
    const DeepeningReport expected = iterative_deepening_report(*plain);
    EXPECT_EQ(turn.report.move.x, expected.move.x);
    EXPECT_EQ(turn.report.move.y, expected.move.y);
    EXPECT_EQ(limited->node_count, plain->node_count);
}

TEST(PlayLevel, TheChoiceNarrowsAsTheLevelRisesAndKeepsToDecidedLinesFromLevelFour) {
    // Root lines as close as a quiet position gives them, and two far ones.
    const std::vector<int> scores = {40, 36, 28, 20, 8, -30, -90};
    std::size_t lines_below = scores.size() + 1;
    for (int level = WEAKEST_LEVEL; level < FULL_STRENGTH_LEVEL; ++level) {
        SCOPED_TRACE(level);
        const std::vector<int> counts = choices(scores, level, 4000);
        std::size_t lines_chosen = 0;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            lines_chosen += counts[i] > 0;
            if (scores[0] - scores[i] >= 20) {
                EXPECT_LT(counts[i], counts[0]) << "a line well below the best is less likely";
            }
            if (i > 0 && scores[0] - scores[i] >= level_settings(level).spread) {
                EXPECT_EQ(counts[i], 0);
            }
        }
        EXPECT_LE(lines_chosen, lines_below);
        lines_below = lines_chosen;
    }
    EXPECT_GT(choices(scores, WEAKEST_LEVEL, 4000)[3], 0) << "the weakest level plays a line 20 points down";
    EXPECT_EQ(lines_below, 1u) << "the top level plays its best line";

    // A line decided otherwise than the best (an opponent's open three let
    // go, a win passed over) only below STEADY_LEVEL; two wins, or two
    // losses, are still close.
    const int lost = -(WIN_SCORE - 4), won = WIN_SCORE - 5;
    for (const std::vector<int>& two : {std::vector<int>{12, lost}, std::vector<int>{won, 30}}) {
        EXPECT_GT(choices(two, WEAKEST_LEVEL, 4000)[1], 0);
        for (int level = STEADY_LEVEL; level < FULL_STRENGTH_LEVEL; ++level)
            EXPECT_EQ(choices(two, level, 4000)[1], 0) << level;
    }
    EXPECT_GT(choices({won, won - 2}, STEADY_LEVEL, 4000)[1], 0);
    EXPECT_GT(choices({lost + 2, lost}, STEADY_LEVEL, 4000)[1], 0);
}

TEST(PlayLevel, SamePositionAndLevelGiveTheSameMove) {
    const std::vector<std::pair<int, int>> moves = {{7, 7}, {8, 8}, {8, 6}, {6, 8}, {9, 7}, {7, 9}, {6, 6}, {9, 9}};
    std::vector<std::pair<int, int>> reordered = moves;
    std::swap(reordered[0], reordered[2]);  // black's stones in another order
    for (int level = WEAKEST_LEVEL; level < FULL_STRENGTH_LEVEL; ++level) {
        SCOPED_TRACE(level);
        std::vector<BoardPoint> answers;
        const std::vector<std::pair<int, int>>* orders[] = {&moves, &moves, &reordered};
        for (const std::vector<std::pair<int, int>>* order : orders) {
            auto e = std::make_unique<Engine>();
            e->reset(15);
            for (auto [x, y] : *order) e->move(x, y);
            e->node_limit = 20000;  // keeps the top levels quick
            e->turn_time_ms = AMPLE_TURN_MS;
            answers.push_back(play(*e, level).report.move);
            EXPECT_EQ(answers.back().x, answers[0].x);
            EXPECT_EQ(answers.back().y, answers[0].y);
        }
    }
}

// Over many positions, every level answers an empty point of the board, not
// left out; black in renju never a forbidden point (by the referee's
// judgement); and when the side to move has a five point, a five point.
TEST(PlayLevel, NeverAFoulOrAnIllegalMoveAndAlwaysTheFivePoint) {
    constexpr std::int32_t NODE_CAP = 6000;  // every level's choice, quickly
    int chosen_below_best = 0, fives = 0, black_with_fouls = 0, black_chose_below_best = 0;
    auto check = [&](Engine& e, const RefereeBoard* renju) {
        const bool has_five = e.status_count[e.side][STATUS_FIVE] > 0;
        const bool black_fouls = renju && e.side == BLACK && !forbidden_points(*renju).empty();
        fives += has_five;
        black_with_fouls += black_fouls;
        for (int level = WEAKEST_LEVEL; level < FULL_STRENGTH_LEVEL; ++level) {
            SCOPED_TRACE(level);
            e.node_limit = NODE_CAP;
            e.turn_time_ms = AMPLE_TURN_MS;
            const LevelTurn turn = play(e, level);
            const BoardPoint p = turn.report.move;
            ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < e.board_width && p.y < e.board_height);
            const Cell& c = e.cell(p.x + MARGIN, p.y + MARGIN);
            ASSERT_EQ(c.state, EMPTY);
            if (has_five) {
                EXPECT_EQ(c.status[e.side], STATUS_FIVE);
            }
            if (renju && e.side == BLACK) {
                EXPECT_FALSE(forbidden(*renju, p.x, p.y)) << renju->picture();
            }
            const bool below_best = !turn.iterations.empty() && !is_line_move(p, turn.best_of_last);
            chosen_below_best += below_best;
            black_chose_below_best += black_fouls && below_best;
        }
    };
    TestRng rng(28);
    for (int i = 0; i < 24; ++i) {
        auto e = std::make_unique<Engine>();
        e->reset(15);
        play_random_moves(*e, rng, 8 + 2 * i, 4 + i / 6);
        check(*e, nullptr);
    }
    // Renju games played at random, each move legal, black to move: the
    // referee's boards hold black's forbidden points among quiet lines.
    for (int i = 0; i < 24; ++i) {
        auto e = std::make_unique<Engine>();
        e->set_rule(Rule::Renju);
        e->reset(15);
        RefereeBoard board(15, 15);
        const int stones = 12 + 2 * (i % 8);
        while (e->move_count < stones) {
            const int x = 4 + rng.below(7), y = 4 + rng.below(7);
            const Cell& c = e->cell(x + MARGIN, y + MARGIN);
            const Square colour = e->side == BLACK ? Square::Black : Square::White;
            if (c.state != EMPTY || c.status[e->side] == STATUS_FIVE) continue;
            if (colour == Square::Black && forbidden(board, x, y)) continue;
            e->move(x, y);
            board.set(x, y, colour);
        }
        check(*e, &board);
    }
    // The positions hold what the checks are about.
    EXPECT_GT(chosen_below_best, 0);
    EXPECT_GT(fives, 0);
    EXPECT_GT(black_with_fouls, 0);
    EXPECT_GT(black_chose_below_best, 0);
}

}  // namespace
}  // namespace vantrel::testing
