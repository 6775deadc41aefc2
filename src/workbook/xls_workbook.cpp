/// @brief The first worksheet of a binary workbook (.xls) as the program's text.
#include "workbook/xls_workbook.h"

#include "workbook/general_number.h"
#include "workbook/sheet_text.h"
#include "workbook/workbook_limits.h"

#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quavix {

namespace {

std::string FreexlProblem(int code) {
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY: return "there is not enough memory to read it";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "it is a compound document without a workbook in it";
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return "its workbook has damaged shared strings";
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return "its workbook has text in a character set that cannot be read";
    default: return "it is a damaged binary workbook (libfreexl error " + std::to_string(code) + ")";
    }
}

// An anonymous file in memory holding the bytes, closed when it goes.
class MemoryFile {
public:
    explicit MemoryFile(std::span<const char> bytes) : fd_(::memfd_create("workbook", MFD_CLOEXEC)) {
        for (std::size_t done = 0; fd_ >= 0 && done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                return;
            }
            done += static_cast<std::size_t>(n);
        }
        if (fd_ < 0) error_ = errno;
    }
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int error() const { return error_; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
    int error_ = 0;
};

class FreexlHandle {
public:
    ~FreexlHandle() {
        if (handle_) freexl_close(handle_);
    }
    const void** out() { return &handle_; }
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

}  // namespace

Conversion ConvertXls(std::span<const char> bytes) {
    const MemoryFile file(bytes);
    if (file.error() != 0) return Conversion::Failed(std::string("it cannot be staged for reading: ") + std::strerror(file.error()));
    FreexlHandle xls;
    if (const int code = freexl_open(file.path().c_str(), xls.out()); code != FREEXL_OK)
        return Conversion::Failed(FreexlProblem(code));
    unsigned int sheets = 0;
    unsigned int password = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        return Conversion::Failed("it is a workbook protected by a password");
    if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK)
        return Conversion::Failed("its workbook has no worksheet");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK)
        return Conversion::Failed("its first worksheet cannot be read");
    if (rows > kMaxSheetRows || columns > kMaxSheetColumns)
        return Conversion::Failed("its first worksheet claims " + std::to_string(rows) + " rows and " +
                                  std::to_string(columns) + " columns, more than a worksheet has");

    SheetTextBuilder sheet(kMaxConvertedTextBytes);
    std::string number;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.get(), r, c, &cell) != FREEXL_OK) return Conversion::Failed("its first worksheet is damaged");
            std::string_view text;
            switch (cell.type) {
            case FREEXL_CELL_NULL: continue;  // not present: outside the used range
            case FREEXL_CELL_INT:
                number = std::to_string(cell.value.int_value);
                text = number;
                break;
            case FREEXL_CELL_DOUBLE:
                number = GeneralNumberText(cell.value.double_value);
                text = number;
                break;
            default:  // texts, dates and times come as text
                text = cell.value.text_value ? cell.value.text_value : "";
                break;
            }
            if (!sheet.Add(r + 1, c + 1u, text)) return Conversion::Failed(sheet.problem());
        }
    }
    return {sheet.Finish(), {}};
}

}  // namespace quavix
