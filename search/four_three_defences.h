// The replies to the opponent's four-three point (a cell where its stone
// makes a four and an open three at once), beside the replies to its five
// points (five_defences.h): the strong profile searches only these at a node
// where such a point is the opponent's strongest threat.
#pragma once

#include <cstdint>

#include "board/engine_object.h"
#include "board/pattern_tables.h"
#include "search/candidates.h"

namespace vantrel {

// Whether the opponent's threat at this node is a four-three point and
// nothing stronger: the list the candidates left holds every quiet move.
inline bool facing_four_three(const Engine& e) {
    const std::int32_t* opp = e.status_count[e.other];
    return opp[STATUS_FOUR_THREE] > 0 && opp[STATUS_FIVE] == 0 && opp[STATUS_OPEN_FOUR] == 0;
}

// Against the opponent's four-three points, keeps only the moves that may
// stop them: the points themselves, the empty cells along their lines that
// hold a three or a four, and the side's own fours (which gain the move).
// Leaves the list whole when nothing in it answers.
void cut_to_four_three_defences(const Engine& e, CandidateList& list);

}  // namespace vantrel
