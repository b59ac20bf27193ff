// The outcome check: reads the status counts, and plays out only the forced
// lines they reveal (the block of a single five point, and the own moves that
// make a four with an open three). See outcome_check.h for the result.
#include "search/outcome_check.h"

#include "board/pattern_tables.h"
#include "board/renju_fouls.h"
#include "search/area_scan.h"
#include "search/five_defences.h"
#include "search/position_guard.h"

namespace vantrel {

namespace {

int check(Engine& e) {
    const std::int32_t* own = e.status_count[e.side];
    const std::int32_t* opp = e.status_count[e.other];

    if (own[STATUS_FIVE] >= 1) return 1;
    // The reply to a five threat decides: the outcome is the opponent's
    // outcome after it, one ply further on.
    if (opp[STATUS_FIVE] >= 1) {
        int block = 0;
        return answer_five_points(e, check, block);
    }

    if (own[STATUS_OPEN_FOUR] >= 1) return 3;

    if (own[STATUS_FOUR_THREE] >= 1) {
        // Black's three in renju may be no real three: the win is played
        // out instead of claimed.
        if (!can_make_four(e, e.other) && !black_fouls_apply(e)) return 5;
        int result = 0;
        const bool won = scan_status(e, e.side, STATUS_FOUR_THREE, STATUS_FOUR_THREE, [&](int x, int y) {
            e.make(x, y);
            const int reply = check(e);
            e.undo();
            if (reply >= 0) return false;
            result = 1 - reply;
            return true;
        });
        if (won) return result;
    }

    // Black's double three in renju is a foul, or no double three.
    if (own[STATUS_DOUBLE_THREE] >= 1 && !can_make_four(e, e.other) && !black_fouls_apply(e)) return 5;
    return 0;
}

}  // namespace

int outcome_check(Engine& e) {
    const PositionGuard guard(e);
    return check(e);
}

}  // namespace vantrel
