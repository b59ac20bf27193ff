// The strong profile's switch (see strong_profile.h).
#include "search/strong_profile.h"

namespace vantrel {

void set_profile(Engine& e, SearchProfile profile) {
    if (e.profile == profile) return;
    e.profile = profile;
    e.hash.clear();
}

}  // namespace vantrel
