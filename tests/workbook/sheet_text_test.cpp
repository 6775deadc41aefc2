// Joining the cells of a used range into the program's text.
#include "workbook/sheet_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quavix::SheetTextBuilder;

struct Cell {
    std::uint32_t row, column;
    const char* text;
};

std::string Join(std::initializer_list<Cell> cells) {
    SheetTextBuilder sheet(1000);
    for (const Cell& c : cells) EXPECT_TRUE(sheet.Add(c.row, c.column, c.text)) << sheet.problem();
    return sheet.Finish();
}

TEST(SheetTextBuilder, EmptyCellsAddNothingNotEvenTheirTab) {
    EXPECT_EQ(Join({{1, 1, "a"}, {1, 2, "b"}, {1, 3, "c"}, {2, 1, "d"}, {2, 3, "f"}}), "a\tb\tc\r\nd\tf\r\n");
    EXPECT_EQ(Join({{1, 1, "a"}, {1, 2, "b"}, {1, 3, "c"}, {2, 1, "d"}, {2, 2, ""}, {2, 3, "f"}}), "a\tb\tc\r\nd\tf\r\n");
    // A short row keeps the TAB after its last cell: it is not in the range's last column.
    EXPECT_EQ(Join({{1, 1, "a"}, {1, 2, "b"}, {2, 1, "x"}}), "a\tb\r\nx\t\r\n");
    // A formatted but empty cell widens the range just the same.
    EXPECT_EQ(Join({{1, 1, "a"}, {1, 2, "b"}, {2, 3, ""}}), "a\tb\t\r\n\r\n");
}

TEST(SheetTextBuilder, TheRangeRunsFromTheFirstCellPresentAndKeepsEmptyRows) {
    EXPECT_EQ(Join({{3, 2, "x"}, {3, 3, "y"}, {6, 2, "z"}}), "x\ty\r\n\r\n\r\nz\t\r\n");
    EXPECT_EQ(Join({}), "");
}

// With a row sink every row goes out when the next begins, empty rows too, with the TAB after a
// last cell still on it; nothing stays behind, and the sink can stop the sheet.
TEST(SheetTextBuilder, ARowSinkHasEachRowAsItIsComplete) {
    std::vector<std::string> rows;
    SheetTextBuilder sheet(1000, [&rows](std::string_view row) {
        rows.emplace_back(row);
        return rows.size() < 4;
    });
    EXPECT_TRUE(sheet.Add(3, 2, "x"));
    EXPECT_TRUE(sheet.Add(3, 3, "y"));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(sheet.Add(5, 2, "z"));
    EXPECT_EQ(rows, (std::vector<std::string>{"x\ty\t", ""}));
    EXPECT_TRUE(sheet.Add(6, 1, ""));
    EXPECT_EQ(rows.back(), "z\t");
    EXPECT_FALSE(sheet.Add(8, 1, "w"));  // row 6 is the fourth the sink takes, and its last
    EXPECT_TRUE(sheet.problem().empty());
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(sheet.Finish(), "");
    EXPECT_EQ(rows.size(), 4u);
}

TEST(SheetTextBuilder, RefusesCellsOutOfOrderAndTooMuchText) {
    SheetTextBuilder backwards(1000);
    EXPECT_TRUE(backwards.Add(2, 2, "a"));
    EXPECT_FALSE(backwards.Add(2, 1, "b"));
    EXPECT_NE(backwards.problem().find("out of order"), std::string::npos);
    SheetTextBuilder again(1000);
    EXPECT_TRUE(again.Add(2, 2, "a"));
    EXPECT_FALSE(again.Add(1, 5, "b"));

    SheetTextBuilder small(8);
    EXPECT_TRUE(small.Add(1, 1, "1234"));
    EXPECT_FALSE(small.Add(1, 2, "5678"));
}

}  // namespace
