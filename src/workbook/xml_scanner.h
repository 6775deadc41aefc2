/// @brief A pull scanner of XML that reads its document piece by piece and never holds it whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quavix {

/// A name without its namespace prefix: "r:id" gives "id".
std::string_view XmlLocalName(std::string_view name);

/// Reads the worksheets and shared strings of XML workbooks, which can be hundreds of megabytes:
/// only the current tag or text run is held (at most kMaxXmlTokenBytes). Names are local (any
/// "x:" prefix dropped); comments and processing instructions are skipped; a document type
/// declaration is refused, so no entity can expand.
class XmlScanner {
public:
    enum class Token { Start, End, Text, Done, Error };

    /// `read` fills up to `most` bytes and returns how many, 0 at the end, negative on failure.
    explicit XmlScanner(std::function<std::ptrdiff_t(char* to, std::size_t most)> read) : read_(std::move(read)) {}

    Token Next();
    /// The local name of a Start or End token.
    std::string_view name() const { return name_; }
    /// A Start token written as <name ... />: no End token follows it.
    bool selfClosing() const { return selfClosing_; }
    /// The raw value of the Start token's attribute with this local name; empty when absent.
    std::string_view Attribute(std::string_view localName) const;
    /// Appends the Text token with its character references decoded; false for a bad reference.
    bool AppendText(std::string& out);
    /// What is wrong with the XML; empty when reading failed (the source says why) or all is well.
    const std::string& problem() const { return problem_; }

private:
    bool Fill();
    std::size_t FindTagEnd();  // offset of the '>' closing the tag at pos_, or npos
    std::size_t Find(std::string_view what, std::size_t from);  // offset from pos_, or npos

    std::function<std::ptrdiff_t(char*, std::size_t)> read_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool atEnd_ = false;
    std::string problem_;
    std::string_view name_;
    std::string_view attributes_;
    std::string_view text_;
    bool selfClosing_ = false;
    bool cdata_ = false;
};

}  // namespace quavix
