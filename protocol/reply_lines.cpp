// Writing and checking the brain's lines about moves and searches.
#include "protocol/reply_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "protocol/line_parsing.h"
#include "search/pv_search.h"

namespace vantrel {
namespace {

// Digits, a comma, digits; true with the two numbers.
bool read_point(std::string_view text, int& x, int& y) {
    // Splits at the first comma, with digits required on both sides: "7,12" gives x 7 and y 12,
    // while ",5" and "7," are refused before any digit is read.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 == text.size()) return false;
    const auto digits = [](std::string_view t) {
        // One to three digits per side, so a sign, a blank or "1000" is refused and read_atoi
        // below only ever meets plain digits.
        return !t.empty() && t.size() <= 3 &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(text.substr(0, comma)) || !digits(text.substr(comma + 1))) return false;
    x = read_atoi(text.substr(0, comma));
    y = read_atoi(text.substr(comma + 1));
    return true;
}

bool is_number(std::string_view t) {
    // One leading minus is allowed; "-" alone is refused because nothing is left after it.
    if (!t.empty() && t[0] == '-') t.remove_prefix(1);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_eval(std::string_view t) {
    // A decided value is "+M" or "-M" and an unsigned count, like "+M3" ("-M-3" is refused);
    // anything else must be a plain integer, so "+12" is refused while "-45" passes.
    if (t.size() >= 3 && (t[0] == '+' || t[0] == '-') && t[1] == 'M') return is_number(t.substr(2)) && t[2] != '-';
    return is_number(t);
}

bool is_win_rate(std::string_view t) {
    // Exactly five characters: "0.731" passes, "1.000" is the only form starting with 1, and "0.5"
    // is refused.
    return t.size() == 5 && (t[0] == '0' || t == "1.000") && t[1] == '.' && is_number(t.substr(2));
}

// Points separated by single blanks, at least one.
bool is_point_list(std::string_view t) {
    // Splits at each single blank; a doubled or trailing blank leaves an empty piece that
    // read_point refuses.
    for (;;) {
        const std::size_t blank = t.find(' ');
        int x = 0, y = 0;
        if (!read_point(t.substr(0, blank), x, y)) return false;
        if (blank == std::string_view::npos) return true;
        t.remove_prefix(blank + 1);
    }
}

}  // namespace

std::string point_text(BoardPoint p) { return std::to_string(p.x) + ',' + std::to_string(p.y); }

std::string packed_point_text(std::int32_t packed) {
    return point_text({pv_move_x(packed) - MARGIN, pv_move_y(packed) - MARGIN});
}

std::string search_info_line(const IterationReport& it) {
    // Elapsed time counts as at least 1 ms so a report at 0 ms cannot divide by zero: 50000 nodes
    // in 200 ms give 250000 nps.
    const std::int64_t nps = it.nodes * 1000 / std::max<std::int64_t>(it.elapsed_ms, 1);
    std::string text = std::string(SEARCH_INFO_PREFIX) + std::to_string(it.depth) + " score " +
                       std::to_string(it.score) + " nodes " + std::to_string(it.nodes) + " nps " + std::to_string(nps) +
                       " time " + std::to_string(it.elapsed_ms) + " pv";
    for (int i = 0; i < it.pv_length; ++i) {
        text += ' ';
        text += packed_point_text(it.pv[i]);
    }
    return text;
}

int steady_eval(int score, int best, std::optional<int> previous_best) {
    // Moves a score by half the change in best score between iterations: previous best 40, best
    // now 100, score 90 gives 90 + (40 - 100) / 2 = 60. Decided scores and the first iteration
    // pass unchanged.
    if (!previous_best || is_decided(score) || is_decided(best) || is_decided(*previous_best)) return score;
    return score + (*previous_best - best) / 2;
}

std::string eval_text(int score) {
    if (!is_decided(score)) return std::to_string(score);
    // Plies left to the win, rounded up to the winning side's moves and at least 1: 3 plies give
    // "+M2", 0 plies give "+M1".
    const int plies = WIN_SCORE - std::abs(score);
    const int moves = std::max(1, (plies + 1) / 2);
    return (score > 0 ? "+M" : "-M") + std::to_string(moves);
}

double win_rate(int score) {
    if (is_decided(score)) return score > 0 ? 1.0 : 0.0;
    // Logistic in score / WIN_RATE_SCALE, so a score of 0 gives 0.5.
    return 1.0 / (1.0 + std::exp(-score / WIN_RATE_SCALE));
}

std::string win_rate_text(int score) {
    char text[16];
    // "%.3f" of a value in 0..1 yields the five-character form that is_win_rate accepts.
    std::snprintf(text, sizeof text, "%.3f", win_rate(score));
    return text;
}

std::vector<std::string> pv_block(int index, int count, int depth, int eval, const PvLine& line) {
    std::string best_line;
    for (int i = 0; i < line.length; ++i) {
        if (i > 0) best_line += ' ';
        best_line += packed_point_text(line.moves[i]);
    }
    // The loop below pairs values[k] with PV_BLOCK_KEYS[k], so this order must follow that of the
    // keys.
    const std::string values[] = {std::to_string(index), std::to_string(count), std::to_string(depth),
                                  eval_text(eval),       win_rate_text(eval),   best_line};
    std::vector<std::string> block;
    for (std::size_t k = 0; k < std::size(PV_BLOCK_KEYS); ++k)
        block.push_back(std::string("INFO ").append(PV_BLOCK_KEYS[k]).append(" ").append(values[k]));
    block.emplace_back(PV_BLOCK_END);
    return block;
}

std::string realtime_line(Realtime kind, BoardPoint p) {
    static constexpr std::string_view WORDS[] = {"BEST", "POS", "DONE", "LOSE"};
    // WORDS is indexed by the Realtime value, so its order must match the enumerators.
    return std::string("MESSAGE REALTIME ").append(WORDS[static_cast<int>(kind)]).append(" ").append(point_text(p));
}

std::string forbid_line(std::span<const BoardPoint> points) {
    std::string text = "FORBID ";
    for (const BoardPoint& p : points) {
        char digits[8];
        // Each coordinate is padded to two digits, so (3,12) becomes "0312"; is_analysis_line
        // relies on these four digits per point.
        std::snprintf(digits, sizeof digits, "%02d%02d", p.x, p.y);
        text += digits;
    }
    return text + '.';
}

bool is_analysis_line(std::string_view line) {
    if (line == PV_BLOCK_END || line == REALTIME_REFRESH) return true;
    if (line.starts_with("INFO ")) {
        const std::string_view rest = line.substr(5);
        for (const std::string_view key : PV_BLOCK_KEYS) {
            // A key counts only when a blank and a non-empty value follow it; the first key that
            // matches decides the line.
            if (!rest.starts_with(key) || rest.size() <= key.size() + 1 || rest[key.size()] != ' ') continue;
            const std::string_view value = rest.substr(key.size() + 1);
            if (key == "EVAL") return is_eval(value);
            if (key == "WINRATE") return is_win_rate(value);
            if (key == "BESTLINE") return is_point_list(value);
            // The keys not checked above take non-negative integers.
            return is_number(value) && value[0] != '-';
        }
        return false;
    }
    for (const std::string_view word : {"BEST ", "POS ", "DONE ", "LOSE "}) {
        const std::string prefix = std::string("MESSAGE REALTIME ").append(word);
        int x = 0, y = 0;
        if (line.starts_with(prefix)) return read_point(line.substr(prefix.size()), x, y);
    }
    if (line.starts_with("FORBID ") && line.ends_with('.')) {
        // The text between "FORBID " and the final '.'; "FORBID ." leaves it empty, which passes
        // as an empty list.
        const std::string_view digits = line.substr(7, line.size() - 8);
        return digits.size() % 4 == 0 && (digits.empty() || is_number(digits));
    }
    return false;
}

void AnalysisReport::iteration(const IterationReport& it) {
    // Every line's eval is steadied against the best of the previous iteration; previous_best_
    // changes only when the iteration has lines.
    const int best = it.line_count > 0 ? it.lines[0].score : 0;
    std::vector<int> evals;
    for (int i = 0; i < it.line_count; ++i) evals.push_back(steady_eval(it.lines[i].score, best, previous_best_));
    write_lines(it.depth, std::span(it.lines, it.line_count), evals);
    if (it.line_count > 0) previous_best_ = best;
}

void AnalysisReport::cut_short(int depth, const PvLine& played) {
    if (played.length <= 0) return;
    const std::int32_t move = played.moves[0];
    // Nothing is written when the block on show already leads with the played move.
    if (!shown_.empty() && shown_[0].length > 0 && shown_[0].moves[0] == move) return;
    std::vector<PvLine> lines{played};
    std::vector<int> evals{steady_eval(played.score, played.score, previous_best_)};
    // Rewrites as many lines as were last shown, at least one: the played line first, then the
    // shown lines that start with another move, keeping the evals they were shown with.
    const std::size_t count = std::max<std::size_t>(shown_.size(), 1);
    for (std::size_t i = 0; i < shown_.size() && lines.size() < count; ++i) {
        if (shown_[i].length > 0 && shown_[i].moves[0] == move) continue;
        lines.push_back(shown_[i]);
        evals.push_back(shown_evals_[i]);
    }
    write_lines(depth, lines, evals);
}

void AnalysisReport::write_lines(int depth, std::span<const PvLine> lines, std::span<const int> evals) {
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i)
        for (const std::string& text : pv_block(i, count, depth, evals[i], lines[i])) write_(text);
    // Kept so that cut_short can rebuild the block with the same lines and evals.
    shown_.assign(lines.begin(), lines.end());
    shown_evals_.assign(evals.begin(), evals.end());
    if (count > 0 && lines[0].length > 0) {
        const std::int32_t best = lines[0].moves[0];
        write_(realtime_line(Realtime::Best, {pv_move_x(best) - MARGIN, pv_move_y(best) - MARGIN}));
    }
    // A REFRESH is written once after a block that follows POS or DONE marks, then cleared until
    // the next root mark.
    if (root_marks_) {
        write_(REALTIME_REFRESH);
        root_marks_ = false;
    }
}

void AnalysisReport::root_move(Point move, bool searched) {
    // DONE only after its own POS: the first move past the threshold may
    // have begun before it.
    if (searched ? !pos_written_ : elapsed_ms_() < ROOT_MOVES_AFTER_MS) return;
    // Set by a POS and cleared by a DONE, so each DONE pairs with the POS written before it.
    pos_written_ = !searched;
    root_marks_ = true;
    write_(realtime_line(searched ? Realtime::Done : Realtime::Pos, {move.x - MARGIN, move.y - MARGIN}));
}

}  // namespace vantrel
