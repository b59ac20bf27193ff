// The strong profile's ordering memory: a history of the quiet moves that cut
// nodes off, per side and cell, and two killer moves per ply. They order the
// moves of one shape priority; the shapes keep their order. The memory is
// emptied at the start of every search, so that a node-limited search repeats
// exactly.
#pragma once

#include "board/engine_object.h"
#include "board/pattern_tables.h"
#include "search/candidates.h"

namespace vantrel {

// A history score is kept within +-HISTORY_LIMIT by a gravity update: each
// bonus pulls the entry toward its limit in proportion to the distance left.
inline constexpr int HISTORY_LIMIT = 8192;
// Cell priorities are multiplied by this before the history's share (at
// most HISTORY_LIMIT / HISTORY_DIVISOR) is added: the shapes keep their
// order, history and killers only order the moves of one priority.
inline constexpr int ORDER_SCALE = 64;
inline constexpr int HISTORY_DIVISOR = 256;
// A killer move's place: this many priority steps above its shape.
inline constexpr int KILLER_BONUS = 4;

// Whether a move is quiet: it makes no four or open three of the side to
// move and stops no four or three of the opponent. Only quiet moves are
// remembered in the history, reduced or pruned.
inline bool quiet_move(const Engine& e, int x, int y) {
    const Cell& c = e.cells[x][y];
    return c.status[e.side] < STATUS_OPEN_THREE && c.status[e.other] < STATUS_FOUR;
}

// Empties the ordering memory.
void clear_ordering_memory(Engine& e);

// Reorders the list: shape priority first, then killers, then history, then
// the list's own order.
void order_by_memory(const Engine& e, CandidateList& list);

// A quiet move cut the node at `ply` off at `depth`: it becomes a killer and
// gains history; the quiet moves searched before it lose some.
void reward_cutoff(Engine& e, const CandidateList& list, int cut_index, int depth);

}  // namespace vantrel
