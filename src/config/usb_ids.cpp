/// @brief Further USB meter IDs kept in the configuration file.
#include "config/usb_ids.h"

#include "config/ini_file.h"

#include <sstream>

namespace quavix {

std::vector<std::string> ConfiguredUsbIds() {
    const auto path = ConfigFilePath();
    if (!path) return {};
    std::vector<std::string> ids;
    std::istringstream list(IniFile::Load(*path).Read("USB", "IDS", ""));
    for (std::string id; std::getline(list, id, ',');) {
        id.erase(0, id.find_first_not_of(' '));
        id.erase(id.find_last_not_of(' ') + 1);
        if (!id.empty()) ids.push_back(id);
    }
    return ids;
}

}  // namespace quavix
