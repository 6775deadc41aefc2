/// @brief Small helpers for the plain texts the program reads (configuration lines, option terms).
#pragma once

#include <string_view>

namespace quavix {

/// The text without its leading and trailing blanks (spaces and tabs).
inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace quavix
