// Iterative deepening: one turn of the brain. Sets the deadline, runs
// pv_search at growing depths with the full window until the deepest
// iteration is done or the clock runs out, and answers the first move of the
// root line. Several lines search the root once per line and keep each
// line's root row of the PV table between iterations. Also the one place
// where the clock is read.
#include "search/iterative_deepening.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "search/candidates.h"
#include "search/fallback_move.h"
#include "search/pv_search.h"
#include "search/move_ordering.h"
#include "search/parallel_search.h"
#include "search/search_profiles.h"
#include "search/threat_search.h"

namespace vantrel {

static_assert(std::chrono::steady_clock::is_steady);

std::int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void clock_check(Engine& e) {
    e.clock_checked_at = e.node_count;
    if (e.node_count >= e.node_limit || clock_ms(e) >= e.deadline_ms ||
        (e.stop_request && e.stop_request->load(std::memory_order_relaxed)))
        e.time_up = true;
    if (e.shared_nodes) {
        const std::int64_t added = e.node_count - e.nodes_shared;
        e.nodes_shared = e.node_count;
        if (e.shared_nodes->count.fetch_add(added, std::memory_order_relaxed) + added >= e.shared_nodes->limit)
            e.time_up = true;
    }
}

std::int64_t searched_nodes(const Engine& e) {
    if (!e.shared_nodes) return e.node_count;
    return e.shared_nodes->count.load(std::memory_order_relaxed) + (e.node_count - e.nodes_shared);
}

namespace {

// One line between iterations: its score and the whole root row of the PV
// table it left, beyond its length too, since the next iteration follows the
// row as it stands.
struct SavedLine {
    int score = 0;
    int length = 0;
    std::int32_t row[MAX_PLY] = {};
};

// The root searched within a window around the last iteration's score,
// widened on the side it fails until the score falls inside; the full
// window when there is no usable score to centre on. Each search of the root
// gets the threat search's whole budget. Cut short by the clock: the score
// of the move the root row holds, or NO_ROOT_MOVE when the row still holds
// the last iteration's move. A move that failed high stays at the head of
// the row (the root records it), and a cut re-search plays it.
int aspired_root(Engine& e, int depth, bool aspire, int previous) {
    if (!aspire) return pv_search(e, depth, true, -ROOT_WINDOW, ROOT_WINDOW);
    int delta = traits(e).aspiration_window;
    int alpha = std::max(previous - delta, -ROOT_WINDOW), beta = std::min(previous + delta, ROOT_WINDOW);
    int failed_high = NO_ROOT_MOVE;
    for (;;) {
        const int score = pv_search(e, depth, true, alpha, beta);
        // A move above alpha is recorded at the head of the row.
        if (e.time_up) return score > alpha ? score : failed_high;
        delta *= 2;
        if (score <= alpha && alpha > -ROOT_WINDOW) {
            alpha = std::max(score - delta, -ROOT_WINDOW);
        } else if (score >= beta && beta < ROOT_WINDOW) {
            failed_high = score;
            beta = std::min(score + delta, ROOT_WINDOW);
        } else {
            return score;
        }
        e.threat_budget = THREAT_BUDGET;
        e.follow_pv = true;
    }
}

void save_row(const Engine& e, int score, SavedLine& line) {
    const PvTable& t = e.pv_table;
    std::copy(t.pv[0], t.pv[0] + MAX_PLY, line.row);
    // A root answered from the search table records no line, but the move of
    // the iteration before still stands at its head.
    line.length = std::max(t.pv_length[0], t.pv[0][0] != 0 ? 1 : 0);
    line.score = score;
}

void restore_row(Engine& e, const SavedLine& line) {
    std::copy(line.row, line.row + MAX_PLY, e.pv_table.pv[0]);
    e.pv_table.pv_length[0] = line.length;
}

Point unpacked(std::int32_t m) {
    return Point{static_cast<std::uint8_t>(pv_move_x(m)), static_cast<std::uint8_t>(pv_move_y(m))};
}

// The lines of one iteration: line k searches the root without the excluded
// moves and the first moves of lines 0 .. k - 1, following its own row of
// the iteration before. Returns how many lines were found (fewer than asked
// when the root runs out of moves), or -1 when the clock cut the iteration
// short; then `saved` stays as the iteration before left it, the root row
// holds the first line if it was finished, else what its search recorded,
// and `cut` the line of that row's move with its score (length 0: none).
int search_lines(Engine& e, int depth, const DeepeningOptions& options, SavedLine (&saved)[MAX_PV_LINES],
                 int& saved_count, SavedLine& cut) {
    std::vector<Point> excluded = options.excluded;
    SavedLine found[MAX_PV_LINES];
    const int wanted = std::clamp(options.lines, 1, MAX_PV_LINES);
    int n = 0;
    for (int k = 0; k < wanted; ++k) {
        if (k < saved_count)
            restore_row(e, saved[k]);
        else if (k > 0)
            std::fill(e.pv_table.pv[0], e.pv_table.pv[0] + MAX_PLY, 0);
        e.follow_pv = true;
        if (k > 0) e.threat_budget = THREAT_BUDGET;
        const RootFilter filter{excluded, options.on_root_move ? &options.on_root_move : nullptr};
        const int score = pv_search_root(e, depth, -ROOT_WINDOW, ROOT_WINDOW, filter);
        if (e.time_up) {
            if (n > 0) {
                restore_row(e, found[0]);
                cut = found[0];
            } else if (score != NO_ROOT_MOVE) {
                save_row(e, score, cut);
            }
            return -1;
        }
        if (score == NO_ROOT_MOVE) break;
        save_row(e, score, found[n++]);
        excluded.push_back(unpacked(e.pv_table.pv[0][0]));
    }
    std::copy(found, found + n, saved);
    saved_count = n;
    if (n > 0) restore_row(e, found[0]);
    return n;
}

// Whether the root's candidates come down to one move (a forced reply).
bool root_has_one_move(Engine& e) {
    CandidateList list;
    generate_candidates(e, list);
    return list.count == 1;
}

}  // namespace

void start_clock(Engine& e, const DeepeningOptions& options, std::int64_t started) {
    if (e.turn_time_ms <= 0) e.turn_time_ms = DEFAULT_TURN_TIME_MS;
    if (e.max_depth <= 0) e.max_depth = DEFAULT_MAX_DEPTH;
    e.deadline_ms = options.until_stopped ? std::numeric_limits<std::int64_t>::max()
                                          : started + e.turn_time_ms - options.stop_margin_ms;
    e.time_up = false;
    e.ply = 0;
    e.node_count = 0;
    e.nodes_shared = 0;
    e.clock_checked_at = 0;
}

DeepeningReport iterative_deepening_report(Engine& e, const DeepeningOptions& options) {
    const SearchOnTables on_tables(e.hash.tables);
    const std::int64_t started = options.started_ms.value_or(clock_ms(e));
    start_clock(e, options, started);
    // Every row empty: a root that records its move without searching a
    // child (its five point, its one candidate) must not take in a row below
    // that an earlier search left longer than its head.
    std::fill(&e.pv_table.pv[0][0], &e.pv_table.pv[0][0] + MAX_PLY * MAX_PLY, 0);
    for (int ply = 0; ply < MAX_PLY; ++ply) e.pv_table.pv_length[ply] = ply;
    if (options.first_move.x != 0) e.pv_table.pv[0][0] = pv_move(options.first_move.x, options.first_move.y);
    const SearchTraits& profile = traits(e);
    if (profile.ordering_memory) clear_ordering_memory(e);
    if (profile.strong_table && !options.helping) e.hash.tables.start_search();
    HelpedSearch helped(e, options);

    // One line, nothing left out, nobody told of root moves: the design's
    // search, step for step.
    const bool plain = options.lines <= 1 && options.excluded.empty() && !options.on_root_move;
    SavedLine saved[MAX_PV_LINES];
    int saved_count = 0;
    PvLine lines[MAX_PV_LINES];

    DeepeningReport report;
    SavedLine cut;
    const int last = std::min(e.max_depth, MAX_SEARCH_DEPTH);
    std::int32_t last_best = 0;
    int last_score = 0;
    int stable = 0;
    // A root with one move needs no second iteration under a match clock.
    const bool forced = options.flexible_time && root_has_one_move(e);
    for (int depth = std::min(options.first_depth, last); depth <= last; ++depth) {
        e.follow_pv = true;
        if (e.time_up) break;
        e.threat_budget = THREAT_BUDGET;
        int line_count = 1;
        if (plain) {
            const bool aspire = profile.aspiration_min_depth > 0 && depth >= profile.aspiration_min_depth &&
                                saved_count > 0 &&
                                !is_decided(saved[0].score);
            const int score = aspired_root(e, depth, aspire, saved_count > 0 ? saved[0].score : 0);
            if (e.time_up) {
                // The root stopped with the best of the moves it finished,
                // the move of its row, or with NO_ROOT_MOVE before the first.
                if (score != NO_ROOT_MOVE) save_row(e, score, cut);
                if (cut.length > 0) report.cut_depth = depth;
                continue;
            }
            save_row(e, score, saved[0]);
            saved_count = 1;
        } else {
            line_count = search_lines(e, depth, options, saved, saved_count, cut);
            if (line_count < 0) {
                if (cut.length > 0) report.cut_depth = depth;
                continue;
            }
            if (line_count == 0) break;
        }
        report.score = saved[0].score;
        report.depth = depth;
        if (options.on_iteration) {
            for (int i = 0; i < line_count; ++i) {
                lines[i].score = saved[i].score;
                lines[i].length = saved[i].length;
                std::copy(saved[i].row, saved[i].row + saved[i].length, lines[i].moves);
            }
            options.on_iteration({depth, report.score, searched_nodes(e), clock_ms(e) - started, lines[0].moves,
                                  lines[0].length, lines, line_count});
        }
        if (options.flexible_time) {
            if (forced) break;
            const std::int32_t best = saved[0].row[0];
            const bool changed = best != last_best || report.score <= last_score - SCORE_DROP;
            stable = changed ? 0 : stable + 1;
            last_best = best;
            last_score = report.score;
            const int share = is_decided(report.score)      ? TIME_SHARE_DECIDED
                              : changed                       ? TIME_SHARE_CHANGING
                              : stable >= STABLE_ITERATIONS ? TIME_SHARE_STABLE
                                                              : TIME_SHARE_USUAL;
            const std::int64_t target = options.target_ms > 0 ? options.target_ms : e.deadline_ms - started;
            if ((clock_ms(e) - started) * 100 >= target * share) break;
        }
    }
    helped.stop();
    // Bounds kept are aged instead.
    if (!profile.strong_table) e.hash.clear_bounds();

    const std::int32_t m = e.pv_table.pv[0][0];
    int x = pv_move_x(m), y = pv_move_y(m);
    if (!playable_empty(e, x, y)) {
        report.fallback = true;
        const Point p = fallback_move(e);
        x = p.x;
        y = p.y;
    }
    if (x != 0) report.move = {x - MARGIN, y - MARGIN};
    if (report.cut_depth > 0) {
        report.cut_line.score = cut.score;
        report.cut_line.length = cut.length;
        std::copy(cut.row, cut.row + cut.length, report.cut_line.moves);
    }
    return report;
}

BoardPoint iterative_deepening(Engine& e) { return iterative_deepening_report(e).move; }

}  // namespace vantrel
