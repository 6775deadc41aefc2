/// @brief The main window: the workspace, the single-instance rule, the skin, and mounting meters.
#pragma once

#include "capture/pacing_timer.h"
#include "device/device_list.h"
#include "ui/prompter.h"
#include "shell/single_instance.h"

#include <QMainWindow>

#include <memory>

class QTimer;

namespace quavix {

class ColourReportExport;
class FlickerWorkspace;
class MountTargetChooser;
class ReportExport;

/// Runs on the user-interface thread. It meets the monitor thread only through the device list
/// (Changed, Count, the records), and the capture worker only through the
/// workspace's StopCapture.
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

    /// Takes the single-instance lock; false when another instance holds it, in which case the
    /// application is asked to end.
    bool TakeInstanceLock();
    /// Switches to the skin "Cold".
    void ApplySkin();
    /// Once a second: keeps the mounted meter in the list, redraws the tree and mounts a meter
    /// when the list changed.
    void MountTimerTick();
    /// Mounts the meter chosen automatically or the one selected in the tree.
    void MountDevice(bool autoConnection);
    void UnmountDevice();

    FlickerWorkspace* workspace;
    std::shared_ptr<DeviceRecord> mountedDevice() const { return mountedDevice_; }
    int mountedSlot() const { return mountedSlot_; }
    ReportExport& reportExport() { return *reportExport_; }
    ColourReportExport& colourReportExport() { return *colourReportExport_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Listed(const DeviceRecord& record);

    DeviceList& devices_;
    Options options_;
    std::unique_ptr<SingleInstanceLock> instanceLock_;
    std::shared_ptr<DeviceRecord> mountedDevice_;
    int mountedSlot_ = -1;
    std::unique_ptr<MountTargetChooser> mountChooser_;
    std::unique_ptr<ReportExport> reportExport_;
    std::unique_ptr<ColourReportExport> colourReportExport_;
    bool formReady_ = false;
    bool mounting_ = false;
    QTimer* mountTimer;
};

}  // namespace quavix
