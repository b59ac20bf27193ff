// The steps every search of a request shares, whatever its kind (the
// brain's move, the analysis searches, the Swap2 answer): the request's
// limits put on the engine before it searches, and its answer placed on the
// game and written after. Below brain_turn.h, which chooses the search, and
// below the searches themselves.
#pragma once

#include <span>

#include "protocol/search_request.h"
#include "search/iterative_deepening.h"

namespace vantrel {

// The engine's limits and the deepening options of the request: budget or
// no deadline, depth, node limit, stop request, the points left out.
DeepeningOptions apply_limits(const SearchRequest& r);

// An empty cell in scan order, one not left out by the request when there
// is one; (-1, -1) on a full board.
BoardPoint first_free_point(const SearchRequest& r);

// Places the points on the game in order and writes them on one line. A
// point that is taken, off the board or left out by the request is replaced
// by first_free_point.
void place_and_answer(const SearchRequest& r, std::span<const BoardPoint> points);

}  // namespace vantrel
