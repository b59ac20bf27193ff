// --help and --version, and the refusal of any other argument: one line on
// standard error and exit status 2, the usual status of a command-line
// mistake, so that a script that mistypes an option learns it at once
// instead of a brain waiting silently on its input.
#include "app/command_line.h"

#include <cstdlib>
#include <string_view>

namespace vantrel {
namespace {

// The program's name as installed; the Windows executables answer under it too.
constexpr std::string_view PROGRAM_NAME = "pbrain-vantrel";
constexpr std::string_view HELP_OPTION = "--help";
constexpr std::string_view VERSION_OPTION = "--version";
constexpr int USAGE_ERROR_EXIT_STATUS = 2;

constexpr std::string_view HELP_TEXT =
    "Usage: pbrain-vantrel [--help | --version]\n"
    "\n"
    "Vantrel, a Gomoku brain for every Gomocup rule. A Gomocup-protocol\n"
    "tournament manager starts it with no arguments and drives it over standard\n"
    "input and output, one command a line.\n"
    "\n"
    "The rule is the manager's INFO rule:\n"
    "  0            free-style: five or more in a row win (the default)\n"
    "  1 or 3       standard: only exactly five wins\n"
    "  2, 4 to 7    renju: black (first) wins with exactly five, and loses by\n"
    "               an overline, a double four or a double three; white wins\n"
    "               with five or more\n"
    "  8 or 10      caro: an overline, or exactly five not blocked at both ends\n"
    "  9 or 11      caro with exactly five: only exactly five, not blocked at\n"
    "               both ends\n"
    "Any other value plays free-style.\n"
    "\n"
    "INFO search_profile strong (the default) or designed chooses the search:\n"
    "the strong one is selective and deeper; the designed one is the search as\n"
    "designed, node for node, as its bench signature pins it.\n"
    "\n"
    "The level of play is INFO play_level: 1 (a beginner can beat it) to 9\n"
    "search fewer moves and choose among their best moves more widely; 10, the\n"
    "default, is full strength. It weakens the brain's own moves only, never\n"
    "the analysis commands.\n"
    "\n"
    "INFO thread_num N searches on N threads, from 1 (the default) to the\n"
    "machine's hardware threads (yxshowinfo says how many): the strong\n"
    "profile's searches at full strength, analyses included. The designed\n"
    "profile, the levels of play and the Swap2 answer search on one, so that\n"
    "they repeat exactly; so does a session that never sends thread_num.\n"
    "INFO pondering 1 thinks on the opponent's time: after its answer the\n"
    "brain searches the reply it expects until the next command, silently.\n"
    "\n"
    "To try it by hand, start it with no arguments and type:\n"
    "  START 15     a 15x15 board; the brain answers OK\n"
    "  BEGIN        the brain moves first and answers its move, x,y\n"
    "  TURN 8,8     your stone on column 8, row 8; the brain answers its move\n"
    "  END          the brain exits\n"
    "Lines starting MESSAGE report the search as it goes.\n"
    "\n"
    "Under the analysis GUI (Yixin-Board) with \"Use Database\" on, Vantrel keeps\n"
    "a position book: the labels (W and L with the moves to the five, your own\n"
    "letters), board texts and comments you write, and what its analyses prove.\n"
    "Its searches play a move recorded as won and avoid one recorded as lost.\n"
    "The book is one SQLite file, by default\n"
    "  $XDG_DATA_HOME/vantrel/positions.db (~/.local/share/vantrel/positions.db)\n"
    "  %APPDATA%\\Vantrel\\positions.db on Windows\n"
    "created on the first write; the GUI's dbset chooses another. Copy the file\n"
    "to share it, once the brain has closed it. \"Database readonly\" keeps it\n"
    "as it is. Under a tournament manager no file is opened.\n"
    "\n"
    "Options:\n"
    "  --help       this text\n"
    "  --version    the version line\n"
    "\n"
    "The manual, with every command the brain understands: man pbrain-vantrel\n";

}  // namespace

// Gives no value when there are no arguments, so the caller goes on to serve the protocol;
// otherwise it gives the exit status, 2 for any unknown argument and EXIT_SUCCESS once help or the
// version line is written.
std::optional<int> handle_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // argc of 0 or 1 means nothing follows the program name, the way a tournament manager starts
    // the brain.
    if (argc <= 1) return std::nullopt;
    // Every argument is checked before any is acted on: "--help junk" is a
    // mistake too, not a help request.
    for (int i = 1; i < argc; ++i) {
        // Options must match whole and exactly: "-h", "--HELP" or "--help=x" are all refused.
        const std::string_view argument = argv[i];
        if (argument != HELP_OPTION && argument != VERSION_OPTION) {
            // For "-h" the line reads: pbrain-vantrel: unknown argument '-h'; see 'pbrain-vantrel
            // --help'.
            err << PROGRAM_NAME << ": unknown argument '" << argument << "'; see '" << PROGRAM_NAME << ' '
                << HELP_OPTION << "'\n";
            // Flushed before returning, since the caller returns this status from main at once.
            err.flush();
            return USAGE_ERROR_EXIT_STATUS;
        }
    }
    // Every argument is known by now, so only the first one decides: "--version --help" prints the
    // version line, and "--help --help" prints the help text once.
    if (argv[1] == HELP_OPTION) {
        out << HELP_TEXT;
    } else {
        out << PROGRAM_NAME << ' ' << VANTREL_VERSION << '\n';
    }
    // Flushed before the status goes back to main, which returns it without touching the stream
    // again.
    out.flush();
    return EXIT_SUCCESS;
}

}  // namespace vantrel
