// Which of the engine's two ways of searching a session uses: the designed
// search, exact and pinned by the bench signatures, or the strong one, the
// same search with its selective techniques switched on. The searches read
// the engine's profile where a technique applies; everything else is shared.
#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel {

enum class SearchProfile : std::uint8_t { Designed, Strong };

// The words INFO search_profile takes.
inline constexpr std::string_view DESIGNED_PROFILE_NAME = "designed";
inline constexpr std::string_view STRONG_PROFILE_NAME = "strong";

inline std::string_view profile_name(SearchProfile p) {
    return p == SearchProfile::Strong ? STRONG_PROFILE_NAME : DESIGNED_PROFILE_NAME;
}

// Whether `word` is `name`, ignoring ASCII case.
inline bool same_word(std::string_view word, std::string_view name) {
    if (word.size() != name.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
        if (c != name[i]) return false;
    }
    return true;
}

// The profile a word names, in any case; false for any other word.
inline bool profile_of_name(std::string_view word, SearchProfile& out) {
    if (same_word(word, DESIGNED_PROFILE_NAME)) {
        out = SearchProfile::Designed;
        return true;
    }
    if (same_word(word, STRONG_PROFILE_NAME)) {
        out = SearchProfile::Strong;
        return true;
    }
    return false;
}

}  // namespace vantrel
