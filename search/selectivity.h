// The questions the selective techniques ask of a node and its moves: whether
// the opponent threatens something every move must answer, whether the one
// candidate is the forced reply to a five point, whether a move is late and
// quiet, and how far such a move is reduced. Their parameters are the
// profile's (search_profiles.h).
#pragma once

#include <cstdint>

#include "board/engine_object.h"
#include "board/pattern_tables.h"
#include "search/candidates.h"
#include "search/move_ordering.h"

namespace vantrel {

// Whether the opponent threatens something that every move must answer: a
// four (a five point) or an open three (an open-four point). No move of
// such a node is reduced or pruned.
inline bool under_threat(const Engine& e) {
    const std::int32_t* opp = e.status_count[e.other];
    return opp[STATUS_FIVE] > 0 || opp[STATUS_OPEN_FOUR] > 0;
}

// Whether the node's one candidate is the reply to the opponent's five point.
inline bool forced_reply(const Engine& e, const CandidateList& list) {
    return list.count == 1 && e.status_count[e.other][STATUS_FIVE] > 0;
}

// Whether the candidate may be reduced or pruned at a node not under threat:
// a quiet move listed late, neither the table move nor the previous line's
// (which rank above every cell priority).
inline bool late_quiet_move(const Engine& e, const Candidate& c, int index, int first_late) {
    return index >= first_late && c.priority <= MAX_CELL_PRIORITY && quiet_move(e, c.x, c.y);
}

// The strong profile's reduction of the move at `index` of a node of
// `depth`, before the principal node's ply less.
int reduction(int depth, int index);

}  // namespace vantrel
