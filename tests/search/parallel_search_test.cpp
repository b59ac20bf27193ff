// The parallel search: a helper's engine put in the main engine's position,
// the node limit shared by every thread, and real helper threads (run under
// ThreadSanitizer in CI) that leave the main thread's answer legal and its
// forced replies found.
#include "search/parallel_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "board/renju_fouls.h"
#include "search/helper_threads.h"
#include "search/search_profiles.h"
#include "search_setup.h"
#include "support/position_setup.h"
#include "tactical_positions.h"

namespace vantrel::testing {
namespace {


DeepeningReport deepen_helped(Engine& e, SearchHelpers& helpers, int node_limit) {
    e.max_depth = MAX_SEARCH_DEPTH;
    e.turn_time_ms = AMPLE_TURN_MS;
    e.node_limit = node_limit;
    DeepeningOptions options;
    options.helpers = &helpers;
    return iterative_deepening_report(e, options);
}

bool on_empty_cell(const Engine& e, BoardPoint p) { return playable_empty(e, p.x + MARGIN, p.y + MARGIN); }

// What differs between two engines' positions, or "": the cells of the
// board and its frame (the cells further out are never reached, and hold
// whatever an engine's memory held), the counts, stones and hash words.
std::string position_difference(const Engine& a, const Engine& b) {
    if (a.board_width != b.board_width || a.board_height != b.board_height) return "board";
    for (int x = 0; x < a.board_width + 2 * MARGIN; ++x)
        for (int y = 0; y < a.board_height + 2 * MARGIN; ++y)
            if (std::memcmp(&a.cells[x][y], &b.cells[x][y], sizeof(Cell)) != 0)
                return "cell " + std::to_string(x) + "," + std::to_string(y);
    if (std::memcmp(a.status_count, b.status_count, sizeof a.status_count) != 0) return "status_count";
    if (a.move_count != b.move_count || a.side != b.side ||
        !std::equal(a.history, a.history + a.move_count, b.history))
        return "stones";
    if (a.hash.hash_index != b.hash.hash_index || a.hash.hash_check1 != b.hash.hash_check1 ||
        a.hash.hash_check2 != b.hash.hash_check2)
        return "hash words";
    return "";
}

std::vector<Point> black_fouls(Engine& e) {
    std::vector<Point> points(MAX_BOARD_SIZE * MAX_BOARD_SIZE);
    points.resize(static_cast<std::size_t>(forbidden_points(e, points.data())));
    return points;
}

TEST(ParallelSearch, ACopiedPositionIsTheSamePositionWithTheSameWords) {
    // A renju game (its longer lines kept by make) onto an engine that held
    // another free-style game under the other profile.
    auto from = new_engine(15);
    set_profile(*from, SearchProfile::Strong);
    from->set_rule(Rule::Renju);
    from->reset(15);
    // Black's two open twos cross at (7, 7): a double three there, a foul.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{7, 5}, {0, 0}, {7, 6}, {0, 2}, {5, 7}, {0, 4}, {6, 7}, {0, 6}})
        from->move(x, y);
    auto to = engine_from_moves(15, {{3, 3}, {4, 4}, {7, 5}});
    copy_position(*from, *to);
    EXPECT_EQ(to->rule, Rule::Renju);
    EXPECT_EQ(to->profile, SearchProfile::Strong);
    EXPECT_EQ(position_difference(*from, *to), "");
    const std::vector<Point> fouls = black_fouls(*from);
    EXPECT_TRUE(contains(fouls, Point{7 + MARGIN, 7 + MARGIN}));
    EXPECT_EQ(black_fouls(*to), fouls);
}

// Helpers that search nothing but count a fixed number of moves, so that
// the sharing of the node limit can be followed exactly.
class CountingHelpers final : public SearchHelpers {
public:
    static constexpr int MOVES = 5000;
    void start(const Engine&, const HelperTask& task) override {
        ++starts;
        max_depth = task.max_depth;
        task.nodes->count.fetch_add(MOVES);
    }
    void stop() override { ++stops; }
    int starts = 0, stops = 0, max_depth = 0;
};

TEST(ParallelSearch, TheNodeLimitCountsTheMovesOfEveryThread) {
    constexpr int LIMIT = 30000;
    auto e = strong_engine(QUIET_MIDDLE_GAME);
    CountingHelpers helpers;
    const DeepeningReport r = deepen_helped(*e, helpers, LIMIT);
    EXPECT_EQ(helpers.starts, 1);
    EXPECT_EQ(helpers.stops, 1);
    EXPECT_EQ(helpers.max_depth, MAX_SEARCH_DEPTH);
    // The main thread stopped at its first clock reading past the limit,
    // its own moves and the helpers' together; its node_count is all of them.
    EXPECT_GE(e->node_count, LIMIT);
    EXPECT_LT(e->node_count, LIMIT + 2 * CLOCK_CADENCE);
    EXPECT_EQ(e->node_limit, LIMIT) << "the engine's own limit is back";
    EXPECT_EQ(e->shared_nodes, nullptr);
    EXPECT_TRUE(on_empty_cell(*e, r.move));

    // The designed profile searches alone.
    auto designed = engine_from_picture(QUIET_MIDDLE_GAME);
    CountingHelpers unused;
    deepen_helped(*designed, unused, LIMIT);
    EXPECT_EQ(unused.starts, 0);
    EXPECT_EQ(designed->shared_nodes, nullptr);
}

// Real threads: CI runs these under ThreadSanitizer, which reports any
// access to the shared tables or counters that is not atomic.
class HelperThreadsTest : public ::testing::TestWithParam<int> {};

TEST_P(HelperThreadsTest, ShareTheLimitAndLeaveTheAnswerLegalSearchAfterSearch) {
    const int threads = GetParam();
    constexpr int LIMIT = 40000;
    auto e = strong_engine(QUIET_MIDDLE_GAME);
    HelperThreads helpers(e->hash.tables, threads - 1);
    ASSERT_EQ(helpers.count(), threads - 1);
    const DeepeningReport first = deepen_helped(*e, helpers, LIMIT);
    EXPECT_TRUE(on_empty_cell(*e, first.move));
    // Each thread stops at its first clock reading once the shared count
    // has passed the limit.
    EXPECT_GE(e->node_count, LIMIT);
    EXPECT_LT(e->node_count, LIMIT + threads * 2 * CLOCK_CADENCE);

    // The same helpers, woken again for another position: the reply to the
    // opponent's four is still the only block.
    auto forced = strong_engine(OPEN_THREE_AGAINST_FOUR);
    HelperThreads more(forced->hash.tables, threads - 1);
    for (int search = 0; search < 2; ++search) {
        const DeepeningReport r = deepen_helped(*forced, more, LIMIT);
        EXPECT_EQ(r.move, (BoardPoint{OPEN_THREE_AGAINST_FOUR_BLOCK.first, OPEN_THREE_AGAINST_FOUR_BLOCK.second}));
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, HelperThreadsTest, ::testing::Values(2, 4));

}  // namespace
}  // namespace vantrel::testing
