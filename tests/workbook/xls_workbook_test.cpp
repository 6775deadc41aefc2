// Binary workbooks made by LibreOffice Calc from our data files, whole and broken.
#include "workbook/xls_workbook.h"

#include "shown_text.h"

#include <gtest/gtest.h>

namespace {

using quavix::ConvertXls;

TEST(ConvertXls, WorkbooksSavedByCalcGiveWhatCalcShows) {
    for (const std::string name : {"tank_small", "tank_1024"}) {
        const auto converted = ConvertXls(quavix::testing::ReadWholeFile(std::string(QUAVIX_TEST_DATA "/") + name + ".biff.xls"));
        ASSERT_TRUE(converted.ok()) << name << ": " << converted.problem;
        EXPECT_EQ(converted.text, quavix::testing::ShownText(name)) << name;
    }
}

TEST(ConvertXls, RefusesDamagedWorkbooks) {
    const std::string calc = quavix::testing::ReadWholeFile(QUAVIX_TEST_DATA "/tank_1024.biff.xls");
    std::string scrambled = calc;
    for (std::size_t i = 512; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    for (const std::string& bytes : {std::string("\xD0\xCF\x11\xE0 and nothing else"), calc.substr(0, 4096),
                                     calc.substr(0, calc.size() / 2), scrambled}) {
        const auto converted = ConvertXls(bytes);
        EXPECT_FALSE(converted.ok()) << bytes.size() << " bytes";
        EXPECT_FALSE(converted.problem.empty());
    }
}

// tank_small.biff.xls with a few bytes changed, found by mutating it: libfreexl asks for more
// memory than the machine has (the program used to be killed for it); the reader's cap stops it.
TEST(ConvertXls, ADamagedWorkbookCannotTakeUnboundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under the reader's address-space limit";
#endif
    const auto converted = ConvertXls(quavix::testing::ReadWholeFile(QUAVIX_TEST_DATA "/damaged_counts.biff.xls"));
    EXPECT_FALSE(converted.ok());
    EXPECT_NE(converted.problem.find("needs more than the 512 MB a binary workbook may take"), std::string::npos) << converted.problem;
}

}  // namespace
