// The settings a manager or GUI sends with INFO, named after their keys, how
// a line of INFO is read into them, and what they mean together: whether a search thinks until it is stopped,
// whether the analysis lines are written, how large the tables may grow,
// which rule game is played.
// Written by the reading thread at any time, read when a search is handed
// over or a game starts; atomics, so that neither side needs a lock.
// The settings of the search threads are here too: how many search, and
// how many the machine offers.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/rule_tables.h"
#include "board/search_profile.h"

namespace vantrel {

// The GUI's "unlimited time": a turn limit and a match limit this large (or
// larger) mean "think until stopped". No tournament comes near either.
inline constexpr std::int32_t UNLIMITED_TURN_MS = 2000000;
inline constexpr std::int32_t UNLIMITED_MATCH_MS = 100000000;
// timeout_match and time_left before the manager sends them: no match clock.
inline constexpr std::int32_t UNSET_MATCH_MS = 1000000000;
// INFO show_detail with this value asks for the analysis lines (the INFO PV
// block and the MESSAGE REALTIME lines) while a search runs.
inline constexpr std::int32_t SHOW_DETAIL_ANALYSIS = 3;

// The hardware threads the machine reports, at least 1 (1 when it reports
// none) and at most MAX_SEARCH_THREADS; 1 in the browser build, which
// searches on one thread.
inline constexpr int MAX_SEARCH_THREADS = 64;
int hardware_threads();

struct InfoSettings {
    std::atomic<std::int32_t> max_memory{0};  // bytes; 0 or less: not given
    std::atomic<std::int32_t> timeout_match{UNSET_MATCH_MS};
    // The last turn budget, or the manager's value when INFO replaced it.
    std::atomic<std::int32_t> timeout_turn{30000};
    std::atomic<std::int32_t> time_left{UNSET_MATCH_MS};
    std::atomic<std::int32_t> game_type{1};
    // As the manager sent it; rule_game() is the rule game it selects.
    std::atomic<std::int32_t> rule{0};
    // timeout_turn as the manager last sent it; turn budgets never write it.
    std::atomic<std::int32_t> manager_timeout_turn{30000};
    // Limits of every searched turn until the next INFO of the key, across
    // games; 0 or less: none (the design's depth).
    std::atomic<std::int32_t> max_depth{0};
    std::atomic<std::int32_t> max_node{0};
    std::atomic<std::int32_t> show_detail{0};
    std::atomic<std::int32_t> hash_size{0};  // kilobytes; 0 or less: not given
    // How every search of the session searches, from INFO search_profile:
    // the strong profile unless the session asks for the designed one.
    std::atomic<SearchProfile> search_profile{SearchProfile::Strong};
    // The brain's level of play for its own moves (play_level_of); 0: not
    // given, full strength.
    std::atomic<std::int32_t> play_level{0};
    // The analysis GUI's "Use Database" (nonzero: the search reads and
    // feeds the position book) and "Database readonly" (nonzero: nothing
    // in the book changes). A manager never sends either.
    std::atomic<std::int32_t> use_database{0};
    std::atomic<std::int32_t> database_readonly{0};
    // Threads of every strong search of the session, 1..max_threads, from
    // INFO thread_num; 1 unless the manager or GUI asks for more.
    std::atomic<std::int32_t> thread_num{1};
    // INFO pondering: 1 to think on the opponent's time (pondering.h); 0,
    // the default, never.
    std::atomic<std::int32_t> pondering{0};
    // The most thread_num may be: the machine's hardware threads.
    std::int32_t max_threads = hardware_threads();

    // Whether searches run until they are stopped rather than by a budget.
    // Decided on the limits alone: the GUI takes the time of every search
    // off the time_left it sends next, so a long session would take that
    // below any fixed line, and analysis would fall back to a budget.
    bool think_until_stopped() const {
        return manager_timeout_turn.load() >= UNLIMITED_TURN_MS && timeout_match.load() >= UNLIMITED_MATCH_MS;
    }
    bool analysis_lines() const { return show_detail.load() == SHOW_DETAIL_ANALYSIS; }
};

// What the process needs beside its transposition tables (the engine, the
// pattern tables, the code, stacks and buffers), kept out of INFO
// max_memory when the tables are sized from it.
inline constexpr std::int64_t MEMORY_BESIDE_TABLES = 16 * 1024 * 1024;

// The most the strong profile's tables take of a manager's memory limit
// unasked: 2^23 pairs, so that the whole process stays within the
// tournaments' 350 MB.
inline constexpr std::int64_t STRONG_TABLES_MAX_BYTES = std::int64_t{256} * 1024 * 1024;

// The table size the settings ask for, as 2^bits entries of each table:
// from hash_size (kilobytes) and max_memory (bytes, less
// MEMORY_BESIDE_TABLES), the smaller when both are given; the default size
// when neither is. Under the designed profile max_memory alone only caps the
// default size: a tournament manager sends it with every game, and tables
// grown to fill it would change the designed search and its time use
// (emptying a table costs time at every new game and after every search).
// The strong profile keeps its entries from move to move and from game to
// game, so it takes what max_memory leaves, up to STRONG_TABLES_MAX_BYTES.
int table_bits_wanted(const InfoSettings& info);

// What a line of INFO changed that its reader must act on: whether it set
// the rule, and whether that rule is one the brain plays; a line to write
// when the value given had to be changed (thread_num beyond the machine's
// threads), or none.
struct InfoUpdate {
    bool rule_given = false;
    bool rule_known = true;
    std::string notice;
};

// Takes in the words of one INFO line after "INFO": a known key's value into
// its setting (search_profile's a word, every other's a number read as atoi
// would; thread_num's clamped to 1..max_threads, so that 0, a negative
// number or garbage means 1); an unknown key, or a profile word that names
// none, changes nothing. A rule's tables are made here, once per process, where they cost
// no turn.
InfoUpdate apply_info(InfoSettings& info, std::string_view arg);

// The rule game INFO rule selects: free-style for a value that names none.
Rule rule_game(const InfoSettings& info);

}  // namespace vantrel
