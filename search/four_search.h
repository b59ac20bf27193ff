// The strong profile's search of fours at the leaves: where the main search
// runs out of depth, the side to move may stand on the static evaluation or
// make a four, which the opponent must block on its one five point; so a
// leaf sees the sequences of fours that the threat search, with its budget
// and its few plies near the root, leaves to the evaluation.
#pragma once

#include "board/engine_object.h"

namespace vantrel {

// Pairs of a four and its block searched below a leaf.
inline constexpr int FOUR_SEARCH_PAIRS = 4;

// The leaf's value for the side to move within alpha..beta: the best of the
// static evaluation and the fours it can make, each answered by its block,
// up to `pairs` deep. The position is unchanged on return.
int four_search(Engine& e, int alpha, int beta, int pairs);

}  // namespace vantrel
