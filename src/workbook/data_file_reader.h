/// @brief The one way a data file is read: its measurement, whatever the file was saved as.
#pragma once

#include "analysis/measurement_reader.h"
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

struct DataFile {
    /// Its `problem` is "<path>: <what is wrong>", empty on success.
    FileMeasurement measurement;
    DataSource source = DataSource::Text;

    bool ok() const { return measurement.ok(); }
};

/// Reads the file (regular files up to kMaxDataFileBytes) and its measurement, for an analyser
/// with `filterTaps` taps. The program's own text is read as a stream, only as far as the end of
/// its voltage column; so is an XML workbook's sheet, row by row; a binary workbook or UTF-16 text
/// is converted first. A file that cannot be opened
/// or read, is too large, is a damaged workbook or holds no measurement gives a problem naming
/// the file and what is wrong.
DataFile ReadDataFile(const std::filesystem::path& path, std::uint32_t filterTaps);

/// The conversion of a whole file held in memory, chosen by its first bytes (for fuzzing too).
Conversion ConvertDataBytes(std::span<const char> bytes);

}  // namespace quavix
