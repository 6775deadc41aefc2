// CSV lines as RFC 4180 has them.
#include "series/csv_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace quavix {
namespace {

TEST(CsvLine, QuotesOnlyCellsThatNeedItAndDoublesTheirQuotes) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"a", "1.5", ""}, "a,1.5,\r\n"},
        {{"dim 40 %", "x,y"}, "dim 40 %,\"x,y\"\r\n"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
        {{"two\nlines", "cr\r"}, "\"two\nlines\",\"cr\r\"\r\n"},
        {{"\xC2\xB5s"}, "\xC2\xB5s\r\n"},  // UTF-8 passes as it is
        {{}, "\r\n"},
    };
    for (const auto& [cells, line] : cases) EXPECT_EQ(CsvLine(cells), line);
}

}  // namespace
}  // namespace quavix
