/*
 * Builds heap-allocated test engines by resetting a board rectangle and replaying stones through
 * the engine's own move calls, and turns a board back into text. engine_from_picture parses the
 * rows into one stone list per player and checks the characters, the row widths and the stone
 * counts before it creates the engine. It then interleaves X and O moves in scan order.
 * strong_engine starts from that picture, sets the strong profile, then resets the board and
 * replays the recorded history with make(). picture_of reads each cell offset by MARGIN.
 */
#include "support/position_setup.h"

#include <stdexcept>

#include "search/search_profiles.h"

namespace vantrel::testing {

std::unique_ptr<Engine> new_engine(int width, int height) {
    auto e = std::make_unique<Engine>();
    e->reset_rectangle(width, height);
    return e;
}

std::unique_ptr<Engine> engine_from_moves(int size, const std::vector<std::pair<int, int>>& moves) {
    auto e = new_engine(size);
    for (auto [x, y] : moves) e->move(x, y);
    return e;
}

std::unique_ptr<Engine> engine_from_picture(const std::vector<std::string>& rows) {
    std::vector<std::pair<int, int>> stones[2];
    int width = 0;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        int x = 0;
        for (char ch : rows[y]) {
            // Spaces do not advance x, so they can separate columns without shifting the stones.
            if (ch == ' ') continue;
            if (ch == 'X' || ch == 'x')
                stones[0].push_back({x, y});
            else if (ch == 'O' || ch == 'o')
                stones[1].push_back({x, y});
            else if (ch != '.' && ch != '+')
                throw std::invalid_argument("bad picture character");
            ++x;
        }
        // The first row fixes the width; with no rows the board is 0 by 0.
        if (y == 0)
            width = x;
        else if (x != width)
            throw std::invalid_argument("picture rows differ in width");
    }
    const auto n0 = stones[0].size(), n1 = stones[1].size();
    // For example, 3 X and 2 O pass, while 2 X and 3 O throw.
    if (n0 != n1 && n0 != n1 + 1) throw std::invalid_argument("picture: X must equal O or lead by one");
    auto e = new_engine(width, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < n0; ++i) {
        e->move(stones[0][i].first, stones[0][i].second);
        // When X leads by one, the last X stone gets no O reply.
        if (i < n1) e->move(stones[1][i].first, stones[1][i].second);
    }
    return e;
}

std::unique_ptr<Engine> strong_engine(const std::vector<std::string>& rows) {
    auto e = engine_from_picture(rows);
    set_profile(*e, SearchProfile::Strong);
    // The moves are copied before the reset so that the replay uses the stones the picture placed.
    const std::vector<Point> stones(e->history, e->history + e->move_count);
    e->reset_rectangle(e->board_width, e->board_height);
    for (const Point p : stones) e->make(p.x, p.y);
    return e;
}

std::string picture_of(const Engine& e) {
    std::string out;
    // Cells are stored offset by MARGIN, so these loops cover protocol coordinates 0 to width-1
    // and 0 to height-1.
    for (int y = MARGIN; y < e.board_height + MARGIN; ++y) {
        for (int x = MARGIN; x < e.board_width + MARGIN; ++x) {
            const int s = e.cell(x, y).state;
            // Only states 0 and 1 are stones; any other value prints as empty.
            out += s == 0 ? 'X' : s == 1 ? 'O' : '.';
        }
        out += '\n';
    }
    return out;
}

}  // namespace vantrel::testing
