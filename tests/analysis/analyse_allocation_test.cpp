// Counts heap allocations to show that an analysis pass allocates nothing: everything it needs
// exists from the analyser's creation (the FFT's plan and buffers included).
#include "analysis/flicker_analyser.h"
#include "analysis/pstlm.h"
#include "support/counting_allocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace quavix {
namespace {

TEST(Analyse, AllocatesNothing) {
    auto a = CreateAnalyser(16384, 32768, 100, 1000);
    ASSERT_TRUE(a);
    for (std::size_t i = 0; i < a->volts().size(); ++i) a->volts()[i] = 1.0f + 0.1f * static_cast<float>(i % 300);
    const long before = testing::AllocationCount();
    a->Analyse(true);
    a->Analyse(false);
    EXPECT_EQ(testing::AllocationCount(), before);
}

// PstLM takes its working memory in a few pieces before it starts, whatever the record's length, at
// the binding rate and at a designed one; nothing is allocated as the blocks go through the chain.
TEST(ComputePstLM, AllocatesTheSameWhateverTheLength) {
    for (std::uint32_t fs : {kPstRate, 8192u}) {
        const std::vector<float> shorter(21 * fs, 1.0f), longer(42 * fs, 1.0f);
        ASSERT_TRUE(ComputePstLM(shorter, fs));  // the binding set is built on first use
        const long before = testing::AllocationCount();
        ASSERT_TRUE(ComputePstLM(shorter, fs));
        const long forShorter = testing::AllocationCount() - before;
        ASSERT_TRUE(ComputePstLM(longer, fs));
        EXPECT_EQ(testing::AllocationCount() - before - forShorter, forShorter) << fs;
    }
}

}  // namespace
}  // namespace quavix
