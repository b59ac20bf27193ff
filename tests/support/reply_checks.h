// What the end-to-end tests share about the brain's replies as a manager
// reads them: a move on the board, the time since a line was sent, the
// deadlines that only catch a hang, and the tolerance a manager grants past
// its turn limit. Only the tests that exist to check the time limit hold a
// reply to a limit (plus that tolerance); every other test waits for what
// must happen, however loaded the machine.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/brain_process.h"

namespace vantrel::testing {

using Clock = std::chrono::steady_clock;

// Long enough for a sanitizer build on a loaded machine: a reply or an exit
// that has not come by then never will.
inline constexpr std::chrono::milliseconds REPLY_WAIT{60000};
inline constexpr std::chrono::milliseconds EXIT_WAIT{60000};
// What a manager grants past the turn limit (GomocupJudge: a second): a
// loaded machine delays a reply by tens of milliseconds, which says nothing
// about the brain. The exact time use is measured by bench/time_use.py.
inline constexpr long long MANAGER_TOLERANCE_MS = 1000;

// Whether the brain runs under the sanitizers (VANTREL_SANITIZER_BUILD set):
// many times slower, so reply times are printed, not held to a limit.
bool sanitized_build();

long long ms_since(Clock::time_point t);

// The move "x,y" of a reply line, inside a width x height board; none for
// no line, another line or a point outside.
std::optional<std::pair<int, int>> parse_move(const std::optional<std::string>& line, int width, int height);
inline bool is_move(const std::optional<std::string>& line, int width, int height) {
    return parse_move(line, width, height).has_value();
}

// Sends ABOUT and reads up to its reply; answers every line before it
// (MESSAGE lines included). Commands before it have been read by then, so
// what they wrote at once is among those lines.
std::optional<std::vector<std::string>> lines_before_about(BrainProcess& brain);

}  // namespace vantrel::testing
