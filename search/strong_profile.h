// The strong profile's parts that are not a search of their own: switching a
// session's engine between the profiles. The searches ask `strong` where a
// technique applies; with the designed profile they search as designed.
#pragma once

#include "board/engine_object.h"
#include "search/candidates.h"

namespace vantrel {

// Puts the engine under `profile`; a change of profile empties both tables,
// so that neither profile reads the other's results.
void set_profile(Engine& e, SearchProfile profile);

inline bool strong(const Engine& e) { return e.profile == SearchProfile::Strong; }

// Whether the node's moves are forced replies, which cost no depth: to the
// opponent's five point (the list holds the block), or to its four-three
// (a four that brings an open three). Against a four-three the list keeps
// only the moves that can stop it: those on a line through every
// four-three point, within a line's reach, and the side's own fours.
bool forced_reply(const Engine& e, CandidateList& list);

}  // namespace vantrel
