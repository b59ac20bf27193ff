// The two ways the engine searches, each as one list of what it does: the
// designed search (exact, pinned by the bench signatures) and the strong one
// (the same search with its selective techniques on). pv_search and the root
// are instantiated once per profile, reading these constants, so the designed
// instance compiles to the designed code with nothing switched at run time.
// A technique of the strong profile is one line here and one `if constexpr`
// where it acts.
#pragma once

#include "board/engine_object.h"

namespace vantrel {

struct SearchTraits {
    // --- The threat search and the outcome check -----------------------------
    // Nodes at plies below this ask the threat search whether the side to move
    // wins by fours; deeper nodes ask the outcome check only.
    int threat_search_plies;
    // A leaf whose node has just found the outcome check empty evaluates
    // without asking it again.
    bool leaf_skips_outcome_check;

    // --- The search table ------------------------------------------------------
    // The root's own entry may answer the root (not when entries outlive the
    // search that stored them: a root cut off there would record no move).
    bool root_answers_from_table;
    // The strong table: two-word entries (board/table_entries.h) that keep
    // their bounds from search to search, aged, instead of losing them after
    // each search, and from game to game on the same board and rule. It
    // holds decided scores counted from the node and uses them only where
    // their depth suffices.
    bool strong_table;
    // Decided scores count plies from the root, so that the search plays the
    // quickest win and resists a loss longest, and no move is pruned or
    // reduced once the node's best is a loss being resisted (so that no
    // decided loss comes of moves left unsearched). Otherwise they count
    // from the node that found them, and the designed table uses them at any
    // depth.
    bool safe_decided_scores;

    // --- Move ordering -----------------------------------------------------------
    // History and killer moves order the moves of one shape priority.
    bool ordering_memory;
    // The previous iteration's score frames the root in a narrow window from
    // this depth on (0: never), ASPIRATION_WINDOW wide on either side.
    int aspiration_min_depth;
    int aspiration_window;

    // --- Tactics ---------------------------------------------------------------
    // Against the opponent's four-three point only its defences are searched.
    bool four_three_cut;
    // The reply to the opponent's five point costs no depth.
    bool forced_reply_extension;
    // The fitted evaluation weights (where the rule has them).
    bool fitted_evaluation;

    // --- Selectivity (none of it at a node the opponent threatens) -------------
    // Reverse futility: a quiet null-window node of depth at most
    // futility_max_depth whose evaluation stands futility_margin a ply above
    // beta answers it unsearched. 0: never.
    int futility_max_depth;
    int futility_margin;
    // Late quiet moves, from reduction_first_move on (counting from 0), are
    // searched reduced at nodes of reduction_min_depth or more (0: never), by
    // reduction_base + ln(depth) ln(move) / reduction_divisor plies, a ply
    // less at a principal node (selectivity.h).
    int reduction_min_depth;
    int reduction_first_move;
    double reduction_base;
    double reduction_divisor;
    // At null-window nodes of depth at most pruning_max_depth (0: never),
    // late quiet moves from pruning_base + pruning_slope * depth^2 on are
    // skipped.
    int pruning_max_depth;
    int pruning_base;
    int pruning_slope;

    constexpr int pruning_move_count(int depth) const { return pruning_base + pruning_slope * depth * depth; }
    constexpr bool reduces() const { return reduction_min_depth > 0; }
    constexpr bool prunes() const { return pruning_max_depth > 0; }
};

inline constexpr SearchTraits DESIGNED_SEARCH{
    .threat_search_plies = 6,
    .leaf_skips_outcome_check = false,
    .root_answers_from_table = true,
    .strong_table = false,
    .safe_decided_scores = false,
    .ordering_memory = false,
    .aspiration_min_depth = 0,
    .aspiration_window = 0,
    .four_three_cut = false,
    .forced_reply_extension = false,
    .fitted_evaluation = false,
    .futility_max_depth = 0,
    .futility_margin = 0,
    .reduction_min_depth = 0,
    .reduction_first_move = 0,
    .reduction_base = 0.0,
    .reduction_divisor = 1.0,
    .pruning_max_depth = 0,
    .pruning_base = 0,
    .pruning_slope = 0,
};

inline constexpr SearchTraits STRONG_SEARCH{
    // At the node counts of a move in play the designed plies' threat
    // searches took most of its nodes; the main search, given them, found
    // more than they did. Below the root the outcome check alone: the
    // threat search at ply 1 as well lost games at a fixed node count.
    .threat_search_plies = 1,
    .leaf_skips_outcome_check = true,
    .root_answers_from_table = false,
    .strong_table = true,
    .safe_decided_scores = true,
    .ordering_memory = true,
    .aspiration_min_depth = 5,
    .aspiration_window = 40,
    .four_three_cut = true,
    .forced_reply_extension = true,
    .fitted_evaluation = true,
    // The margin is in the evaluation's units (the fitted weights put 150 at
    // about a 73% chance).
    .futility_max_depth = 3,
    .futility_margin = 40,
    .reduction_min_depth = 3,
    .reduction_first_move = 3,
    .reduction_base = 0.5,
    .reduction_divisor = 2.0,
    .pruning_max_depth = 3,
    .pruning_base = 6,
    .pruning_slope = 3,
};

// The strong table turns decided scores counted from the root into scores
// counted from the node and back: only a search that counts from the root
// may use it.
static_assert(STRONG_SEARCH.strong_table == STRONG_SEARCH.safe_decided_scores);

// The search asks once whether a move is late and quiet, counting from the
// first reduced move: every pruned move is one of those.
static_assert(STRONG_SEARCH.pruning_base >= STRONG_SEARCH.reduction_first_move);

// The profile's list.
inline const SearchTraits& traits_of(SearchProfile profile) {
    return profile == SearchProfile::Strong ? STRONG_SEARCH : DESIGNED_SEARCH;
}
inline const SearchTraits& traits(const Engine& e) { return traits_of(e.profile); }
inline bool strong(const Engine& e) { return e.profile == SearchProfile::Strong; }

// Puts the engine under `profile`, and its tables (which empty themselves
// when their profile changes, so that neither profile reads the other's
// results).
void set_profile(Engine& e, SearchProfile profile);

}  // namespace vantrel
