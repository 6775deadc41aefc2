/// @brief Reading a whole file of outside input, within a size bound.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace quavix {

struct RegularFileBytes {
    std::string bytes;
    std::string error;          ///< what went wrong, as "cannot be opened: No such file or directory"
    std::uint64_t tooLarge = 0;  ///< the file's size when it is over the bound (error empty then)

    bool ok() const { return error.empty() && tooLarge == 0; }
};

/// The bytes of a regular file of at most `maxBytes`. A named pipe, a device or a folder is
/// refused without waiting for a writer; a file that shrinks while it is read gives what it holds.
inline RegularFileBytes ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
    RegularFileBytes result;
    // Without O_NONBLOCK, opening a named pipe would wait for a writer; a regular file ignores it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.error = std::string("cannot be opened: ") + std::strerror(errno);
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.error = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        result.error = "is not a regular file";
    } else if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        result.tooLarge = static_cast<std::uint64_t>(status.st_size);
    } else {
        result.bytes.resize(static_cast<std::size_t>(status.st_size));
        for (std::size_t done = 0; done < result.bytes.size();) {
            const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = std::string("cannot be read: ") + std::strerror(errno);
                break;
            }
            if (n == 0) {  // shrank while being read
                result.bytes.resize(done);
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return result;
}

}  // namespace quavix
