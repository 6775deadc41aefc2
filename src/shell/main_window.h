/// @brief The main window: the workspace, its menus and status bar, and mounting meters.
#pragma once

#include "capture/pacing_timer.h"
#include "device/device_list.h"
#include "ui/prompter.h"

#include <QMainWindow>

#include <memory>

class QTimer;

namespace quavix {

class ColourReportExport;
class FlickerWorkspace;
class MainMenus;
class MountTargetChooser;
class ReportExport;
class StatusLine;

/// Runs on the user-interface thread. It meets the monitor thread only through the device list
/// (Changed, Count, the records), and the capture worker only through the
/// workspace's StopCapture. The device list's monitor is started by the constructor: the program
/// makes the window only once it knows that it is the only copy running.
class MainWindow : public QMainWindow {
public:
    struct Options {
        bool startMonitor = true;  ///< false: the device list is polled by hand (tests)
        QString skinFolder;        ///< where the skin "Cold" lies
        bool startOnMount = false; ///< start continuous capture as soon as a meter is mounted
        QString openFile;          ///< a data file or workbook to load once the window is shown
    };

    MainWindow(DeviceList& devices, Prompter& prompter, std::unique_ptr<PacingTimer> capturePacer, Options options,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Switches to the skin "Cold".
    void ApplySkin();
    /// Once a second: lets go of a mounted meter that has left the list (saying that it was
    /// lost), redraws the tree and mounts a meter when the list changed.
    void MountTimerTick();
    /// Mounts the meter chosen automatically or the one selected in the tree. When there is none
    /// to mount, the meter mounted before stays, and without auto connection the user is told
    /// to select one.
    void MountDevice(bool autoConnection);
    void UnmountDevice();

    /// Loads a file the user gave (drop, recent file, command line, another copy) and shows the
    /// View tab's figures.
    bool OpenFile(const QString& path);
    /// What a later copy of the program asked: come to the front, and open `file` unless empty.
    void ActivateFor(const QString& file);
    /// An exception escaped an event handler: the user is told, the program goes on, and an
    /// unsaved measurement on show is written to a recovery file, whose place is named.
    void ReportEscapedException(const QString& what);

    FlickerWorkspace* workspace;
    std::shared_ptr<DeviceRecord> mountedDevice() const { return mountedDevice_; }
    int mountedSlot() const { return mountedSlot_; }
    ReportExport& reportExport() { return *reportExport_; }
    MainMenus& menus() { return *menus_; }
    StatusLine& statusLine() { return *statusLine_; }
    ColourReportExport& colourReportExport() { return *colourReportExport_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Listed(const DeviceRecord& record);
    /// The title and the status bar for the workspace's state now.
    void ShowState();
    /// The size and place of the last run, or the middle of the screen the first time.
    void PlaceWindow();

    DeviceList& devices_;
    Prompter& prompter_;
    Options options_;
    std::shared_ptr<DeviceRecord> mountedDevice_;
    int mountedSlot_ = -1;
    std::unique_ptr<MountTargetChooser> mountChooser_;
    std::unique_ptr<ReportExport> reportExport_;
    std::unique_ptr<MainMenus> menus_;
    std::unique_ptr<StatusLine> statusLine_;
    std::unique_ptr<ColourReportExport> colourReportExport_;
    bool mounting_ = false;
    QTimer* mountTimer;
    QTimer* geometryTimer_;  // writes the geometry once the user has stopped moving the window
};

}  // namespace quavix
