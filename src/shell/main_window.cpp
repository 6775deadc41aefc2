/// @brief The main window: the workspace, the single-instance rule, the skin, and mounting meters.
#include "shell/main_window.h"

#include "device/view/device_status_view.h"
#include "device/view/mount_target_chooser.h"
#include "reports/colour_report_export.h"
#include "reports/report_export.h"
#include "ui/skin.h"
#include "workspace/colour_tab.h"
#include "workspace/flicker_workspace.h"
#include "workspace/pstlm_tab.h"
#include "workspace/measurement_exchange.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace quavix {

namespace {

constexpr int kMonitorIntervalMs = 300;
constexpr int kTimerMs = 1000;
// The bridge serial that is never mounted automatically when it is the only meter.
constexpr const char* kReservedBridgeSerial = "qvx_at001n";
constexpr int kFixturePlace = 1;

}  // namespace

MainWindow::MainWindow(DeviceList& devices, Prompter& prompter, std::unique_ptr<PacingTimer> capturePacer, Options options,
               QWidget* parent)
    : QMainWindow(parent), devices_(devices), options_(std::move(options)) {
    devices_.Start(options_.startMonitor, kMonitorIntervalMs);
    setMinimumSize(1024, 736);
    resize(1024, 736);
    setWindowTitle("Lumenkit Quavix");
    workspace = new FlickerWorkspace("Lumenkit Quavix 1.0.3.2", devices_, prompter, std::move(capturePacer), this);
    workspace->mountRequested = [this](bool autoConnection) { MountDevice(autoConnection); };
    mountChooser_ = std::make_unique<MountTargetChooser>(*workspace->deviceStatus->tree(),
                                             workspace->deviceStatus->deviceItems());
    setCentralWidget(workspace);
    // Both export buttons of the workspace lead to the report.
    reportExport_ = std::make_unique<ReportExport>(*workspace, prompter, ReportPictureFolder(ReportPictureFolder::DefaultPath()), this);
    for (QPushButton* button : {workspace->exportButton, workspace->reportButton})
        connect(button, &QPushButton::clicked, this, [this] { reportExport_->Export(); });
    colourReportExport_ = std::make_unique<ColourReportExport>(workspace->colourTab(), prompter,
                                                               ReportPictureFolder(ReportPictureFolder::DefaultPath()), this);
    connect(workspace->colourTab().reportButton, &QPushButton::clicked, this, [this] { colourReportExport_->Export(); });
    mountTimer = new QTimer(this);
    mountTimer->setInterval(kTimerMs);
    connect(mountTimer, &QTimer::timeout, this, [this] { MountTimerTick(); });
    mountTimer->start();
}

MainWindow::~MainWindow() = default;

bool MainWindow::TakeInstanceLock() {
    instanceLock_ = SingleInstanceLock::Acquire("CorvidPosAP");
    if (!instanceLock_) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    formReady_ = true;
    return instanceLock_ != nullptr;
}

void MainWindow::ApplySkin() { ActivateSkin(options_.skinFolder, "Cold"); }

void MainWindow::showEvent(QShowEvent* event) {
    ApplySkin();
    QMainWindow::showEvent(event);
    // The file named on the command line is loaded once, with the window on the screen to show
    // what the load has to say; the View tab then shows its figures.
    if (options_.openFile.isEmpty()) return;
    QTimer::singleShot(0, this, [this, file = std::exchange(options_.openFile, {})] {
        if (workspace->measurementExchange().Load(file)) workspace->controlPages->setCurrentIndex(0);
    });
}

bool MainWindow::Listed(const DeviceRecord& record) {
    for (auto r = devices_.Head(); r; r = devices_.Next(*r))
        if (r.get() == &record) return true;
    return false;
}

void MainWindow::MountTimerTick() {
    // A mount's prompts run the event loop: the tick waits until the mount is over.
    if (!formReady_ || mounting_ || workspace->attaching()) return;
    // A mounted meter that has left the list is let go at once, whatever else is attached.
    if (mountedDevice_ && !Listed(*mountedDevice_)) UnmountDevice();
    if (!devices_.Changed()) return;
    workspace->deviceStatus->RefreshList();
    const int count = devices_.Count();
    if (count == 0) {
        if (mountedDevice_) UnmountDevice();
    } else if (!mountedDevice_) {
        if (count >= 2) workspace->deviceStatus->RefreshGrouped();
        MountDevice(workspace->autoConnectionCheck->isChecked());
    }
}

void MainWindow::MountDevice(bool autoConnection) {
    if (mounting_) return;
    const int count = devices_.Count();
    if (mountedDevice_) UnmountDevice();
    std::shared_ptr<DeviceRecord> target;
    if (!autoConnection)
        target = workspace->deviceStatus->SelectedDevice();
    else if (count == 1)
        target = devices_.FindOther(kReservedBridgeSerial);
    else
        target = mountChooser_->FindMountTarget(kFixturePlace);
    if (!target) return;
    mountedDevice_ = target;
    mountedSlot_ = devices_.SlotForSerial(target->bridgeSerial);
    mounting_ = true;
    workspace->AttachDevice(target, mountedSlot_);
    mounting_ = false;
    // The attach may have asked the user, and the meter may have left meanwhile.
    if (target->closing || !Listed(*target)) return UnmountDevice();
    workspace->deviceNameLabel->setText("Dev : " + QString::fromStdString(target->meterSerial));
    if (options_.startOnMount && !workspace->capturing()) {
        workspace->controlPages->setCurrentIndex(0);
        workspace->StartStopClicked();
    }
}

void MainWindow::UnmountDevice() {
    if (!mountedDevice_) return;
    mountedDevice_.reset();
    // The workspace stops the capture worker and waits for it before the slot goes.
    workspace->AttachDevice(nullptr, -1);
    devices_.ReleaseSlot(mountedSlot_);
    mountedSlot_ = -1;
    workspace->deviceNameLabel->setText("Dev : ");
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Shut-down order: a PstLM run and the capture series first (their captures are cancelled;
    // at most 20 s for the series), then the device list (the monitor ends, every meter is
    // closed and what runs on it cancelled).
    mountTimer->stop();
    workspace->pstLmTab().Close();
    workspace->StopCapture();
    devices_.Stop();
    event->accept();
}

}  // namespace quavix
