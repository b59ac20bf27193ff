// The database command family: reading its position blocks, comments and
// paths, its handlers over the session's book, and its reply lines.
#include "protocol/database_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "book/book_paths.h"
#include "protocol/line_parsing.h"

namespace vantrel {
namespace {

using C = CommandInterpreter;
using book::PositionStore;
using book::Status;

// The bits of yxedittvddatabase's MASK.
constexpr int EDIT_LABEL = 1, EDIT_VALUE = 2, EDIT_DEPTH = 4;

// Only a line that is exactly the four letters, with nothing before or after them, ends a block.
bool is_done(std::string_view text) { return text.size() == 4 && match_word(text, "done").has_value(); }

// Lowers ASCII capitals only and leaves every other byte as it is, so "YxDbMerge" becomes
// "yxdbmerge".
std::string lower(std::string_view word) {
    std::string text(word);
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// The result views the caller's storage, so the text it came from must outlive it; the callers
// here copy it into a std::string or keep the source alive.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// A position block, and the ERROR line of its first fault.
struct PositionBlock {
    book::Position position;
    // Empty while the block is good; set once, at the first bad line, and never overwritten.
    std::string fault;
};

// Reads the block to its "done": each line a move of the game on the
// current board, on an empty point. False at the end of input.
bool read_position(C& c, PositionBlock& block) {
    book::Position& p = block.position;
    p.rule = info_of_rule(rule_game(c.info));
    p.width = c.game.board_width;
    p.height = c.game.board_height;
    // One flag per point, indexed by y * width + x, so a point given twice in the block is caught.
    // With no board this is empty and nothing indexes it, because the fault below is already set.
    std::vector<char> taken(static_cast<std::size_t>(p.width * p.height), 0);
    if (p.width == 0) block.fault = NO_BOARD_ERROR;
    for (;;) {
        // Input ended inside the block; the caller drops the block unanswered.
        if (!c.read_line()) return false;
        if (is_done(c.line())) return true;
        // After a fault, the rest of the block is still read up to "done", so its lines are never
        // taken as commands.
        if (!block.fault.empty()) continue;
        std::int32_t v[2];
        if (scan_numbers(c.line(), "%d,%d", v, 2) == 2 && c.game.on_board({v[0], v[1]})) {
            // For example, on a width of 15, the point 3,2 takes slot 2 * 15 + 3 = 33.
            char& t = taken[static_cast<std::size_t>(v[1] * p.width + v[0])];
            if (!t) {
                t = 1;
                p.moves.push_back({v[0], v[1]});
                continue;
            }
        }
        // Reached by an unreadable line, a point off the board, or a point already played in this
        // block.
        block.fault = std::string(ILLEGAL_MOVE_ERROR).append(c.line());
    }
}

// Reads the block and runs `use` on a good one; a faulty one is answered
// with its ERROR line.
template <class Use>
Flow with_position(C& c, Use use) {
    PositionBlock block;
    // A block that input cut short gets no reply at all.
    if (!read_position(c, block)) return Flow::EndOfInput;
    if (!block.fault.empty())
        c.reply(block.fault);
    else
        use(block.position);
    return Flow::Continue;
}

void answer(C& c, const Status& status) {
    // An empty status is success and sends nothing; only a failure produces a line.
    if (!status.empty()) c.reply(std::string(BOOK_ERROR).append(status));
}

std::string record_fields(const book::Record& r) {
    // For example, value 120, depth 9 and bound 1 give "120 9 1".
    return std::to_string(r.value) + ' ' + std::to_string(r.depth) + ' ' + std::to_string(r.bound);
}

Flow on_query_all(C& c, std::string_view) {
    return with_position(c, [&c](const book::Position& position) {
        std::vector<book::CellEntry> entries;
        // With no book, or on a failed read, the entries stay empty, but the REFRESH and DONE pair
        // is still sent, so the GUI always sees a complete reply.
        if (c.book.available())
            answer(c, c.book.read([&](PositionStore& store) { return store.cells(position, entries); }));
        c.reply(DATABASE_REFRESH);
        for (const book::CellEntry& e : entries) {
            // A cell with no record after it reports zeros from a default record and NO_LABEL.
            const book::Record r = e.after.value_or(book::Record{});
            std::string line = "MESSAGE DATABASE " + std::to_string(e.cell.x) + ' ' + std::to_string(e.cell.y) + ' ' +
                               std::to_string(e.after ? book::packed_label(r.label) : book::NO_LABEL) + ' ' +
                               record_fields(r) + ' ' + (r.comment.empty() ? '0' : '1');
            if (!e.text.empty()) line.append(" ").append(e.text);
            c.reply(line);
        }
        c.reply(DATABASE_DONE);
    });
}

// Reads the position's record for a query; none on a failure (answered).
std::optional<book::Record> find(C& c, const book::Position& position) {
    std::optional<book::Record> record;
    // The record stays empty with no book, or unless the store fills it.
    if (c.book.available()) answer(c, c.book.read([&](PositionStore& store) { return store.find(position, record); }));
    return record;
}

Flow on_query_one(C& c, std::string_view) {
    return with_position(c, [&c](const book::Position& position) {
        const auto r = find(c, position);
        std::string line = "MESSAGE DATABASE ONE ";
        if (!r) {
            // A missing record reads as label, value, depth and bound all zero.
            line += "0 0 0 0";
        } else {
            const std::int32_t label = book::packed_label(r->label);
            // NO_LABEL is sent as 0; the label's text follows only when it has a letter.
            line += std::to_string(label == book::NO_LABEL ? 0 : label) + ' ' + record_fields(*r);
            if (r->label.letter > 0) line += ' ' + book::label_text(r->label);
        }
        c.reply(line);
    });
}

Flow on_query_text(C& c, std::string_view) {
    return with_position(c, [&c](const book::Position& position) {
        const auto r = find(c, position);
        // A missing record is sent as the empty quoted comment.
        c.reply("MESSAGE DATABASE TEXT " + quoted_comment(r ? r->comment : std::string()));
    });
}

// One change of the position's record.
void change(C& c, const book::Position& position, std::function<void(book::Record&)> edit) {
    // The edit runs inside one write, and its failure is answered by the same rule as a query's.
    answer(c, c.book.write([&](PositionStore& store) { return store.update({{position, std::move(edit)}}); }));
}

Flow on_edit_tvd(C& c, std::string_view arg) {
    std::int32_t v[4];
    // The arguments are parsed before the block, but a bad count is only answered after the block
    // has been read, so its lines are still consumed.
    const bool complete = scan_numbers(arg, "%d %d %d %d", v, 4) == 4;
    return with_position(c, [&](const book::Position& position) {
        if (!complete) {
            c.reply(EDIT_ARGUMENTS_ERROR);
            return;
        }
        const int mask = v[0];
        const std::int32_t label = v[1], value = v[2], depth = v[3];
        // Only the fields whose bits are set change. For example, a mask of 6 sets the value and
        // the depth and keeps the label.
        change(c, position, [=](book::Record& r) {
            if (mask & EDIT_LABEL) {
                r.label = book::unpacked_label(label);
                // A label with no letter counts as cleared, not as set by the player.
                r.label_by_player = r.label.letter > 0;
            }
            if (mask & EDIT_VALUE) r.value = value;
            if (mask & EDIT_DEPTH) r.depth = depth;
        });
    });
}

Flow on_edit_board_text(C& c, std::string_view arg) {
    // Zeroed so that the cell built below is defined even when the point fails to parse.
    std::int32_t v[2] = {0, 0};
    const bool has_point = scan_numbers(arg, "%d,%d", v, 2) == 2;
    // The first word is the point and the trimmed rest is the text, so "7,7 A" puts "A" on 7,7.
    const std::string text(trimmed(arg.substr(first_word(arg).size())));
    const std::string point(first_word(arg));
    return with_position(c, [&](const book::Position& position) {
        const book::Cell cell{v[0], v[1]};
        // The text needs a parsed point on the board that none of the block's moves occupies; the
        // error line echoes the first word as it was sent.
        if (!has_point || !c.game.on_board({v[0], v[1]}) ||
            std::find(position.moves.begin(), position.moves.end(), cell) != position.moves.end()) {
            c.reply(std::string(TEXT_CELL_ERROR) + point);
            return;
        }
        answer(c, c.book.write([&](PositionStore& store) { return store.set_text(position, cell, text); }));
    });
}

// A quoted comment from `text` on, the lines after it read as long as the
// quotes are open: `\x` stands for x. Text without an opening quote is the
// comment as it is. False at the end of input.
bool read_comment(C& c, std::string text, std::string& comment) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    // Text not opening with a quote is taken whole and trimmed, with no escapes applied.
    if (i == text.size() || text[i] != '"') {
        comment = trimmed(text);
        return true;
    }
    ++i;
    for (;;) {
        for (; i < text.size(); ++i) {
            // A backslash makes the next character literal, so "a\"b" yields a"b. A backslash that
            // ends a line is kept as it is.
            if (text[i] == '\\' && i + 1 < text.size()) {
                comment += text[++i];
            } else if (text[i] == '"') {
                // Anything after the closing quote on that line is ignored.
                return true;
            } else {
                comment += text[i];
            }
        }
        // An open quote continues onto the next line, joined with a new line; input ending first
        // returns false.
        if (!c.read_line()) return false;
        comment += '\n';
        // Continuation lines are also taken from the whole line, so a long comment is not cut
        // short.
        text = c.whole_line();
        i = 0;
    }
}

Flow on_edit_comment(C& c, std::string_view arg) {
    // The argument as the whole line holds it: a comment may be long.
    const std::size_t offset = static_cast<std::size_t>(arg.data() - c.line().data());
    std::string comment;
    // The comment, with any continuation lines, is read before the position block that follows it.
    // The offset is clamped so that a short whole line gives an empty remainder instead of running
    // past its end.
    if (!read_comment(c, std::string(c.whole_line().substr(std::min(offset, c.whole_line().size()))), comment))
        return Flow::EndOfInput;
    return with_position(c, [&](const book::Position& position) {
        // The comment is captured by reference, which holds because the edit runs before this
        // function returns.
        change(c, position, [&comment](book::Record& r) { r.comment = comment; });
    });
}

Flow on_delete_one(C& c, std::string_view) {
    return with_position(c, [&c](const book::Position& position) {
        answer(c, c.book.write([&](PositionStore& store) { return store.erase(position); }));
    });
}

// The records yxdeletedatabaseall's words choose; false for words it does
// not know.
bool delete_filter(std::string words, bool& every_depth, std::function<bool(const book::Record&)>& chosen) {
    // Words are matched without case. The first "recursive" anywhere is removed, so "WL recursive"
    // reads every depth with the rest "wl".
    words = lower(words);
    every_depth = false;
    if (const std::size_t at = words.find("recursive"); at != std::string::npos) {
        every_depth = true;
        words.erase(at, std::string_view("recursive").size());
    }
    const std::string_view rest = trimmed(words);
    const auto decided = [](const book::Record& r) { return book::is_win(r.label) || book::is_loss(r.label); };
    // No words left chooses every record.
    if (rest.empty()) {
        chosen = [](const book::Record&) { return true; };
    } else if (rest == "w") {
        chosen = [](const book::Record& r) { return book::is_win(r.label); };
    } else if (rest == "l") {
        chosen = [](const book::Record& r) { return book::is_loss(r.label); };
    } else if (rest == "wl") {
        chosen = decided;
    } else if (rest == "nonwl") {
        chosen = [decided](const book::Record& r) { return !decided(r); };
    } else if (rest == "wlnostep") {
        // Decided records with no step distance.
        chosen = [decided](const book::Record& r) { return decided(r) && r.label.distance == 0; };
    } else if (const auto steps = match_word(rest, "wlinstep"); steps && !steps->empty()) {
        const int n = read_atoi(*steps);
        chosen = [decided, n](const book::Record& r) {
            return decided(r) && r.label.distance > 0 && r.label.distance <= n;
        };
    } else {
        return false;
    }
    return true;
}

Flow on_delete_below(C& c, std::string_view arg) {
    const std::string words(arg);
    return with_position(c, [&](const book::Position& position) {
        bool every_depth = false;
        std::function<bool(const book::Record&)> chosen;
        // The words are judged only after the block is read, so a bad filter still consumes the
        // block's lines.
        if (!delete_filter(words, every_depth, chosen)) {
            c.reply(std::string(FILTER_ERROR) + words);
            return;
        }
        int erased = 0;
        answer(c, c.book.write(
                      [&](PositionStore& store) { return store.erase_below(position, every_depth, chosen, erased); }));
    });
}

// The best move of the position before the last move: that move, or none.
Flow best_move(C& c, bool set) {
    return with_position(c, [&c, set](const book::Position& position) {
        if (position.moves.empty()) {
            c.reply(NO_LAST_MOVE_ERROR);
            return;
        }
        // The record edited is the one for the position before the last move. For the moves 7,7
        // then 8,8, the record of the position after 7,7 gets 8,8 as its best move, or loses its
        // best move.
        book::Position before = position;
        const book::Cell last = before.moves.back();
        before.moves.pop_back();
        change(c, before, [set, last](book::Record& r) {
            if (set)
                r.best = last;
            else
                r.best.reset();
        });
    });
}

Flow on_set_best_move(C& c, std::string_view) { return best_move(c, true); }
Flow on_clear_best_move(C& c, std::string_view) { return best_move(c, false); }

Flow on_set_database(C& c, std::string_view) {
    // The path comes from the next line, taken whole and trimmed.
    if (!c.read_line()) return Flow::EndOfInput;
    const std::string path = book::path_from_gui(trimmed(c.whole_line()));
    if (path.empty()) {
        c.reply(NO_PATH_ERROR);
        return Flow::Continue;
    }
    // START and DONE frame the load even when it fails; a failure's ERROR line falls between them.
    c.reply("MESSAGE DATABASE LOAD START " + path);
    answer(c, c.book.set_path(path));
    c.reply("MESSAGE DATABASE LOAD DONE");
    return Flow::Continue;
}

// Read-only: nothing at all. A book whose file does not exist yet has
// nothing to save.
Flow on_save_database(C& c, std::string_view) {
    // A read-only or unavailable book gets no reply, not even START and DONE.
    if (c.info.database_readonly.load() != 0 || !c.book.available()) return Flow::Continue;
    const std::string path = c.book.path();
    c.reply("MESSAGE DATABASE SAVE START " + path);
    // The checkpoint runs under read access, since it writes no record.
    answer(c, c.book.read([](PositionStore& store) { return store.checkpoint(); }));
    c.reply("MESSAGE DATABASE SAVE DONE");
    return Flow::Continue;
}

// For example, "YXDBMERGE" becomes "MESSAGE yxdbmerge is not offered by Vantrel yet".
void not_offered(C& c, std::string_view word) { c.reply("MESSAGE " + lower(word).append(NOT_OFFERED)); }

// The file tools: their one path line is taken in.
Flow on_file_tool(C& c, std::string_view) {
    // The word is copied first, because reading the path line replaces the current line.
    const std::string word(first_word(c.line()));
    if (!c.read_line()) return Flow::EndOfInput;
    not_offered(c, word);
    return Flow::Continue;
}

Flow on_check_tool(C& c, std::string_view) {
    // The check tools are followed by no line, so nothing is read.
    not_offered(c, first_word(c.line()));
    return Flow::Continue;
}

// A block taken in by the dispatcher.
Flow take_in(C&, std::string_view) { return Flow::Continue; }

// Never stopping a search: the GUI sends them while one runs.
constexpr Command DATABASE_COMMANDS[] = {
    {"yxquerydatabaseallt", on_query_all, Timing::Now, Block::Own, false},
    {"yxquerydatabaseone", on_query_one, Timing::Now, Block::Own, false},
    {"yxquerydatabasetext", on_query_text, Timing::Now, Block::Own, false},
    {"yxedittvddatabase", on_edit_tvd, Timing::Now, Block::Own, false},
    {"yxeditlabeldatabase", on_edit_board_text, Timing::Now, Block::Own, false},
    {"yxedittextdatabase", on_edit_comment, Timing::Now, Block::Own, false},
    {"yxdeletedatabaseone", on_delete_one, Timing::Now, Block::Own, false},
    {"yxdeletedatabaseall", on_delete_below, Timing::Now, Block::Own, false},
    {"yxsetbestmovedatabase", on_set_best_move, Timing::Now, Block::Own, false},
    {"yxclearbestmovedatabase", on_clear_best_move, Timing::Now, Block::Own, false},
    {"yxsetdatabase", on_set_database, Timing::Now, Block::Own, false},
    {"yxsavedatabase", on_save_database, Timing::Now, Block::None, false},
    {"yxdbmerge", on_file_tool, Timing::Now, Block::Own, false},
    {"yxdbsplit", on_file_tool, Timing::Now, Block::Own, false},
    {"yxdbtotxt", on_file_tool, Timing::Now, Block::Own, false},
    {"yxdbtotxtall", on_file_tool, Timing::Now, Block::Own, false},
    {"yxtxttodb", on_file_tool, Timing::Now, Block::Own, false},
    {"yxlibtodb", on_file_tool, Timing::Now, Block::Own, false},
    {"yxdbtopos", on_file_tool, Timing::Now, Block::Own, false},
    {"yxdbcheck", on_check_tool, Timing::Now, Block::None, false},
    {"yxdbfix", on_check_tool, Timing::Now, Block::None, false},
};

// Shared entries for words outside the table, which do nothing themselves: the dispatcher consumes
// a block up to "done", or one line, as each entry's Block says.
constexpr Command OTHER_QUERY = {"", take_in, Timing::Now, Block::UntilDone, false};
constexpr Command OTHER_FILE_COMMAND = {"", take_in, Timing::Now, Block::OneLine, false};

}  // namespace

std::string quoted_comment(std::string_view comment) {
    std::string text = "\"";
    for (const char ch : comment) {
        // Escapes only the quote and the backslash, as read_comment expects, so `say "hi"` becomes
        // `"say \"hi\""`.
        if (ch == '"' || ch == '\\') text += '\\';
        text += ch;
    }
    return text + '"';
}

const Command* database_command(std::string_view word) {
    const std::string w = lower(word);
    // The table holds lower-case words, so the word matches in any case.
    for (const Command& command : DATABASE_COMMANDS)
        if (w == command.word) return &command;
    // This test comes before the wider one below, because every yxquerydatabase word also contains
    // "database".
    if (w.starts_with("yxquerydatabase")) return &OTHER_QUERY;
    const bool database = w.starts_with("yx") && w.find("database") != std::string::npos;
    // For example, "yxdbfoo" and "yxfoodatabase" both take in one line.
    if (database || w.starts_with("yxdb") || w.starts_with("yxhash")) return &OTHER_FILE_COMMAND;
    return nullptr;
}

}  // namespace vantrel
