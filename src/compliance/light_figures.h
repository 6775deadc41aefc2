/// @brief The figures of an analysed block that flicker limits are judged on.
#pragma once

#include "analysis/flicker_analyser.h"

#include <optional>

namespace quavix {

struct LightFigures {
    std::optional<double> fundamentalHz;  ///< none for a constant light: it has no fundamental
    double modulationPercent = 0.0;       ///< percent flicker × 100
    double svm = 0.0;
    std::optional<double> pstLM;  ///< none when not measured
};

/// A light whose window holds no variation at all (the largest sample is the smallest) has no
/// fundamental: the spectrum's strongest bin is then rounding noise, and no limit applies.
bool IsConstantLight(const FlickerAnalyser& analyser);

LightFigures LightFiguresOf(const FlickerAnalyser& analyser, std::optional<double> pstLM);

}  // namespace quavix
