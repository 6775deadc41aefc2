/// @brief The folder of the report's pictures: the shipped artwork and the charts of the last export.
#include "reports/report_picture_folder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>

namespace quavix {

namespace {

// The resource prefix of the shipped artwork; a file name is appended to it to read the original
// copy.
const QString kArtworkResource = ":/report/";

}  // namespace

QString ReportPictureFolder::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/quavix/ReportImg";
}

QString ReportPictureFolder::FilePath(const QString& fileName) const { return QDir(path_).filePath(fileName); }

bool ReportPictureFolder::Prepare(QString& error) const {
    if (!QDir().mkpath(path_)) {
        error = QString("Cannot create the folder \"%1\".").arg(path_);
        return false;
    }
    // Only missing files are restored, so a picture the user put in place is kept; an unreadable
    // one is replaced later, by Load.
    for (const QString& name : kArtworkFiles)
        if (!QFile::exists(FilePath(name)) && !Restore(name, error)) return false;
    return true;
}

bool ReportPictureFolder::Restore(const QString& fileName, QString& error) const {
    const QString target = FilePath(fileName);
    QFile source(kArtworkResource + fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // copy leaves no partial picture.
    QSaveFile file(target);
    // The folder is made again in case it was removed after Prepare; comparing the written count
    // with the source size catches a short write.
    if (source.open(QIODevice::ReadOnly) && QDir().mkpath(path_) && file.open(QIODevice::WriteOnly) &&
        file.write(source.readAll()) == source.size() && file.commit())
        return true;
    error = QString("Cannot write file \"%1\". %2").arg(target, file.errorString());
    return false;
}

std::optional<QImage> ReportPictureFolder::Load(const QString& fileName, QString& error) const {
    QImageReader reader(FilePath(fileName));
    QImage image = reader.read();
    // Only artwork is restored, overwriting an unreadable user picture with the shipped one; a
    // chart that cannot be read is reported as it stands.
    if (image.isNull() && kArtworkFiles.contains(fileName) && Restore(fileName, error))
        image = QImageReader(FilePath(fileName)).read();
    if (image.isNull()) {
        // This message replaces any that Restore wrote, and it quotes the first reader's error.
        error = QString("Cannot open file \"%1\". %2").arg(FilePath(fileName), reader.errorString());
        return std::nullopt;
    }
    return image;
}

bool ReportPictureFolder::LoadAll(const QStringList& fileNames, ReportPictures& pictures, QString& error) const {
    for (const QString& file : fileNames) {
        auto picture = Load(file, error);
        if (!picture) return false;
        // Pictures loaded before a failure stay in `pictures`.
        pictures[file] = std::move(*picture);
    }
    return true;
}

}  // namespace quavix
