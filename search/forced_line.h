// The whole forced line behind a decided score, for the lines a search
// shows. The principal-variation search proves a win or a loss without
// keeping the line that proves it (the threat search answers a length, and
// the table keeps one move a position), so a decided line is rebuilt after
// the search by a small search of its own from the root: the winner's fours
// and threes that keep the win, the shortest first, and the loser's longest
// resistance. It runs only where lines are reported, under a node budget,
// and leaves the engine exactly as it found it, counters included, so the
// next iteration searches as if it had never run.
#pragma once

#include <cstdint>

#include "board/engine_object.h"
#include "search/iterative_deepening.h"

namespace vantrel {

// Moves the rebuilding of one iteration's lines may make: enough for a line
// of a dozen plies that needs threes, tens of milliseconds at most, once per
// line of a search.
inline constexpr std::int32_t FORCED_LINE_BUDGET = 30000;

// The forced line of a decided line `searched` (its first move kept, as that
// is the move the search chose), into `out`: legal moves from the root,
// alternating, the last of them the winner's five, and its score the one
// that line gives (the five on ply n: WIN_SCORE - n for the side to move,
// -WIN_SCORE + n against it). False, with `out` untouched, when the line is
// not decided, or no forced line was found within `budget`, which each move
// made counts down; with `heed_clock`, the search's deadline or a stop
// request spends it at once, so that reporting never holds up a turn. The
// position and every counter of the engine are as they were on return.
bool rebuild_forced_line(Engine& e, const PvLine& searched, std::int32_t& budget, PvLine& out,
                         bool heed_clock = false);

// The lines of one search as they are shown: each decided line replaced by
// its forced line, the rest as the search gave them. A line is rebuilt once
// per search (found or not, the answer is kept for its first move and
// score), the lines of an iteration share FORCED_LINE_BUDGET, and a line the
// budget did not reach is tried again after the next iteration.
class ForcedLines {
public:
    // The iteration as it is shown, while the search goes on: the rebuild
    // heeds its clock. The lines live in this object until the next call.
    IterationReport shown(Engine& e, const IterationReport& it);

    // One line as it is shown once the search has ended, rebuilt under a
    // budget of its own.
    PvLine shown_line(Engine& e, const PvLine& searched);

private:
    // Rebuilt lines, by first move and score; fixed room, oldest overwritten.
    static constexpr int KEPT = 2 * MAX_PV_LINES;
    struct Kept {
        std::int32_t move = 0;
        int score = 0;
        bool found = false;
        PvLine line;
    };
    PvLine line_of(Engine& e, const PvLine& searched, std::int32_t& budget, bool heed_clock);

    Kept kept_[KEPT];
    int kept_count_ = 0;
    int next_kept_ = 0;
    PvLine lines_[MAX_PV_LINES];
};

}  // namespace vantrel
