/// @brief The seven figure names the workspace shows, kept in section "FLK_INFO" of the configuration file.
#include "config/flicker_columns.h"

namespace quavix {

namespace {

constexpr const char* kSection = "FLK_INFO";
constexpr std::array<const char*, kFlickerColumns> kDefaults = {"contrast", "contrast dB", "RMS %",   "RMS dB",
                                                                 "Jeita %",  "Jeita dB",    "Vesa %"};

std::string Key(int row) { return "COLUMN" + std::to_string(row + 1); }

}  // namespace

FlickerColumns ReadFlickerColumns(const IniFile& ini) {
    FlickerColumns columns;
    for (int i = 0; i < kFlickerColumns; ++i) columns[i] = ini.Read(kSection, Key(i), kDefaults[i]);
    return columns;
}

void WriteFlickerColumns(IniFile& ini, const FlickerColumns& columns) {
    for (int i = 0; i < kFlickerColumns; ++i) ini.Write(kSection, Key(i), columns[i]);
}

}  // namespace quavix
