/// @brief The main window: the workspace, the single-instance rule, the skin, and mounting meters.
#pragma once

#include "capture/pacing_timer.h"
#include "device/device_list.h"
#include "shell/prompter.h"
#include "shell/single_instance.h"

#include <QMainWindow>

#include <memory>

class QTimer;

namespace quavix {

class TfFlicker;
class TSpExpDevMgr;

/// Runs on the user-interface thread. It meets the monitor thread only through the device list
/// (DevListChanged, DevListCount, the records), and the capture worker only through the
/// workspace's StopCapture.
class TForm1 : public QMainWindow {
public:
    struct Options {
        bool startMonitor = true;  ///< false: the device list is polled by hand (tests)
        QString skinFolder;        ///< where the skin "Cold" lies
        bool startOnMount = false; ///< start continuous capture as soon as a meter is mounted
    };

    TForm1(DeviceList& devices, Prompter& prompter, std::unique_ptr<PacingTimer> capturePacer, Options options,
           QWidget* parent = nullptr);
    ~TForm1() override;

    /// Takes the single-instance lock; false when another instance holds it, in which case the
    /// application is asked to end.
    bool FormCreate();
    /// Switches to the skin "Cold".
    void FormShow();
    /// Once a second: keeps the mounted meter in the list, redraws the tree and mounts a meter
    /// when the list changed.
    void Timer1Timer();
    /// Mounts the meter chosen automatically or the one selected in the tree.
    void MountDevice(bool autoConnection);
    void UnmountDevice();

    TfFlicker* flickerFrame;
    std::shared_ptr<DeviceRecord> mountedDevice() const { return mountedDevice_; }
    int mountedSlot() const { return mountedSlot_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Listed(const DeviceRecord& record);

    DeviceList& devices_;
    Options options_;
    std::unique_ptr<SingleInstanceLock> instanceMutex_;
    std::shared_ptr<DeviceRecord> mountedDevice_;
    int mountedSlot_ = -1;
    std::unique_ptr<TSpExpDevMgr> devMgr_;
    bool formReady_ = false;
    QTimer* Timer1;
};

}  // namespace quavix
