// The layouts of the transposition tables' entries: the designed search
// table's, the threat table's, and the strong profile's two-word entry, with
// the move (a Point) and the bound kinds they share. The threat and strong
// entries are the ones several search threads share: their words are read
// and written one at a time (shared_word.h), the key combined with the data. The tables themselves
// and their operations are in hash_store.h and search/transposition_tables.*.
//
// The strong entry is laid out for what the strong search stores and for a
// table shared by several search threads: its key word is stored combined
// with the data word (exclusive or), so that an entry whose two words came
// from different stores fails to match any position and is dropped, as a
// lockless shared table needs; the data carries the depth in fractions of a
// ply, the static evaluation and the principal-node flag beside the move,
// value, bound and age.
#pragma once

#include <cstdint>

namespace vantrel {

// A cell in engine coordinates. Stored as one 16-bit word, x is the low byte
// and y the high byte. Engine coordinates start at MARGIN, so x = 0 means no
// move.
struct Point {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    bool operator==(const Point&) const = default;
};
static_assert(sizeof(Point) == 2);

// Bound kinds of a SearchEntry's flags byte; an entry has a bound when any of
// these bits is set.
inline constexpr std::uint8_t BOUND_UPPER = 4;
inline constexpr std::uint8_t BOUND_LOWER = 8;
inline constexpr std::uint8_t BOUND_EXACT = 16;
inline constexpr std::uint8_t BOUND_ANY = BOUND_UPPER | BOUND_LOWER | BOUND_EXACT;

// SearchEntry, 20 bytes:
//   offset  0  check1     u32  hash_check1 of the stored position
//   offset  4  check2     u32  hash_check2 of the stored position
//   offset  8  value      i16  score for the side to move there
//   offset 10  depth      i16  remaining depth of the search that stored it
//   offset 12  stones     u16  move_count at a fixed-depth store; never read
//   offset 14  best_move  Point
//   offset 16  flags      u8   BOUND_* or 0
//   offset 17  padding to the 4-byte alignment of the check words
struct SearchEntry {
    std::uint32_t check1;
    std::uint32_t check2;
    std::int16_t value;
    std::int16_t depth;
    std::uint16_t stones;
    Point best_move;
    std::uint8_t flags;
};
static_assert(sizeof(SearchEntry) == 20);

// ThreatEntry, 12 bytes, three words that the search threads share:
//   offset 0  key1  u32  hash_check1 of the stored position exclusive-or data
//   offset 4  key2  u32  hash_check2 exclusive-or data
//   offset 8  data  u32  bits 0-7 the outcome for the side to move there (i8),
//                        bits 8-23 the best move, (0, 0) when no single move
//                        decided it
// As in the strong entry, a reader that sees the words of two stores finds
// key words that match no position: a torn entry is dropped, not read as a
// wrong win or loss.
struct ThreatEntry {
    std::uint32_t key1;
    std::uint32_t key2;
    std::uint32_t data;
};
static_assert(sizeof(ThreatEntry) == 12);

// A threat entry's fields, unpacked.
struct ThreatData {
    std::int8_t value = 0;
    Point move;
};

namespace threat_entry_bits {
inline constexpr int MOVE_X = 8, MOVE_Y = 16;
inline constexpr std::uint32_t BYTE_MASK = 0xFF;
}  // namespace threat_entry_bits

inline constexpr std::uint32_t pack_threat(const ThreatData& d) {
    using namespace threat_entry_bits;
    return std::uint32_t{static_cast<std::uint8_t>(d.value)} | std::uint32_t{d.move.x} << MOVE_X |
           std::uint32_t{d.move.y} << MOVE_Y;
}

inline constexpr ThreatData unpack_threat(std::uint32_t w) {
    using namespace threat_entry_bits;
    return ThreatData{static_cast<std::int8_t>(static_cast<std::uint8_t>(w & BYTE_MASK)),
                      Point{static_cast<std::uint8_t>((w >> MOVE_X) & BYTE_MASK),
                            static_cast<std::uint8_t>((w >> MOVE_Y) & BYTE_MASK)}};
}

// The strong table's slots come in buckets of this many entries, a cache
// line: a position may take any slot of its bucket. A store replaces the
// shallowest entry, one of an earlier search counting STRONG_AGE_PLIES plies
// shallower for each search since.
inline constexpr std::uint32_t STRONG_BUCKET = 4;
inline constexpr int STRONG_AGE_PLIES = 2;

// Fractions of a ply in the entry's depth field.
inline constexpr int ONE_PLY = 4;

// StrongEntry, 16 bytes; the data word, bit 0 first:
//   0-5    move x (engine coordinates, below 64; 0: no move)
//   6-11   move y
//   12-27  value, i16, for the side to move
//   28-43  static evaluation, i16
//   44-51  depth in 1/ONE_PLY plies, u8
//   52-53  bound: 0 none, 1 upper, 2 lower, 3 exact
//   54     searched as a principal node
//   55-62  age: the table's search generation that stored it
struct StrongEntry {
    // Aligned to 8 even where the ABI aligns 64-bit words to 4 (32-bit x86),
    // as a word accessed atomically must be.
    alignas(8) std::uint64_t key;  // the position's key exclusive-or data
    alignas(8) std::uint64_t data;
};
static_assert(sizeof(StrongEntry) == 16);

// An entry's fields, unpacked.
struct StrongData {
    Point move;
    std::int16_t value = 0;
    std::int16_t eval = 0;
    std::uint8_t depth = 0;  // in 1/ONE_PLY plies
    std::uint8_t bound = 0;  // BOUND_UPPER, BOUND_LOWER, BOUND_EXACT or 0
    bool principal = false;
    std::uint8_t age = 0;
};

namespace strong_entry_bits {
inline constexpr int MOVE_Y = 6, VALUE = 12, EVAL = 28, DEPTH = 44, BOUND = 52, PRINCIPAL = 54, AGE = 55;
inline constexpr std::uint64_t COORDINATE_MASK = 0x3F, WORD_MASK = 0xFFFF, BYTE_MASK = 0xFF, BOUND_MASK = 3;
}  // namespace strong_entry_bits

// The two-bit bound code of a BOUND_* flag, and back.
inline constexpr std::uint64_t bound_code(std::uint8_t bound) {
    return bound == BOUND_EXACT ? 3 : bound == BOUND_LOWER ? 2 : bound == BOUND_UPPER ? 1 : 0;
}
inline constexpr std::uint8_t bound_of_code(std::uint64_t code) {
    constexpr std::uint8_t BOUNDS[4] = {0, BOUND_UPPER, BOUND_LOWER, BOUND_EXACT};
    return BOUNDS[code & strong_entry_bits::BOUND_MASK];
}

inline constexpr std::uint64_t pack_strong(const StrongData& d) {
    using namespace strong_entry_bits;
    return (std::uint64_t{d.move.x} & COORDINATE_MASK) | (std::uint64_t{d.move.y} & COORDINATE_MASK) << MOVE_Y |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(d.value)) << VALUE) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(d.eval)) << EVAL) |
           std::uint64_t{d.depth} << DEPTH | bound_code(d.bound) << BOUND |
           std::uint64_t{d.principal ? 1u : 0u} << PRINCIPAL | std::uint64_t{d.age} << AGE;
}

inline constexpr StrongData unpack_strong(std::uint64_t w) {
    using namespace strong_entry_bits;
    StrongData d;
    d.move = Point{static_cast<std::uint8_t>(w & COORDINATE_MASK),
                   static_cast<std::uint8_t>((w >> MOVE_Y) & COORDINATE_MASK)};
    d.value = static_cast<std::int16_t>(static_cast<std::uint16_t>((w >> VALUE) & WORD_MASK));
    d.eval = static_cast<std::int16_t>(static_cast<std::uint16_t>((w >> EVAL) & WORD_MASK));
    d.depth = static_cast<std::uint8_t>((w >> DEPTH) & BYTE_MASK);
    d.bound = bound_of_code(w >> BOUND);
    d.principal = ((w >> PRINCIPAL) & 1) != 0;
    d.age = static_cast<std::uint8_t>((w >> AGE) & BYTE_MASK);
    return d;
}

}  // namespace vantrel
