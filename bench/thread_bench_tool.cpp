// vantrel-threads-bench: the parallel search's speed. Searches the bench
// positions (bench_positions.h) under the strong profile to a fixed depth,
// each a new game with empty tables, once per thread count, and prints per
// position and in total the time the main thread took to finish the depth,
// the moves made by all threads and their rate. Run it with nothing else on
// the machine: the figures are the machine's, not the search's signature
// (several threads never repeat exactly; vantrel-bench holds the signature).
//
// Usage: vantrel-threads-bench [depth [threads ...]]   (default depth
// DEFAULT_DEPTH, threads 1 and 2)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_positions.h"
#include "search/helper_threads.h"
#include "search/iterative_deepening.h"
#include "search/search_profiles.h"

using namespace vantrel;
using namespace vantrel::bench;

namespace {

// Deep enough that every position takes a good part of a second on one
// thread: the helpers' start and stop, and the first shallow iterations,
// weigh little.
constexpr int DEFAULT_DEPTH = 11;

struct Totals {
    long long nodes = 0;
    double ms = 0;
};

Totals run(HashTables& tables, int depth, int threads) {
    auto engine = std::make_unique<Engine>(tables);
    Engine& e = *engine;
    set_profile(e, SearchProfile::Strong);
    std::unique_ptr<HelperThreads> helpers;
    if (threads > 1) helpers = std::make_unique<HelperThreads>(tables, threads - 1);
    DeepeningOptions options;
    options.helpers = helpers.get();
    Totals totals;
    std::printf("\n%d thread%s\n%-28s %7s %5s %12s %9s %10s\n", threads, threads > 1 ? "s" : "", "position", "move",
                "depth", "nodes", "ms", "nodes/s");
    for (const BenchPosition& p : bench_positions()) {
        const auto moves = moves_of(p);
        if (!moves_are_legal(moves, p)) continue;
        set_up(e, p, moves, depth);
        const auto start = std::chrono::steady_clock::now();
        const DeepeningReport r = iterative_deepening_report(e, options);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        char move[16];
        std::snprintf(move, sizeof move, "%d,%d", r.move.x, r.move.y);
        std::printf("%-28s %7s %5d %12d %9.1f %10.0f\n", p.name, move, r.depth, e.node_count, ms,
                    ms > 0 ? e.node_count * 1000.0 / ms : 0.0);
        totals.nodes += e.node_count;
        totals.ms += ms;
    }
    std::printf("Total: %lld nodes, %.0f ms, %.0f nodes/s\n", totals.nodes, totals.ms,
                totals.ms > 0 ? totals.nodes * 1000.0 / totals.ms : 0.0);
    return totals;
}

}  // namespace

int main(int argc, char** argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : DEFAULT_DEPTH;
    if (depth < FIRST_DEPTH || depth > MAX_SEARCH_DEPTH) {
        std::fprintf(stderr, "usage: vantrel-threads-bench [depth %d..%d [threads ...]]\n", FIRST_DEPTH,
                     MAX_SEARCH_DEPTH);
        return 2;
    }
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
    if (counts.empty()) counts = {1, 2};
    HashTables tables;
    std::vector<Totals> results;
    for (const int threads : counts) results.push_back(run(tables, depth, threads));
    std::printf("\nthreads  time to depth %d  nodes/s   speed-up (time)  nodes/s ratio\n", depth);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const double nps = results[i].ms > 0 ? results[i].nodes * 1000.0 / results[i].ms : 0.0;
        const double nps1 = results[0].ms > 0 ? results[0].nodes * 1000.0 / results[0].ms : 0.0;
        std::printf("%7d  %13.0f ms  %8.0f  %15.2f  %13.2f\n", counts[i], results[i].ms, nps,
                    results[i].ms > 0 ? results[0].ms / results[i].ms : 0.0, nps1 > 0 ? nps / nps1 : 0.0);
    }
    return 0;
}
