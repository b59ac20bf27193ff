// The session's tables and their policy: sizing them, switching the search
// table between the profiles, and what a new game keeps. The key updates are inline in the header; the table
// probes and stores live beside the searches that use them.
#include "board/hash_store.h"

#include <bit>
#include <cassert>

namespace vantrel {

HashTables::HashTables(int bits) : search(bits), strong(0), threat(bits) {}

bool HashTables::resize(int bits) {
    assert(searches_running.load() == 0 && "the tables change only while no search runs");
    // The old tables go first, so that two sets never need to fit at once.
    const int old_bits = threat.bits();
    const auto live_resize = [&](int b) {
        return profile_ == SearchProfile::Strong ? strong.resize(b) : search.resize(b);
    };
    search.resize(0);
    strong.resize(0);
    threat.resize(0);
    bool ok = live_resize(bits) && threat.resize(bits);
    if (!ok) {
        search.resize(0);
        strong.resize(0);
        threat.resize(0);
        live_resize(old_bits);
        threat.resize(old_bits);
    }
    stored_since_clear = false;
    bounds_since_clear = false;
    return ok;
}

void HashTables::use_profile(SearchProfile profile) {
    if (profile == profile_) return;
    profile_ = profile;
    // Allocated anew, the tables are empty.
    if (!resize(bits())) resize(MIN_TABLE_BITS);
}

void HashTables::start_game() {
    if (profile_ != SearchProfile::Strong) clear();
}

void HashTables::clear() {
    assert(searches_running.load() == 0 && "the tables change only while no search runs");
    if (!stored_since_clear.exchange(false)) return;
    bounds_since_clear = false;
    for (SearchEntry& entry : search) {
        const Point move = entry.best_move;
        entry = SearchEntry{};
        entry.best_move = move;
    }
    for (StrongEntry& entry : strong) entry = StrongEntry{};
    for (ThreatEntry& entry : threat) {
        entry.key1 = 0;
        entry.key2 = 0;
    }
}

int table_bits_for(std::uint64_t bytes) {
    const std::uint64_t pairs = bytes / TABLE_PAIR_BYTES;
    if (pairs < (std::uint64_t{1} << MIN_TABLE_BITS)) return MIN_TABLE_BITS;
    const int bits = std::bit_width(pairs) - 1;
    return bits > MAX_TABLE_BITS ? MAX_TABLE_BITS : bits;
}

HashStore::HashStore()
    : own_tables_(std::make_unique<HashTables>()),
      tables(*own_tables_),
      ThreatTable(tables.threat),
      SearchTable(tables.search),
      StrongTable(tables.strong) {}

HashStore::HashStore(HashTables& shared)
    : tables(shared), ThreatTable(tables.threat), SearchTable(tables.search), StrongTable(tables.strong) {}

namespace {

// A 64-bit mix (the finaliser of splitmix64): every input bit moves about
// half the output bits, so that boards and rules a step apart get unrelated
// salts.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void HashStore::start_game(int width, int height, int rule) {
    tables.start_game();
    if (tables.profile() != SearchProfile::Strong) return;
    const std::uint64_t game = static_cast<std::uint64_t>(width) | static_cast<std::uint64_t>(height) << 8 |
                               static_cast<std::uint64_t>(rule) << 16;
    const std::uint64_t checks = mix(game), index = mix(game + 1);
    hash_index = static_cast<std::uint32_t>(index);
    hash_check1 = static_cast<std::uint32_t>(checks);
    hash_check2 = static_cast<std::uint32_t>(checks >> 32);
}

}  // namespace vantrel
