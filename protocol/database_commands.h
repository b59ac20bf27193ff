// The analysis GUI's database commands: the queries it sends after every
// move (answered from the position book while a search runs, which they
// never stop), the player's edits and deletions, the book's file
// (yxsetdatabase, yxsavedatabase), and the file tools Vantrel does not
// offer, each taking in exactly the lines that follow it. Every command
// that names a position is followed by the game from the empty board, one
// "x,y" a line, then "done". An edit is committed before the next line is
// read, so a later reply means it is on disk.
#pragma once

#include <string_view>

#include "protocol/command_interpreter.h"

namespace vantrel {

// The entry of a database word, matched whole: the family's own, then for
// any other yxquerydatabase... word one taking in a block up to "done", and
// for any other yx...database..., yxdb... or yxhash... word (yxhashclear
// has an entry of its own) one taking in a file-name line. None for any
// other word.
const Command* database_command(std::string_view word);

// The reply lines the GUI reads.
inline constexpr std::string_view DATABASE_REFRESH = "MESSAGE DATABASE REFRESH";
inline constexpr std::string_view DATABASE_DONE = "MESSAGE DATABASE DONE";
// Every other line of the family's begins "MESSAGE DATABASE "; a file tool
// answers "MESSAGE <word>" and this.
inline constexpr std::string_view DATABASE_PREFIX = "MESSAGE DATABASE ";
inline constexpr std::string_view NOT_OFFERED = " is not offered by Vantrel yet";

// The ERROR lines of the family's own faults (the book's failures begin
// with BOOK_ERROR, session_book.h); one that ends in ": " is followed by
// the line, point or words at fault.
inline constexpr std::string_view NO_BOARD_ERROR = "ERROR no board for the position: START first";
inline constexpr std::string_view ILLEGAL_MOVE_ERROR = "ERROR not a move of the position: ";
inline constexpr std::string_view EDIT_ARGUMENTS_ERROR = "ERROR yxedittvddatabase takes MASK LABEL VALUE DEPTH";
inline constexpr std::string_view TEXT_CELL_ERROR = "ERROR the board text needs an empty point of the position: ";
inline constexpr std::string_view FILTER_ERROR =
    "ERROR yxdeletedatabaseall takes w, l, wl, nonwl, wlnostep or wlinstep N, and recursive: ";
inline constexpr std::string_view NO_LAST_MOVE_ERROR = "ERROR the position has no move to mark as the best";
inline constexpr std::string_view NO_PATH_ERROR = "ERROR yxsetdatabase takes a file path on the next line";

// A comment between double quotes, `"` and `\` escaped with a backslash;
// new lines stay as they are.
std::string quoted_comment(std::string_view comment);

}  // namespace vantrel
