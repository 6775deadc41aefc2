/// @brief The per-user settings of the window: last folders, recent files, geometry, form texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

namespace quavix {

/// "quavix.conf" (INI) beside the configuration file qxcon.ini, which keeps its own format and
/// its own keys. Every change is written at once, so a program that ends abruptly loses none.
/// Without a known configuration folder nothing is kept and every value reads as its default.
/// Objects are cheap and may be made where they are needed; they all read and write one file.
class UserSettings {
public:
    static constexpr int kRecentFileCount = 8;

    UserSettings();
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    /// The file, or empty when there is none.
    QString path() const;

    /// The folder a dialog for `purpose` ("data", "report") last used; the home folder at first.
    QString Folder(const QString& purpose) const;
    /// Remembers the folder of `file` for `purpose`.
    void RememberFolderOf(const QString& purpose, const QString& file);

    /// The data files last opened or saved, the latest first, at most kRecentFileCount.
    QStringList RecentFiles() const;
    void AddRecentFile(const QString& file);
    void RemoveRecentFile(const QString& file);
    void ClearRecentFiles();

    QByteArray WindowGeometry() const;
    void SetWindowGeometry(const QByteArray& geometry);

    /// A remembered text (a form field), empty when none.
    QString Text(const QString& key) const;
    void SetText(const QString& key, const QString& text);

private:
    void Write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> store_;
};

}  // namespace quavix
