/// @brief Fuzzes the XML workbook reader (.xlsx): the sheet as text, and row by row into the
/// measurement reader as a data file is read.
#include "analysis/measurement_reader.h"
#include "workbook/xlsx_workbook.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
    quavix::ConvertXlsx(bytes);
    quavix::MeasurementReader reader(100);
    quavix::ConvertXlsxRows(bytes, [&reader](std::string_view row) { return reader.Line(row); });
    reader.Finish();
    return 0;
}
