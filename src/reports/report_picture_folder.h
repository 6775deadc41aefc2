/// @brief The folder of the report's pictures: the shipped artwork and the charts of the last export.
#pragma once

#include "reports/report_sheet.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace quavix {

/// File names of the artwork (shipped in the program's resources) and of the three charts.
inline const QStringList kArtworkFiles = {"Logo_Co.bmp", "Box_info.bmp", "Box_para.bmp", "Dot_square.bmp",
                                          "Box_feature.bmp"};
inline const QString kTimeWaveChartFile = "Chart_TimeDomain.bmp";
inline const QString kSpectrumChartFile = "Chart_FFT.bmp";
inline const QString kJeitaChartFile = "Chart_Jeita.bmp";

/// A per-user folder, so that a user can put their own logo (or boxes) in place of the shipped
/// ones: a picture found there is used as it is.
class ReportPictureFolder {
public:
    explicit ReportPictureFolder(QString path) : path_(std::move(path)) {}
    /// $XDG_DATA_HOME/quavix/ReportImg (by default ~/.local/share/quavix/ReportImg).
    static QString DefaultPath();

    const QString& path() const { return path_; }
    QString FilePath(const QString& fileName) const;

    /// Creates the folder and copies in every artwork file it lacks. False, with the reason in
    /// `error`, when that fails.
    bool Prepare(QString& error) const;
    /// A picture of the folder. An artwork file that is missing or unreadable is written anew
    /// from the resources first. None, with a message naming the file in `error`, when the
    /// picture cannot be had.
    std::optional<QImage> Load(const QString& fileName, QString& error) const;
    /// Every picture of `fileNames` into `pictures` by Load; false, with the message of the first
    /// that cannot be had, when one fails.
    bool LoadAll(const QStringList& fileNames, ReportPictures& pictures, QString& error) const;

private:
    bool Restore(const QString& fileName, QString& error) const;

    QString path_;
};

}  // namespace quavix
