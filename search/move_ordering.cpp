// The strong profile's ordering memory (see move_ordering.h).
#include "search/move_ordering.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "search/transposition_tables.h"

namespace vantrel {

namespace {

int grid_index(int x, int y) { return x * GRID_SIZE + y; }

// Pulls a history entry by `bonus` toward the limit of its sign: the
// further it already is, the less it moves, so it never leaves the range.
void gravity(std::int16_t& entry, int bonus) {
    const int moved = entry + bonus - entry * std::abs(bonus) / HISTORY_LIMIT;
    entry = static_cast<std::int16_t>(std::clamp(moved, -HISTORY_LIMIT, HISTORY_LIMIT));
}

// A status's place among the threats a move makes or stops: 0 below an open
// three, then an open three, a four, two threes, a four-three, an open four
// or two fours, a five.
constexpr int THREAT_LEVEL[STATUS_COUNT] = {0, 0, 0, 1, 1, 3, 2, 2, 4, 5, 6};
// Threat ranks sit above every priority, history and killer share; the
// table move and the previous line's above every threat rank.
constexpr std::int64_t THREAT_RANK_SCALE = std::int64_t{1} << 24;
constexpr int ABOVE_THREAT_RANKS = 2 * 6 + 2;

// A move's rank by the threats it makes and stops, attack above defence at
// the same level: 0 for a move that neither makes nor stops an open three.
int threat_rank(const Engine& e, const Candidate& c) {
    const Cell& cell = e.cells[c.x][c.y];
    const int own = THREAT_LEVEL[cell.status[e.side]], opp = THREAT_LEVEL[cell.status[e.other]];
    return std::max(own > 0 ? 2 * own + 1 : 0, 2 * opp);
}

// The largest history bonus, reached at this depth.
constexpr int MAX_BONUS_DEPTH = 12;

}  // namespace

void clear_ordering_memory(Engine& e) {
    std::fill(&e.cutoff_history[0][0], &e.cutoff_history[0][0] + PLAYERS * GRID_SIZE * GRID_SIZE, std::int16_t{0});
    std::fill(&e.killers[0][0], &e.killers[0][0] + MAX_PLY * 2, 0);
}

MemoryOrder::MemoryOrder(const Engine& e, CandidateList& list, bool active)
    : list_(list), count_(active ? list.count : 0) {
    // Keys, largest first: the ordering key above, the list position below
    // it (earlier first), so equal keys keep the list's order.
    const std::int32_t* killers = e.killers[e.ply];
    const std::int16_t* history = e.cutoff_history[e.side];
    for (int i = 0; i < count_; ++i) {
        const Candidate& c = list.entries[i];
        const int move = pack_move(c.x, c.y);
        std::int64_t key = std::int64_t{c.priority} * ORDER_SCALE + history[grid_index(c.x, c.y)] / HISTORY_DIVISOR;
        if (move == killers[0] || move == killers[1]) key += KILLER_BONUS * ORDER_SCALE;
        // The table move and the previous line's keep their places above.
        key += (c.priority > MAX_CELL_PRIORITY ? ABOVE_THREAT_RANKS : threat_rank(e, c)) * THREAT_RANK_SCALE;
        // Offset so that every key is positive; the low 16 bits hold the
        // inverted position.
        keyed_[i] = {static_cast<std::uint64_t>(key + (std::int64_t{1} << 40)) << 16 | (0xFFFFu - i), c};
    }
}

void MemoryOrder::place(int i) {
    if (i >= count_) return;
    if (i < LAZY_PICKS) {
        int best = i;
        for (int j = i + 1; j < count_; ++j)
            if (keyed_[j].key > keyed_[best].key) best = j;
        std::swap(keyed_[i], keyed_[best]);
    } else if (i == LAZY_PICKS) {
        std::sort(keyed_ + i, keyed_ + count_, [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
        for (int j = i; j < count_; ++j) list_.entries[j] = keyed_[j].move;
    }
    if (i <= LAZY_PICKS) list_.entries[i] = keyed_[i].move;
}

void order_by_memory(const Engine& e, CandidateList& list) {
    MemoryOrder order(e, list);
    for (int i = 0; i < list.count; ++i) order.place(i);
}

void reward_cutoff(Engine& e, const CandidateList& list, int cut_index, int depth) {
    const Candidate& cut = list.entries[cut_index];
    const int bonus = std::min(depth, MAX_BONUS_DEPTH) * std::min(depth, MAX_BONUS_DEPTH) * 16;
    std::int16_t* history = e.cutoff_history[e.side];
    gravity(history[grid_index(cut.x, cut.y)], bonus);
    for (int i = 0; i < cut_index; ++i) {
        const Candidate& c = list.entries[i];
        if (quiet_move(e, c.x, c.y)) gravity(history[grid_index(c.x, c.y)], -bonus);
    }
    std::int32_t* killers = e.killers[e.ply];
    const int move = pack_move(cut.x, cut.y);
    if (killers[0] != move) {
        killers[1] = killers[0];
        killers[0] = move;
    }
}

}  // namespace vantrel
