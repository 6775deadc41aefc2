/// @brief The shared strings of an XML workbook, read piece by piece.
#pragma once

#include "workbook/zip_archive.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quavix {

// All shared strings, one after another in `text`; string i runs from starts[i] to starts[i + 1].
struct SharedStrings {
    std::string text;
    std::vector<std::uint32_t> starts{0};

    std::size_t size() const { return starts.size() - 1; }
    std::string_view operator[](std::size_t i) const {
        return std::string_view(text).substr(starts[i], starts[i + 1] - starts[i]);
    }
};

/// Reads the part (within kMaxSharedStringsXmlBytes); each string is the text of its runs,
/// without the reading aids (<rPh>) a cell does not show. False, with `problem` set, on failure.
bool ReadSharedStrings(ZipArchive& zip, const std::string& part, SharedStrings& strings, std::string& problem);

}  // namespace quavix
