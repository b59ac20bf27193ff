// The strong profile's decided scores: counted from the root, and sound. A
// win or loss it reports in a middle game is one the designed search (which
// prunes nothing) finds too, also when a second search runs on the tables the
// first one left.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "bench/bench_positions.h"
#include "search/search_profiles.h"
#include "search_setup.h"
#include "support/position_setup.h"
#include "tactical_positions.h"

namespace vantrel::testing {
namespace {

// Bench positions whose strong search ends decided at the bench's depth.
constexpr std::string_view DECIDED_POSITIONS[] = {
    "15 middle game, 18 stones", "15 tactics, win to find", "15 tactics, defend", "20 middle game, 18 stones",
};

void set_up_position(Engine& e, std::string_view name) {
    for (const bench::BenchPosition& p : bench::bench_positions())
        if (p.name == name) {
            e.hash.clear();
            bench::set_up(e, p, bench::moves_of(p), bench::DEFAULT_BENCH_DEPTH);
            return;
        }
    FAIL() << "no bench position " << name;
}

int sign(int score) { return score > 0 ? 1 : -1; }

TEST(DecidedScores, WhatTheStrongProfileReportsTheDesignedSearchFindsAlsoOnKeptTables) {
    for (const std::string_view name : DECIDED_POSITIONS) {
        SCOPED_TRACE(std::string(name));
        auto designed = std::make_unique<Engine>();
        set_up_position(*designed, name);
        const int confirmed = deepen(*designed, bench::DEFAULT_BENCH_DEPTH).score;
        ASSERT_TRUE(is_decided(confirmed));

        auto e = std::make_unique<Engine>();
        set_profile(*e, SearchProfile::Strong);
        set_up_position(*e, name);
        const int first = deepen(*e, bench::DEFAULT_BENCH_DEPTH).score;
        ASSERT_TRUE(is_decided(first)) << first;
        EXPECT_EQ(sign(first), sign(confirmed)) << first << " against " << confirmed;
        // The same position again, a ply deeper, on what the first search left.
        const int second = deepen(*e, bench::DEFAULT_BENCH_DEPTH + 1).score;
        EXPECT_TRUE(is_decided(second)) << second;
        EXPECT_EQ(sign(second), sign(confirmed)) << second << " against " << confirmed;
    }
}

// Counted from the root: an open three of its own is a win on the third ply
// (the open four, any reply, the five), whatever the search found first.
TEST(DecidedScores, AWinCountsItsPliesFromTheRoot) {
    auto e = engine_from_picture(OWN_OPEN_THREE);
    set_profile(*e, SearchProfile::Strong);
    EXPECT_EQ(deepen(*e, bench::DEFAULT_BENCH_DEPTH).score, WIN_SCORE - 3);
}

}  // namespace
}  // namespace vantrel::testing
