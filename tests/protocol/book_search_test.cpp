// The position book around the brain's searches under INFO usedatabase:
// a move the book records as lost is not played, a recorded win is played
// at once, a finished analysis records what it proved (W/L with the moves
// to the five), and without usedatabase nothing is read or written. The
// designed profile never reads the book.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "book/book_labels.h"
#include "book/sqlite_store.h"
#include "protocol/book_files.h"
#include "protocol/database_commands.h"
#include "protocol/reply_lines.h"
#include "protocol/session.h"
#include "support/reply_checks.h"

namespace vantrel::testing {
namespace {

// Searches that end by themselves at a small depth, as the GUI's unlimited
// time would let them run.
constexpr const char* SETTINGS =
    "INFO max_depth 6\nINFO timeout_turn 2000000\nINFO timeout_match 100000000\nINFO time_left 100000000\n";

// Black 7,7, white 6,8, black to move.
const std::vector<std::pair<int, int>> QUIET = {{7, 7}, {6, 8}};

std::string yxboard(const std::vector<std::pair<int, int>>& moves) {
    std::string text = "yxboard\n";
    // 1: the stones of the side to move.
    for (std::size_t i = 0; i < moves.size(); ++i)
        text += std::to_string(moves[i].first) + "," + std::to_string(moves[i].second) + "," +
                ((moves.size() - i) % 2 == 0 ? "1" : "2") + "\n";
    return text + "done\n";
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::pair<int, int> point_of(const std::string& move) {
    const std::size_t comma = move.find(',');
    return {std::stoi(move.substr(0, comma)), std::stoi(move.substr(comma + 1))};
}

class BookSearch : public ::testing::Test {
protected:
    BookSearch() : s(create_engine, MoveChooser{}, book::open_sqlite_store) {
        s.send(std::string(SETTINGS) + "info usedatabase 1\nstart 15\nyxsetdatabase\n" + folder.file("book.db") + "\n");
    }
    // The brain's one move of `yxnbest 1` on the position, and the lines
    // before it that are not search lines.
    std::string analyse(const std::vector<std::pair<int, int>>& moves, Lines* others = nullptr) {
        const Lines out = s.send("start 15\n" + yxboard(moves) + "yxnbest 1\n");
        for (const std::string& line : out)
            if (is_move(line, 15, 15))
                return line;
            else if (others && line != "OK" && !line.starts_with(SEARCH_INFO_PREFIX))
                others->push_back(line);
        ADD_FAILURE() << "no move";
        return {};
    }
    void mark(std::vector<std::pair<int, int>> moves, std::pair<int, int> move, char letter) {
        moves.push_back(move);
        EXPECT_EQ(s.send("yxedittvddatabase 1 " + std::to_string(letter) + " 0 0\n" + moves_block(moves)), Lines{});
    }

    BookFolder folder;
    InlineSession s;
};

TEST_F(BookSearch, AMoveRecordedAsLostIsNotPlayedButByTheDesignedProfile) {
    const std::string first = analyse(QUIET);
    mark(QUIET, point_of(first), 'L');
    EXPECT_NE(analyse(QUIET), first);
    mark(QUIET, point_of(first), 0);
    s.send("INFO search_profile designed\n");
    const std::string designed = analyse(QUIET);
    mark(QUIET, point_of(designed), 'L');
    EXPECT_EQ(analyse(QUIET), designed);
}

TEST_F(BookSearch, AWinTheBookRecordsIsPlayedAtOnce) {
    // A move no search would choose, marked won by the player.
    mark(QUIET, {0, 14}, 'W');
    Lines said;
    EXPECT_EQ(analyse(QUIET, &said), "0,14");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "MESSAGE book: 0,14 is recorded as won (W)");
    // Under a blocked point the book's win is not taken.
    s.send("yxblock\n0,14\ndone\n");
    EXPECT_NE(analyse(QUIET), "0,14");
}

TEST_F(BookSearch, AFinishedAnalysisRecordsTheWinItProvedBeforeItsMove) {
    // Black to move with an open three on row 7: an open four, then five.
    const std::vector<std::pair<int, int>> three = {{6, 7}, {2, 2}, {7, 7}, {12, 12}, {8, 7}, {2, 12}};
    const auto [x, y] = point_of(analyse(three));
    // The move's position, by the side that played it: won, its five on
    // its next move; the root's, by the side that moved into it: lost.
    const Lines cells = s.send("yxquerydatabaseallt\n" + moves_block(three));
    ASSERT_EQ(cells.size(), 3u);
    const std::vector<std::string> f = words(cells[1]);
    ASSERT_EQ(f.size(), 9u) << cells[1];
    EXPECT_EQ(f[2] + "," + f[3], std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(f[4], std::to_string(book::packed_label({'W', 2})));
    EXPECT_EQ(f[7], "3") << "an exact bound";
    const std::vector<std::string> root = words(s.send("yxquerydatabaseone\n" + moves_block(three)).at(0));
    ASSERT_EQ(root.size(), 8u);
    EXPECT_EQ(root[3], std::to_string(book::packed_label({'L', 2})));
    EXPECT_EQ(root[7], "L2");
}

TEST_F(BookSearch, AMultiLineAnalysisRecordsEachLinesFirstMove) {
    // No symmetry maps this position onto itself: each move is one cell.
    const std::vector<std::pair<int, int>> asymmetric = {{7, 7}, {9, 8}};
    s.send("start 15\n" + yxboard(asymmetric) + "yxnbest 3\n");
    const Lines cells = s.send("yxquerydatabaseallt\n" + moves_block(asymmetric));
    ASSERT_EQ(cells.size(), 5u);
    for (std::size_t i = 1; i < 4; ++i) {
        const std::vector<std::string> f = words(cells[i]);
        ASSERT_EQ(f.size(), 9u) << cells[i];
        EXPECT_EQ(f[6], "5") << "searched a ply less than the root's 6: " << cells[i];
        EXPECT_EQ(f[7], "3") << cells[i];
    }
}

TEST(BookSearchDefaultFile, NothingWithoutUsedatabaseAndTheDefaultFileOnTheFirstRecord) {
    BookFolder folder;
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
    const std::filesystem::path book_file = folder.file("data/vantrel/positions.db");
    {
        InlineSession s(create_engine, MoveChooser{}, book::open_sqlite_store);
        s.send(std::string(SETTINGS) + "start 15\n" + yxboard(QUIET) + "yxnbest 1\n");
        EXPECT_FALSE(std::filesystem::exists(book_file));
        s.send("info usedatabase 1\nstart 15\n" + yxboard(QUIET) + "yxnbest 1\n");
        EXPECT_TRUE(std::filesystem::exists(book_file));
    }
    if (before)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace vantrel::testing
