/// @brief Reading a file of outside input: only a regular file, and only within a size bound.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

namespace quavix {

/// A regular file of at most `maxBytes`, open for reading until it goes. A named pipe, a device or
/// a folder is refused without waiting for a writer.
class RegularFile {
public:
    RegularFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
        // Without O_NONBLOCK, opening a named pipe would wait for a writer; a regular file ignores it.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            error_ = std::string("cannot be opened: ") + std::strerror(errno);
            return;
        }
        struct stat status {};
        if (::fstat(fd_, &status) != 0)
            error_ = std::string("cannot be read: ") + std::strerror(errno);
        else if (!S_ISREG(status.st_mode))
            error_ = "is not a regular file";
        else if (static_cast<std::uint64_t>(status.st_size) > maxBytes)
            tooLarge_ = static_cast<std::uint64_t>(status.st_size);
        else
            size_ = static_cast<std::size_t>(status.st_size);
    }
    ~RegularFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool ok() const { return error_.empty() && tooLarge_ == 0; }
    /// What went wrong, as "cannot be opened: No such file or directory"; empty when nothing did.
    const std::string& error() const { return error_; }
    /// The file's size when it is over the bound (error() is empty then), else 0.
    std::uint64_t tooLarge() const { return tooLarge_; }
    /// The size when it was opened.
    std::size_t size() const { return size_; }

    /// Up to buffer.size() bytes; 0 at the end of the file, or when it cannot be read (error() says).
    std::size_t Read(std::span<char> buffer) {
        while (ok()) {
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) error_ = std::string("cannot be read: ") + std::strerror(errno);
        }
        return 0;
    }
    /// Fills `buffer` as far as the file goes (it may shrink while it is read); the bytes read.
    std::size_t ReadFully(std::span<char> buffer) {
        std::size_t done = 0;
        for (std::size_t n = 1; done < buffer.size() && n > 0; done += n) n = Read(buffer.subspan(done));
        return done;
    }

private:
    int fd_ = -1;
    std::string error_;
    std::uint64_t tooLarge_ = 0;
    std::size_t size_ = 0;
};

struct RegularFileBytes {
    std::string bytes;
    std::string error;           ///< as RegularFile::error()
    std::uint64_t tooLarge = 0;  ///< as RegularFile::tooLarge()

    bool ok() const { return error.empty() && tooLarge == 0; }
};

/// The bytes of a regular file of at most `maxBytes`; a file that shrinks while it is read gives
/// what it holds.
inline RegularFileBytes ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
    RegularFile file(path, maxBytes);
    RegularFileBytes result;
    if (file.ok()) {
        result.bytes.resize(file.size());
        result.bytes.resize(file.ReadFully(result.bytes));
    }
    result.error = file.error();
    result.tooLarge = file.tooLarge();
    return result;
}

}  // namespace quavix
