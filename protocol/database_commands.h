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

// A comment between double quotes, `"` and `\` escaped with a backslash;
// new lines stay as they are.
std::string quoted_comment(std::string_view comment);

}  // namespace vantrel
