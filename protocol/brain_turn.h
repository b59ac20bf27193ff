// A search request carried out, as every front end runs it: the opening
// point on an empty board, otherwise the search the request asks for (the
// brain's move, at its level of play, its N best moves, a Swap2 answer, a
// balancing move, a defence) under the request's limits, then the answer
// placed on the game and written. It runs on whichever thread the front end
// gives it: the worker thread of the standard-input brain (worker.h), or the
// caller's own thread (same_thread_turns.h) in the browser build, the tests
// and the fuzzer. It knows the request and the game, not the interpreter.
#pragma once

#include <cstdint>

#include "protocol/info_settings.h"
#include "protocol/search_request.h"
#include "protocol/turn_budget.h"
#include "search/iterative_deepening.h"

namespace vantrel {

class AnalysisReport;
class ForcedLines;

// The budget of the brain's searched move number `move_number` from the
// INFO settings; writes the remembered value back into timeout_turn, as
// every budgeted search does.
TurnBudget budget_turn(InfoSettings& info, std::int32_t move_number);

// The search info line of every iteration, and its analysis lines unless
// show_detail 3 is off; decided lines shown whole through `forced`.
void report_iterations(const SearchRequest& r, DeepeningOptions& options, AnalysisReport* report,
                       ForcedLines& forced);

// Carries out the request; ends with its one answer line (or the error line
// of a full board).
void run_search(const SearchRequest& r);

}  // namespace vantrel
