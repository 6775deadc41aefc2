/// @brief Fuzzes the binary workbook reader (.xls): our side of it, with libfreexl's own faults
/// contained as they are in the program.
///
/// The reader runs libfreexl in a child process, as libfreexl overruns its buffers on damaged
/// workbooks: the child dies and the reader reports a damaged file. But the forked child inherits
/// the sanitizers and libFuzzer's death callback, which would write such an input out as a crash
/// of this target. So every call the reader makes into libfreexl goes through a wrapper here (the
/// link wraps them, see CMakeLists.txt) that marks it; a sanitizer report raised inside libfreexl
/// ends the child quietly, as the reader expects of it, while a fault anywhere else in the child
/// (the reader's own code: cells to sheet text, the answer on the pipe) or in the parent is
/// reported and written out as usual. The child also gets a quarter of a second of CPU time instead
/// of the reader's 30 s: the sanitizers slow libfreexl's allocations down so much that a workbook
/// claiming huge counts would otherwise take the whole time. Coverage is that of the parent
/// alone: the child's counters end with it.
#include "workbook/xls_workbook.h"

#include <freexl.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" {
int __real_freexl_open(const char* path, const void** handle);
int __real_freexl_close(const void* handle);
int __real_freexl_get_info(const void* handle, unsigned short what, unsigned int* info);
int __real_freexl_select_active_worksheet(const void* handle, unsigned short sheet);
int __real_freexl_worksheet_dimensions(const void* handle, unsigned int* rows, unsigned short* columns);
int __real_freexl_get_cell_value(const void* handle, unsigned int row, unsigned short column, FreeXL_CellValue* value);
}

namespace {

volatile std::sig_atomic_t insideFreexl = 0;

// Marks one call into libfreexl; only the reader's child makes them.
class InsideFreexl {
public:
    InsideFreexl() { insideFreexl = 1; }
    ~InsideFreexl() { insideFreexl = 0; }
    InsideFreexl(const InsideFreexl&) = delete;
    InsideFreexl& operator=(const InsideFreexl&) = delete;
};

}  // namespace

extern "C" {
// The address sanitizer calls this first when it has found a fault, before it prints the report
// and dies through libFuzzer's death callback.
void __asan_on_error() {
    if (insideFreexl) ::_exit(1);
}

int __wrap_freexl_open(const char* path, const void** handle) {
    // The child's first call: from here it has a quarter of a second of CPU time, after which
    // SIGPROF, which nothing handles, ends it.
    const itimerval cpu{{0, 0}, {0, 250000}};
    ::setitimer(ITIMER_PROF, &cpu, nullptr);
    const InsideFreexl inside;
    return __real_freexl_open(path, handle);
}
int __wrap_freexl_close(const void* handle) {
    const InsideFreexl inside;
    return __real_freexl_close(handle);
}
int __wrap_freexl_get_info(const void* handle, unsigned short what, unsigned int* info) {
    const InsideFreexl inside;
    return __real_freexl_get_info(handle, what, info);
}
int __wrap_freexl_select_active_worksheet(const void* handle, unsigned short sheet) {
    const InsideFreexl inside;
    return __real_freexl_select_active_worksheet(handle, sheet);
}
int __wrap_freexl_worksheet_dimensions(const void* handle, unsigned int* rows, unsigned short* columns) {
    const InsideFreexl inside;
    return __real_freexl_worksheet_dimensions(handle, rows, columns);
}
int __wrap_freexl_get_cell_value(const void* handle, unsigned int row, unsigned short column, FreeXL_CellValue* value) {
    const InsideFreexl inside;
    return __real_freexl_get_cell_value(handle, row, column, value);
}

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quavix::ConvertXls(std::span<const char>(reinterpret_cast<const char*>(data), size));
    return 0;
}
}
