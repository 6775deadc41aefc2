/// @brief A pull scanner of XML that reads its document piece by piece and never holds it whole.
#include "workbook/xml_scanner.h"

#include "workbook/utf8.h"
#include "workbook/workbook_limits.h"

#include <cstdlib>

namespace quavix {

namespace {

// The size of each read. Fill refuses to grow the buffer once the unread part reaches
// kMaxXmlTokenBytes, which bounds the buffer to about that plus this.
constexpr std::size_t kReadBytes = 256u << 10;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// The part after the first colon: "r:id" gives "id" and "xmlns:r" gives "r".
std::string_view XmlLocalName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Moves what is unread to the front and reads more behind it.
bool XmlScanner::Fill() {
    // Once the input has ended, no further read is tried.
    if (atEnd_) return false;
    // Unread bytes this long mean a single token has not ended within the bound.
    if (buffer_.size() - pos_ >= kMaxXmlTokenBytes) {
        problem_ = "XML has a tag or text longer than " + std::to_string(kMaxXmlTokenBytes >> 20) + " MB";
        return false;
    }
    // Dropping the consumed bytes moves the buffer. Any view returned for an earlier token (name,
    // attributes, text) is invalid after the next call that may fill.
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kReadBytes);
    const std::ptrdiff_t n = read_(buffer_.data() + old, kReadBytes);
    // Shrinks back to what was actually read. A negative count is a read failure and leaves
    // `problem_` empty, so the caller reports the source's problem.
    buffer_.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n < 0) return false;
    if (n == 0) atEnd_ = true;
    return n > 0;
}

// Offsets are relative to `pos_`, so they stay valid when Fill moves the buffer. After a miss, the
// search resumes what.size() - 1 bytes before the end, so a match split across reads is still
// found. Example: "-->" missed in 10 unread bytes resumes at 8.
std::size_t XmlScanner::Find(std::string_view what, std::size_t from) {
    for (;;) {
        const std::size_t at = std::string_view(buffer_).find(what, pos_ + from);
        if (at != std::string_view::npos) return at - pos_;
        from = buffer_.size() - pos_ >= what.size() ? buffer_.size() - pos_ - what.size() + 1 : 0;
        if (!Fill()) return std::string_view::npos;
    }
}

// A '>' may stand inside a quoted attribute value, so quotes are followed.
std::size_t XmlScanner::FindTagEnd() {
    for (;;) {
        char quote = 0;
        for (std::size_t i = pos_ + 1; i < buffer_.size(); ++i) {
            const char c = buffer_[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i - pos_;
            }
        }
        if (!Fill()) return std::string_view::npos;
    }
}

XmlScanner::Token XmlScanner::Next() {
    for (;;) {
        // Done only at the true end of input. A failed read or an overlong token is an error.
        if (pos_ == buffer_.size() && !Fill()) {
            if (!atEnd_) return Token::Error;
            return Token::Done;
        }
        // Only an input that ended inside markup is described here. An overlong token keeps Fill's
        // problem, and a read failure keeps none.
        const auto cutShort = [this] {
            if (atEnd_) problem_ = "XML is cut short";
            return Token::Error;
        };
        // A text run goes up to the next '<'. At the end of input with no '<', it runs to the end
        // of the buffer. Entities stay encoded until AppendText.
        if (buffer_[pos_] != '<') {
            const std::size_t end = Find("<", 0);
            if (end == std::string_view::npos && !atEnd_) return Token::Error;
            text_ = std::string_view(buffer_).substr(pos_, end);
            cdata_ = false;
            pos_ = end == std::string_view::npos ? buffer_.size() : pos_ + end;
            return Token::Text;
        }
        // Nine bytes is the length of "<![CDATA[". The result is ignored because a short tail at
        // the end of input is still valid.
        if (buffer_.size() - pos_ < 9) Fill();  // enough to tell the kinds of markup apart
        const std::string_view rest = std::string_view(buffer_).substr(pos_);
        // Processing instructions and comments are skipped. The search for their end starts past
        // the opening "<?" or "<!".
        if (rest.starts_with("<?") || rest.starts_with("<!--")) {
            const bool comment = rest.starts_with("<!--");
            const std::size_t end = Find(comment ? "-->" : "?>", 2);
            if (end == std::string_view::npos) return cutShort();
            pos_ += end + (comment ? 3 : 2);
            continue;
        }
        // CDATA is returned as it stands, and `cdata_` tells AppendText not to decode it.
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = Find("]]>", 9);
            if (end == std::string_view::npos) return cutShort();
            text_ = std::string_view(buffer_).substr(pos_ + 9, end - 9);
            cdata_ = true;
            pos_ += end + 3;
            return Token::Text;
        }
        // Any other "<!" is refused, so no document can declare entities; AppendText knows only
        // the five predefined ones.
        if (rest.starts_with("<!")) {
            problem_ = "XML holds a document type declaration";
            return Token::Error;
        }
        const std::size_t end = FindTagEnd();
        if (end == std::string_view::npos) return cutShort();
        // Between '<' and '>': "/row" gives an End token named "row", and "c r=\"A1\"/" gives a
        // self-closing Start token named "c". The name ends at the first space and loses its
        // prefix, and the rest is kept raw as the attributes.
        std::string_view tag = std::string_view(buffer_).substr(pos_ + 1, end - 1);
        pos_ += end + 1;
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        selfClosing_ = !closing && !tag.empty() && tag.back() == '/';
        if (selfClosing_) tag.remove_suffix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !IsSpace(tag[nameEnd])) ++nameEnd;
        name_ = XmlLocalName(tag.substr(0, nameEnd));
        attributes_ = tag.substr(nameEnd);
        if (name_.empty()) {
            problem_ = "XML has a tag without a name";
            return Token::Error;
        }
        return closing ? Token::End : Token::Start;
    }
}

// Walks name="value" pairs and returns the first raw, undecoded value whose local name matches. An
// absent attribute, an empty value and malformed text from that point on all give an empty view.
// Example: in ` r="B3" t="s"`, "t" gives "s".
std::string_view XmlScanner::Attribute(std::string_view localName) const {
    std::string_view rest = attributes_;
    for (;;) {
        while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) return {};
        std::string_view name = rest.substr(0, equals);
        while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
        rest.remove_prefix(equals + 1);
        while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
        if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return {};
        const std::size_t close = rest.find(rest.front(), 1);
        if (close == std::string_view::npos) return {};
        const std::string_view value = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        // Namespace declarations are skipped; without this, `xmlns:r` would match "r".
        if (XmlLocalName(name) == localName && !name.starts_with("xmlns")) return value;
    }
}

// Appends the current text, decoding the five predefined entities and numeric references; "&#x41;"
// and "&#65;" both give "A". On a bad reference, the text before it has already been appended.
bool XmlScanner::AppendText(std::string& out) {
    if (cdata_) {
        out += text_;
        return true;
    }
    std::string_view rest = text_;
    for (;;) {
        const std::size_t amp = rest.find('&');
        out += rest.substr(0, amp);
        if (amp == std::string_view::npos) return true;
        const std::size_t semicolon = rest.find(';', amp);
        // An '&' without a ';' within 12 characters is refused, which keeps an entity short.
        if (semicolon == std::string_view::npos || semicolon - amp > 12) break;
        const std::string_view entity = rest.substr(amp + 1, semicolon - amp - 1);
        if (entity == "lt") out += '<';
        else if (entity == "gt") out += '>';
        else if (entity == "amp") out += '&';
        else if (entity == "quot") out += '"';
        else if (entity == "apos") out += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const std::string digits(entity.substr(hex ? 2 : 1));
            char* end = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // Refuses trailing characters, code 0, values above 0x10FFFF and surrogates, so
            // AppendUtf8 gets only a valid code point.
            if (digits.empty() || *end != '\0' || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) break;
            AppendUtf8(out, static_cast<std::uint32_t>(code));
        } else {
            break;
        }
        rest.remove_prefix(semicolon + 1);
    }
    problem_ = "XML has an unknown character reference";
    return false;
}

}  // namespace quavix
