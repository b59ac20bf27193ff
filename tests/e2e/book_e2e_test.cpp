// The real brain's position book file: an edit acknowledged by a later
// reply is there after the brain is killed, for the next brain and for
// another program reading the file with SQLite. The suite runs against the
// Windows brains under Wine as well, so the file's path is relative (both
// kinds of brain read it in the test's working folder), in UTF-8 with a
// character beyond ASCII.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/brain_process.h"
#include "support/reply_checks.h"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string COMMENT = "kept after kill -9: \xE4\xBA\x94\xE5\xAD\x90";

// Reads lines until one that begins with `prefix`; none when it does not come.
std::optional<std::string> read_until(BrainProcess& brain, std::string_view prefix) {
    const auto deadline = std::chrono::steady_clock::now() + REPLY_WAIT;
    while (std::chrono::steady_clock::now() < deadline)
        if (auto line = brain.read_line(100ms); line && line->starts_with(prefix)) return line;
    return std::nullopt;
}

class EndToEndBook : public ::testing::Test {
protected:
    ~EndToEndBook() override {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file + suffix);
    }
    void open_book(BrainProcess& brain) {
        ASSERT_TRUE(brain.start());
        for (const char* line : {"info usedatabase 1", "start 15", "yxsetdatabase", file.c_str()}) brain.send(line);
        ASSERT_TRUE(read_until(brain, "MESSAGE DATABASE LOAD DONE"));
    }
    const std::string file = "vantrel-book-e2e-\xE4\xBA\x94-" + std::to_string(::getpid()) + ".db";
};

TEST_F(EndToEndBook, AnAcknowledgedEditSurvivesAKillAndAnyReaderSeesIt) {
    {
        BrainProcess brain;
        open_book(brain);
        for (const std::string& line :
             {"yxedittextdatabase \"" + COMMENT + "\"", std::string("7,7"), std::string("done"),
              std::string("yxedittvddatabase 1 87 0 0"), std::string("7,7"), std::string("8,9"), std::string("done"),
              std::string("yxquerydatabaseone"), std::string("done")})
            brain.send(line);
        // The reply to the command after the edits acknowledges them.
        ASSERT_EQ(read_until(brain, "MESSAGE DATABASE ONE"), "MESSAGE DATABASE ONE 0 0 0 0");
        brain.kill();
    }
    BrainProcess brain;
    open_book(brain);
    for (const char* line : {"yxquerydatabasetext", "7,7", "done", "yxquerydatabaseallt", "7,7", "done"})
        brain.send(line);
    EXPECT_EQ(read_until(brain, "MESSAGE DATABASE TEXT"), "MESSAGE DATABASE TEXT \"" + COMMENT + "\"");
    ASSERT_TRUE(read_until(brain, "MESSAGE DATABASE REFRESH"));
    // 8,9 and its seven images under the symmetries of the lone centre stone.
    int won = 0;
    for (auto line = brain.read_line(REPLY_WAIT); line && *line != "MESSAGE DATABASE DONE";
         line = brain.read_line(REPLY_WAIT))
        won += line->find(" 87 0 0 0 0") != std::string::npos;
    EXPECT_EQ(won, 8);

    // Another program reads the file while the brain has it open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), max(comment) FROM positions", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 2);
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), COMMENT);
    sqlite3_finalize(s);
    sqlite3_close(db);
    brain.send("END");
    EXPECT_EQ(brain.wait_exit(EXIT_WAIT), 0);
}

}  // namespace
}  // namespace vantrel::testing
