// The threads of the session: INFO thread_num read and clamped to what the
// machine offers, yxshowinfo's count, which searches may use several, and
// the worker's searches on several threads (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "protocol/analysis_commands.h"
#include "protocol/info_settings.h"
#include "protocol/reply_lines.h"
#include "session.h"

namespace vantrel::testing {
namespace {

// A machine of four hardware threads, whatever the test runs on.
constexpr int MACHINE_THREADS = 4;

TEST(ThreadSettings, ThreadNumIsClampedToTheMachineAndAClampSaidOnce) {
    struct Case {
        const char* line;
        int threads;
        bool notice;
    };
    for (const Case& c : {Case{"thread_num 3", 3, false}, Case{"thread_num 4", 4, false},
                          Case{"thread_num 1", 1, false}, Case{"thread_num 9", 4, true},
                          Case{"thread_num 0", 1, true}, Case{"thread_num -2", 1, true},
                          Case{"thread_num lots", 1, true}, Case{"THREAD_NUM 2", 2, false}}) {
        InfoSettings info;
        info.max_threads = MACHINE_THREADS;
        info.thread_num = 2;
        const InfoUpdate update = apply_info(info, c.line);
        EXPECT_EQ(info.thread_num.load(), c.threads) << c.line;
        EXPECT_EQ(!update.notice.empty(), c.notice) << c.line;
        if (c.notice) {
            EXPECT_TRUE(update.notice.starts_with("MESSAGE ")) << update.notice;
            EXPECT_NE(update.notice.find(std::to_string(c.threads)), std::string::npos) << update.notice;
        }
    }
    // A machine that reports no threads offers one.
    InfoSettings single;
    single.max_threads = 1;
    apply_info(single, "thread_num 8");
    EXPECT_EQ(single.thread_num.load(), 1);
    EXPECT_GE(hardware_threads(), 1);
}

TEST(ThreadSettings, TheSessionSaysItsThreadsAndWritesTheClampOnce) {
    InlineSession s;
    s.front.info.max_threads = MACHINE_THREADS;
    const Lines out = s.send("INFO thread_num 99\nINFO thread_num 2\nyxshowinfo\n");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[0].starts_with("MESSAGE ")) << out[0];
    EXPECT_EQ(out[1], std::string(MAX_THREADS_PREFIX) + std::to_string(MACHINE_THREADS));
    EXPECT_EQ(s.front.info.thread_num.load(), 2);
}

// Several threads for a strong search at full strength only: the designed
// profile, the levels of play and the Swap2 answer repeat exactly on one.
TEST(ThreadSettings, OnlyStrongSearchesAtFullStrengthTakeTheThreads) {
    InlineSession s;
    s.front.info.max_threads = MACHINE_THREADS;
    s.send("INFO thread_num 3\nSTART 15\n");
    EXPECT_EQ(s.front.search_request(SearchKind::Turn).threads, 3);
    EXPECT_EQ(s.front.search_request(SearchKind::Defend).threads, 3);
    EXPECT_EQ(s.front.search_request(SearchKind::BalanceTwo).threads, 3);
    EXPECT_EQ(s.front.search_request(SearchKind::Swap2).threads, 1);
    s.send("INFO play_level 5\n");
    EXPECT_EQ(s.front.search_request(SearchKind::Turn).threads, 1);
    EXPECT_EQ(s.front.search_request(SearchKind::Defend).threads, 3) << "a level is the brain's own moves'";
    s.send("INFO play_level 0\nINFO search_profile designed\n");
    EXPECT_EQ(s.front.search_request(SearchKind::Turn).threads, 1);
}

// Pondering likewise: strong turns at full strength under a budget only.
TEST(ThreadSettings, OnlyStrongTurnsAtFullStrengthArePonderedAfter) {
    InlineSession s;
    s.send("INFO timeout_turn 1000\nSTART 15\n");
    EXPECT_FALSE(s.front.search_request(SearchKind::Turn).ponder) << "never unasked";
    s.send("INFO pondering 1\n");
    EXPECT_TRUE(s.front.search_request(SearchKind::Turn).ponder);
    EXPECT_FALSE(s.front.search_request(SearchKind::Defend).ponder);
    EXPECT_FALSE(s.front.search_request(SearchKind::Swap2).ponder);
    s.send("INFO play_level 3\n");
    EXPECT_FALSE(s.front.search_request(SearchKind::Turn).ponder);
    s.send("INFO play_level 0\nINFO search_profile designed\n");
    EXPECT_FALSE(s.front.search_request(SearchKind::Turn).ponder);
    s.send("INFO search_profile strong\nINFO timeout_turn 2000000\nINFO timeout_match 100000000\n");
    EXPECT_FALSE(s.front.search_request(SearchKind::Turn).ponder) << "an analysis runs until stopped";
}

class ThreadedBrain : public Session {
public:
    ThreadedBrain() : Session(create_engine, MoveChooser{}) { front.info.max_threads = MACHINE_THREADS; }
    Worker worker{front};
};

bool is_move(const std::string& line) {
    int x = 0, y = 0;
    char tail = 0;
    return std::sscanf(line.c_str(), "%d,%d%c", &x, &y, &tail) == 2;
}

// Node-limited searches on 2, then 1, then 4 threads, and an analysis of
// several lines: the helpers are made, dropped and made again between
// searches, and every search answers one move on an empty cell.
TEST(WorkerThreads, SearchesOnSeveralThreadsAnswerOneMoveEach) {
    ThreadedBrain s;
    s.send("INFO max_node 20000\nINFO thread_num 2\nSTART 15\nBOARD\n7,7,2\n8,8,1\n7,8,2\ndone\n");
    s.front.wait_worker();
    for (const char* step : {"1\nTURN 0,0\n", "4\nTURN 14,14\n"}) {
        s.send(std::string("INFO thread_num ") + step);
        s.front.wait_worker();
    }
    s.send("yxnbest 2\nyxsearchdefend\n");
    s.front.wait_worker();
    Lines moves;
    for (const std::string& line : split_lines(s.output()))
        if (!line.starts_with("MESSAGE") && line != "OK") moves.push_back(line);
    ASSERT_EQ(moves.size(), 5u) << s.output();
    for (const std::string& m : moves) EXPECT_TRUE(is_move(m)) << m;
    // The board's stones: three, the brain's three answers and the
    // opponent's two, the analysis answer placed, and the defence's.
    EXPECT_EQ(s.front.game.engine->move_count, 3 + 1 + 2 * 2 + 1 + 1);
}

}  // namespace
}  // namespace vantrel::testing
