/// @brief The program's look: a style sheet from the skin folder.
#include "ui/skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace quavix {

QString SkinFolder(const QString& programFolder) {
    const QDir program(programFolder);
    if (program.exists("skin")) return program.filePath("skin");
    return QDir::cleanPath(program.filePath(QUAVIX_DATA_FROM_PROGRAM "/skin"));
}

bool ActivateSkin(const QString& folder, const QString& name) {
    QFile sheet(QDir(folder).filePath(name + ".qss"));
    if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    // The sheet names its pictures "skin:<file>", found beside it.
    QDir::setSearchPaths("skin", {folder});
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}

}  // namespace quavix
