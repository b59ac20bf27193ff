// A request's limits on the engine, and its answer on the game.
#include "protocol/request_steps.h"

#include <string>

#include "protocol/reply_lines.h"
#include "search/search_profiles.h"

namespace vantrel {

// The depth, node limit, stop flag and profile are copied onto the engine at every request. The
// helpers are passed only when the request has more than one thread, so a one-thread request
// searches alone even when helpers are set.
DeepeningOptions apply_limits(const SearchRequest& r) {
    Engine& e = *r.game->engine;
    e.turn_time_ms = r.budget.turn_time_ms;
    e.max_depth = r.max_depth;
    e.node_limit = r.node_limit;
    e.stop_request = r.stop;
    set_profile(e, r.profile);
    // The tables are sized only at the game's first search, and resized only when the bits differ.
    // Later requests of the same game leave the tables as they are, whatever table_bits they
    // carry.
    if (!r.game->tables_sized) {
        if (r.table_bits != e.hash.tables.bits()) e.hash.tables.resize(r.table_bits);
        r.game->tables_sized = true;
    }
    DeepeningOptions options;
    options.stop_margin_ms = r.budget.stop_margin_ms;
    options.started_ms = r.started_ms;
    options.until_stopped = r.until_stopped;
    options.flexible_time = r.flexible_time;
    options.target_ms = r.target_ms;
    if (r.threads > 1) options.helpers = r.helpers;
    // Points off the board are dropped. The rest are shifted by MARGIN into engine coordinates, so
    // protocol (0,0) becomes (MARGIN, MARGIN).
    for (const BoardPoint& p : r.excluded)
        if (r.game->on_board(p))
            options.excluded.push_back(
                Point{static_cast<std::uint8_t>(p.x + MARGIN), static_cast<std::uint8_t>(p.y + MARGIN)});
    return options;
}

BoardPoint first_free_point(const SearchRequest& r) {
    const Game& g = *r.game;
    BoardPoint any{-1, -1};
    for (int y = 0; y < g.board_height; ++y)
        for (int x = 0; x < g.board_width; ++x)
            if (g.is_free({x, y})) {
                if (!contains(r.excluded, BoardPoint{x, y})) return {x, y};
                // The first free excluded cell is kept as a fallback, so a board whose only free
                // cells are excluded still gets a point. Only a full board gives (-1,-1).
                if (any.x < 0) any = {x, y};
            }
    return any;
}

void place_and_answer(const SearchRequest& r, std::span<const BoardPoint> points) {
    std::string text;
    for (BoardPoint p : points) {
        // Each stone is placed before the next point is checked, so a later repeat of an earlier
        // point also counts as taken and is replaced.
        if (!r.game->is_free(p) || contains(r.excluded, p)) p = first_free_point(r);
        // On a full board placing stops, and the reply holds only the points placed so far,
        // possibly none.
        if (p.x < 0) break;
        r.game->place_stone(p);
        if (!text.empty()) text += ' ';
        text += point_text(p);
    }
    r.reply(text);
}

}  // namespace vantrel
