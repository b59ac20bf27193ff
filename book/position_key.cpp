// Canonical position keys under the board's symmetries (see position_key.h).
#include "book/position_key.h"

#include <algorithm>

namespace vantrel::book {
namespace {

// Packs x into the high byte and y into the low one, so codes sort by x and then by y: (3, 7)
// gives 0x0307. Each coordinate must fit in one byte.
std::uint16_t code(Cell c) { return static_cast<std::uint16_t>((c.x << 8) | c.y); }
Cell cell_of(std::uint16_t code) { return {code >> 8, code & 0xFF}; }

// The codes are written high byte first, so comparing the key strings byte by byte orders them as
// their codes.
void append(std::string& text, std::vector<std::uint16_t>& codes) {
    std::sort(codes.begin(), codes.end());
    for (const std::uint16_t c : codes) {
        text.push_back(static_cast<char>(c >> 8));
        text.push_back(static_cast<char>(c & 0xFF));
    }
}

// The key bytes of the stones under one symmetry.
std::string image(const std::vector<Cell>& black, const std::vector<Cell>& white, Symmetry s, int width, int height) {
    std::vector<std::uint16_t> codes;
    std::string text;
    text.reserve(2 * (black.size() + white.size()));
    // Black's stones come first and white's after, each sorted, so the order the moves were played
    // in leaves the key the same.
    for (const std::vector<Cell>* colour : {&black, &white}) {
        codes.clear();
        for (const Cell c : *colour) codes.push_back(code(apply(s, c, width, height)));
        append(text, codes);
    }
    return text;
}

// Whether every stone of `small` is in `large`, both sorted.
bool includes(const std::vector<std::uint16_t>& large, const std::vector<std::uint16_t>& small) {
    // std::includes needs both ranges ascending; codes_of sorts every range it returns.
    return std::includes(large.begin(), large.end(), small.begin(), small.end());
}

std::vector<std::uint16_t> codes_of(const std::vector<Cell>& cells, Symmetry s, int width, int height) {
    std::vector<std::uint16_t> codes;
    for (const Cell c : cells) codes.push_back(code(apply(s, c, width, height)));
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace

// Bit 1 is mirror x, bit 2 mirror y and bit 4 swap: index 5 swaps and mirrors x, and indices 4 to
// 7 all swap, so they only count on square boards.
Symmetry symmetry(int index) { return {(index & 4) != 0, (index & 1) != 0, (index & 2) != 0}; }

// Swapping x and y turns a width x height board into a height x width one, which is the same board
// only when it is square.
bool keeps_board(Symmetry s, int width, int height) { return !s.swap || width == height; }

Cell apply(Symmetry s, Cell c, int width, int height) {
    if (s.swap) std::swap(c.x, c.y);
    if (s.mirror_x) c.x = width - 1 - c.x;
    if (s.mirror_y) c.y = height - 1 - c.y;
    return c;
}

// Runs the steps of apply in reverse order, each being its own inverse: on 15 x 15 with index 5,
// apply maps (2, 9) to (9, 2) and then to (5, 2), and undo maps (5, 2) back to (9, 2) and then to
// (2, 9).
Cell undo(Symmetry s, Cell c, int width, int height) {
    if (s.mirror_y) c.y = height - 1 - c.y;
    if (s.mirror_x) c.x = width - 1 - c.x;
    if (s.swap) std::swap(c.x, c.y);
    return c;
}

PositionKey position_key(const Position& game) {
    std::vector<Cell> black, white;
    // Even move indices are black's and odd ones white's, since black moves first.
    for (std::size_t i = 0; i < game.moves.size(); ++i) (i % 2 == 0 ? black : white).push_back(game.moves[i]);
    PositionKey key;
    key.stone_count = static_cast<int>(game.moves.size());
    for (int i = 0; i < SYMMETRY_COUNT; ++i) {
        const Symmetry s = symmetry(i);
        if (!keeps_board(s, game.width, game.height)) continue;
        std::string text = image(black, white, s, game.width, game.height);
        // Index 0 keeps every board and always seeds the key. The strict comparison keeps the
        // lowest index among symmetries that give the same string.
        if (i == 0 || text < key.stones) {
            key.stones = std::move(text);
            key.symmetry = i;
        }
    }
    return key;
}

bool key_stones(const std::string& stones, int width, int height, std::vector<Cell>& black, std::vector<Cell>& white) {
    black.clear();
    white.clear();
    if (stones.size() % 2 != 0) return false;
    // Black has half the stones rounded up: 5 stones give 3 black and 2 white, which matches
    // position_key's split.
    const std::size_t count = stones.size() / 2, black_count = (count + 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const Cell c = cell_of(static_cast<std::uint16_t>((static_cast<unsigned char>(stones[2 * i]) << 8) |
                                                          static_cast<unsigned char>(stones[2 * i + 1])));
        // cell_of cannot give a negative coordinate, so only the upper bounds are checked.
        if (c.x >= width || c.y >= height) return false;
        (i < black_count ? black : white).push_back(c);
    }
    return true;
}

bool follows_from(const std::string& above, const std::string& below, int width, int height) {
    std::vector<Cell> black, white, black_below, white_below;
    if (!key_stones(above, width, height, black, white) || !key_stones(below, width, height, black_below, white_below))
        return false;
    // A position with fewer stones of either colour cannot hold the stones of `above`.
    if (black_below.size() < black.size() || white_below.size() < white.size()) return false;
    // The stones of `below` stay as stored, under the identity; only the stones of `above` are
    // mapped under each symmetry that keeps the board.
    const std::vector<std::uint16_t> large_black = codes_of(black_below, {}, width, height),
                                     large_white = codes_of(white_below, {}, width, height);
    for (int i = 0; i < SYMMETRY_COUNT; ++i) {
        const Symmetry s = symmetry(i);
        if (!keeps_board(s, width, height)) continue;
        if (includes(large_black, codes_of(black, s, width, height)) &&
            includes(large_white, codes_of(white, s, width, height)))
            return true;
    }
    return false;
}

}  // namespace vantrel::book
