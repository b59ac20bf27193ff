// Caro's replies to the opponent's five points on their own: the stone on
// the five point, the stone just past the end of a five blocked at its
// other end, one stone that stops two five points, the board's edge that
// blocks nothing; and, over random games, the list against every empty
// cell tried on the board, which also holds the bound of two replies.
#include "search/five_defences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/pattern_tables.h"
#include "support/position_setup.h"
#include "support/random_positions.h"

namespace vantrel {
namespace {

using testing::engine_from_picture;
using testing::picture_of;

struct Cellxy {
    int x, y;  // protocol coordinates
    bool operator==(const Cellxy&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Cellxy& c) { return os << c.x << "," << c.y; }

std::vector<Cellxy> defences(Engine& e) {
    Point out[MAX_FIVE_DEFENCES];
    const int n = caro_five_defences(e, out);
    std::vector<Cellxy> cells;
    for (int i = 0; i < n; ++i) cells.push_back({out[i].x - MARGIN, out[i].y - MARGIN});
    return cells;
}

// Every empty cell of the board, scan order, after which the opponent has
// no five point.
std::vector<Cellxy> every_stopping_cell(Engine& e) {
    std::vector<Cellxy> cells;
    for (int y = 0; y < e.board_height; ++y)
        for (int x = 0; x < e.board_width; ++x) {
            if (e.cell(x + MARGIN, y + MARGIN).state != EMPTY) continue;
            e.make(x + MARGIN, y + MARGIN);
            if (e.status_count[e.side][STATUS_FIVE] == 0) cells.push_back({x, y});
            e.undo();
        }
    return cells;
}

// The picture's rows, then empty rows up to the smallest board.
std::vector<Cellxy> defences_under(std::vector<std::string> picture, Rule rule) {
    while (picture.size() < MIN_BOARD_SIZE) picture.push_back(std::string(picture[0].size(), '.'));
    auto e = engine_from_picture(picture);
    e->set_rule(rule);
    return defences(*e);
}

// X to move in each picture; O has the five points.
TEST(CaroFiveDefences, ThePointOrJustPastTheEndOfAFiveBlockedAtTheOtherEnd) {
    for (const Rule rule : {Rule::Caro, Rule::CaroExact}) {
        SCOPED_TRACE(rule_name(rule));
        // Blocked on the left: its five point, or the cell past its right end.
        EXPECT_EQ(defences_under({"...XOOOO....", "............", "X.X.X.......", "............"}, rule),
                  (std::vector<Cellxy>{{8, 0}, {9, 0}}));
        // Both ends of the five to be open: only the five point stops it.
        EXPECT_EQ(defences_under({"...OO.OO....", "............", "X.X.X.X.....", "............"}, rule),
                  (std::vector<Cellxy>{{5, 0}}));
        // The board's edge blocks nothing: the cell past the open end does
        // not stop a five that runs into the edge.
        EXPECT_EQ(defences_under({"OOOO.X......", "............", "X.X.X.......", "............"}, rule),
                  (std::vector<Cellxy>{{4, 0}}));
        // Fives in two directions through one point: only that point.
        EXPECT_EQ(defences_under({"XOOOO.......", ".....O......", ".....O......", ".....O......", ".....O......",
                                  ".....X......", "X.X.X.X.X.X."},
                                 rule),
                  (std::vector<Cellxy>{{5, 0}}));
    }
}

// Two five points of one four, each five blocked at its far end: a stone
// on either stops both, as it is past the end of the other's five. With one
// far end open only the stone on that side stops both; with both open,
// nothing stops two five points.
TEST(CaroFiveDefences, OneStoneStopsTwoFivePoints) {
    for (const Rule rule : {Rule::Caro, Rule::CaroExact}) {
        SCOPED_TRACE(rule_name(rule));
        EXPECT_EQ(defences_under({"..X.OOOO.X..", "............", "X.X.........", "............"}, rule),
                  (std::vector<Cellxy>{{3, 0}, {8, 0}}));
        EXPECT_EQ(defences_under({"....OOOO.X..", "............", "X.X.X.......", "............"}, rule),
                  (std::vector<Cellxy>{{3, 0}}));
        EXPECT_TRUE(defences_under({"....OOOO....", "............", "X.X.X.X.....", "............"}, rule).empty());
    }
}

// Random caro games, every position whose side to move faces a five
// point: the list is exactly the cells that stop every five point, and
// never longer than the bound. The games reach the interesting cases.
TEST(CaroFiveDefences, MatchEveryCellTriedOnTheBoard) {
    int faced = 0, past_end = 0, two = 0;
    auto e = testing::new_engine(15);
    for (const Rule rule : {Rule::Caro, Rule::CaroExact}) {
        e->set_rule(rule);
        for (std::uint64_t seed = 1; seed <= 25; ++seed) {
            e->reset(15);
            testing::TestRng rng(seed);
            for (int ply = 0; ply < 70; ++ply) {
                if (testing::play_random_moves(*e, rng, 1, 3 + static_cast<int>(seed % 3)) == 0) break;
                if (e->status_count[e->other][STATUS_FIVE] == 0) continue;
                ++faced;
                const std::vector<Cellxy> listed = defences(*e), all = every_stopping_cell(*e);
                ASSERT_EQ(listed, all) << rule_name(rule) << " seed " << seed << "\n" << picture_of(*e);
                ASSERT_LE(all.size(), static_cast<std::size_t>(MAX_FIVE_DEFENCES));
                past_end += std::any_of(all.begin(), all.end(), [&](Cellxy c) {
                    return e->cell(c.x + MARGIN, c.y + MARGIN).status[e->other] != STATUS_FIVE;
                });
                two += all.size() == 2;
            }
        }
    }
    EXPECT_GT(faced, 300);
    EXPECT_GT(past_end, 30);
    EXPECT_GT(two, 30);
}

}  // namespace
}  // namespace vantrel
