// SWAP2BOARD through the command interpreter: each request's form of
// answer, on free points, from the real search on a short budget, and the
// requests refused.
#include "protocol/command_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "board/pattern_tables.h"
#include "protocol/turn_budget.h"
#include "search/iterative_deepening.h"
#include "session.h"

namespace vantrel::testing {
namespace {

// ---------------------------------------------------------------- SWAP2BOARD

// The points of a reply "x,y x,y ...".
std::vector<BoardPoint> points_of(const std::string& reply) {
    std::vector<BoardPoint> points;
    std::istringstream in(reply);
    for (std::string word; in >> word;) {
        BoardPoint p;
        char tail = 0;
        EXPECT_EQ(std::sscanf(word.c_str(), "%d,%d%c", &p.x, &p.y, &tail), 2) << reply;
        points.push_back(p);
    }
    return points;
}

// Swap2 decisions from the real search on a short budget: positions whose
// score leaves no doubt for the colour choices, and an even opening. The
// decision depends on the depth reached in the budget, which the sanitizers
// cut many times over: there any form allowed for the request is taken, and
// its points are checked alike.
TEST(CommandInterpreterSwap2, EachRequestGetsItsFormOfAnswerOnFreePoints) {
    const bool exact_decisions = std::getenv("VANTREL_SANITIZER_BUILD") == nullptr;
    struct Case {
        const char* stones;  // black first
        int points;          // 0: SWAP
    };
    const Case cases[] = {
        {"7,7\n0,0\n8,7\n", 0},               // black's two stones joined, white far off: take black
        {"0,0\n7,7\n14,14\n", 1},             // black in two corners, white in the centre: stay white
        {"7,7\n7,6\n8,8\n", 2},               // even: the 4th and 5th stones, the colour to the opponent
        {"7,7\n7,6\n8,8\n6,8\n9,9\n", 0},     // black's open three: take black
        {"0,0\n7,7\n14,14\n7,8\n14,0\n", 1},  // white's two joined stones in the centre: stay white
        {"", 3},                              // the opening: black, white, black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stones);
        InlineSession s;
        // The designed search's decisions.
        s.send("INFO search_profile designed\nINFO timeout_turn 700\nSTART 15\n");
        const Lines out = s.send("SWAP2BOARD\n" + std::string(c.stones) + "DONE\n");
        const int listed = static_cast<int>(std::count(c.stones, c.stones + std::strlen(c.stones), '\n'));
        ASSERT_EQ(out.size(), 1u);
        const int points_given = out[0] == "SWAP" ? 0 : static_cast<int>(points_of(out[0]).size());
        if (!exact_decisions) {
            const bool allowed = listed == 0   ? points_given == 3
                                 : listed == 3 ? points_given <= 2
                                               : points_given <= 1;
            EXPECT_TRUE(allowed) << out[0];
        }
        const int expected = exact_decisions ? c.points : points_given;
        if (expected == 0) {
            EXPECT_EQ(out[0], "SWAP");
            EXPECT_EQ(s.front.game.brain_side, 0);
            EXPECT_EQ(s.front.game.engine->move_count, listed);
            continue;
        }
        const std::vector<BoardPoint> points = points_of(out[0]);
        ASSERT_EQ(static_cast<int>(points.size()), expected) << out[0];
        // Each point was free: the engine holds it now, in the colour of its
        // place in the order of play.
        ASSERT_EQ(s.front.game.engine->move_count, listed + expected);
        for (int i = 0; i < expected; ++i) {
            const Point h = s.front.game.engine->history[listed + i];
            EXPECT_EQ(h.x - MARGIN, points[i].x);
            EXPECT_EQ(h.y - MARGIN, points[i].y);
            EXPECT_EQ(s.state(points[i].x, points[i].y), (listed + i) % 2);
        }
        EXPECT_EQ(s.front.game.move_number(), listed + expected + 1);
        // A BOARD that follows holds nothing of the opening but its own.
        EXPECT_EQ(s.send("BOARD\n0,1,2\ndone\n"), Lines{"0,0"});
        EXPECT_EQ(s.front.game.engine->move_count, 2);
    }
}

TEST(CommandInterpreterSwap2, BadRequestsAreRefusedAndChangeNothing) {
    InlineSession s;
    s.send("INFO timeout_turn 700\nSTART 15\nTURN 7,7\n");
    // Counts without an answer, and lines that end the block early (the line
    // after them is a command again).
    for (const std::string block : {"7,7\n8,8\nDONE", "7,7\n8,8\n9,9\n1,1\nDONE", "1,1\n2,2\n3,3\n4,4\n5,5\n6,6\nDONE",
                                    "7,7\n7,7", "15,0", "7,7\nx"}) {
        SCOPED_TRACE(block);
        const Lines out = s.send("SWAP2BOARD\n" + block + "\nABOUT\n");
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].rfind("ERROR", 0), 0u) << out[0];
        EXPECT_EQ(out[1], ABOUT_REPLY);
        EXPECT_EQ(s.front.game.engine->move_count, 2);
        EXPECT_EQ(s.state(7, 7), 0);
    }
}

}  // namespace
}  // namespace vantrel::testing
