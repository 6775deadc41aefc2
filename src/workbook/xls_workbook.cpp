/// @brief The first worksheet of a binary workbook (.xls) as the program's text.
///
/// libfreexl believes the counts and lengths in a file: on a damaged workbook it has been seen to
/// read past its buffers and to ask for gigabytes. So it runs in a child process with capped
/// memory (kMaxXlsReaderBytes) and time (kMaxXlsReaderSeconds) that sends back the text or the
/// problem; whatever befalls the child, the program gets a result. The child only calls libfreexl
/// (with glibc's malloc and iconv, which stay usable after fork()) and writes to its pipe; were it
/// ever to hang, the time bound ends it.
#include "workbook/xls_workbook.h"

#include "workbook/general_number.h"
#include "workbook/read_until_closed.h"
#include "workbook/sheet_text.h"
#include "workbook/workbook_limits.h"

#include <fcntl.h>
#include <freexl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

namespace quavix {

namespace {

std::string FreexlProblem(int code) {
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return "reading it needs more than the " + std::to_string(kMaxXlsReaderBytes >> 20) +
               " MB a binary workbook may take: it is damaged or too large";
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

Conversion ReadWithFreexl(std::span<const char> bytes) {
    const MemoryFile file(bytes);
    if (file.error() != 0) return Conversion::Failed(std::string("it cannot be staged for reading: ") + std::strerror(file.error()));
    FreexlHandle xls;
    if (const int code = freexl_open(file.path().c_str(), xls.out()); code != FREEXL_OK)
        return Conversion::Failed(FreexlProblem(code));
    unsigned int sheets = 0;
    unsigned int password = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        return Conversion::Failed("it is a workbook protected by a password");
    if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return Conversion::Failed("its workbook has no worksheet");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK)
        return Conversion::Failed("its first worksheet is damaged");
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

// The child's answer on the pipe: 'T' and the text, or 'P' and the problem.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The address space the child may have: what it inherits plus the reader's own allowance.
rlim_t ChildAddressSpace() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + kMaxXlsReaderBytes);
}

}  // namespace

Conversion ConvertXls(std::span<const char> bytes) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return Conversion::Failed(std::string("it cannot be read: ") + std::strerror(errno));
    const rlim_t addressSpace = ChildAddressSpace();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const rlimit cap{addressSpace, addressSpace};
        ::setrlimit(RLIMIT_AS, &cap);
        const Conversion result = ReadWithFreexl(bytes);
        const bool written = WriteAll(pipe[1], result.ok() ? "T" : "P") && WriteAll(pipe[1], result.ok() ? result.text : result.problem);
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        return Conversion::Failed(std::string("it cannot be read: ") + std::strerror(errno));
    }
    // The answer: 'T' and the text, or 'P' and the problem, until the child closes the pipe.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kMaxXlsReaderSeconds);
    std::optional<std::string> answer = ReadUntilClosed(pipe[0], deadline, kMaxConvertedTextBytes + 1);
    const bool stopped = !answer;
    if (stopped) ::kill(child, SIGKILL);
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (stopped || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer->empty())
        return Conversion::Failed("it is a damaged binary workbook (reading it " +
                                  std::string(stopped ? "took too long or gave too much text"
                                              : WIFSIGNALED(status) ? "failed on signal " + std::to_string(WTERMSIG(status))
                                                                    : "failed") + ")");
    if ((*answer)[0] == 'P') return Conversion::Failed(answer->substr(1));
    answer->erase(0, 1);
    return {std::move(*answer), {}};
}

}  // namespace quavix
