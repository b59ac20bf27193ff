// A few positions of the defence suite (bench/defence/) that the strong
// profile defends within a node count. Vantrel lost each of these games by
// the move named lost, which a search thirty times longer than the game's
// turn scores as a decided loss while another move is not lost. The suite's
// solve rate is measured by bench/defence/solve_rate.py with that long
// search; here a much shorter check search stands in for it, cheap enough
// for every test run: it must find the loss after the lost move (so the
// check has teeth) and must not find one after the move the strong profile
// chooses. The cases are suite lines whose loss the check finds and that
// the strong profile defends at a million moves.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "search/iterative_deepening.h"
#include "search/search_profiles.h"
#include "search_setup.h"
#include "support/position_setup.h"

namespace vantrel::testing {
namespace {

constexpr int SUITE_SIZE = 15;
// The check search's moves: enough to find each lost move's loss.
constexpr std::int32_t CHECK_NODES = 300000;

using Move = std::pair<int, int>;

// A point in the players' notation (column letter, row counted from the
// bottom), as protocol coordinates.
Move point_of(const std::string& text, std::size_t& at) {
    const int x = text[at++] - 'a';
    int row = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') row = row * 10 + (text[at++] - '0');
    return {x, SUITE_SIZE - row};
}

std::vector<Move> moves_of(const std::string& text) {
    std::vector<Move> moves;
    for (std::size_t at = 0; at < text.size();) moves.push_back(point_of(text, at));
    return moves;
}

Move move_of(const std::string& text) {
    std::size_t at = 0;
    return point_of(text, at);
}

struct DefenceCase {
    const char* name;
    Rule rule;
    const char* moves;   // the suite line's position
    const char* lost;    // the move the game's loser played there
    std::int32_t nodes;  // the strong profile's moves for its answer
};

// Failure messages name the case, not its bytes.
void PrintTo(const DefenceCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<Engine> position_of(const DefenceCase& c) {
    auto e = engine_from_moves(SUITE_SIZE, moves_of(c.moves));
    e->set_rule(c.rule);
    set_profile(*e, SearchProfile::Strong);
    return e;
}

// The strong profile within `nodes`, as INFO max_node gives it to the brain.
DeepeningReport strong_search(Engine& e, std::int32_t nodes, const DeepeningOptions& options = {}) {
    e.node_limit = nodes;
    e.max_depth = MAX_SEARCH_DEPTH;
    e.turn_time_ms = AMPLE_TURN_MS;
    DeepeningReport r = iterative_deepening_report(e, options);
    e.node_limit = std::numeric_limits<std::int32_t>::max();
    return r;
}

// Whether the check search, after `move`, finds a forced win for the
// opponent. The move's own point is left out of the root: a root that leaves
// something out searches even a single forced reply, which it would
// otherwise answer with its static value.
bool check_finds_loss(const DefenceCase& c, Move move) {
    auto e = position_of(c);
    e->move(move.first, move.second);
    DeepeningOptions options;
    options.excluded = {
        Point{static_cast<std::uint8_t>(move.first + MARGIN), static_cast<std::uint8_t>(move.second + MARGIN)}};
    const DeepeningReport r = strong_search(*e, CHECK_NODES, options);
    return is_decided(r.score) && r.score > 0;
}

// clang-format off
const DefenceCase CASES[] = {
    {"standard_game2", Rule::Standard, "g5g7h11e11h6f4f6g6i10e7f7e4j9k8", "h9", 1000000},
    {"standard_game10", Rule::Standard, "f10f9i5g8e10g10e8f7h9g7g9e7h7h8f6e6d5j8i8k10f5g6j10k9i7i6k8j11l9c7d7d6c5g4g5e5h5j5f4e3e4f3l7j6j7k7m6k6h6j9d3h3c2b1l6l8i11j12m9k12c4c6e2a6b6b4b5f1m7m8k11i12", "l12", 1000000},
    {"freestyle_game66", Rule::FreeStyle, "j8j6i5g9e10k6i7i8h6g5h7h9j7g7h5h4i9k7k9l10i6k8g8f9j10i11i3i4j4k5k4j5h3j3h10l7m8j9i10g10h11l8l9g4f11g11g12d9e9f4e4d6g3f6e7e8c6f3f7e5d4m9n10k11j12f5f2c5d5m6n5", "b8", 1000000},
};
// clang-format on

class DefenceSuite : public ::testing::TestWithParam<DefenceCase> {};

TEST_P(DefenceSuite, TheStrongProfileDefendsWhereTheGameWasLost) {
    const DefenceCase& c = GetParam();
    ASSERT_TRUE(check_finds_loss(c, move_of(c.lost))) << "the check search misses the loss it must tell";
    auto e = position_of(c);
    const DeepeningReport r = strong_search(*e, c.nodes);
    const Move chosen{r.move.x, r.move.y};
    EXPECT_NE(chosen, move_of(c.lost));
    EXPECT_FALSE(is_decided(r.score) && r.score < 0) << "the search gives the position up";
    EXPECT_FALSE(check_finds_loss(c, chosen)) << "after " << chosen.first << "," << chosen.second;
}

INSTANTIATE_TEST_SUITE_P(Positions, DefenceSuite, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::testing
