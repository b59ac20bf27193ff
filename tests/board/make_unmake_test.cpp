// Make and undo against a from-scratch recomputation of every incremental
// quantity, written here independently of the engine's own update rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "board/engine_object.h"
#include "board/pattern_tables.h"
#include "board/zobrist.h"
#include "support/position_setup.h"

namespace vantrel {
namespace {

using testing::new_engine;

// The three 32-bit hash words of a position, kept together so the values right after a reset can
// serve as the starting point of the recomputed sums.
struct HashWords {
    std::uint32_t index;
    std::uint32_t check1, check2;
};

// Copies the engine's hash words as they are now; tests call it right after a reset, before any
// stone.
HashWords hash_words(const Engine& e) { return {e.hash.hash_index, e.hash.hash_check1, e.hash.hash_check2}; }

// Recomputes everything incremental from the stones alone and compares.
// `base` holds the hash words right after reset; `stones` the placed stones
// (engine coordinates, owner) in order.
struct Stone {
    // x and y are engine coordinates, margin included; p is the side that was to move when the
    // stone went down, so the list alternates 0, 1, 0, …
    int x, y, p;
};

// Rebuilds an owner grid from `stones` and checks every incremental quantity against it: side,
// ply, per-cell near counts, line masks and far masks, then line types and statuses of empty
// cells, status counts, row bitsets, the area and the three hash sums. It expects player 0 to have
// moved first, since side is checked as the parity of the stone count.
void expect_consistent(const Engine& e, const HashWords& base, const std::vector<Stone>& stones, int base_ply) {
    // Every failure below carries a picture of the board, so a random-game failure can be read
    // without rerunning it.
    SCOPED_TRACE(testing::picture_of(e));
    // Indexed by engine coordinates; -1 marks no stone, which also holds for every frame and
    // beyond cell.
    std::array<std::array<int, GRID_SIZE>, GRID_SIZE> owner;
    for (auto& col : owner) col.fill(-1);
    for (const Stone& s : stones) owner[s.x][s.y] = s.p;

    // ASSERT rather than EXPECT: with a wrong stone count every later check would fail as well and
    // drown the first cause.
    ASSERT_EQ(e.move_count, static_cast<int>(stones.size()));
    // Side is the parity of the count: after three stones player 1 is to move.
    EXPECT_EQ(e.side, static_cast<int>(stones.size() % 2));
    EXPECT_EQ(e.other, 1 - e.side);
    EXPECT_EQ(e.ply, base_ply + static_cast<int>(stones.size()));

    // Indexed by status value; slot 0 is filled but never compared, since only statuses 1 to 10
    // are checked below.
    int counts[2][11] = {};
    std::uint64_t four_rows[2][GRID_SIZE] = {};
    // Only cells on the board are checked; frame cells are reached only as neighbours through
    // `playable`.
    for (int x = MARGIN; x < e.board_width + MARGIN; ++x) {
        for (int y = MARGIN; y < e.board_height + MARGIN; ++y) {
            const Cell& c = e.cell(x, y);
            ASSERT_EQ(c.state, owner[x][y] >= 0 ? owner[x][y] : EMPTY) << x << "," << y;
            // near1 counts stones in the eight touching cells; near2 counts stones exactly two
            // steps away along one of the four lines, eight cells in all. A stone a knight's move
            // away, such as (x+2, y+1), counts for neither.
            int near1 = 0, near2 = 0;
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    const int nx = x + dx, ny = y + dy;
                    // Skips the cell itself, cells off the board and empty cells; the board's edge
                    // adds nothing to either count.
                    if ((dx == 0 && dy == 0) || !playable(e, nx, ny) || owner[nx][ny] < 0) continue;
                    const bool on_line = dx == 0 || dy == 0 || dx == dy || dx == -dy;
                    if (std::max(std::abs(dx), std::abs(dy)) == 1)
                        ++near1;
                    else if (on_line)
                        ++near2;
                }
            EXPECT_EQ(c.near1, near1) << x << "," << y;
            EXPECT_EQ(c.near2, near2) << x << "," << y;

            // Per direction and player, eight bits for the neighbours k = -4..-1 and 1..4. A bit
            // is set when that cell holds the player's stone or is off the board, so the edge sets
            // the bit for both players.
            std::uint8_t mask[4][2] = {};
            unsigned far[4] = {};
            for (int d = 0; d < 4; ++d) {
                for (int k = -4; k <= 4; ++k) {
                    if (k == 0) continue;
                    // Skipping k = 0 closes the gap: k = -4 is bit 0, k = -1 is bit 3, k = 1 is
                    // bit 4, k = 4 is bit 7.
                    const int bit = k < 0 ? k + 4 : k + 3;
                    const int nx = x + k * DX[d], ny = y + k * DY[d];
                    for (int p = 0; p < 2; ++p)
                        if (!playable(e, nx, ny) || owner[nx][ny] == p) mask[d][p] |= 1 << bit;
                }
                // Masks are checked on occupied cells too; only types and statuses are left out
                // for them.
                EXPECT_EQ(c.line_mask[d][0], mask[d][0]) << x << "," << y << " d" << d;
                EXPECT_EQ(c.line_mask[d][1], mask[d][1]) << x << "," << y << " d" << d;
                // A rule game's cells five steps away: back then forward,
                // player 0's pair of bits then player 1's.
                if (!e.rules) continue;
                // Example: a player 1 stone five steps forward sets 2 << 2 = 8. An off-board cell
                // five steps back sets the back bit for both players: 1 | 4 = 5.
                for (int k : {-5, 5}) {
                    const int nx = x + k * DX[d], ny = y + k * DY[d];
                    for (int p = 0; p < 2; ++p)
                        if (!playable(e, nx, ny) || owner[nx][ny] == p) far[d] |= (k < 0 ? 1 : 2) << (2 * p);
                }
                // Far masks live in the engine, not in the cell, flattened as x * GRID_SIZE + y,
                // and are checked only in rule games.
                EXPECT_EQ(e.far_masks[x * GRID_SIZE + y][d], far[d]) << x << "," << y << " d" << d;
            }
            // From here on only empty cells are checked, so the line types and statuses the engine
            // keeps on occupied cells are not constrained.
            if (c.state != EMPTY) continue;
            for (int p = 0; p < 2; ++p) {
                int t[4];
                for (int d = 0; d < 4; ++d) {
                    // Rule games look up one entry for both players: player 0's mask in bits 0–7,
                    // player 1's in bits 8–15, far bits from bit 16. The entry carries player 0's
                    // type in its low byte and player 1's in the next. Free-style indexes by the
                    // player's own mask times 256 plus the opponent's.
                    const unsigned line = mask[d][0] | mask[d][1] << 8 | far[d] << 16;
                    t[d] = e.rules ? e.rules->both_types[line] >> (8 * p) & 0xFF
                                   : LineTypeTable[mask[d][p] * 256 + mask[d][1 - p]];
                    EXPECT_EQ(c.line_type[d][p], t[d]) << x << "," << y;
                }
                // The four line types make one index. Rule tables pack four bits per type; the
                // free-style table uses decimal digits, so types 3, 0, 1, 2 give 3012.
                const int status = e.rules ? e.rules->status[p][t[0] << 12 | t[1] << 8 | t[2] << 4 | t[3]]
                                           : StatusTable[1000 * t[0] + 100 * t[1] + 10 * t[2] + t[3]];
                EXPECT_EQ(c.status[p], status) << x << "," << y;
                ++counts[p][status];
                // Bit x of row y marks an empty cell where this player reaches at least
                // STATUS_FOUR.
                if (status >= STATUS_FOUR) four_rows[p][y] |= 1ULL << x;
            }
        }
    }
    // Status 0 is not compared; counts start at 1.
    for (int p = 0; p < 2; ++p)
        for (int v = 1; v <= 10; ++v)
            EXPECT_EQ(e.status_count[p][v], counts[p][v]) << "player " << p << " status " << v;
    // Over the whole grid: no bit for a stone, the frame or beyond; a stone
    // row bit for each stone and nothing else.
    for (int p = 0; p < 2; ++p)
        for (int y = 0; y < GRID_SIZE; ++y)
            EXPECT_EQ(e.four_rows[p][y], four_rows[p][y]) << "player " << p << " row " << y;
    // One bitset per row holds both players' stones: bit x for each stone in row y.
    std::uint64_t stone_rows[GRID_SIZE] = {};
    for (const Stone& s : stones) stone_rows[s.y] |= 1ULL << s.x;
    for (int y = 0; y < GRID_SIZE; ++y) EXPECT_EQ(e.stone_rows[y], stone_rows[y]) << "row " << y;

    // The area starts as the 3x3 block around the centre; for width 15, x runs from MARGIN + 6 to
    // MARGIN + 8. Each stone widens it to two cells around itself, and the result is clamped to
    // the board.
    int x_min = e.board_width / 2 + MARGIN - 1, x_max = e.board_width / 2 + MARGIN + 1;
    int y_min = e.board_height / 2 + MARGIN - 1, y_max = e.board_height / 2 + MARGIN + 1;
    for (const Stone& s : stones) {
        x_min = std::min(x_min, s.x - 2), x_max = std::max(x_max, s.x + 2);
        y_min = std::min(y_min, s.y - 2), y_max = std::max(y_max, s.y + 2);
    }
    EXPECT_EQ(e.area.x_min, std::max(x_min, MARGIN));
    EXPECT_EQ(e.area.y_min, std::max(y_min, MARGIN));
    EXPECT_EQ(e.area.x_max, std::min(x_max, e.board_width + MARGIN - 1));
    EXPECT_EQ(e.area.y_max, std::min(y_max, e.board_height + MARGIN - 1));

    // The hash is the post-reset words plus each stone's table entry, wrapping modulo 2^32. The
    // tables are indexed by player, board row, then board column, without the margin. Because
    // addition is used, the order of the stones does not matter.
    std::uint32_t index = base.index, check1 = base.check1, check2 = base.check2;
    for (const Stone& s : stones) {
        index += ZobristTables.index[s.p][s.y - MARGIN][s.x - MARGIN];
        check1 += ZobristTables.check1[s.p][s.y - MARGIN][s.x - MARGIN];
        check2 += ZobristTables.check2[s.p][s.y - MARGIN][s.x - MARGIN];
    }
    EXPECT_EQ(e.hash.hash_index, index);  // the full sum, masked only by the tables
    EXPECT_EQ(e.hash.hash_check1, check1);
    EXPECT_EQ(e.hash.hash_check2, check2);
}

// Random games on random sizes, square and rectangular, checked after every
// make and every undo. Moves favour edges and corners so that the frame gets
// exercised as much as the middle.
// Free-style, then every rule game, whose lines reach a cell further.
class MakeUnmakeByRule : public ::testing::TestWithParam<Rule> {};

// Fixed seed, so a failure comes back identically on every run.
TEST_P(MakeUnmakeByRule, RandomGamesMatchRecomputation) {
    std::mt19937 rng(20261208);
    // One engine is reused across all games, so reset_rectangle must also clear what the previous
    // game left behind.
    auto e = std::make_unique<Engine>();
    e->set_rule(GetParam());
    const int games = GetParam() == Rule::FreeStyle ? 60 : 20;
    for (int game = 0; game < games; ++game) {
        // rng() % 28 gives 0..27, so sides run from 5 to 32. Every third game is square.
        const int width = 5 + static_cast<int>(rng() % 28);
        const int height = game % 3 == 0 ? width : 5 + static_cast<int>(rng() % 28);
        SCOPED_TRACE(::testing::Message() << "board " << width << "x" << height);
        e->reset_rectangle(width, height);
        // Base hash and ply are taken after the reset, since expect_consistent adds stones to
        // them.
        const HashWords base = hash_words(*e);
        const int base_ply = e->ply;
        std::vector<Stone> stones;
        // The empty board is checked too, which covers reset itself.
        expect_consistent(*e, base, stones, base_ply);

        // Capping at the cell count keeps the empty-cell search below from looping forever once a
        // small board fills, for example a 5x5 board with a draw of 40.
        const int target = std::min(width * height, 12 + static_cast<int>(rng() % 40));
        while (static_cast<int>(stones.size()) < target) {
            int x, y;
            do {
                // A third of the draws are pushed to the border: half of those to the left or
                // right column, the other half to the top or bottom row.
                const bool edge = rng() % 3 == 0;
                x = MARGIN + static_cast<int>(rng() % width);
                y = MARGIN + static_cast<int>(rng() % height);
                if (edge && rng() % 2)
                    x = rng() % 2 ? MARGIN : width + MARGIN - 1;
                else if (edge)
                    y = rng() % 2 ? MARGIN : height + MARGIN - 1;
            } while (e->cell(x, y).state != EMPTY);
            // The owner is recorded before make, while e->side is still the mover.
            stones.push_back({x, y, e->side});
            e->make(x, y);
            expect_consistent(*e, base, stones, base_ply);
            // Stops at the first failure so one broken update does not report thousands of
            // follow-on mismatches.
            if (::testing::Test::HasFailure()) return;
            // After one make in four, one or two moves are taken back. The empty check guards
            // against taking back two when only one stone is down.
            if (rng() % 4 == 0) {  // take back one or two and go on
                const int back = 1 + static_cast<int>(rng() % 2);
                for (int i = 0; i < back && !stones.empty(); ++i) {
                    e->undo();
                    stones.pop_back();
                    expect_consistent(*e, base, stones, base_ply);
                }
            }
        }
        // Unwinds to the empty board, checking each state, so every undo is tested against its
        // make in reverse order.
        while (!stones.empty()) {
            e->undo();
            stones.pop_back();
            expect_consistent(*e, base, stones, base_ply);
            if (::testing::Test::HasFailure()) return;
        }
        // Every change a make noted has been handed back by its undo.
        EXPECT_EQ(e->type_change_top, 0);
    }
}

// Free-style exercises the plain tables; the rule games also use far masks and the rule tables.
INSTANTIATE_TEST_SUITE_P(Rules, MakeUnmakeByRule,
                         ::testing::Values(Rule::FreeStyle, Rule::Standard, Rule::Renju, Rule::Caro, Rule::CaroExact));

// Fills all 25 cells row by row in alternation, then takes every stone back. Passing 0 as base_ply
// makes the check expect the fresh engine's ply to equal the stone count.
TEST(MakeUnmake, FullSmallBoardThenEmptyAgain) {
    auto e = new_engine(5);
    const HashWords base = hash_words(*e);
    std::vector<Stone> stones;
    for (int y = MARGIN; y < MARGIN + 5; ++y)
        for (int x = MARGIN; x < MARGIN + 5; ++x) {
            stones.push_back({x, y, e->side});
            e->make(x, y);
        }
    expect_consistent(*e, base, stones, 0);
    while (!stones.empty()) {
        e->undo();
        stones.pop_back();
    }
    // After all undos every quantity must equal that of a fresh board, including the hash words
    // taken at the start.
    expect_consistent(*e, base, stones, 0);
}

// Only the line types and statuses kept on occupied cells may depend on the
// order in which the stones came.
TEST(MakeUnmake, SameStonesInAnotherOrderGiveSamePosition) {
    // Protocol coordinates; even indices are player 0's moves and odd ones player 1's.
    const std::vector<std::pair<int, int>> first = {{7, 7}, {8, 8}, {7, 8}, {6, 6}, {7, 6}, {7, 9}, {0, 0}, {14, 3}};
    std::vector<std::pair<int, int>> second = first;
    // Swap moves of the same player: 0 with 2, 1 with 5, 4 with 6.
    std::swap(second[0], second[2]);
    std::swap(second[1], second[5]);
    std::swap(second[4], second[6]);
    auto a = testing::engine_from_moves(15, first);
    auto b = testing::engine_from_moves(15, second);
    // Runs over the frame too; cells outside it are skipped after their states are compared.
    for (int x = 0; x < 23; ++x)
        for (int y = 0; y < 23; ++y) {
            const Cell &ca = a->cell(x, y), &cb = b->cell(x, y);
            ASSERT_EQ(ca.state, cb.state);
            if (ca.state == OUTSIDE) continue;
            EXPECT_EQ(ca.near1, cb.near1);
            EXPECT_EQ(ca.near2, cb.near2);
            // Masks and near counts must agree on every cell, stones included; line types and
            // statuses only on empty ones.
            EXPECT_EQ(0, std::memcmp(ca.line_mask, cb.line_mask, sizeof ca.line_mask));
            if (ca.state == EMPTY) {
                EXPECT_EQ(0, std::memcmp(ca.line_type, cb.line_type, sizeof ca.line_type));
                EXPECT_EQ(0, std::memcmp(ca.status, cb.status, sizeof ca.status));
            }
        }
    // Ten counts from status 1, the same range expect_consistent compares.
    EXPECT_EQ(0, std::memcmp(a->status_count[0] + 1, b->status_count[0] + 1, 10 * sizeof(int)));
    EXPECT_EQ(0, std::memcmp(a->status_count[1] + 1, b->status_count[1] + 1, 10 * sizeof(int)));
    EXPECT_EQ(a->area.x_min, b->area.x_min);
    EXPECT_EQ(a->area.y_max, b->area.y_max);
    // Hash words agree because they are sums of per-stone entries.
    EXPECT_EQ(a->hash.hash_index, b->hash.hash_index);
    EXPECT_EQ(a->hash.hash_check1, b->hash.hash_check1);
    EXPECT_EQ(a->hash.hash_check2, b->hash.hash_check2);
}

// move takes protocol coordinates. The opening area is the 3x3 block m+6..m+8. A stone at (0, 0)
// would reach m-2, which is clamped to m, while the far side stays at m+8.
TEST(MakeUnmake, AreaGrowsAroundStonesAndIsRestoredExactly) {
    auto e = new_engine(15);
    const int m = MARGIN;  // engine coordinate of protocol 0
    EXPECT_EQ(e->area.x_min, m + 6);
    EXPECT_EQ(e->area.x_max, m + 8);
    e->move(0, 0);
    EXPECT_EQ(e->area.x_min, m);
    EXPECT_EQ(e->area.y_min, m);
    EXPECT_EQ(e->area.x_max, m + 8);
    EXPECT_EQ(e->area.y_max, m + 8);
    e->undo();
    // A centre stone widens the block by two on each side: m+5..m+9.
    e->move(7, 7);
    EXPECT_EQ(e->area.x_min, m + 5);
    EXPECT_EQ(e->area.y_min, m + 5);
    EXPECT_EQ(e->area.x_max, m + 9);
    EXPECT_EQ(e->area.y_max, m + 9);
    e->move(14, 14);  // clamped to the board's last row and column
    EXPECT_EQ(e->area.x_max, m + 14);
    EXPECT_EQ(e->area.y_max, m + 14);
    // Undo restores the area exactly as it was before the move.
    e->undo();
    EXPECT_EQ(e->area.x_max, m + 9);
}

// make takes engine coordinates here. The diagonal frame cells next to the corner get their mask
// bits and near counts updated, but their status and line types stay as before. The expected bits
// 0x10 and 0x20 are k = 1 and k = 2, so the corner lies forward along direction 2.
TEST(MakeUnmake, CornerStoneTouchesFrameMasksButNoFrameStatus) {
    auto e = new_engine(15);
    const int m = MARGIN;  // the corner cell
    const Cell before = e->cell(m - 2, m - 2);
    e->make(m, m);
    EXPECT_EQ(e->cell(m - 1, m - 1).line_mask[2][0], 0x10 | before.line_mask[2][0]);
    EXPECT_EQ(e->cell(m - 2, m - 2).line_mask[2][0], 0x20 | before.line_mask[2][0]);
    EXPECT_EQ(e->cell(m - 1, m - 1).near1, 1);
    EXPECT_EQ(e->cell(m - 2, m - 2).near2, 1);
    EXPECT_EQ(e->cell(m - 2, m - 2).status[0], before.status[0]);
    EXPECT_EQ(0, std::memcmp(e->cell(m - 2, m - 2).line_type, before.line_type, sizeof before.line_type));
}

// Cells five steps along a line lie beyond the four-step mask window, and knight-move cells are
// neither touching nor on a line. So make must leave their Cell bytes exactly as they were.
TEST(MakeUnmake, FarCellsAndKnightMovesUntouched) {
    auto e = new_engine(19);
    const int x = 13, y = 13;
    const std::vector<std::pair<int, int>> untouched = {{x + 5, y},     {x, y - 5},     {x + 5, y + 5}, {x + 1, y + 2},
                                                        {x - 2, y + 1}, {x + 2, y - 1}, {x - 1, y - 2}};
    std::vector<Cell> before;
    for (auto [cx, cy] : untouched) before.push_back(e->cell(cx, cy));
    e->make(x, y);
    for (std::size_t i = 0; i < untouched.size(); ++i)
        EXPECT_EQ(0, std::memcmp(&before[i], &e->cell(untouched[i].first, untouched[i].second), sizeof(Cell))) << i;
}

// Between the two stones, player 0's stone is k = -1, bit 3, and player 1's is k = 1, bit 4, each
// only in its owner's mask. The exact values require no other stone or off-board cell within four
// steps along direction 0.
TEST(MakeUnmake, StonesSetBitsInTheirOwnersMasksOnly) {
    auto e = new_engine(15);
    e->make(10, 10);  // player 0
    e->make(12, 10);  // player 1
    const Cell& between = e->cell(11, 10);
    EXPECT_EQ(between.line_mask[0][0], 0x08);
    EXPECT_EQ(between.line_mask[0][1], 0x10);
}

// Player 0 holds (5..7, 7); player 1's stones sit in corners out of the way. Playing (8, 7) is
// asserted to make an open four.
TEST(MakeUnmake, StatusCountsDropTheFilledCellAndTakeItBack) {
    // Player 0 has three in a row; the open ends are open-three cells.
    auto e = testing::engine_from_moves(15, {{5, 7}, {5, 0}, {6, 7}, {0, 14}, {7, 7}, {14, 14}});
    const int fours_before = e->status_count[0][STATUS_OPEN_FOUR];
    ASSERT_GT(fours_before, 0);
    const int s = e->cell(8 + MARGIN, 7 + MARGIN).status[0];
    ASSERT_EQ(s, STATUS_OPEN_FOUR);
    // After the move, the empty ends (4, 7) and (9, 7) each complete five, so the five count is 2.
    e->move(8, 7);
    EXPECT_EQ(e->status_count[0][STATUS_FIVE], 2);  // both ends of the open four
    e->undo();
    EXPECT_EQ(e->status_count[0][STATUS_OPEN_FOUR], fours_before);
    EXPECT_EQ(e->cell(8 + MARGIN, 7 + MARGIN).status[0], s);
}

// node_count is reset first; the two undos leave it at 2, so only make counts nodes.
TEST(MakeUnmake, NodeCountGrowsOnlyWithMake) {
    auto e = new_engine(15);
    e->node_count = 0;
    e->make(11, 11);
    e->make(12, 12);
    e->undo();
    e->undo();
    EXPECT_EQ(e->node_count, 2);
    EXPECT_EQ(e->move_count, 0);
}

}  // namespace
}  // namespace vantrel
