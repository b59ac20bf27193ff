// The position book's part in a search under INFO usedatabase: before the
// search, the records of the positions near its root (each move's, and the
// replies' to the moves the book holds) are read into memory on the
// interpreter's thread, so that the search never waits for the store; the
// search then plays a move the book records as won at once, leaves out the
// moves it records as lost or to be avoided, and tries the player's best
// move, else the best valued one, first. After a finished search, before
// its move is written, what it proved is recorded: the root's value, and
// each line's first move's position. Only the strong profile reads the
// book, only at full strength; nothing of it happens without the GUI's
// usedatabase.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "book/book_labels.h"
#include "protocol/game.h"
#include "protocol/search_request.h"
#include "protocol/session_book.h"
#include "search/iterative_deepening.h"

namespace vantrel {

// What the book holds next to a root: per empty cell with a record, the
// record of the position after a move there, and whether a recorded reply
// to that move wins for the opponent.
struct RootBook {
    struct Move {
        BoardPoint point;
        book::Label label;
        int value = 0;
        int depth = 0;
        bool refuted = false;
    };
    std::vector<Move> moves;
    std::optional<BoardPoint> best;  // the player's best move of the root
};

// The book's records near the game's position, for a search of it; null
// when the book has nothing there. A failure to read is written through
// `reply` as an ERROR line, and the search goes on without the book.
std::shared_ptr<const RootBook> load_root_book(SessionBook& book, const Engine& e, const ReplySink& reply);

// Gives a request of the brain's move the book, under INFO usedatabase at
// full strength: the records near its root under the strong profile, and
// the book to record in unless it is read-only. On the interpreter's
// thread, before the hand-over.
void attach_book(SearchRequest& r, SessionBook& book, const InfoSettings& info);

// The book's word before a search (below, book_advice).
struct BookAdvice {
    std::optional<BoardPoint> win;  // a move recorded as won
    book::Label win_label;
    std::vector<Point> left_out;     // moves recorded as lost or to avoid, engine coordinates
    bool left_out_unproven = false;  // a move to avoid is among them (no lost one)
    Point first{};                   // the move to try first (the won move if any); x 0: none
};

// Reads the root's records against the engine's position: only empty
// cells the side to move may take and no blocked point count; moves are
// left out only while some root move is left.
BookAdvice book_advice(const RootBook& root, Engine& e, const std::vector<BoardPoint>& blocked);

// The last finished iteration of a search, as the book records it.
struct ProvedLines {
    int depth = 0;
    std::vector<PvLine> lines;
    void take(const IterationReport& it);
};

// Records the root's value and each line's first move's position, in one
// transaction, before the search's move is placed: `distances` whether the
// profile's decided scores count plies from the root; `moves_left_out`
// whether a root move not proven lost was left out (the root's value is
// then only a bound). A failure is written as an ERROR line.
void record_search(const SearchRequest& r, const ProvedLines& proved, bool distances, bool moves_left_out);

// The position of the engine's game as the book keys it.
book::Position book_position(const Engine& e, int rule);

}  // namespace vantrel
