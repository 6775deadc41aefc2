/// @brief The one way a data file is read: the program's text, whatever the file was saved as.
#pragma once

#include "workbook/conversion.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace quavix {

/// What a data file was saved as, told by its first bytes.
enum class DataSource { Text, Xls, Xlsx, Utf16 };

/// "text", "xls", "xlsx" or "utf16".
std::string_view SourceName(DataSource source);

/// D0 CF 11: binary workbook; 50 4B 03: XML workbook; FF FE: UTF-16 text; anything else
/// (a UTF-8 byte-order mark too) is the program's own text.
DataSource SourceOf(std::span<const char> bytes);

struct DataFileText {
    std::string text;   ///< the program's text, when `error` is empty
    DataSource source = DataSource::Text;
    std::string error;  ///< "<path>: <what is wrong>", empty on success

    bool ok() const { return error.empty(); }
};

/// Reads the file (regular files up to kMaxDataFileBytes) and converts it by its first bytes.
/// A file that cannot be opened or read, is too large or is a damaged workbook gives an error
/// naming the file and what is wrong.
DataFileText ReadDataFile(const std::filesystem::path& path);

/// The conversion of a whole file held in memory, chosen by its first bytes (for fuzzing too).
Conversion ConvertDataBytes(std::span<const char> bytes);

}  // namespace quavix
