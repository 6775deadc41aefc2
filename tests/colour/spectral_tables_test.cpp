// The tables compiled into the program hold the published CSV values, and read between rows
// linearly.
#include "colour/spectral_tables.h"
#include "published_tables.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

// Each compiled table is checked against its CSV, which is read separately through
// ReadPublishedTable. The comparisons are exact, so every compiled number must equal the double
// that std::stod gives for its CSV text. Both Value, by row index, and At, by whole nanometre, are
// tested, which pins row r to the r-th wavelength in the file.
TEST(SpectralTables, HoldThePublishedValues) {
    struct Case {
        const char* file;
        const SpectralTable& table;
        int columns;
    };
    for (const Case& c : {Case{"cie1964_10deg_1nm.csv", Cie1964Observer(), 3}, {"cie13_3_tcs_5nm.csv", Cie13TestSamples(), 14},
                          {"cie_daylight_basis_5nm.csv", CieDaylightBasis(), 3},
                          {"cie224_ces99_1nm.csv", Cie224ColourSamples(), 99}, {"cie_f_lamps_5nm.csv", CieFluorescentLamps(), 12}}) {
        const testing::PublishedTable published = testing::ReadPublishedTable(testing::ColourDataPath(c.file));
        ASSERT_EQ(c.table.columnCount, c.columns) << c.file;
        // The map has one key per wavelength, so a repeated wavelength in a CSV would append to
        // one row and fail the column check below.
        ASSERT_EQ(c.table.rowCount, static_cast<int>(published.size())) << c.file;
        EXPECT_EQ(c.table.startNm, published.begin()->first) << c.file;
        EXPECT_EQ(c.table.EndNm(), published.rbegin()->first) << c.file;
        int row = 0;
        // std::map iterates wavelengths in rising order, so the running row counter follows the
        // table's row order.
        for (const auto& [nm, values] : published) {
            ASSERT_EQ(static_cast<int>(values.size()), c.columns) << c.file << " " << nm;
            for (int column = 0; column < c.columns; ++column) {
                EXPECT_EQ(c.table.Value(row, column), values[static_cast<std::size_t>(column)]) << c.file << " " << nm;
                EXPECT_EQ(c.table.At(nm, column), values[static_cast<std::size_t>(column)]) << c.file << " " << nm;
            }
            ++row;
        }
    }
}

// TCS01 is 0.116 at 360 nm and 0.136 at 365 nm: 0.124 at 362 nm; nothing outside the table.
TEST(SpectralTables, LinearBetweenRowsAndZeroOutside) {
    // The weight 0.4 is (362 − 360) / 5 nm, which gives 0.116 + 0.4 × 0.020 = 0.124. The tolerance
    // leaves room only for rounding.
    EXPECT_NEAR(Cie13TestSamples().At(362, 0), 0.116 + 0.4 * (0.136 - 0.116), 1e-15);
    // Just past either end (360 and 830 nm) the result is zero, not the end value held.
    EXPECT_EQ(Cie13TestSamples().At(359.9, 0), 0.0);
    EXPECT_EQ(Cie13TestSamples().At(830.1, 0), 0.0);
    // Column 13 is the fourteenth and last column. Exactly at the last row there is no
    // interpolation, so the stored value comes back unchanged.
    EXPECT_EQ(Cie13TestSamples().At(830, 13), 0.454);
}

}  // namespace
}  // namespace quavix
