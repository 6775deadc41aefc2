/// @brief Reading what another process sends on a pipe, within a deadline and a size bound.
#include "workbook/read_until_closed.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quavix {

std::optional<std::string> ReadUntilClosed(int fd, std::chrono::steady_clock::time_point deadline,
                                           std::size_t maxBytes) {
    std::string bytes;
    for (char chunk[1 << 16];;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR) continue;
        // errno is looked at only after a call that failed: once the deadline has passed no call
        // is made, and an EINTR left from an earlier one must not keep this loop going forever.
        ssize_t n = -1;
        if (polled > 0) {
            n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
        }
        if (n == 0) return bytes;
        if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > maxBytes) return std::nullopt;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace quavix
