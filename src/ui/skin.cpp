/// @brief The program's look: a style sheet from the skin folder beside the program.
#include "ui/skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace quavix {

bool ActivateSkin(const QString& folder, const QString& name) {
    QFile sheet(QDir(folder).filePath(name + ".qss"));
    if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}

}  // namespace quavix
