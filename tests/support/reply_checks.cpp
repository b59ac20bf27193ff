// Reply checks shared by the end-to-end tests (see reply_checks.h).
#include "support/reply_checks.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vantrel::testing {

bool sanitized_build() { return std::getenv("VANTREL_SANITIZER_BUILD") != nullptr; }

long long ms_since(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

std::optional<std::pair<int, int>> parse_move(const std::optional<std::string>& line, int width, int height) {
    if (!line) return std::nullopt;
    int x = -1, y = -1;
    char tail = 0;
    // The trailing %c makes any extra character count: "7,8" scans 2 values and is accepted, while
    // "7,8 " scans 3 and is rejected.
    if (std::sscanf(line->c_str(), "%d,%d%c", &x, &y, &tail) != 2) return std::nullopt;
    if (x < 0 || x >= width || y < 0 || y >= height) return std::nullopt;
    return std::pair{x, y};
}

std::optional<std::vector<std::string>> lines_before_about(BrainProcess& brain) {
    brain.send("ABOUT");
    std::vector<std::string> lines;
    const auto deadline = Clock::now() + REPLY_WAIT;
    while (Clock::now() < deadline) {
        const auto line =
            brain.read_line(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        // A read that times out or fails ends the whole call with none.
        if (!line) return std::nullopt;
        // The ABOUT reply itself is not added, so only the lines before it are returned.
        if (line->starts_with("name=\"Vantrel\"")) return lines;
        lines.push_back(*line);
    }
    return std::nullopt;
}

}  // namespace vantrel::testing
