/// @brief The one way a data file is read: the program's text, whatever the file was saved as.
#include "workbook/data_file_reader.h"

#include "common/read_regular_file.h"
#include "workbook/utf16_text.h"
#include "workbook/workbook_limits.h"
#include "workbook/xls_workbook.h"
#include "workbook/xlsx_workbook.h"

#include <cstring>

namespace quavix {

namespace {

bool StartsWith(std::span<const char> bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

std::string Failure(const std::filesystem::path& path, const std::string& what) { return path.string() + ": " + what; }

}  // namespace

std::string_view SourceName(DataSource source) {
    switch (source) {
    case DataSource::Xls: return "xls";
    case DataSource::Xlsx: return "xlsx";
    case DataSource::Utf16: return "utf16";
    case DataSource::Text: break;
    }
    return "text";
}

DataSource SourceOf(std::span<const char> bytes) {
    if (StartsWith(bytes, "\xD0\xCF\x11")) return DataSource::Xls;
    if (StartsWith(bytes, "PK\x03")) return DataSource::Xlsx;
    if (StartsWith(bytes, "\xFF\xFE")) return DataSource::Utf16;
    return DataSource::Text;
}

Conversion ConvertDataBytes(std::span<const char> bytes) {
    switch (SourceOf(bytes)) {
    case DataSource::Xls: return ConvertXls(bytes);
    case DataSource::Xlsx: return ConvertXlsx(bytes);
    case DataSource::Utf16: return ConvertUtf16Text(bytes);
    case DataSource::Text: break;
    }
    return {std::string(bytes.data(), bytes.size()), {}};
}

DataFileText ReadDataFile(const std::filesystem::path& path) {
    DataFileText result;
    RegularFileBytes file = ReadRegularFile(path, kMaxDataFileBytes);
    if (file.tooLarge)
        result.error = Failure(path, "is " + std::to_string(file.tooLarge >> 20) + " MB, more than the " +
                                         std::to_string(kMaxDataFileBytes >> 20) + " MB a data file may have");
    else if (!file.error.empty())
        result.error = Failure(path, file.error);
    std::string bytes = std::move(file.bytes);
    if (!result.ok()) return result;
    result.source = SourceOf(bytes);
    if (result.source == DataSource::Text) {
        result.text = std::move(bytes);  // the program's own text, as it is
        return result;
    }
    Conversion conversion = ConvertDataBytes(bytes);
    if (conversion.ok()) result.text = std::move(conversion.text);
    else result.error = Failure(path, conversion.problem);
    return result;
}

}  // namespace quavix
