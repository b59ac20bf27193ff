// The analysis lines of a search as the GUI reads them, searches played at
// once on the test's thread: a decided line shown whole in the INFO PV block
// and the search info line alike, and a search cut short (by its node limit,
// the stop that repeats on every run) whose move was never shown getting one
// more block that shows it.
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

// The brain (X, to move) wins, at the quickest by three fours, each with its
// one block: the last iteration shows every ply of the win it found (at
// least those seven) to the five, in the block and in the search info line
// alike, with the length as its score.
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
    const int plies = static_cast<int>(std::count(last.best_line.begin(), last.best_line.end(), ' ')) + 1;
    EXPECT_TRUE(plies >= 7 && plies % 2 == 1) << last.best_line;
    EXPECT_EQ(last.eval, "+M" + std::to_string((plies + 1) / 2));
    EXPECT_EQ(first_point(last.best_line), o.answers[0]);
    EXPECT_EQ(search_line_points(o.search_lines.back()), last.best_line);
    EXPECT_NE(o.search_lines.back().find(" score " + std::to_string(WIN_SCORE - plies) + " "), std::string::npos);
}

// An opening whose best move changes from one depth to the next, searched
// for three lines. Cut by its node limit (a stop that falls on the same move
// on every run) after the first line of a deeper iteration had finished,
// the search answers that line's move, which no block had shown: one more
// block at the cut depth shows it first, as the whole search showed it at
// that depth, with the earlier lines behind it, itself left out.
TEST(AnalysisReport, AMoveFoundByACutIterationIsShownBeforeItIsAnswered) {
    const std::string position = "START 15\nyxboard\n7,7,1\n8,8,2\ndone\n";
    auto whole = analysing("INFO max_depth 8\n" + position);
    const Output full = read(whole->send("yxnbest 3\n"));
    ASSERT_EQ(full.blocks.size(), 3 * full.search_lines.size());
    // The first iteration whose best move differs from the one before, and
    // the moves made by its end.
    std::size_t changed = 0;
    for (std::size_t i = 1; i < full.search_lines.size() && changed == 0; ++i)
        if (first_point(full.blocks[3 * i].best_line) != first_point(full.blocks[3 * i - 3].best_line)) changed = i;
    ASSERT_GT(changed, 0u) << "no iteration changed its best move: the test needs another opening";
    long long nodes = 0;
    ASSERT_EQ(std::sscanf(full.search_lines[changed].c_str(), "MESSAGE depth %*d score %*d nodes %lld", &nodes), 1);

    // One move short of that iteration's end: its last line is cut.
    auto cut = analysing("INFO max_depth 8\nINFO max_node " + std::to_string(nodes - 1) + "\n" + position);
    const Output o = read(cut->send("yxnbest 3\n"));
    ASSERT_EQ(o.answers.size(), 1u);
    ASSERT_EQ(o.search_lines.size(), changed);
    ASSERT_EQ(o.blocks.size(), 3 * changed + 3);
    const Block* late = &o.blocks[3 * changed];
    const Block* before = &full.blocks[3 * changed - 3];
    const Block& found = full.blocks[3 * changed];
    EXPECT_FALSE(late[0].after_iteration);
    EXPECT_EQ(first_point(late[0].best_line), o.answers[0]);
    EXPECT_EQ(late[0].best_line, found.best_line);
    EXPECT_EQ(late[0].eval, found.eval);
    std::size_t next = 1;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(late[i].index, i);
        EXPECT_EQ(late[i].count, 3);
        EXPECT_EQ(late[i].depth, found.depth);
        if (first_point(before[i].best_line) == o.answers[0] || next == 3) continue;
        EXPECT_EQ(late[next].best_line, before[i].best_line);
        EXPECT_EQ(late[next].eval, before[i].eval);
        ++next;
    }
    EXPECT_EQ(next, 3u);
}

}  // namespace
}  // namespace vantrel::testing
