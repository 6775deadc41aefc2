/// @brief The status bar: the meter, what the program is doing, and a PstLM run's progress.
#include "shell/status_line.h"

#include "workspace/flicker_workspace.h"
#include "workspace/meter_messages.h"
#include "workspace/pstlm_tab.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace quavix {

// The four widgets are made without a parent; addPermanentWidget reparents each into `bar`, which
// then owns them. Permanent widgets line up left to right in the order added, so the meter name
// ends up rightmost.
StatusLine::StatusLine(QStatusBar& bar, FlickerWorkspace& workspace)
    : meterLabel(new QLabel),
      stateLabel(new QLabel),
      pstLmProgress(new QProgressBar),
      cancelButton(new QToolButton),
      workspace_(workspace) {
    meterLabel->setObjectName("meterStatus");
    stateLabel->setObjectName("stateStatus");
    pstLmProgress->setObjectName("pstLmStatusProgress");
    pstLmProgress->setFixedWidth(120);
    pstLmProgress->setTextVisible(false);
    cancelButton->setObjectName("cancelPstLmButton");
    cancelButton->setDefaultAction(workspace.actions().cancelPstLm);
    cancelButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar.addPermanentWidget(stateLabel);
    bar.addPermanentWidget(pstLmProgress);
    bar.addPermanentWidget(cancelButton);
    bar.addPermanentWidget(meterLabel);
    // Filling the fields here means the bar never shows empty labels before the first outside call
    // to Update.
    Update();
}

// Keeps no state of its own and rereads everything from the workspace, so it can be called as
// often as the caller likes.
void StatusLine::Update() {
    const auto& meter = workspace_.device();
    meterLabel->setText(meter ? MeterName(*meter) : QString("No meter"));
    const PstLmTab& run = workspace_.pstLmTab();
    const ShownMeasurement& shown = workspace_.shown();
    // A running PstLM run takes precedence over capturing, and capturing over a shown file. For
    // example, capturing while a file is shown reads "Capturing at 32768 Hz".
    if (run.running())
        stateLabel->setText(run.StatusText());
    else if (workspace_.capturing())
        stateLabel->setText(QString("Capturing at %1 Hz").arg(workspace_.settings().sampleRate));
    else if (!shown.file.isEmpty())
        stateLabel->setText("Showing " + QFileInfo(shown.file).fileName());
    else
        stateLabel->setText("Idle");
    pstLmProgress->setVisible(run.running());
    cancelButton->setVisible(run.running());
    // The maximum is set before the value. QProgressBar ignores a value outside its current range,
    // so with the old maximum at 100, setting value 150 before maximum 180 would drop the 150.
    if (run.running()) {
        pstLmProgress->setMaximum(run.progress->maximum());
        pstLmProgress->setValue(run.progress->value());
    }
}

}  // namespace quavix
