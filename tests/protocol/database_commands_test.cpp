// The GUI's database commands through the command interpreter, on a book
// file of the test's own: the session a player has (query, edit, query
// again, a board text, a comment, delete, read-only), a rotated game
// finding the same records, faulty blocks answered without a write, and
// the commands of the family that take in lines and answer nothing more.
#include "protocol/database_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "book/book_labels.h"
#include "book/position_key.h"
#include "book/sqlite_store.h"
#include "protocol/book_files.h"
#include "protocol/session.h"

namespace vantrel::testing {
namespace {

// Every yxquerydatabaseallt answer is framed by these two lines, so a position with no records
// answers exactly {REFRESH, DONE}.
const std::string REFRESH(DATABASE_REFRESH), DONE(DATABASE_DONE);
// Black 7,7 and white 9,8: no symmetry of the board maps the position onto
// itself, so each cell below it is a position of its own.
const std::vector<std::pair<int, int>> ROOT = {{7, 7}, {9, 8}};

// Takes the moves by value, so the caller's vector is left as it was and each call yields a new
// game one move longer.
std::vector<std::pair<int, int>> with(std::vector<std::pair<int, int>> moves, std::pair<int, int> more) {
    moves.push_back(more);
    return moves;
}

// Reads the whole file as raw bytes so that two reads can be compared byte for byte.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The packed number of a win at `distance`, in the form the edit command takes as its value field.
std::string won(int distance) { return std::to_string(book::packed_label({'W', distance})); }

class DatabaseCommands : public ::testing::Test {
protected:
    // The book is book.db in the test's own folder; the OK answers start, and the two load
    // messages frame the opening.
    DatabaseCommands() : s(create_engine, first_empty, book::open_sqlite_store) {
        EXPECT_EQ(s.send("info usedatabase 1\nstart 15\nyxsetdatabase\n" + folder.file("book.db") + "\n"),
                  (Lines{"OK", "MESSAGE DATABASE LOAD START " + folder.file("book.db"), "MESSAGE DATABASE LOAD DONE"}));
    }
    // The cells recorded under the position after `moves`: one MESSAGE DATABASE line per cell
    // between REFRESH and DONE.
    Lines query(const std::vector<std::pair<int, int>>& moves) {
        return s.send("yxquerydatabaseallt\n" + moves_block(moves));
    }

    BookFolder folder;
    InlineSession s;
};

TEST_F(DatabaseCommands, APlayersSessionOfEditsAndQueries) {
    EXPECT_EQ(query(ROOT), (Lines{REFRESH, DONE}));
    EXPECT_EQ(s.send("yxedittvddatabase 1 87 0 0\n" + moves_block(with(ROOT, {3, 4}))), Lines{});
    // The same cell is edited again with 6 in place of 1: the later query shows 87 kept and -120
    // 14 added beside it.
    EXPECT_EQ(s.send("yxedittvddatabase 6 0 -120 14\n" + moves_block(with(ROOT, {3, 4}))), Lines{});
    // A label is a cell of its own; the query shows it with -1 and zeros, followed by its text.
    EXPECT_EQ(s.send("yxeditlabeldatabase 2,2 ab\n" + moves_block(ROOT)), Lines{});
    // The quoted text holds escaped quotes, a backslash, non-ASCII bytes and a line feed; the
    // "done" before the closing quote belongs to the text and does not end the block.
    EXPECT_EQ(
        s.send("yxedittextdatabase \"first \\\"line\\\" \\\\ \xE4\xBA\x94\nsecond line\ndone\"\n" + moves_block(ROOT)),
        Lines{});
    // Both cells are below ROOT, the label's cell 2,2 listed before the move's cell 3,4.
    EXPECT_EQ(query(ROOT),
              (Lines{REFRESH, "MESSAGE DATABASE 2 2 -1 0 0 0 0 ab", "MESSAGE DATABASE 3 4 87 -120 14 0 0", DONE}));
    EXPECT_EQ(s.send("yxquerydatabasetext\n" + moves_block(ROOT)),
              (Lines{"MESSAGE DATABASE TEXT \"first \\\"line\\\" \\\\ \xE4\xBA\x94", "second line", "done\""}));
    EXPECT_EQ(s.send("yxquerydatabaseone\n" + moves_block(with(ROOT, {3, 4}))),
              (Lines{"MESSAGE DATABASE ONE 87 -120 14 0 W"}));
    // A position with no record answers all zeros and no letter.
    EXPECT_EQ(s.send("yxquerydatabaseone\n" + moves_block(with(ROOT, {4, 4}))),
              (Lines{"MESSAGE DATABASE ONE 0 0 0 0"}));

    // Read-only: every edit refused, the book as it was, the save silent.
    s.send("info database_readonly 1\n");
    // The refused edit tries 76, so the unchanged 87 read below shows it was not written.
    const Lines refused = s.send("yxedittvddatabase 1 76 0 0\n" + moves_block(with(ROOT, {3, 4})));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].starts_with("ERROR position book: ")) << refused[0];
    EXPECT_EQ(s.send("yxsavedatabase\n"), Lines{});
    EXPECT_EQ(query(ROOT)[2], "MESSAGE DATABASE 3 4 87 -120 14 0 0");
    // Not a byte of the file changes while read-only, the store closed and
    // opened again included.
    const std::string bytes = file_bytes(folder.file("book.db"));
    // Opening book.db again while read-only still finds its records.
    s.send("yxsetdatabase\n" + folder.file("book.db") + "\n");
    EXPECT_EQ(query(ROOT)[2], "MESSAGE DATABASE 3 4 87 -120 14 0 0");
    // Switching to another file closes book.db, so the byte comparison covers whatever the close
    // would write.
    s.send("yxsetdatabase\n" + folder.file("other.db") + "\n");
    EXPECT_EQ(file_bytes(folder.file("book.db")), bytes);
    s.send("yxsetdatabase\n" + folder.file("book.db") + "\n");
    s.send("info database_readonly 0\n");

    // An empty label text removes the label; the query below finds neither that cell nor the
    // deleted one.
    EXPECT_EQ(s.send("yxeditlabeldatabase 2,2 \n" + moves_block(ROOT)), Lines{});
    EXPECT_EQ(s.send("yxdeletedatabaseone\n" + moves_block(with(ROOT, {3, 4}))), Lines{});
    EXPECT_EQ(query(ROOT), (Lines{REFRESH, DONE}));
    // With writes allowed again, the save reports its start and end.
    EXPECT_EQ(s.send("yxsavedatabase\n"),
              (Lines{"MESSAGE DATABASE SAVE START " + folder.file("book.db"), "MESSAGE DATABASE SAVE DONE"}));
}

TEST_F(DatabaseCommands, ARotatedAndAMirroredGameFindTheSameRecordsOnTheirOwnCells) {
    s.send("yxedittvddatabase 1 76 0 0\n" + moves_block(with(ROOT, {3, 4})));
    s.send("yxeditlabeldatabase 12,1 t\n" + moves_block(ROOT));
    for (const int symmetry : {3, 5, 6}) {
        SCOPED_TRACE(symmetry);
        // Maps a protocol point through the numbered symmetry on the 15 by 15 board, giving the
        // cell the records should appear on.
        const auto image = [symmetry](std::pair<int, int> p) {
            const book::Cell c = book::apply(book::symmetry(symmetry), {p.first, p.second}, 15, 15);
            return std::pair{c.x, c.y};
        };
        const std::pair<int, int> text = image({12, 1}), move = image({3, 4});
        const Lines lines = query({image(ROOT[0]), image(ROOT[1])});
        // The two framing lines plus the move's cell and the label's cell; their order is not
        // checked, so each line is matched by its content.
        ASSERT_EQ(lines.size(), 4u);
        for (const std::string& line : lines) {
            if (line.ends_with(" t")) {
                EXPECT_EQ(line, "MESSAGE DATABASE " + std::to_string(text.first) + " " + std::to_string(text.second) +
                                    " -1 0 0 0 0 t");
            } else if (line != REFRESH && line != DONE) {
                EXPECT_EQ(line, "MESSAGE DATABASE " + std::to_string(move.first) + " " + std::to_string(move.second) +
                                    " 76 0 0 0 0");
            }
        }
    }
}

TEST_F(DatabaseCommands, ABlockThatIsNoGameIsAnsweredAndWritesNothing) {
    // A repeated stone, a point off the 15-wide board, and a command line inside the block; each
    // is answered with one error and nothing written.
    for (const std::string& block :
         {std::string("7,7\n7,7\ndone\n"), std::string("7,7\n15,3\ndone\n"), std::string("7,7\nstart 20\ndone\n")}) {
        const Lines out = s.send("yxedittvddatabase 1 87 0 0\n" + block);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(out[0].starts_with("ERROR not a move of the position: ")) << out[0];
    }
    // Had "start 20" inside the block been run, the width would be 20.
    EXPECT_EQ(s.front.game.board_width, 15) << "no line of a block is a command";
    EXPECT_EQ(query({{7, 7}}), (Lines{REFRESH, DONE}));
    EXPECT_EQ(query({}), (Lines{REFRESH, DONE}));
}

TEST_F(DatabaseCommands, DeletingBelowAPositionWithTheGuisFilters) {
    s.send("yxedittvddatabase 1 " + won(3) + " 0 0\n" + moves_block(with(ROOT, {3, 4})));
    s.send("yxedittvddatabase 1 76 0 0\n" + moves_block(with(ROOT, {3, 5})));
    s.send("yxedittvddatabase 1 " + won(9) + " 0 0\n" + moves_block(with(with(ROOT, {3, 5}), {4, 4})));
    // The filter removes the 3,4 win but keeps 3,5, whose value 76 is not a win.
    EXPECT_EQ(s.send("yxdeletedatabaseall wlinstep 3\n" + moves_block(ROOT)), Lines{});
    EXPECT_EQ(query(ROOT), (Lines{REFRESH, "MESSAGE DATABASE 3 5 76 0 0 0 0", DONE}));
    // After "w recursive", the position after 3,5 has no cells left, the win recorded there
    // included.
    EXPECT_EQ(s.send("yxdeletedatabaseall w recursive\n" + moves_block(ROOT)), Lines{});
    EXPECT_EQ(query(with(ROOT, {3, 5})), (Lines{REFRESH, DONE}));
    const Lines refused = s.send("yxdeletedatabaseall wonder\n" + moves_block(ROOT));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].starts_with("ERROR yxdeletedatabaseall takes")) << refused[0];
}

TEST_F(DatabaseCommands, AFileThatCannotBeOpenedOrIsNoDatabaseLeavesTheBookBefore) {
    s.send("yxedittvddatabase 1 87 0 0\n" + moves_block(with(ROOT, {3, 4})));
    {
        std::ofstream text(folder.file("notes.txt"));
        // A readable file that is not a database, unlike the second path, which lies under a
        // regular file and so cannot be opened at all.
        text << "some notes of a player, no database at all, long enough for a header.............\n";
    }
    for (const std::string& path : {folder.file("notes.txt"), folder.file("notes.txt/book.db")}) {
        SCOPED_TRACE(path);
        const Lines out = s.send("yxsetdatabase\n" + path + "\n");
        ASSERT_EQ(out.size(), 3u);
        EXPECT_TRUE(out[1].starts_with("ERROR position book: ")) << out[1];
        EXPECT_EQ(out[2], "MESSAGE DATABASE LOAD DONE");
        // The earlier edit at 3,4 is still found: the framing lines and its one cell.
        EXPECT_EQ(query(ROOT).size(), 3u) << "the book before is kept";
    }
}

// No book in the build: the queries answer nothing; the file tools and
// checks take in exactly their own lines.
TEST(DatabaseCommandsWithoutBook, EveryCommandTakesInItsLinesAndNoMore) {
    // Built with the default opener, this session has no position book.
    InlineSession s;
    EXPECT_EQ(s.send("start 15\nyxquerydatabaseallt\n7,7\ndone\n"), (Lines{"OK", REFRESH, DONE}));
    EXPECT_EQ(s.send("yxsetdatabase\nbook.db\n"),
              (Lines{"MESSAGE DATABASE LOAD START book.db", "ERROR position book: " + std::string(NO_BOOK_ERROR),
                     "MESSAGE DATABASE LOAD DONE"}));
    // The trailing "about" is still reached, so the file tools before it took in only their own
    // lines.
    EXPECT_EQ(s.send("yxdbmerge\nother.db\nyxdbcheck\nyxdbfix\nabout\n").size(), 4u);
    // The upper-case command is recognised, and the three lines after it are taken as its block,
    // not run; it answers only that it is not offered.
    EXPECT_EQ(s.send("YXDBTOPOS\nstart 9\nyxhashdump\nfile\n"),
              (Lines{"MESSAGE yxdbtopos is not offered by Vantrel yet"}));
    // Still 15: the "start 9" inside the block was never run as a command.
    EXPECT_EQ(s.front.game.board_width, 15);
}

}  // namespace
}  // namespace vantrel::testing
