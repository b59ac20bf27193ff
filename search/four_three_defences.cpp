// The replies to the opponent's four-three points (see four_three_defences.h).
#include "search/four_three_defences.h"

#include "board/renju_fouls.h"
#include "search/area_scan.h"
#include "search/position_guard.h"

namespace vantrel {

bool real_four_three(Engine& e, int x, int y) {
    const PositionGuard guard(e);
    const int black = e.other, white = e.side;
    if (black_foul(e, x, y)) return false;
    // Black's move out of turn, then white's block of its four.
    e.side = black;
    e.other = white;
    e.make(x, y);
    int bx = 0, by = 0;
    bool real = false;
    if (first_with_status(e, black, STATUS_FIVE, bx, by) && e.cells[bx][by].status[white] != STATUS_FIVE) {
        e.make(bx, by);
        real = scan_status(e, black, STATUS_OPEN_FOUR, STATUS_OPEN_FOUR,
                           [&](int cx, int cy) { return may_take(e, cx, cy); });
        e.undo();
    }
    e.undo();
    e.side = white;
    e.other = black;
    return real;
}

void cut_to_four_three_defences(Engine& e, CandidateList& list) {
    // The cells a defence may take, a bit per column in each row.
    std::uint64_t marked[GRID_SIZE] = {};
    const int reach = e.rules ? RULE_REACH : LINE_REACH;
    const int attacker = e.other;
    const bool fouls = has_fouls(e.rule, attacker);
    bool threatened = false;
    scan_status(e, attacker, STATUS_FOUR_THREE, STATUS_FOUR_THREE, [&](int x, int y) {
        if (fouls && !real_four_three(e, x, y)) return false;
        threatened = true;
        marked[y] |= 1ULL << x;
        const Cell& point = e.cells[x][y];
        for (int d = 0; d < DIRECTIONS; ++d) {
            if (point.line_type[d][attacker] < LINE_THREE) continue;
            // The frame of outside cells is as wide as the longest reach.
            for (int k = -reach; k <= reach; ++k) {
                const int cx = x + k * DX[d], cy = y + k * DY[d];
                if (e.cells[cx][cy].state == EMPTY) marked[cy] |= 1ULL << cx;
            }
        }
        return false;
    });
    if (!threatened) return;
    int kept = 0;
    for (int i = 0; i < list.count; ++i) {
        const Candidate& c = list.entries[i];
        if (((marked[c.y] >> c.x) & 1) != 0 || e.cells[c.x][c.y].status[e.side] >= STATUS_FOUR)
            list.entries[kept++] = c;
    }
    if (kept > 0) list.count = kept;
}

}  // namespace vantrel
