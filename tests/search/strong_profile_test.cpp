// The strong profile beside the designed one: both solve the tactical
// positions; the selective techniques never skip a forced reply; its search
// table keeps entries between moves and games on the same board, never plays
// a table move that is not legal, and repeats exactly under a node limit.
#include "search/search_profiles.h"

#include <gtest/gtest.h>

#include "board/pattern_tables.h"
#include "search/evaluation.h"
#include "search/four_three_defences.h"
#include "search/outcome_check.h"
#include "search/pv_search.h"
#include "search/selectivity.h"
#include "search/transposition_tables.h"
#include "search_setup.h"
#include "support/position_setup.h"
#include "tactical_positions.h"

namespace vantrel::testing {
namespace {

// Deep enough that reductions and pruning apply below the root.
constexpr int STRONG_TEST_DEPTH = 8;

bool is_move(BoardPoint p, Move m) { return p.x == m.first && p.y == m.second; }


// X to move; O has an open three on row 7 and X nothing that makes a four:
// X must stop it at once (at either end, or by the cell between).
const Picture OPPONENT_OPEN_THREE = {
    "...............",
    "...............",
    "...............",
    "..X............",
    "...............",
    "...........X...",
    "...............",
    ".....OOO.......",
    "...............",
    "...X...........",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

TEST(StrongProfile, SolvesTheTacticalPositionsAsTheDesignedSearchDoes) {
    for (const SearchProfile profile : {SearchProfile::Designed, SearchProfile::Strong}) {
        SCOPED_TRACE(std::string(profile_name(profile)));
        auto own_five = engine_from_picture(OWN_FIVE_POINT);
        set_profile(*own_five, profile);
        EXPECT_TRUE(is_move(deepen(*own_five, STRONG_TEST_DEPTH).move, OWN_FIVE));
        auto block = engine_from_picture(OPEN_THREE_AGAINST_FOUR);
        set_profile(*block, profile);
        EXPECT_TRUE(is_move(deepen(*block, STRONG_TEST_DEPTH).move, OPEN_THREE_AGAINST_FOUR_BLOCK));
        auto open_three = engine_from_picture(OWN_OPEN_THREE);
        set_profile(*open_three, profile);
        const DeepeningReport r = deepen(*open_three, STRONG_TEST_DEPTH);
        EXPECT_EQ(open_three->cell(r.move.x + MARGIN, r.move.y + MARGIN).status[0], STATUS_OPEN_FOUR);
        EXPECT_GE(r.score, WIN_SCORE - 3);
        auto fours = engine_from_picture(FOURS_WIN);
        set_profile(*fours, profile);
        EXPECT_GE(deepen(*fours, STRONG_TEST_DEPTH).score, WIN_SCORE - 7);
    }
}

TEST(StrongProfile, AnOpenThreeOfTheOpponentIsStoppedNotReducedAway) {
    auto e = strong_engine(OPPONENT_OPEN_THREE);
    const DeepeningReport r = deepen(*e, STRONG_TEST_DEPTH);
    e->move(r.move.x, r.move.y);
    // After X's move O has no open-four point left: the three is stopped
    // (the longest resistance: O's attack wins in the end).
    EXPECT_EQ(e->status_count[1][STATUS_OPEN_FOUR], 0) << picture_of(*e);
}

TEST(StrongProfile, NoLateMoveIsReducedOrPrunedAtAThreatenedNodeOrWhenItStopsAThree) {
    auto e = strong_engine(OPPONENT_OPEN_THREE);
    EXPECT_TRUE(under_threat(*e));
    // The cells that stop the three are not quiet for X.
    for (const Move& m : {Move{4, 7}, Move{8, 7}})
        EXPECT_FALSE(quiet_move(*e, m.first + MARGIN, m.second + MARGIN));
    auto quiet = strong_engine(QUIET_MIDDLE_GAME);
    EXPECT_FALSE(under_threat(*quiet));
}

TEST(StrongProfile, TheTableKeepsItsEntriesForGamesOfTheSameBoardAndRuleOnly) {
    auto e = strong_engine(QUIET_MIDDLE_GAME);
    deepen(*e, FIRST_DEPTH);
    // The root's entry still has its bound after the search ...
    StrongData root;
    ASSERT_NE(e->hash.strong_entry(root), nullptr);
    EXPECT_NE(root.bound, 0);
    int x = 0, y = 0;
    EXPECT_TRUE(e->hash.stored_move(x, y));
    // ... and the entries outlive a new game on the same board, which the
    // designed profile empties.
    const std::vector<Point> stones(e->history, e->history + e->move_count);
    e->reset_rectangle(e->board_width, e->board_height);
    for (const Point p : stones) e->make(p.x, p.y);
    EXPECT_TRUE(e->hash.stored_move(x, y));
    // Nothing is emptied for another rule or board, but nothing matches
    // there: the same stones are another position.
    e->set_rule(Rule::Standard);
    EXPECT_FALSE(e->hash.stored_move(x, y));
    e->set_rule(Rule::FreeStyle);
    EXPECT_TRUE(e->hash.stored_move(x, y));
    e->reset_rectangle(e->board_width + 1, e->board_height);
    for (const Point p : stones) e->make(p.x, p.y);
    EXPECT_FALSE(e->hash.stored_move(x, y));

    auto designed = engine_from_picture(QUIET_MIDDLE_GAME);
    deepen(*designed, FIRST_DEPTH);
    EXPECT_EQ(designed->hash.SearchTable[designed->hash.hash_index].flags & BOUND_ANY, 0);
    designed->reset_rectangle(designed->board_width, designed->board_height);
    for (const Point p : stones) designed->make(p.x, p.y);
    EXPECT_FALSE(designed->hash.stored_move(x, y));
}

TEST(StrongProfile, AChangeOfProfileEmptiesTheTable) {
    auto e = strong_engine(QUIET_MIDDLE_GAME);
    deepen(*e, FIRST_DEPTH);
    set_profile(*e, SearchProfile::Designed);
    int x = 0, y = 0;
    EXPECT_FALSE(e->hash.stored_move(x, y));
}

TEST(StrongProfile, ATableMoveOnAStoneIsNeverPlayed) {
    auto e = strong_engine(QUIET_MIDDLE_GAME);
    // A false match: the root's slot carries the position's check words and
    // a move onto one of its stones.
    StrongEntry& entry = e->hash.StrongTable[e->hash.hash_index];
    StrongData d;
    d.move = e->history[0];
    d.depth = 40 * ONE_PLY;
    d.bound = BOUND_EXACT;
    d.age = e->hash.tables.generation;
    entry.data = pack_strong(d);
    entry.key = (std::uint64_t{e->hash.hash_check2} << 32 | e->hash.hash_check1) ^ entry.data;
    const DeepeningReport r = deepen(*e, FIRST_DEPTH);
    EXPECT_EQ(e->cell(r.move.x + MARGIN, r.move.y + MARGIN).state, EMPTY);
}

TEST(StrongProfile, ANodeLimitedSearchRepeatsExactly) {
    auto e = strong_engine(QUIET_MIDDLE_GAME);
    constexpr int NODES = 20000;
    e->node_limit = NODES;
    const DeepeningReport first = deepen(*e, MAX_SEARCH_DEPTH);
    const int first_nodes = e->node_count;
    // A fresh engine, as the next game of a match at a node count gets.
    auto again = strong_engine(QUIET_MIDDLE_GAME);
    again->node_limit = NODES;
    const DeepeningReport second = deepen(*again, MAX_SEARCH_DEPTH);
    EXPECT_EQ(second.move.x, first.move.x);
    EXPECT_EQ(second.move.y, first.move.y);
    EXPECT_EQ(again->node_count, first_nodes);
}

TEST(StrongProfile, AQuietNodeFarAboveBetaIsNotSearchedButAThreatenedOneIs) {
    // Beta the margin below the evaluation: a quiet null-window node of depth
    // STRONG_SEARCH.futility_max_depth answers its evaluation unsearched, storing nothing.
    // A point closer, one ply deeper, a principal window, or an open three of
    // the opponent, and it searches and stores its result.
    const auto pruned = [](const Picture& picture, int depth, int window, int closer) {
        auto e = strong_engine(picture);
        give_ample_time(*e);
        e->ply = STRONG_SEARCH.threat_search_plies;
        const int static_eval = evaluate(*e);
        const int beta = static_eval - STRONG_SEARCH.futility_margin * depth + closer;
        const int value = pv_search(*e, depth, false, beta - window, beta);
        ProbeOut out;
        const bool stored = e->hash.search_probe(-WIN_SCORE, WIN_SCORE, 0, e->ply, out) != PROBE_MISS;
        return !stored && value == static_eval;
    };
    EXPECT_TRUE(pruned(QUIET_MIDDLE_GAME, STRONG_SEARCH.futility_max_depth, 1, 0));
    EXPECT_TRUE(pruned(QUIET_MIDDLE_GAME, 1, 1, 0));
    EXPECT_FALSE(pruned(QUIET_MIDDLE_GAME, STRONG_SEARCH.futility_max_depth, 1, 1));
    EXPECT_FALSE(pruned(QUIET_MIDDLE_GAME, STRONG_SEARCH.futility_max_depth + 1, 1, 0));
    EXPECT_FALSE(pruned(QUIET_MIDDLE_GAME, STRONG_SEARCH.futility_max_depth, 2, 0));
    EXPECT_FALSE(pruned(OPPONENT_OPEN_THREE, STRONG_SEARCH.futility_max_depth, 1, 0));
}

TEST(StrongProfile, TheReplyToAFivePointCostsNoDepth) {
    // At depth 1 the designed search evaluates the position after the block;
    // the strong profile searches it a ply further, and its line is longer.
    const auto line_length = [](SearchProfile profile) {
        auto e = engine_from_picture(OPPONENT_FIVE_POINT);
        set_profile(*e, profile);
        give_ample_time(*e);
        e->ply = STRONG_SEARCH.threat_search_plies;
        pv_search(*e, 1, false, -ROOT_WINDOW, ROOT_WINDOW);
        return e->pv_table.pv_length[e->ply] - e->ply;
    };
    EXPECT_EQ(line_length(SearchProfile::Designed), 1);
    EXPECT_EQ(line_length(SearchProfile::Strong), 2);
}

// X to move, with no four to make; O's (6,7) makes a four on row 7 and an
// open three on column 6.
const Picture OPPONENT_FOUR_THREE = {
    "...............",
    "...............",
    "...........X...",
    "...............",
    "...............",
    "......O........",
    "......O........",
    "..XOOO.........",
    "............X..",
    "...............",
    "...X...........",
    "...............",
    "...........X...",
    "...............",
    "...............",
};

TEST(StrongProfile, AgainstAFourThreeEveryMoveThatStopsItIsKept) {
    auto e = strong_engine(OPPONENT_FOUR_THREE);
    ASSERT_TRUE(facing_four_three(*e));
    CandidateList all;
    generate_candidates(*e, all);
    CandidateList cut = all;
    cut_to_four_three_defences(*e, cut);
    EXPECT_LT(cut.count, all.count);
    int stops = 0;
    for (int i = 0; i < all.count; ++i) {
        const Candidate& c = all.entries[i];
        e->make(c.x, c.y);
        const bool stopped = outcome_check(*e) <= 0;
        e->undo();
        if (!stopped) continue;
        ++stops;
        bool kept = false;
        for (int j = 0; j < cut.count; ++j) kept |= cut.entries[j].x == c.x && cut.entries[j].y == c.y;
        EXPECT_TRUE(kept) << "dropped " << c.x - MARGIN << "," << c.y - MARGIN;
    }
    EXPECT_GE(stops, 3);  // the point, the row's five point, the column's ends
    const DeepeningReport r = deepen(*e, STRONG_TEST_DEPTH);
    e->move(r.move.x, r.move.y);
    EXPECT_LE(outcome_check(*e), 0) << picture_of(*e);
}

// O to move in renju. X's four-three points are (7,7) (a four on row 7, a
// three on column 7) and (7,6) (a four on row 6, a split three on column 7),
// but neither three is real: each has one open-four point, the other
// point, where X's stone would make two fours, a foul. No threat: O's list
// stays whole. In free-style the same points win, and the list is cut.
const Picture FAKE_FOUR_THREES = {
    "O..............",
    "...............",
    "...............",
    "...............",
    "...............",
    "..........O....",
    "........XXXO...",
    "...OXXX........",
    ".......X.......",
    "......OX.......",
    "...............",
    ".......O.......",
    "...............",
    "...............",
    "..............O",
};

TEST(StrongProfile, InRenjuAFourThreeWhoseThreeIsNoRealThreeCutsNothing) {
    for (const Rule rule : {Rule::FreeStyle, Rule::Renju}) {
        auto e = strong_engine(FAKE_FOUR_THREES);
        e->set_rule(rule);
        ASSERT_TRUE(facing_four_three(*e)) << picture_of(*e);
        const bool renju = rule == Rule::Renju;
        EXPECT_NE(real_four_three(*e, 7 + MARGIN, 7 + MARGIN), renju);
        EXPECT_NE(real_four_three(*e, 7 + MARGIN, 6 + MARGIN), renju);
        CandidateList all;
        generate_candidates(*e, all);
        CandidateList cut = all;
        cut_to_four_three_defences(*e, cut);
        if (renju)
            EXPECT_EQ(cut.count, all.count);
        else
            EXPECT_LT(cut.count, all.count);
    }
}

// X to move with two open twos of its own; O with one (row 10). X's moves
// that make an open three come first, then those that stop O's, then the
// quiet moves, whatever their shapes' priorities.
const Picture TWOS_ON_BOTH_SIDES = {
    "...............",
    "............O..",
    "...............",
    "...............",
    "...............",
    "...............",
    ".....XX........",
    "...............",
    "........X......",
    "........X......",
    "...OO..........",
    "...............",
    "...........O...",
    "...............",
    "...............",
};

TEST(StrongProfile, MovesAreOrderedByTheThreatsTheyMakeThenByThoseTheyStop) {
    auto e = strong_engine(TWOS_ON_BOTH_SIDES);
    CandidateList list;
    generate_candidates(*e, list);
    sort_candidates(list);
    order_by_memory(*e, list);
    // 0 quiet, 1 stops an open three of O's, 2 makes one of X's.
    const auto kind = [&](const Candidate& c) {
        const Cell& cell = e->cell(c.x, c.y);
        return cell.status[0] >= STATUS_OPEN_THREE ? 2 : cell.status[1] >= STATUS_OPEN_THREE ? 1 : 0;
    };
    int seen[3] = {};
    for (int i = 0; i < list.count; ++i) {
        const int k = kind(list.entries[i]);
        ++seen[k];
        if (i > 0) {
            EXPECT_LE(k, kind(list.entries[i - 1])) << "at " << i;
        }
    }
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[0], 0);
}

// A root searched in a narrow window that fails high keeps the move at the
// head of its row, so that an aspiration re-search cut short by the clock
// plays it rather than the last iteration's move.
TEST(StrongProfile, ARootThatFailsHighKeepsItsMove) {
    auto e = strong_engine(QUIET_MIDDLE_GAME);
    give_ample_time(*e);
    e->ply = 0;
    e->pv_table.pv[0][0] = 0;
    const int score = pv_search(*e, 3, true, -ROOT_WINDOW, -ROOT_WINDOW + 1);
    EXPECT_GE(score, -ROOT_WINDOW + 1);
    const std::int32_t head = e->pv_table.pv[0][0];
    EXPECT_TRUE(playable_empty(*e, pv_move_x(head), pv_move_y(head)));
}

}  // namespace
}  // namespace vantrel::testing
