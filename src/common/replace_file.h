/// @brief Writing a whole file so that its name never stands for half of it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace quavix {

/// Writes `bytes` to a new file beside `path` and renames it over `path` once it is complete and
/// on disk. Returns what went wrong in the system's words ("Permission denied"), empty on
/// success. On failure the temporary file is removed and a file already at `path` keeps its
/// content; a replaced file keeps its permissions, and one the caller may not write is refused.
inline std::string ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    // O_EXCL on a name no other writer uses: a leftover of a crashed run, or a link planted under
    // the name, makes the open fail and the next name is tried.
    static std::atomic<unsigned> serial{0};
    mode_t mode = 0666;  // narrowed by the umask, as for any new file
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        if (::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
        mode = existing.st_mode & 07777;
    }
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return std::strerror(errno);
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        else done += static_cast<std::size_t>(n);
    }
    if (!error && mode != 0666 && ::fchmod(fd, mode) != 0) error = errno;
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (!error) return {};
    ::unlink(temporary.c_str());
    return std::strerror(error);
}

}  // namespace quavix
