/// @brief The menu bar: File, Measure, View and Help, built from the workspace's actions.
#include "shell/main_menus.h"

#include "ui/user_settings.h"
#include "workspace/workspace_actions.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace quavix {

namespace {

// Makes an action owned by the window and named for lookup by object name; because the window is
// the context, its trigger runs `run` only while the window lives.
QAction* WindowCommand(QMainWindow& window, const char* name, const QString& text, std::function<void()> run) {
    auto* action = new QAction(text, &window);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, &window, std::move(run));
    return action;
}

}  // namespace

MainMenus::MainMenus(QMainWindow& window, WorkspaceActions& a, Commands commands) : commands_(std::move(commands)) {
    QMenuBar* bar = window.menuBar();

    QMenu* file = bar->addMenu("&File");
    file->addAction(a.open);
    recentMenu = file->addMenu("Open &Recent");
    recentMenu->setObjectName("recentMenu");
    // A run that holds the meter refuses loads: so do the recent files.
    QObject::connect(a.open, &QAction::changed, recentMenu,
                     [this, open = a.open] { recentMenu->setEnabled(open->isEnabled()); });
    // The list is rebuilt whenever the menu is about to open, so files added to or cleared from
    // the user settings since the last opening show up.
    QObject::connect(recentMenu, &QMenu::aboutToShow, recentMenu, [this] { FillRecentMenu(); });
    // Filled once here too, so the menu holds its entries and Clear List's state before it is
    // first opened.
    FillRecentMenu();
    file->addSeparator();
    file->addAction(a.saveAs);
    file->addAction(a.exportReport);
    file->addSeparator();
    // Quitting goes through the caller's command, so what Quit does is decided by whoever made the
    // menus.
    quitAction = WindowCommand(window, "quitAction", "&Quit", [this] { commands_.quit(); });
    quitAction->setShortcut(Qt::CTRL | Qt::Key_Q);  // not every platform names a standard key for it
    file->addAction(quitAction);

    QMenu* measure = bar->addMenu("&Measure");
    measure->addAction(a.startStop);
    measure->addSeparator();
    measure->addAction(a.darkCalibration);
    measure->addAction(a.readIlluminance);
    measure->addSeparator();
    measure->addAction(a.pstLmCapture);
    measure->addAction(a.cancelPstLm);
    measure->addSeparator();
    QMenu* series = measure->addMenu("S&eries");
    series->setObjectName("seriesMenu");
    series->addAction(a.recordSeries);
    series->addAction(a.addToSeries);
    series->addSeparator();
    series->addAction(a.exportSeries);
    series->addAction(a.clearSeries);

    QMenu* view = bar->addMenu("&View");
    view->addAction(a.showTimeWave);
    view->addSeparator();
    view->addAction(a.showSpectrum);
    view->addAction(a.showJeita);
    view->addAction(a.showFrequencyList);
    view->addAction(a.logFrequencyAxis);
    view->addSeparator();
    view->addAction(a.chooseFigures);

    QMenu* help = bar->addMenu("&Help");
    help->addAction(WindowCommand(window, "shortcutsAction", "&Keyboard Shortcuts", [this] { commands_.shortcuts(); }));
    help->addAction(WindowCommand(window, "aboutAction", "&About Quavix", [this] { commands_.about(); }));
}

void MainMenus::FillRecentMenu() {
    // Clearing first keeps entries from piling up across openings; the old entries go with their
    // connections.
    recentMenu->clear();
    const QStringList files = UserSettings().RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        // "&1 lamp.xls": the first eight get a number key.
        QAction* entry = recentMenu->addAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        entry->setToolTip(path);
        entry->setStatusTip(path);
        // The path is captured by value, so each entry keeps the file it showed even if the
        // settings list changes later.
        QObject::connect(entry, &QAction::triggered, recentMenu, [this, path] { commands_.openRecent(path); });
    }
    recentMenu->addSeparator();
    QAction* clear = recentMenu->addAction("&Clear List");
    // Only the settings are emptied; the menu shows the empty list the next time it opens, when it
    // is rebuilt.
    QObject::connect(clear, &QAction::triggered, recentMenu, [] { UserSettings().ClearRecentFiles(); });
    // With no recent files the menu holds just the separator and a disabled Clear List.
    clear->setEnabled(!files.isEmpty());
}

QString MainMenus::ShortcutTable(const QMainWindow& window) {
    QString rows;
    // findChildren searches recursively, so the actions of submenus such as Series and Open Recent
    // are listed too.
    for (const QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
        for (const QAction* action : menu->actions()) {
            if (action->shortcuts().isEmpty()) continue;
            QStringList keys;
            // NativeText spells keys as the platform does, e.g. Ctrl+Q, and several shortcuts for
            // one action are joined with "or".
            for (const QKeySequence& key : action->shortcuts()) keys << key.toString(QKeySequence::NativeText);
            rows += QString("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;%2</td></tr>")
                        .arg(keys.join(" or ").toHtmlEscaped(), action->text().remove('&').toHtmlEscaped());
        }
    }
    return "<table>" + rows + "</table>";
}

}  // namespace quavix
