/// @brief What a reader gives back: the program's text, or what is wrong with its input.
#pragma once

#include <string>

namespace quavix {

struct Conversion {
    std::string text;     ///< the text the data-file reader takes, when `problem` is empty
    std::string problem;  ///< what is wrong, e.g. "shared string 7 does not exist (there are 3)"

    bool ok() const { return problem.empty(); }
    static Conversion Failed(std::string what) { return {{}, std::move(what)}; }
};

}  // namespace quavix
