// Switching an engine between the two profiles (see search_profiles.h).
#include "search/search_profiles.h"

namespace vantrel {

void set_profile(Engine& e, SearchProfile profile) {
    if (e.profile == profile) return;
    e.profile = profile;
    e.hash.aging = traits_of(profile).keeps_bounds;
    e.hash.clear();
    e.hash.tables.kept_for_strong = e.hash.aging;
}

}  // namespace vantrel
