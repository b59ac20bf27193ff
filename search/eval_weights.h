// The strong profile's evaluation weights: the same linear form as the
// designed evaluation (status counts of both sides, the two stone scores, a
// side-to-move bonus), with weights fitted to the results of Vantrel's own
// games per rule and, in renju, per colour to move. The fitted sets are
// generated data (tuned_weights.h, made by bench/tune_evaluation.py); a rule
// with no fitted set keeps the designed evaluation in both profiles.
#pragma once

#include <cstdint>

#include "board/engine_object.h"

namespace vantrel {

// Every tuned weight is in 1/TUNED_WEIGHT_SCALE of an evaluation unit, so
// that the sum stays in integers and the fit keeps its fractions; the sum is
// divided once, truncated toward zero.
inline constexpr int TUNED_WEIGHT_SCALE = 64;

struct TunedEvalWeights {
    std::int32_t own[STATUS_COUNT];
    // When the opponent has a five point (it must be blocked first).
    std::int32_t own_blocking[STATUS_COUNT];
    std::int32_t opponent[STATUS_COUNT];
    // Per unit of stone score (the window weights of the lines through the
    // stones), for the side to move and for the opponent.
    std::int32_t own_stone;
    std::int32_t opponent_stone;
    std::int32_t side_to_move;
};

}  // namespace vantrel
