/// @brief The first worksheet of an XML workbook (.xlsx) as the program's text.
#pragma once

#include "workbook/conversion.h"
#include "workbook/sheet_text.h"

#include <span>

namespace quavix {

/// Follows the package relationships to the workbook and its first worksheet, takes shared and
/// inline strings, booleans, errors and numbers (shown in the General format), and joins the
/// cells of the used range (see SheetTextBuilder). Damaged archives, parts that would unpack
/// beyond the bounds, references beyond XFD1048576 and shared strings that do not exist are
/// refused.
Conversion ConvertXlsx(std::span<const char> bytes);
/// The same, handing each row to `sink` as soon as it is complete (see SheetTextBuilder) and
/// stopping when the sink wants no more; what is wrong, or empty.
std::string ConvertXlsxRows(std::span<const char> bytes, const SheetTextBuilder::RowSink& sink);

}  // namespace quavix
