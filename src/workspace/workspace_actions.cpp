/// @brief The workspace's commands as actions: one each for its buttons, the menus and the shortcuts.
#include "workspace/workspace_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>

namespace quavix {

namespace {

// Each action is parented to owner, so Qt deletes it with the owner. The object name lets it be
// found by name. The tip is shown both as tool tip and status-bar text. With no keys, the action
// has no shortcut.
QAction* Command(QObject* owner, const char* name, const QString& text, const QString& tip,
                 const QList<QKeySequence>& keys = {}) {
    auto* action = new QAction(text, owner);
    action->setObjectName(name);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setShortcuts(keys);
    return action;
}

// A checkable Command whose starting state is on.
QAction* Switch(QObject* owner, const char* name, const QString& text, const QString& tip, bool on) {
    QAction* action = Command(owner, name, text, tip);
    action->setCheckable(true);
    action->setChecked(on);
    return action;
}

}  // namespace

// Every action is made here, at once, with its owner as parent; the header's comments list the
// shortcuts. In each text, & marks the mnemonic letter. startStop answers both Space and F5.
WorkspaceActions::WorkspaceActions(QObject* owner)
    : open(Command(owner, "openAction", "&Open\u2026", "Open a data file or workbook", {QKeySequence::Open})),
      saveAs(Command(owner, "saveAsAction", "&Save As\u2026", "Save the measurement on show as a data file",
                     {QKeySequence::Save})),
      exportReport(Command(owner, "exportReportAction", "&Export Report\u2026",
                           "Make the flicker report of the measurement on show", {QKeySequence::Print})),
      startStop(Command(owner, "startStopAction", "&Start", "Start or stop continuous capture",
                        {QKeySequence(Qt::Key_Space), QKeySequence(Qt::Key_F5)})),
      darkCalibration(Command(owner, "darkCalibrationAction", "&Dark Calibration",
                              "Measure the sensor's offsets in darkness")),
      readIlluminance(Command(owner, "readIlluminanceAction", "Read &Illuminance", "Take one illuminance reading")),
      pstLmCapture(Command(owner, "pstLmCaptureAction", "&PstLM Capture", "Run the 180-second PstLM measurement")),
      cancelPstLm(Command(owner, "cancelPstLmAction", "&Cancel PstLM", "Stop the PstLM measurement without a result")),
      showTimeWave(Switch(owner, "showTimeWaveAction", "&Time Wave", "Show the time wave chart", true)),
      showSpectrum(Switch(owner, "showSpectrumAction", "&Spectrum (FFT)", "Show the amplitude spectrum", true)),
      showJeita(Switch(owner, "showJeitaAction", "&JEITA Levels", "Show the JEITA-weighted levels", false)),
      showFrequencyList(Switch(owner, "showFrequencyListAction", "&Frequency List",
                               "Show the ten strongest frequencies beside the spectrum", true)),
      logFrequencyAxis(Switch(owner, "logFrequencyAxisAction", "&Logarithmic Frequency Axis",
                              "Show the spectrum over a logarithmic frequency axis", false)),
      chooseFigures(Command(owner, "chooseFiguresAction", "Choose &Figures\u2026",
                            "Choose the seven figures shown and their order")),
      recordSeries(Switch(owner, "recordSeriesAction", "&Record",
                          "Add a row to the series at every capture, with the label typed now", false)),
      addToSeries(Command(owner, "addToSeriesAction", "&Add Current", "Add the measurement on show to the series")),
      exportSeries(Command(owner, "exportSeriesAction", "&Export CSV\u2026", "Write the series as a CSV file")),
      clearSeries(Command(owner, "clearSeriesAction", "&Clear", "Remove every row of the series")) {
    // No PstLM run goes when the actions are made, so cancelling starts disabled.
    cancelPstLm->setEnabled(false);
    // A QActionGroup is exclusive by default: checking showJeita unchecks showSpectrum, and the
    // reverse. The group is also parented to owner. Their starting states, spectrum on and JEITA
    // off, agree with that.
    auto* spectrumView = new QActionGroup(owner);
    spectrumView->addAction(showSpectrum);
    spectrumView->addAction(showJeita);
}

}  // namespace quavix
