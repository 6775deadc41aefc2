/// @brief The unsaved measurement written away when the program meets an error it did not expect.
#include "shell/recovery_file.h"

#include "analysis/measurement_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace quavix {

QString RecoveryFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    return (state.isEmpty() ? QDir::homePath() + "/.local/state" : state) + "/quavix";
}

RecoveryResult WriteRecoveryFile(const CurrentMeasurement& measurement) {
    const QString folder = RecoveryFolder();
    if (!QDir().mkpath(folder)) return {QString(), "the folder " + folder + " cannot be made"};
    const QString name = "recovered-" + QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss") + ".xls";
    QString path = QDir(folder).filePath(name);
    // Two failures within a second each keep their own file.
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QString(name).replace(".xls", QString("-%1.xls").arg(n)));
    const SaveResult saved = SaveMeasurementFile(measurement, QFile::encodeName(path).toStdString());
    if (!saved) return {QString(), QString::fromLocal8Bit(saved.problem.c_str())};
    return {path, QString()};
}

}  // namespace quavix
