// The hash store: the three position-hash words and the transposition
// tables they index. The tables (HashTables) belong to whoever made the
// engine: the front end keeps one pair for the whole session, sized from the
// INFO settings, and hands it to each new engine; an engine made without one
// owns a pair of the default size. make and undo keep the words exact
// through add_stone and remove_stone (keys are added, not xor-ed, so the same
// stones give the same words in any order); the index word is the full sum,
// masked to a table's size at each access. The probe and store operations of
// the tables are defined beside the searches that use them
// (search/transposition_tables.cpp).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "board/board_geometry.h"
#include "board/hash_table.h"
#include "board/search_profile.h"
#include "board/table_entries.h"
#include "board/zobrist.h"

namespace vantrel {

// The default size of both tables, entries: the design's.
inline constexpr int SEARCH_TABLE_BITS = 18;
inline constexpr int SEARCH_TABLE_SIZE = 1 << SEARCH_TABLE_BITS;
inline constexpr std::uint32_t HASH_INDEX_MASK = SEARCH_TABLE_SIZE - 1;
// Sizes the session's tables may take: both tables have 2^bits entries, at
// most a gigabyte together.
inline constexpr int MIN_TABLE_BITS = 10;
inline constexpr int MAX_TABLE_BITS = 25;

// Special results of search_probe, outside every score.
inline constexpr int PROBE_MISS = -200001;
inline constexpr int PROBE_MOVE_ONLY = 250000;

// Bytes of one slot of each table together: what a table size costs.
inline constexpr std::size_t TABLE_PAIR_BYTES = sizeof(SearchEntry) + sizeof(ThreatEntry);

// The session's tables and their policy: the search table of the profile in
// use (the designed profile's entries or the strong profile's; the other's
// table is left at one entry, so that memory goes to the one searched), the
// threat table of the same length, and what they hold. The rest of the
// engine reads and writes them only through the hash store's operations.
struct HashTables {
    explicit HashTables(int bits = SEARCH_TABLE_BITS);
    // The tables in use at 2^bits entries, emptied; false when memory runs
    // out (then back at their old size, emptied).
    bool resize(int bits);
    int bits() const { return threat.bits(); }

    // The profile whose search table is in use. A change empties every
    // table, so that neither profile reads the other's results.
    SearchProfile profile() const { return profile_; }
    void use_profile(SearchProfile profile);

    // A new game: the designed profile starts every game with empty tables;
    // the strong one keeps its entries (the analysis GUI sends START or BOARD
    // before every search, and its positions recur), its positions keyed by
    // the game's board and rule (HashStore::start_game), so that no entry of
    // another board or rule matches and no game waits for a table to be
    // emptied.
    void start_game();

    // Starts a strong search: the entries the searches before stored become
    // older, and give their slots up to any store (see StrongData::age).
    // Called by the search's main thread before its helpers start.
    void start_search() { ++generation; }

    // Empties every table: every SearchEntry field but its move becomes 0,
    // every strong entry 0, every ThreatEntry loses its key words only.
    void clear();

    HashTable<SearchEntry> search;
    HashTable<StrongEntry> strong;
    HashTable<ThreatEntry> threat;
    // The tables change only through the store operations, and through
    // clear and clear_bounds. While no store has run since the last clear,
    // every table is still empty and clear has nothing to do; while no
    // search_store has run since the last clear_bounds, no designed entry has
    // a bound. A new store sets them; they start set, as the tables start
    // unemptied. Atomic: the threads of one search store at once.
    std::atomic<bool> stored_since_clear{true};
    std::atomic<bool> bounds_since_clear{true};
    // The strong searches' count, wrapping: the age of the entries they store.
    // Changed only before a search's threads start (start_search).
    std::uint8_t generation = 0;
    // The searches running on the tables, on any thread (SearchOnTables):
    // the tables are resized and emptied only while none does, which the
    // Checked build asserts.
    std::atomic<int> searches_running{0};

private:
    SearchProfile profile_ = SearchProfile::Designed;
};

// A search on the tables for as long as it lives (HashTables::searches_running).
class SearchOnTables {
public:
    explicit SearchOnTables(HashTables& tables) : tables_(tables) { tables_.searches_running.fetch_add(1); }
    ~SearchOnTables() { tables_.searches_running.fetch_sub(1); }
    SearchOnTables(const SearchOnTables&) = delete;
    SearchOnTables& operator=(const SearchOnTables&) = delete;

private:
    HashTables& tables_;
};

// The most table bits whose pair of tables fits in `bytes`, within
// MIN_TABLE_BITS .. MAX_TABLE_BITS.
int table_bits_for(std::uint64_t bytes);

// What search_probe hands back beside its result.
struct ProbeOut {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int32_t value = 0;
};

class HashStore {
public:
    // Tables of its own, of the default size.
    HashStore();
    // The caller's tables, which must outlive the store.
    explicit HashStore(HashTables& tables);
    HashStore(const HashStore&) = delete;
    HashStore& operator=(const HashStore&) = delete;

private:
    std::unique_ptr<HashTables> own_tables_;

public:
    HashTables& tables;
    HashTable<ThreatEntry>& ThreatTable;
    std::uint32_t hash_index = 0;  // the full sum; a table's slot is its low bits
    std::uint32_t hash_check1 = 0;
    std::uint32_t hash_check2 = 0;
    HashTable<SearchEntry>& SearchTable;
    HashTable<StrongEntry>& StrongTable;

    // Keys of cell (x, y), engine coordinates, are added when a stone of
    // player p is placed and subtracted when it is taken back.
    void add_stone(int x, int y, int p) {
        const int u = x - MARGIN, v = y - MARGIN;
        hash_index += ZobristTables.index[p][v][u];
        hash_check1 += ZobristTables.check1[p][v][u];
        hash_check2 += ZobristTables.check2[p][v][u];
    }
    // Asks the memory for the strong table's slot of the position after a
    // stone of player p at (x, y), so that it is on its way while the stone
    // is placed.
    void prefetch_after(int x, int y, int p) const {
        const std::uint32_t index = hash_index + ZobristTables.index[p][y - MARGIN][x - MARGIN];
        __builtin_prefetch(&StrongTable[index & ~(STRONG_BUCKET - 1)]);
    }
    void remove_stone(int x, int y, int p) {
        const int u = x - MARGIN, v = y - MARGIN;
        hash_index -= ZobristTables.index[p][v][u];
        hash_check1 -= ZobristTables.check1[p][v][u];
        hash_check2 -= ZobristTables.check2[p][v][u];
    }

    // Empties every table (HashTables::clear).
    void clear() { tables.clear(); }

    // A new game on a width x height board under the rule numbered `rule`
    // (HashTables::start_game). Under the strong profile the words start
    // from a salt of the board and the rule, so that a position has the same
    // words in every game of that board and rule and other words under any
    // other; the designed search carries the last game's sums on (its slots,
    // and so its signature, depend on them).
    void start_game(int width, int height, int rule);

    // Main table (search/transposition_tables.cpp).
    int search_probe(int alpha, int beta, int depth, int ply, ProbeOut& out) const;
    void search_store(int move, int value, int flags, int depth);
    void search_store_fixed(int value, int depth, int stones, int move);
    bool search_lookup_fixed(int depth, int& value) const;
    // The move stored for the position in the table in use.
    bool stored_move(int& x, int& y) const;
    void clear_bounds();

    // The strong profile's table (search/transposition_tables.cpp): the
    // answers of search_probe, but a decided score too answers only a probe
    // its depth covers; decided scores counted from the root, kept counted
    // from the node at `ply`. A store keeps the static evaluation and whether
    // the node was a principal one.
    int strong_probe(int alpha, int beta, int depth, int ply, ProbeOut& out) const;
    // The position's strong entry, its data in `out`; null when its bucket
    // holds none.
    const StrongEntry* strong_entry(StrongData& out) const;
    void strong_store(int move, int value, int flags, int depth, int ply, int static_eval, bool principal);

    // Threat table (search/transposition_tables.cpp).
    bool threat_probe(int& value) const;
    void threat_store(int value, int move);
};

}  // namespace vantrel
