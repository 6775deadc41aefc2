// Counts heap allocations to show that a colour computation allocates nothing: everything it
// needs exists from the calculator's creation.
#include "colour/colour_calculator.h"
#include "support/counting_allocator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quavix {
namespace {

TEST(ColourCalculator, AllocatesNothing) {
    auto calculator = CreateColourCalculator();
    ASSERT_TRUE(calculator);
    auto reading = CreateSpectralResult();
    reading->spectrum.count = 401;
    reading->spectrum.startNm = 380;
    reading->spectrum.endNm = 780;
    reading->spectrum.scale = 1;
    // A lamp with a blue peak, so that every figure is computed (CRI flagged, not left out).
    for (int i = 0; i < 401; ++i)
        reading->spectrum.samples[static_cast<std::size_t>(i)] =
            static_cast<float>(0.5 + std::exp(-0.5 * std::pow((i - 70) / 10.0, 2)));
    ComputeSpectralResult(*reading);
    ColourFigures figures;
    const long before = testing::AllocationCount();
    calculator->ComputeReading(*reading, figures);
    calculator->ComputeSpectrum(reading->spectrum, figures);
    EXPECT_EQ(testing::AllocationCount(), before);
    EXPECT_TRUE(figures.cct && figures.cri && figures.tm30);
}

}  // namespace
}  // namespace quavix
