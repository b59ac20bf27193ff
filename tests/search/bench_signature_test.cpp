// The search bench's node counts on a few of its smaller positions, at the
// bench's own depth, under both profiles: a change that makes the search
// visit other nodes, or the same nodes in another order, fails here before it
// reaches the signature. Speed work must leave these numbers alone.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "bench/bench_positions.h"
#include "board/engine_object.h"
#include "search/iterative_deepening.h"
#include "search/search_profiles.h"

namespace vantrel {
namespace {

struct ExpectedCount {
    std::string_view position;
    int nodes;
};

// Counts of vantrel-bench at depth 8 for the bench signature 3353656.
constexpr ExpectedCount EXPECTED[] = {
    {"15 near the edge", 20692},
    {"15 tactics, fours", 24763},
    {"15 tactics, defend", 4633},
    {"20 opening, 6 stones", 128757},
};

// Counts of vantrel-bench at depth 8 for the strong signature 960873.
constexpr ExpectedCount EXPECTED_STRONG[] = {
    {"15 near the edge", 11090},
    {"15 tactics, fours", 6121},
    {"15 tactics, defend", 15405},
    {"20 opening, 6 stones", 24906},
};

// Searches each position as the bench does and compares its count.
template <std::size_t N>
void expect_counts(Engine& e, const ExpectedCount (&expected)[N], bool reversed) {
    for (std::size_t i = 0; i < N; ++i) {
        const ExpectedCount& want = expected[reversed ? N - 1 - i : i];
        const bench::BenchPosition* found = nullptr;
        for (const bench::BenchPosition& p : bench::bench_positions())
            if (p.name == want.position) found = &p;
        ASSERT_NE(found, nullptr) << want.position;
        const auto moves = bench::moves_of(*found);
        ASSERT_TRUE(bench::moves_are_legal(moves, *found)) << want.position;
        bench::set_up(e, *found, moves, bench::DEFAULT_BENCH_DEPTH);
        iterative_deepening_report(e);
        EXPECT_EQ(e.node_count, want.nodes) << want.position;
    }
}

TEST(BenchSignature, NodeCountsOfBenchPositionsUnchanged) {
    auto e = std::make_unique<Engine>();
    expect_counts(*e, EXPECTED, false);
}

// The strong profile keeps its tables across games on one board; the bench
// empties them before each position, so that its counts are the same in any
// order.
TEST(BenchSignature, StrongNodeCountsUnchangedInEitherOrder) {
    auto e = std::make_unique<Engine>();
    set_profile(*e, SearchProfile::Strong);
    expect_counts(*e, EXPECTED_STRONG, false);
    expect_counts(*e, EXPECTED_STRONG, true);
}

}  // namespace
}  // namespace vantrel
