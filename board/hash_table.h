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
        memory_.reset();
        bits_ = bits;
        if (!allocate(bits)) {
            bits_ = old_bits;
            if (!allocate(bits_)) throw std::bad_alloc();
        }
        mask_ = (std::uint32_t{1} << bits_) - 1;
        return bits_ == bits;
    }

    Entry& operator[](std::uint32_t key) { return entries_[key & mask_]; }
    const Entry& operator[](std::uint32_t key) const { return entries_[key & mask_]; }

    int bits() const { return bits_; }
    std::size_t size() const { return std::size_t{1} << bits_; }
    Entry* begin() { return entries_; }
    Entry* end() { return entries_ + size(); }
    const Entry* begin() const { return entries_; }
    const Entry* end() const { return entries_ + size(); }

private:
    // Entries start on a cache line, so that a bucket of the strong table is
    // one line.
    static constexpr std::size_t CACHE_LINE = 64;
    struct Release {
        void operator()(void* p) const { std::free(p); }
    };
    // Zero bytes are an empty entry of every layout (table_entries.h). The
    // block is a line longer than the entries, which start at its first line.
    bool allocate(int bits) {
        memory_.reset(std::calloc((std::size_t{1} << bits) * sizeof(Entry) + CACHE_LINE, 1));
        if (!memory_) return false;
        void* start = memory_.get();
        std::size_t room = (std::size_t{1} << bits) * sizeof(Entry) + CACHE_LINE;
        entries_ = static_cast<Entry*>(std::align(CACHE_LINE, (std::size_t{1} << bits) * sizeof(Entry), start, room));
        return true;
    }

    std::unique_ptr<void, Release> memory_;
    Entry* entries_ = nullptr;
    std::uint32_t mask_ = 0;
    int bits_ = 0;
};

}  // namespace vantrel
