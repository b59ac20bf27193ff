// The strong profile's parts that are not a search of their own: switching a
// session's engine between the profiles, the ordering memory (history and
// killer moves), the named parameters of the selective techniques. The
// searches ask `strong` where a technique applies; with the designed profile
// they search as designed.
#pragma once

#include "board/engine_object.h"
#include "board/pattern_tables.h"
#include "search/candidates.h"

namespace vantrel {

// Puts the engine under `profile`; a change of profile empties both tables,
// so that neither profile reads the other's results.
void set_profile(Engine& e, SearchProfile profile);

inline bool strong(const Engine& e) { return e.profile == SearchProfile::Strong; }

// Empties the ordering memory: done at the start of every search, so that a
// node-limited search repeats exactly.
void clear_ordering_memory(Engine& e);

// --- Ordering ----------------------------------------------------------------

// A history score is kept within +-HISTORY_LIMIT by a gravity update: each
// bonus pulls the entry toward its limit in proportion to the distance left.
inline constexpr int HISTORY_LIMIT = 8192;
// Cell priorities are multiplied by this before the history's share (at
// most HISTORY_LIMIT / HISTORY_DIVISOR) is added: the shapes keep their
// order, history and killers only order the moves of one priority.
inline constexpr int ORDER_SCALE = 64;
inline constexpr int HISTORY_DIVISOR = 256;
// A killer move's place: this many priority steps above its shape.
inline constexpr int KILLER_BONUS = 4;

// Whether a move is quiet: it makes no four or open three of the side to
// move and stops no four or three of the opponent. Only quiet moves are
// remembered in the history, reduced or pruned.
inline bool quiet_move(const Engine& e, int x, int y) {
    const Cell& c = e.cells[x][y];
    return c.status[e.side] < STATUS_OPEN_THREE && c.status[e.other] < STATUS_FOUR;
}

// Whether the opponent threatens something that every move must answer: a
// four (a five point) or an open three (an open-four point). No move of
// such a node is reduced or pruned.
inline bool under_threat(const Engine& e) {
    const std::int32_t* opp = e.status_count[e.other];
    return opp[STATUS_FIVE] > 0 || opp[STATUS_OPEN_FOUR] > 0;
}

// Reorders the list for the strong profile: shape priority first, then
// killers, then history, then the list's own order.
void order_by_memory(const Engine& e, CandidateList& list);

// A quiet move cut the node at `ply` off at `depth`: it becomes a killer and
// gains history; the quiet moves searched before it lose some.
void reward_cutoff(Engine& e, const CandidateList& list, int cut_index, int depth);

// --- The threat search ---------------------------------------------------------

// Nodes at plies below this ask the threat search whether the side to move
// wins by fours; deeper nodes ask the outcome check only. The designed search
// asks on more plies (THREAT_SEARCH_PLIES): at the node counts of a move in
// play those threat searches took most of its nodes, and the main search,
// given them, found more than they did.
inline constexpr int STRONG_THREAT_SEARCH_PLIES = 2;

// --- Forced replies ---------------------------------------------------------------

// Whether the node's one candidate is the reply to the opponent's five point:
// the strong profile searches it to the node's own depth, so that a sequence
// of fours costs the defender no depth.
inline bool forced_reply(const Engine& e, const CandidateList& list) {
    return list.count == 1 && e.status_count[e.other][STATUS_FIVE] > 0;
}

// Whether the opponent's threat at this node is a four-three point and
// nothing stronger: the list the candidates left holds every quiet move.
inline bool facing_four_three(const Engine& e) {
    const std::int32_t* opp = e.status_count[e.other];
    return opp[STATUS_FOUR_THREE] > 0 && opp[STATUS_FIVE] == 0 && opp[STATUS_OPEN_FOUR] == 0;
}

// Against the opponent's four-three points, keeps only the moves that may
// stop them: the points themselves, the empty cells along their lines that
// hold a three or a four, and the side's own fours (which gain the move).
// Leaves the list whole when nothing in it answers.
void cut_to_four_three_defences(const Engine& e, CandidateList& list);

// --- Aspiration windows -----------------------------------------------------------

// From this depth on, the root is searched within ASPIRATION_WINDOW of the
// last iteration's score first (an undecided one), the window doubling on
// the side where it fails.
inline constexpr int ASPIRATION_MIN_DEPTH = 5;
inline constexpr int ASPIRATION_WINDOW = 40;

// --- Reverse futility pruning ----------------------------------------------------

// A null-window node this shallow or shallower, not threatened, whose static
// evaluation stands above beta by FUTILITY_MARGIN a ply of depth left, is
// taken to hold beta: it answers its evaluation unsearched. The margin is in
// the evaluation's units (the fitted weights put 150 at about a 73% chance).
inline constexpr int FUTILITY_MAX_DEPTH = 3;
inline constexpr int FUTILITY_MARGIN = 40;

// --- Late-move reductions ------------------------------------------------------

// A cell's priority is at most 8 x 15 + 1; a candidate above it is the
// table move or the previous line's move, which are never reduced or pruned.
inline constexpr int MAX_CELL_PRIORITY = 121;
// Quiet moves from this one on (counting from 0) are searched reduced at
// nodes this deep or deeper, by a number of plies that grows with the
// logarithms of both: REDUCTION_BASE + ln(depth) ln(move) / REDUCTION_DIVISOR,
// a ply less at a principal node.
inline constexpr int REDUCTION_FIRST_MOVE = 3;
inline constexpr int REDUCTION_MIN_DEPTH = 3;
inline constexpr double REDUCTION_BASE = 0.5;
inline constexpr double REDUCTION_DIVISOR = 2.0;

// The reduction of the move at `index` of a node of `depth`, before the
// principal node's ply less.
int reduction(int depth, int index);

// --- Move-count pruning ---------------------------------------------------------

// At null-window nodes this shallow or shallower, quiet moves from
// PRUNING_BASE + PRUNING_SLOPE x depth^2 on (counting from 0) are skipped.
inline constexpr int PRUNING_MAX_DEPTH = 3;
inline constexpr int PRUNING_BASE = 6;
inline constexpr int PRUNING_SLOPE = 3;
inline constexpr int pruning_move_count(int depth) { return PRUNING_BASE + PRUNING_SLOPE * depth * depth; }
// The search asks once whether a move is late and quiet, counting from the
// first reduced move: every pruned move is one of those.
static_assert(PRUNING_BASE >= REDUCTION_FIRST_MOVE);

// Whether the candidate may be reduced or pruned at a node not under threat:
// a quiet move listed late, neither the table move nor the previous line's.
inline bool late_quiet_move(const Engine& e, const Candidate& c, int index, int first_late) {
    return index >= first_late && c.priority <= MAX_CELL_PRIORITY && quiet_move(e, c.x, c.y);
}

}  // namespace vantrel
