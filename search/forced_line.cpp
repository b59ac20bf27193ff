// Rebuilding the forced line of a decided line (see forced_line.h).
//
// The winner's moves are its fours and, when two more moves of its own fit,
// its threes; the loser's replies are forced by them. Against a five point
// only the stones that stop it count (the rule's replies). Against a three,
// whose open-four points the winner would take next, the loser answers with
// a four of its own or with a stone that leaves the winner no open-four
// point; any other reply loses on the fourth ply, sooner than every one of
// those, so the loser's longest resistance is among them. The loser escapes
// when one of them holds beyond the plies allowed; a winner's move that is
// not a threat proves nothing here.
//
// Two passes, each deepened two plies at a time so that the first line
// found is the shortest: the winner's fours alone, which are few and follow
// the threat search's wins, then fours and threes for a line shorter than
// the first pass gave, as far as the budget goes.
#include "search/forced_line.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "board/pattern_tables.h"
#include "board/renju_fouls.h"
#include "search/area_scan.h"
#include "search/evaluation.h"
#include "search/fallback_move.h"
#include "search/five_defences.h"
#include "search/position_guard.h"
#include "search/pv_search.h"

namespace vantrel {
namespace {

// Moves made between readings of the clock while the rebuild heeds it: well
// under a millisecond.
constexpr int CLOCK_READ_MOVES = 256;

// The most moves one position of the rebuild tries; a position with more
// fours or threes than this keeps the first in order.
constexpr int MAX_TRIED = 64;

// Whether the search whose lines are rebuilt should be answering by now.
bool search_interrupted(const Engine& e) {
    return clock_ms(e) >= e.deadline_ms || (e.stop_request && e.stop_request->load(std::memory_order_relaxed));
}

struct Tried {
    int x = 0, y = 0;
    int status = 0;
};

struct TriedList {
    Tried entries[MAX_TRIED];
    int count = 0;
    void add(int x, int y, int status) {
        if (count < MAX_TRIED) entries[count++] = Tried{x, y, status};
    }
};

// Whether the direction d through (px, py) holds a four of `player` should
// it play there: only a stone on such a line (or on the cell itself) can take
// an open-four point away, as an opponent's stone only ever lowers a line.
bool four_line(const Engine& e, int px, int py, int d, int player) {
    return e.cells[px][py].line_type[d][player] >= LINE_FOUR;
}

// Whether a stone on (x, y) could take the open-four point (px, py) away.
bool can_stop(const Engine& e, int x, int y, int px, int py, int player) {
    if (x == px && y == py) return true;
    const int dx = x - px, dy = y - py;
    if (std::max(std::abs(dx), std::abs(dy)) > RULE_REACH) return false;
    for (int d = 0; d < DIRECTIONS; ++d)
        if (dx * DY[d] == dy * DX[d] && four_line(e, px, py, d, player)) return true;
    return false;
}

class Solver {
public:
    Solver(Engine& e, std::int32_t& budget, bool heed_clock) : e_(e), budget_(budget), heed_clock_(heed_clock) {}

    // The shortest forced line from the position as it stands to a five of
    // `winner`, at most `room` plies, into line(); its length, or 0.
    int solve(int winner, int room) {
        const bool attacking = e_.side == winner;
        int found = 0;
        std::int32_t kept[MAX_PLY];
        for (const bool threes : {false, true}) {
            threes_ = threes;
            const int last = found > 0 ? found - 2 : room;
            for (int limit = attacking ? 1 : 2; limit <= last && budget_ > 0; limit += 2) {
                at_limit_ = false;
                const int n = attacking ? attack(0, limit) : defend(0, limit);
                if (n > 0) {
                    found = n;
                    std::copy(rows_[0], rows_[0] + n, kept);
                    break;
                }
                // Nothing was left unsearched for want of plies: more plies
                // would find nothing more.
                if (!at_limit_) break;
            }
        }
        std::copy(kept, kept + found, line_);
        return found;
    }

    const std::int32_t* line() const { return line_; }

private:
    // Every move the rebuild makes counts against the budget; once it is
    // spent every node answers 0. A deadline passed or a stop requested
    // spends it at once.
    void make(int x, int y) {
        if (--budget_ % CLOCK_READ_MOVES == 0 && heed_clock_ && search_interrupted(e_)) budget_ = 0;
        e_.make(x, y);
    }

    // A node that gave up for want of plies: a deeper pass may do better.
    int out_of_plies() {
        at_limit_ = true;
        return 0;
    }

    // The move at depth d followed by the line its child left in the row
    // below.
    void record(int d, int x, int y) {
        rows_[d][d] = pv_move(x, y);
        const int end = lengths_[d + 1];
        for (int j = d + 1; j < end; ++j) rows_[d][j] = rows_[d + 1][j];
        lengths_[d] = end;
    }

    // The side to move has to stop the opponent's five points: the rule's
    // replies, each searched for the other side; the winner wants the
    // shortest line among them, the loser the longest, and a loser with no
    // reply loses on the next ply.
    int answer_fives(int d, int limit, bool attacking) {
        TriedList replies;
        const std::int32_t* opp = e_.status_count[e_.other];
        if (caro_rule(e_)) {
            Point defences[MAX_FIVE_DEFENCES];
            const int n = caro_five_defences(e_, defences);
            for (int i = 0; i < n; ++i) replies.add(defences[i].x, defences[i].y, 0);
        } else if (opp[STATUS_FIVE] == 1) {
            int x = 0, y = 0;
            if (first_with_status(e_, e_.other, STATUS_FIVE, x, y) && may_take(e_, x, y)) replies.add(x, y, 0);
        }
        if (attacking) return best_of(d, limit, replies, true);
        if (replies.count == 0) {
            // Lost whatever it plays: a stone on one of the five points it
            // may take, else on any cell near the stones.
            scan_status(e_, e_.other, STATUS_FIVE, STATUS_FIVE, [&](int x, int y) {
                if (may_take(e_, x, y)) replies.add(x, y, 0);
                return replies.count > 0;
            });
            if (replies.count == 0) add_any_near(replies);
        }
        return best_of(d, limit, replies, false);
    }

    // The winner to move: its shortest forced line, at most `limit` plies.
    int attack(int d, int limit) {
        lengths_[d] = d;
        if (limit < 1) return out_of_plies();
        if (budget_ <= 0) return 0;
        const std::int32_t* own = e_.status_count[e_.side];
        const std::int32_t* opp = e_.status_count[e_.other];
        int x = 0, y = 0;
        if (own[STATUS_FIVE] > 0 && first_with_status(e_, e_.side, STATUS_FIVE, x, y)) {
            lengths_[d + 1] = d + 1;
            record(d, x, y);
            return 1;
        }
        if (limit < 3) return out_of_plies();
        if (opp[STATUS_FIVE] > 0) return answer_fives(d, limit, true);

        TriedList moves;
        scan_status(e_, e_.side, STATUS_FOUR, STATUS_OPEN_FOUR, [&](int fx, int fy) {
            if (may_take(e_, fx, fy)) moves.add(fx, fy, e_.cells[fx][fy].status[e_.side]);
            return moves.count == MAX_TRIED;
        });
        // A three needs two more moves of the winner after the loser's reply.
        if (threes_ && limit >= 5) add_threes(moves);
        if (threes_ && limit < 5) out_of_plies();
        // The strongest threats first, scan order among equals (an insertion
        // sort: stable, and allocates nothing).
        for (int i = 1; i < moves.count; ++i)
            for (int j = i; j > 0 && moves.entries[j - 1].status < moves.entries[j].status; --j)
                std::swap(moves.entries[j - 1], moves.entries[j]);
        return best_of(d, limit, moves, true);
    }

    // The loser to move: its longest resistance, when every reply loses
    // within `limit` plies; 0 when one holds out longer.
    int defend(int d, int limit) {
        lengths_[d] = d;
        if (limit < 2) return out_of_plies();
        if (budget_ <= 0) return 0;
        const std::int32_t* own = e_.status_count[e_.side];
        const std::int32_t* opp = e_.status_count[e_.other];
        if (own[STATUS_FIVE] > 0) return 0;
        if (opp[STATUS_FIVE] > 0) return answer_fives(d, limit, false);
        // Without a five point or an open-four point the winner threatens
        // nothing this search can follow.
        if (opp[STATUS_OPEN_FOUR] == 0) return 0;
        if (limit < 4) return out_of_plies();

        TriedList replies;
        scan_status(e_, e_.side, STATUS_FOUR, STATUS_OPEN_FOUR, [&](int x, int y) {
            if (may_take(e_, x, y)) replies.add(x, y, 0);
            return replies.count == MAX_TRIED;
        });
        add_stops(replies);
        if (replies.count == 0) {
            // Nothing holds: a stone on the winner's first open-four point,
            // which it may take, else on any cell near the stones.
            scan_status(e_, e_.other, STATUS_OPEN_FOUR, STATUS_OPEN_FOUR, [&](int x, int y) {
                if (may_take(e_, x, y)) replies.add(x, y, 0);
                return replies.count > 0;
            });
            if (replies.count == 0) add_any_near(replies);
        }
        return best_of(d, limit, replies, false);
    }

    // Searches each move of the list for the other side. The winner
    // (`shortest`) keeps the shortest line found and asks the moves after
    // it for a shorter one; the loser keeps the longest, and fails as soon as
    // one reply escapes.
    int best_of(int d, int limit, const TriedList& moves, bool shortest) {
        int best = 0;
        for (int i = 0; i < moves.count; ++i) {
            const int room = (shortest && best > 0 ? best - 2 : limit) - 1;
            // The loser needs two plies to lose, the winner one to win.
            if (room < (shortest ? 2 : 1)) {
                if (best == 0) out_of_plies();
                break;
            }
            const Tried& m = moves.entries[i];
            make(m.x, m.y);
            const int n = shortest ? defend(d + 1, room) : attack(d + 1, room);
            e_.undo();
            if (budget_ <= 0) return 0;
            if (n == 0) {
                if (shortest) continue;
                return 0;
            }
            if (shortest ? best == 0 || n + 1 < best : n + 1 > best) {
                best = n + 1;
                record(d, m.x, m.y);
            }
        }
        return best;
    }

    // The winner's moves that make one open three or more (status 3 to 5),
    // in scan order, behind its fours.
    void add_threes(TriedList& moves) {
        const Area a = e_.area;
        for (int y = a.y_min; y <= a.y_max; ++y)
            for (int x = a.x_min; x <= a.x_max; ++x) {
                const Cell& c = e_.cells[x][y];
                const int s = c.status[e_.side];
                if (!near_empty(c) || s < STATUS_OPEN_THREE || s > STATUS_DOUBLE_THREE) continue;
                if (may_take(e_, x, y)) moves.add(x, y, s);
            }
    }

    // The loser's stones after which the winner has no open-four point:
    // only a cell on a four's line of every such point can change them all.
    void add_stops(TriedList& replies) {
        const int winner = e_.other;
        TriedList points;
        scan_status(e_, winner, STATUS_OPEN_FOUR, STATUS_OPEN_FOUR, [&](int x, int y) {
            points.add(x, y, 0);
            return points.count == MAX_TRIED;
        });
        if (points.count == 0) return;
        const Tried first = points.entries[0];
        const auto try_cell = [&](int x, int y) {
            if (e_.cells[x][y].state != EMPTY) return;
            for (int i = 0; i < replies.count; ++i)
                if (replies.entries[i].x == x && replies.entries[i].y == y) return;
            for (int i = 1; i < points.count; ++i)
                if (!can_stop(e_, x, y, points.entries[i].x, points.entries[i].y, winner)) return;
            if (!may_take(e_, x, y)) return;
            make(x, y);
            const bool stopped = e_.status_count[winner][STATUS_OPEN_FOUR] == 0;
            e_.undo();
            if (stopped) replies.add(x, y, 0);
        };
        try_cell(first.x, first.y);
        for (int d = 0; d < DIRECTIONS; ++d)
            if (four_line(e_, first.x, first.y, d, winner))
                for (int k = -RULE_REACH; k <= RULE_REACH; ++k)
                    if (k != 0) try_cell(first.x + k * DX[d], first.y + k * DY[d]);
    }

    // A lost side's move when it has no better: the first cell near the
    // stones that it may take.
    void add_any_near(TriedList& replies) {
        const Area a = e_.area;
        for (int y = a.y_min; y <= a.y_max; ++y)
            for (int x = a.x_min; x <= a.x_max; ++x)
                if (near_empty(e_.cells[x][y]) && may_take(e_, x, y)) {
                    replies.add(x, y, 0);
                    return;
                }
    }

    Engine& e_;
    std::int32_t& budget_;
    const bool heed_clock_;
    bool threes_ = false;
    bool at_limit_ = false;  // some node of this pass ran out of plies
    // Triangular, as the search's PV table: row d holds the line from depth
    // d in its entries d .. lengths_[d] - 1.
    std::int32_t rows_[MAX_PLY + 1][MAX_PLY + 1];
    int lengths_[MAX_PLY + 1] = {};
    std::int32_t line_[MAX_PLY] = {};
};

// Whether the line is legal from the position as it stands, every move on
// an empty cell its side may take, and ends at its first five, made by
// `winner`.
bool ends_in_five(Engine& e, const PvLine& line, int winner) {
    int made = 0;
    bool holds = line.length > 0;
    for (int i = 0; holds && i < line.length; ++i) {
        const int x = pv_move_x(line.moves[i]), y = pv_move_y(line.moves[i]);
        holds = playable_empty(e, x, y) && may_take(e, x, y) &&
                (e.cells[x][y].status[e.side] == STATUS_FIVE) == (i == line.length - 1);
        if (!holds) break;
        e.make(x, y);
        ++made;
    }
    holds = holds && e.other == winner;
    while (made-- > 0) e.undo();
    return holds;
}

}  // namespace

bool rebuild_forced_line(Engine& e, const PvLine& searched, std::int32_t& budget, PvLine& out, bool heed_clock) {
    if (!is_decided(searched.score) || searched.length <= 0) return false;
    const PositionGuard guard(e);
    const std::int32_t nodes = e.node_count;
    const int winner = searched.score > 0 ? e.side : e.other;

    // The search's first move is kept; where the forced line cannot start
    // right after it (a quiet move of the winner's), it starts after the
    // search's own line as far as it goes.
    PvLine line;
    Solver solver(e, budget, heed_clock);
    int played = 0;
    bool found = false;
    while (!found && played < searched.length && played < MAX_PLY - 1 && budget > 0) {
        const std::int32_t m = searched.moves[played];
        const int x = pv_move_x(m), y = pv_move_y(m);
        if (!playable_empty(e, x, y) || !may_take(e, x, y)) break;
        const bool five = e.cells[x][y].status[e.side] == STATUS_FIVE;
        line.moves[played] = m;
        e.make(x, y);
        ++played;
        if (five) {
            found = e.other == winner;
            line.length = played;
            break;
        }
        const int n = solver.solve(winner, MAX_PLY - played);
        if (n > 0) {
            std::copy(solver.line(), solver.line() + n, line.moves + played);
            line.length = played + n;
            found = true;
        }
    }
    for (; played > 0; --played) e.undo();
    found = found && ends_in_five(e, line, winner);
    e.node_count = nodes;
    if (!found) return false;
    line.score = winner == e.side ? WIN_SCORE - line.length : -WIN_SCORE + line.length;
    out = line;
    return true;
}

IterationReport ForcedLines::shown(Engine& e, const IterationReport& it) {
    if (it.line_count <= 0 || it.lines == nullptr) return it;
    std::int32_t budget = FORCED_LINE_BUDGET;
    const int count = std::min(it.line_count, MAX_PV_LINES);
    for (int i = 0; i < count; ++i) lines_[i] = line_of(e, it.lines[i], budget, true);
    IterationReport out = it;
    out.lines = lines_;
    out.line_count = count;
    out.score = lines_[0].score;
    out.pv = lines_[0].moves;
    out.pv_length = lines_[0].length;
    return out;
}

PvLine ForcedLines::shown_line(Engine& e, const PvLine& searched) {
    std::int32_t budget = FORCED_LINE_BUDGET;
    return line_of(e, searched, budget, false);
}

PvLine ForcedLines::line_of(Engine& e, const PvLine& searched, std::int32_t& budget, bool heed_clock) {
    if (!is_decided(searched.score) || searched.length <= 0) return searched;
    const std::int32_t move = searched.moves[0];
    for (int i = 0; i < kept_count_; ++i) {
        const Kept& k = kept_[i];
        if (k.move == move && k.score == searched.score) return k.found ? k.line : searched;
    }
    if (budget <= 0) return searched;
    const bool whole_budget = budget == FORCED_LINE_BUDGET;
    PvLine line;
    const bool found = rebuild_forced_line(e, searched, budget, line, heed_clock);
    // A rebuild cut short by a budget that earlier lines had shared, or by
    // the clock, is tried again with a budget of its own.
    if (!found && budget <= 0 && (!whole_budget || (heed_clock && search_interrupted(e)))) return searched;
    Kept& k = kept_[next_kept_];
    next_kept_ = (next_kept_ + 1) % KEPT;
    kept_count_ = std::max(kept_count_, next_kept_ == 0 ? KEPT : next_kept_);
    k = Kept{move, searched.score, found, found ? line : searched};
    return k.line;
}

}  // namespace vantrel
