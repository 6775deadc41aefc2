/// @brief The first worksheet of an XML workbook (.xlsx) as the program's text.
#include "workbook/xlsx_workbook.h"

#include "workbook/general_number.h"
#include "workbook/sheet_text.h"
#include "workbook/workbook_limits.h"
#include "workbook/xml_scanner.h"
#include "workbook/zip_archive.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace quavix {

namespace {

// A part's relationship target, relative to the part's folder unless it starts with "/".
std::string ResolveTarget(const std::string& part, std::string_view target) {
    std::string path = target.starts_with("/") ? std::string(target.substr(1))
                                               : part.substr(0, part.rfind('/') + 1) + std::string(target);
    std::vector<std::string> segments;
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string segment = path.substr(at, slash - at);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = slash + 1;
    }
    std::string resolved;
    for (const std::string& segment : segments) resolved += (resolved.empty() ? "" : "/") + segment;
    return resolved;
}

std::string RelationshipsOf(const std::string& part) {
    const std::size_t slash = part.rfind('/') + 1;  // 0 when there is none
    return part.substr(0, slash) + "_rels/" + part.substr(slash) + ".rels";
}

struct Relationship {
    std::string type;  // the last segment of its type URI: "officeDocument", "worksheet", ...
    std::string target;
};

// The relationships of a part, by their Id.
std::optional<std::vector<std::pair<std::string, Relationship>>> ReadRelationships(ZipArchive& zip,
                                                                                    const std::string& part,
                                                                                    std::string& problem) {
    std::string xml;
    const std::string name = RelationshipsOf(part);
    if (!zip.ReadPart(name, kMaxSmallXmlBytes, xml)) {
        problem = zip.problem();
        return std::nullopt;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(xml.data(), xml.size())) {
        problem = "its part " + name + " is not well-formed XML";
        return std::nullopt;
    }
    std::vector<std::pair<std::string, Relationship>> found;
    for (const pugi::xml_node node : doc.document_element().children()) {
        if (XmlLocalName(node.name()) != "Relationship" || std::string_view(node.attribute("TargetMode").value()) == "External")
            continue;
        const std::string_view type = node.attribute("Type").value();
        found.push_back({node.attribute("Id").value(),
                         {std::string(type.substr(type.rfind('/') + 1)), ResolveTarget(part, node.attribute("Target").value())}});
    }
    return found;
}

const Relationship* FindById(const std::vector<std::pair<std::string, Relationship>>& relationships, std::string_view id) {
    for (const auto& [key, relationship] : relationships)
        if (key == id) return &relationship;
    return nullptr;
}

const Relationship* FindByType(const std::vector<std::pair<std::string, Relationship>>& relationships,
                               std::string_view type) {
    for (const auto& [key, relationship] : relationships)
        if (relationship.type == type) return &relationship;
    return nullptr;
}

// The relationship ids of the workbook's sheets, in workbook order.
std::optional<std::vector<std::string>> ReadSheetIds(ZipArchive& zip, const std::string& workbook, std::string& problem) {
    std::string xml;
    if (!zip.ReadPart(workbook, kMaxSmallXmlBytes, xml)) {
        problem = zip.problem();
        return std::nullopt;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(xml.data(), xml.size())) {
        problem = "its part " + workbook + " is not well-formed XML";
        return std::nullopt;
    }
    std::vector<std::string> ids;
    for (const pugi::xml_node sheets : doc.document_element().children()) {
        if (XmlLocalName(sheets.name()) != "sheets") continue;
        for (const pugi::xml_node sheet : sheets.children()) {
            if (XmlLocalName(sheet.name()) != "sheet") continue;
            for (const pugi::xml_attribute attribute : sheet.attributes())
                if (std::string_view name = attribute.name(); name.find(':') != std::string_view::npos && XmlLocalName(name) == "id")
                    ids.push_back(attribute.value());
        }
    }
    return ids;
}

// All shared strings, one after another in `text`; string i runs from starts[i] to starts[i + 1].
struct SharedStrings {
    std::string text;
    std::vector<std::uint32_t> starts{0};

    std::size_t size() const { return starts.size() - 1; }
    std::string_view operator[](std::size_t i) const {
        return std::string_view(text).substr(starts[i], starts[i + 1] - starts[i]);
    }
};

bool ReadSharedStrings(ZipArchive& zip, const std::string& part, SharedStrings& strings, std::string& problem) {
    if (!zip.OpenPart(part, kMaxSharedStringsXmlBytes)) {
        problem = zip.problem();
        return false;
    }
    XmlScanner xml([&zip](char* to, std::size_t most) { return zip.Read(to, most); });
    bool inItem = false, inText = false;
    int phonetic = 0;  // inside a reading aid (<rPh>), which a cell does not show
    for (;;) {
        switch (xml.Next()) {
        case XmlScanner::Token::Start:
            if (xml.selfClosing()) {
                if (xml.name() == "si") strings.starts.push_back(static_cast<std::uint32_t>(strings.text.size()));
                break;
            }
            if (xml.name() == "si") inItem = true;
            else if (xml.name() == "rPh") ++phonetic;
            else if (xml.name() == "t") inText = inItem;
            break;
        case XmlScanner::Token::End:
            if (xml.name() == "si") {
                inItem = false;
                strings.starts.push_back(static_cast<std::uint32_t>(strings.text.size()));
            } else if (xml.name() == "rPh" && phonetic > 0) {
                --phonetic;
            } else if (xml.name() == "t") {
                inText = false;
            }
            break;
        case XmlScanner::Token::Text:
            if (inText && phonetic == 0 && !xml.AppendText(strings.text)) {
                problem = "its shared strings' " + xml.problem();
                return false;
            }
            break;
        case XmlScanner::Token::Done:
            return true;
        case XmlScanner::Token::Error:
            problem = xml.problem().empty() ? zip.problem() : "its shared strings' " + xml.problem();
            return false;
        }
    }
}

std::string CellName(std::uint32_t row, std::uint32_t column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters + std::to_string(row);
}

// "AB12" as (row 12, column 28); none, with `problem` set, when malformed or beyond XFD1048576.
bool ParseCellReference(std::string_view reference, std::uint32_t& row, std::uint32_t& column, std::string& problem) {
    std::size_t i = 0;
    std::uint64_t c = 0, r = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && c <= kMaxSheetColumns; ++i)
        c = c * 26 + static_cast<std::uint64_t>(reference[i] - 'A' + 1);
    if (c > kMaxSheetColumns) {
        problem = "its cell " + std::string(reference.substr(0, 16)) + " lies beyond the last column, XFD";
        return false;
    }
    const std::size_t digits = i;
    for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && r <= kMaxSheetRows; ++i)
        r = r * 10 + static_cast<std::uint64_t>(reference[i] - '0');
    if (r > kMaxSheetRows) {
        problem = "its cell " + std::string(reference.substr(0, 16)) + " lies beyond the last row, 1048576";
        return false;
    }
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
    std::string_view digits = number;
    if (digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 11 || digits == "0") return false;
    if (digits[0] == '0' && digits.size() > 1 && digits[1] != '.') return false;
    const std::size_t point = digits.find('.');
    for (std::size_t i = 0; i < digits.size(); ++i)
        if (i != point && (digits[i] < '0' || digits[i] > '9')) return false;
    return point == std::string_view::npos || (point > 0 && point + 1 < digits.size() && digits.back() != '0');
}

class WorksheetReader {
public:
    WorksheetReader(const SharedStrings& strings) : strings_(strings), sheet_(kMaxConvertedTextBytes) {}

    Conversion Read(ZipArchive& zip, const std::string& part);

private:
    bool StartCell(const XmlScanner& xml);
    bool EndCell();

    const SharedStrings& strings_;
    SheetTextBuilder sheet_;
    std::string problem_;
    std::uint32_t row_ = 0, column_ = 0;
    std::string type_, value_, shown_;
};

bool WorksheetReader::StartCell(const XmlScanner& xml) {
    const std::string_view reference = xml.Attribute("r");
    if (reference.empty()) {
        if (++column_ > kMaxSheetColumns) {
            problem_ = "its row " + std::to_string(row_) + " has cells beyond the last column, XFD";
            return false;
        }
    } else if (!ParseCellReference(reference, row_, column_, problem_)) {
        return false;
    }
    type_ = xml.Attribute("t");
    value_.clear();
    return true;
}

bool WorksheetReader::EndCell() {
    const std::string_view value = value_;
    std::string_view text = value;
    if (type_ == "s") {
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
        if (error != std::errc{} || end != value.data() + value.size() || index >= strings_.size()) {
            problem_ = "its cell " + CellName(row_, column_) + " refers to shared string \"" + std::string(value.substr(0, 16)) +
                       "\", but there are " + std::to_string(strings_.size());
            return false;
        }
        text = strings_[index];
    } else if (type_ == "b") {
        text = value.empty() ? "" : value == "0" ? "FALSE" : "TRUE";
    } else if (type_.empty() || type_ == "n") {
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
    if (!sheet_.Add(row_, column_, text)) {
        problem_ = sheet_.problem();
        return false;
    }
    return true;
}

// The sheet's cells in one pass; only <v> and the <t> of inline strings carry what a cell shows.
Conversion WorksheetReader::Read(ZipArchive& zip, const std::string& part) {
    if (!zip.OpenPart(part, kMaxWorksheetXmlBytes)) return Conversion::Failed(zip.problem());
    XmlScanner xml([&zip](char* to, std::size_t most) { return zip.Read(to, most); });
    bool inSheetData = false, inCell = false, inValue = false, inInline = false, inText = false;
    int phonetic = 0;
    for (;;) {
        const XmlScanner::Token token = xml.Next();
        if (token == XmlScanner::Token::Done) break;
        if (token == XmlScanner::Token::Error)
            return Conversion::Failed(xml.problem().empty() ? zip.problem() : "its worksheet's " + xml.problem());
        const std::string_view name = xml.name();
        if (token == XmlScanner::Token::Text) {
            if (inCell && (inValue || (inInline && inText && phonetic == 0)) && !xml.AppendText(value_))
                return Conversion::Failed("its worksheet's " + xml.problem());
        } else if (token == XmlScanner::Token::Start && !inSheetData) {
            inSheetData = name == "sheetData" && !xml.selfClosing();
        } else if (token == XmlScanner::Token::Start) {
            if (name == "row") {
                const std::string_view number = xml.Attribute("r");
                std::uint32_t row = row_ + 1;
                if (!number.empty()) {
                    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), row);
                    if (error != std::errc{} || end != number.data() + number.size()) row = 0;
                }
                if (row == 0 || row > kMaxSheetRows)
                    return Conversion::Failed("its worksheet has a row numbered \"" + std::string(number.substr(0, 16)) + "\"");
                row_ = row;
                column_ = 0;
            } else if (name == "c") {
                if (!StartCell(xml) || (xml.selfClosing() && !EndCell())) return Conversion::Failed(problem_);
                inCell = !xml.selfClosing();
            } else if (inCell && !xml.selfClosing()) {
                if (name == "v") inValue = true;
                else if (name == "is") inInline = true;
                else if (name == "t") inText = true;
                else if (name == "rPh") ++phonetic;
            }
        } else if (token == XmlScanner::Token::End) {
            if (name == "sheetData") break;
            if (name == "c" && inCell) {
                if (!EndCell()) return Conversion::Failed(problem_);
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
    return {sheet_.Finish(), {}};
}

}  // namespace

Conversion ConvertXlsx(std::span<const char> bytes) {
    std::string problem;
    const std::unique_ptr<ZipArchive> zip = ZipArchive::Open(bytes, problem);
    if (!zip) return Conversion::Failed(problem);
    const auto package = ReadRelationships(*zip, "", problem);
    if (!package) return Conversion::Failed(problem);
    const Relationship* document = FindByType(*package, "officeDocument");
    if (!document) return Conversion::Failed("it is a ZIP archive but not a workbook (no office document in it)");
    const std::string workbook = document->target;
    const auto sheetIds = ReadSheetIds(*zip, workbook, problem);
    if (!sheetIds) return Conversion::Failed(problem);
    const auto parts = ReadRelationships(*zip, workbook, problem);
    if (!parts) return Conversion::Failed(problem);
    // The first sheet that is a worksheet (a chart sheet has no cells).
    const Relationship* worksheet = nullptr;
    for (const std::string& id : *sheetIds) {
        const Relationship* sheet = FindById(*parts, id);
        if (sheet && sheet->type == "worksheet") {
            worksheet = sheet;
            break;
        }
    }
    if (!worksheet) return Conversion::Failed("its workbook has no worksheet");
    SharedStrings strings;
    if (const Relationship* shared = FindByType(*parts, "sharedStrings"); shared && !ReadSharedStrings(*zip, shared->target, strings, problem))
        return Conversion::Failed(problem);
    return WorksheetReader(strings).Read(*zip, worksheet->target);
}

}  // namespace quavix
