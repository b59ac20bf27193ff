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

// The strong profile's order of a node's list: the threats a move makes and
// stops first, then shape priority, killers, history, and the list's own
// order. The moves are put in place one at a time, as the search takes
// them: most nodes end after a few moves, so the first LAZY_PICKS are picked
// from the rest, and only a node that goes on sorts what is left.
class MemoryOrder {
public:
    // The keys of the list's moves; nothing moves yet. An inactive order
    // leaves the list as it is (the designed profile's, or a list filled
    // later by other means).
    MemoryOrder(const Engine& e, CandidateList& list, bool active = true);
    // Puts the move searched i-th at list.entries[i]; called for i = 0, 1, ...
    // in turn.
    void place(int i);

    static constexpr int LAZY_PICKS = 3;

private:
    struct Keyed {
        std::uint64_t key;  // unique: the ordering key above the list position
        Candidate move;
    };
    CandidateList& list_;
    int count_ = 0;
    Keyed keyed_[MAX_CANDIDATES];
};

// The whole list in MemoryOrder's order at once.
void order_by_memory(const Engine& e, CandidateList& list);

// A quiet move cut the node at `ply` off at `depth`: it becomes a killer and
// gains history; the quiet moves searched before it lose some.
void reward_cutoff(Engine& e, const CandidateList& list, int cut_index, int depth);

}  // namespace vantrel
