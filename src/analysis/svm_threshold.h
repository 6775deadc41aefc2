/// @brief Visibility threshold of the stroboscopic visibility measure (SVM).
#pragma once

#include <array>

namespace quavix {

/// T(f) for f = 1, 2, …, 2000 Hz (index f - 1):
/// T(f) = 1 / (1 + e^(-0.00518·(f - 306.6))) + 20·e^(-f/10). One constant table for the program.
const std::array<float, 2000>& SvmThresholdTable();

/// T(f) for 1 ≤ f ≤ 2000: the table value at a whole number of hertz, linear interpolation in
/// single precision between the two neighbouring whole numbers otherwise.
float SvmThreshold(float frequencyHz);

}  // namespace quavix
