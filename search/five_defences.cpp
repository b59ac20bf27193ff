// Caro's replies to five points (see five_defences.h): each five point, and
// the empty cell just past each end of the five it makes, tried on the board.
#include "search/five_defences.h"

#include <cassert>
#include <span>
#include <utility>

#include "board/pattern_tables.h"
#include "search/area_scan.h"

namespace vantrel {
namespace {

// The cells tried: each five point in scan order, then the empty cells past
// the ends of its fives. Only the first five point and the cells past its
// fives can stop every five point (five_defences.h), and they are the first
// 1 + 2 * DIRECTIONS cells listed at most, so a longer list drops only
// cells that stop nothing. Each cell listed costs a make, which the search
// counts: the list keeps the length it has always had, so that the rule
// games' node counts stay as they were.
inline constexpr int MAX_TRIED = 16;
static_assert(MAX_TRIED >= 1 + 2 * DIRECTIONS);

void add_once(Point (&out)[MAX_TRIED], int& n, int x, int y) {
    const Point p{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
    if (n < MAX_TRIED && !contains(std::span(out, n), p)) out[n++] = p;
}

// The cell past the end of the attacker's run from (x, y) along (dx, dy),
// when it is empty.
void add_past_run(const Engine& e, int attacker, int x, int y, int dx, int dy, Point (&out)[MAX_TRIED], int& n) {
    do {
        x += dx;
        y += dy;
    } while (e.cells[x][y].state == attacker);
    if (e.cells[x][y].state == EMPTY) add_once(out, n, x, y);
}

}  // namespace

int caro_five_defences(Engine& e, Point (&out)[MAX_FIVE_DEFENCES]) {
    const int attacker = e.other;
    Point tried[MAX_TRIED];
    int candidates = 0;
    scan_status(e, attacker, STATUS_FIVE, STATUS_FIVE, [&](int x, int y) {
        add_once(tried, candidates, x, y);
        for (int d = 0; d < DIRECTIONS; ++d) {
            if (e.cells[x][y].line_type[d][attacker] != LINE_FIVE) continue;
            add_past_run(e, attacker, x, y, DX[d], DY[d], tried, candidates);
            add_past_run(e, attacker, x, y, -DX[d], -DY[d], tried, candidates);
        }
        return false;
    });
    int n = 0;
    for (int i = 0; i < candidates; ++i) {
        e.make(tried[i].x, tried[i].y);
        const bool stopped = e.status_count[attacker][STATUS_FIVE] == 0;
        e.undo();
        assert(!stopped || n < MAX_FIVE_DEFENCES);
        if (stopped && n < MAX_FIVE_DEFENCES) out[n++] = tried[i];
    }
    // Scan order, as every list of the searches.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && (out[j].y < out[j - 1].y || (out[j].y == out[j - 1].y && out[j].x < out[j - 1].x));
             --j)
            std::swap(out[j], out[j - 1]);
    return n;
}

}  // namespace vantrel
