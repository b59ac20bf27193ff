// The position book before and after a search (see book_at_root.h).
#include "protocol/book_at_root.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "board/renju_fouls.h"
#include "search/candidates.h"
#include "search/play_level.h"

namespace vantrel {
namespace {

// The most of the root's recorded moves whose replies are read: a book's
// positions are few where a player has not analysed, and each costs a look
// per empty cell.
constexpr int MAX_MOVES_EXPANDED = 32;

Point engine_point(BoardPoint p) {
    return {static_cast<std::uint8_t>(p.x + MARGIN), static_cast<std::uint8_t>(p.y + MARGIN)};
}

bool is_decided_label(book::Label label) { return book::is_win(label) || book::is_loss(label); }
bool is_avoided(book::Label label) { return label.letter == book::AVOID_LABEL || label.letter == 'x'; }

// A decided score as the label of the position it was found at.
book::Label decided(int score, int plies_less, bool distances) {
    book::Label label = book::decided_label(score > 0, WIN_SCORE - std::abs(score) - plies_less);
    if (!distances) label.distance = 0;
    return label;
}

}  // namespace

book::Position book_position(const Engine& e, int rule) {
    book::Position p{rule, e.board_width, e.board_height, {}};
    for (int i = 0; i < e.move_count; ++i) p.moves.push_back({e.history[i].x - MARGIN, e.history[i].y - MARGIN});
    return p;
}

std::shared_ptr<const RootBook> load_root_book(SessionBook& book, const Engine& e, const ReplySink& reply) {
    const book::Position root = book_position(e, info_of_rule(e.rule));
    auto loaded = std::make_shared<RootBook>();
    const book::Status status = book.read([&](book::PositionStore& store) -> book::Status {
        std::optional<book::Record> own;
        if (book::Status s = store.find(root, own); !s.empty()) return s;
        if (own && own->best) loaded->best = BoardPoint{own->best->x, own->best->y};
        std::vector<book::CellEntry> cells;
        if (book::Status s = store.cells(root, cells); !s.empty()) return s;
        book::Position after = root;
        after.moves.emplace_back();
        int expanded = 0;
        for (const book::CellEntry& c : cells) {
            if (!c.after) continue;
            RootBook::Move m{{c.cell.x, c.cell.y}, c.after->label, c.after->value, c.after->depth, false};
            // A reply recorded as the opponent's win refutes the move.
            if (!is_decided_label(m.label) && expanded < MAX_MOVES_EXPANDED) {
                ++expanded;
                after.moves.back() = c.cell;
                std::vector<book::CellEntry> replies;
                if (book::Status s = store.cells(after, replies); !s.empty()) return s;
                m.refuted = std::any_of(replies.begin(), replies.end(), [](const book::CellEntry& r) {
                    return r.after && book::is_win(r.after->label);
                });
            }
            loaded->moves.push_back(m);
        }
        return {};
    });
    if (!status.empty()) reply(std::string(BOOK_ERROR).append(status));
    if (!status.empty() || (loaded->moves.empty() && !loaded->best)) return nullptr;
    return loaded;
}

void attach_book(SearchRequest& r, SessionBook& book, const InfoSettings& info) {
    if (r.kind != SearchKind::Turn || info.use_database.load() == 0 || !book.available()) return;
    if (r.lines == 1 && r.play_level < FULL_STRENGTH_LEVEL) return;
    const Engine& e = *r.game->engine;
    if (e.move_count == 0) return;
    if (r.profile == SearchProfile::Strong) r.root_book = load_root_book(book, e, r.reply);
    if (info.database_readonly.load() == 0) r.record_book = &book;
}

BookAdvice book_advice(const RootBook& root, Engine& e, const std::vector<BoardPoint>& blocked) {
    const auto usable = [&](BoardPoint p) {
        const Point c = engine_point(p);
        return !contains(blocked, p) && playable_empty(e, c.x, c.y) && may_take(e, c.x, c.y);
    };
    BookAdvice advice;
    int shortest = INT_MAX;
    for (const RootBook::Move& m : root.moves) {
        if (!usable(m.point)) continue;
        // A win of no counted length ranks after every counted one.
        const int length = m.label.distance > 0 ? m.label.distance : INT_MAX - 1;
        if (book::is_win(m.label) && length < shortest) {
            shortest = length;
            advice.win = m.point;
            advice.win_label = m.label;
        }
        const bool lost = book::is_loss(m.label) || m.refuted;
        if (lost || is_avoided(m.label)) {
            advice.left_out.push_back(engine_point(m.point));
            if (!lost) advice.left_out_unproven = true;
        }
    }
    if (!advice.left_out.empty()) {
        const auto list = std::make_unique<RootMoveList>();
        list_root_moves(e, *list, false);
        const bool some_left = std::any_of(list->entries, list->entries + list->count, [&](const Candidate& c) {
            const Point p{static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y)};
            return !contains(advice.left_out, p) && !contains(blocked, BoardPoint{c.x - MARGIN, c.y - MARGIN});
        });
        if (!some_left) {
            advice.left_out.clear();
            advice.left_out_unproven = false;
        }
    }
    const auto first = [&](BoardPoint p) { return usable(p) && !contains(advice.left_out, engine_point(p)); };
    // A won move is played at once by a one-line search; several lines
    // search it first.
    if (advice.win) {
        advice.first = engine_point(*advice.win);
    } else if (root.best && first(*root.best)) {
        advice.first = engine_point(*root.best);
    } else {
        const RootBook::Move* best = nullptr;
        for (const RootBook::Move& m : root.moves)
            if (m.depth > 0 && !is_decided_label(m.label) && first(m.point) &&
                (!best || m.value > best->value || (m.value == best->value && m.depth > best->depth)))
                best = &m;
        if (best) advice.first = engine_point(best->point);
    }
    return advice;
}

void ProvedLines::take(const IterationReport& it) {
    depth = it.depth;
    lines.assign(it.lines, it.lines + it.line_count);
}

void record_search(const SearchRequest& r, const ProvedLines& proved, bool distances, bool moves_left_out) {
    if (!r.record_book || proved.depth == 0 || proved.lines.empty()) return;
    const Engine& e = *r.game->engine;
    const book::Position root = book_position(e, info_of_rule(e.rule));
    std::vector<book::Update> updates;
    // The root is seen by the side that moved into it: the score negated.
    // A loss with moves left out is only the best of the rest.
    const int best = proved.lines[0].score;
    book::SearchResult at_root{{}, -best, proved.depth, moves_left_out ? book::BOUND_UPPER : book::BOUND_EXACT};
    if (is_decided(best) && (best > 0 || !moves_left_out)) at_root.label = decided(best, 0, distances);
    updates.push_back({root, [at_root](book::Record& record) { book::take_search_result(record, at_root); }});
    // Each line's move, by the side that plays it: the line's own score,
    // the five a ply nearer.
    for (const PvLine& line : proved.lines) {
        if (line.length == 0) continue;
        book::Position after = root;
        after.moves.push_back({pv_move_x(line.moves[0]) - MARGIN, pv_move_y(line.moves[0]) - MARGIN});
        book::SearchResult result{{}, line.score, std::max(proved.depth - 1, 0), book::BOUND_EXACT};
        if (is_decided(line.score)) result.label = decided(-line.score, 1, distances);
        updates.push_back({after, [result](book::Record& record) { book::take_search_result(record, result); }});
    }
    const book::Status status = r.record_book->write([&](book::PositionStore& store) { return store.update(updates); });
    if (!status.empty()) r.reply(std::string(BOOK_ERROR).append(status));
}

}  // namespace vantrel
