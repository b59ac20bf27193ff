// Candidate moves and their ordering: the stored move of the position first,
// then every empty cell of the search rectangle near a stone with a useful
// pattern priority, cut down to the forced replies when a five or an open four
// is on the board.
#pragma once

#include <cstdint>

#include "board/engine_object.h"

namespace vantrel {

struct Candidate {
    std::int16_t x;  // engine coordinates
    std::int16_t y;
    std::int32_t priority;
};

inline constexpr int MAX_CANDIDATES = 256;

// A node's list, on the searching thread's stack. Never holds more than
// MAX_CANDIDATES entries; nothing is written past them.
struct CandidateList {
    Candidate entries[MAX_CANDIDATES];
    int count = 0;
};

// Every cell of the largest board.
inline constexpr int MAX_ROOT_MOVES = MAX_BOARD_SIZE * MAX_BOARD_SIZE;

// A root's moves (the analysis searches', the fallback move's), listed once
// a search: room for every cell of the board, so that none is dropped
// however crowded the board. Four times a node's list, so never one per
// node.
struct RootMoveList {
    Candidate entries[MAX_ROOT_MOVES];
    int count = 0;
};

// The highest priority of a cell: eight shape points in each of four
// directions (8 x 15) and one for an adjacent stone. The moves the search
// puts first (the table move, the previous line's) rank above it.
inline constexpr int MAX_CELL_PRIORITY = 121;

// Ordering priority of the empty cell (x, y), engine coordinates,
// 0..MAX_CELL_PRIORITY; the same for either side.
int cell_priority(const Engine& e, int x, int y);

// b.priority - a.priority: descending priority, equal priorities equal.
int compare_candidates(const Candidate& a, const Candidate& b);

// Fills the list for the side to move (unsorted). In renju black's fouls are
// left out, the forced reply too when it is one. The position is unchanged
// on return.
void generate_candidates(Engine& e, CandidateList& list);

// Sorts by compare_candidates, keeping list order among equal priorities.
void sort_candidates(CandidateList& list);

// The searches' fallback when the list comes out empty: every empty cell of
// the search rectangle next to a stone (near1 or near2), scan order, priority 0.
// In renju black's fouls are left out. A node's list stops at MAX_CANDIDATES
// cells; a root list holds them all.
void list_near_cells(Engine& e, CandidateList& list);
void list_near_cells(Engine& e, RootMoveList& list);

// The root's moves in the order a search tries them: the candidates, sorted
// (the forced replies when a five or an open four is on the board), else,
// or with `every_near_cell`, every near cell in scan order. Never black's
// foul in renju. Empty when no cell is near a stone (an empty board).
void list_root_moves(Engine& e, RootMoveList& list, bool every_near_cell);

}  // namespace vantrel
