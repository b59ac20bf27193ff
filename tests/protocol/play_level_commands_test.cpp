// INFO play_level through the interpreter: full strength (10, none, or a
// value outside 1 to 9) is the default play node for node; a level weakens
// the brain's own moves and leaves the analysis commands at full strength.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "search/play_level.h"
#include "session.h"

namespace vantrel::testing {
namespace {

// The positions the brain answers, stones x,y,c with c = 1 the brain's:
// quiet, sharp, and with the brain's own five point.
const char* const POSITIONS[] = {
    "7,7,2\n8,8,1\n8,6,2\n",
    "7,7,2\n6,8,1\n5,7,2\n4,7,1\n7,8,2\n7,6,1\n6,6,2\n5,5,1\n8,7,2\n6,9,1\n",
    "7,7,1\n0,0,2\n7,8,1\n0,2,2\n7,9,1\n1,1,2\n7,10,1\n14,14,2\n",
};

// The lines with what varies from run to run (speed and time) taken out.
Lines without_timings(const Lines& out) {
    Lines kept;
    for (std::string line : out) {
        const std::size_t from = line.find(" nps "), to = line.find(" pv");
        if (from != std::string::npos && to != std::string::npos && from < to) line.erase(from, to - from);
        kept.push_back(line);
    }
    return kept;
}

// What a session with `settings` answers to every position under a node
// limit: the brain's move after BOARD, or with `analysis` the GUI's
// position and that command.
Lines answers(const std::string& settings, const std::string& analysis = "") {
    InlineSession s(create_engine, MoveChooser{});
    s.send("INFO max_node 20000\n" + settings + "START 15\n");
    Lines out;
    for (const char* stones : POSITIONS) {
        const std::string commands = analysis.empty() ? "BOARD\n" + std::string(stones) + "DONE\n"
                                                      : "yxboard\n" + std::string(stones) + "done\n" + analysis;
        const Lines reply = s.send(commands);
        out.insert(out.end(), reply.begin(), reply.end());
    }
    return without_timings(out);
}

TEST(PlayLevelCommands, FullStrengthIsTheDefaultPlayNodeForNode) {
    const Lines plain = answers("");
    ASSERT_FALSE(plain.empty());
    for (const char* setting : {"INFO play_level 10\n", "INFO play_level 0\n", "INFO play_level 11\n",
                                "INFO play_level -3\n", "INFO play_level 2\nINFO play_level 10\n"})
        EXPECT_EQ(answers(setting), plain) << setting;
    // The weakest level searches its own depth.
    const Lines weakest = answers("INFO play_level 1\n");
    EXPECT_NE(weakest, plain);
    const std::string depth = "MESSAGE depth " + std::to_string(level_settings(WEAKEST_LEVEL).max_depth) + " ";
    EXPECT_TRUE(std::all_of(weakest.begin(), weakest.end(), [&](const std::string& line) {
        return !line.starts_with("MESSAGE") || line.starts_with(depth);
    }));
}

TEST(PlayLevelCommands, TheLevelIsTheBrainsMovesOnly) {
    InlineSession s;
    s.send("INFO play_level 3\nSTART 15\n");
    EXPECT_EQ(s.front.search_request(SearchKind::Turn).play_level, 3);
    for (SearchKind kind : {SearchKind::Swap2, SearchKind::BalanceOne, SearchKind::BalanceTwo, SearchKind::Defend})
        EXPECT_EQ(s.front.search_request(kind).play_level, FULL_STRENGTH_LEVEL);
    s.send("START 20\n");
    EXPECT_EQ(s.front.search_request(SearchKind::Turn).play_level, 3) << "the level stays for the next game";
    // The N best moves, even one, are the full search's.
    EXPECT_EQ(answers("INFO play_level 1\n", "yxnbest 1\n"), answers("", "yxnbest 1\n"));
}

}  // namespace
}  // namespace vantrel::testing
