/// @brief A Windows-style INI file: sections of key=value lines, CR LF line ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quavix {

/// Reads and writes keys while keeping every other line of the file as it was (other sections,
/// other keys, comments). Section and key names match without regard to letter case, as on the
/// platform the format comes from; values are stored as they are, with no quoting or escaping.
class IniFile {
public:
    /// Our configuration is a few hundred bytes; a larger file is not read.
    static constexpr std::uintmax_t kMaxFileSize = 1u << 20;

    /// The file's lines; a file that does not exist reads as empty. None when the file is there
    /// but cannot be read, or is larger than kMaxFileSize: then nothing must be written over it
    /// either.
    static std::optional<IniFile> Load(const std::filesystem::path& path);
    /// The lines of `text` (LF or CR LF line ends), to be saved to `path`.
    static IniFile Parse(std::string_view text, std::filesystem::path path);

    /// The value of a key, or `fallback` when the section or key is missing.
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) const;
    /// Sets a key, adding it (and its section) when missing.
    void Write(std::string_view section, std::string_view key, std::string_view value);
    /// Writes the whole file with CR LF line ends, into a temporary file beside it that then
    /// replaces it, so that the old file stays whole until the new one is; false when it cannot
    /// be written.
    bool Save() const;

private:
    struct Found {
        std::size_t line;
        std::size_t valueStart;
    };
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<Found> FindKey(std::string_view section, std::string_view key) const;

    std::filesystem::path path_;
    std::vector<std::string> lines_;
};

/// The per-user configuration file: "qxcon.ini" directly in $XDG_CONFIG_HOME, else in
/// ~/.config; none when neither can be determined.
std::optional<std::filesystem::path> ConfigFilePath();

}  // namespace quavix
