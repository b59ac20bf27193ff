// Thinking on the opponent's time: the ponder search writes nothing, the
// expected stone lets it go on as the turn's search, any other stone stops
// it for a search of the real position, the commands about the real game
// are answered while it runs, and START, END and YXSTOP end it. Run under
// ThreadSanitizer in CI with the other worker tests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "protocol/reply_lines.h"
#include "search/iterative_deepening.h"
#include "session.h"

namespace vantrel::testing {
namespace {

using namespace std::chrono_literals;

class PonderingBrain : public Session {
public:
    PonderingBrain() : Session(create_engine, MoveChooser{}) {}
    Worker worker{front};
};

// Waits for what must happen; the deadline only catches a hang.
bool eventually(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

constexpr const char* GAME =
    "INFO pondering 1\nINFO timeout_turn 500\nSTART 15\nBOARD\n7,7,2\ndone\n";

bool is_move(const std::string& line) {
    int x = 0, y = 0;
    char tail = 0;
    return std::sscanf(line.c_str(), "%d,%d%c", &x, &y, &tail) == 2;
}

Lines moves_in(const std::string& text) {
    Lines moves;
    for (const std::string& line : split_lines(text))
        if (is_move(line)) moves.push_back(line);
    return moves;
}

// The brain has answered and ponders; its ponder search has finished two
// iterations, whose lines it held back.
void answer_and_ponder(PonderingBrain& s) {
    s.send(GAME);
    ASSERT_TRUE(eventually([&] { return moves_in(s.output()).size() == 1; }));
    ASSERT_TRUE(eventually([&] { return s.worker.pondering().lines_held_back() >= 2; }));
    EXPECT_TRUE(s.worker.is_pondering());
}

std::optional<BoardPoint> expected_reply(PonderingBrain& s) {
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            if (s.worker.ponder_expects({x, y})) return BoardPoint{x, y};
    return std::nullopt;
}

TEST(WorkerPondering, NothingIsWrittenAndTheExpectedStoneContinuesTheSearch) {
    PonderingBrain s;
    answer_and_ponder(s);
    const std::string before = s.output();
    const int held_back = s.worker.pondering().lines_held_back();
    ASSERT_TRUE(eventually([&] { return s.worker.pondering().lines_held_back() > held_back; }));
    EXPECT_EQ(s.output(), before) << "a ponder search writes nothing";

    const auto reply = expected_reply(s);
    ASSERT_TRUE(reply);
    const int finished = FIRST_DEPTH + s.worker.pondering().lines_held_back() - 1;
    s.send("TURN " + std::to_string(reply->x) + "," + std::to_string(reply->y) + "\n");
    s.front.wait_worker();
    EXPECT_EQ(s.worker.pondering().hits(), 1);
    const std::string after = s.output().substr(before.size());
    ASSERT_EQ(moves_in(after).size(), 1u) << after;
    // The search went on: no iteration it had finished is written again.
    for (const std::string& line : split_lines(after)) {
        if (line.starts_with(SEARCH_INFO_PREFIX)) {
            EXPECT_GT(std::atoi(line.c_str() + SEARCH_INFO_PREFIX.size()), finished) << line;
        }
    }
    EXPECT_EQ(s.front.game.engine->move_count, 4);
    EXPECT_EQ(s.front.game.engine->cell(reply->x + MARGIN, reply->y + MARGIN).state, 1 - s.front.game.brain_side);
}

TEST(WorkerPondering, AnotherStoneStopsItAndTheRealPositionIsSearched) {
    PonderingBrain s;
    answer_and_ponder(s);
    const auto reply = expected_reply(s);
    ASSERT_TRUE(reply);
    const BoardPoint other = reply->x == 0 && reply->y == 0 ? BoardPoint{14, 14} : BoardPoint{0, 0};
    const std::size_t before = s.output().size();
    s.send("TURN " + std::to_string(other.x) + "," + std::to_string(other.y) + "\n");
    s.front.wait_worker();
    EXPECT_EQ(s.worker.pondering().hits(), 0);
    const Lines answer = moves_in(s.output().substr(before));
    ASSERT_EQ(answer.size(), 1u);
    Engine& e = *s.front.game.engine;
    EXPECT_EQ(e.move_count, 4);
    EXPECT_EQ(e.cell(other.x + MARGIN, other.y + MARGIN).state, 1 - s.front.game.brain_side);
    const Point last = e.history[e.move_count - 1];
    EXPECT_EQ(answer[0], std::to_string(last.x - MARGIN) + "," + std::to_string(last.y - MARGIN));
    EXPECT_EQ(e.cell(last.x, last.y).state, s.front.game.brain_side);
}

TEST(WorkerPondering, TheForbiddenPointsAreAnsweredWhileItPonders) {
    PonderingBrain s;
    s.send("INFO rule 4\n");
    answer_and_ponder(s);
    const std::size_t before = s.output().size();
    s.send("yxshowforbid\n");
    EXPECT_TRUE(s.output().substr(before).starts_with("FORBID")) << s.output().substr(before);
    EXPECT_TRUE(s.worker.is_pondering()) << "the ponder search goes on";
}

TEST(WorkerPondering, StartEndAndStopEndItWithoutAMove) {
    {
        PonderingBrain s;
        answer_and_ponder(s);
        EXPECT_EQ(s.send("START 15\n"), (Lines{"OK"}));
        EXPECT_FALSE(s.worker.is_pondering());
    }
    {
        PonderingBrain s;
        answer_and_ponder(s);
        const std::string before = s.output();
        s.send("YXSTOP\n");
        EXPECT_TRUE(eventually([&] { return !s.worker.is_pondering(); }));
        EXPECT_EQ(s.output(), before);
    }
    {
        PonderingBrain s;
        answer_and_ponder(s);
        const std::string before = s.output();
        s.send("END\n");
        EXPECT_EQ(s.last_flow, Flow::End);
        s.front.wait_worker();
        EXPECT_EQ(s.output(), before);
    }
}

TEST(WorkerPondering, NeverUnasked) {
    PonderingBrain s;
    s.send("INFO timeout_turn 300\nSTART 15\nBOARD\n7,7,2\n8,8,1\n7,8,2\ndone\n");
    s.front.wait_worker();
    EXPECT_EQ(s.worker.pondering().searches(), 0);
    EXPECT_EQ(moves_in(s.output()).size(), 1u);
}

}  // namespace
}  // namespace vantrel::testing
