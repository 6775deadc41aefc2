/// @brief Makes writes beyond a size fail for a while, for root as for anyone: RLIMIT_FSIZE.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace quavix::testing {

/// While it lives, no file of this process grows past `bytes`: a write beyond fails with EFBIG
/// ("File too large") instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit small{bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int);
};

}  // namespace quavix::testing
