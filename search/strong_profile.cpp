// The strong profile's switch and its ordering memory (see strong_profile.h).
#include "search/strong_profile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "search/area_scan.h"

namespace vantrel {

void set_profile(Engine& e, SearchProfile profile) {
    if (e.profile == profile) return;
    e.profile = profile;
    e.hash.aging = profile == SearchProfile::Strong;
    e.hash.clear();
    e.hash.tables.kept_for_strong = e.hash.aging;
}

namespace {

int grid_index(int x, int y) { return x * GRID_SIZE + y; }
int packed(int x, int y) { return x + 256 * y; }

// Pulls a history entry by `bonus` toward the limit of its sign: the
// further it already is, the less it moves, so it never leaves the range.
void gravity(std::int16_t& entry, int bonus) {
    const int moved = entry + bonus - entry * std::abs(bonus) / HISTORY_LIMIT;
    entry = static_cast<std::int16_t>(std::clamp(moved, -HISTORY_LIMIT, HISTORY_LIMIT));
}

// The largest history bonus, reached at this depth.
constexpr int MAX_BONUS_DEPTH = 12;

// ln x for x >= 1 at compile time, so that every compiler builds the same
// reduction table: halvings to [1, 2), then the series of
// 2 artanh((x - 1) / (x + 1)).
constexpr double compile_time_log(double x) {
    constexpr double LN2 = 0.6931471805599453;
    int halvings = 0;
    while (x >= 2.0) {
        x /= 2.0;
        ++halvings;
    }
    const double y = (x - 1.0) / (x + 1.0), y2 = y * y;
    double term = y, sum = 0.0;
    for (int k = 1; k < 60; k += 2) {
        sum += term / k;
        term *= y2;
    }
    return halvings * LN2 + 2.0 * sum;
}

struct ReductionTable {
    std::int8_t plies[MAX_PLY][MAX_CANDIDATES] = {};
    // Each logarithm once: clang bounds the steps of a constant evaluation.
    constexpr ReductionTable() {
        double logs[MAX_CANDIDATES] = {};
        for (int i = 1; i < MAX_CANDIDATES; ++i) logs[i] = compile_time_log(i);
        for (int d = 1; d < MAX_PLY; ++d)
            for (int i = 1; i < MAX_CANDIDATES; ++i)
                plies[d][i] = static_cast<std::int8_t>(REDUCTION_BASE + logs[d] * logs[i] / REDUCTION_DIVISOR);
    }
};
constexpr ReductionTable REDUCTIONS;

}  // namespace

void clear_ordering_memory(Engine& e) {
    std::fill(&e.cutoff_history[0][0], &e.cutoff_history[0][0] + PLAYERS * GRID_SIZE * GRID_SIZE, std::int16_t{0});
    std::fill(&e.killers[0][0], &e.killers[0][0] + MAX_PLY * 2, 0);
}

void order_by_memory(const Engine& e, CandidateList& list) {
    // Sort keys, largest first: the ordering key above, the list position
    // below it (earlier first), so equal keys keep the list's order.
    std::uint64_t keys[MAX_CANDIDATES];
    const std::int32_t* killers = e.killers[e.ply];
    const std::int16_t* history = e.cutoff_history[e.side];
    for (int i = 0; i < list.count; ++i) {
        const Candidate& c = list.entries[i];
        const int move = packed(c.x, c.y);
        std::int64_t key = std::int64_t{c.priority} * ORDER_SCALE + history[grid_index(c.x, c.y)] / HISTORY_DIVISOR;
        if (move == killers[0] || move == killers[1]) key += KILLER_BONUS * ORDER_SCALE;
        // Offset so that every key is positive; the low 16 bits hold the
        // inverted position.
        keys[i] = static_cast<std::uint64_t>(key + (std::int64_t{1} << 40)) << 16 | (0xFFFFu - i);
    }
    std::sort(keys, keys + list.count, [](std::uint64_t a, std::uint64_t b) { return a > b; });
    Candidate sorted[MAX_CANDIDATES];
    for (int i = 0; i < list.count; ++i) sorted[i] = list.entries[0xFFFFu - (keys[i] & 0xFFFFu)];
    std::copy(sorted, sorted + list.count, list.entries);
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
    const int move = packed(cut.x, cut.y);
    if (killers[0] != move) {
        killers[1] = killers[0];
        killers[0] = move;
    }
}

void cut_to_four_three_defences(const Engine& e, CandidateList& list) {
    // The cells a defence may take, a bit per column in each row.
    std::uint64_t marked[GRID_SIZE] = {};
    const int reach = e.rules ? RULE_REACH : LINE_REACH;
    const int attacker = e.other;
    scan_status(e, attacker, STATUS_FOUR_THREE, STATUS_FOUR_THREE, [&](int x, int y) {
        marked[y] |= 1ULL << x;
        const Cell& point = e.cells[x][y];
        for (int d = 0; d < DIRECTIONS; ++d) {
            if (point.line_type[d][attacker] < LINE_THREE) continue;
            // The frame of outside cells is as wide as the longest reach.
            for (int k = -reach; k <= reach; ++k) {
                const int cx = x + k * DX[d], cy = y + k * DY[d];
                if (e.cells[cx][cy].state == EMPTY) marked[cy] |= 1ULL << cx;
            }
        }
        return false;
    });
    int kept = 0;
    for (int i = 0; i < list.count; ++i) {
        const Candidate& c = list.entries[i];
        if (((marked[c.y] >> c.x) & 1) != 0 || e.cells[c.x][c.y].status[e.side] >= STATUS_FOUR)
            list.entries[kept++] = c;
    }
    if (kept > 0) list.count = kept;
}

int reduction(int depth, int index) { return REDUCTIONS.plies[std::min(depth, MAX_PLY - 1)][index]; }

}  // namespace vantrel
