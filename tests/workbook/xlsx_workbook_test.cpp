// XML workbooks: made by LibreOffice Calc from our data files, made here cell by cell, and broken.
#include "workbook/xlsx_workbook.h"

#include "shown_text.h"
#include "support/zip_package.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using quavix::ConvertXlsx;
using quavix::testing::WorkbookPackage;

// Each fixture's .xlsx must equal ShownText for it: the reference export with lone-TAB rows made
// empty and every line ending in CR LF.
TEST(ConvertXlsx, WorkbooksSavedByCalcGiveWhatCalcShows) {
    for (const std::string name : {"tank_small", "tank_1024"}) {
        const auto converted = ConvertXlsx(quavix::testing::ReadWholeFile(std::string(QUAVIX_TEST_DATA "/") + name + ".xlsx"));
        ASSERT_TRUE(converted.ok()) << name << ": " << converted.problem;
        EXPECT_EQ(converted.text, quavix::testing::ShownText(name)) << name;
    }
}

// The second argument is the shared-string table, so A1 (t="s", value 1) shows "Sample Number";
// the inline runs are joined with entities decoded and the phonetic rPh run dropped, and the
// boolean 1 shows as TRUE.
TEST(ConvertXlsx, TakesTheFirstSheetWithEveryKindOfCell) {
    const auto converted = ConvertXlsx(WorkbookPackage(
        R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="inlineStr"><is><r><t>x &amp; </t></r><r><t>y&#x3bc;</t></r>)"
        R"(<rPh><t>reading</t></rPh></is></c><c r="C1" t="b"><v>1</v></c></row>)"
        R"(<row r="2"><c r="A2"><v>1.5E-05</v></c><c r="B2" t="n"><v>16384</v></c><c r="C2" t="e"><v>#DIV/0!</v></c></row>)"
        // cells and rows without a reference follow the one before; a formula shows its value
        R"(<row><c t="str"><f>A1</f><v>shown</v></c><c s="3"/><c><v>-0.000244</v></c></row>)"
        R"(<row r="5"><c r="B5"><v>123456789012</v></c></row>)",
        R"(<si><t>zero</t></si><si><t xml:space="preserve">Sample Number</t></si>)"));
    ASSERT_TRUE(converted.ok()) << converted.problem;
    // 1.5E-05 shows as 0.000015 and 123456789012 as 1.23457E+11 in the General format; the empty
    // styled cell adds nothing, row 4 is an empty line, and row 5 keeps a TAB after B5 because C
    // is the range's last column.
    EXPECT_EQ(converted.text,
              "Sample Number\tx & y\xCE\xBC\tTRUE\r\n"
              "0.000015\t16384\t#DIV/0!\r\n"
              "shown\t-0.000244\r\n"
              "\r\n"
              "1.23457E+11\t\r\n");
}

// Sets both recorded sizes (local header and central directory) of the archive's first part.
std::string WithDeclaredSize(std::string zip, std::uint32_t size) {
    // Offset 22 from the archive's start is the first local header's uncompressed-size field, and
    // the central entry's same field lies 24 bytes past its signature.
    const std::size_t central = zip.find("PK\x01\x02");
    std::memcpy(zip.data() + 22, &size, 4);
    std::memcpy(zip.data() + central + 24, &size, 4);
    return zip;
}

// Each case must fail with its phrase in the problem; the good package at the end shows the same
// builder makes an acceptable workbook, so each failure comes from the content changed.
TEST(ConvertXlsx, RefusesBrokenAndHostileWorkbooksSayingWhy) {
    const std::string good = WorkbookPackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    const std::string calc = quavix::testing::ReadWholeFile(QUAVIX_TEST_DATA "/tank_1024.xlsx");
    // 65 MB of shared strings, which deflate to some 64 kB: a small "zip bomb".
    const std::string bomb = WorkbookPackage(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
                                             "<si><t>" + std::string(65u << 20, 'x') + "</t></si>");
    // The .rels part really holds 100000 bytes but both headers claim 1000, so the reader meets
    // more data than declared and must name that part.
    const std::string lying = WithDeclaredSize(
        quavix::testing::ZipPackage({{"_rels/.rels", std::string(100000, ' ')}}), 1000);
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    };
    // The bomb's shared-string part is 65 × 2^20 bytes of 'x' plus its markup, which the message
    // reports as 66 MB, over the 64 MB limit.
    for (const Case& c : {
             Case{"not a ZIP", "PK\x03\x04 and nothing else", "not a readable ZIP archive"},
             Case{"cut in half", calc.substr(0, calc.size() / 2), "not a readable ZIP archive"},
             Case{"no workbook", quavix::testing::ZipPackage({{"a.txt", "a"}}), "no part _rels/.rels"},
             Case{"shared string out of range", WorkbookPackage(R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)", "<si><t>a</t></si>"),
                  "cell A1 refers to shared string \"7\", but there are 1"},
             Case{"no shared strings", WorkbookPackage(R"(<row r="1"><c r="B1" t="s"><v>0</v></c></row>)"), "but there are 0"},
             Case{"a million columns", WorkbookPackage(R"(<row r="1"><c r="AAAAA1"><v>1</v></c></row>)"), "beyond the last column"},
             Case{"row beyond the last", WorkbookPackage(R"(<row r="2000000"><c r="A2000000"><v>1</v></c></row>)"), "row numbered"},
             Case{"not a number", WorkbookPackage(R"(<row r="1"><c r="A1"><v>12abc</v></c></row>)"), "where a number belongs"},
             Case{"cells backwards", WorkbookPackage(R"(<row r="2"><c r="B2"><v>1</v></c><c r="A2"><v>2</v></c></row>)"), "out of order"},
             Case{"document type", WorkbookPackage(R"(<!DOCTYPE x [<!ENTITY a "b">]><row/>)"), "document type declaration"},
             Case{"unknown entity", WorkbookPackage(R"(<row r="1"><c r="A1" t="str"><v>&bomb;</v></c></row>)"), "unknown character reference"},
             Case{"XML cut short", WorkbookPackage(R"(<row r="1"><c r="A1" t="str"><v>x</v></c></row><row r="2)"), "cut short"},
             Case{"zip bomb", bomb, "xl/strings.xml would unpack to 66 MB, more than the 64 MB allowed"},
             Case{"part larger than declared", lying, "_rels/.rels"},
         }) {
        const auto converted = ConvertXlsx(c.bytes);
        EXPECT_FALSE(converted.ok()) << c.what;
        EXPECT_NE(converted.problem.find(c.problem), std::string::npos) << c.what << ": " << converted.problem;
    }
    EXPECT_TRUE(ConvertXlsx(good).ok());
}

}  // namespace
