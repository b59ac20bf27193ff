// A position of the book as its key: the stones of a game on a board of a
// given size, black's and white's apart, in the one form that all the
// board's symmetries share (eight on a square board, four on another), so
// that a rotated or mirrored game finds the same record. The key holds the
// exact stones, never a hash of them. Knows nothing of the engine: cells
// are board coordinates, x from 0 to width - 1, y from 0 to height - 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::book {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

// A position of the book: the rule (INFO rule's value for it: 0
// free-style, 1 standard, 4 renju, 8 caro, 9 caro with exactly five), the
// board, and the game from the empty board, the moves in their order,
// black's first. Positions of another rule or board size are other
// positions.
struct Position {
    int rule = 0;
    int width = 0, height = 0;
    std::vector<Cell> moves;
};

// One of the board's symmetries: swap x and y first (square boards only),
// then mirror x, then mirror y. Number 0 is the identity.
struct Symmetry {
    bool swap = false, mirror_x = false, mirror_y = false;
};
inline constexpr int SYMMETRY_COUNT = 8;
Symmetry symmetry(int index);
// Whether the symmetry maps a width x height board onto itself.
bool keeps_board(Symmetry s, int width, int height);
// The cell the symmetry maps `c` to, and the cell it maps to `c`.
Cell apply(Symmetry s, Cell c, int width, int height);
Cell undo(Symmetry s, Cell c, int width, int height);

// The canonical key: two bytes (x, y) a stone, black's stones sorted, then
// white's, the smallest such string among the symmetries that keep the
// board. Black has as many stones as white or one more, so the split needs
// no marker.
struct PositionKey {
    std::string stones;  // bytes, as the store keeps them
    int stone_count = 0;
    // The first symmetry (in index order) that gives the key: a cell of the
    // position is kept under apply(), read back with undo().
    int symmetry = 0;
};

PositionKey position_key(const Position& position);

// The stones of a key, each colour in key order; false for bytes that are
// no key of a width x height board.
bool key_stones(const std::string& stones, int width, int height, std::vector<Cell>& black, std::vector<Cell>& white);

// Whether some symmetry of the board maps the stones of key `above` into
// those of key `below`, colour for colour: `below` is then `above` with
// stones added. Keys of one board size.
bool follows_from(const std::string& above, const std::string& below, int width, int height);

}  // namespace vantrel::book
