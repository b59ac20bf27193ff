// The position book in an SQLite file (see sqlite_store.h).
#include "book/sqlite_store.h"

#include <sqlite3.h>

#include <map>

#include "book/book_paths.h"

namespace vantrel::book {
namespace {

// The migrations in order: entry k takes a book of version k to k + 1.
// Entry 0 makes the schema of an empty file. A later version appends its
// step here; the steps already written never change.
constexpr const char* MIGRATIONS[] = {
    "CREATE TABLE positions ("
    " id INTEGER PRIMARY KEY,"
    " rule INTEGER NOT NULL,"
    " width INTEGER NOT NULL,"
    " height INTEGER NOT NULL,"
    " stones BLOB NOT NULL,"
    " stone_count INTEGER NOT NULL,"
    " label INTEGER,"
    " distance INTEGER,"
    " label_by_player INTEGER NOT NULL DEFAULT 0,"
    " value INTEGER NOT NULL DEFAULT 0,"
    " depth INTEGER NOT NULL DEFAULT 0,"
    " bound INTEGER NOT NULL DEFAULT 0,"
    " comment TEXT NOT NULL DEFAULT '',"
    " best_x INTEGER,"
    " best_y INTEGER,"
    " UNIQUE (rule, width, height, stones));"
    "CREATE INDEX positions_by_stone_count ON positions (rule, width, height, stone_count);"
    "CREATE TABLE board_texts ("
    " position INTEGER NOT NULL REFERENCES positions (id) ON DELETE CASCADE,"
    " x INTEGER NOT NULL,"
    " y INTEGER NOT NULL,"
    " text TEXT NOT NULL,"
    " PRIMARY KEY (position, x, y)) WITHOUT ROWID;",
};
// The schema version is the number of migrations, so a file of version v needs exactly the entries
// from v to the end.
static_assert(std::size(MIGRATIONS) == SCHEMA_VERSION);

// read_record reads these columns by their offset from the first, so their order here fixes its
// indices.
constexpr const char* RECORD_COLUMNS =
    "id, label, distance, label_by_player, value, depth, bound, comment, best_x, best_y";

// A statement of the store's cache, reset and unbound when the user is done.
class Use {
public:
    // The destructor resets the statement, so the cached statement can be stepped again and its
    // read ends. It also clears the bindings, so a parameter the next user leaves unbound is NULL;
    // save relies on that for the label, distance and best move.
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return s_; }

private:
    sqlite3_stmt* s_;
};

struct Stored {
    // The row id ties board_texts to the record and names the rows that erase deletes.
    sqlite3_int64 id = 0;
    Record record;
};

class SqliteStore final : public PositionStore {
public:
    SqliteStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    ~SqliteStore() override {
        // Every cached statement is finalized before the connection is closed, since sqlite3_close
        // does not close a connection that still has unfinalized statements.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Lets sqlite_connection hand out the raw connection.
    sqlite3* db() { return db_; }
    // Readable: the file holds this build's schema (a file opened for
    // reading only may hold none yet, or an older one: it reads as empty).
    bool schema_ready = false;

    Status find(const Position& position, std::optional<Record>& record) override;
    Status cells(const Position& position, std::vector<CellEntry>& entries) override;
    Status update(const std::vector<Update>& updates) override;
    Status set_text(const Position& position, Cell cell, std::string_view text) override;
    Status erase(const Position& position) override;
    Status erase_below(const Position& position, bool every_depth, const std::function<bool(const Record&)>& chosen,
                       int& erased) override;
    Status checkpoint() override;

    Status execute(const char* sql);
    // The path followed by the connection's latest SQLite error message.
    Status failure() const { return path_ + ": " + sqlite3_errmsg(db_); }
    // Runs `body` in one transaction, committed when it succeeds and rolled
    // back when it fails.
    template <class Body>
    Status transaction(bool write, Body body);

private:
    sqlite3_stmt* statement(const char* sql);
    bool bind_key(sqlite3_stmt* s, const Position& position, const PositionKey& key);
    // The record of the key, if any; false on a failure.
    bool load(const Position& position, const PositionKey& key, std::optional<Stored>& out);
    bool save(const Position& position, const PositionKey& key, const Record& record);

    sqlite3* db_;
    std::string path_;
    // Keyed by the pointer and not by the text, so each call site must pass the same pointer every
    // time: a string literal, or the c_str of a static string as in load and erase_below.
    std::map<const char*, sqlite3_stmt*> statements_;
};

sqlite3_stmt* SqliteStore::statement(const char* sql) {
    // operator[] inserts a null entry for an unseen text. If preparing fails, that entry is
    // removed, so a later call tries again instead of finding a null statement.
    auto& s = statements_[sql];
    if (!s && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        statements_.erase(sql);
        return nullptr;
    }
    return s;
}

Status SqliteStore::execute(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? Status{} : failure();
}

template <class Body>
Status SqliteStore::transaction(bool write, Body body) {
    // BEGIN IMMEDIATE takes the write lock at the start, so a busy database fails here before
    // anything has been written. A read uses a deferred BEGIN, so all its lookups see one
    // snapshot.
    if (Status s = execute(write ? "BEGIN IMMEDIATE" : "BEGIN"); !s.empty()) return s;
    Status s = body();
    if (s.empty()) s = execute("COMMIT");
    // A failed COMMIT rolls back as well. The result of ROLLBACK is ignored, and the first failure
    // is what the caller gets.
    if (!s.empty()) execute("ROLLBACK");
    return s;
}

bool SqliteStore::bind_key(sqlite3_stmt* s, const Position& position, const PositionKey& key) {
    // Parameters ?1 to ?4 are the key's columns in both the SELECT of load and the INSERT of save.
    // SQLITE_TRANSIENT makes SQLite copy the blob, because the key's string may be gone before the
    // step.
    return sqlite3_bind_int(s, 1, position.rule) == SQLITE_OK && sqlite3_bind_int(s, 2, position.width) == SQLITE_OK &&
           sqlite3_bind_int(s, 3, position.height) == SQLITE_OK &&
           sqlite3_bind_blob(s, 4, key.stones.data(), static_cast<int>(key.stones.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
}

// The record's columns from RECORD_COLUMNS at `first`; the best move still
// in the key's symmetry.
Stored read_record(sqlite3_stmt* s, int first) {
    Stored stored;
    Record& r = stored.record;
    stored.id = sqlite3_column_int64(s, first);
    // A NULL label keeps letter 0, meaning none; a NULL distance reads as 0 through
    // sqlite3_column_int.
    if (sqlite3_column_type(s, first + 1) != SQLITE_NULL) r.label.letter = sqlite3_column_int(s, first + 1);
    r.label.distance = sqlite3_column_int(s, first + 2);
    r.label_by_player = sqlite3_column_int(s, first + 3) != 0;
    r.value = sqlite3_column_int(s, first + 4);
    r.depth = sqlite3_column_int(s, first + 5);
    r.bound = sqlite3_column_int(s, first + 6);
    // The length comes from sqlite3_column_bytes, so a comment holding a NUL byte is read whole.
    if (const unsigned char* text = sqlite3_column_text(s, first + 7))
        r.comment.assign(reinterpret_cast<const char*>(text),
                         static_cast<std::size_t>(sqlite3_column_bytes(s, first + 7)));
    // best_x NULL means no best move; both columns are written together by save.
    if (sqlite3_column_type(s, first + 8) != SQLITE_NULL)
        r.best = Cell{sqlite3_column_int(s, first + 8), sqlite3_column_int(s, first + 9)};
    return stored;
}

bool SqliteStore::load(const Position& position, const PositionKey& key, std::optional<Stored>& out) {
    // Built once, so c_str gives the same pointer on every call and the statement cache finds its
    // entry.
    static const std::string sql = std::string("SELECT ") + RECORD_COLUMNS +
                                   " FROM positions WHERE rule = ?1 AND width = ?2 AND height = ?3 AND stones = ?4";
    sqlite3_stmt* s = statement(sql.c_str());
    if (!s) return false;
    Use use(s);
    if (!bind_key(s, position, key)) return false;
    const int step = sqlite3_step(s);
    // Cleared only after the step, so a failure leaves out empty as well; SQLITE_DONE means no
    // row, and that is no failure.
    out.reset();
    if (step == SQLITE_ROW) {
        out = read_record(s, 0);
        // The best move is stored in the key's orientation; undo turns it back into the caller's
        // own board.
        if (out->record.best)
            out->record.best = undo(symmetry(key.symmetry), *out->record.best, position.width, position.height);
    }
    return step == SQLITE_ROW || step == SQLITE_DONE;
}

bool SqliteStore::save(const Position& position, const PositionKey& key, const Record& r) {
    // An upsert. On a conflict it updates the row in place, so its id, and with it the board_texts
    // rows that refer to it, survive.
    sqlite3_stmt* s = statement(
        "INSERT INTO positions (rule, width, height, stones, stone_count, label, distance, label_by_player, value,"
        " depth, bound, comment, best_x, best_y) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"
        " ON CONFLICT (rule, width, height, stones) DO UPDATE SET label = ?6, distance = ?7, label_by_player = ?8,"
        " value = ?9, depth = ?10, bound = ?11, comment = ?12, best_x = ?13, best_y = ?14");
    if (!s) return false;
    Use use(s);
    if (!bind_key(s, position, key)) return false;
    sqlite3_bind_int(s, 5, key.stone_count);
    // The label, distance and best move are bound only when present; Use clears the bindings, so
    // otherwise they are stored as NULL. W with distance 0 stores 'W' and a NULL distance.
    if (r.label.letter > 0) sqlite3_bind_int(s, 6, r.label.letter);
    if (r.label.distance > 0) sqlite3_bind_int(s, 7, r.label.distance);
    sqlite3_bind_int(s, 8, r.label_by_player ? 1 : 0);
    sqlite3_bind_int(s, 9, r.value);
    sqlite3_bind_int(s, 10, r.depth);
    sqlite3_bind_int(s, 11, r.bound);
    sqlite3_bind_text(s, 12, r.comment.data(), static_cast<int>(r.comment.size()), SQLITE_TRANSIENT);
    if (r.best) {
        // Mapped into the key's orientation, so any rotated or mirrored game of the position reads
        // the move back in its own coordinates.
        const Cell c = apply(symmetry(key.symmetry), *r.best, position.width, position.height);
        sqlite3_bind_int(s, 13, c.x);
        sqlite3_bind_int(s, 14, c.y);
    }
    return sqlite3_step(s) == SQLITE_DONE;
}

Status SqliteStore::find(const Position& position, std::optional<Record>& record) {
    record.reset();
    // A file without this build's schema reads as empty and not as a failure.
    if (!schema_ready) return {};
    std::optional<Stored> stored;
    if (!load(position, position_key(position), stored)) return failure();
    if (stored) record = std::move(stored->record);
    return {};
}

Status SqliteStore::cells(const Position& position, std::vector<CellEntry>& entries) {
    entries.clear();
    if (!schema_ready) return {};
    // A read transaction, so the record, the texts and every cell's lookup all come from one
    // snapshot.
    return transaction(false, [&]() -> Status {
        const PositionKey key = position_key(position);
        std::optional<Stored> own;
        if (!load(position, key, own)) return failure();
        // Keyed by (y, x), the order of the scan below.
        std::map<std::pair<int, int>, std::string> texts;
        if (own) {
            sqlite3_stmt* s = statement("SELECT x, y, text FROM board_texts WHERE position = ?1");
            if (!s) return failure();
            Use use(s);
            sqlite3_bind_int64(s, 1, own->id);
            int step;
            while ((step = sqlite3_step(s)) == SQLITE_ROW) {
                // Stored cells are in the key's orientation and are turned back into the caller's
                // board.
                const Cell c = undo(symmetry(key.symmetry), {sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)},
                                    position.width, position.height);
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                // A NULL text reads as empty.
                texts[{c.y, c.x}] = text ? text : "";
            }
            if (step != SQLITE_DONE) return failure();
        }
        // Most positions have no recorded position a move below them: one
        // look at the index spares a look per empty cell.
        sqlite3_stmt* any = statement(
            "SELECT EXISTS (SELECT 1 FROM positions WHERE rule = ?1 AND width = ?2 AND height = ?3 AND "
            "stone_count = ?4)");
        if (!any) return failure();
        bool children = false;
        {
            Use use(any);
            sqlite3_bind_int(any, 1, position.rule);
            sqlite3_bind_int(any, 2, position.width);
            sqlite3_bind_int(any, 3, position.height);
            // Positions with exactly one stone more are the only candidates for a position after
            // one move.
            sqlite3_bind_int(any, 4, key.stone_count + 1);
            if (sqlite3_step(any) != SQLITE_ROW) return failure();
            children = sqlite3_column_int(any, 0) != 0;
        }
        // Marks the occupied cells at y * width + x, so the scan skips them.
        std::vector<char> taken(static_cast<std::size_t>(position.width * position.height), 0);
        for (const Cell m : position.moves) taken[static_cast<std::size_t>(m.y * position.width + m.x)] = 1;
        Position after = position;
        // A single copy carries one extra move, overwritten for each cell, instead of a copy per
        // cell.
        after.moves.push_back({});
        for (int y = 0; y < position.height; ++y)
            for (int x = 0; x < position.width; ++x) {
                if (taken[static_cast<std::size_t>(y * position.width + x)]) continue;
                CellEntry entry{{x, y}, std::nullopt, {}};
                if (children) {
                    after.moves.back() = {x, y};
                    std::optional<Stored> stored;
                    // Each position after a move is made canonical on its own: its symmetry can
                    // differ from the parent's.
                    if (!load(after, position_key(after), stored)) return failure();
                    if (stored) entry.after = std::move(stored->record);
                }
                if (const auto t = texts.find({y, x}); t != texts.end()) entry.text = t->second;
                // A cell with neither a record nor a text is left out.
                if (entry.after || !entry.text.empty()) entries.push_back(std::move(entry));
            }
        return {};
    });
}

Status SqliteStore::update(const std::vector<Update>& updates) {
    return transaction(true, [&]() -> Status {
        for (const Update& u : updates) {
            const PositionKey key = position_key(u.position);
            std::optional<Stored> stored;
            if (!load(u.position, key, stored)) return failure();
            // A position without a record starts from a fresh Record, as the Update contract says.
            Record record = stored ? std::move(stored->record) : Record{};
            // Every change runs inside one write transaction, so any failure rolls back all the
            // updates.
            u.change(record);
            // A change that leaves a new record empty makes none.
            if (!stored && record == Record{}) continue;
            if (!save(u.position, key, record)) return failure();
        }
        return {};
    });
}

Status SqliteStore::set_text(const Position& position, Cell cell, std::string_view text) {
    return transaction(true, [&]() -> Status {
        const PositionKey key = position_key(position);
        std::optional<Stored> stored;
        if (!load(position, key, stored)) return failure();
        if (!stored) {
            // Clearing a text where there is no record has nothing to delete.
            if (text.empty()) return {};
            // An empty record is made first because the text row needs its id, and it is read back
            // through load to learn that id.
            if (!save(position, key, Record{}) || !load(position, key, stored) || !stored) return failure();
        }
        // Stored in the key's orientation, like the best move, so the text follows the position
        // under every symmetry.
        const Cell c = apply(symmetry(key.symmetry), cell, position.width, position.height);
        sqlite3_stmt* s = statement(
            text.empty() ? "DELETE FROM board_texts WHERE position = ?1 AND x = ?2 AND y = ?3"
                         : "INSERT OR REPLACE INTO board_texts (position, x, y, text) VALUES (?1, ?2, ?3, ?4)");
        if (!s) return failure();
        Use use(s);
        sqlite3_bind_int64(s, 1, stored->id);
        sqlite3_bind_int(s, 2, c.x);
        sqlite3_bind_int(s, 3, c.y);
        // Only the INSERT has a fourth parameter.
        if (!text.empty()) sqlite3_bind_text(s, 4, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return sqlite3_step(s) == SQLITE_DONE ? Status{} : failure();
    });
}

// Deletes the positions of the ids and their texts (named here, so that a
// connection without foreign keys leaves none behind either).
bool erase_ids(sqlite3_stmt* texts, sqlite3_stmt* positions, const std::vector<sqlite3_int64>& ids) {
    // For each id the texts go before the position. The first failure stops the loop, and the
    // caller's transaction rolls back whatever was already deleted.
    for (const sqlite3_int64 id : ids)
        for (sqlite3_stmt* s : {texts, positions}) {
            Use use(s);
            sqlite3_bind_int64(s, 1, id);
            if (sqlite3_step(s) != SQLITE_DONE) return false;
        }
    return true;
}

Status SqliteStore::erase(const Position& position) {
    // Without this build's schema there is nothing to delete.
    if (!schema_ready) return {};
    return transaction(true, [&]() -> Status {
        std::optional<Stored> stored;
        if (!load(position, position_key(position), stored)) return failure();
        if (!stored) return {};
        sqlite3_stmt* texts = statement("DELETE FROM board_texts WHERE position = ?1");
        sqlite3_stmt* positions = statement("DELETE FROM positions WHERE id = ?1");
        if (!texts || !positions || !erase_ids(texts, positions, {stored->id})) return failure();
        return {};
    });
}

Status SqliteStore::erase_below(const Position& position, bool every_depth,
                                const std::function<bool(const Record&)>& chosen, int& erased) {
    erased = 0;
    if (!schema_ready) return {};
    return transaction(true, [&]() -> Status {
        const PositionKey key = position_key(position);
        static const std::string sql = std::string("SELECT stones, ") + RECORD_COLUMNS +
                                       " FROM positions WHERE rule = ?1 AND width = ?2 AND height = ?3 AND"
                                       " stone_count >= ?4 AND stone_count <= ?5";
        sqlite3_stmt* s = statement(sql.c_str());
        if (!s) return failure();
        std::vector<sqlite3_int64> ids;
        {
            Use use(s);
            sqlite3_bind_int(s, 1, position.rule);
            sqlite3_bind_int(s, 2, position.width);
            sqlite3_bind_int(s, 3, position.height);
            sqlite3_bind_int(s, 4, key.stone_count + 1);
            // One stone more, or every count up to a full board: 4 stones on 15 x 15 scans counts
            // 5 to 5, or 5 to 225.
            sqlite3_bind_int(s, 5, every_depth ? position.width * position.height : key.stone_count + 1);
            int step;
            while ((step = sqlite3_step(s)) == SQLITE_ROW) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 0));
                const std::string stones(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
                // A stone count alone does not prove descent; follows_from checks that the stones
                // contain this position's stones under some symmetry.
                if (!follows_from(key.stones, stones, position.width, position.height)) continue;
                // Starts at column 1 because column 0 is the stones; `chosen` sees the best move
                // still in the stored orientation.
                const Stored stored = read_record(s, 1);
                if (chosen(stored.record)) ids.push_back(stored.id);
            }
            if (step != SQLITE_DONE) return failure();
        }
        // The ids are gathered first and deleted only after the SELECT has been reset, so no row
        // is deleted under a running scan.
        sqlite3_stmt* texts = statement("DELETE FROM board_texts WHERE position = ?1");
        sqlite3_stmt* positions = statement("DELETE FROM positions WHERE id = ?1");
        if (!texts || !positions || !erase_ids(texts, positions, ids)) return failure();
        // Set only once every deletion has succeeded; after a failure it stays 0.
        erased = static_cast<int>(ids.size());
        return {};
    });
}

Status SqliteStore::checkpoint() {
    // TRUNCATE copies the whole log into the database file and then empties the log file.
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK
               ? Status{}
               : failure();
}

// One integer a pragma or query answers; false on a failure.
bool read_integer(sqlite3* db, const char* sql, int& value) {
    sqlite3_stmt* s = nullptr;
    // Prepared without the cache, since this runs once at opening; it is finalized on every path
    // after preparing.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    const bool read = sqlite3_step(s) == SQLITE_ROW;
    if (read) value = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return read;
}

// Brings a file opened for writing to SCHEMA_VERSION, in one transaction.
Status migrate(SqliteStore& store, int from) {
    return store.transaction(true, [&]() -> Status {
        for (int v = from; v < SCHEMA_VERSION; ++v)
            if (Status s = store.execute(MIGRATIONS[v]); !s.empty()) return s;
        const std::string pragmas = "PRAGMA application_id = " + std::to_string(APPLICATION_ID) +
                                    "; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION);
        return store.execute(pragmas.c_str());
    });
}

}  // namespace

OpenResult open_sqlite_store(const OpenRequest& request) {
    OpenResult result;
    // Checked before opening, so the caller learns that the file is missing instead of getting a
    // bare open failure.
    if (!request.create && !file_exists(request.path)) {
        result.missing = true;
        result.error = request.path + ": no such file";
        return result;
    }
    sqlite3* db = nullptr;
    const int flags =
        request.read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (request.create ? SQLITE_OPEN_CREATE : 0);
    const int opened = sqlite3_open_v2(request.path.c_str(), &db, flags, nullptr);
    // The store is made before the result is checked, so its destructor closes the connection on
    // every return, including a failed open, where sqlite3_open_v2 can still return a handle.
    auto store = std::make_unique<SqliteStore>(db, request.path);
    if (opened != SQLITE_OK) {
        result.error = store->failure();
        return result;
    }
    sqlite3_extended_result_codes(db, 1);
    // Waits up to BUSY_WAIT_MS for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db, BUSY_WAIT_MS);
    // Reading the header tells a database from any other file.
    int application = 0, version = 0, tables = 0;
    if (!read_integer(db, "PRAGMA application_id", application) || !read_integer(db, "PRAGMA user_version", version) ||
        !read_integer(db, "SELECT count(*) FROM sqlite_master", tables)) {
        result.error = store->failure();
        return result;
    }
    // A new empty file reads 0, 0, 0 and passes. A file with another application id, or with no id
    // but with tables, belongs to something else.
    if ((application != 0 && application != APPLICATION_ID) || (application == 0 && tables > 0)) {
        result.error = request.path + ": an SQLite file, but no Vantrel position book";
        return result;
    }
    if (version > SCHEMA_VERSION) {
        result.error = request.path + ": a position book of a newer Vantrel (schema " + std::to_string(version) +
                       ", this one reads " + std::to_string(SCHEMA_VERSION) + ")";
        return result;
    }
    // A read-only file is neither prepared nor migrated; an older schema leaves schema_ready
    // false, so it reads as empty.
    if (!request.read_only) {
        // The log survives the process being killed once a commit returns;
        // synchronous=NORMAL spares the disk flush of every commit.
        Status s = store->execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
        if (s.empty() && version < SCHEMA_VERSION) s = migrate(*store, version);
        if (!s.empty()) {
            result.error = s;
            return result;
        }
        // After a successful migration, or with nothing to migrate, the file holds this build's
        // schema.
        version = SCHEMA_VERSION;
    }
    store->schema_ready = version == SCHEMA_VERSION;
    result.store = std::move(store);
    return result;
}

// The cast is not checked: the store must be one that open_sqlite_store made.
sqlite3* sqlite_connection(PositionStore& store) { return static_cast<SqliteStore&>(store).db(); }

}  // namespace vantrel::book
