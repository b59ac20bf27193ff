// The analysis lines of a search as the GUI reads them, searches played at
// once on the test's thread: a decided line shown whole in the INFO PV block
// and the search info line alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "protocol/reply_lines.h"
#include "search/evaluation.h"
#include "search/tactical_positions.h"
#include "session.h"

namespace vantrel::testing {
namespace {

// One INFO PV block as written: its values by key.
struct Block {
    int index = -1, count = 0, depth = 0;
    std::string eval, best_line;
    bool after_iteration = false;  // a search info line came just before its set
};

// Every block of the output, in order, and the answer: the one line that is
// neither search info nor an analysis line.
struct Output {
    std::vector<Block> blocks;
    Lines answers;
    std::vector<std::string> search_lines;
};

Output read(const Lines& out) {
    Output o;
    bool iteration = false;
    for (const std::string& line : out) {
        int n = 0;
        if (line.starts_with(SEARCH_INFO_PREFIX)) {
            o.search_lines.push_back(line);
            iteration = true;
        } else if (std::sscanf(line.c_str(), "INFO PV %d", &n) == 1) {
            o.blocks.push_back(Block{});
            o.blocks.back().index = n;
            o.blocks.back().after_iteration = iteration;
        } else if (std::sscanf(line.c_str(), "INFO NUMPV %d", &n) == 1) {
            o.blocks.back().count = n;
        } else if (std::sscanf(line.c_str(), "INFO DEPTH %d", &n) == 1) {
            o.blocks.back().depth = n;
        } else if (line.starts_with("INFO EVAL ")) {
            o.blocks.back().eval = line.substr(10);
        } else if (line.starts_with("INFO BESTLINE ")) {
            o.blocks.back().best_line = line.substr(14);
        } else if (line.starts_with("MESSAGE REALTIME BEST")) {
            iteration = false;
        } else if (!is_analysis_line(line)) {
            o.answers.push_back(line);
        }
    }
    return o;
}

std::string first_point(const std::string& points) { return points.substr(0, points.find(' ')); }

// The points of a search info line, after its "pv".
std::string search_line_points(const std::string& line) { return line.substr(line.find(" pv ") + 4); }

// A session with the brain's own search and the analysis lines on.
std::unique_ptr<InlineSession> analysing(const std::string& settings) {
    auto s = std::make_unique<InlineSession>(create_engine, MoveChooser{});
    s->send("INFO timeout_turn 1000000\nINFO show_detail 3\n" + settings);
    return s;
}

// The brain (X, to move) wins by three fours, each with its one block: the
// last iteration shows all seven plies to the five, in the block and in the
// search info line alike.
TEST(AnalysisReport, ADecidedLineIsShownWhole) {
    std::string board = "START 20\nyxboard\n";
    for (std::size_t y = 0; y < FOURS_WIN.size(); ++y)
        for (std::size_t x = 0; x < FOURS_WIN[y].size(); ++x)
            if (FOURS_WIN[y][x] != '.')
                board += std::to_string(x) + ',' + std::to_string(y) + (FOURS_WIN[y][x] == 'X' ? ",1\n" : ",2\n");
    auto s = analysing("INFO max_depth 6\n");
    s->send(board + "done\n");
    const Output o = read(s->send("yxnbest 1\n"));
    ASSERT_EQ(o.answers.size(), 1u);
    ASSERT_FALSE(o.blocks.empty());
    ASSERT_FALSE(o.search_lines.empty());
    const Block& last = o.blocks.back();
    EXPECT_EQ(last.eval, "+M4");
    EXPECT_EQ(std::count(last.best_line.begin(), last.best_line.end(), ' '), 6) << last.best_line;
    EXPECT_EQ(first_point(last.best_line), o.answers[0]);
    EXPECT_EQ(search_line_points(o.search_lines.back()), last.best_line);
    EXPECT_NE(o.search_lines.back().find(" score " + std::to_string(WIN_SCORE - 7) + " "), std::string::npos);
}

}  // namespace
}  // namespace vantrel::testing
