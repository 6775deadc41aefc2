/// @brief The measurement workspace: charts, figure rows, settings, and continuous capture.
#pragma once

#include "analysis/current_measurement.h"
#include "capture/capture_engine.h"
#include "compliance/assessment.h"
#include "device/device_list.h"
#include "ui/prompter.h"
#include "workspace/figure_rows.h"
#include "workspace/flicker_charts.h"
#include "workspace/measurement_settings.h"
#include "workspace/meter_use.h"
#include "workspace/shown_measurement.h"
#include "workspace/workspace_actions.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class QTimer;

namespace quavix {

class ColourTab;
class OptionTab;
class DarkCalibration;
class DeviceStatusView;
class FigureChoiceDialog;
class IlluminanceReading;
class PstLmTab;
class SeriesPanel;
class VerdictPanel;
class MeasurementExchange;
class NoticeBanner;

/// Everything here runs on the user-interface thread. It meets the capture engine's worker only
/// through the engine's block ring and flags: a block is the frame's between GetFilled and
/// PutFree, the worker's between GetFree and PutFilled; the engine settings are written only while
/// no series runs. It never waits on a meter, except in StopCapture (up to 20 s for the worker,
/// which cancels the capture it is in). The attached meter has one user at a time (meterUse()).
/// Prompts run the event loop: while an attach asks the user, the capture timer does nothing,
/// and after every prompt the frame checks that its meter is still attached.
class FlickerWorkspace : public QWidget {
public:
    /// `pacer` paces the capture engine (once a second in the program).
    FlickerWorkspace(const QString& title, DeviceList& devices, Prompter& prompter, std::unique_ptr<PacingTimer> pacer,
              QWidget* parent = nullptr);
    ~FlickerWorkspace() override;

    // Used by the main window.
    /// A meter opened (record and slot) or closed (none and -1). Closing stops the capture worker
    /// and waits for it, so the caller may release the slot afterwards.
    void AttachDevice(std::shared_ptr<DeviceRecord> record, int slot);
    /// Stops the capture engine, cancelling its capture, and waits for it to go idle; then the
    /// block queues are emptied and the meter is free. False when the worker did not stop.
    bool StopCapture();
    /// True while an attach runs, prompts included: timers must leave the meters alone.
    bool attaching() const { return attaching_; }
    /// Called by the "Mount" button with the state of "Auto Connection".
    std::function<void(bool autoConnection)> mountRequested;
    /// The attached meter is gone (pulled out: `disconnected`, or it stopped answering): a
    /// series ends and the button returns to Start, the banner says so and the charts are marked
    /// as its last measurement. The meter stays attached until the caller lets go of it.
    void MeterLost(bool disconnected);

    // What the window shows about the workspace.
    /// Called whenever the title or the status bar may have to change: a meter attached or lost,
    /// capture started or stopped, a measurement shown or saved, a PstLM run's progress.
    std::function<void()> stateChanged;
    void NotifyStateChanged();
    /// Says something in passing (the status bar): what the user may want to know, not must.
    std::function<void(const QString&)> statusMessage;
    void SayInPassing(const QString& text);
    const ShownMeasurement& shown() const { return shown_; }
    /// A new measurement is on show, with where it came from.
    void SetShown(ShownMeasurement shown);
    /// The measurement on show is in `file` now.
    void MarkShownSaved(const QString& file);
    WorkspaceActions& actions() { return actions_; }

    // Settings.
    /// Reads every setting from the controls and makes an analyser for them; none (after telling
    /// the user) when a number field is not a whole number or the analyser cannot be made.
    std::unique_ptr<FlickerAnalyser> ApplySettings();
    /// The same for a given sampling frequency and sample count.
    std::unique_ptr<FlickerAnalyser> ApplySettingsFor(std::uint32_t sampleRate, std::uint32_t sampleCount);
    /// The information labels for a measurement of `sampleCount` samples at `sampleRate`.
    void UpdateInfoLabels(std::uint32_t sampleRate, std::uint32_t sampleCount);
    void ClampDisplayRange(const FlickerAnalyser* analyser);
    const MeasurementSettings& settings() const { return settings_; }

    // Continuous capture.
    void StartStopClicked();
    void CaptureTimerTick();
    bool StartCapture();
    void CaptureStep();
    void UpdateCaptureButton();
    static bool IsOverExposed(const FlickerAnalyser& analyser);
    void RedrawCharts(const FlickerAnalyser& analyser);
    /// Puts a measurement on show: its charts, its figure rows, its information labels and the
    /// verdicts on it, with its PstLM when one was measured.
    void ShowMeasurement(const FlickerAnalyser& analyser, std::optional<double> pstLM,
                         const MeasurementContext& context);
    /// The PstLM of the measurement on show (none when not measured) and the verdicts on it.
    std::optional<double> shownPstLM() const { return shownPstLM_; }
    const Assessment& shownAssessment() const { return shownAssessment_; }
    void LoadFigureNames();
    void LayoutFigureRows(const FlickerAnalyser* analyser);
    void EditFigureChoiceClicked();
    void ApplySettingsClicked();
    void SpectrumModeSwitched();

    // Chart views.
    void FrequencyRangeClicked();
    /// The spectrum over a logarithmic or a linear frequency axis (the View menu's switch).
    void LogFrequencyAxisToggled(bool on);
    void FrequencyListToggled();
    void AdjustXToggled();
    void AdjustYToggled();
    void ApplyXAxisClicked();
    void ApplyYAxisClicked();
    void ShowMarkClicked();

    bool capturing() const { return capturing_; }
    int captureInterval() const;
    const std::shared_ptr<DeviceRecord>& device() const { return device_; }
    int deviceSlot() const { return deviceSlot_; }
    /// Whether `meter` is still the attached meter and still open (prompts let both change).
    bool StillAttached(const std::shared_ptr<DeviceRecord>& meter) const;
    PstLmTab& pstLmTab() { return *pstLmTab_; }
    ColourTab& colourTab() { return *colourTab_; }
    CaptureEngine& captureEngine() { return *captureEngine_; }
    MeterUse& meterUse() { return meterUse_; }
    CurrentMeasurement& tank() { return tank_; }
    FlickerCharts& charts() { return *charts_; }
    FigureRows& figureRows() { return *figureRows_; }
    MeasurementExchange& measurementExchange() { return *measurementExchange_; }

    // Controls the main window and the tests reach.
    QLabel* deviceNameLabel;
    QCheckBox* autoConnectionCheck;
    QPushButton* mountButton;
    QPushButton* pstCaptureButton;
    QLabel* pstLmValue;           ///< the PstLM result row's value, "0.0000" until a run has finished
    QPushButton* exportButton;    ///< "Export File" of the PstLM tab
    QPushButton* reportButton;    ///< the report icon of the View tab
    DeviceStatusView* deviceStatus;
    QTabWidget* controlPages;
    QStackedWidget* chartPages;   ///< the flicker charts, or the Colour tab's while it is on show
    OptionTab* optionTab;
    QPushButton* startStopButton;
    QLabel* sampleRateLabel;
    QLabel* timeResolutionLabel;
    QLabel* gainLabel;
    QLabel* frequencyResolutionLabel;
    QLineEdit* lowFrequencyEdit;
    QLineEdit* highFrequencyEdit;
    QCheckBox* spectrumModeSwitch;
    QCheckBox* frequencyListCheck;
    QWidget* spectrumPanel;
    QWidget* frequencyListPanel;
    QTableWidget* frequencyList;
    QLabel* illuminanceName;
    QLabel* illuminanceValue;
    QPushButton* illuminanceButton;  ///< reads the illuminance; its text is the row's unit
    QWidget* timeWavePanel;
    NoticeBanner* banner;  ///< across the top: what the user must not miss (a meter lost)
    VerdictPanel* verdictPanel;   ///< the verdicts of the measurement on show, on the View tab
    SeriesPanel* seriesPanel;     ///< the Series tab: rows of measurements, kept until cleared
    FigureChoiceDialog* figureChoiceDialog;

private:
    QWidget* BuildChartArea();
    QWidget* BuildControlColumn(const QString& title);
    QWidget* BuildViewTab();
    QWidget* BuildPstTab();
    QWidget* BuildDeviceTab(const QString& title);
    /// A whole number from an edit; none (after the user has been told) when it is not one.
    std::optional<int> WholeNumber(const QLineEdit& edit);
    std::optional<double> RealNumber(const QLineEdit& edit);
    void SetAxisFromEdits(const QString& axis, const QLineEdit& minimumEdit, const QLineEdit& maximumEdit,
                          void (FlickerCharts::*set)(bool, double, double));
    /// The range edits for a spectrum of `sampleRate`: the range the user set when it still fits
    /// (up to half the rate), else the whole range.
    void ShowFrequencyRange(std::uint32_t sampleRate);
    /// The spectrum's range, with the default frequency axis of a range that changed.
    void SetDisplayRange(int low, int high);
    /// Ends a series that cannot go on; the button shows Start again.
    void EndSeries();

    DeviceList& devices_;
    Prompter& prompter_;
    WorkspaceActions actions_;
    ShownMeasurement shown_;
    std::optional<std::pair<int, int>> userFrequencyRange_;  ///< set by the range bar's "Set"
    std::shared_ptr<DeviceRecord> device_;
    int deviceSlot_ = -1;
    MeasurementSettings settings_;
    MeterUse meterUse_;
    bool attaching_ = false;
    bool capturing_ = false;
    bool settingsChanged_ = false;
    bool overExposed_ = false;
    int displayLow_ = 0;   // none until the settings are first applied
    int displayHigh_ = 0;
    std::unique_ptr<FlickerAnalyser> captureBuffer_;
    CurrentMeasurement tank_;
    std::optional<double> shownPstLM_;
    Assessment shownAssessment_;
    std::unique_ptr<CaptureEngine> captureEngine_;
    std::unique_ptr<FlickerCharts> charts_;
    std::unique_ptr<FigureRows> figureRows_;
    QTimer* captureTimer;
    QGroupBox* figureGroup;
    QWidget* jeitaPanel_;
    std::unique_ptr<DarkCalibration> darkCalibration_;
    std::unique_ptr<IlluminanceReading> illuminanceReading_;
    std::unique_ptr<ColourTab> colourTab_;
    std::unique_ptr<PstLmTab> pstLmTab_;
    std::unique_ptr<MeasurementExchange> measurementExchange_;  ///< the View tab's save and load
};

}  // namespace quavix
