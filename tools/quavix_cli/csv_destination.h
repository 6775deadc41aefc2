/// @brief Where a command's CSV rows go, each written out at once.
#pragma once

#include "arguments.h"

#include <cstdio>
#include <memory>
#include <string>

namespace quavix::cli {

/// "--csv FILE" (written anew), "--csv -" or, with neither --csv nor --json, standard output;
/// no CSV at all with --json alone.
class CsvDestination {
public:
    /// A CliError when the file cannot be written.
    explicit CsvDestination(const Arguments& args);

    bool wanted() const { return out_ != nullptr; }
    /// Writes the text and flushes it, so that whatever ends the command, what was written stays.
    void Put(const std::string& text);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::FILE* out_ = nullptr;
};

/// Writes the text to `out` and flushes it.
void PutFlushed(std::FILE* out, const std::string& text);

}  // namespace quavix::cli
