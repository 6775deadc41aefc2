// The reference text of a fixture: what LibreOffice Calc shows of each cell, joined by rows.
#pragma once

#include "support/test_files.h"

#include <sstream>
#include <string>

namespace quavix::testing {

/// Calc's text export writes every row with all its columns: an empty two-column row is a lone
/// TAB. In the program's text an empty cell adds nothing and each row ends in CR LF.
inline std::string ShownText(const std::string& name) {
    std::istringstream calc(testing::ReadWholeFile(std::string(QUAVIX_TEST_DATA "/") + name + ".shown.txt"));
    std::string text;
    for (std::string line; std::getline(calc, line);) text += (line == "\t" ? "" : line) + "\r\n";
    return text;
}

}  // namespace quavix::testing
