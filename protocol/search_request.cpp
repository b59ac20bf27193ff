// A search request's limits from the INFO settings and the game.
#include "protocol/search_request.h"

#include <algorithm>
#include <limits>

#include "protocol/brain_turn.h"
#include "search/iterative_deepening.h"

namespace vantrel {

SearchRequest make_search_request(SearchKind kind, Game& game, InfoSettings& info) {
    SearchRequest r;
    r.kind = kind;
    r.game = &game;
    r.started_ms = steady_ms();
    r.analysis_lines = info.analysis_lines();
    // The opening point and a full board need no budget (which would write
    // back into timeout_turn).
    const std::int32_t move_number = game.move_number();
    const bool searched =
        kind == SearchKind::Swap2 || (move_number > 1 && move_number <= game.board_width * game.board_height);
    r.until_stopped = kind != SearchKind::Swap2 && info.think_until_stopped();
    if (searched && !r.until_stopped) r.budget = budget_turn(info, move_number);
    r.profile = info.search_profile.load();
    r.table_bits = table_bits_wanted(info);
    // A match clock decides the budget when the manager's turn limit does
    // not: only then may the strong profile spend less or more of it on a
    // move. Under a turn limit alone every turn uses its share as designed.
    const std::int32_t match = info.timeout_match.load();
    r.flexible_time = searched && !r.until_stopped && r.profile == SearchProfile::Strong && kind == SearchKind::Turn &&
                      match > 0 && match < UNSET_MATCH_MS && r.budget.turn_time_ms < info.manager_timeout_turn.load();
    if (r.flexible_time) {
        const ClockPlan plan = clock_plan(
            {move_number, info.timeout_turn.load(), info.manager_timeout_turn.load(), info.time_left.load()});
        r.budget = plan.budget;
        r.target_ms = plan.target_ms;
    }
    // The strong profile deepens as far as the tables hold while the time
    // allows; the designed one stops at its depth, and so does the Swap2
    // answer, whose steps are sized by that depth.
    const bool deepest = r.until_stopped || (r.profile == SearchProfile::Strong && kind != SearchKind::Swap2);
    const std::int32_t depth = info.max_depth.load();
    r.max_depth = depth > 0  ? std::min<std::int32_t>(depth, MAX_SEARCH_DEPTH)
                  : deepest ? MAX_SEARCH_DEPTH
                            : NEW_GAME_MAX_DEPTH;
    const std::int32_t nodes = info.max_node.load();
    r.node_limit = nodes > 0 ? nodes : std::numeric_limits<std::int32_t>::max();
    if (kind == SearchKind::Turn) r.play_level = play_level_of(info.play_level.load());
    r.threads = request_threads(r, info);
    r.ponder = info.pondering.load() == 1 && kind == SearchKind::Turn && !r.until_stopped &&
               r.play_level == FULL_STRENGTH_LEVEL && r.profile == SearchProfile::Strong;
    return r;
}

int request_threads(const SearchRequest& r, const InfoSettings& info) {
    const bool parallel =
        r.profile == SearchProfile::Strong && r.kind != SearchKind::Swap2 && r.play_level == FULL_STRENGTH_LEVEL;
    return parallel ? std::max<std::int32_t>(info.thread_num.load(), 1) : 1;
}

}  // namespace vantrel
