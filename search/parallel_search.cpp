// The core of the parallel search: a helper's engine put in the main
// engine's position, a helper's own deepening, and the main search's
// helpers started and stopped around it.
#include "search/parallel_search.h"

#include <algorithm>
#include <limits>

#include "search/search_profiles.h"

namespace vantrel {

void copy_position(const Engine& from, Engine& to) {
    set_profile(to, from.profile);
    // set_rule would reset the board, rebuilding the pattern tables: the
    // rule and its tables are taken over as they are.
    to.rule = from.rule;
    to.rules = from.rules;
    to.new_board(from.board_width, from.board_height);
    for (int i = 0; i < from.move_count; ++i) to.make(from.history[i].x, from.history[i].y);
    // The designed profile carries the words on from game to game: copied,
    // they are the same in any profile.
    to.hash.hash_index = from.hash.hash_index;
    to.hash.hash_check1 = from.hash.hash_check1;
    to.hash.hash_check2 = from.hash.hash_check2;
    to.ply = from.ply;
    to.clock = from.clock;
}

void helper_search(Engine& helper, const HelperTask& task, int index, const std::atomic<bool>& stop) {
    helper.max_depth = task.max_depth;
    helper.node_limit = std::numeric_limits<std::int32_t>::max();
    helper.stop_request = &stop;
    helper.shared_nodes = task.nodes;
    DeepeningOptions options;
    options.until_stopped = true;
    options.excluded = task.excluded;
    options.helping = true;
    options.first_depth = FIRST_DEPTH + 1 + (index - 1) % HELPER_DEPTH_SPREAD;
    iterative_deepening_report(helper, options);
    // Its last moves, which no clock reading added.
    if (task.nodes) task.nodes->count.fetch_add(helper.node_count - helper.nodes_shared, std::memory_order_relaxed);
    helper.nodes_shared = helper.node_count;
    helper.shared_nodes = nullptr;
    helper.stop_request = nullptr;
}

HelpedSearch::HelpedSearch(Engine& e, const DeepeningOptions& options) : e_(e) {
    if (!options.helpers || options.helping || !strong(e)) return;
    helpers_ = options.helpers;
    // The main engine counts into the shared count at its clock readings,
    // which then holds the node limit; its own limit stays out of the way.
    node_limit_ = e.node_limit;
    nodes_.limit = e.node_limit;
    e.node_limit = std::numeric_limits<std::int32_t>::max();
    e.shared_nodes = &nodes_;
    e.nodes_shared = e.node_count;
    helpers_->start(e, HelperTask{e.max_depth, options.excluded, &nodes_});
}

void HelpedSearch::stop() {
    if (!helpers_) return;
    helpers_->stop();
    helpers_ = nullptr;
    const std::int64_t total = nodes_.count.load(std::memory_order_relaxed) + (e_.node_count - e_.nodes_shared);
    e_.node_count = static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
    e_.nodes_shared = e_.node_count;
    e_.shared_nodes = nullptr;
    e_.node_limit = node_limit_;
}

}  // namespace vantrel
