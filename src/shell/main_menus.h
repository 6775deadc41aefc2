/// @brief The menu bar: File, Measure, View and Help, built from the workspace's actions.
#pragma once

#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;

namespace quavix {

struct WorkspaceActions;

/// The menus hold the workspace's own actions, so a menu entry, its button and its shortcut are
/// one command with one enabled state. The window's own commands (Quit, Open Recent, About,
/// Keyboard Shortcuts) are made here.
class MainMenus {
public:
    /// What the window's own commands do.
    struct Commands {
        std::function<void(const QString& file)> openRecent;
        std::function<void()> quit;
        std::function<void()> about;
        std::function<void()> shortcuts;
    };

    MainMenus(QMainWindow& window, WorkspaceActions& actions, Commands commands);

    /// "Open Recent": the files of the user settings, the latest first, then "Clear List".
    /// Rebuilt each time it opens.
    QMenu* recentMenu;
    QAction* quitAction;

    /// Every command with a shortcut, for the Keyboard Shortcuts box, as an HTML table.
    static QString ShortcutTable(const QMainWindow& window);

private:
    void FillRecentMenu();

    Commands commands_;
};

}  // namespace quavix
