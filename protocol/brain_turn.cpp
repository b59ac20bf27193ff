// Carrying out a search request: the opening point, the full board, and the
// search of the kind asked for (the steps all kinds share are in
// request_steps.h).
#include "protocol/brain_turn.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "protocol/analysis_searches.h"
#include "protocol/book_at_root.h"
#include "protocol/reply_lines.h"
#include "protocol/request_steps.h"
#include "protocol/swap2_opening.h"
#include "search/forced_line.h"
#include "search/search_profiles.h"

namespace vantrel {
namespace {

std::string book_win_line(BoardPoint p, book::Label label) {
    return "MESSAGE book: " + point_text(p) + " is recorded as won (" + book::label_text(label) + ")";
}

// The brain's move: the chooser of a test, iterative deepening with as many
// lines as asked, or the search of a level of play below full strength.
void search_turn(const SearchRequest& r) {
    Engine& e = *r.game->engine;
    DeepeningOptions options = apply_limits(r);
    BoardPoint p;
    if (r.chooser && r.lines == 1) {
        p = (*r.chooser)(e);
    } else {
        options.lines = std::clamp(r.lines, 1, MAX_PV_LINES);
        const BookAdvice advice = r.root_book ? book_advice(*r.root_book, e, r.excluded) : BookAdvice{};
        if (advice.win && r.lines == 1) {
            r.reply(book_win_line(*advice.win, advice.win_label));
            place_and_answer(r, std::span(&*advice.win, 1));
            return;
        }
        options.excluded.insert(options.excluded.end(), advice.left_out.begin(), advice.left_out.end());
        options.first_move = advice.first;
        AnalysisReport report(r.reply, [&e, started = r.started_ms] { return clock_ms(e) - started; });
        // On the heap: a few kilobytes that would otherwise sit below every
        // ply of the search on the thread's stack.
        const auto forced = std::make_unique<ForcedLines>();
        report_iterations(r, options, &report, *forced);
        ProvedLines proved;
        if (r.record_book)
            options.on_iteration = [&proved, shown = std::move(options.on_iteration)](const IterationReport& it) {
                proved.take(it);
                shown(it);
            };
        const bool weakened = r.play_level < FULL_STRENGTH_LEVEL && r.lines == 1;
        const DeepeningReport found = weakened ? search_at_level(e, std::move(options), r.play_level)
                                               : iterative_deepening_report(e, options);
        if (r.analysis_lines && found.cut_depth > 0 && !found.fallback)
            report.cut_short(found.cut_depth, forced->shown_line(e, found.cut_line));
        record_search(r, proved, traits(e).safe_decided_scores, !r.excluded.empty() || advice.left_out_unproven);
        p = found.move;
    }
    place_and_answer(r, std::span(&p, 1));
}

}  // namespace

TurnBudget budget_turn(InfoSettings& info, std::int32_t move_number) {
    std::int32_t remembered = info.timeout_turn.load();
    const TurnBudget budget =
        turn_budget({move_number, remembered, info.manager_timeout_turn.load(), info.time_left.load()});
    // An INFO timeout_turn that came in since the read above wins over the
    // budget's write-back; it counts from the next turn on.
    if (budget.remember) info.timeout_turn.compare_exchange_strong(remembered, budget.remembered);
    return budget;
}

void report_iterations(const SearchRequest& r, DeepeningOptions& options, AnalysisReport* report,
                       ForcedLines& forced) {
    options.on_iteration = [&r, report, &forced](const IterationReport& searched) {
        const IterationReport it = forced.shown(*r.game->engine, searched);
        r.reply(search_info_line(it));
        if (r.analysis_lines) report->iteration(it);
    };
    if (r.analysis_lines)
        options.on_root_move = [report](Point move, bool searched) { report->root_move(move, searched); };
}

void run_search(const SearchRequest& r) {
    Game& g = *r.game;
    if (r.kind == SearchKind::Swap2) {
        answer_swap2(r);
        return;
    }
    if (r.kind == SearchKind::Turn && g.move_number() == 1) {
        // The opening needs no search: the centre of the board.
        const BoardPoint centre{g.board_width / 2, g.board_height / 2};
        place_and_answer(r, std::span(&centre, 1));
        return;
    }
    if (g.engine->move_count >= g.board_width * g.board_height) {
        r.reply(FULL_BOARD_REPLY);
        return;
    }
    switch (r.kind) {
        case SearchKind::Turn:
            search_turn(r);
            break;
        case SearchKind::BalanceOne:
        case SearchKind::BalanceTwo:
            answer_balance(r);
            break;
        case SearchKind::Defend:
            answer_defence(r);
            break;
        case SearchKind::Swap2:
            break;
    }
}

}  // namespace vantrel
