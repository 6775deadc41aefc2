/// @brief The main window: the workspace, its menus and status bar, and mounting meters.
#include "shell/main_window.h"

#include "device/view/device_status_view.h"
#include "device/view/mount_target_chooser.h"
#include "reports/colour_report_export.h"
#include "reports/report_export.h"
#include "series/series_table.h"
#include "shell/main_menus.h"
#include "shell/recovery_file.h"
#include "shell/status_line.h"
#include "shell/window_title.h"
#include "ui/skin.h"
#include "ui/user_settings.h"
#include "workspace/colour_tab.h"
#include "workspace/flicker_workspace.h"
#include "workspace/measurement_exchange.h"
#include "workspace/meter_messages.h"
#include "workspace/pstlm_tab.h"
#include "workspace/series_panel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

namespace quavix {

namespace {

constexpr int kMonitorIntervalMs = 300;
constexpr int kTimerMs = 1000;
constexpr int kGeometryDelayMs = 500;
constexpr int kPassingMessageMs = 10000;
// The bridge serial that is never mounted automatically when it is the only meter.
constexpr const char* kReservedBridgeSerial = "qvx_at001n";
constexpr int kFixturePlace = 1;

// The one local file a drag brings, or none.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile()) return QString();
    return data->urls().front().toLocalFile();
}

}  // namespace

MainWindow::MainWindow(DeviceList& devices, Prompter& prompter, std::unique_ptr<PacingTimer> capturePacer, Options options,
               QWidget* parent)
    : QMainWindow(parent), devices_(devices), prompter_(prompter), options_(std::move(options)) {
    devices_.Start(options_.startMonitor, kMonitorIntervalMs);
    setMinimumSize(1024, 736);
    resize(1024, 736);
    setAcceptDrops(true);
    workspace = new FlickerWorkspace("Lumenkit Quavix 1.0.3.2", devices_, prompter, std::move(capturePacer), this);
    workspace->mountRequested = [this](bool autoConnection) { MountDevice(autoConnection); };
    mountChooser_ = std::make_unique<MountTargetChooser>(*workspace->deviceStatus->tree(),
                                             workspace->deviceStatus->deviceItems());
    setCentralWidget(workspace);
    // Both export buttons of the workspace lead to the report, through its one action.
    reportExport_ = std::make_unique<ReportExport>(*workspace, prompter, ReportPictureFolder(ReportPictureFolder::DefaultPath()), this);
    connect(workspace->actions().exportReport, &QAction::triggered, this, [this] { reportExport_->Export(); });
    menus_ = std::make_unique<MainMenus>(
        *this, workspace->actions(),
        MainMenus::Commands{
            .openRecent = [this](const QString& file) { OpenFile(file); },
            .quit = [this] { close(); },
            .about =
                [this] {
                    prompter_.ShowInformation(
                        "About Quavix",
                        QString("<h3>Quavix %1</h3><p>Flicker measurement with a USB light meter.</p>"
                                "<p><a href=\"https://quavix.example.org\" style=\"color: %2\">"
                                "quavix.example.org</a></p>"
                                "<p>Licensed under the GNU General Public License, version 3 or later.</p>")
                            .arg(QApplication::applicationVersion(), kLinkColour));
                },
            .shortcuts = [this] { prompter_.ShowInformation("Keyboard Shortcuts", MainMenus::ShortcutTable(*this)); }});
    statusLine_ = std::make_unique<StatusLine>(*statusBar(), *workspace);
    workspace->stateChanged = [this] { ShowState(); };
    workspace->statusMessage = [this](const QString& text) { statusBar()->showMessage(text, kPassingMessageMs); };
    ShowState();
    colourReportExport_ = std::make_unique<ColourReportExport>(workspace->colourTab(), prompter,
                                                               ReportPictureFolder(ReportPictureFolder::DefaultPath()), this);
    connect(workspace->colourTab().reportButton, &QPushButton::clicked, this, [this] { colourReportExport_->Export(); });
    mountTimer = new QTimer(this);
    mountTimer->setInterval(kTimerMs);
    connect(mountTimer, &QTimer::timeout, this, [this] { MountTimerTick(); });
    mountTimer->start();
    geometryTimer_ = new QTimer(this);
    geometryTimer_->setSingleShot(true);
    geometryTimer_->setInterval(kGeometryDelayMs);
    connect(geometryTimer_, &QTimer::timeout, this, [this] { UserSettings().SetWindowGeometry(saveGeometry()); });
    PlaceWindow();
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Space starts and stops the capture, except where it means something of its own: a focused
    // button or check box is pressed with it, a list opens with it (an edit takes it as text
    // without being asked).
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier &&
        (qobject_cast<QAbstractButton*>(watched) || qobject_cast<QComboBox*>(watched) ||
         qobject_cast<QAbstractItemView*>(watched)))
        event->accept();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::PlaceWindow() {
    if (restoreGeometry(UserSettings().WindowGeometry())) return;
    if (const QScreen* shown = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), shown->availableGeometry()));
}

void MainWindow::ApplySkin() { ActivateSkin(options_.skinFolder, "Cold"); }

void MainWindow::ShowState() {
    const auto& meter = workspace->device();
    setWindowTitle(WindowTitle(workspace->shown(), workspace->capturing() && meter ? MeterName(*meter) : QString()));
    statusLine_->Update();
}

void MainWindow::showEvent(QShowEvent* event) {
    ApplySkin();
    QMainWindow::showEvent(event);
    // The file named on the command line is loaded once, with the window on the screen to show
    // what the load has to say; the View tab then shows its figures.
    if (options_.openFile.isEmpty()) return;
    QTimer::singleShot(0, this, [this, file = std::exchange(options_.openFile, {})] { OpenFile(file); });
}

bool MainWindow::OpenFile(const QString& path) {
    if (!workspace->measurementExchange().Open(path)) return false;
    workspace->controlPages->setCurrentIndex(0);
    return true;
}

void MainWindow::ActivateFor(const QString& file) {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    if (!file.isEmpty()) OpenFile(file);
}

void MainWindow::ReportEscapedException(const QString& what) {
    QString text = "An internal error stopped the last action: " + what + ".\nQuavix goes on running.";
    const ShownMeasurement& shown = workspace->shown();
    if (shown.unsaved() && workspace->tank().analyser()) {
        const RecoveryResult written = WriteRecoveryFile(workspace->tank());
        text += written.path.isEmpty() ? "\nThe unsaved measurement on show could not be written to a recovery file: " +
                                             written.problem + "."
                                       : "\nThe unsaved measurement on show has been written to " + written.path + ".";
    }
    prompter_.ShowError(text);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // The load may ask the user: not while the drag's source waits for the drop to end.
    QTimer::singleShot(0, this, [this, file] { OpenFile(file); });
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (isVisible()) geometryTimer_->start();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible()) geometryTimer_->start();
}

bool MainWindow::Listed(const DeviceRecord& record) {
    for (auto r = devices_.Head(); r; r = devices_.Next(*r))
        if (r.get() == &record) return true;
    return false;
}

void MainWindow::MountTimerTick() {
    // A mount's prompts run the event loop: the tick waits until the mount is over.
    if (mounting_ || workspace->attaching()) return;
    // A mounted meter that has left the list is let go at once, whatever else is attached, and
    // the user is told.
    if (mountedDevice_ && !Listed(*mountedDevice_)) {
        workspace->MeterLost(true);
        UnmountDevice();
    }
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
    std::shared_ptr<DeviceRecord> target;
    if (!autoConnection)
        target = workspace->deviceStatus->SelectedDevice();
    else if (count == 1)
        target = devices_.FindOther(kReservedBridgeSerial);
    else
        target = mountChooser_->FindMountTarget(kFixturePlace);
    // Without a target the meter mounted now stays mounted, and its capture goes on.
    if (!target) {
        if (!autoConnection)
            statusBar()->showMessage("Select a meter in the Device Status list, then press Mount.", kPassingMessageMs);
        return;
    }
    if (mountedDevice_) UnmountDevice();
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
    ShowState();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A PstLM run is three minutes of the user's time: it is not thrown away unasked. The question
    // runs the event loop, so the run may have ended by the answer.
    if (workspace->pstLmTab().running() &&
        !prompter_.AskYesNo("Quit Quavix?", "A PstLM measurement is running (" + workspace->pstLmTab().StatusText() +
                                                "). Quitting now cancels it without a result. Quit anyway?")) {
        event->ignore();
        return;
    }
    // Nor are the rows of a series that have not been exported.
    const std::size_t rows = workspace->seriesPanel->table().size();
    if (!workspace->seriesPanel->table().exported() &&
        !prompter_.AskYesNo("Quit Quavix?", QString("The series has %1 that have not been exported. Quitting now "
                                                    "loses them. Quit anyway?")
                                                .arg(RowCountText(rows)))) {
        event->ignore();
        return;
    }
    UserSettings().SetWindowGeometry(saveGeometry());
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
