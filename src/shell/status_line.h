/// @brief The status bar: the meter, what the program is doing, and a PstLM run's progress.
#pragma once

class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace quavix {

class FlickerWorkspace;

/// Permanent fields on the right of the window's status bar; passing messages use its left.
class StatusLine {
public:
    /// Adds the fields to `bar`; the Cancel button stands for the workspace's Cancel PstLM.
    StatusLine(QStatusBar& bar, FlickerWorkspace& workspace);

    /// The fields for the workspace's state now.
    void Update();

    QLabel* meterLabel;    ///< "SIM00001 (TX4-AX)", "No meter"
    QLabel* stateLabel;    ///< "Idle", "Capturing at 32768 Hz", "Showing lamp.xls", "PstLM 0:01:14 of 3:00"
    QProgressBar* pstLmProgress;
    QToolButton* cancelButton;

private:
    FlickerWorkspace& workspace_;
};

}  // namespace quavix
