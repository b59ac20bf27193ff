// The INFO settings: reading an INFO line into them, and what they mean for
// the size of the transposition tables and for the rule of the game.
#include "protocol/info_settings.h"

#include <algorithm>
#include <string>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "board/engine_object.h"
#include "board/hash_store.h"
#include "protocol/line_parsing.h"

namespace vantrel {

int table_bits_wanted(const InfoSettings& info) {
    const std::int64_t kilobytes = info.hash_size.load(), memory = info.max_memory.load();
    if (kilobytes <= 0 && memory <= 0) return SEARCH_TABLE_BITS;
    // hash_size sets the size; max_memory alone only caps the designed
    // profile's default, and lets the strong profile's grow to its cap.
    const bool strong = info.search_profile.load() == SearchProfile::Strong;
    const std::int64_t default_bytes = strong && memory > 0 ? STRONG_TABLES_MAX_BYTES
                                                             : std::int64_t{SEARCH_TABLE_SIZE} * TABLE_PAIR_BYTES;
    std::int64_t bytes = kilobytes > 0 ? kilobytes * 1024 : default_bytes;
    if (memory > 0) bytes = std::min(bytes, std::max<std::int64_t>(memory - MEMORY_BESIDE_TABLES, 0));
    return table_bits_for(static_cast<std::uint64_t>(bytes));
}

int hardware_threads() {
#ifdef __EMSCRIPTEN__
    return 1;
#else
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min<unsigned>(n, MAX_SEARCH_THREADS));
#endif
}

namespace {

// thread_num as the session may take it, and the notice of a value changed.
void take_threads(InfoSettings& info, std::string_view value, InfoUpdate& update) {
    const std::int32_t asked = read_atoi(value);
    const std::int32_t used = std::clamp<std::int32_t>(asked, 1, std::max(info.max_threads, 1));
    info.thread_num.store(used);
    if (used != asked)
        update.notice = "MESSAGE thread_num " + std::to_string(asked) + " taken as " + std::to_string(used) +
                        " (the machine offers " + std::to_string(info.max_threads) + ")";
}

}  // namespace

InfoUpdate apply_info(InfoSettings& info, std::string_view arg) {
    struct Key {
        std::string_view word;
        std::atomic<std::int32_t> InfoSettings::*setting;
    };
    static constexpr Key KEYS[] = {
        {"max_memory", &InfoSettings::max_memory},     {"timeout_match", &InfoSettings::timeout_match},
        {"timeout_turn", &InfoSettings::timeout_turn}, {"time_left", &InfoSettings::time_left},
        {"game_type", &InfoSettings::game_type},       {"rule", &InfoSettings::rule},
        {"max_depth", &InfoSettings::max_depth},       {"max_node", &InfoSettings::max_node},
        {"show_detail", &InfoSettings::show_detail},   {"hash_size", &InfoSettings::hash_size},
        {"play_level", &InfoSettings::play_level},     {"usedatabase", &InfoSettings::use_database},
        {"database_readonly", &InfoSettings::database_readonly}, {"pondering", &InfoSettings::pondering},
    };
    InfoUpdate update;
    // The one key whose value is a word.
    if (const auto value = match_word(arg, "search_profile")) {
        SearchProfile profile;
        if (profile_of_name(first_word(*value), profile)) info.search_profile.store(profile);
        return update;
    }
    if (const auto value = match_word(arg, "thread_num")) {
        take_threads(info, *value, update);
        return update;
    }
    // Every other key (nbestsym, ...) is taken in silently.
    for (const Key& key : KEYS) {
        const auto value = match_word(arg, key.word);
        if (!value) continue;
        const std::int32_t v = read_atoi(*value);
        (info.*key.setting).store(v);
        if (key.setting == &InfoSettings::timeout_turn) info.manager_timeout_turn.store(v);
        if (key.setting == &InfoSettings::rule) {
            Rule rule = Rule::FreeStyle;
            update.rule_given = true;
            update.rule_known = rule_of_info(v, rule);
            // A running search never reads the rule's tables, and making
            // them touches no engine.
            rule_tables(rule);
        }
        break;
    }
    return update;
}

Rule rule_game(const InfoSettings& info) {
    Rule rule = Rule::FreeStyle;
    return rule_of_info(info.rule.load(), rule) ? rule : Rule::FreeStyle;
}

}  // namespace vantrel
