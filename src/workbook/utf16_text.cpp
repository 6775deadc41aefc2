/// @brief A spreadsheet's "Unicode text" (UTF-16 little-endian with its byte-order mark).
#include "workbook/utf16_text.h"

#include "workbook/utf8.h"
#include "workbook/workbook_limits.h"

#include <cstdint>

namespace quavix {

Conversion ConvertUtf16Text(std::span<const char> bytes) {
    // An odd byte count is rejected before any unit is read, so unit(i) never reads past the end.
    if (bytes.size() % 2 != 0)
        return Conversion::Failed("its UTF-16 text has an odd number of bytes (" + std::to_string(bytes.size()) + ")");
    const auto unit = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    };
    const std::size_t units = bytes.size() / 2;
    std::size_t i = 0;
    // A byte-order mark is skipped only as the first unit. One found later is kept as text.
    if (units > 0 && unit(0) == 0xFEFF) i = 1;
    std::string text;
    text.reserve(units + units / 8);
    for (std::uint32_t previous = 0; i < units; ++i) {
        std::uint32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDFFF) {
            // A high surrogate in the last unit reads its partner as 0, which fails the check.
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const std::uint32_t low = i + 1 < units ? unit(i + 1) : 0;
            if (code > 0xDBFF || low < 0xDC00 || low > 0xDFFF)
                return Conversion::Failed("its UTF-16 text has a lone surrogate at byte " + std::to_string(2 * i));
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        // A bare LF gets a CR before it, so LF line ends and CR LF line ends both come out as CR
        // LF. previous holds the code point before this one.
        if (code == '\n' && previous != '\r') text += '\r';
        AppendUtf8(text, code);
        previous = code;
        // The length is checked after each code point is added, so the conversion stops as soon as
        // the bound is passed.
        if (text.size() > kMaxConvertedTextBytes)
            return Conversion::Failed("its text is longer than " + std::to_string(kMaxConvertedTextBytes >> 20) + " MB");
    }
    return {std::move(text), {}};
}

}  // namespace quavix
