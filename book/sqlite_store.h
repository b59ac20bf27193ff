// The position book kept in an SQLite file: one schema, versioned by
// PRAGMA user_version and marked as Vantrel's by PRAGMA application_id,
// brought up to date by the migrations in order when the file is opened
// for writing; write-ahead logging with synchronous=NORMAL, so that an
// edit is one cheap transaction that survives the process being killed,
// and other programs may read the file meanwhile. A file of a newer schema,
// or an SQLite file of another program, is refused untouched.
//
// Tables (every cell in the key's symmetry, see position_key.h):
//   positions(id, rule, width, height, stones, stone_count, label,
//             distance, label_by_player, value, depth, bound, comment,
//             best_x, best_y), unique on (rule, width, height, stones)
//   board_texts(position, x, y, text)
#pragma once

#include "book/position_store.h"

struct sqlite3;

namespace vantrel::book {

// The schema this build writes.
inline constexpr int SCHEMA_VERSION = 1;
// PRAGMA application_id of Vantrel's books: "VNTR".
inline constexpr int APPLICATION_ID = 0x564E5452;
// How long an edit waits for another program's write to end before it
// fails: a keystroke of the comment pane must not hang the brain.
inline constexpr int BUSY_WAIT_MS = 250;

// Opens the file as the request asks.
OpenResult open_sqlite_store(const OpenRequest& request);

// The connection under a store that open_sqlite_store made, for tests
// that provoke the database's own faults (a full disk).
sqlite3* sqlite_connection(PositionStore& store);

}  // namespace vantrel::book
