/// @brief The one way a data file is read: its measurement, whatever the file was saved as.
#include "workbook/data_file_reader.h"

#include "common/read_regular_file.h"
#include "workbook/utf16_text.h"
#include "workbook/workbook_limits.h"
#include "workbook/xls_workbook.h"
#include "workbook/xlsx_workbook.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quavix {

namespace {

// A span shorter than the signature matches nothing, so an empty file or a very short file is
// Text.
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
    // Only the bytes of each signature are compared, since the string_view's size ends at the
    // literal's end.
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
    // The program's own text is handed on unchanged.
    return {std::string(bytes.data(), bytes.size()), {}};
}

namespace {

// The program's own text, a piece at a time: a line that spans two pieces is put together in
// `carry`, and reading stops once the reader wants no more lines.
FileMeasurement ReadTextStream(RegularFile& file, std::span<const char> first, std::uint32_t taps) {
    // Pieces are 1 MiB. The first piece is the head ReadDataFile has already read, so those bytes
    // are not read twice.
    constexpr std::size_t kPiece = 1u << 20;
    MeasurementReader reader(taps);
    std::vector<char> buffer(kPiece);
    std::string carry;
    std::span<const char> piece = first;
    bool wanted = true;
    while (wanted) {
        std::string_view rest(piece.data(), piece.size());
        // Each line goes to the reader without its LF, but a CR before the LF stays in it. A line
        // begun in an earlier piece is completed in carry and passed whole.
        for (std::size_t lf = rest.find('\n'); wanted && lf != std::string_view::npos; lf = rest.find('\n')) {
            if (carry.empty()) {
                wanted = reader.Line(rest.substr(0, lf));
            } else {
                carry.append(rest.substr(0, lf));
                wanted = reader.Line(carry);
                carry.clear();
            }
            rest.remove_prefix(lf + 1);
        }
        if (!wanted) break;
        // The bytes after the last LF in this piece wait in carry for the next piece.
        carry.append(rest);
        const std::size_t n = file.Read(buffer);
        // A read error gives an empty measurement, and ReadDataFile then checks the file's
        // tooLarge() and error().
        if (!file.ok()) return {};
        if (n == 0) {
            // At the end of the file, a last line without an LF still reaches the reader. Its
            // answer is not needed because reading stops there anyway.
            if (!carry.empty()) reader.Line(carry);
            break;
        }
        piece = std::span<const char>(buffer.data(), n);
    }
    return reader.Finish();
}

}  // namespace

DataFile ReadDataFile(const std::filesystem::path& path, std::uint32_t filterTaps) {
    DataFile result;
    RegularFile file(path, kMaxDataFileBytes);
    // The first bytes tell the kind; a workbook or UTF-16 text is converted whole.
    std::string bytes(std::min<std::size_t>(file.size(), 4096), '\0');
    bytes.resize(file.ReadFully(bytes));
    result.source = SourceOf(bytes);
    std::string problem;
    if (file.ok() && result.source == DataSource::Text) {
        result.measurement = ReadTextStream(file, bytes, filterTaps);
    } else if (file.ok()) {
        // The rest of the file is read after the head, and the buffer is cut to the bytes actually
        // read.
        const std::size_t start = bytes.size();
        bytes.resize(file.size());
        bytes.resize(start + file.ReadFully(std::span<char>(bytes).subspan(start)));
        if (file.ok() && result.source == DataSource::Xlsx) {
            // Row by row, as far as the voltage column goes: the sheet never becomes one text.
            MeasurementReader reader(filterTaps);
            // The callback passes on reader.Line's answer, so the XML conversion stops as soon as
            // the reader wants no more rows.
            problem = ConvertXlsxRows(bytes, [&reader](std::string_view row) { return reader.Line(row); });
            result.measurement = reader.Finish();
        } else if (file.ok()) {
            const Conversion conversion = ConvertDataBytes(bytes);
            if (conversion.ok())
                result.measurement = ReadMeasurementText(conversion.text, filterTaps);
            else
                problem = conversion.problem;
        }
    }
    // These checks follow the read and replace any problem the conversion gave. tooLarge() is
    // shifted right by 20 to whole megabytes, rounding down, so 3,500,000 bytes shows as 3.
    if (file.tooLarge())
        problem = "is " + std::to_string(file.tooLarge() >> 20) + " MB, more than the " +
                  std::to_string(kMaxDataFileBytes >> 20) + " MB a data file may have";
    else if (!file.error().empty())
        problem = file.error();
    // A problem discards any measurement that was already read.
    if (!problem.empty()) result.measurement = FileMeasurement{.problem = problem};
    // The path prefix is added to whichever problem remains, whether it came from this function or
    // from the reader itself.
    if (!result.ok()) result.measurement.problem = Failure(path, result.measurement.problem);
    return result;
}

}  // namespace quavix
