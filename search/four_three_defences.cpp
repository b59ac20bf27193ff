// The replies to the opponent's four-three points (see four_three_defences.h).
#include "search/four_three_defences.h"

#include "search/area_scan.h"

namespace vantrel {

void cut_to_four_three_defences(const Engine& e, CandidateList& list) {
    // The cells a defence may take, a bit per column in each row.
    std::uint64_t marked[GRID_SIZE] = {};
    const int reach = e.rules ? RULE_REACH : LINE_REACH;
    const int attacker = e.other;
    scan_status(e, attacker, STATUS_FOUR_THREE, STATUS_FOUR_THREE, [&](int x, int y) {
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
    int kept = 0;
    for (int i = 0; i < list.count; ++i) {
        const Candidate& c = list.entries[i];
        if (((marked[c.y] >> c.x) & 1) != 0 || e.cells[c.x][c.y].status[e.side] >= STATUS_FOUR)
            list.entries[kept++] = c;
    }
    if (kept > 0) list.count = kept;
}

}  // namespace vantrel
