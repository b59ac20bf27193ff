// The book's keys: one record for every image of a game under the board's
// symmetries, a cell kept under one image found again under another, and
// the positions below a position found whatever their orientation.
#include "book/position_key.h"

#include <gtest/gtest.h>

namespace vantrel::book {
namespace {

Position game_of(int width, int height, std::vector<Cell> moves) { return {0, width, height, std::move(moves)}; }

Position image_of(const Position& p, int symmetry_index) {
    Position image = p;
    for (Cell& c : image.moves) c = apply(symmetry(symmetry_index), c, p.width, p.height);
    return image;
}

const Position OPENING = game_of(15, 15, {{7, 7}, {8, 6}, {9, 8}, {6, 9}, {10, 10}});

TEST(PositionKey, EveryImageOfASquareGameHasOneKeyAndItsCellsComeBack) {
    const PositionKey key = position_key(OPENING);
    EXPECT_EQ(key.stone_count, 5);
    EXPECT_EQ(key.stones.size(), 10u);
    const Cell text_cell{3, 12};
    const Cell kept = apply(symmetry(key.symmetry), text_cell, 15, 15);
    for (int i = 0; i < SYMMETRY_COUNT; ++i) {
        SCOPED_TRACE(i);
        const Position image = image_of(OPENING, i);
        const PositionKey image_key = position_key(image);
        EXPECT_EQ(image_key.stones, key.stones);
        // The cell written under the first game's image is, in this game,
        // the image of the same cell.
        EXPECT_EQ(undo(symmetry(image_key.symmetry), kept, 15, 15), apply(symmetry(i), text_cell, 15, 15));
    }
}

TEST(PositionKey, ARectangularBoardHasFourSymmetriesAndTheOrderOfMovesDoesNotCount) {
    const Position game = game_of(15, 9, {{1, 1}, {13, 2}, {4, 7}});
    int kept = 0;
    for (int i = 0; i < SYMMETRY_COUNT; ++i) {
        if (!keeps_board(symmetry(i), 15, 9)) continue;
        ++kept;
        EXPECT_EQ(position_key(image_of(game, i)).stones, position_key(game).stones);
    }
    EXPECT_EQ(kept, 4);
    const Position reordered = game_of(15, 9, {{4, 7}, {13, 2}, {1, 1}});
    EXPECT_EQ(position_key(reordered).stones, position_key(game).stones);
}

TEST(PositionKey, ColoursAndStonesMakeDifferentKeys) {
    // The same cells with the colours swapped, and one stone moved.
    const Position swapped = game_of(15, 15, {{8, 6}, {7, 7}, {6, 9}, {9, 8}, {10, 10}});
    EXPECT_NE(position_key(swapped).stones, position_key(OPENING).stones);
    Position moved = OPENING;
    moved.moves.back() = {10, 11};
    EXPECT_NE(position_key(moved).stones, position_key(OPENING).stones);
}

TEST(PositionKey, KeysDecodeToTheirStonesAndBadBytesAreRefused) {
    std::vector<Cell> black, white;
    ASSERT_TRUE(key_stones(position_key(OPENING).stones, 15, 15, black, white));
    EXPECT_EQ(black.size(), 3u);
    EXPECT_EQ(white.size(), 2u);
    EXPECT_FALSE(key_stones(std::string("\x07", 1), 15, 15, black, white));
    EXPECT_FALSE(key_stones(std::string("\x10\x01", 2), 15, 15, black, white));
}

TEST(PositionKey, APositionBelowIsFoundUnderAnySymmetryColourForColour) {
    const std::string above = position_key(OPENING).stones;
    Position next = image_of(OPENING, 6);
    next.moves.push_back({0, 0});
    EXPECT_TRUE(follows_from(above, position_key(next).stones, 15, 15));
    next.moves.push_back({14, 14});
    EXPECT_TRUE(follows_from(above, position_key(next).stones, 15, 15));
    // The same cells, one of black's stones white's instead.
    const Position other = game_of(15, 15, {{7, 7}, {9, 8}, {8, 6}, {6, 9}, {10, 10}, {0, 0}});
    EXPECT_FALSE(follows_from(above, position_key(other).stones, 15, 15));
    EXPECT_FALSE(follows_from(position_key(next).stones, above, 15, 15));
}

}  // namespace
}  // namespace vantrel::book
