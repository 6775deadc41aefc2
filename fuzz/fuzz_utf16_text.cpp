/// @brief Fuzzes the reader of UTF-16 text (what a spreadsheet program saves as "Unicode text").
#include "workbook/utf16_text.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quavix::ConvertUtf16Text(std::span<const char>(reinterpret_cast<const char*>(data), size));
    return 0;
}
