// One transposition table's storage: a power of two of entries in a buffer
// the table owns, the slot of a position being its full hash key masked to
// the table's size at each access. A table is resized only between searches
// or as a game's first search starts; resizing drops the contents. The entry
// layouts are in table_entries.h, the probe and store rules in
// search/transposition_tables.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace vantrel {

template <class Entry>
class HashTable {
    static_assert(std::is_trivially_copyable_v<Entry> && std::is_trivially_destructible_v<Entry>,
                  "entries are zeroed memory");

public:
    // A table of 2^bits zeroed entries; bits from 0 to 30.
    explicit HashTable(int bits) {
        if (!resize(bits)) throw std::bad_alloc();
    }
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // 2^bits zeroed entries, the old ones released first so that the two
    // never need to fit in memory at once; false, with a table of the old
    // size emptied, when memory runs out. The memory comes zeroed from the
    // system (calloc of a large block maps zero pages that are touched only
    // when used), so a resize costs no time beyond the mapping: a search's
    // first stores pay for the pages they touch, inside its own clock.
    bool resize(int bits) {
        const int old_bits = bits_;
        entries_.reset();
        entries_.reset(allocate(bits));
        bits_ = bits;
        if (!entries_) {
            bits_ = old_bits;
            entries_.reset(allocate(bits_));
            if (!entries_) throw std::bad_alloc();
        }
        mask_ = (std::uint32_t{1} << bits_) - 1;
        return bits_ == bits;
    }

    Entry& operator[](std::uint32_t key) { return entries_[key & mask_]; }
    const Entry& operator[](std::uint32_t key) const { return entries_[key & mask_]; }

    int bits() const { return bits_; }
    std::size_t size() const { return std::size_t{1} << bits_; }
    Entry* begin() { return entries_.get(); }
    Entry* end() { return entries_.get() + size(); }
    const Entry* begin() const { return entries_.get(); }
    const Entry* end() const { return entries_.get() + size(); }

private:
    struct Release {
        void operator()(Entry* p) const { std::free(p); }
    };
    // Zero bytes are an empty entry of every layout (table_entries.h).
    static Entry* allocate(int bits) { return static_cast<Entry*>(std::calloc(std::size_t{1} << bits, sizeof(Entry))); }

    std::unique_ptr<Entry[], Release> entries_;
    std::uint32_t mask_ = 0;
    int bits_ = 0;
};

}  // namespace vantrel
