/// @brief The published CIE tables read straight from their CSV files, for comparisons that do not
/// go through the program's compiled tables.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quavix::testing {

/// nm → the row's values, in the file's column order.
using PublishedTable = std::map<int, std::vector<double>>;

inline PublishedTable ReadPublishedTable(const std::string& path) {
    PublishedTable table;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string field;
        std::getline(row, field, ',');
        std::vector<double>& values = table[std::stoi(field)];
        while (std::getline(row, field, ',')) values.push_back(std::stod(field));
    }
    return table;
}

inline std::string ColourDataPath(const std::string& file) { return std::string(QUAVIX_COLOUR_DATA) + "/" + file; }

/// The CIE 1931 2° observer in double precision from its CSV.
inline const PublishedTable& Published1931() {
    static const PublishedTable table = ReadPublishedTable(QUAVIX_CIE1931_CSV);
    return table;
}

}  // namespace quavix::testing
