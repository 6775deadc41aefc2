/// @brief The parts of a ZIP container held in memory, unpacked within declared and fixed bounds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace quavix {

/// A ZIP part is unpacked only when its declared size is within the caller's bound, and the
/// unpacking stops as soon as it yields more than declared: a "zip bomb" is refused before it is
/// opened, and one that lies about its size is stopped after at most the bound.
class ZipArchive {
public:
    /// None, with `problem` set, when the bytes are not a readable ZIP archive.
    static std::unique_ptr<ZipArchive> Open(std::span<const char> bytes, std::string& problem);
    ~ZipArchive();

    /// The whole part; false, with problem() set, when it is missing, too large or damaged.
    bool ReadPart(const std::string& name, std::uint64_t maxBytes, std::string& out);
    /// Opens a part to be read piece by piece through Read(); false as for ReadPart.
    bool OpenPart(const std::string& name, std::uint64_t maxBytes);
    /// Up to `most` bytes of the open part; 0 at its end, negative (problem() set) on failure.
    std::ptrdiff_t Read(char* to, std::size_t most);
    const std::string& problem() const { return problem_; }

private:
    explicit ZipArchive(zip* archive) : archive_(archive) {}
    void ClosePart();

    zip* archive_;
    zip_file* part_ = nullptr;
    std::string partName_;
    std::uint64_t declared_ = 0;
    std::uint64_t unpacked_ = 0;
    std::string problem_;
};

}  // namespace quavix
