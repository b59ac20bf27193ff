// Relaxed loads and stores of the words of a table that several search
// threads share (the strong table and the threat table, table_entries.h).
// The tables stay plain memory, zeroed by the system and cleared by plain
// writes while no search runs; during a search every access to a shared word
// goes through these, as a relaxed atomic, so that two threads touching one
// word is no data race. On x86 a relaxed load or store is the plain move it
// replaces. A reader may still see the words of one entry from different
// stores: the entries are laid out so that such a torn entry matches no
// position (table_entries.h).
#pragma once

#include <atomic>
#include <cstdint>

namespace vantrel {

#if defined(__cpp_lib_atomic_ref)
template <class Word>
inline Word load_shared(const Word& word) {
    // The word is never const where it lives: only this view of it is.
    return std::atomic_ref<Word>(const_cast<Word&>(word)).load(std::memory_order_relaxed);
}
template <class Word>
inline void store_shared(Word& word, Word value) {
    std::atomic_ref<Word>(word).store(value, std::memory_order_relaxed);
}
#else
// A standard library without std::atomic_ref (the browser build's, which
// runs one search thread only): the compiler's atomic built-ins, which
// std::atomic_ref is made of.
template <class Word>
inline Word load_shared(const Word& word) {
    return __atomic_load_n(&word, __ATOMIC_RELAXED);
}
template <class Word>
inline void store_shared(Word& word, Word value) {
    __atomic_store_n(&word, value, __ATOMIC_RELAXED);
}
#endif

// Sets a flag that many threads may set at every store: it is read first and
// written only while clear, so that the stores of several threads do not
// keep taking its cache line from one another.
inline void note_shared(std::atomic<bool>& flag) {
    if (!flag.load(std::memory_order_relaxed)) flag.store(true, std::memory_order_relaxed);
}

}  // namespace vantrel
