// The analysis GUI's commands (yxboard, yxnbest, yxstop's companions, blocked
// points, balance and defence, forbidden points, hash clearing; the
// database commands are in database_commands.h): their entries of the
// command table and their handlers. They work
// through the command interpreter's public operations only, so the
// interpreter stays the dispatcher of both tables.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "protocol/command_interpreter.h"

namespace vantrel {

// The entries of the analysis GUI's commands, matched as whole words.
std::span<const Command> analysis_commands();

// The first line of the answer to YXSHOWINFO, before the threads the
// session may use (InfoSettings::max_threads).
inline constexpr std::string_view MAX_THREADS_PREFIX = "MESSAGE INFO MAX_THREAD_NUM ";

}  // namespace vantrel
