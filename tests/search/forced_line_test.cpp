// Decided lines shown whole: the rebuilt line keeps the search's move,
// alternates, is legal and ends in the winner's five (checked on a plain
// board from first principles), the winner's line is its shortest and the
// loser's its longest resistance; and rebuilding while a search reports
// changes nothing of that search.
#include "search/forced_line.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_positions.h"
#include "board/pattern_tables.h"
#include "search/evaluation.h"
#include "search/pv_search.h"
#include "search_setup.h"
#include "support/plain_board.h"
#include "support/position_setup.h"
#include "support/position_snapshot.h"
#include "support/rule_referee.h"
#include "tactical_positions.h"

namespace vantrel::testing {
namespace {

constexpr int TEST_DEPTH = 6;

std::int32_t packed(Move m) { return pv_move(m.first + MARGIN, m.second + MARGIN); }

// Every move on an empty cell, the side to move first and then in turn, no
// five before the last move and a five by `winner` with it.
::testing::AssertionResult whole_forced_line(const Engine& e, const PvLine& line, int winner) {
    PlainBoard board(e);
    int mover = e.side;
    for (int i = 0; i < line.length; ++i, mover = 1 - mover) {
        const int x = pv_move_x(line.moves[i]) - MARGIN, y = pv_move_y(line.moves[i]) - MARGIN;
        if (board.at(x, y) != EMPTY) return ::testing::AssertionFailure() << "move " << i << " on a taken cell";
        const bool five = board.is_five_point(x, y, mover);
        if (five != (i == line.length - 1))
            return ::testing::AssertionFailure() << "move " << i << (five ? " makes five early" : " makes no five");
        board.set(x, y, mover);
    }
    if (line.length == 0 || 1 - mover != winner) return ::testing::AssertionFailure() << "the loser's five";
    return ::testing::AssertionSuccess();
}

// The last iteration's first line of a search to TEST_DEPTH, as searched and
// as shown, rebuilt the way a reporting caller rebuilds it.
struct Shown {
    PvLine searched;
    PvLine shown;
};

Shown search_and_show(Engine& e, int depth = TEST_DEPTH) {
    ForcedLines forced;
    Shown last;
    DeepeningOptions options;
    options.on_iteration = [&](const IterationReport& it) {
        last.searched = it.lines[0];
        last.shown = forced.shown(e, it).lines[0];
    };
    e.max_depth = depth;
    e.turn_time_ms = AMPLE_TURN_MS;
    iterative_deepening_report(e, options);
    return last;
}

TEST(ForcedLine, TheWinnersLineRunsThroughItsFoursToTheFive) {
    auto e = engine_from_picture(FOURS_WIN);
    const Shown s = search_and_show(*e);
    ASSERT_TRUE(is_decided(s.searched.score));
    EXPECT_TRUE(whole_forced_line(*e, s.shown, 0));
    EXPECT_EQ(s.shown.moves[0], s.searched.moves[0]);
    // The picture's line: three fours, each with its only block, then the
    // five; nothing quicker wins.
    ASSERT_EQ(s.shown.length, 7);
    EXPECT_EQ(s.shown.score, WIN_SCORE - 7);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.shown.moves[2 * i], packed(FOURS_WIN_LINE[i].first));
        EXPECT_EQ(s.shown.moves[2 * i + 1], packed(FOURS_WIN_LINE[i].second));
    }
    EXPECT_EQ(s.shown.moves[4], packed(FOURS_WIN_DOUBLE_FOUR));
}

// X to move wins by the double three at (7,7): O can stop only one three.
// O's closed three on row 1 gives it a four first, which only puts the five
// off by two plies: its longest resistance.
const Picture DOUBLE_THREE_AGAINST_A_FOUR = {
    "...............",
    "XOOO...........",
    "...............",
    "...............",
    "...............",
    ".......X.......",
    ".......X.......",
    ".....XX........",
    "...............",
    "...............",
    "...............",
    "...............",
    "............O..",
    "..O............",
    "...............",
};

TEST(ForcedLine, TheLosersLineIsItsLongestResistance) {
    auto e = engine_from_picture(DOUBLE_THREE_AGAINST_A_FOUR);
    const Shown s = search_and_show(*e);
    ASSERT_TRUE(is_decided(s.searched.score));
    ASSERT_GT(s.searched.score, 0);
    EXPECT_TRUE(whole_forced_line(*e, s.shown, 0));
    ASSERT_EQ(s.shown.moves[0], pv_move(7 + MARGIN, 7 + MARGIN));
    // The double three, O's four and X's block, O's block of one three, the
    // open four of the other, any reply, the five.
    ASSERT_EQ(s.shown.length, 7);
    EXPECT_EQ(s.shown.score, WIN_SCORE - 7);
    e->make(pv_move_x(s.shown.moves[0]), pv_move_y(s.shown.moves[0]));
    EXPECT_GE(e->cell(pv_move_x(s.shown.moves[1]), pv_move_y(s.shown.moves[1])).status[1], STATUS_FOUR);
    e->undo();
}

// Under every rule game, each decided line shown plays out under the
// independent referee: legal moves (no black foul in renju), nothing won
// before the last move, the last one a win. The search's own lines here
// stop short of the five: only a rebuilt line passes.
TEST(ForcedLine, EveryRuleGamesLinePlaysOutToItsWin) {
    const std::pair<Rule, RuleGame> rules[] = {{Rule::FreeStyle, RuleGame::FreeStyle},
                                               {Rule::Standard, RuleGame::Standard},
                                               {Rule::Renju, RuleGame::Renju},
                                               {Rule::Caro, RuleGame::Caro},
                                               {Rule::CaroExact, RuleGame::CaroExactFive}};
    std::vector<Picture> pictures = {DOUBLE_THREE_AGAINST_A_FOUR};
    for (const bench::BenchPosition& p : bench::bench_positions())
        if (std::string_view(p.name) == "15 tactics, defend") pictures.push_back(p.picture);
    int decided = 0;
    for (const auto& [rule, game] : rules) {
        for (const Picture& picture : pictures) {
            SCOPED_TRACE(rule_game_name(game));
            auto e = engine_from_picture(picture);
            e->set_rule(rule);
            const Shown s = search_and_show(*e, FIRST_DEPTH);
            if (!is_decided(s.searched.score)) continue;
            ++decided;
            RefereeBoard board = RefereeBoard::from_picture(picture);
            Square colour = board.side_to_move();
            for (int i = 0; i < s.shown.length; ++i, colour = opponent(colour)) {
                const int x = pv_move_x(s.shown.moves[i]) - MARGIN, y = pv_move_y(s.shown.moves[i]) - MARGIN;
                const MoveOutcome outcome = outcome_after(board, x, y, colour, game);
                ASSERT_EQ(outcome, i + 1 == s.shown.length ? MoveOutcome::Win : MoveOutcome::GoesOn)
                    << "move " << i << "\n" << board.picture();
                board.set(x, y, colour);
            }
            EXPECT_EQ(s.shown.score > 0, s.shown.length % 2 == 1);
        }
    }
    EXPECT_GE(decided, 4);
}

TEST(ForcedLine, ReportingTheLinesChangesNothingOfTheSearch) {
    for (const Picture& picture : {FOURS_WIN, OWN_OPEN_THREE}) {
        auto plain = engine_from_picture(picture);
        std::vector<std::int64_t> plain_nodes;
        DeepeningOptions counting;
        counting.on_iteration = [&](const IterationReport& it) { plain_nodes.push_back(it.nodes); };
        plain->max_depth = TEST_DEPTH;
        plain->turn_time_ms = AMPLE_TURN_MS;
        const DeepeningReport expected = iterative_deepening_report(*plain, counting);

        auto shown = engine_from_picture(picture);
        shown->ply = 0;  // as the search leaves it
        const PositionSnapshot before(*shown);
        ForcedLines forced;
        std::vector<std::int64_t> nodes;
        int rebuilt = 0;
        DeepeningOptions options;
        options.on_iteration = [&](const IterationReport& it) {
            nodes.push_back(it.nodes);
            rebuilt += forced.shown(*shown, it).pv_length > it.pv_length;
        };
        shown->max_depth = TEST_DEPTH;
        shown->turn_time_ms = AMPLE_TURN_MS;
        const DeepeningReport r = iterative_deepening_report(*shown, options);
        EXPECT_GT(rebuilt, 0);
        EXPECT_EQ(nodes, plain_nodes);
        EXPECT_EQ(shown->node_count, plain->node_count);
        EXPECT_EQ(r.move.x, expected.move.x);
        EXPECT_EQ(r.move.y, expected.move.y);
        EXPECT_EQ(r.score, expected.score);
        EXPECT_STREQ(before.difference(*shown), "");
    }
}

TEST(ForcedLine, UndecidedOrUnprovenLinesStayAsSearched) {
    auto e = engine_from_picture(FOURS_WIN);
    const Shown s = search_and_show(*e);
    const std::int32_t nodes = e->node_count;

    PvLine quiet = s.searched;
    quiet.score = 40;
    PvLine out;
    out.length = -1;
    std::int32_t budget = FORCED_LINE_BUDGET;
    EXPECT_FALSE(rebuild_forced_line(*e, quiet, budget, out));
    EXPECT_EQ(budget, FORCED_LINE_BUDGET);

    // A budget too small for the line: nothing found, nothing changed.
    budget = 3;
    EXPECT_FALSE(rebuild_forced_line(*e, s.searched, budget, out));
    EXPECT_EQ(out.length, -1);
    EXPECT_EQ(e->node_count, nodes);

    // A winner's line claimed for the loser is no forced line.
    PvLine wrong_side = s.searched;
    wrong_side.score = -s.searched.score;
    budget = FORCED_LINE_BUDGET;
    EXPECT_FALSE(rebuild_forced_line(*e, wrong_side, budget, out));
    EXPECT_EQ(out.length, -1);
}

}  // namespace
}  // namespace vantrel::testing
