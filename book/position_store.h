// The position book as its users see it, whatever keeps it: a record per
// position (label, the search's value, depth and bound, a comment, the
// player's best move), short board texts on a position's empty cells, and
// what may be asked and changed. Every change is one transaction, whole or
// not at all; a failure is answered with its text and changes nothing. The
// SQLite store (sqlite_store.h) is the one kept on disk; a build without it
// has none. A store is used by one thread at a time: its owner serialises.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/book_labels.h"
#include "book/position_key.h"

namespace vantrel::book {

// A value's bound, as the GUI reads it.
enum Bound : int { BOUND_NONE = 0, BOUND_UPPER = 1, BOUND_LOWER = 2, BOUND_EXACT = 3 };

// What the book holds of a position, seen by the side that made its last
// move: the label, and the value, depth and bound of the last search that
// counted (see take_search_result).
struct Record {
    Label label;
    bool label_by_player = false;  // set by a player's edit: the search never changes it
    int value = 0;
    int depth = 0;
    int bound = BOUND_NONE;
    std::string comment;
    // The move the player marked best in this position.
    std::optional<Cell> best;
    bool operator==(const Record&) const = default;
};

// An empty cell of a position with something to show: the record of the
// position after a move there, and the board text written on the cell.
struct CellEntry {
    Cell cell;
    std::optional<Record> after;
    std::string text;
};

// What a finished search proved of a position.
struct SearchResult {
    Label label;  // a decided result, or none
    int value = 0;
    int depth = 0;
    int bound = BOUND_NONE;
};

// Takes a search's result into a record: never over a deeper result, never
// an undecided one over a decided one (a proof stands), never over the
// player's label. False when the record is left as it was.
bool take_search_result(Record& record, const SearchResult& result);

// One change of a position's record, made on the record as it stands (a
// fresh one when the position has none).
struct Update {
    Position position;
    std::function<void(Record&)> change;
};

// Empty: done. Otherwise the failure, for an ERROR line.
using Status = std::string;

class PositionStore {
public:
    virtual ~PositionStore() = default;

    // The position's record, if it has one.
    virtual Status find(const Position& position, std::optional<Record>& record) = 0;
    // Every empty cell of the position whose move leads to a recorded
    // position or that holds a board text, in scan order (y, then x).
    virtual Status cells(const Position& position, std::vector<CellEntry>& entries) = 0;

    // The changes, in one transaction.
    virtual Status update(const std::vector<Update>& updates) = 0;
    // The board text of an empty cell of the position; empty text clears it.
    // A position with a text has a record.
    virtual Status set_text(const Position& position, Cell cell, std::string_view text) = 0;
    // Deletes the position's record and texts.
    virtual Status erase(const Position& position) = 0;
    // Deletes the records (and texts) of the positions that hold the
    // position's stones under one of the board's symmetries and one stone
    // more, or any number more (`every_depth`), whose record `chosen` picks.
    // `erased`: how many.
    virtual Status erase_below(const Position& position, bool every_depth,
                               const std::function<bool(const Record&)>& chosen, int& erased) = 0;
    // Moves the write-ahead log into the file itself.
    virtual Status checkpoint() = 0;
};

// How a store is opened: for reading only (nothing is ever written, the
// file is not even prepared), or for writing too, created when missing if
// `create` allows.
struct OpenRequest {
    std::string path;  // UTF-8
    bool read_only = false;
    bool create = false;
};
struct OpenResult {
    std::unique_ptr<PositionStore> store;
    std::string error;     // when there is no store
    bool missing = false;  // the file does not exist (and was not to be created)
};
using StoreOpener = std::function<OpenResult(const OpenRequest&)>;

}  // namespace vantrel::book
