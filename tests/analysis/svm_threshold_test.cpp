/*
 * Checks the threshold table against fixed values at six rows, and that SvmThreshold returns row
 * k−1 at a whole argument k and interpolates linearly between neighbouring rows.
 */
#include "analysis/svm_threshold.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

TEST(SvmThreshold, TableRowsAndInterpolation) {
    const auto& t = SvmThresholdTable();
    EXPECT_FLOAT_EQ(t[0], 18.267118f);
    EXPECT_FLOAT_EQ(t[9], 7.5346498f);
    EXPECT_FLOAT_EQ(t[99], 0.25627533f);
    EXPECT_FLOAT_EQ(t[299], 0.49145383f);
    EXPECT_FLOAT_EQ(t[999], 0.97319019f);
    EXPECT_FLOAT_EQ(t[1999], 0.99984497f);
    EXPECT_EQ(SvmThreshold(100.0f), t[99]);
    EXPECT_FLOAT_EQ(SvmThreshold(100.25f), t[99] + 0.25f * (t[100] - t[99]));
}

}  // namespace
}  // namespace quavix
