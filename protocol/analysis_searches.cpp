// Balance and defence: root moves (or move pairs) listed, scored by
// score_sequences iteration after iteration, and the answer chosen from the
// deepest finished iteration's steady scores.
#include "protocol/analysis_searches.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "protocol/reply_lines.h"
#include "protocol/request_steps.h"
#include "search/candidates.h"
#include "search/fallback_move.h"
#include "search/root_scores.h"
#include "search/threat_search.h"

namespace vantrel {
namespace {

// Where a root's moves come from, and whether those that make five count.
enum class Listed { Candidates, NearCells };
enum class Fives { Kept, LeftOut };

// The root moves the search would try, best first, without those left out
// (and the moves that make five, when they are): the root's moves
// (list_root_moves), else every cell near a stone, however many, else the
// fallback point (the centre of an empty board). At most `limit`; never
// black's foul in renju.
std::vector<Point> root_moves(Engine& e, const DeepeningOptions& o, Listed listed, int limit, Fives fives) {
    std::vector<Point> moves;
    RootMoveList list;
    const auto take = [&] {
        for (int i = 0; i < list.count && static_cast<int>(moves.size()) < limit; ++i) {
            const Point m{static_cast<std::uint8_t>(list.entries[i].x), static_cast<std::uint8_t>(list.entries[i].y)};
            if (!contains(o.excluded, m) && (fives == Fives::Kept || !makes_five(e, m))) moves.push_back(m);
        }
    };
    list_root_moves(e, list, listed == Listed::NearCells);
    take();
    // Candidates all left out, or cut down to a five point once fives are:
    // the near cells stand in, ordered by the candidates' priority, so that
    // a short list takes the cells where the play is, not the top rows.
    if (moves.empty() && listed == Listed::Candidates) {
        list_near_cells(e, list);
        for (int i = 0; i < list.count; ++i)
            list.entries[i].priority = cell_priority(e, list.entries[i].x, list.entries[i].y);
        std::stable_sort(list.entries, list.entries + list.count,
                         [](const Candidate& a, const Candidate& b) { return compare_candidates(a, b) < 0; });
        take();
    }
    if (moves.empty()) {
        const Point p = fallback_move(e);
        if (p.x != 0) moves.push_back(p);
    }
    return moves;
}

BoardPoint protocol_point(Point p) { return {p.x - MARGIN, p.y - MARGIN}; }

// The search info line of a scoring iteration: the chosen sequence as its line.
void report(const SearchRequest& r, const Engine& e, int depth, const ScoredSequence& chosen) {
    std::int32_t pv[2];
    for (int m = 0; m < chosen.count; ++m) pv[m] = pv_move(chosen.moves[m].x, chosen.moves[m].y);
    IterationReport it{depth, chosen.score, searched_nodes(e), clock_ms(e) - r.started_ms, pv, chosen.count};
    r.reply(search_info_line(it));
    if (r.analysis_lines) r.reply(realtime_line(Realtime::Best, protocol_point(chosen.moves[0])));
}

}  // namespace

void answer_balance(const SearchRequest& r) {
    Engine& e = *r.game->engine;
    const DeepeningOptions options = apply_limits(r);
    std::vector<ScoredSequence> sequences;
    // A stone that makes five ends the game: a move or pair with one leaves
    // no position to balance, and is never listed.
    const auto moves = [&](int limit) { return root_moves(e, options, Listed::Candidates, limit, Fives::LeftOut); };
    if (r.kind == SearchKind::BalanceOne) {
        for (const Point m : moves(MAX_ROOT_MOVES)) sequences.push_back({{m, {}}, 1});
    } else {
        for (const Point m : moves(BALANCE_TWO_MOVES)) {
            e.make(m.x, m.y);
            for (const Point reply : moves(BALANCE_TWO_MOVES)) sequences.push_back({{m, reply}, 2});
            e.undo();
        }
    }
    const auto closest = [&] {
        return std::min_element(sequences.begin(), sequences.end(), [&](const auto& a, const auto& b) {
            return std::abs(steady_score(a) - r.target) < std::abs(steady_score(b) - r.target);
        });
    };
    score_sequences(e, sequences, options, [&](int depth) { report(r, e, depth, *closest()); });
    std::vector<BoardPoint> answer;
    if (!sequences.empty()) {
        const ScoredSequence& chosen = *closest();
        for (int m = 0; m < chosen.count; ++m) answer.push_back(protocol_point(chosen.moves[m]));
    } else {
        answer.push_back({-1, -1});
    }
    place_and_answer(r, answer);
}

void answer_defence(const SearchRequest& r) {
    Engine& e = *r.game->engine;
    const DeepeningOptions options = apply_limits(r);
    std::vector<ScoredSequence> sequences;
    std::vector<bool> named;
    // A move that makes five has won. One after which the opponent wins by
    // fours is refuted before any search, and stays last until the search
    // scores it.
    start_clock(e, options, options.started_ms.value_or(clock_ms(e)));
    for (const Point m : root_moves(e, options, Listed::NearCells, MAX_ROOT_MOVES, Fives::Kept)) {
        const bool five = makes_five(e, m);
        bool lost = false;
        if (!five) {
            e.make(m.x, m.y);
            e.threat_budget = THREAT_BUDGET;
            lost = threat_search(e) > 0;
            e.undo();
        }
        if (lost) r.reply(realtime_line(Realtime::Lose, protocol_point(m)));
        const int score = five ? WIN_SCORE - 1 : lost ? -WIN_SCORE : 0;
        sequences.push_back({{m, {}}, 1, score, score});
        named.push_back(lost);
    }
    const auto best = [&] {
        return std::max_element(sequences.begin(), sequences.end(),
                                [](const auto& a, const auto& b) { return steady_score(a) < steady_score(b); });
    };
    score_sequences(e, sequences, options, [&](int depth) {
        for (std::size_t i = 0; i < sequences.size(); ++i)
            if (!named[i] && sequences[i].score <= -DECIDED_SCORE) {
                named[i] = true;
                r.reply(realtime_line(Realtime::Lose, protocol_point(sequences[i].moves[0])));
            }
        report(r, e, depth, *best());
    });
    BoardPoint answer{-1, -1};
    if (!sequences.empty()) answer = protocol_point(best()->moves[0]);
    place_and_answer(r, std::span(&answer, 1));
}

}  // namespace vantrel
