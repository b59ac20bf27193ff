// Probe and store operations of the two transposition tables (see
// transposition_tables.h for how the searches use each one).
#include "search/transposition_tables.h"

#include "board/shared_word.h"
#include "search/iterative_deepening.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace vantrel {

namespace {

inline bool has_bound(const SearchEntry& entry) { return (entry.flags & BOUND_ANY) != 0; }

inline bool matches(const SearchEntry& entry, const HashStore& h) {
    return entry.check1 == h.hash_check1 && entry.check2 == h.hash_check2;
}

// The strong entry's key: both check words.
inline std::uint64_t strong_key(const HashStore& h) { return std::uint64_t{h.hash_check2} << 32 | h.hash_check1; }

// Whether a strong entry holds the position; its data in `out` if so. Its
// two words may come from two stores of other threads: then they match no
// position.
inline bool strong_match(const StrongEntry& entry, const HashStore& h, StrongData& out) {
    const std::uint64_t data = load_shared(entry.data);
    if ((load_shared(entry.key) ^ data) != strong_key(h)) return false;
    out = unpack_strong(data);
    return true;
}

// A search value as the entry's 16 bits hold it.
inline std::int16_t clamp16(int v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

// A decided score of the strong search, counted from the root, as the table
// keeps it: counted from the node at `ply`, so that it holds wherever the
// position recurs; and back.
inline int decided_from_node(int v, int ply) { return v >= DECIDED_SCORE ? v + ply : v <= -DECIDED_SCORE ? v - ply : v; }
inline int decided_from_root(int v, int ply) { return v >= DECIDED_SCORE ? v - ply : v <= -DECIDED_SCORE ? v + ply : v; }

// The 8-bit value field of a threat entry.
inline constexpr int THREAT_VALUE_MIN = -128;
inline constexpr int THREAT_VALUE_MAX = 127;

}  // namespace

namespace {

// The answer of a probe that found the position: `v` its stored value,
// `bound` its BOUND_* kind or 0, `deep_enough` whether its depth covers the
// probe's, `has_move` whether it may give a move to try first.
int probe_answer(int v, std::uint8_t bound, bool deep_enough, bool has_move, int alpha, int beta, int ply,
                 std::int16_t x, std::int16_t y, ProbeOut& out) {
    if (bound != 0) {
        bool adjusted = false;
        if (v >= MATE_RANGE) {
            v -= ply;
            adjusted = true;
        } else if (v <= -MATE_RANGE) {
            v += ply;
            adjusted = true;
        }
        if (deep_enough || adjusted) {
            out = ProbeOut{x, y, v};
            if (bound & BOUND_LOWER) {
                if (v >= beta) return v;
            } else if (bound & BOUND_UPPER) {
                if (v <= alpha) return v;
            } else if (bound & BOUND_EXACT) {
                return v;
            }
        }
    }
    if (has_move) {
        out = ProbeOut{x, y, v};
        return PROBE_MOVE_ONLY;
    }
    return PROBE_MISS;
}

}  // namespace

int HashStore::search_probe(int alpha, int beta, int depth, int ply, ProbeOut& out) const {
    const SearchEntry& entry = SearchTable[hash_index];
    if (!matches(entry, *this)) return PROBE_MISS;
    return probe_answer(entry.value, entry.flags & BOUND_ANY, entry.depth >= depth, entry.depth > 0, alpha, beta,
                        ply, entry.best_move.x, entry.best_move.y, out);
}

const StrongEntry* HashStore::strong_entry(StrongData& out) const {
    const StrongEntry* bucket = &StrongTable[hash_index & ~(STRONG_BUCKET - 1)];
    for (std::uint32_t i = 0; i < STRONG_BUCKET; ++i)
        if (strong_match(bucket[i], *this, out)) return &bucket[i];
    return nullptr;
}

int HashStore::strong_probe(int alpha, int beta, int depth, int ply, ProbeOut& out) const {
    StrongData d;
    if (!strong_entry(d)) return PROBE_MISS;
    const int v = decided_from_root(d.value, ply);
    out = ProbeOut{d.move.x, d.move.y, v};
    // A bound answers only a probe no deeper than the search that stored it,
    // a decided one too: a shallower search may have left a defence unseen.
    if (d.bound != 0 && d.depth >= depth * ONE_PLY) {
        if (d.bound == BOUND_LOWER && v >= beta) return v;
        if (d.bound == BOUND_UPPER && v <= alpha) return v;
        if (d.bound == BOUND_EXACT) return v;
    }
    return d.depth > 0 ? PROBE_MOVE_ONLY : PROBE_MISS;
}

void HashStore::search_store(int move, int value, int flags, int depth) {
    SearchEntry& entry = SearchTable[hash_index];
    // A deeper bounded entry stays, even one of another position: the check
    // words are deliberately not compared.
    if (has_bound(entry) && entry.depth > depth) return;
    note_shared(tables.stored_since_clear);
    note_shared(tables.bounds_since_clear);
    entry.best_move = unpack_move(move);
    entry.value = static_cast<std::int16_t>(value);
    entry.flags = static_cast<std::uint8_t>(flags);
    entry.depth = static_cast<std::int16_t>(depth);
    entry.check1 = hash_check1;
    entry.check2 = hash_check2;
}

void HashStore::strong_store(int move, int value, int flags, int depth, int ply, int static_eval, bool principal) {
    assert(depth >= 0 && depth * ONE_PLY <= std::numeric_limits<std::uint8_t>::max());
    StrongEntry* const bucket = &StrongTable[hash_index & ~(STRONG_BUCKET - 1)];
    // The position's own slot if it has one: a deeper bounded entry of this
    // search stays there. Else the bucket's least worth keeping: the
    // shallowest, an entry of an earlier search counting as
    // STRONG_AGE_PLIES plies shallower for each search since.
    StrongEntry* entry = nullptr;
    int least = std::numeric_limits<int>::max();
    const std::uint64_t key = strong_key(*this);
    for (std::uint32_t i = 0; i < STRONG_BUCKET; ++i) {
        const std::uint64_t data = load_shared(bucket[i].data);
        const StrongData held = unpack_strong(data);
        if ((load_shared(bucket[i].key) ^ data) == key) {
            if (held.bound != 0 && held.depth > depth * ONE_PLY && held.age == tables.generation) return;
            entry = &bucket[i];
            break;
        }
        const int age = static_cast<std::uint8_t>(tables.generation - held.age);
        const int worth = held.depth - age * STRONG_AGE_PLIES * ONE_PLY;
        if (worth < least) {
            least = worth;
            entry = &bucket[i];
        }
    }
    note_shared(tables.stored_since_clear);
    const StrongData d{unpack_move(move), clamp16(decided_from_node(value, ply)), clamp16(static_eval),
                       static_cast<std::uint8_t>(depth * ONE_PLY), static_cast<std::uint8_t>(flags & BOUND_ANY),
                       principal, tables.generation};
    const std::uint64_t data = pack_strong(d);
    store_shared(entry->data, data);
    store_shared(entry->key, key ^ data);
}

void HashStore::search_store_fixed(int value, int depth, int stones, int move) {
    SearchEntry& entry = SearchTable[hash_index];
    note_shared(tables.stored_since_clear);
    entry.value = static_cast<std::int16_t>(value);
    entry.depth = static_cast<std::int16_t>(depth);
    entry.stones = static_cast<std::uint16_t>(stones);
    entry.best_move = unpack_move(move);
    entry.check1 = hash_check1;
    entry.check2 = hash_check2;
}

bool HashStore::search_lookup_fixed(int depth, int& value) const {
    const SearchEntry& entry = SearchTable[hash_index];
    if (!matches(entry, *this) || entry.depth != depth) return false;
    value = entry.value;
    return true;
}

bool HashStore::stored_move(int& x, int& y) const {
    if (tables.profile() == SearchProfile::Strong) {
        StrongData d;
        if (!strong_entry(d) || d.move.x == 0) return false;
        x = d.move.x;
        y = d.move.y;
        return true;
    }
    const SearchEntry& entry = SearchTable[hash_index];
    if (!matches(entry, *this) || entry.depth < 0 || entry.best_move.x == 0) return false;
    x = entry.best_move.x;
    y = entry.best_move.y;
    return true;
}

void HashStore::clear_bounds() {
    if (!tables.bounds_since_clear.exchange(false)) return;
    for (SearchEntry& entry : SearchTable) entry.flags = 0;
}

bool HashStore::threat_probe(int& value) const {
    const ThreatEntry& entry = ThreatTable[hash_index];
    // Three words, perhaps of different stores: each key word must give its
    // check word back with the data word read.
    const std::uint32_t data = load_shared(entry.data);
    if ((load_shared(entry.key1) ^ data) != hash_check1 || (load_shared(entry.key2) ^ data) != hash_check2)
        return false;
    value = unpack_threat(data).value;
    return true;
}

void HashStore::threat_store(int value, int move) {
    // A forced line longer than the field can count is not worth a wrong
    // entry: leave the slot as it was.
    if (value < THREAT_VALUE_MIN || value > THREAT_VALUE_MAX) return;
    ThreatEntry& entry = ThreatTable[hash_index];
    note_shared(tables.stored_since_clear);
    const std::uint32_t data = pack_threat({static_cast<std::int8_t>(value), unpack_move(move)});
    store_shared(entry.data, data);
    store_shared(entry.key1, hash_check1 ^ data);
    store_shared(entry.key2, hash_check2 ^ data);
}

}  // namespace vantrel
