// The search of fours at the leaves (see four_search.h). In caro a five point
// may have several replies, so there the leaf keeps its static evaluation.
#include "search/four_search.h"

#include "board/pattern_tables.h"
#include "board/renju_fouls.h"
#include "search/area_scan.h"
#include "search/evaluation.h"
#include "search/five_defences.h"
#include "search/iterative_deepening.h"

namespace vantrel {
namespace {

// The opponent's answer to the four just made: a five of its own wins, else
// it blocks the one five point, which in renju black may be unable to take.
// The value is the four-maker's, from its view.
int after_four(Engine& e, int alpha, int beta, int pairs) {
    if (e.status_count[e.side][STATUS_FIVE] > 0) return -(WIN_SCORE - 2);
    int bx = 0, by = 0;
    if (!first_with_status(e, e.other, STATUS_FIVE, bx, by)) return -evaluate(e);
    if (!may_take(e, bx, by)) return WIN_SCORE - 3;
    e.make(bx, by);
    const int v = four_search(e, alpha, beta, pairs - 1);
    e.undo();
    return v;
}

}  // namespace

int four_search(Engine& e, int alpha, int beta, int pairs) {
    const int stand = evaluate(e);
    if (pairs <= 0 || stand >= beta || is_decided(stand) || caro_rule(e)) return stand;
    // A five point of the opponent's must be blocked first: no four of ours
    // is the answer unless it is a five, which the evaluation already saw.
    if (e.status_count[e.other][STATUS_FIVE] > 0) return stand;
    int best = stand;
    if (best > alpha) alpha = best;
    scan_status(e, e.side, STATUS_FOUR, STATUS_FOUR_PLUS, [&](int x, int y) {
        if (!may_take(e, x, y)) return false;
        poll_clock(e);
        if (e.time_up) return true;
        e.make(x, y);
        const int v = after_four(e, alpha, beta, pairs);
        e.undo();
        if (v > best) best = v;
        if (best > alpha) alpha = best;
        return best >= beta;
    });
    return best;
}

}  // namespace vantrel
