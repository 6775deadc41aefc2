/// @brief Lines of comma-separated values as RFC 4180 has them.
#include "series/csv_text.h"

namespace quavix {

// An empty span gives just CR LF.
std::string CsvLine(std::span<const std::string> cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += ',';
        const std::string& cell = cells[i];
        // A cell with no comma, quote, CR or LF goes in as it is; any other cell is quoted with
        // each quote doubled, so a"b becomes "a""b".
        if (cell.find_first_of(",\"\r\n") == std::string::npos) {
            line += cell;
            continue;
        }
        line += '"';
        for (const char c : cell) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

}  // namespace quavix
