// Labels as the GUI reads them and their plies: the packing the GUI
// decodes, and decided results both ways for every distance.
#include "book/book_labels.h"

#include <gtest/gtest.h>

namespace vantrel::book {
namespace {

TEST(BookLabels, PackedBigEndianAsTheGuiReadsThem) {
    EXPECT_EQ(packed_label({'W', 2}), ('W' << 8) | '2');
    EXPECT_EQ(packed_label({'L', 1}), ('L' << 8) | '1');
    EXPECT_EQ(packed_label({'W', 12}), ('W' << 16) | ('1' << 8) | '2');
    EXPECT_EQ(packed_label({'X', 0}), 'X');
    EXPECT_EQ(packed_label({}), NO_LABEL);
    EXPECT_EQ(label_text({'L', 105}), "L105");
    EXPECT_EQ(label_text({}), "");
    for (const Label l : {Label{'W', 7}, Label{'L', 123}, Label{'a', 0}, Label{'D', 0}}) {
        EXPECT_EQ(unpacked_label(packed_label(l)), l);
    }
    EXPECT_EQ(unpacked_label(-1), Label{});
}

TEST(BookLabels, DecidedResultsCountTheWinnersMovesWithTheLabelledOne) {
    // After an open four the mover's five comes two plies later: W2. After
    // a move that lets the opponent make five at once: L1. A move that made
    // five: W1.
    EXPECT_EQ(decided_label(false, 2), (Label{'W', 2}));
    EXPECT_EQ(decided_label(true, 1), (Label{'L', 1}));
    EXPECT_EQ(decided_label(false, 0), (Label{'W', 1}));
    for (int plies = 0; plies < 60; ++plies) {
        const bool mover_to_play = plies % 2 == 1;
        const FivePly back = five_ply(decided_label(mover_to_play, plies));
        EXPECT_EQ(back.plies, plies);
        EXPECT_EQ(back.side_to_move_wins, mover_to_play);
    }
}

}  // namespace
}  // namespace vantrel::book
