/// @brief Visibility threshold of the stroboscopic visibility measure (SVM).
#include "analysis/svm_threshold.h"

#include <algorithm>
#include <cmath>

namespace quavix {

// The table is built once, on the first call, and every later call returns that same static array;
// entry f - 1 holds T at f hertz.
const std::array<float, 2000>& SvmThresholdTable() {
    static const std::array<float, 2000> table = [] {
        std::array<float, 2000> t{};
        for (int f = 1; f <= 2000; ++f)
            t[f - 1] = static_cast<float>(1.0 / (1.0 + std::exp(-0.00518 * (f - 306.6))) + 20.0 * std::exp(-f / 10.0));
        return t;
    }();
    return table;
}

float SvmThreshold(float frequencyHz) {
    const auto& table = SvmThresholdTable();
    // Clamping keeps both neighbours within 1…2000, so table[below - 1] and table[above - 1] stay
    // in range. For 50.25 Hz: below 50, above 51, giving table[49] + (table[50] - table[49]) ×
    // 0.25.
    const float f = std::clamp(frequencyHz, 1.0f, 2000.0f);
    const int below = static_cast<int>(std::floor(f));
    const int above = static_cast<int>(std::ceil(f));
    const float low = table[below - 1];
    // At a whole number floor and ceil agree, and the table value is returned without
    // interpolation.
    if (above == below) return low;
    return low + (table[above - 1] - low) * (f - static_cast<float>(below));
}

}  // namespace quavix
