// The strong profile's switch and its rules for forced replies (see
// strong_profile.h).
#include "search/strong_profile.h"

#include <bit>
#include <cstdint>

#include "board/pattern_tables.h"

namespace vantrel {

void set_profile(Engine& e, SearchProfile profile) {
    if (e.profile == profile) return;
    e.profile = profile;
    e.hash.clear();
}

namespace {

// The most four-three points a defence is fitted to; more than that and the
// side is lost anyway (or has fours, which are kept).
constexpr int MAX_FOUR_THREE_POINTS = 8;

bool on_a_line_through(int dx, int dy, int reach) {
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    return (dx == 0 || dy == 0 || ax == ay) && ax <= reach && ay <= reach;
}

}  // namespace

bool forced_reply(const Engine& e, CandidateList& list) {
    const std::int32_t* own = e.status_count[e.side];
    const std::int32_t* opp = e.status_count[e.other];
    if (opp[STATUS_FIVE] > 0) return own[STATUS_FIVE] == 0;
    if (opp[STATUS_FOUR_THREE] == 0 || own[STATUS_FIVE] > 0 || own[STATUS_OPEN_FOUR] > 0 || opp[STATUS_OPEN_FOUR] > 0)
        return false;
    // The opponent's four-three points: among its four points, whose rows
    // four_rows keeps.
    int px[MAX_FOUR_THREE_POINTS], py[MAX_FOUR_THREE_POINTS];
    int points = 0;
    for (int y = e.area.y_min; y <= e.area.y_max && points < MAX_FOUR_THREE_POINTS; ++y)
        for (std::uint64_t row = e.four_rows[e.other][y]; row != 0 && points < MAX_FOUR_THREE_POINTS; row &= row - 1) {
            const int x = std::countr_zero(row);
            if (e.cells[x][y].status[e.other] == STATUS_FOUR_THREE) {
                px[points] = x;
                py[points] = y;
                ++points;
            }
        }
    const int reach = e.rules ? RULE_REACH : LINE_REACH;
    int kept = 0;
    for (int i = 0; i < list.count; ++i) {
        const Candidate& c = list.entries[i];
        bool defends = e.cells[c.x][c.y].status[e.side] >= STATUS_FOUR;
        if (!defends) {
            defends = true;
            for (int k = 0; k < points && defends; ++k) defends = on_a_line_through(c.x - px[k], c.y - py[k], reach);
        }
        if (defends) list.entries[kept++] = c;
    }
    // Nothing defends: the node is lost whatever it plays; let the search
    // find its longest resistance among the moves it had.
    if (kept == 0) return false;
    list.count = kept;
    return true;
}

}  // namespace vantrel
