/// @brief The per-user settings of the window: last folders, recent files, geometry, form texts.
#include "ui/user_settings.h"

#include "config/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quavix {

// The store exists only when ConfigFilePath() gives a path, and quavix.conf is put in that path's
// folder. Without one, store_ stays null, every getter below returns its default and every setter
// does nothing.
UserSettings::UserSettings() {
    if (const auto config = ConfigFilePath())
        store_ = std::make_unique<QSettings>(QString::fromStdString((config->parent_path() / "quavix.conf").string()),
                                             QSettings::IniFormat);
}

UserSettings::~UserSettings() = default;

QString UserSettings::path() const { return store_ ? store_->fileName() : QString(); }

void UserSettings::Write(const QString& key, const QVariant& value) {
    // Write is the only way a setter changes the store, so it is the only place that needs the
    // null check and the sync.
    if (!store_) return;
    store_->setValue(key, value);
    store_->sync();
}

QString UserSettings::Folder(const QString& purpose) const {
    const QString folder = store_ ? store_->value("Folders/" + purpose).toString() : QString();
    // A remembered folder that has since gone, or is no longer a folder, falls back to the home
    // folder, just as a missing value does.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void UserSettings::RememberFolderOf(const QString& purpose, const QString& file) {
    Write("Folders/" + purpose, QFileInfo(file).absolutePath());
}

QStringList UserSettings::RecentFiles() const {
    // A list that is longer in the file, written by hand or by another object, is cut to the first
    // kRecentFileCount entries.
    return store_ ? store_->value("RecentFiles").toStringList().mid(0, kRecentFileCount) : QStringList();
}

void UserSettings::AddRecentFile(const QString& file) {
    QStringList files = RecentFiles();
    // The path is made absolute before removeAll, so a relative name and its absolute form count
    // as one entry. Adding a to [x, y, a] gives [a, x, y], and a ninth entry drops off the end.
    const QString path = QFileInfo(file).absoluteFilePath();
    files.removeAll(path);
    files.prepend(path);
    Write("RecentFiles", files.mid(0, kRecentFileCount));
}

void UserSettings::RemoveRecentFile(const QString& file) {
    QStringList files = RecentFiles();
    // The name is compared as given, without being made absolute, so only an exact match with a
    // stored path is removed.
    files.removeAll(file);
    Write("RecentFiles", files);
}

void UserSettings::ClearRecentFiles() { Write("RecentFiles", QStringList()); }

QByteArray UserSettings::WindowGeometry() const {
    return store_ ? store_->value("Window/geometry").toByteArray() : QByteArray();
}

void UserSettings::SetWindowGeometry(const QByteArray& geometry) { Write("Window/geometry", geometry); }

QString UserSettings::Text(const QString& key) const {
    return store_ ? store_->value("Texts/" + key).toString() : QString();
}

void UserSettings::SetText(const QString& key, const QString& text) { Write("Texts/" + key, text); }

}  // namespace quavix
