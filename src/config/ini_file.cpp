/// @brief A Windows-style INI file: sections of key=value lines, CR LF line ends.
#include "config/ini_file.h"

#include "common/replace_file.h"
#include "common/text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quavix {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // Names of different lengths never match. Each byte is cast to unsigned char before tolower,
    // since tolower of a negative char is undefined; the comparison ignores only single-byte
    // letter case.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The name of a "[name]" line, or none.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = TrimBlanks(line);
    // Blanks are trimmed both outside and inside the brackets, so "[ FLK_INFO ]" names "FLK_INFO",
    // and "[]" names an empty section.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return TrimBlanks(line.substr(1, line.size() - 2));
}

}  // namespace

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before error, because a missing path also sets error. A missing file gives an empty
    // IniFile that keeps the path, so a later Save creates the file.
    if (status.type() == std::filesystem::file_type::not_found) return Parse({}, path);
    // A directory, any other non-regular file, or a failed status gives none.
    if (error || status.type() != std::filesystem::file_type::regular) return std::nullopt;
    if (const auto size = std::filesystem::file_size(path, error); error || size > kMaxFileSize) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Only bad() marks a failed read; reaching the end of the file is the expected way to stop.
    if (in.bad()) return std::nullopt;
    return Parse(text.str(), path);
}

IniFile IniFile::Parse(std::string_view text, std::filesystem::path path) {
    IniFile ini;
    ini.path_ = std::move(path);
    // Each LF ends a line and a trailing CR is dropped. A final line without LF is still kept, but
    // text ending in LF adds no empty last line. For example, "a\r\nb\n" gives "a" and "b".
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ini.lines_.emplace_back(line);
    }
    return ini;
}

// The first matching header wins; keys under a later header of the same name are never found.
std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (name && SameName(*name, section)) return i;
    }
    return std::nullopt;
}

std::optional<IniFile::Found> IniFile::FindKey(std::string_view section, std::string_view key) const {
    const auto start = FindSection(section);
    if (!start) return std::nullopt;
    for (std::size_t i = *start + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
        const std::string& line = lines_[i];
        const std::size_t equals = line.find('=');
        // Lines without '=' are skipped, as are comments beginning with ';', even when blanks come
        // before the ';'.
        if (equals == std::string::npos || TrimBlanks(line).starts_with(';')) continue;
        // The value starts just past the first '=', so for "K = a=b" the value is "a=b".
        if (SameName(TrimBlanks(std::string_view(line).substr(0, equals)), key)) return Found{i, equals + 1};
    }
    return std::nullopt;
}

std::string IniFile::Read(std::string_view section, std::string_view key, std::string_view fallback) const {
    const auto found = FindKey(section, key);
    if (!found) return std::string(fallback);
    return std::string(TrimBlanks(std::string_view(lines_[found->line]).substr(found->valueStart)));
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    std::string line(key);
    line.append("=").append(value);
    if (const auto found = FindKey(section, key)) {
        // The whole line is rewritten as key=value, using the name as given, so its old spacing
        // and letter case are lost.
        lines_[found->line] = line;
        return;
    }
    const auto start = FindSection(section);
    if (!start) {
        // A missing section is appended at the end of the file, followed by its key.
        std::string header = "[";
        header.append(section).append("]");
        lines_.push_back(std::move(header));
        lines_.push_back(line);
        return;
    }
    // After the section's last key=value line, before any blank lines that close it.
    std::size_t end = *start + 1;
    while (end < lines_.size() && !SectionName(lines_[end])) ++end;
    while (end > *start + 1 && TrimBlanks(lines_[end - 1]).empty()) --end;
    // For example, with lines "[S]", "a=1", "", "[T]", the forward scan stops at index 3, steps
    // back past the blank line to 2, and the key is inserted before the blank line.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end), line);
}

bool IniFile::Save() const {
    std::ostringstream text;
    // Every line, the last included, ends with CR LF.
    for (const std::string& line : lines_) text << line << "\r\n";
    std::error_code error;  // a missing folder is made; if it cannot be, the write fails below
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
    // ReplaceFileContents returns an empty result on success; anything else is reported as false.
    return ReplaceFileContents(path_, text.str()).empty();
}

std::optional<std::filesystem::path> ConfigFilePath() {
    // An empty variable counts as unset, so the search moves on to HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "qxcon.ini";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "qxcon.ini";
    return std::nullopt;
}

}  // namespace quavix
