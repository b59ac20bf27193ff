// The principal-variation search. Every node consults the search table, asks
// the threat search (near the root) or the outcome check (deeper) whether the
// position is decided, and searches its ordered candidates with a null window
// after the first. The best line goes into the PV table, whose row 0 holds the
// move to play; the previous iteration's line is searched first. The root has
// a function of its own: the same steps, with the root's own rules (its five
// point, its single candidate) and the moves a filter leaves out. Both are
// instantiated once per search profile (search_profiles.h): what the strong
// profile adds is an `if constexpr` on its list.
#include "search/pv_search.h"

#include <algorithm>

#include "board/pattern_tables.h"
#include "search/area_scan.h"
#include "search/candidates.h"
#include "search/evaluation.h"
#include "search/four_three_defences.h"
#include "search/iterative_deepening.h"
#include "search/move_ordering.h"
#include "search/outcome_check.h"
#include "search/search_profiles.h"
#include "search/selectivity.h"
#include "search/threat_search.h"
#include "search/transposition_tables.h"

namespace vantrel {
namespace {

// Above every cell priority and the stored move's 10000: the previous line's
// move is searched first.
constexpr int FOLLOW_PV_PRIORITY = 25020;

// The score of a decided outcome (+n: the side to move makes five on ply n
// from here, -n: the opponent does), counted from the node or from the root.
template <const SearchTraits& P>
int decided_score(const Engine& e, int outcome) {
    const int plies = (outcome > 0 ? outcome : -outcome) + (P.safe_decided_scores ? e.ply : 0);
    return outcome > 0 ? WIN_SCORE - plies : -WIN_SCORE + plies;
}

bool is_excluded(std::span<const Point> excluded, int x, int y) {
    return contains(excluded, Point{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)});
}

// Drops the left-out moves from the list, keeping the order of the rest.
void drop_excluded(CandidateList& list, std::span<const Point> excluded) {
    int kept = 0;
    for (int i = 0; i < list.count; ++i)
        if (!is_excluded(excluded, list.entries[i].x, list.entries[i].y)) list.entries[kept++] = list.entries[i];
    list.count = kept;
}

template <const SearchTraits& P>
int search_node(Engine& e, int depth, int alpha, int beta);

// The profile's search table.
template <const SearchTraits& P>
int probe(const Engine& e, int alpha, int beta, int depth, ProbeOut& out) {
    if constexpr (P.strong_table) return e.hash.strong_probe(alpha, beta, depth, e.ply, out);
    return e.hash.search_probe(alpha, beta, depth, e.ply, out);
}

// One child of a node searched with a null window after the first move;
// inlined, as the loop body it was, so that the interior nodes pay no call.
// `child_depth` is the depth the child is searched to, depth - 1 unless a
// forced reply costs none.
template <const SearchTraits& P>
[[gnu::always_inline]] inline int search_child(Engine& e, int child_depth, int alpha, int beta, bool first) {
    if (first) return -search_node<P>(e, child_depth, -beta, -alpha);
    int v = -search_node<P>(e, child_depth, -alpha - 1, -alpha);
    if (alpha < v && v < beta) v = -search_node<P>(e, child_depth, -beta, -alpha);
    return v;
}

// A node's best so far: its value, its move for the table (packed
// x + 256 * y) and the kind of bound the value is.
struct NodeBest {
    int value;
    int move = 0;
    int bound = BOUND_UPPER;
};

// Stores a node's result in the profile's search table.
template <const SearchTraits& P>
void store(Engine& e, const NodeBest& best, int depth, bool principal) {
    if constexpr (P.strong_table)
        e.hash.strong_store(best.move, best.value, best.bound, depth, e.ply, 0, principal);
    else
        e.hash.search_store(best.move, best.value, best.bound, depth);
}

// Takes a searched child's value into the node's best, recording the line
// when it raises alpha; true when it cuts the node off. Inlined like
// search_child.
[[gnu::always_inline]] inline bool take_child(Engine& e, const Candidate& c, int v, int& alpha, int beta,
                                              NodeBest& best) {
    if (v <= best.value) return false;
    best.value = v;
    best.move = pack_move(c.x, c.y);
    if (v >= beta) {
        best.bound = BOUND_LOWER;
        return true;
    }
    if (v > alpha) {
        alpha = v;
        best.bound = BOUND_EXACT;
        pv_record(e, c.x, c.y);
    }
    return false;
}

template <const SearchTraits& P>
int search_node(Engine& e, int depth, int alpha, int beta) {
    if (e.time_up) return evaluate(e);
    poll_clock(e);

    e.pv_table.pv_length[e.ply] = e.ply;
    NodeBest best{alpha - 1};

    ProbeOut probe_out;
    const int probed = probe<P>(e, alpha, beta, depth, probe_out);
    if (probed != PROBE_MISS && probed != PROBE_MOVE_ONLY) return probed;

    const int outcome = e.ply < P.threat_search_plies ? threat_search(e) : outcome_check(e);
    // A threat search cut short by the clock decided nothing; the caller
    // discards this node's value.
    if (e.time_up) return best.value;
    if (outcome != 0) return decided_score<P>(e, outcome);

    // The PV table has no row below the last: a node there is a leaf.
    if (depth <= 0 || e.ply >= MAX_SEARCH_DEPTH) {
        // The outcome found nothing just now: no need to ask again.
        if constexpr (P.leaf_skips_outcome_check) return evaluate_undecided(e);
        return evaluate(e);
    }

    const bool threatened = (P.futility_max_depth > 0 || P.reduces() || P.prunes()) && under_threat(e);
    const bool principal = beta - alpha > 1;
    // A quiet node far above beta near the leaves is not searched at all.
    if constexpr (P.futility_max_depth > 0) {
        if (!principal && !threatened && depth <= P.futility_max_depth && !is_decided(beta)) {
            const int static_eval = evaluate_undecided(e);
            if (static_eval - P.futility_margin * depth >= beta) return static_eval;
        }
    }

    CandidateList list;
    generate_candidates(e, list);
    if constexpr (P.four_three_cut) {
        if (facing_four_three(e)) cut_to_four_three_defences(e, list);
    }
    const int child_depth = P.forced_reply_extension && forced_reply(e, list) ? depth : depth - 1;
    follow_previous_line(e, list, FOLLOW_PV_PRIORITY);
    if constexpr (!P.ordering_memory) sort_candidates(list);
    MemoryOrder order(e, list, P.ordering_memory);
    if (list.count == 0) list_near_cells(e, list);
    // Late quiet moves are searched reduced first, and again in full when
    // they beat alpha; never at a node the opponent threatens.
    const bool reduces = P.reduces() && depth >= P.reduction_min_depth && !threatened;
    // Near the leaves of a null-window node, late quiet moves are not
    // searched at all.
    const bool prunes = P.prunes() && !principal && depth <= P.pruning_max_depth && !threatened;

    for (int i = 0; i < list.count; ++i) {
        if constexpr (P.ordering_memory) order.place(i);
        const Candidate& c = list.entries[i];
        // Asked once a move: whether it is a late quiet move at all. None is
        // while the node's best is a loss being resisted.
        const bool resisting = P.safe_decided_scores && best.value <= -DECIDED_SCORE;
        const bool late_quiet = (prunes || reduces) && !resisting && late_quiet_move(e, c, i, P.reduction_first_move);
        if (prunes && late_quiet && i >= P.pruning_move_count(depth)) continue;
        const int reduced = reduces && late_quiet
                                ? std::clamp(reduction(depth, i) - (principal ? 1 : 0), 0, child_depth - 1)
                                : 0;
        if constexpr (P.strong_table) e.hash.prefetch_after(c.x, c.y, e.side);
        e.make(c.x, c.y);
        int v;
        if (reduced > 0) {
            v = -search_node<P>(e, child_depth - reduced, -alpha - 1, -alpha);
            if (v > alpha && !e.time_up) v = search_child<P>(e, child_depth, alpha, beta, false);
        } else {
            v = search_child<P>(e, child_depth, alpha, beta, i == 0);
        }
        e.undo();
        if (e.time_up) return best.value;
        if (take_child(e, c, v, alpha, beta, best)) {
            if constexpr (P.ordering_memory) {
                if (quiet_move(e, c.x, c.y)) reward_cutoff(e, list, i, depth);
            }
            break;
        }
    }
    store<P>(e, best, depth, principal);
    return best.value;
}

template <const SearchTraits& P>
int search_root(Engine& e, int depth, int alpha, int beta, const RootFilter& filter) {
    if (e.time_up) return evaluate(e);
    clock_check(e);
    const bool filtered = !filter.excluded.empty();

    e.pv_table.pv_length[e.ply] = e.ply;
    NodeBest best{alpha - 1};

    if constexpr (P.root_answers_from_table) {
        if (!filtered) {
            ProbeOut probe_out;
            const int probed = probe<P>(e, alpha, beta, depth, probe_out);
            if (probed != PROBE_MISS && probed != PROBE_MOVE_ONLY) return probed;
        }
    }

    const int outcome = threat_search(e);
    if (e.time_up) return best.value;
    // The side to move makes five at once: its first five point that is not
    // left out, searching nothing.
    if (outcome == 1) {
        int fx = 0, fy = 0;
        const bool found = scan_status(e, e.side, STATUS_FIVE, STATUS_FIVE, [&](int x, int y) {
            if (is_excluded(filter.excluded, x, y)) return false;
            fx = x;
            fy = y;
            return true;
        });
        if (found) {
            pv_record(e, fx, fy);
            return WIN_SCORE - 1;
        }
    }

    if (depth <= 0 || e.ply >= MAX_SEARCH_DEPTH) return evaluate(e);

    CandidateList list;
    generate_candidates(e, list);
    const bool had_candidates = list.count > 0;
    if (filtered) drop_excluded(list, filter.excluded);
    if (!filtered && list.count == 1) {
        pv_record(e, list.entries[0].x, list.entries[0].y);
        return evaluate(e);
    }
    follow_previous_line(e, list, FOLLOW_PV_PRIORITY);
    sort_candidates(list);
    if (!had_candidates) {
        list_near_cells(e, list);
        if (filtered) drop_excluded(list, filter.excluded);
    }
    for (int i = 0; i < list.count; ++i) {
        const Candidate& c = list.entries[i];
        const Point move{static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y)};
        if (filter.on_move) (*filter.on_move)(move, false);
        e.make(c.x, c.y);
        const int v = search_child<P>(e, depth - 1, alpha, beta, i == 0);
        e.undo();
        if (e.time_up) return best.value;
        if (filter.on_move) (*filter.on_move)(move, true);
        if (take_child(e, c, v, alpha, beta, best)) {
            // A root that fails high (a narrow window) keeps the move at the
            // head of its row: a re-search cut short plays it.
            if constexpr (P.aspiration_min_depth > 0) pv_record(e, c.x, c.y);
            break;
        }
    }
    // With no move to search, best is still alpha - 1: NO_ROOT_MOVE for the
    // root window.
    if (!filtered) store<P>(e, best, depth, true);
    return best.value;
}

}  // namespace

void pv_record(Engine& e, int x, int y) {

    PvTable& t = e.pv_table;
    const int p = e.ply;
    t.pv[p][p] = pv_move(x, y);
    // The row below may be left over from an earlier iteration: never copy
    // past the end of a row.
    const int end = std::min<int>(t.pv_length[p + 1], MAX_PLY);
    for (int j = p + 1; j < end; ++j) t.pv[p][j] = t.pv[p + 1][j];
    t.pv_length[p] = end;
}

void follow_previous_line(Engine& e, CandidateList& list, int priority) {
    if (!e.follow_pv) return;
    e.follow_pv = false;
    const std::int32_t wanted = e.pv_table.pv[0][e.ply];
    for (int i = 0; i < list.count; ++i) {
        Candidate& c = list.entries[i];
        if (pv_move(c.x, c.y) == wanted) {
            e.follow_pv = true;
            c.priority = priority;
            return;
        }
    }
}

int pv_search(Engine& e, int depth, bool root, int alpha, int beta) {
    if (root) return pv_search_root(e, depth, alpha, beta, RootFilter{});
    return strong(e) ? search_node<STRONG_SEARCH>(e, depth, alpha, beta)
                     : search_node<DESIGNED_SEARCH>(e, depth, alpha, beta);
}

int pv_search_root(Engine& e, int depth, int alpha, int beta, const RootFilter& filter) {
    return strong(e) ? search_root<STRONG_SEARCH>(e, depth, alpha, beta, filter)
                     : search_root<DESIGNED_SEARCH>(e, depth, alpha, beta, filter);
}

}  // namespace vantrel
