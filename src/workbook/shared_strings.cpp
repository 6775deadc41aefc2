/// @brief The shared strings of an XML workbook, read piece by piece.
#include "workbook/shared_strings.h"

#include "workbook/workbook_limits.h"
#include "workbook/xml_scanner.h"

namespace quavix {

bool ReadSharedStrings(ZipArchive& zip, const std::string& part, SharedStrings& strings, std::string& problem) {
    if (!zip.OpenPart(part, kMaxSharedStringsXmlBytes)) {
        problem = zip.problem();
        return false;
    }
    // The scanner pulls its bytes through zip.Read, so the part is never held in memory whole.
    XmlScanner xml([&zip](char* to, std::size_t most) { return zip.Read(to, most); });
    bool inItem = false, inText = false;
    int phonetic = 0;  // inside a reading aid (<rPh>), which a cell does not show
    for (;;) {
        switch (xml.Next()) {
        case XmlScanner::Token::Start:
            if (xml.selfClosing()) {
                // A self-closing <si/> is an empty string that only pushes its end offset, which
                // keeps the indices of all later strings right.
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
            // Text inside an <rPh> is skipped, even when it lies within a <t>.
            if (inText && phonetic == 0 && !xml.AppendText(strings.text)) {
                problem = "its shared strings' " + xml.problem();
                return false;
            }
            break;
        case XmlScanner::Token::Done:
            return true;
        case XmlScanner::Token::Error:
            // An Error with no XML problem means the read from the archive failed, so the zip's
            // problem is reported instead.
            problem = xml.problem().empty() ? zip.problem() : "its shared strings' " + xml.problem();
            return false;
        }
    }
}

}  // namespace quavix
