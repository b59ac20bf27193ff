// The strong profile's parts that are not a search of their own: switching a
// session's engine between the profiles. The searches ask `strong` where a
// technique applies; with the designed profile they search as designed.
#pragma once

#include "board/engine_object.h"

namespace vantrel {

// Puts the engine under `profile`; a change of profile empties both tables,
// so that neither profile reads the other's results.
void set_profile(Engine& e, SearchProfile profile);

inline bool strong(const Engine& e) { return e.profile == SearchProfile::Strong; }

}  // namespace vantrel
