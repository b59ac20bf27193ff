// vantrel-eval-features: replays games and prints, for their quiet positions,
// the features of the evaluation's linear form for the side to move, with
// the game's result from its view; the tuner (bench/tune_evaluation.py)
// fits the weights to them. A position is quiet when nothing is decided
// (the outcome check finds nothing) and no four is pending (no five point
// and no open-four point for either side): there the evaluation is exactly
// its linear form, and the result depends on more than the next few moves.
//
// Usage: vantrel-eval-features RULE SIZE [--all] [--cell-pairs] < games > positions
//   RULE: freestyle, standard, renju, caro or caro-exact; SIZE: 5..32.
//   Each input line is a game: an id, black's score (0, 0.5 or 1), the
//   number of opening moves to skip, then its moves as x y pairs in
//   protocol coordinates. --all prints every undecided position, pending
//   fours included (for checking the linear form, not for fitting).
//   --cell-pairs appends, for each pair of statuses (own, opponent) in
//   2..8, the number of near empty cells (area_scan.h) with that pair: a
//   trial feature of how both players' shapes meet at a cell, which the
//   evaluation does not use (bench/tuning/cell_pair_experiment.py).
// Output: a header line naming the columns, then one line per position:
//   the game's id, the ply, the colour to move, whether the opponent has a
//   five point, the status counts 1..10 of the side to move and of the
//   opponent, the two stone scores, evaluate() under the designed and under
//   the strong profile, and the result for the side to move.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/engine_object.h"
#include "board/pattern_tables.h"
#include "board/rule_tables.h"
#include "bench/rule_words.h"
#include "search/area_scan.h"
#include "search/evaluation.h"
#include "search/outcome_check.h"

using namespace vantrel;

namespace {

// The statuses the cell-pair columns cover, for each player.
constexpr int PAIR_LOW = STATUS_OPEN_TWO;
constexpr int PAIR_HIGH = STATUS_FOUR_THREE;
constexpr int PAIR_SPAN = PAIR_HIGH - PAIR_LOW + 1;

bool pending_four(const Engine& e) {
    for (int p = 0; p < PLAYERS; ++p)
        if (e.status_count[p][STATUS_FIVE] > 0 || e.status_count[p][STATUS_OPEN_FOUR] > 0) return true;
    return false;
}

void print_header(bool cell_pairs) {
    std::printf("game ply black_to_move blocking");
    for (const char* who : {"own", "opp"})
        for (int s = 1; s < STATUS_COUNT; ++s) std::printf(" %s%d", who, s);
    std::printf(" own_stone opp_stone eval_designed eval_strong result");
    if (cell_pairs)
        for (int own = PAIR_LOW; own <= PAIR_HIGH; ++own)
            for (int opp = PAIR_LOW; opp <= PAIR_HIGH; ++opp) std::printf(" pair%d_%d", own, opp);
    std::printf("\n");
}

// The near empty cells per (own, opponent) status pair, side to move first.
void print_cell_pairs(const Engine& e) {
    int counts[PAIR_SPAN][PAIR_SPAN] = {};
    for (int x = MARGIN; x < e.board_width + MARGIN; ++x)
        for (int y = MARGIN; y < e.board_height + MARGIN; ++y) {
            const Cell& c = e.cell(x, y);
            if (!near_empty(c)) continue;
            const int own = c.status[e.side], opp = c.status[e.other];
            if (own >= PAIR_LOW && own <= PAIR_HIGH && opp >= PAIR_LOW && opp <= PAIR_HIGH)
                ++counts[own - PAIR_LOW][opp - PAIR_LOW];
        }
    for (const auto& row : counts)
        for (const int n : row) std::printf(" %d", n);
}

void print_position(Engine& e, const std::string& id, double black_score, bool cell_pairs) {
    int stones[PLAYERS];
    stone_scores(e, stones);
    std::printf("%s %d %d %d", id.c_str(), e.move_count, e.side == BLACK ? 1 : 0,
                e.status_count[e.other][STATUS_FIVE] >= 1 ? 1 : 0);
    for (const int p : {e.side, e.other})
        for (int s = 1; s < STATUS_COUNT; ++s) std::printf(" %d", e.status_count[p][s]);
    const SearchProfile kept = e.profile;
    e.profile = SearchProfile::Designed;
    const int designed = evaluate(e);
    e.profile = SearchProfile::Strong;
    const int tuned = evaluate(e);
    e.profile = kept;
    const double result = e.side == BLACK ? black_score : 1.0 - black_score;
    std::printf(" %d %d %d %d %g", stones[e.side], stones[e.other], designed, tuned, result);
    if (cell_pairs) print_cell_pairs(e);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    Rule rule;
    const int size = argc >= 3 ? std::atoi(argv[2]) : 0;
    bool all = false, cell_pairs = false, known = true;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all") == 0)
            all = true;
        else if (std::strcmp(argv[i], "--cell-pairs") == 0)
            cell_pairs = true;
        else
            known = false;
    }
    if (argc < 3 || !known || !bench::rule_of_word(argv[1], rule) || size < 5 || size > 32) {
        std::fprintf(stderr,
                     "usage: vantrel-eval-features freestyle|standard|renju|caro|caro-exact SIZE [--all] "
                     "[--cell-pairs]\n");
        return 2;
    }
    build_tables();
    auto e = std::make_unique<Engine>();
    e->set_rule(rule);
    print_header(cell_pairs);

    std::string line;
    int line_number = 0;
    while (std::getline(std::cin, line)) {
        ++line_number;
        std::istringstream in(line);
        std::string id;
        double black_score = 0;
        int skip = 0;
        if (!(in >> id >> black_score >> skip)) continue;
        std::vector<std::pair<int, int>> moves;
        int x, y;
        while (in >> x >> y) moves.emplace_back(x, y);
        e->reset(size);
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const auto [mx, my] = moves[i];
            if (mx < 0 || my < 0 || mx >= size || my >= size || e->cell(mx + MARGIN, my + MARGIN).state != EMPTY) {
                std::fprintf(stderr, "line %d: move %zu is no free point of the board\n", line_number, i + 1);
                return 1;
            }
            if (static_cast<int>(i) >= skip && outcome_check(*e) == 0 && (all || !pending_four(*e)))
                print_position(*e, id, black_score, cell_pairs);
            e->move(mx, my);
        }
    }
    return 0;
}
