/// @brief Fuzzes the configuration file reader: reads the flicker columns, then writes them back.
#include "config/flicker_columns.h"
#include "config/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > quavix::IniFile::kMaxFileSize) return 0;
    quavix::IniFile ini =
        quavix::IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "qxcon.ini");
    const quavix::FlickerColumns columns = quavix::ReadFlickerColumns(ini);
    quavix::WriteFlickerColumns(ini, columns);
    ini.Read("USB", "IDS", "");
    return 0;
}
