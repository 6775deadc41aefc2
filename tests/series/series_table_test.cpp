// The window's series: rows kept until cleared, exported as CSV, labelled or by time.
#include "series/series_table.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

SeriesRow Row(const char* time, const char* label, float percentFlicker) {
    SeriesRow row;
    row.time = time;
    row.elapsedSeconds = 1.5;
    row.label = label;
    row.figures[5] = percentFlicker;  // kFlickerFigures[5] is percentFlicker
    return row;
}

TEST(SeriesTable, KeepsRowsUntilClearedAndKnowsWhatWasExported) {
    ASSERT_EQ(kFlickerFigures[5].key, "percentFlicker");
    SeriesTable table;
    EXPECT_TRUE(table.exported());
    table.Append(Row("2026-12-13T10:00:00.000+01:00", "", 0.25f));
    table.Append(Row("2026-12-13T10:00:01.000+01:00", "", 0.2f));
    EXPECT_EQ(table.size(), 2u);
    EXPECT_FALSE(table.exported());
    EXPECT_FALSE(table.labelled());
    const std::string csv = table.Csv();
    EXPECT_FALSE(table.exported());  // not before the text has been written out
    table.MarkExported(table.size());
    EXPECT_TRUE(table.exported());
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")).rfind("time,elapsedSeconds,label,fundamentalHz,", 0), 0u);
    EXPECT_NE(csv.find("\r\n2026-12-13T10:00:01.000+01:00,1.500000,,0,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",0.2,"), std::string::npos);

    table.Append(Row("2026-12-13T10:00:02.000+01:00", "dim 40 %", 0.1f));
    EXPECT_FALSE(table.exported());
    EXPECT_TRUE(table.labelled());
    EXPECT_EQ(table.row(2).label, "dim 40 %");
    table.Clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_TRUE(table.exported());
    EXPECT_FALSE(table.labelled());
}

// Elapsed seconds count from the first row on the steady clock; the time is the wall clock's, as
// ISO 8601. A cleared table starts again at zero. Rows written out before a
// later row came count as exported, the later one not.
TEST(SeriesTable, RowsTakenCountTheirSecondsFromTheFirstRow) {
    using namespace std::chrono_literals;
    const std::chrono::system_clock::time_point wall{std::chrono::seconds(1797163200)};  // 2026-12-13 12:00:00 UTC
    const std::chrono::steady_clock::time_point steady{1000s};
    SeriesTable table;
    table.AppendTaken({}, wall, steady);
    table.AppendTaken({}, wall + 1250ms, steady + 1250ms);
    const std::size_t written = table.size();
    table.AppendTaken({}, wall - 1h, steady + 3600s);  // the wall clock set back meanwhile
    EXPECT_EQ(table.row(0).time, IsoTime(wall));  // IsoTime's text is tested with the row
    EXPECT_EQ(table.row(2).time, IsoTime(wall - 1h));
    EXPECT_EQ(table.row(0).elapsedSeconds, 0.0);
    EXPECT_EQ(table.row(1).elapsedSeconds, 1.25);
    EXPECT_EQ(table.row(2).elapsedSeconds, 3600.0);
    table.MarkExported(written);
    EXPECT_FALSE(table.exported());
    table.MarkExported(table.size());
    EXPECT_TRUE(table.exported());

    table.Clear();
    table.AppendTaken({}, wall, steady + 7200s);
    EXPECT_EQ(table.row(0).elapsedSeconds, 0.0);
    EXPECT_FALSE(table.exported());
}

// A hundred thousand rows are kept whole.
TEST(SeriesTable, HoldsAHundredThousandRows) {
    constexpr std::size_t kRows = 100010;
    SeriesTable table;
    for (std::size_t i = 0; i < kRows; ++i) table.Append(Row("t", "", static_cast<float>(i)));
    EXPECT_EQ(table.size(), kRows);
    EXPECT_EQ(table.row(kRows - 1).figures[5], static_cast<float>(kRows - 1));
    EXPECT_EQ(table.row(12345).figures[5], 12345.0f);
}

}  // namespace
}  // namespace quavix
