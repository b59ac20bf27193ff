// A position's label as the analysis GUI draws it, and decided results
// converted to and from the plies of a search, in one place. Every label is
// the position's seen by the side that made its last move: 'W' that move
// wins, 'L' it loses, 'D' a draw, 'X' a move to avoid, any other letter the
// player's own. A decided label carries the number of moves the winner still
// makes, the labelled move included (W2: an open four, the five on the
// mover's next move; L1: the opponent makes five at once).
#pragma once

#include <cstdint>
#include <string>

namespace vantrel::book {

inline constexpr int WIN_LABEL = 'W';
inline constexpr int LOSS_LABEL = 'L';
inline constexpr int DRAW_LABEL = 'D';
inline constexpr int AVOID_LABEL = 'X';
// What the GUI reads as "no label".
inline constexpr std::int32_t NO_LABEL = -1;
// The most moves a label's three digits can say.
inline constexpr int MAX_LABEL_DISTANCE = 999;

struct Label {
    int letter = 0;    // 0: none
    int distance = 0;  // 0: not counted
    bool operator==(const Label&) const = default;
};

bool is_win(Label label);
bool is_loss(Label label);

// The integer of the GUI's LABEL field: the letter alone, or the letter and
// the distance's digits packed big-endian ('W' << 8 | '2' for W2); NO_LABEL
// for none.
std::int32_t packed_label(Label label);
// The label of a packed integer: its first character the letter, digits
// after it the distance; none for 0 or less.
Label unpacked_label(std::int32_t packed);
// The letter and digits of packed_label, as text ("W2"); empty for none.
std::string label_text(Label label);

// The label of a position whose side to move makes five on ply `plies` of
// the best play from it (odd plies), or whose other side does (even plies;
// 0: the last move made five): the side that moved into the position wins
// when the side to move loses.
Label decided_label(bool side_to_move_wins, int plies);
// The other way: on which ply from the position the five comes, for a
// decided label with its distance, and whether the side to move makes it.
struct FivePly {
    bool side_to_move_wins = false;
    int plies = 0;
};
FivePly five_ply(Label decided);

}  // namespace vantrel::book
