/// @brief Further USB meter IDs kept in the configuration file.
#include "config/usb_ids.h"

#include "common/text.h"
#include "config/ini_file.h"

#include <sstream>

namespace quavix {

std::vector<std::string> ConfiguredUsbIds() {
    const auto path = ConfigFilePath();
    if (!path) return {};
    const auto ini = IniFile::Load(*path);
    if (!ini) return {};
    std::vector<std::string> ids;
    std::istringstream list(ini->Read("USB", "IDS", ""));
    for (std::string id; std::getline(list, id, ',');)
        if (const std::string_view trimmed = TrimBlanks(id); !trimmed.empty()) ids.emplace_back(trimmed);
    return ids;
}

}  // namespace quavix
