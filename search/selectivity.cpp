// The reduction table of the strong profile's late quiet moves (see
// selectivity.h), built at compile time from the profile's parameters.
#include "search/selectivity.h"

#include <algorithm>

#include "search/search_profiles.h"

namespace vantrel {

namespace {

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
    constexpr explicit ReductionTable(const SearchTraits& t) {
        double logs[MAX_CANDIDATES] = {};
        for (int i = 1; i < MAX_CANDIDATES; ++i) logs[i] = compile_time_log(i);
        for (int d = 1; d < MAX_PLY; ++d)
            for (int i = 1; i < MAX_CANDIDATES; ++i)
                plies[d][i] = static_cast<std::int8_t>(t.reduction_base + logs[d] * logs[i] / t.reduction_divisor);
    }
};
constexpr ReductionTable REDUCTIONS{STRONG_SEARCH};

}  // namespace

int reduction(int depth, int index) { return REDUCTIONS.plies[std::min(depth, MAX_PLY - 1)][index]; }

}  // namespace vantrel
