// The real pbrain-vantrel driven through pipes: what only the whole process
// shows. A short game by hand, input arriving in pieces, CR LF, very long
// lines, random bytes, and reply times against the manager's limits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/brain_process.h"
#include "support/reply_checks.h"

namespace vantrel::testing {
namespace {

using namespace std::chrono_literals;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(brain.start()) << brain_path(); }

    std::string line() { return brain.read_reply(REPLY_WAIT).value_or("<no reply>"); }

    // Ends the brain with END and checks that it exits cleanly with nothing
    // more to say.
    void finish() {
        brain.send("END");
        EXPECT_EQ(brain.wait_exit(EXIT_WAIT), 0);
        EXPECT_EQ(brain.read_line(100ms), std::nullopt);
        EXPECT_TRUE(brain.output_ended());
    }

    BrainProcess brain;
};

// The first steps of a new user: START 15 and BEGIN give OK and 7,7, then a
// short game by hand in which every answer is a free point of the board.
TEST_F(EndToEnd, ShortGameByHand) {
    brain.send("INFO timeout_turn 300");
    brain.send("START 15");
    EXPECT_EQ(line(), "OK");
    brain.send("BEGIN");
    EXPECT_EQ(line(), "7,7");
    bool taken[15][15] = {};
    taken[7][7] = true;
    const std::pair<int, int> mine[] = {{8, 8}, {6, 8}, {9, 5}, {2, 2}, {12, 3}};
    for (auto [x, y] : mine) {
        if (taken[x][y]) continue;
        taken[x][y] = true;
        brain.send("TURN " + std::to_string(x) + "," + std::to_string(y));
        const auto reply = brain.read_reply(REPLY_WAIT);
        const auto move = parse_move(reply, 15, 15);
        ASSERT_TRUE(move) << reply.value_or("<no reply>");
        EXPECT_FALSE(taken[move->first][move->second]) << *reply;
        taken[move->first][move->second] = true;
    }
    finish();
}

TEST_F(EndToEnd, CommandSplitAcrossSeveralWrites) {
    for (const char* piece : {"STA", "RT 1", "5", "\nBEG", "I", "N\n"}) {
        ASSERT_TRUE(brain.send_raw(piece));
        std::this_thread::sleep_for(30ms);
    }
    EXPECT_EQ(line(), "OK");
    EXPECT_EQ(line(), "7,7");
    // A line feed alone in its own write ends the line before it.
    brain.send_raw("ABOUT");
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(brain.read_line(50ms), std::nullopt) << "nothing before the line feed";
    brain.send_raw("\r");
    std::this_thread::sleep_for(30ms);
    brain.send_raw("\n");
    EXPECT_EQ(line().substr(0, 14), "name=\"Vantrel\"");
    finish();
}

TEST_F(EndToEnd, CrLfLinesBehaveLikeLfLines) {
    brain.send_raw("INFO timeout_turn 0\r\nSTART 15\r\nBEGIN\r\nTURN 3,3\r\nPLAY 3,3\r\nboard\r\n1,1,2\r\ndone\r\n");
    EXPECT_EQ(line(), "OK");
    EXPECT_EQ(line(), "7,7");
    EXPECT_TRUE(parse_move(brain.read_reply(REPLY_WAIT), 15, 15));
    EXPECT_EQ(line(), "ERROR occupied point");
    EXPECT_TRUE(parse_move(brain.read_reply(REPLY_WAIT), 15, 15));
    brain.send_raw("END\r\n");
    EXPECT_EQ(brain.wait_exit(EXIT_WAIT), 0);
}

// Byte 0x1A ends the input of a program whose standard input is in text
// mode on Windows; here it is an ordinary byte of a line.
TEST_F(EndToEnd, ByteOneAIsNotTheEndOfInput) {
    brain.send_raw("\x1a\nSTART 15\x1a\nSTART 15\n");
    EXPECT_EQ(line(), "UNKNOWN command");
    EXPECT_EQ(line(), "OK");
    EXPECT_EQ(line(), "OK");
    finish();
}

TEST_F(EndToEnd, FiveThousandCharacterLines) {
    // A command at the start of a long line is still the command; the rest of
    // the line is dropped, not read as further lines.
    brain.send("ABOUT" + std::string(4995, 'x'));
    EXPECT_EQ(line().substr(0, 14), "name=\"Vantrel\"");
    std::string noise(5000, ' ');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = "?ENDturn1,2 start"[i % 17];
    brain.send(noise);
    EXPECT_EQ(line(), "UNKNOWN command");
    brain.send("START 15" + std::string(4992, ' ') + "\r");
    EXPECT_EQ(line(), "OK");
    EXPECT_EQ(brain.read_line(100ms), std::nullopt);
    finish();
}

// Random bytes, and random bytes mixed with pieces of real commands: the
// brain answers or ignores them but never crashes, and ends with status 0
// when its input ends. Every new game builds a 30 MB engine, which the
// sanitizers make slow, so their builds try fewer inputs.
TEST(EndToEndInput, RandomBytesNeverCrashIt) {
    const char* pieces[] = {"START ",    "TURN ",      "PLAY ",   "BOARD\n", "done\n", "INFO timeout_turn 0\n",
                            "RESTART\n", "RECTSTART ", "BEGIN\n", "ABOUT\n", ",",      "\n",
                            "\r\n",      "1",          "7",       "-",       "20",     "255"};
    const unsigned seeds = sanitized_build() ? 2 : 6;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        BrainProcess b;
        ASSERT_TRUE(b.start());
        // Every searched turn is minimal, so that the test stays short.
        b.send("INFO timeout_turn 0");
        std::mt19937 rng(seed);
        std::string bytes;
        for (int i = 0; i < 3000; ++i) {
            if (seed % 2 == 0 && rng() % 6 == 0)
                bytes += pieces[rng() % std::size(pieces)];
            else
                bytes += static_cast<char>(rng() % 256);
        }
        // Written in chunks while the replies are drained, so that neither
        // pipe fills up. A random END may end the brain early: then the
        // write fails.
        for (std::size_t at = 0; at < bytes.size(); at += 256) {
            if (!b.send_raw(std::string_view(bytes).substr(at, 256))) break;
            while (b.read_line(1ms)) {
            }
        }
        b.close_input();
        const auto deadline = Clock::now() + 60s;
        while (!b.output_ended() && Clock::now() < deadline) b.read_line(100ms);
        EXPECT_TRUE(b.output_ended());
        EXPECT_EQ(b.wait_exit(EXIT_WAIT), 0);
    }
}

// ---------------------------------------------------------------- what managers add

// Five or more in a row through (x, y) for the stone there.
bool makes_five(const int (&board)[15][15], int x, int y) {
    for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}}) {
        int run = 1;
        for (int sign : {1, -1})
            for (int k = 1;; ++k) {
                const int u = x + sign * k * dx, v = y + sign * k * dy;
                if (u < 0 || u >= 15 || v < 0 || v >= 15 || board[u][v] != board[x][y]) break;
                ++run;
            }
        if (run >= 5) return true;
    }
    return false;
}

// As c-gomoku-cli sends a game with -sendbyboard: INFO time_left and the
// whole game as a BOARD block before every move, the opponent's last stone
// marked 2, no RESTART in between. The opponent takes the free point nearest
// the centre; every answer must be a free point until someone has five.
TEST_F(EndToEnd, WholeGameByBoardBeforeEveryMove) {
    brain.send("INFO timeout_turn 400");
    brain.send("START 15");
    ASSERT_EQ(line(), "OK");
    int board[15][15] = {};  // 0 empty, 1 the brain's, 2 the opponent's
    std::vector<std::pair<int, int>> game;
    bool five = false;
    for (int turn = 0; turn < 40 && !five; ++turn) {
        std::pair<int, int> mine{-1, -1};
        for (int r = 0; r < 15 && mine.first < 0; ++r)
            for (int x = 7 - r; x <= 7 + r && mine.first < 0; ++x)
                for (int y = 7 - r; y <= 7 + r; ++y)
                    if (x >= 0 && x < 15 && y >= 0 && y < 15 && board[x][y] == 0) {
                        mine = {x, y};
                        break;
                    }
        board[mine.first][mine.second] = 2;
        game.push_back(mine);
        if ((five = makes_five(board, mine.first, mine.second))) break;
        brain.send("INFO time_left " + std::to_string(100000 - 1000 * turn));
        brain.send("BOARD");
        for (const auto& [x, y] : game)
            brain.send(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(board[x][y]));
        brain.send("DONE");
        const auto reply = brain.read_reply(REPLY_WAIT);
        const auto move = parse_move(reply, 15, 15);
        ASSERT_TRUE(move) << reply.value_or("<no reply>");
        ASSERT_EQ(board[move->first][move->second], 0) << *reply << " on move " << game.size() + 1;
        board[move->first][move->second] = 1;
        game.push_back(*move);
        five = makes_five(board, move->first, move->second);
    }
    EXPECT_TRUE(five) << "the game did not end";
    RecordProperty("stones", static_cast<int>(game.size()));
    finish();
}

// A Swap2 opening as a tournament plays it: the brain's three stones, its
// choice on three stones, then the game by BOARD from an opening it chose.
TEST_F(EndToEnd, Swap2AnswersThenTheGameGoesOnByBoard) {
    brain.send("INFO timeout_turn 500");
    brain.send("START 15");
    ASSERT_EQ(line(), "OK");
    brain.send("INFO time_left 100000");
    brain.send("SWAP2BOARD");
    brain.send("DONE");
    const auto opening = brain.read_reply(REPLY_WAIT);
    ASSERT_TRUE(opening);
    int x[3], y[3];
    char tail = 0;
    ASSERT_EQ(std::sscanf(opening->c_str(), "%d,%d %d,%d %d,%d%c", &x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &tail), 6)
        << *opening;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(parse_move(std::to_string(x[i]) + "," + std::to_string(y[i]), 15, 15)) << *opening;
        for (int j = 0; j < i; ++j) EXPECT_FALSE(x[i] == x[j] && y[i] == y[j]) << *opening;
    }
    brain.send("SWAP2BOARD");
    for (const char* stone : {"7,7", "7,6", "8,8"}) brain.send(stone);
    brain.send("DONE");
    const auto choice = brain.read_reply(REPLY_WAIT);
    ASSERT_TRUE(choice);
    if (*choice != "SWAP") {
        std::istringstream points(*choice);
        int n = 0;
        for (std::string point; points >> point; ++n) {
            const auto p = parse_move(point, 15, 15);
            ASSERT_TRUE(p) << *choice;
            EXPECT_TRUE(*p != std::pair(7, 7) && *p != std::pair(7, 6) && *p != std::pair(8, 8)) << *choice;
        }
        EXPECT_TRUE(n == 1 || n == 2) << *choice;
    }
    // The opponent took black and the brain plays white on the first opening.
    brain.send("BOARD");
    for (int i = 0; i < 3; ++i) brain.send(std::to_string(x[i]) + "," + std::to_string(y[i]) + (i == 1 ? ",1" : ",2"));
    brain.send("DONE");
    const auto move = parse_move(brain.read_reply(REPLY_WAIT), 15, 15);
    ASSERT_TRUE(move);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(move->first == x[i] && move->second == y[i]);
    finish();
}

// ---------------------------------------------------------------- reply times

// Each reply within the manager's turn limit and its tolerance, measured
// from the moment the TURN line is written to the moment its reply is read.
// Runs alone (tests/CMakeLists.txt), as the other tests of the time limit.
TEST_F(EndToEnd, RepliesArriveWithinTheTurnLimit) {
    constexpr int LIMIT_MS = 700;
    brain.send("INFO timeout_turn " + std::to_string(LIMIT_MS));
    brain.send("START 15");
    ASSERT_EQ(line(), "OK");
    bool taken[15][15] = {};
    long long worst = 0;
    for (auto [x, y] : {std::pair{7, 7}, {8, 7}, {9, 9}, {6, 9}, {10, 6}, {5, 5}}) {
        if (taken[x][y]) continue;
        taken[x][y] = true;
        const auto sent = Clock::now();
        brain.send("TURN " + std::to_string(x) + "," + std::to_string(y));
        const auto move = parse_move(brain.read_reply(REPLY_WAIT), 15, 15);
        const long long took = ms_since(sent);
        ASSERT_TRUE(move);
        taken[move->first][move->second] = true;
        worst = std::max(worst, took);
        // The thread sanitizer slows the brain many times over: there the
        // reply times are recorded, not held to the limit.
        if (!sanitized_build()) {
            EXPECT_LE(took, LIMIT_MS + MANAGER_TOLERANCE_MS);
        }
    }
    RecordProperty("worst_reply_ms", static_cast<int>(worst));
    finish();
}

// A turn limit of nothing: the reply within a manager's tolerance. Runs
// alone, as the other tests of the time limit.
TEST_F(EndToEnd, NoTimeMeansAnAnswerAtOnce) {
    brain.send("START 15");
    ASSERT_EQ(line(), "OK");
    for (const char* info : {"INFO timeout_turn 0", "INFO time_left -1000", "INFO time_left 0"}) {
        SCOPED_TRACE(info);
        brain.send("INFO timeout_turn 30000");
        brain.send("INFO time_left 1000000");
        brain.send(info);
        brain.send("RESTART");
        ASSERT_EQ(line(), "OK");
        const auto sent = Clock::now();
        brain.send("TURN 7,7");
        EXPECT_TRUE(parse_move(brain.read_reply(REPLY_WAIT), 15, 15));
        if (!sanitized_build()) {
            EXPECT_LE(ms_since(sent), MANAGER_TOLERANCE_MS);
        }
    }
    finish();
}

}  // namespace
}  // namespace vantrel::testing
