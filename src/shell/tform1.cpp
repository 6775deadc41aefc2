/// @brief The main window: the workspace, the single-instance rule, the skin, and mounting meters.
#include "shell/tform1.h"

#include "device/view/tfr_sp_list_view.h"
#include "device/view/tsp_exp_dev_mgr.h"
#include "shell/skin.h"
#include "workspace/tf_flicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace quavix {

namespace {

// The monitor polls the devices every 300 ms, but Timer1Timer only looks at the list's changes
// once per kTimerMs.
constexpr int kMonitorIntervalMs = 300;
constexpr int kTimerMs = 1000;
// The bridge serial that is never mounted automatically when it is the only meter.
constexpr const char* kReservedBridgeSerial = "qvx_at001n";
// Passed to FindMountTarget, which picks the meter when more than one is listed.
constexpr int kFixturePlace = 1;

}  // namespace

// Timer1 ticks from construction, but Timer1Timer does nothing until FormCreate sets formReady_.
TForm1::TForm1(DeviceList& devices, Prompter& prompter, std::unique_ptr<PacingTimer> capturePacer, Options options,
               QWidget* parent)
    : QMainWindow(parent), devices_(devices), options_(std::move(options)) {
    devices_.DevListStart(options_.startMonitor, kMonitorIntervalMs);
    setMinimumSize(1024, 736);
    resize(1024, 736);
    setWindowTitle("Lumenkit Quavix");
    flickerFrame = new TfFlicker("Lumenkit Quavix 1.0.3.2", devices_, prompter, std::move(capturePacer), this);
    // A mount asked for from the workspace takes the same MountDevice path as one started by the
    // timer.
    flickerFrame->mountRequested = [this](bool autoConnection) { MountDevice(autoConnection); };
    // devMgr_ works over the workspace's tree and items, so it can only be built after
    // flickerFrame.
    devMgr_ = std::make_unique<TSpExpDevMgr>(*flickerFrame->frSpListView1->TreeView1(),
                                             flickerFrame->frSpListView1->deviceItems());
    setCentralWidget(flickerFrame);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kTimerMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

TForm1::~TForm1() = default;

// formReady_ is set even when the lock fails. The quit is queued with a zero delay, so it takes
// effect once the event loop runs, not inside FormCreate.
bool TForm1::FormCreate() {
    instanceMutex_ = SingleInstanceLock::Acquire("CorvidPosAP");
    if (!instanceMutex_) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    formReady_ = true;
    return instanceMutex_ != nullptr;
}

void TForm1::FormShow() { ActivateSkin(options_.skinFolder, "Cold"); }

void TForm1::showEvent(QShowEvent* event) {
    FormShow();
    QMainWindow::showEvent(event);
}

// Records are matched by address, walking the whole list on each call. A record replaced by a new
// one for the same meter counts as gone.
bool TForm1::Listed(const DeviceRecord& record) {
    for (auto r = devices_.DevListHead(); r; r = devices_.DevListNext(*r))
        if (r.get() == &record) return true;
    return false;
}

// The vanished-meter check comes before the change test, so it runs on every tick. When the list
// has not changed, nothing is mounted even if no meter is. For example, with a change and 3 meters
// but none mounted, the tree is regrouped and MountDevice runs with the tick box's state.
void TForm1::Timer1Timer() {
    if (!formReady_) return;
    // A mounted meter that has left the list is let go at once, whatever else is attached.
    if (mountedDevice_ && !Listed(*mountedDevice_)) UnmountDevice();
    if (!devices_.DevListChanged()) return;
    flickerFrame->frSpListView1->RefreshList();
    const int count = devices_.DevListCount();
    if (count == 0) {
        if (mountedDevice_) UnmountDevice();
    } else if (!mountedDevice_) {
        if (count >= 2) flickerFrame->frSpListView1->RefreshGrouped();
        MountDevice(flickerFrame->chkAutoConnection->isChecked());
    }
}

// The mounted meter is let go first, so a search that finds no target leaves none mounted. Without
// autoConnection the tree's selection is used; with it, one listed meter goes through DevFindOther
// and more than one through devMgr_.
void TForm1::MountDevice(bool autoConnection) {
    const int count = devices_.DevListCount();
    if (mountedDevice_) UnmountDevice();
    std::shared_ptr<DeviceRecord> target;
    if (!autoConnection)
        target = flickerFrame->frSpListView1->SelectedDevice();
    else if (count == 1)
        target = devices_.DevFindOther(kReservedBridgeSerial);
    else
        target = devMgr_->FindMountTarget(kFixturePlace);
    if (!target) return;
    mountedDevice_ = target;
    // The slot is looked up by bridge serial; UnmountDevice hands back this same slot.
    mountedSlot_ = devices_.DevSlotForSerial(target->bridgeSerial);
    flickerFrame->AttachDevice(target, mountedSlot_);
    flickerFrame->lblDevName->setText("Dev : " + QString::fromStdString(target->meterSerial));
    // Capture is started only when not already running, after switching the page control to its
    // first page.
    if (options_.startOnMount && !flickerFrame->capturing()) {
        flickerFrame->sPageControl1->setCurrentIndex(0);
        flickerFrame->sbtnCaptureClick();
    }
}

// After this, the workspace holds no record and slot -1, the same state mountedSlot_ starts with.
void TForm1::UnmountDevice() {
    if (!mountedDevice_) return;
    mountedDevice_.reset();
    devices_.DevSlotRelease(mountedSlot_);
    mountedSlot_ = -1;
    flickerFrame->AttachDevice(nullptr, -1);
    flickerFrame->lblDevName->setText("Dev : ");
}

// Stopping the timer first keeps a tick from mounting a meter while the capture and device list
// are being shut down.
void TForm1::closeEvent(QCloseEvent* event) {
    // Shut-down order: the capture series first (the worker may be inside a capture), then the
    // device list (the monitor ends, every meter is closed).
    Timer1->stop();
    flickerFrame->StopCapture();
    devices_.DevListStop();
    event->accept();
}

}  // namespace quavix
