// The real brain under the analysis GUI's sequences, every line read: the
// 3-best analysis with unlimited time, database queries arriving while it
// runs, and the stop; two analyses in a row under the GUI's own clock, each
// running until stopped; a new position sent in the middle of a search.
// Each search answers exactly one move line, and every other line is one the
// GUI reads (OK, the analysis lines, MESSAGE lines). Nothing here is timed:
// each test waits for what must come, with deadlines that only catch a hang,
// and an analysis is shown still running by an ABOUT answered before any
// move.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "protocol/reply_lines.h"
#include "support/brain_process.h"
#include "support/reply_checks.h"

namespace vantrel::testing {
namespace {

using namespace std::chrono_literals;

class EndToEndAnalysis : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(brain.start());
        for (const char* line : {"info show_detail 3", "info max_node -1", "info timeout_match 100000000",
                                 "info time_left 100000000", "info timeout_turn 2000000", "info max_depth 225"})
            brain.send(line);
    }

    void send_position() {
        for (const char* line : {"start 15", "yxboard", "7,7,1", "6,8,2", "done"}) brain.send(line);
    }

    // Sorts a line the GUI reads: a move (answered), OK (counted), or a
    // MESSAGE or analysis line; anything else fails the test.
    bool take(const std::string& line) {
        if (is_move(line, 15, 15)) {
            moves.push_back(line);
            return true;
        }
        if (line == "OK")
            ++oks;
        else
            EXPECT_TRUE(line.starts_with("MESSAGE ") || is_analysis_line(line)) << line;
        return false;
    }

    // Reads until a move line; false when none comes.
    bool read_move() {
        const auto deadline = Clock::now() + REPLY_WAIT;
        while (Clock::now() < deadline)
            if (const auto line = brain.read_line(100ms); line && take(*line)) return true;
        return false;
    }

    // Reads until the search has finished an iteration: it is running.
    void wait_for_an_iteration() {
        const auto deadline = Clock::now() + REPLY_WAIT;
        while (Clock::now() < deadline) {
            const auto line = brain.read_line(100ms);
            if (line && !take(*line) && line->starts_with(SEARCH_INFO_PREFIX)) return;
        }
        ADD_FAILURE() << "no iteration finished";
    }

    // Moves written up to an ABOUT sent now (its reply comes at once, also
    // during a search).
    std::size_t moves_by_about() {
        const auto lines = lines_before_about(brain);
        EXPECT_TRUE(lines.has_value()) << "no ABOUT reply";
        if (lines)
            for (const std::string& line : *lines) take(line);
        return moves.size();
    }

    BrainProcess brain;
    std::vector<std::string> moves;
    int oks = 0;
};

TEST_F(EndToEndAnalysis, ThreeBestUntilStoppedWithDatabaseQueriesMeanwhile) {
    send_position();
    brain.send("yxnbest 3");
    wait_for_an_iteration();
    for (const char* line : {"yxquerydatabaseallt", "7,7,1", "6,8,2", "done", "INFO time_left 100000000"})
        brain.send(line);
    EXPECT_EQ(moves_by_about(), 0u) << "the analysis runs on: queries do not stop it";
    brain.send("yxstop");
    ASSERT_TRUE(read_move());
    brain.send("yxstop");
    EXPECT_EQ(moves_by_about(), 1u) << "nothing when idle";
    EXPECT_EQ(oks, 1);
    brain.send("END");
    EXPECT_EQ(brain.wait_exit(EXIT_WAIT), 0);
}

// The GUI's unlimited time takes the time of every search off the time_left
// it sends next: the second analysis runs until stopped too.
TEST_F(EndToEndAnalysis, EveryAnalysisOfASessionRunsUntilStopped) {
    for (const char* time_left : {"100000000", "99995086", "1"}) {
        SCOPED_TRACE(time_left);
        brain.send(std::string("INFO time_left ") + time_left);
        send_position();
        brain.send("yxnbest 1");
        wait_for_an_iteration();
        const std::size_t before = moves.size();
        EXPECT_EQ(moves_by_about(), before) << "the analysis runs on";
        brain.send("yxstop");
        ASSERT_TRUE(read_move());
        EXPECT_EQ(moves_by_about(), before + 1);
    }
    brain.send("END");
    EXPECT_EQ(brain.wait_exit(EXIT_WAIT), 0);
}

TEST_F(EndToEndAnalysis, NewPositionDuringASearchGetsTheOldSearchsMoveFirst) {
    send_position();
    brain.send("yxnbest 2");
    wait_for_an_iteration();
    send_position();
    brain.send("yxnbest 1");
    // The first analysis's move, then the new position's OK.
    ASSERT_TRUE(read_move());
    EXPECT_EQ(oks, 1);
    wait_for_an_iteration();
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(moves_by_about(), 1u) << "the second analysis runs on";
    // END ends the second analysis after its move.
    brain.send("END");
    ASSERT_TRUE(read_move());
    EXPECT_EQ(brain.wait_exit(EXIT_WAIT), 0);
    while (const auto line = brain.read_line(100ms)) take(*line);
    EXPECT_EQ(moves.size(), 2u);
}

}  // namespace
}  // namespace vantrel::testing
