// A stone block as the game's position (see stone_block.h).
#include "protocol/stone_block.h"

#include <cstdlib>

#include "protocol/line_parsing.h"

namespace vantrel {
namespace {

// Only the block's first fault is kept; later ones are dropped. With an empty detail the fault is
// the prefix alone.
void set_fault(StoneBlock& block, std::string_view prefix, std::string_view detail) {
    if (block.fault.empty()) block.fault.append(prefix).append(detail);
}

std::string stone_text(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

void take_stone_line(StoneBlock& block, std::string_view line, const Game& game) {
    std::int32_t v[3];
    if (scan_numbers(line, "%d,%d,%d", v, 3) != 3) {
        set_fault(block, BOARD_ERROR_REPLY, "");
        return;
    }
    const BoardPoint p{v[0], v[1]};
    const std::string text = stone_text(v[0], v[1]);
    if (v[2] != OWN_STONE && v[2] != OPPONENT_STONE) {
        set_fault(block, STONE_OWNER_ERROR, text + "," + std::to_string(v[2]));
    } else if (!game.on_board(p)) {
        set_fault(block, STONE_OUTSIDE_ERROR, text);
    } else if (block.mark[p.x][p.y] != 0) {
        set_fault(block, STONE_TWICE_ERROR, text);
    } else {
        block.mark[p.x][p.y] = static_cast<std::uint8_t>(v[2]);
        block.stones.push_back({p.x, p.y, v[2]});
        ++(v[2] == OWN_STONE ? block.own : block.opponent);
    }
}

void check_stone_counts(StoneBlock& block) {
    // For example, 3 own and 5 opponent stones give "ERROR stone counts that no game gives: 3 own,
    // 5 of the opponent".
    if (std::abs(block.own - block.opponent) <= 1) return;
    set_fault(block, STONE_COUNTS_ERROR,
              std::to_string(block.own) + " own, " + std::to_string(block.opponent) + " of the opponent");
}

bool board_within(const Game& game, const StoneBlock& block) {
    const Engine& e = *game.engine;
    for (int i = 0; i < e.move_count; ++i) {
        const int x = e.history[i].x, y = e.history[i].y;
        const int owner = e.cell(x, y).state == game.brain_side ? OWN_STONE : OPPONENT_STONE;
        // The history holds engine coordinates and the mark holds protocol ones, hence the MARGIN
        // offset. Stones listed in the block but not on the board do not fail the check.
        if (block.mark[x - MARGIN][y - MARGIN] != owner) return false;
    }
    return true;
}

bool add_missing_stones(Game& game, const StoneBlock& block) {
    std::vector<StoneBlock::Stone> own, opponent;
    for (const StoneBlock::Stone& s : block.stones)
        if (game.is_free({s.x, s.y})) (s.who == OWN_STONE ? own : opponent).push_back(s);
    const Engine& e = *game.engine;
    // On a non-empty board the engine's side to move decides who starts.
    const bool brain_first = e.move_count == 0 ? own.size() == opponent.size() : e.side == game.brain_side;
    // For example, on an empty board 2 own and 3 opponent stones leave brain_first false, and 3
    // equals 2 + 1. They are placed opponent, own, opponent, own, opponent, leaving the brain to
    // move.
    if (opponent.size() != own.size() + (brain_first ? 0 : 1)) return false;
    const std::vector<StoneBlock::Stone>& first = brain_first ? own : opponent;
    const std::vector<StoneBlock::Stone>& second = brain_first ? opponent : own;
    for (std::size_t i = 0; i < first.size(); ++i) {
        game.place_stone({first[i].x, first[i].y});
        // When the opponent starts, second is one shorter, so the last round places only the
        // opponent's stone.
        if (i < second.size()) game.place_stone({second[i].x, second[i].y});
    }
    return true;
}

}  // namespace vantrel
