/// @brief The kinds of file the open and save dialogs offer, and which kind a name is.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quavix {

/// A kind of file, e.g. {"PDF documents", {"pdf"}}.
struct FileType {
    QString name;
    QStringList suffixes;  ///< without the dot, a new file gets the first; none: any file
};

/// Comma-separated values, as RFC 4180 has them: tables spreadsheet programs open.
const FileType& CsvFileType();

/// The dialog's filter for a type: "PDF documents (*.pdf)", "All files (*)".
QString FileFilter(const FileType& type);

/// The first of `types` whose suffixes `path` ends with ("." and the suffix, in any letter case).
std::optional<std::size_t> TypeOfName(const QString& path, const std::vector<FileType>& types);

}  // namespace quavix
