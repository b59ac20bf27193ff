// Labels as the GUI draws them, and their plies (see book_labels.h).
#include "book/book_labels.h"

#include <algorithm>

namespace vantrel::book {

bool is_win(Label label) { return label.letter == 'W' || label.letter == 'w'; }
bool is_loss(Label label) { return label.letter == 'L' || label.letter == 'l'; }

std::int32_t packed_label(Label label) {
    if (label.letter <= 0) return NO_LABEL;
    std::int32_t packed = label.letter;
    if (label.distance > 0)
        for (const char digit : std::to_string(std::min(label.distance, MAX_LABEL_DISTANCE)))
            packed = (packed << 8) | digit;
    return packed;
}

Label unpacked_label(std::int32_t packed) {
    if (packed <= 0) return {};
    std::string chars;
    for (auto v = static_cast<std::uint32_t>(packed); v != 0; v >>= 8)
        chars.insert(chars.begin(), static_cast<char>(v & 0xFF));
    Label label{static_cast<unsigned char>(chars[0]), 0};
    for (std::size_t i = 1; i < chars.size(); ++i) {
        if (chars[i] < '0' || chars[i] > '9') return {static_cast<int>(packed), 0};
        label.distance = label.distance * 10 + (chars[i] - '0');
    }
    return label;
}

std::string label_text(Label label) {
    std::string text;
    for (auto v = static_cast<std::uint32_t>(packed_label(label)); v != 0 && label.letter > 0; v >>= 8)
        text.insert(text.begin(), static_cast<char>(v & 0xFF));
    return text;
}

// The side to move's fives come on odd plies, the other side's on even
// ones; the mover into the position has made the move that counts once.
Label decided_label(bool side_to_move_wins, int plies) {
    if (side_to_move_wins) return {LOSS_LABEL, (plies + 1) / 2};
    return {WIN_LABEL, plies / 2 + 1};
}

FivePly five_ply(Label decided) {
    if (is_loss(decided)) return {true, 2 * decided.distance - 1};
    return {false, 2 * (decided.distance - 1)};
}

}  // namespace vantrel::book
