/// @brief Fuzzes the binary workbook reader (.xls); libfreexl itself runs in a child process, so
/// the coverage seen is that of our side: the bounds, the child, the sheet text..
#include "workbook/xlsx_workbook.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quavix::ConvertXlsx(std::span<const char>(reinterpret_cast<const char*>(data), size));
    return 0;
}
