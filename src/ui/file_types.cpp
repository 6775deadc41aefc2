/// @brief The kinds of file the open and save dialogs offer, and which kind a name is.
#include "ui/file_types.h"

namespace quavix {

const FileType& CsvFileType() {
    static const FileType type{"CSV files", {"csv"}};
    return type;
}

QString FileFilter(const FileType& type) {
    QStringList patterns;
    for (const QString& suffix : type.suffixes) patterns << "*." + suffix;
    return QString("%1 (%2)").arg(type.name, patterns.isEmpty() ? QString("*") : patterns.join(' '));
}

std::optional<std::size_t> TypeOfName(const QString& path, const std::vector<FileType>& types) {
    for (std::size_t i = 0; i < types.size(); ++i)
        for (const QString& suffix : types[i].suffixes)
            if (path.endsWith("." + suffix, Qt::CaseInsensitive)) return i;
    return std::nullopt;
}

}  // namespace quavix
