/// @brief Where a command's CSV rows go, each written out at once.
#include "csv_destination.h"

#include "cli_error.h"

namespace quavix::cli {

CsvDestination::CsvDestination(const Arguments& args) {
    const auto path = args.Value("--csv");
    if (path && *path != "-") {
        file_.reset(std::fopen(path->c_str(), "w"));
        if (!file_) throw CliError{kExitFailure, *path + ": cannot be written"};
        out_ = file_.get();
    } else if (path || !args.Has("--json")) {
        out_ = stdout;
    }
}

void CsvDestination::Put(const std::string& text) {
    if (out_) PutFlushed(out_, text);
}

void PutFlushed(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

}  // namespace quavix::cli
