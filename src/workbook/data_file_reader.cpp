/// @brief The one way a data file is read: the program's text, whatever the file was saved as.
#include "workbook/data_file_reader.h"

#include "workbook/utf16_text.h"
#include "workbook/workbook_limits.h"
#include "workbook/xls_workbook.h"
#include "workbook/xlsx_workbook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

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

namespace {

// An open regular file of bounded size, closed when it goes.
class OpenFile {
public:
    OpenFile(const std::filesystem::path& path, std::string& error) {
        // Without O_NONBLOCK, opening a named pipe would wait for a writer; a regular file ignores it.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            error = std::string("cannot be opened: ") + std::strerror(errno);
            return;
        }
        struct stat status {};
        if (::fstat(fd_, &status) != 0)
            error = std::string("cannot be read: ") + std::strerror(errno);
        else if (!S_ISREG(status.st_mode))
            error = "is not a regular file";
        else if (static_cast<std::uint64_t>(status.st_size) > kMaxDataFileBytes)
            error = "is " + std::to_string(status.st_size >> 20) + " MB, more than the " +
                    std::to_string(kMaxDataFileBytes >> 20) + " MB a data file may have";
        else
            size_ = static_cast<std::size_t>(status.st_size);
    }
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::size_t size() const { return size_; }
    /// Fills `buffer` as far as the file goes (it may have shrunk while being read); the bytes read.
    std::size_t ReadFully(std::span<char> buffer, std::string& error) {
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t n = Read(buffer.subspan(done), error);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }
    /// Up to buffer.size() bytes; 0 at the end; -1 (error set) when the read failed.
    ssize_t Read(std::span<char> buffer, std::string& error) {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            error = std::string("cannot be read: ") + std::strerror(errno);
            return -1;
        }
    }

private:
    int fd_ = -1;
    std::size_t size_ = 0;
};

// The program's own text, a piece at a time: a line that spans two pieces is put together in
// `carry`, and reading stops once the reader wants no more lines.
FileMeasurement ReadTextStream(OpenFile& file, std::span<const char> first, std::uint32_t taps, std::string& error) {
    constexpr std::size_t kPiece = 1u << 20;
    MeasurementReader reader(taps);
    std::vector<char> buffer(kPiece);
    std::string carry;
    std::span<const char> piece = first;
    bool wanted = true;
    while (wanted) {
        std::string_view rest(piece.data(), piece.size());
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
        carry.append(rest);
        const ssize_t n = file.Read(buffer, error);
        if (n < 0) return {};
        if (n == 0) {
            if (!carry.empty()) reader.Line(carry);
            break;
        }
        piece = std::span<const char>(buffer.data(), static_cast<std::size_t>(n));
    }
    return reader.Finish();
}

}  // namespace

DataFile ReadDataFile(const std::filesystem::path& path, std::uint32_t filterTaps) {
    DataFile result;
    std::string error;
    OpenFile file(path, error);
    // The first bytes tell the kind; a workbook or UTF-16 text is converted whole.
    std::string bytes(std::min<std::size_t>(file.size(), 4096), '\0');
    if (error.empty()) bytes.resize(file.ReadFully(bytes, error));
    result.source = SourceOf(bytes);
    if (error.empty() && result.source == DataSource::Text) {
        result.measurement = ReadTextStream(file, bytes, filterTaps, error);
    } else if (error.empty()) {
        const std::size_t start = bytes.size();
        bytes.resize(file.size());
        bytes.resize(start + file.ReadFully(std::span<char>(bytes).subspan(start), error));
        if (error.empty()) {
            const Conversion conversion = ConvertDataBytes(bytes);
            if (conversion.ok())
                result.measurement = ReadMeasurementText(conversion.text, filterTaps);
            else
                error = conversion.problem;
        }
    }
    if (!error.empty()) result.measurement = FileMeasurement{.problem = error};
    if (!result.ok()) result.measurement.problem = Failure(path, result.measurement.problem);
    return result;
}

}  // namespace quavix
