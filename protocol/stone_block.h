// A block of stone lines "x,y,who" (BOARD, yxboard): the stones as listed
// and each point's mark, the checks that the block can be a position of a
// game at all, and how such a block becomes the game's position while
// keeping the stones already on the board where it can, so that the
// transposition tables keep what earlier searches learnt (a manager that
// sends the whole game before every move).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/game.h"

namespace vantrel {

// Marks of a stone line: the side to move's stone, the other side's.
inline constexpr int OWN_STONE = 1;
inline constexpr int OPPONENT_STONE = 2;

// The one ERROR line of a block that cannot be a position, for its first
// fault: a line that is no stone line, then the stone or the counts at
// fault after the prefix.
inline constexpr std::string_view BOARD_ERROR_REPLY = "ERROR x,y,who or DONE expected";
inline constexpr std::string_view STONE_OUTSIDE_ERROR = "ERROR stone outside the board: ";
inline constexpr std::string_view STONE_OWNER_ERROR = "ERROR stone owner other than 1 or 2: ";
inline constexpr std::string_view STONE_TWICE_ERROR = "ERROR two stones on one point: ";
inline constexpr std::string_view STONE_COUNTS_ERROR = "ERROR stone counts that no game gives: ";

struct StoneBlock {
    struct Stone {
        int x, y, who;
    };
    std::vector<Stone> stones;
    std::uint8_t mark[MAX_BOARD_SIZE][MAX_BOARD_SIZE] = {};  // 0: not listed
    int own = 0, opponent = 0;
    // The ERROR line of the block's first fault; empty while the block can
    // be a position.
    std::string fault;
};

// Takes one line of a block, other than its "done": a stone of the game's
// board on a point not listed before, or the block's fault when it has
// none yet. The block reads on either way, so no line of it is taken for a
// command.
void take_stone_line(StoneBlock& block, std::string_view line, const Game& game);

// After the block's last line: a fault when the counts differ by more than
// one, which no game gives. The engine's make and undo rely on alternating
// colours, so such stones could only be placed to the wrong players.
void check_stone_counts(StoneBlock& block);

// Whether every stone on the game's board is in the block with the owner the
// block gives it (the brain's stones marked OWN_STONE).
bool board_within(const Game& game, const StoneBlock& block);

// Places the block's stones that are not on the board, alternating from the
// side to move and ending with the brain to move, each mark's stones in their
// listed order; false, with nothing placed, when the counts do not allow it.
// On an empty board the counts decide who moved first: the opponent when it
// has one stone more, otherwise the brain.
bool add_missing_stones(Game& game, const StoneBlock& block);

}  // namespace vantrel
