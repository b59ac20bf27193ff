// The SQLite store on temporary files: records and texts as they were
// written, the rules of a search's result, deletion below a position, and
// every fault answered with nothing changed: no database, another
// program's database, a newer schema, a full disk, a file locked by another
// writer, read-only.
#include "book/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantrel::book {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes so tests can prove that a refused or read-only open left it
// byte for byte unchanged.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs SQL on a connection of the test's own.
void run_sql(const fs::path& path, const std::string& sql) {
    // The ASSERT returns from this void helper if the open fails; sqlite3_errmsg puts SQLite's own
    // reason into a failed exec.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Each test gets its own folder in the temp directory, named by process id and test name, so
// separate tests and processes never share a book file.
class SqliteStore : public ::testing::Test {
protected:
    SqliteStore()
        : folder(fs::temp_directory_path() / ("vantrel-book-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears anything left behind by an earlier run with the same name before the test starts.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "book.db").string();
    }
    ~SqliteStore() override { fs::remove_all(folder); }

    // Options are {path, read_only, create}. A failed open is reported with its error text, and
    // the null store is still returned.
    std::unique_ptr<PositionStore> open(bool read_only = false, bool create = true) {
        OpenResult opened = open_sqlite_store({path, read_only, create});
        EXPECT_TRUE(opened.store) << opened.error;
        return std::move(opened.store);
    }

    fs::path folder;
    std::string path;
    // The first Position field is the rule: another value counts as another position below.
    const Position start{0, 15, 15, {{7, 7}, {8, 8}}};
};

// Marks the label as set by the player, which take_search_result then refuses to overwrite.
Update labelled(const Position& p, Label label) {
    return {p, [label](Record& r) {
                r.label = label;
                r.label_by_player = true;
            }};
}

TEST_F(SqliteStore, ARecordAndItsTextsComeBackAsWrittenAcrossSymmetries) {
    // Quotes, backslashes, a comma, a newline and multibyte UTF-8 bytes, which must all come back
    // verbatim.
    const std::string comment = "a \"quoted\" \\ back\\slash,\nnew line, UTF-8: \xE4\xBA\x94\xE5\xAD\x90\xE6\xA3\x8B";
    {
        // The store is closed at the end of this block, so the reads below go through a fresh open
        // of the file.
        auto store = open();
        ASSERT_EQ(store->update({{start,
                                  [&](Record& r) {
                                      r.comment = comment;
                                      r.value = -35;
                                      r.depth = 12;
                                      r.bound = BOUND_LOWER;
                                      r.best = Cell{9, 7};
                                  }}}),
                  "");
        ASSERT_EQ(store->set_text(start, {10, 4}, "ab"), "");
        Position after = start;
        // A position one move further; its label shows up as the `after` of that cell among the
        // parent's cells.
        after.moves.push_back({6, 6});
        ASSERT_EQ(store->update({labelled(after, {'W', 3})}), "");
    }
    auto store = open();
    // The same game mirrored left to right.
    const Position mirrored{0, 15, 15, {{7, 7}, {6, 8}}};
    std::optional<Record> r;
    ASSERT_EQ(store->find(mirrored, r), "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->comment, comment);
    EXPECT_EQ(r->value, -35);
    EXPECT_EQ(r->depth, 12);
    EXPECT_EQ(r->bound, BOUND_LOWER);
    EXPECT_EQ(r->best, (Cell{5, 7}));
    std::vector<CellEntry> cells;
    ASSERT_EQ(store->cells(mirrored, cells), "");
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].cell, (Cell{4, 4}));
    EXPECT_EQ(cells[0].text, "ab");
    EXPECT_FALSE(cells[0].after);
    EXPECT_EQ(cells[1].cell, (Cell{8, 6}));
    ASSERT_TRUE(cells[1].after);
    EXPECT_EQ(cells[1].after->label, (Label{'W', 3}));
    // Another board size and another rule are other positions.
    for (const Position& other : {Position{0, 19, 19, start.moves}, Position{4, 15, 15, start.moves}}) {
        ASSERT_EQ(store->find(other, r), "");
        EXPECT_FALSE(r);
    }
}

// An empty text and a no-op edit create no record. Setting a text and then clearing it removes the
// cell entry again.
TEST_F(SqliteStore, ClearingATextOrAnEmptyChangeLeavesNoRecordBehind) {
    auto store = open();
    ASSERT_EQ(store->set_text(start, {1, 1}, ""), "");
    ASSERT_EQ(store->update({{start, [](Record&) {}}}), "");
    std::optional<Record> r;
    ASSERT_EQ(store->find(start, r), "");
    EXPECT_FALSE(r);
    ASSERT_EQ(store->set_text(start, {1, 1}, "x"), "");
    ASSERT_EQ(store->set_text(start, {1, 1}, ""), "");
    std::vector<CellEntry> cells;
    ASSERT_EQ(store->cells(start, cells), "");
    EXPECT_TRUE(cells.empty());
}

// Search results carry {label, value, depth, bound}. The first result is taken; a shallower plain
// one is refused; a labelled result replaces the plain value even at depth 6, and a deeper plain
// result cannot displace it. With a player's label, the label stays X but the depth still becomes
// 5.
TEST(SearchResults, NeverOverADeeperResultAProofOrThePlayersLabel) {
    Record r;
    EXPECT_TRUE(take_search_result(r, {{}, 20, 10, BOUND_EXACT}));
    EXPECT_FALSE(take_search_result(r, {{}, 50, 9, BOUND_EXACT}));
    EXPECT_EQ(r.value, 20);
    EXPECT_TRUE(take_search_result(r, {{'L', 4}, -30000, 6, BOUND_EXACT}));
    EXPECT_EQ(r.label, (Label{'L', 4}));
    EXPECT_FALSE(take_search_result(r, {{}, 10, 30, BOUND_EXACT}));
    EXPECT_TRUE(take_search_result(r, {{'L', 3}, -30000, 8, BOUND_EXACT}));
    EXPECT_EQ(r.label, (Label{'L', 3}));
    Record marked;
    marked.label = {'X', 0};
    marked.label_by_player = true;
    EXPECT_TRUE(take_search_result(marked, {{'W', 2}, 30000, 5, BOUND_EXACT}));
    EXPECT_EQ(marked.label, (Label{'X', 0}));
    EXPECT_EQ(marked.depth, 5);
}

TEST_F(SqliteStore, DeletingBelowFindsEveryOrientationAndHonoursTheFilters) {
    auto store = open();
    // Builds start plus more moves, then maps every move, start's included, through one symmetry,
    // so each record is stored under another orientation.
    const auto below = [&](std::vector<Cell> more, int symmetry_index) {
        Position p = start;
        p.moves.insert(p.moves.end(), more.begin(), more.end());
        for (Cell& c : p.moves) c = apply(symmetry(symmetry_index), c, 15, 15);
        return p;
    };
    // W2, L1, D0 and W9 lie one stone below, W5 two stones below, and the last record lacks a
    // stone of start.
    ASSERT_EQ(store->update({labelled(below({{3, 3}}, 0), {'W', 2}), labelled(below({{4, 3}}, 5), {'L', 1}),
                             labelled(below({{5, 3}}, 3), {'D', 0}), labelled(below({{3, 3}, {4, 4}}, 2), {'W', 5}),
                             labelled(below({{6, 3}}, 0), {'W', 9}),
                             // Not below: a stone of the position is missing.
                             labelled(Position{0, 15, 15, {{7, 7}, {3, 3}, {5, 5}}}, {'W', 1})}),
              "");
    int erased = 0;
    const auto won_within = [](int steps) {
        return [steps](const Record& r) { return is_win(r.label) && r.label.distance <= steps; };
    };
    // Without every_depth only W2 goes: W9 is too far and W5 is two stones below. With every_depth
    // and five steps W5 goes too. The third call takes the unwon L1 and D0; W9 and the unrelated
    // record remain.
    ASSERT_EQ(store->erase_below(start, false, won_within(2), erased), "");
    EXPECT_EQ(erased, 1);
    ASSERT_EQ(store->erase_below(start, true, won_within(5), erased), "");
    EXPECT_EQ(erased, 1) << "two stones below, with every_depth";
    ASSERT_EQ(store->erase_below(
                  start, false, [](const Record& r) { return !is_win(r.label); }, erased),
              "");
    EXPECT_EQ(erased, 2);
    std::optional<Record> r;
    ASSERT_EQ(store->find(below({{6, 3}}, 0), r), "");
    EXPECT_TRUE(r);
    ASSERT_EQ(store->find(Position{0, 15, 15, {{7, 7}, {3, 3}, {5, 5}}}, r), "");
    EXPECT_TRUE(r);
}

// A text file must be refused with an error and left unchanged; after that, a real SQLite file
// with another program's table is refused with a message naming the book.
TEST_F(SqliteStore, AFileThatIsNoBookIsRefusedUntouched) {
    {
        std::ofstream text(path, std::ios::binary);
        text << "not a database, just some text that is long enough to be read as a header..........\n";
    }
    const std::string before = file_bytes(path);
    OpenResult opened = open_sqlite_store({path, false, true});
    EXPECT_FALSE(opened.store);
    EXPECT_FALSE(opened.error.empty());
    EXPECT_EQ(file_bytes(path), before);

    fs::remove(path);
    run_sql(path, "CREATE TABLE games (moves TEXT)");
    opened = open_sqlite_store({path, false, true});
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find("no Vantrel position book"), std::string::npos) << opened.error;
}

// Creates and closes a fresh book, then sets its user_version one past SCHEMA_VERSION. Both modes
// must refuse it with a message saying newer and leave its bytes unchanged. With create off, a
// missing path sets `missing` and no file appears.
TEST_F(SqliteStore, ANewerSchemaIsRefusedUntouchedAndAMissingFileIsNotMade) {
    open().reset();
    run_sql(path, "PRAGMA user_version = " + std::to_string(SCHEMA_VERSION + 1));
    const std::string before = file_bytes(path);
    for (const bool read_only : {false, true}) {
        const OpenResult opened = open_sqlite_store({path, read_only, true});
        EXPECT_FALSE(opened.store);
        EXPECT_NE(opened.error.find("newer"), std::string::npos) << opened.error;
    }
    EXPECT_EQ(file_bytes(path), before);
    const std::string missing = (folder / "missing.db").string();
    for (const bool read_only : {false, true}) {
        const OpenResult opened = open_sqlite_store({missing, read_only, false});
        EXPECT_TRUE(opened.missing);
        EXPECT_FALSE(fs::exists(missing));
    }
}

TEST_F(SqliteStore, ReadOnlyReadsAndWritesNothing) {
    {
        auto store = open();
        ASSERT_EQ(store->update({labelled(start, {'W', 0})}), "");
        // The checkpoint comes before the byte snapshot, so the comparison covers the file as the
        // writer left it.
        ASSERT_EQ(store->checkpoint(), "");
    }
    const std::string before = file_bytes(path);
    // Read-only without create: reads succeed, while the update must return an error and leave the
    // file's bytes as they were.
    auto store = open(true, false);
    std::optional<Record> r;
    ASSERT_EQ(store->find(start, r), "");
    ASSERT_TRUE(r);
    EXPECT_NE(store->update({labelled(start, {'L', 0})}), "");
    store.reset();
    EXPECT_EQ(file_bytes(path), before);
}

// Caps the store's own connection at its current page count, so any edit that needs a new page
// fails. The 64 KiB comment cannot fit, the old comment must survive, and a small edit afterwards
// still fits.
TEST_F(SqliteStore, AFullDiskFailsTheEditAndChangesNothing) {
    auto store = open();
    ASSERT_EQ(store->update({{start, [](Record& r) { r.comment = "kept"; }}}), "");
    int pages = 0;
    sqlite3* db = sqlite_connection(*store);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    pages = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    ASSERT_EQ(sqlite3_exec(db, ("PRAGMA max_page_count = " + std::to_string(pages)).c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    const Status full = store->update({{start, [](Record& r) { r.comment = std::string(64 * 1024, 'x'); }}});
    EXPECT_NE(full, "");
    std::optional<Record> r;
    ASSERT_EQ(store->find(start, r), "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->comment, "kept");
    // The session goes on: a small edit still fits.
    EXPECT_EQ(store->update({{start, [](Record& r) { r.comment = "next"; }}}), "");
}

// Another connection holds BEGIN IMMEDIATE, SQLite's write lock. The store's edit must fail, while
// reads still see the old label; once the other side rolls back and closes, the same edit
// succeeds.
TEST_F(SqliteStore, AFileLockedByAnotherWriterFailsTheEditAndLetsItRead) {
    auto store = open();
    ASSERT_EQ(store->update({labelled(start, {'W', 0})}), "");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_NE(store->update({labelled(start, {'L', 0})}), "");
    std::optional<Record> r;
    ASSERT_EQ(store->find(start, r), "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->label, (Label{'W', 0}));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store->update({labelled(start, {'L', 0})}), "");
}

}  // namespace
}  // namespace vantrel::book
