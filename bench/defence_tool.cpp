// vantrel-defence: the searches behind the defence suite (bench/defence/),
// served one request a line so that the harvest and the solve-rate command
// keep one process, and its tables, for a whole run. Every request sets its
// position up afresh and empties both tables first, so that an answer
// depends on the request alone and a node-limited one repeats exactly.
//
// Usage: vantrel-defence RULE SIZE [--table-mb MB]
//   RULE: freestyle, standard, renju, caro or caro-exact; SIZE: 5..32.
// Requests, one a line; points are x,y in protocol coordinates, MOVES the
// game's stones from the first, black first:
//   score NODES MOVE MOVES...    the strong profile's score of MOVE: MOVE
//                                played, the reply searched within NODES
//   alt NODES MOVE MOVES...      the best move other than MOVE, and its score
//   confirm NODES MOVE MOVES...  whether a loss after MOVE is proven: by the
//                                threat search, else by the designed profile
//                                within NODES
//   timed MS MOVES...            one turn of the strong profile under a turn
//                                limit of MS, as the brain budgets it
// Answers, one a line: the request's word, then key=value fields; "error
// ..." for a request that cannot be read. Scores are for the side to move
// in MOVES. The long searches stop early once their score has been decided
// for DECIDED_STREAK iterations in a row: a forced result found that early
// is what every deeper iteration would repeat, and it costs the most.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/engine_object.h"
#include "board/pattern_tables.h"
#include "board/rule_tables.h"
#include "bench/rule_words.h"
#include "protocol/turn_budget.h"
#include "search/iterative_deepening.h"
#include "search/search_profiles.h"
#include "search/threat_search.h"

using namespace vantrel;

namespace {

// Iterations in a row with a decided score after which a long search stops.
constexpr int DECIDED_STREAK = 2;
// The long searches' tables: larger than a turn's (INFO hash_size's default),
// since they make thirty times its moves.
constexpr std::uint64_t DEFAULT_TABLE_MB = 64;

using Points = std::vector<std::pair<int, int>>;

bool read_point(const std::string& word, std::pair<int, int>& p) {
    char tail = 0;
    return std::sscanf(word.c_str(), "%d,%d%c", &p.first, &p.second, &tail) == 2;
}

std::string point_text(BoardPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

std::string packed_text(std::int32_t m) {
    if (m == 0) return "-";
    return point_text({pv_move_x(m) - MARGIN, pv_move_y(m) - MARGIN});
}

class DefenceTool {
public:
    DefenceTool(Rule rule, int size, int table_bits) : rule_(rule), size_(size), tables_(table_bits) {
        engine_ = std::make_unique<Engine>(tables_);
    }

    // Answers one request line; false when it could not be read.
    bool answer(const std::string& line, std::string& out) {
        std::istringstream in(line);
        std::string word;
        long long amount = 0;
        if (!(in >> word >> amount) || amount <= 0) return false;
        std::pair<int, int> move{-1, -1};
        const bool needs_move = word != "timed";
        std::string token;
        if (needs_move && !(in >> token && read_point(token, move))) return false;
        Points moves;
        while (in >> token) {
            std::pair<int, int> p;
            if (!read_point(token, p)) return false;
            moves.push_back(p);
        }
        if (!set_up(moves) || (needs_move && !free_point(move))) return false;
        const auto limit = static_cast<std::int32_t>(std::min<long long>(amount, NODE_LIMIT_CAP));
        if (word == "score")
            out = score(limit, move);
        else if (word == "alt")
            out = alternative(limit, move);
        else if (word == "confirm")
            out = confirm(limit, move);
        else if (word == "timed")
            out = timed(limit);
        else
            return false;
        return true;
    }

private:
    static constexpr long long NODE_LIMIT_CAP = 2000000000;

    bool free_point(std::pair<int, int> p) const {
        return p.first >= 0 && p.second >= 0 && p.first < size_ && p.second < size_ &&
               engine_->cell(p.first + MARGIN, p.second + MARGIN).state == EMPTY;
    }

    // A new game with the stones placed and both tables empty.
    bool set_up(const Points& moves) {
        Engine& e = *engine_;
        set_profile(e, SearchProfile::Strong);
        e.set_rule(rule_);
        e.reset(size_);
        for (const auto& p : moves) {
            if (!free_point(p)) return false;
            e.move(p.first, p.second);
        }
        // A strong-profile game on the same board and rule keeps the tables
        // (as the brain keeps them from game to game): an answer would then
        // depend on the requests before it.
        e.hash.clear();
        return true;
    }

    // A search of the engine's position within `nodes`, as deep as the
    // tables hold, stopped early once decided (see DECIDED_STREAK).
    DeepeningReport long_search(std::int32_t nodes, std::vector<Point> excluded = {}) {
        Engine& e = *engine_;
        std::atomic<bool> stop{false};
        int streak = 0;
        e.node_limit = nodes;
        e.max_depth = MAX_SEARCH_DEPTH;
        e.stop_request = &stop;
        DeepeningOptions options;
        options.until_stopped = true;
        options.excluded = std::move(excluded);
        options.on_iteration = [&](const IterationReport& r) {
            streak = is_decided(r.score) ? streak + 1 : 0;
            if (streak >= DECIDED_STREAK) stop = true;
        };
        DeepeningReport report = iterative_deepening_report(e, options);
        e.stop_request = nullptr;
        return report;
    }

    // The side's verdict on a score: a forced win or loss, or neither.
    static const char* decided_word(int score) { return !is_decided(score) ? "no" : score > 0 ? "win" : "loss"; }

    static std::string fields(const DeepeningReport& r, int score, std::int32_t nodes, const char* move_name,
                              std::int32_t move) {
        return "score=" + std::to_string(score) + " decided=" + decided_word(score) +
               " depth=" + std::to_string(r.depth) + " nodes=" + std::to_string(nodes) + " " + move_name + "=" +
               packed_text(move);
    }

    std::string score(std::int32_t nodes, std::pair<int, int> move) {
        Engine& e = *engine_;
        if (e.cell(move.first + MARGIN, move.second + MARGIN).status[e.side] == STATUS_FIVE)
            return "score score=" + std::to_string(WIN_SCORE - 1) + " decided=win depth=0 nodes=0 reply=-";
        e.move(move.first, move.second);
        // The move's own point, occupied, left out: a root with something
        // left out searches even a single forced reply, which it would
        // otherwise record unsearched with its static value.
        const Point played{static_cast<std::uint8_t>(move.first + MARGIN),
                           static_cast<std::uint8_t>(move.second + MARGIN)};
        const DeepeningReport r = long_search(nodes, {played});
        // The reply is the line's first move; the score is the mover's.
        return "score " + fields(r, -r.score, e.node_count, "reply", e.pv_table.pv[0][0]);
    }

    std::string alternative(std::int32_t nodes, std::pair<int, int> move) {
        Engine& e = *engine_;
        const Point left_out{static_cast<std::uint8_t>(move.first + MARGIN),
                             static_cast<std::uint8_t>(move.second + MARGIN)};
        const DeepeningReport r = long_search(nodes, {left_out});
        // No other candidate: the played move was the one reply to a five
        // point, so every other move lets the opponent make five next.
        if (r.depth == 0 && e.pv_table.pv[0][0] == 0)
            return "alt score=" + std::to_string(-(WIN_SCORE - 2)) + " decided=loss depth=0 nodes=0 best=-";
        return "alt " + fields(r, r.score, e.node_count, "best", e.pv_table.pv[0][0]);
    }

    // A loss proven by a search that prunes nothing it should not: the
    // threat search of the opponent's fours (cheap, tried first), else the
    // designed profile's search within `nodes`.
    std::string confirm(std::int32_t nodes, std::pair<int, int> move) {
        Engine& e = *engine_;
        if (e.cell(move.first + MARGIN, move.second + MARGIN).status[e.side] == STATUS_FIVE) return "confirm by=none";
        e.move(move.first, move.second);
        e.ply = 0;
        e.deadline_ms = std::numeric_limits<std::int64_t>::max();
        e.time_up = false;
        e.node_count = 0;
        e.clock_checked_at = 0;
        e.node_limit = nodes;
        e.threat_budget = THREAT_BUDGET;
        if (threat_search(e) > 0) return "confirm by=threat";
        set_profile(e, SearchProfile::Designed);
        const DeepeningReport r = long_search(nodes);
        const bool won = is_decided(r.score) && r.score > 0;
        return std::string("confirm by=") + (won ? "designed" : "none") + " depth=" + std::to_string(r.depth) +
               " score=" + std::to_string(-r.score) + " nodes=" + std::to_string(e.node_count);
    }

    // One turn as the brain plays it under INFO timeout_turn `ms` with no
    // match clock: the same budget and stop margin, the strong profile's
    // depth, the default tables' size aside. The processor time beside the
    // wall time tells how much of a core the search had.
    std::string timed(std::int32_t ms) {
        Engine& e = *engine_;
        const TurnBudget budget = turn_budget({e.move_count + 1, ms, ms, UNLIMITED_TIME_LEFT});
        e.node_limit = std::numeric_limits<std::int32_t>::max();
        e.max_depth = MAX_SEARCH_DEPTH;
        e.turn_time_ms = budget.turn_time_ms;
        DeepeningOptions options;
        options.stop_margin_ms = budget.stop_margin_ms;
        const std::clock_t cpu_start = std::clock();
        const std::int64_t wall_start = steady_ms();
        const DeepeningReport r = iterative_deepening_report(e, options);
        const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
        char text[160];
        std::snprintf(text, sizeof text, "timed nodes=%d depth=%d move=%s wall_ms=%lld cpu_ms=%.0f", e.node_count,
                      r.depth, point_text(r.move).c_str(), static_cast<long long>(steady_ms() - wall_start), cpu_ms);
        return text;
    }

    Rule rule_;
    int size_;
    HashTables tables_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace

int main(int argc, char** argv) {
    Rule rule = Rule::FreeStyle;
    const int size = argc >= 3 ? std::atoi(argv[2]) : 0;
    std::uint64_t table_mb = DEFAULT_TABLE_MB;
    bool known = true;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table-mb") == 0 && i + 1 < argc)
            table_mb = std::strtoull(argv[++i], nullptr, 10);
        else
            known = false;
    }
    if (argc < 3 || !known || !bench::rule_of_word(argv[1], rule) || size < MIN_BOARD_SIZE || size > MAX_BOARD_SIZE ||
        table_mb == 0) {
        std::fprintf(stderr, "usage: vantrel-defence freestyle|standard|renju|caro|caro-exact SIZE [--table-mb MB]\n");
        return 2;
    }
    build_tables();
    DefenceTool tool(rule, size, table_bits_for(table_mb << 20));
    std::string line, out;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!tool.answer(line, out)) out = "error cannot read: " + line;
        std::printf("%s\n", out.c_str());
        std::fflush(stdout);
    }
    return 0;
}
