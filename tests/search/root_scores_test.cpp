// Scores of chosen root moves and two-move sequences: a stone that makes
// five by the rule in force ends the sequence with its mover's win, whatever
// the search below would say; a stone that makes a line the rule does not
// count is searched like any other.
#include "search/root_scores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/evaluation.h"
#include "search_setup.h"
#include "support/position_setup.h"

namespace vantrel {
namespace {

using testing::engine_from_picture;

// O to move. (5, 1) makes an open exactly-five, (1, 3) six in a row, (3, 5)
// exactly five between two X stones; X has a five point at (4, 7).
// clang-format off
const std::vector<std::string> FIVES = {
    "...............",
    "...OO.OO.......",
    "...............",
    "O.OOOO.........",
    "...............",
    "XOO.OOX........",
    "...............",
    "XXXX...........",
    "...............",
    "X.X.X.X.X.X.X.X",
    "...............",
    "...............",
    "...............",
};
// clang-format on

Point at(int x, int y) { return {static_cast<std::uint8_t>(x + MARGIN), static_cast<std::uint8_t>(y + MARGIN)}; }

// Every sequence scored to FIRST_DEPTH with no deadline.
void score(Engine& e, std::vector<ScoredSequence>& sequences) {
    e.max_depth = FIRST_DEPTH;
    DeepeningOptions options;
    options.until_stopped = true;
    ASSERT_EQ(score_sequences(e, sequences, options), FIRST_DEPTH);
}

constexpr int WINS_AT_ONCE = WIN_SCORE - 1;

TEST(RootScores, AMoveThatMakesFiveByTheRuleWinsAtOnce) {
    struct Case {
        Rule rule;
        bool six_wins, blocked_five_wins;
    };
    // O is white in renju: five or more wins; in caro an overline wins
    // blocked or not, exactly five only when not blocked at both ends.
    const Case cases[] = {{Rule::FreeStyle, true, true},
                          {Rule::Standard, false, true},
                          {Rule::Renju, true, true},
                          {Rule::Caro, true, false},
                          {Rule::CaroExact, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(rule_name(c.rule));
        auto e = engine_from_picture(FIVES);
        e->set_rule(c.rule);
        std::vector<ScoredSequence> moves = {{{at(5, 1), {}}, 1}, {{at(1, 3), {}}, 1}, {{at(3, 5), {}}, 1}};
        score(*e, moves);
        EXPECT_EQ(moves[0].score, WINS_AT_ONCE) << "an open exactly-five wins under every rule";
        EXPECT_EQ(moves[1].score == WINS_AT_ONCE, c.six_wins) << moves[1].score;
        EXPECT_EQ(moves[2].score == WINS_AT_ONCE, c.blocked_five_wins) << moves[2].score;
        EXPECT_EQ(steady_score(moves[0]), WINS_AT_ONCE);
    }
}

// A pair is played only as far as its first five: the root side's five
// wins before the reply; the reply's five loses for the root side.
TEST(RootScores, APairEndsAtItsFirstFive) {
    for (const Rule rule : {Rule::FreeStyle, Rule::Standard, Rule::Renju, Rule::Caro, Rule::CaroExact}) {
        SCOPED_TRACE(rule_name(rule));
        auto e = engine_from_picture(FIVES);
        e->set_rule(rule);
        std::vector<ScoredSequence> pairs = {
            {{at(5, 1), at(4, 7)}, 2}, {{at(12, 12), at(4, 7)}, 2}, {{at(4, 7), at(12, 12)}, 2}};
        score(*e, pairs);
        EXPECT_EQ(pairs[0].score, WINS_AT_ONCE);
        EXPECT_EQ(pairs[1].score, -(WIN_SCORE - 2)) << "X's five answers the quiet move";
        EXPECT_GE(pairs[2].score, DECIDED_SCORE) << "X's five point blocked, O wins with (5, 1) after the reply";
        EXPECT_EQ(e->move_count, 27) << "every stone taken back";
    }
}

}  // namespace
}  // namespace vantrel
