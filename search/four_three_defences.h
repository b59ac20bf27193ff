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
// In renju a four-three point of black counts only when it is a real
// threat (real_four_three). Leaves the list whole when nothing in it
// answers, or no point is a threat. The position is unchanged on return.
void cut_to_four_three_defences(Engine& e, CandidateList& list);

// Whether black's four-three point (x, y) in renju is a threat: a legal move
// after which, its four blocked, black has a legal open four to make. A
// point that is a foul (two fours, an overline, two real threes) or whose
// three is no real three is none. The position is unchanged on return.
bool real_four_three(Engine& e, int x, int y);

}  // namespace vantrel
