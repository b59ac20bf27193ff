// The replies to the opponent's five points. In free-style, standard and
// renju only a stone on the one five point stops it (two cannot both be
// stopped). In caro a five blocked at both ends does not win, so a stone
// just past one end of the five to be, when the other end is already the
// defender's, stops it too, and one such stone may stop two five points at
// once. In renju black cannot take a point that is its foul.
#pragma once

#include "board/engine_object.h"
#include "board/pattern_tables.h"
#include "board/renju_fouls.h"
#include "search/area_scan.h"
#include "search/outcome_check.h"

namespace vantrel {

// Whether the game's rule lets a five be stopped other than on its point
// (five_needs_open_end): the outcome check's and the threat search's
// question.
inline bool caro_rule(const Engine& e) { return five_needs_open_end(e.rule); }

// At most two stones stop every five point of the opponent. Such a stone
// stops the first five point P, and a stone stops the five that P makes
// along a line only on P or on an end cell of that five (the cell just past
// the run of the opponent's stones through P) while the other end cell
// holds the defender's stone; the board's edge blocks nothing. A stone past
// an end leaves P's fives along the other lines, so it stops P only when P
// makes five along one line, and then at most one of the two end cells is
// empty with the other blocked. So: P, and at most one cell past an end.
// Both may stop two five points, as in O.XXXX.O, where each empty cell is
// the other's five point and past the end of the other's five.
inline constexpr int MAX_FIVE_DEFENCES = 2;

// The side to move's moves after which the opponent has no five point, in
// scan order (at most MAX_FIVE_DEFENCES); returns how many. Only for a caro
// game whose opponent has a five point. The position is unchanged on return.
int caro_five_defences(Engine& e, Point (&out)[MAX_FIVE_DEFENCES]);

// The rung of the outcome check and the threat search for a side to move
// whose opponent has a five point (and which has none): the best outcome
// (outcome_check.h) among the replies that stop it, each reply's own
// outcome given by `after` on the position it leaves; -2 when none does
// (outside caro two five points, or one that is black's foul in renju).
// `block` gets the one block outside caro, packed x + 256 * y, else 0.
// Stops when the search's time is up, and then its answer means nothing.
template <class After>
int answer_five_points(Engine& e, After after, int& block) {
    block = 0;
    if (caro_rule(e)) {
        Point defences[MAX_FIVE_DEFENCES];
        const int n = caro_five_defences(e, defences);
        int best = -2;
        for (int i = 0; i < n && !e.time_up; ++i) {
            e.make(defences[i].x, defences[i].y);
            const int outcome = after(e);
            e.undo();
            best = better_outcome(best, one_ply_on(outcome));
        }
        return best;
    }
    int bx = 0, by = 0;
    // The counts are exact: a single five point is always found.
    if (e.status_count[e.other][STATUS_FIVE] >= 2 || !first_with_status(e, e.other, STATUS_FIVE, bx, by) ||
        !may_take(e, bx, by))
        return -2;
    e.make(bx, by);
    const int outcome = after(e);
    e.undo();
    block = bx + 256 * by;
    return one_ply_on(outcome);
}

}  // namespace vantrel
