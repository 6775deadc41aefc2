// The extremes of each pixel column of a long series, against the columns worked out sample by
// sample.
#include "workspace/wave_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace quavix {
namespace {

constexpr int kColumns = WaveEnvelope::kColumns;

std::vector<float> Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> level(-1.0f, 1.0f);
    std::vector<float> values(n);
    for (float& v : values) v = level(rng);
    return values;
}

// N = 2048 × 361 + 1 samples at keys 0, 1, 2, ...: the column of sample i is i / (N - 1) × 2048
// rounded down (N - 1 is odd, so no sample lies on a column's edge). Each column shows its
// lowest and highest sample, in their order, and nothing else.
TEST(WaveEnvelope, EachColumnShowsItsLowestAndHighestSample) {
    const std::size_t n = std::size_t{kColumns} * 361 + 1;
    const std::vector<float> values = Noise(n, 5);
    WaveEnvelope envelope;
    envelope.SetSeries(values, 0.0, 1.0);
    QVector<double> keys, levels;
    envelope.Points(0.0, static_cast<double>(n - 1), false, keys, levels);

    QVector<double> expectedKeys, expectedLevels;
    for (int c = 0; c < kColumns; ++c) {
        std::size_t low = n, high = n;
        for (std::size_t i = 0; i < n; ++i) {
            const int column = std::min(kColumns - 1, static_cast<int>(std::floor(static_cast<double>(i) / (n - 1) * kColumns)));
            if (column != c) continue;
            if (low == n || values[i] < values[low]) low = i;
            if (high == n || values[i] > values[high]) high = i;
        }
        for (const std::size_t at : {std::min(low, high), std::max(low, high)}) {
            expectedKeys.push_back(static_cast<double>(at));
            expectedLevels.push_back(values[at]);
        }
    }
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(levels, expectedLevels);
}

// A view of few samples shows every one of them; a view beyond the series shows nothing.
TEST(WaveEnvelope, AFewSamplesAreShownEachAndTheSpanSaysWhichLieWithin) {
    const std::vector<float> values = Noise(100000, 6);
    WaveEnvelope envelope;
    envelope.SetSeries(values, 0.5, 0.25);  // keys 0.5, 0.75, 1.0, ...
    QVector<double> keys, levels;
    envelope.Points(1.0, 1.0 + 0.25 * 999, false, keys, levels);
    ASSERT_EQ(keys.size(), 1000);
    EXPECT_EQ(keys.front(), 1.0);
    EXPECT_EQ(levels.front(), values[2]);
    EXPECT_EQ(levels.back(), values[1001]);
    const WaveEnvelope::Span span = envelope.Within(0.9, 1.6, false);
    EXPECT_EQ(span.count, 3u);  // 1.0, 1.25, 1.5
    EXPECT_EQ(span.firstKey, 1.0);
    EXPECT_EQ(span.lastKey, 1.5);
    envelope.Points(1e6, 2e6, false, keys, levels);
    EXPECT_TRUE(keys.isEmpty());
}

// On a logarithmic axis 0 has no place, the columns are equal decades' parts, and the strongest
// and weakest values of a spectrum are all drawn.
TEST(WaveEnvelope, LogarithmicColumnsLeaveOutZeroAndKeepTheExtremes) {
    const std::vector<float> values = Noise(262144, 7);
    WaveEnvelope envelope;
    envelope.SetSeries(values, 0.0, 1.0 / 128);  // a PstLM spectrum's bins
    QVector<double> keys, levels;
    envelope.Points(0.0, 2048.0, true, keys, levels);
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_GT(keys.front(), 0.0);
    EXPECT_LE(keys.size(), 2 * kColumns);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    for (qsizetype p = 0; p < keys.size(); ++p) {
        const auto i = static_cast<std::size_t>(std::lround(keys[p] * 128));
        ASSERT_EQ(levels[p], values[i]) << keys[p];
    }
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), *std::max_element(values.begin() + 1, values.end()));
    EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), *std::min_element(values.begin() + 1, values.end()));
    // The first decade, 1/128 Hz to 0.078 Hz, holds 10 bins: each is drawn.
    EXPECT_EQ(keys[1], 2.0 / 128);
}

}  // namespace
}  // namespace quavix
