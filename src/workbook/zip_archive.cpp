/// @brief The parts of a ZIP container held in memory, unpacked within declared and fixed bounds.
#include "workbook/zip_archive.h"

#include <zip.h>

namespace quavix {

namespace {

// Rounds up to whole mebibytes: 1 byte gives "1 MB", 1048576 gives "1 MB", 1048577 gives "2 MB",
// and 0 gives "0 MB".
std::string Megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(std::span<const char> bytes, std::string& problem) {
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0, libzip reads straight from `bytes` and never frees them, so the caller's bytes
    // must outlive the returned archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    // ZIP_CHECKCONS has libzip check the archive's consistency when opening, so some damaged
    // archives are refused here rather than while a part is being read.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        problem = std::string("it is not a readable ZIP archive (") + zip_error_strerror(&error) + ")";
        // On failure the source still belongs to us; on success the archive owns it and
        // zip_discard in the destructor frees it.
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive));
}

ZipArchive::~ZipArchive() {
    ClosePart();
    zip_discard(archive_);
}

void ZipArchive::ClosePart() {
    if (part_) zip_fclose(part_);
    part_ = nullptr;
}

bool ZipArchive::OpenPart(const std::string& name, std::uint64_t maxBytes) {
    // Only one part is open at a time. partName_ is set before any lookup so that later Read
    // messages name this part.
    ClosePart();
    partName_ = name;
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        problem_ = "it has no part " + name;
        return false;
    }
    // A part whose size is not declared is refused as well, because the bound can only be checked
    // against a declared size.
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > maxBytes) {
        problem_ = "its part " + name + " would unpack to " +
                   ((stat.valid & ZIP_STAT_SIZE) ? Megabytes(stat.size) : std::string("an unknown size")) +
                   ", more than the " + Megabytes(maxBytes) + " allowed";
        return false;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        problem_ = "its part " + name + " is encrypted";
        return false;
    }
    part_ = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!part_) {
        problem_ = "its part " + name + " cannot be unpacked (" + zip_strerror(archive_) + ")";
        return false;
    }
    // The declared size is at most maxBytes here, so Read's overrun check also keeps a lying part
    // within the caller's bound.
    declared_ = stat.size;
    unpacked_ = 0;
    return true;
}

std::ptrdiff_t ZipArchive::Read(char* to, std::size_t most) {
    if (!part_) return -1;
    const zip_int64_t n = zip_fread(part_, to, most);
    if (n < 0) {
        problem_ = "its part " + partName_ + " is damaged (" + zip_file_strerror(part_) + ")";
        return -1;
    }
    unpacked_ += static_cast<std::uint64_t>(n);
    // For example, if the declared size is 100 and reads have yielded 60 and then 41 bytes, the
    // total reaches 101 and the part is refused.
    if (unpacked_ > declared_) {
        problem_ = "its part " + partName_ + " unpacks to more than the " + std::to_string(declared_) + " bytes it declares";
        return -1;
    }
    return static_cast<std::ptrdiff_t>(n);
}

bool ZipArchive::ReadPart(const std::string& name, std::uint64_t maxBytes, std::string& out) {
    if (!OpenPart(name, maxBytes)) return false;
    // Suppose 10 bytes are declared. The first reads fill 10, then the string grows to 11 and Read
    // is asked for 1 byte. A return of 0 ends the loop, and a return of 1 fails in Read.
    out.resize(declared_);
    std::size_t filled = 0;
    for (;;) {
        // One byte of room beyond the declared size shows a part that unpacks to more.
        if (filled == out.size()) out.resize(out.size() + 1);
        const std::ptrdiff_t n = Read(out.data() + filled, out.size() - filled);
        if (n < 0) return false;
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    // This trims the string when the part yields fewer bytes than it declared.
    out.resize(filled);
    // Only success closes the part here. After a failure, the part stays open until the next
    // OpenPart or the destructor.
    ClosePart();
    return true;
}

}  // namespace quavix
