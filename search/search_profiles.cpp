// Switching an engine between the two profiles (see search_profiles.h).
#include "search/search_profiles.h"

namespace vantrel {

void set_profile(Engine& e, SearchProfile profile) {
    e.profile = profile;
    e.hash.tables.use_profile(profile);
}

}  // namespace vantrel
