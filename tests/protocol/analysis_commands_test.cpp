// The analysis GUI's commands through the interpreter, searches played at
// once on the test's thread: whole-word matching, the lines that follow a
// command, positions without a search, the N best moves with their INFO
// blocks, balance, defence and blocked points, and the limits of a search
// that runs until stopped.
#include "protocol/analysis_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "protocol/reply_lines.h"
#include "search/candidates.h"
#include "search/evaluation.h"
#include "session.h"

namespace vantrel::testing {
namespace {

// The lines that are neither search info nor analysis lines: what the GUI
// would play or log.
Lines answers(const Lines& out) {
    Lines kept;
    for (const std::string& line : out)
        if (!line.starts_with(SEARCH_INFO_PREFIX) && !is_analysis_line(line)) kept.push_back(line);
    return kept;
}

BoardPoint point_of(const std::string& text) {
    BoardPoint p;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d,%d", &p.x, &p.y), 2) << text;
    return p;
}

// A session with the brain's own search, each search bounded by depth
// alone: under the GUI's unlimited time no clock cuts an iteration short,
// however loaded the machine.
class Analysis : public ::testing::Test {
protected:
    Analysis() : s(create_engine, MoveChooser{}) {
        s.send("INFO max_depth 6\nINFO timeout_turn 2000000\nINFO timeout_match 100000000\nSTART 15\n");
    }
    InlineSession s;
};

// Every line the GUI sends at start-up and around a search, in its orders:
// nothing unknown, no stray move; the database queries answered (by a
// session without a book: nothing to show), and no line of a block taken
// for a command.
TEST(AnalysisCommands, TheGuisOtherLinesAreTakenIn) {
    InlineSession s;
    const Lines out = s.send(
        "info thread_num 1\ninfo hash_size 65536\ninfo pondering 0\ninfo vcthread 2\ninfo nbestsym 0\n"
        "info start_depth 5\ninfo usedatabase 1\ninfo database_readonly 0\ninfo caution_factor 2\n"
        "yxshowinfo\nstart 15\nyxstop\n"
        "yxquerydatabaseallt\n7,7\ndone\nYXQUERYDATABASEONE\ndone\n"
        "yxdbcheck\nyxhashdump\nfile\nyxshowforbid\nyxhashclear\n");
    EXPECT_EQ(out, (Lines{std::string(MAX_THREADS_PREFIX) + std::to_string(s.front.info.max_threads), "MESSAGE INFO MAX_HASH_SIZE 20", "OK",
                          "MESSAGE DATABASE REFRESH", "MESSAGE DATABASE DONE", "MESSAGE DATABASE ONE 0 0 0 0",
                          "MESSAGE yxdbcheck is not offered by Vantrel yet", "FORBID ."}));
    EXPECT_EQ(s.front.game.board_width, 15);
    EXPECT_EQ(s.last_flow, Flow::EndOfInput);
}

// "yxblock" must not take "yxblockreset" or "yxblockundo"; the design's
// words still match as prefixes of the first word.
TEST(AnalysisCommands, WholeWordsBeforePrefixes) {
    InlineSession s;
    s.send("yxblock\n1,1\n2,2\ndone\nyxblock\n3,3\n1,1\ndone\n");
    EXPECT_EQ(s.front.blocked.size(), 3u);
    s.send("yxblockundo\n1,1\n9,9\ndone\n");
    ASSERT_EQ(s.front.blocked.size(), 2u);
    EXPECT_TRUE(contains(s.front.blocked, {2, 2}));
    EXPECT_TRUE(contains(s.front.blocked, {3, 3}));
    s.send("yxblockreset\n");
    EXPECT_TRUE(s.front.blocked.empty());
    EXPECT_EQ(s.send("yxblockresetting\nyxnbestx 3\n"), (Lines{"UNKNOWN command", "UNKNOWN command"}));
    EXPECT_EQ(s.send("START 15\nturn7,7\nbeginning\n"), (Lines{"OK", "0,0", "1,0"}));
}

TEST_F(Analysis, YxboardSetsThePositionWithoutASearchOrReply) {
    EXPECT_EQ(s.send("yxboard\n7,7,2\n6,8,1\n8,8,2\ndone\n"), Lines{});
    EXPECT_EQ(s.front.game.engine->move_count, 3);
    EXPECT_EQ(s.state(7, 7), 0);
    EXPECT_EQ(s.state(6, 8), 1);
    // The side of the stones marked 1 is to move and is the brain's.
    EXPECT_EQ(s.front.game.engine->side, 1);
    EXPECT_EQ(s.front.game.brain_side, 1);
    // A block that cannot be a position changes nothing.
    EXPECT_EQ(s.send("yxboard\n1,1,1\n1,2,3\ndone\n"), Lines{std::string(STONE_OWNER_ERROR) + "1,2,3"});
    EXPECT_EQ(s.front.game.engine->move_count, 3);
    EXPECT_EQ(s.state(1, 1), EMPTY);
}

// Exactly one move line, placed on the board; with show_detail 3 every
// iteration writes its N blocks in order and the best move, and the move
// played is the last best move written.
TEST_F(Analysis, NBestWritesEveryLineOfEveryIterationThenOneMove) {
    s.send("INFO show_detail 3\nyxboard\n7,7,1\n6,8,2\ndone\n");
    const Lines out = s.send("yxnbest 3\n");
    const Lines moves = answers(out);
    ASSERT_EQ(moves.size(), 1u);
    const BoardPoint played = point_of(moves[0]);
    EXPECT_EQ(s.state(played.x, played.y), 0);
    EXPECT_EQ(s.front.game.engine->move_count, 3);

    int iterations = 0;
    std::string last_best;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!out[i].starts_with(SEARCH_INFO_PREFIX)) continue;
        ++iterations;
        for (int line = 0; line < 3; ++line) {
            const std::size_t at = i + 1 + 7 * line;
            ASSERT_LT(at + 6, out.size());
            EXPECT_EQ(out[at], "INFO PV " + std::to_string(line));
            EXPECT_EQ(out[at + 1], "INFO NUMPV 3");
            for (int k = 0; k < 7; ++k) EXPECT_TRUE(is_analysis_line(out[at + k])) << out[at + k];
            EXPECT_EQ(out[at + 6], PV_BLOCK_END);
        }
        ASSERT_TRUE(out[i + 22].starts_with("MESSAGE REALTIME BEST ")) << out[i + 22];
        last_best = out[i + 22].substr(22);
        // The first line's best line begins with the best move.
        EXPECT_EQ(out[i + 6].substr(14, last_best.size()), last_best);
    }
    EXPECT_EQ(iterations, 2);  // depths 5 and 6
    EXPECT_EQ(last_best, moves[0]);
}

// A search that runs until stopped has no budget and the deepest iteration
// the engine holds; a depth above it is that depth. The two limits decide,
// whatever the match clock says; either one below its line keeps the
// tournament budget.
TEST(AnalysisCommands, UnlimitedSettingsMeanNoBudget) {
    InlineSession s;
    s.send("START 15\nTURN 7,7\n");
    EXPECT_FALSE(s.front.search_request(SearchKind::Turn).until_stopped);
    s.send("INFO timeout_turn 2000000\nINFO timeout_match 100000000\nINFO time_left 100000000\n");
    SearchRequest r = s.front.search_request(SearchKind::Turn);
    EXPECT_TRUE(r.until_stopped);
    EXPECT_EQ(r.max_depth, MAX_SEARCH_DEPTH);
    EXPECT_EQ(s.front.info.timeout_turn.load(), 2000000) << "no budget written back";
    s.send("INFO max_depth 225\n");
    EXPECT_EQ(s.front.search_request(SearchKind::Turn).max_depth, MAX_SEARCH_DEPTH);
    for (const char* clock : {"99999999", "1", "0", "-1"}) {
        SCOPED_TRACE(clock);
        s.send("INFO time_left " + std::string(clock) + "\n");
        EXPECT_TRUE(s.front.search_request(SearchKind::Turn).until_stopped);
    }
    // Swap2 keeps to a budget under any settings.
    EXPECT_FALSE(s.front.search_request(SearchKind::Swap2).until_stopped);
    for (const char* limits : {"INFO timeout_turn 1999999\nINFO timeout_match 100000000\n",
                               "INFO timeout_turn 2000000\nINFO timeout_match 99999999\n"}) {
        SCOPED_TRACE(limits);
        s.send(std::string(limits) + "INFO time_left 2147483647\n");
        EXPECT_FALSE(s.front.search_request(SearchKind::Turn).until_stopped);
    }
}

// The analysis GUI's own bookkeeping: its unlimited time sends time_left
// 100000000 first, then that less the time of every search so far. Every
// analysis of the session still runs without a budget: none is written
// back into timeout_turn, as any budgeted turn past the first two moves
// would. (The depth limit ends each search here, on the test's thread.)
TEST(AnalysisCommands, UnlimitedAnalysisOutlastsTheGuisClock) {
    InlineSession s(create_engine, MoveChooser{});
    s.send(
        "INFO timeout_turn 2000000\nINFO timeout_match 100000000\nINFO time_left 100000000\nINFO max_depth 5\n"
        "START 15\n");
    for (const char* time_left : {"100000000", "99995086", "99990171"}) {
        SCOPED_TRACE(time_left);
        s.send("INFO time_left " + std::string(time_left) + "\nyxboard\n7,7,2\n6,8,1\n8,8,2\ndone\n");
        EXPECT_TRUE(s.front.search_request(SearchKind::Turn).until_stopped);
        EXPECT_EQ(answers(s.send("yxnbest 1\n")).size(), 1u);
        EXPECT_EQ(s.front.info.timeout_turn.load(), 2000000);
    }
    // The same position under a tournament clock writes its budget back.
    s.send("INFO timeout_match 180000\nINFO time_left 180000\nyxboard\n7,7,2\n6,8,1\n8,8,2\ndone\n");
    EXPECT_EQ(answers(s.send("yxnbest 1\n")).size(), 1u);
    EXPECT_NE(s.front.info.timeout_turn.load(), 2000000);
}

TEST_F(Analysis, BlockedPointsAreNeverChosen) {
    // The near ends of the opponent's open three, the natural blocks, are
    // blocked: every search answers elsewhere.
    const std::string position = "START 15\nyxboard\n7,7,2\n0,0,1\n7,8,2\n0,2,1\n7,9,2\n1,1,1\ndone\n";
    s.send("yxblock\n7,10\n7,6\ndone\n");
    for (const char* command : {"yxnbest 1\n", "yxnbest 2\n", "yxbalanceone 0\n", "yxsearchdefend\n"}) {
        SCOPED_TRACE(command);
        s.send(position);
        const Lines moves = answers(s.send(command));
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_FALSE(contains(s.front.blocked, point_of(moves[0]))) << moves[0];
    }
}

TEST_F(Analysis, BalanceTwoPlacesTheMoveAndTheReply) {
    s.send("yxboard\n7,7,1\n6,8,2\n8,8,1\ndone\n");
    const Lines moves = answers(s.send("yxbalancetwo 0\n"));
    ASSERT_EQ(moves.size(), 1u);
    BoardPoint a, b;
    ASSERT_EQ(std::sscanf(moves[0].c_str(), "%d,%d %d,%d", &a.x, &a.y, &b.x, &b.y), 4) << moves[0];
    EXPECT_EQ(s.state(a.x, a.y), 1);
    EXPECT_EQ(s.state(b.x, b.y), 0);
    EXPECT_EQ(s.front.game.engine->move_count, 5);
}

// The opponent's open three: every move that leaves it open is named lost,
// and the defence played is one of the moves that stop it.
// A target beyond the scores a search gives asks for the extreme score
// itself: the same answer as the largest or smallest score, from the same
// position (a fresh one each time, the tables emptied).
TEST_F(Analysis, BalanceTargetsBeyondTheScoresAreTheExtremeScores) {
    s.send("INFO max_depth 5\n");
    const std::string position = "yxboard\n7,7,2\n6,8,1\n8,8,2\ndone\n";
    const std::pair<int, const char*> targets[] = {{-WIN_SCORE, "-99999999999"}, {WIN_SCORE, "2147483647"}};
    for (const std::string command : {"yxbalanceone ", "yxbalancetwo "}) {
        for (const auto& [extreme, beyond] : targets) {
            SCOPED_TRACE(command + beyond);
            s.send(position);
            const Lines at_extreme = answers(s.send(command + std::to_string(extreme) + "\n"));
            ASSERT_EQ(at_extreme.size(), 1u);
            s.send(position);
            EXPECT_EQ(answers(s.send(command + beyond + "\n")), at_extreme);
        }
    }
}

TEST_F(Analysis, DefenceNamesTheLostMovesAndPlaysABlock) {
    s.send("yxboard\n6,7,2\n0,0,1\n7,7,2\n0,14,1\n8,7,2\n14,14,1\ndone\n");
    const Lines out = s.send("yxsearchdefend\n");
    std::vector<BoardPoint> lost;
    for (const std::string& line : out)
        if (line.starts_with("MESSAGE REALTIME LOSE ")) lost.push_back(point_of(line.substr(22)));
    const Lines moves = answers(out);
    ASSERT_EQ(moves.size(), 1u);
    const BoardPoint played = point_of(moves[0]);
    EXPECT_FALSE(contains(lost, played));
    EXPECT_TRUE(contains(std::vector<BoardPoint>{{5, 7}, {9, 7}, {4, 7}, {10, 7}}, played)) << moves[0];
    EXPECT_GT(lost.size(), 5u);
    EXPECT_FALSE(contains(lost, {5, 7}));
    EXPECT_FALSE(contains(lost, {9, 7}));
}

// The longest line of one player's stones through the stone at p.
int line_through(const Session& s, BoardPoint p) {
    const int owner = s.state(p.x, p.y);
    int longest = 0;
    for (int d = 0; d < DIRECTIONS; ++d) {
        int n = 1;
        for (const int sign : {-1, 1})
            for (int k = 1; s.state(p.x + sign * k * DX[d], p.y + sign * k * DY[d]) == owner; ++k) ++n;
        longest = std::max(longest, n);
    }
    return longest;
}

std::vector<BoardPoint> lost_moves(const Lines& out) {
    std::vector<BoardPoint> lost;
    for (const std::string& line : out)
        if (line.starts_with("MESSAGE REALTIME LOSE ")) lost.push_back(point_of(line.substr(22)));
    return lost;
}

// Black to move: black's four has its five point at 7,3, white's four on
// column 7 its own at 7,7. Black's five wins at once; it is neither named
// lost nor passed over.
TEST_F(Analysis, DefencePlaysTheMoveThatMakesFive) {
    s.send("yxboard\n3,3,1\n2,3,2\n4,3,1\n7,8,2\n5,3,1\n7,9,2\n6,3,1\n7,10,2\n7,12,1\n7,11,2\ndone\n");
    const Lines out = s.send("yxsearchdefend\n");
    const std::vector<BoardPoint> lost = lost_moves(out);
    EXPECT_EQ(answers(out), Lines{"7,3"});
    EXPECT_FALSE(contains(lost, {7, 3}));
    EXPECT_FALSE(contains(lost, {7, 7}));
    EXPECT_TRUE(contains(lost, {6, 4})) << "white's five answers it";
}

// Black to move against white's four down column 7 (five point 7,6): the
// one block is both the defence and the only balancing move.
TEST_F(Analysis, DefenceAndBalanceBlockAFour) {
    const std::string position = "yxboard\n0,0,1\n7,7,2\n14,0,1\n7,8,2\n0,14,1\n7,9,2\n7,11,1\n7,10,2\ndone\n";
    s.send(position);
    const Lines out = s.send("yxsearchdefend\n");
    EXPECT_EQ(answers(out), Lines{"7,6"});
    const std::vector<BoardPoint> lost = lost_moves(out);
    EXPECT_FALSE(contains(lost, {7, 6}));
    for (const BoardPoint p : {BoardPoint{6, 6}, BoardPoint{8, 10}, BoardPoint{1, 1}}) EXPECT_TRUE(contains(lost, p));
    s.send(position);
    EXPECT_EQ(answers(s.send("yxbalanceone 0\n")), Lines{"7,6"});
}

// A stone that makes five ends the game: it balances nothing. White's open
// four on column 7 (7,6 and 7,11): black blocks one end, and white's reply
// must not be the five at the other. Then black's own four: neither search
// takes its five point.
TEST_F(Analysis, BalanceNeverPlaysAStoneThatMakesFive) {
    s.send("yxboard\n0,0,1\n7,7,2\n14,0,1\n7,8,2\n0,14,1\n7,9,2\n14,14,1\n7,10,2\ndone\n");
    const Lines pair = answers(s.send("yxbalancetwo 0\n"));
    ASSERT_EQ(pair.size(), 1u);
    BoardPoint a, b;
    ASSERT_EQ(std::sscanf(pair[0].c_str(), "%d,%d %d,%d", &a.x, &a.y, &b.x, &b.y), 4) << pair[0];
    EXPECT_LT(line_through(s, b), 5) << pair[0];

    const std::string own_four = "yxboard\n3,3,1\n2,3,2\n4,3,1\n14,14,2\n5,3,1\n0,14,2\n6,3,1\n14,0,2\ndone\n";
    s.send(own_four);
    const Lines one = answers(s.send("yxbalanceone 0\n"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(one[0], "7,3");
    EXPECT_LT(line_through(s, point_of(one[0])), 5);
    s.send(own_four);
    const Lines two = answers(s.send("yxbalancetwo 0\n"));
    ASSERT_EQ(two.size(), 1u);
    ASSERT_EQ(std::sscanf(two[0].c_str(), "%d,%d %d,%d", &a.x, &a.y, &b.x, &b.y), 4) << two[0];
    EXPECT_LT(line_through(s, a), 5) << two[0];
    EXPECT_LT(line_through(s, b), 5) << two[0];
}

// A crowded 20x20 board: stones three apart over rows 0 to 15 (no shape
// among them), more than a node's 256 cells near them, and white's four on
// the last row, whose one block (9,19) comes after all of them in scan
// order. The defence lists every near cell, so it finds the block.
TEST_F(Analysis, DefenceScoresEveryNearCellOfACrowdedBoard) {
    std::string block = "START 20\nyxboard\n4,19,1\n5,19,2\n6,19,2\n7,19,2\n8,19,2\n19,19,2\n";
    int black = 1;
    for (int y = 0; y <= 15; y += 3)
        for (int x = 0; x < 20; x += 3) {
            block += std::to_string(x) + ',' + std::to_string(y) + (black < 24 ? ",1\n" : ",2\n");
            ++black;
        }
    block += "done\n";
    ASSERT_EQ(black, 1 + 42);  // 24 stones each
    s.send(block);
    ASSERT_EQ(s.front.game.engine->move_count, 48);
    const Lines out = s.send("yxsearchdefend\n");
    EXPECT_EQ(answers(out), Lines{"9,19"});
    const std::vector<BoardPoint> lost = lost_moves(out);
    EXPECT_GT(lost.size(), static_cast<std::size_t>(MAX_CANDIDATES));
    EXPECT_TRUE(contains(lost, {9, 18}));
    EXPECT_TRUE(contains(lost, {3, 19}));
}

// The tables: today's size without a setting; hash_size in kilobytes,
// max_memory in bytes less what the rest of the process needs, the smaller
// of the two; a new size at the next START only, and START reusing the
// tables otherwise.
TEST(AnalysisCommands, HashSizeTakesEffectAtTheNextStart) {
    InlineSession s;
    const auto bits = [&](const char* settings) {
        InlineSession t;
        t.send(settings);
        return table_bits_wanted(t.front.info);
    };
    EXPECT_EQ(bits(""), SEARCH_TABLE_BITS);
    EXPECT_EQ(bits("INFO hash_size 65536\n"), 21);  // 64 MB: 2^21 pairs of 32 bytes
    EXPECT_EQ(bits("INFO hash_size 65535\n"), 20);
    // A manager's memory limit alone keeps the designed profile's tables,
    // unless they do not fit in it; the strong profile grows into it, up to
    // its cap.
    EXPECT_EQ(bits("INFO search_profile designed\nINFO max_memory 367001600\n"),
              SEARCH_TABLE_BITS);  // GomocupJudge's 350 MB
    EXPECT_EQ(bits("INFO max_memory 367001600\n"), 23);
    EXPECT_EQ(bits("INFO max_memory 104857600\n"), 21);  // 100 MB: 84 MB for the tables
    EXPECT_EQ(bits("INFO max_memory 2000000000\n"), 23);
    EXPECT_EQ(bits("INFO max_memory 367001600\nINFO hash_size 1048576\n"), 23);
    EXPECT_EQ(bits("INFO max_memory 367001600\nINFO hash_size 16384\n"), 19);
    EXPECT_EQ(bits("INFO max_memory 20971520\n"), 17);  // 20 MB: 4 MB for the tables
    EXPECT_EQ(bits("INFO max_memory 1000\n"), MIN_TABLE_BITS);
    EXPECT_EQ(bits("INFO hash_size 2000000000\n"), MAX_TABLE_BITS);
    EXPECT_EQ(bits("INFO hash_size 0\nINFO max_memory -1\n"), SEARCH_TABLE_BITS);

    s.send("START 15\nTURN 7,7\n");
    const StrongEntry* entries = s.front.tables.strong.begin();
    EXPECT_EQ(&s.front.game.engine->hash.tables, &s.front.tables);
    s.send("INFO hash_size 65536\n");
    EXPECT_EQ(s.front.tables.bits(), SEARCH_TABLE_BITS) << "not before the next game";
    s.send("START 15\n");
    EXPECT_EQ(s.front.tables.bits(), 21);
    EXPECT_EQ(s.front.tables.threat.bits(), 21);
    EXPECT_EQ(&s.front.game.engine->hash.tables, &s.front.tables);
    entries = s.front.tables.strong.begin();
    s.send("TURN 7,7\nSTART 15\nRESTART\nSTART 20\n");
    EXPECT_EQ(s.front.tables.strong.begin(), entries) << "the same tables, not made anew";
}

// Managers send the memory limit after START. No table is made between
// that line and the turn, outside any clock: the game's first search sizes
// the tables as it starts, inside its own clock, for either profile; a
// limit sent after it waits for the next game.
TEST(AnalysisCommands, AMemoryLimitBeforeTheFirstSearchSizesThisGameInsideItsClock) {
    InlineSession s;
    s.send("START 15\nINFO max_memory 104857600\nINFO search_profile designed\nINFO search_profile strong\n");
    EXPECT_EQ(s.front.tables.bits(), SEARCH_TABLE_BITS) << "nothing made before the turn";
    s.send("BOARD\n7,7,2\ndone\n");
    EXPECT_EQ(s.front.tables.bits(), 21);
    EXPECT_EQ(s.front.tables.strong.bits(), 21);
    s.send("INFO max_memory 20971520\nTURN 8,8\n");
    EXPECT_EQ(s.front.tables.bits(), 21) << "not in a game already searched";
    s.send("INFO search_profile designed\nRESTART\nBEGIN\nTURN 8,8\n");
    // 20 MB leaves 4 MB: below the designed profile's default too.
    EXPECT_EQ(s.front.tables.bits(), 17) << "the designed profile: its own table, at its first search";
    EXPECT_EQ(s.front.tables.search.bits(), 17);
}

}  // namespace
}  // namespace vantrel::testing
