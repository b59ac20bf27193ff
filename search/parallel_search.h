// The strong search on several threads, as the core sees it (lazy SMP): the
// main thread's engine searches and alone decides the move, reports the
// lines and keeps the budget; helper threads, each with an engine of its own
// on the same tables (the strong table and the threat table), search the
// same position from staggered depths until the main thread stops them.
// What they store shortens the main thread's search; nothing else passes
// between them but one stop flag and the count of moves, which a node limit
// bounds for all of them together. The threads themselves belong to the
// threaded front end (search/helper_threads.h, in the worker library): the
// core starts none, and the browser build has none.
#pragma once

#include <atomic>
#include <vector>

#include "board/engine_object.h"
#include "search/iterative_deepening.h"

namespace vantrel {

// What every helper of one search searches: written by the main thread
// before the helpers start, only read by them.
struct HelperTask {
    int max_depth = 0;
    std::vector<Point> excluded;  // root moves never searched
    SharedNodes* nodes = nullptr;
};

// The threads that help a search.
class SearchHelpers {
public:
    virtual ~SearchHelpers() = default;
    // Puts each helper's engine in the position of `main` and starts it on
    // `task`; returns at once. Only while no helper searches.
    virtual void start(const Engine& main, const HelperTask& task) = 0;
    // Stops the helpers and returns once every one has left its search.
    virtual void stop() = 0;
};

// Helper k (from 1) starts this many depths or fewer above the main
// thread's first, 1 + (k - 1) % HELPER_DEPTH_SPREAD, so that the threads
// are on different iterations and take different parts of the tree first.
inline constexpr int HELPER_DEPTH_SPREAD = 2;

// Puts `to` in the position of `from`: the same rule, profile, board and
// stones placed in the same order, and the same hash words, so that both
// find the same table slots. The pattern tables are left as they are, so
// that other engines may search meanwhile; `to`'s profile changes only when
// it differs (which empties the tables: only while no other engine
// searches).
void copy_position(const Engine& from, Engine& to);

// Helper number `index` (from 1) searching its engine's position for
// `task`, from its staggered depth until `stop` is set or the deepest depth
// is done. Its moves count in task.nodes.
void helper_search(Engine& helper, const HelperTask& task, int index, const std::atomic<bool>& stop);

// The helpers of one search: started with it when the options give helpers
// and the search is a strong one (the designed profile's tables are not
// laid out for sharing), stopped when it ends. Meanwhile the engine's node
// limit bounds the moves of every thread, and once they stop its node_count
// is all of them.
class HelpedSearch {
public:
    HelpedSearch(Engine& e, const DeepeningOptions& options);
    ~HelpedSearch() { stop(); }
    HelpedSearch(const HelpedSearch&) = delete;
    HelpedSearch& operator=(const HelpedSearch&) = delete;
    void stop();

private:
    Engine& e_;
    SearchHelpers* helpers_ = nullptr;
    SharedNodes nodes_;
    std::int32_t node_limit_ = 0;
};

}  // namespace vantrel
