/// @brief The first worksheet of an XML workbook (.xlsx) as the program's text.
#include "workbook/xlsx_workbook.h"

#include "workbook/general_number.h"
#include "workbook/shared_strings.h"
#include "workbook/sheet_text.h"
#include "workbook/workbook_limits.h"
#include "workbook/xlsx_package.h"
#include "workbook/xml_scanner.h"
#include "workbook/zip_archive.h"

#include <charconv>

namespace quavix {

namespace {

// Column letters in base 26 without a zero digit. Example: column 28 gives 27 % 26 = 1, so 'B',
// then (28 - 1) / 26 = 1, so 'A', which makes "AB". Row 12 then makes "AB12". Column 0 gives only
// the row's digits.
std::string CellName(std::uint32_t row, std::uint32_t column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters + std::to_string(row);
}

// "AB12" as (row 12, column 28); false, with `problem` set, when malformed or beyond XFD1048576.
bool ParseCellReference(std::string_view reference, std::uint32_t& row, std::uint32_t& column, std::string& problem) {
    // Only capital letters count. The letters stop adding once the value passes kMaxSheetColumns,
    // so a long run cannot overflow. Example: "XFD" is (24 × 26 + 6) × 26 + 4 = 16384, which is
    // accepted. "XFE" is 16385, which is refused.
    std::size_t i = 0;
    std::uint64_t c = 0, r = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && c <= kMaxSheetColumns; ++i)
        c = c * 26 + static_cast<std::uint64_t>(reference[i] - 'A' + 1);
    if (c > kMaxSheetColumns) {
        problem = "its cell " + std::string(reference.substr(0, 16)) + " lies beyond the last column, XFD";
        return false;
    }
    // Where the digits start. If `i` is still here after the next loop, there were no digits.
    const std::size_t digits = i;
    // Digits are capped the same way against kMaxSheetRows. Leading zeros are allowed, so "A01" is
    // row 1.
    for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && r <= kMaxSheetRows; ++i)
        r = r * 10 + static_cast<std::uint64_t>(reference[i] - '0');
    if (r > kMaxSheetRows) {
        problem = "its cell " + std::string(reference.substr(0, 16)) + " lies beyond the last row, 1048576";
        return false;
    }
    // Refuses a reference with no letters, no digits, anything left after the digits (lower case,
    // "$", a second letter run), or row 0. Example: "a1" has c = 0, and "A1B" stops short of the
    // end.
    if (c == 0 || i == digits || i != reference.size() || r == 0) {
        problem = "a cell has the malformed reference \"" + std::string(reference.substr(0, 16)) + "\"";
        return false;
    }
    row = static_cast<std::uint32_t>(r);
    column = static_cast<std::uint32_t>(c);
    return true;
}

// A short plain decimal ("-12.5", "0.000031") is already what General shows: with at most ten
// significant digits it reads back from the double unchanged. Anything else goes the long way.
bool IsShownAsWritten(std::string_view number) {
    // At most 11 characters after the sign: ten digits and a point. "0" and "-0" go the long way.
    // A leading zero must be followed by ".", so "007" is refused and "0.5" is kept.
    std::string_view digits = number;
    if (digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 11 || digits == "0") return false;
    if (digits[0] == '0' && digits.size() > 1 && digits[1] != '.') return false;
    const std::size_t point = digits.find('.');
    for (std::size_t i = 0; i < digits.size(); ++i)
        if (i != point && (digits[i] < '0' || digits[i] > '9')) return false;
    // Without a point, any digit string passes, such as "100". With a point, it must not be first
    // or last and the last digit must not be 0. So "12.5" passes, while ".5", "12." and "12.50"
    // are formatted through the double.
    return point == std::string_view::npos || (point > 0 && point + 1 < digits.size() && digits.back() != '0');
}

// Reads one worksheet part in a single streaming pass. Each cell's type and text are collected
// between its start and end tags, and SheetTextBuilder receives the result at the cell's end.
class WorksheetReader {
public:
    WorksheetReader(const SharedStrings& strings, SheetTextBuilder::RowSink sink = {})
        : strings_(strings), sheet_(kMaxConvertedTextBytes, std::move(sink)) {}

    Conversion Read(ZipArchive& zip, const std::string& part);

private:
    bool StartCell(const XmlScanner& xml);
    bool EndCell();

    const SharedStrings& strings_;
    SheetTextBuilder sheet_;
    std::string problem_;
    bool stopped_ = false;  // the row sink wanted no more rows
    // The last cell's position, starting at 0, so a first row or cell without a reference becomes
    // 1.
    std::uint32_t row_ = 0, column_ = 0;
    // `shown_` holds a reformatted number because EndCell hands `text` to SheetTextBuilder as a
    // view into it.
    std::string type_, value_, shown_;
};

bool WorksheetReader::StartCell(const XmlScanner& xml) {
    const std::string_view reference = xml.Attribute("r");
    // A cell without "r" takes the column after the previous cell in its row. Example: after <c
    // r="C2"/>, a bare <c> is column 4.
    if (reference.empty()) {
        if (++column_ > kMaxSheetColumns) {
            problem_ = "its row " + std::to_string(row_) + " has cells beyond the last column, XFD";
            return false;
        }
    } else if (!ParseCellReference(reference, row_, column_, problem_)) {
        return false;
    }
    // Copied: the attribute is a view into the scanner's buffer, which the next token may move. A
    // missing "t" reads as empty, which means a number.
    type_ = xml.Attribute("t");
    // Cleared so that a cell without <v> does not show the previous cell's text.
    value_.clear();
    return true;
}

bool WorksheetReader::EndCell() {
    const std::string_view value = value_;
    std::string_view text = value;
    if (type_ == "s") {
        std::size_t index = 0;
        // A shared string index must be a whole decimal below the count. An empty value fails
        // from_chars and is refused. Example: "3" with 3 strings is refused.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
        if (error != std::errc{} || end != value.data() + value.size() || index >= strings_.size()) {
            problem_ = "its cell " + CellName(row_, column_) + " refers to shared string \"" + std::string(value.substr(0, 16)) +
                       "\", but there are " + std::to_string(strings_.size());
            return false;
        }
        text = strings_[index];
    } else if (type_ == "b") {
        // "0" is FALSE, any other non-empty value is TRUE, and an empty value stays empty.
        text = value.empty() ? "" : value == "0" ? "FALSE" : "TRUE";
    } else if (type_.empty() || type_ == "n") {
        // An empty number stays empty. Anything not shown as written is parsed as a double (an
        // exponent such as "1E-3" is allowed) and shown as General does.
        if (!value.empty() && !IsShownAsWritten(value)) {
            double number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (error != std::errc{} || end != value.data() + value.size()) {
                problem_ = "its cell " + CellName(row_, column_) + " holds \"" + std::string(value.substr(0, 16)) +
                           "\" where a number belongs";
                return false;
            }
            shown_ = GeneralNumberText(number);
            text = shown_;
        }
    } else if (type_ != "str" && type_ != "inlineStr" && type_ != "e" && type_ != "d") {
        problem_ = "its cell " + CellName(row_, column_) + " has the unknown type \"" + type_.substr(0, 16) + "\"";
        return false;
    }
    // Add fails either with a problem, or with none when the row sink wants no more rows. In that
    // case `problem_` stays empty and Read ends as a success.
    if (!sheet_.Add(row_, column_, text)) {
        problem_ = sheet_.problem();
        stopped_ = problem_.empty();
        return false;
    }
    return true;
}

// The sheet's cells in one pass; only <v> and the <t> of inline strings carry what a cell shows.
Conversion WorksheetReader::Read(ZipArchive& zip, const std::string& part) {
    // Bounded by kMaxWorksheetXmlBytes and streamed: the scanner pulls through zip.Read, so the
    // part is never held whole.
    if (!zip.OpenPart(part, kMaxWorksheetXmlBytes)) return Conversion::Failed(zip.problem());
    XmlScanner xml([&zip](char* to, std::size_t most) { return zip.Read(to, most); });
    bool inSheetData = false, inCell = false, inValue = false, inInline = false, inText = false;
    // Counts nested <rPh> elements so that the phonetic text inside an inline string is left out.
    int phonetic = 0;
    for (;;) {
        const XmlScanner::Token token = xml.Next();
        if (token == XmlScanner::Token::Done) break;
        if (token == XmlScanner::Token::Error)
            return Conversion::Failed(xml.problem().empty() ? zip.problem() : "its worksheet's " + xml.problem());
        const std::string_view name = xml.name();
        if (token == XmlScanner::Token::Text) {
            // Text is kept only inside a cell's <v>, or inside a <t> of its <is> outside any
            // <rPh>. Several <t> runs are joined in order.
            if (inCell && (inValue || (inInline && inText && phonetic == 0)) && !xml.AppendText(value_))
                return Conversion::Failed("its worksheet's " + xml.problem());
        } else if (token == XmlScanner::Token::Start && !inSheetData) {
            // Nothing before <sheetData> counts. A self-closing <sheetData/> never sets the flag,
            // so the sheet has no cells.
            inSheetData = name == "sheetData" && !xml.selfClosing();
        } else if (token == XmlScanner::Token::Start) {
            if (name == "row") {
                const std::string_view number = xml.Attribute("r");
                // A row without "r" follows the previous row, so after <row r="5"> it is 6. A
                // number that does not parse, or overflows 32 bits, becomes 0 and is refused, as
                // is one above kMaxSheetRows.
                std::uint32_t row = row_ + 1;
                if (!number.empty()) {
                    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), row);
                    if (error != std::errc{} || end != number.data() + number.size()) row = 0;
                }
                if (row == 0 || row > kMaxSheetRows)
                    return Conversion::Failed("its worksheet has a row numbered \"" + std::string(number.substr(0, 16)) + "\"");
                row_ = row;
                // Reset so that cells without "r" start at column 1.
                column_ = 0;
            } else if (name == "c") {
                // A self-closing cell has no content, so it is ended at once, for example as an
                // empty styled cell. On failure the loop ends and `problem_` decides the result.
                if (!StartCell(xml) || (xml.selfClosing() && !EndCell())) break;
                inCell = !xml.selfClosing();
            } else if (inCell && !xml.selfClosing()) {
                if (name == "v") inValue = true;
                else if (name == "is") inInline = true;
                else if (name == "t") inText = true;
                else if (name == "rPh") ++phonetic;
            }
        } else if (token == XmlScanner::Token::End) {
            // Reading stops at the end of <sheetData>; the rest of the part is never scanned.
            if (name == "sheetData") break;
            // `inCell` ignores a stray </c>. After the cell is handed on, every flag and the <rPh>
            // depth are reset for the next cell.
            if (name == "c" && inCell) {
                if (!EndCell()) break;
                inCell = inValue = inInline = inText = false;
                phonetic = 0;
            } else if (name == "v") {
                inValue = false;
            } else if (name == "is") {
                inInline = false;
            } else if (name == "t") {
                inText = false;
            } else if (name == "rPh" && phonetic > 0) {
                --phonetic;
            }
        }
    }
    // An empty `problem_` covers both a complete sheet and one stopped by the row sink. Either way
    // the rows gathered so far are finished.
    if (!problem_.empty()) return Conversion::Failed(problem_);
    return {sheet_.Finish(), {}};
}

// The first worksheet of the workbook, as text or, with a row sink, row by row.
Conversion Convert(std::span<const char> bytes, SheetTextBuilder::RowSink sink) {
    std::string problem;
    const std::unique_ptr<ZipArchive> zip = ZipArchive::Open(bytes, problem);
    if (!zip) return Conversion::Failed(problem);
    WorkbookParts parts;
    if (!FindWorkbookParts(*zip, parts, problem)) return Conversion::Failed(problem);
    SharedStrings strings;
    // With no shared strings part, `strings` stays empty, so any "s" cell is refused in EndCell.
    if (!parts.sharedStrings.empty() && !ReadSharedStrings(*zip, parts.sharedStrings, strings, problem))
        return Conversion::Failed(problem);
    // The reader keeps `strings` by reference; it lives until this call returns.
    return WorksheetReader(strings, std::move(sink)).Read(*zip, parts.worksheet);
}

}  // namespace

Conversion ConvertXlsx(std::span<const char> bytes) { return Convert(bytes, {}); }

std::string ConvertXlsxRows(std::span<const char> bytes, const SheetTextBuilder::RowSink& sink) {
    // Only the problem is returned. The finished text is dropped, since the sink has already been
    // given every row.
    return Convert(bytes, sink).problem;
}

}  // namespace quavix
