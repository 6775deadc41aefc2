/// @brief The first worksheet of a binary workbook (.xls) as the program's text.
#pragma once

#include "workbook/conversion.h"

#include <span>

namespace quavix {

/// Read by libfreexl; numbers are shown in the General format, texts, dates and times as they
/// are, and the cells of the used range are joined as SheetTextBuilder does. libfreexl runs in a
/// child process with bounded memory and time, and reads the bytes from an anonymous in-memory
/// file.
Conversion ConvertXls(std::span<const char> bytes);

}  // namespace quavix
