/// @brief The workspace's commands as actions: one each for its buttons, the menus and the shortcuts.
#pragma once

class QAction;
class QObject;

namespace quavix {

/// Made by the workspace, which runs them and sets their enabled state; the main window puts them
/// in its menus. A button that stands for a command is bound to its action (ui/action_binding.h).
struct WorkspaceActions {
    explicit WorkspaceActions(QObject* owner);

    QAction* open;               ///< Ctrl+O: a data file or workbook
    QAction* saveAs;             ///< Ctrl+S: the measurement on show as a data file
    QAction* exportReport;       ///< Ctrl+P: the report of the measurement on show
    QAction* startStop;          ///< Space or F5: continuous capture
    QAction* darkCalibration;
    QAction* readIlluminance;
    QAction* pstLmCapture;       ///< the 180-second PstLM run
    QAction* cancelPstLm;        ///< enabled while a PstLM run goes
    QAction* showTimeWave;       ///< checkable
    QAction* showSpectrum;       ///< checkable, one of showSpectrum and showJeita
    QAction* showJeita;
    QAction* showFrequencyList;  ///< checkable
    QAction* logFrequencyAxis;   ///< checkable: the spectrum's frequency axis
    QAction* chooseFigures;      ///< the seven figures shown
    QAction* recordSeries;       ///< checkable: every capture step adds a row to the series
    QAction* addToSeries;        ///< the measurement on show as a row of the series
    QAction* exportSeries;       ///< the series as CSV; enabled while it has rows
    QAction* clearSeries;        ///< enabled while the series has rows
};

}  // namespace quavix
