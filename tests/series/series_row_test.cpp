// A measurement as a row of named columns: its cells, its verdicts and its time.
#include "series/series_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <regex>

namespace quavix {
namespace {

// 1.2 V with 0.3 V of 100 Hz: 25 % flicker, above IEEE 1789's low risk, SVM failing, JA8 passing.
std::unique_ptr<FlickerAnalyser> Lamp(double dc = 1.2) {
    auto a = CreateAnalyser(16384, 32768, 100, 1000);
    // With dc 1.2 the samples swing between 0.9 and 1.5, so (1.5 − 0.9) / (1.5 + 0.9) = 0.25.
    for (std::size_t i = 0; i < a->capacity(); ++i)
        a->volts()[i] = static_cast<float>(dc + 0.3 * std::sin(2 * std::numbers::pi * 100.0 * i / 32768));
    a->Analyse(false);
    return a;
}

TEST(SeriesRow, CellsFollowTheColumnNames) {
    const auto a = Lamp();
    // The row takes the analysed figures and the verdicts with no PstLM; time, elapsed seconds,
    // label and light readings are then set by hand.
    SeriesRow row = MeasuredRow(*a, std::nullopt, Assess(*a, std::nullopt, {}));
    row.time = "2026-12-13T10:00:00.000+01:00";
    row.elapsedSeconds = 12.25;
    row.label = "dim 40 %";
    row.illuminance = 72.5f;
    row.cct = 4012.5;
    // Both the default column set and the one with label and illuminance are checked. Names and
    // cells must line up one for one, because a cell is found at the index of its column name.
    for (const SeriesColumnSet set : {SeriesColumnSet{}, SeriesColumnSet{true, true}}) {
        const auto names = SeriesColumnNames(set);
        const auto cells = SeriesCells(row, set);
        ASSERT_EQ(names.size(), cells.size());
        const auto cell = [&](const std::string& name) {
            return cells[static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin())];
        };
        EXPECT_EQ(names.front(), "time");
        // Elapsed seconds are written with six decimals, so 12.25 becomes 12.250000.
        EXPECT_EQ(cell("elapsedSeconds"), "12.250000");
        EXPECT_EQ(cell("fundamentalHz"), "100");
        EXPECT_EQ(cell("percentFlicker"), NumberCell(std::optional(a->percentFlicker)));
        EXPECT_NEAR(std::stod(cell("percentFlicker")), 0.25, 1e-4);
        // With no PstLM the value cell is empty, while its Ecodesign verdict reads not measured.
        EXPECT_EQ(cell("pstLM"), "");
        EXPECT_EQ(cell("ieee1789"), "above low risk");
        EXPECT_EQ(cell("ecodesignSvm"), "fail");
        EXPECT_EQ(cell("ecodesignPstLM"), "not measured");
        EXPECT_EQ(cell("ja8"), "pass");
        EXPECT_EQ(cell("warnings"), "");
        EXPECT_EQ(std::count(names.begin(), names.end(), "label"), set.label ? 1 : 0);
        if (set.illuminance) {
            EXPECT_EQ(cell("illuminance"), "72.5");
            EXPECT_EQ(cell("cct"), "4012.5");
            // ra was never set, so its cell stays empty.
            EXPECT_EQ(cell("ra"), "");
            EXPECT_EQ(cell("label"), "dim 40 %");
        }
    }
}

// A measurement that cannot be judged: no verdict, the reason among the warnings.
TEST(SeriesRow, AMeasurementNotJudgedHasNoVerdicts) {
    // With dc −1.0 the signal runs from −1.3 to −0.7 and never rises above zero, so it cannot be
    // judged.
    const auto a = Lamp(-1.0);
    const SeriesRow row = MeasuredRow(*a, 0.5, Assess(*a, 0.5, {}));
    // A PstLM of 0.5 is given, yet no verdict results, although the value itself is kept.
    for (const auto& verdict : row.verdicts) EXPECT_FALSE(verdict);
    EXPECT_EQ(row.pstLM, 0.5);
    EXPECT_EQ(row.warnings.rfind("no light: ", 0), 0u) << row.warnings;
    std::vector<std::string> cells;
    AppendMeasurementCells(row, cells);
    // With every verdict empty, four cells read "not judged".
    EXPECT_EQ(std::count(cells.begin(), cells.end(), "not judged"), 4);
}

// Single-precision figures are written as the shortest text of the float, not of its double.
TEST(SeriesRow, NumbersAreShortestAndFiniteOrEmpty) {
    // As a double, 0.1f is 0.100000001…, yet the float prints as 0.1. Small values take exponent
    // form, and absent or NaN values give an empty cell.
    EXPECT_EQ(NumberCell(std::optional(0.1f)), "0.1");
    EXPECT_EQ(NumberCell(std::optional(0.1)), "0.1");
    EXPECT_EQ(NumberCell(std::optional(1e-7)), "1e-07");
    EXPECT_EQ(NumberCell(std::optional<double>()), "");
    EXPECT_EQ(NumberCell(std::optional(std::nan(""))), "");
}

TEST(SeriesRow, TimesAreIso8601WithTheirOffsetFromUtc) {
    // TZ is saved so it can be put back after the zones are changed below.
    const char* previous = std::getenv("TZ");
    const std::string kept = previous ? previous : "";
    // 2026-12-13 09:00:05.250 UTC.
    const auto when = std::chrono::system_clock::from_time_t(1797152405) + std::chrono::milliseconds(250);
    // The zones are POSIX TZ rules with the sign reversed. IST-5:30 is 5 h 30 min east of UTC and
    // EST5 is five hours west, so 09:00:05.250 UTC reads 14:30:05.250+05:30 and
    // 04:00:05.250-05:00.
    for (const auto& [zone, text] : {std::pair{"UTC0", "2026-12-13T09:00:05.250+00:00"},
                                     {"IST-5:30", "2026-12-13T14:30:05.250+05:30"},
                                     {"EST5", "2026-12-13T04:00:05.250-05:00"}}) {
        setenv("TZ", zone, 1);
        // tzset makes the C library read TZ again; otherwise local time may keep the earlier zone.
        tzset();
        EXPECT_EQ(IsoTime(when), text) << zone;
    }
    // TZ gets its saved value back, or is removed if it was unset before the test.
    previous ? setenv("TZ", kept.c_str(), 1) : unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace quavix
