/// @brief The measurement workspace: settings, continuous capture and chart views.
#include "workspace/tf_flicker.h"

#include "config/flicker_columns.h"
#include "config/ini_file.h"
#include "device/view/tfr_sp_list_view.h"
#include "reports/tsp_exp_bset.h"
#include "workspace/figure_text.h"
#include "workspace/frequency_list.h"
#include "workspace/option_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <qcustomplot.h>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace quavix {

namespace {

// Every analyser gets this filter length through settings_.filterLength, whatever the option tab
// shows; the time-wave drawing is handed the same number.
constexpr int kFilterLength = 100;
// StopCapture polls up to 200 times, 100 ms apart, so it waits about 20 seconds at most for the
// worker before it reports failure.
constexpr int kStopChecks = 200;
constexpr std::chrono::milliseconds kStopCheckPause{100};

}  // namespace

TfFlicker::TfFlicker(const QString& title, DeviceList& devices, Prompter& prompter, std::unique_ptr<PacingTimer> pacer,
                     QWidget* parent)
    : QWidget(parent), devices_(devices), prompter_(prompter) {
    setObjectName("fFlicker");
    // The engine's worker reaches the meters only through this callback, which passes the slot,
    // the gain choice and the block to fill on to the device list.
    captureEngine_ = CaptureEngineCreate(
        [&devices](int slot, bool autoGain, int gain, FlickerAnalyser& block) {
            return devices.DevCaptureFlicker(slot, autoGain, gain, block);
        },
        std::move(pacer));
    // The charts must exist before BuildChartArea, which places Chart1, Chart_normal and
    // Chart_jeita in the layout.
    charts_ = std::make_unique<FlickerCharts>(this);
    // Kept hidden; ssbEditClick runs it as a modal dialog.
    paramDialog = new TSpExpBSet(prompter_, this);
    paramDialog->hide();

    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->addWidget(BuildChartArea(), 1);
    split->addWidget(BuildControlColumn(title));

    // The order below matters: ApplySettings sets Timer1's interval, ResetFrequencyList needs
    // sgbtl from BuildChartArea, and LayoutFigureRows needs figureRows_ from BuildViewTab.
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    ResetFrequencyList(*sgbtl);
    LoadFigureNames();
    LayoutFigureRows(nullptr);
    // When the cutoff text is not a whole number or no analyser can be made, the tank is given
    // nullptr here.
    tank_.SetAnalyser(ApplySettings());
    Timer1->start();
}

TfFlicker::~TfFlicker() {
    // The worker captures into the frame's blocks: it ends (with the engine) before they go.
    captureEngine_.reset();
}

// ---- Settings ---------------------------------------------------------------------------------

std::optional<int> TfFlicker::WholeNumber(const QLineEdit& edit) {
    // Surrounding whitespace is ignored, so " 12 " gives 12, while "12.5" or an empty edit shows a
    // message quoting the untrimmed text and gives nullopt.
    bool ok = false;
    const int value = edit.text().trimmed().toInt(&ok);
    if (!ok) prompter_.ShowMessage(QString("'%1' is not a valid integer value").arg(edit.text()));
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> TfFlicker::RealNumber(const QLineEdit& edit) {
    bool ok = false;
    const double value = edit.text().trimmed().toDouble(&ok);
    if (!ok) prompter_.ShowMessage(QString("'%1' is not a valid floating point value").arg(edit.text()));
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Each call builds a new analyser from the combo boxes and the option tab and writes settings_ as
// it goes, so a call that returns nullptr still leaves the fields it had already read in
// settings_. The timer keeps its old interval in that case.
std::unique_ptr<FlickerAnalyser> TfFlicker::ApplySettings() {
    settings_.sampleRate = option->cbSampleFreq->currentText().toUInt();
    settings_.sampleCount = option->cbSampleNum->currentText().toUInt();
    auto analyser = ApplySettingsFor(settings_.sampleRate, settings_.sampleCount);
    if (!analyser) return nullptr;
    // The sampler of a meter gets its block at each capture and keeps no reference to it; only
    // the manual gain is handed over, and only while no series uses the sampler.
    if (!settings_.autoGain && device_ && !captureEngine_->running()) device_->sampler.gainIndex = settings_.gainIndex;
    // Integer division: a capacity of 32768 samples at 16384 Hz gives 2 s and a 3000 ms timer,
    // while 20000 samples at 16384 Hz gives 1 s and 2000 ms.
    const auto seconds = static_cast<int>(analyser->capacity() / settings_.sampleRate);
    Timer1->setInterval(seconds * 1000 + 1000);
    return analyser;
}

std::unique_ptr<FlickerAnalyser> TfFlicker::ApplySettingsFor(std::uint32_t sampleRate, std::uint32_t sampleCount) {
    // The combo lists gains from 1, and settings_ keeps them from 0; text that is not a number
    // gives -1.
    settings_.gainIndex = option->cbGainSel->currentText().toInt() - 1;
    settings_.firEnabled = option->chkEnFIR->isChecked();
    settings_.autoGain = option->cbAutoGain->isChecked();
    settings_.filterLength = kFilterLength;
    const auto cutoff = WholeNumber(*option->edtFilterCutFreq);
    if (!cutoff) return nullptr;
    settings_.firCutoff = *cutoff;
    // The labels read settings_, not the arguments.
    UpdateInfoLabels();
    auto analyser = CreateAnalyser(sampleCount, sampleRate, settings_.filterLength, settings_.firCutoff);
    if (!analyser) return nullptr;
    // The display range is reset on every apply: high becomes half the rate (16384 Hz gives 8192)
    // and low becomes 1. ClampDisplayRange then reads these edits back.
    edtHighFreq->setText(QString::number(sampleRate / 2));
    edtLowFreq->setText("1");
    ClampDisplayRange(analyser.get());
    return analyser;
}

void TfFlicker::UpdateInfoLabels() {
    // Frequency resolution is rate over count, for example 16384 / 32768 = 0.5 Hz.
    const double rate = settings_.sampleRate;
    lblSampleRate->setText(QString("Sample Rate : %1 Hz").arg(settings_.sampleRate));
    lblTimeRes->setText("Time Resolution : " + FormatTrimmed(1.0 / rate, 5) + " sec");
    lblFreqRes->setText("Frequency Resolution : " + FormatTrimmed(rate / settings_.sampleCount, 5) + " Hz");
}

// With no analyser, or with an edit that is not a whole number, displayLow_ and displayHigh_ keep
// their old values. Only the upper end is limited, to half of the spectrum's sample rate; the
// lower end is not checked against it.
void TfFlicker::ClampDisplayRange(const FlickerAnalyser* analyser) {
    if (!analyser) return;
    const auto low = WholeNumber(*edtLowFreq);
    const auto high = WholeNumber(*edtHighFreq);
    if (!low || !high) return;
    displayLow_ = *low;
    displayHigh_ = *high;
    const auto half = static_cast<int>(analyser->spectrum().sampleRate() / 2);
    if (half < displayHigh_) {
        displayHigh_ = half;
        edtHighFreq->setText(QString::number(half));
    }
}

int TfFlicker::captureInterval() const { return Timer1->interval(); }

// This only sets a flag. The next CaptureStep restarts the series with the new settings, so
// changes take effect within one timer interval, and only while capturing.
void TfFlicker::sButton1Click() { settingsChanged_ = true; }

// ---- Meters -----------------------------------------------------------------------------------

void TfFlicker::AttachDevice(std::shared_ptr<DeviceRecord> record, int slot) {
    device_ = std::move(record);
    deviceSlot_ = slot;
    if (!device_) {
        // The series cannot go on without its meter; `capturing` stays on until the user or the
        // next meter changes it.
        captureEngine_->CaptureStop();
        return;
    }
    // Called for its side effects (the sampler's manual gain, the labels, the timer and the range
    // edits); the analyser it returns is dropped.
    ApplySettings();
    OfferDarkCalibration();
    // A series that was running before the meter changed resumes on the new one; if it cannot
    // start, the button goes back to Start.
    if (capturing_ && !StartCapture()) {
        capturing_ = false;
        UpdateCaptureButton();
    }
}

void TfFlicker::OfferDarkCalibration() {
    DeviceRecord& d = *device_;
    // The reading is labelled "Lv" only for a meter with a shutter whose model is not "TX4-AX";
    // every other meter gets "Lux".
    lvName->setText(d.hasShutter && d.modelName != "TX4-AX" ? "Lv" : "Lux");
    if (d.hasShutter) return;  // such a meter darkens itself when it needs to
    if (!prompter_.AskYesNo("Warring", "Start Dark calibration?")) return;
    // The prompts block until answered. The old dark data is marked invalid before the meter
    // calibrates, and the offsets are measured afterwards.
    d.sampler.darkValid = false;
    prompter_.ShowMessage("Please put cover on device");
    // The slot is looked up again from the meter's serial rather than taken from deviceSlot_.
    devices_.DevDarkCalibrate(devices_.DevSlotForMeterSerial(d.meterSerial));
    d.sampler.MeasureDarkOffsets();
    prompter_.ShowMessage("Dark calibration finished!");
}

// ---- Continuous capture ----------------------------------------------------------------------

void TfFlicker::sbtnCaptureClick() {
    // Without a meter the button does nothing. A start that fails leaves capturing_ false, so the
    // button shows Start again.
    if (!device_) return;
    capturing_ = !capturing_;
    if (capturing_)
        capturing_ = StartCapture();
    else
        StopCapture();
    UpdateCaptureButton();
}

void TfFlicker::UpdateCaptureButton() {
    sbtnCapture->setText(capturing_ ? "Stop" : "Start");
    sbtnCapture->setIcon(style()->standardIcon(capturing_ ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}

bool TfFlicker::StartCapture() {
    // The old block may be released only once the worker has let go of it.
    if (captureEngine_->running() && !StopCapture()) return false;
    // Two calls give two separate analysers: one is lent to the worker through the ring, and the
    // other is kept by the tank for recording and redrawing the figures.
    auto buffer = ApplySettings();
    auto tankAnalyser = ApplySettings();
    if (!buffer || !tankAnalyser) return false;
    // Moving into captureBuffer_ frees the previous block, which is why the worker has to be
    // stopped first.
    captureBuffer_ = std::move(buffer);
    tank_.SetAnalyser(std::move(tankAnalyser));
    CaptureEngine& engine = *captureEngine_;
    engine.slot = deviceSlot_;
    engine.autoGain = settings_.autoGain;
    engine.gainIndex = settings_.gainIndex;
    // The ring is emptied so that it holds no pointer to the freed block. With a single free
    // block, the worker fills one block at a time and waits until CaptureStep returns it.
    engine.ring().Clear();
    engine.ring().PutFree(captureBuffer_.get());
    engine.CaptureStart();
    return true;
}

bool TfFlicker::StopCapture() {
    captureEngine_->CaptureStop();
    // The start command may still be queued: wait until the worker has taken the stop as well.
    for (int check = 0; check < kStopChecks && captureEngine_->running(); ++check)
        std::this_thread::sleep_for(kStopCheckPause);
    // False when the worker is still running after every check; the caller then leaves the old
    // block in place.
    return !captureEngine_->running();
}

void TfFlicker::Timer1Timer() {
    // The timer keeps running with no meter or with capture off; those ticks do nothing.
    if (device_ && capturing_) CaptureStep();
}

bool TfFlicker::IsOverExposed(const FlickerAnalyser& analyser) {
    // Only the first sampleCount volts are checked, and this runs before Analyse.
    const auto volts = analyser.volts().first(analyser.sampleCount());
    return std::any_of(volts.begin(), volts.end(), [](float v) { return v > FlickerSampler::kSaturationVolts; });
}

void TfFlicker::CaptureStep() {
    if (settingsChanged_) {
        // A restart that fails ends the series; settingsChanged_ stays set, so the next start
        // applies the settings again.
        if (!StopCapture() || !StartCapture()) {
            capturing_ = false;
            UpdateCaptureButton();
            return;
        }
        settingsChanged_ = false;
    }
    // Null when the worker has not finished a block yet; the tick then does nothing more.
    FlickerAnalyser* block = captureEngine_->ring().GetFilled();
    if (!block) return;
    overExposed_ = IsOverExposed(*block);
    block->Analyse(settings_.firEnabled);
    RedrawCharts(*block);
    LayoutFigureRows(block);
    // The worker has no free block until this one is returned, so the sampler is idle here.
    const int gain = device_->sampler.gainIndex;
    // The gain is stamped on the tank's analyser only when RecordBlock returns true.
    if (tank_.RecordBlock(*block, device_->modelName, device_->meterSerial)) tank_.analyser()->gainIndex = gain;
    captureEngine_->ring().PutFree(block);
    // Failure is checked only after the block has been drawn, recorded and returned, so the last
    // block a failing meter filled is still shown.
    if (captureEngine_->failed()) {
        capturing_ = false;
        UpdateCaptureButton();
        prompter_.ShowMessage("Device was disconnected!");
        return;
    }
    // The gain is shown counting from 1, as in the combo: index 2 shows "Gain : 3".
    lblGain->setText(QString("Gain : %1%2").arg(gain + 1).arg(overExposed_ ? "(over exposure)" : ""));
}

void TfFlicker::RedrawCharts(const FlickerAnalyser& analyser) {
    // All charts and the frequency list are cleared first and replotted once at the end, so a
    // frame never mixes two blocks.
    charts_->Clear();
    ResetFrequencyList(*sgbtl);
    charts_->DrawTimeWave(analyser, settings_.firEnabled, static_cast<int>(settings_.filterLength), overExposed_);
    charts_->DrawSpectrum(analyser, displayLow_, displayHigh_);
    FillFrequencyList(*sgbtl, analyser);
    charts_->DrawJeita(analyser);
    charts_->Replot();
}

void TfFlicker::LoadFigureNames() {
    const auto path = ConfigFilePath();
    // Without a configuration file the figure rows keep the names they had.
    if (!path) return;
    figureRows_->SetNames(ReadFlickerColumns(IniFile::Load(*path)));
}

void TfFlicker::LayoutFigureRows(const FlickerAnalyser* analyser) { figureRows_->Layout(analyser); }

void TfFlicker::ssbEditClick() {
    paramDialog->SetMode(TSpExpBSet::kFlickerMode);
    paramDialog->FillParameterList(TSpExpBSet::kFlickerMode);
    // exec blocks until the dialog closes. The names are read again afterwards, and the rows are
    // laid out with the tank's analyser.
    paramDialog->exec();
    LoadFigureNames();
    LayoutFigureRows(tank_.analyser());
}

void TfFlicker::sModeSwitchSliderChange() {
    // Checked means FFT: it shows the spectrum splitter and the list checkbox, and hides the JEITA
    // chart.
    const bool fft = sModeSwitch->isChecked();
    sModeSwitch->setText(fft ? "FFT" : "JEITA");
    charts_->Chart_jeita()->setVisible(!fft);
    plFreqNormal->setVisible(fft);
    cbEnFreqTxtView->setVisible(fft);
}

// ---- Chart views ------------------------------------------------------------------------------

void TfFlicker::btnSetFreqClick() {
    // The range is taken as typed, without the half-rate limit that ClampDisplayRange applies. It
    // is stored even when there is no analyser, and the next CaptureStep draws with it.
    const auto low = WholeNumber(*edtLowFreq);
    const auto high = WholeNumber(*edtHighFreq);
    if (!low || !high) return;
    displayLow_ = *low;
    displayHigh_ = *high;
    if (!tank_.analyser()) return;
    charts_->DrawSpectrum(*tank_.analyser(), displayLow_, displayHigh_);
    charts_->Replot();
}

void TfFlicker::cbEnFreqTxtViewClick() { plFreqTxtView->setVisible(cbEnFreqTxtView->isChecked()); }

void TfFlicker::cbAxisXClick() {
    option->ShowAxisX(option->cbAxisX->isChecked());
    // Unticking calls SetTimeAxis with true, whereas the Set button passes false together with the
    // typed limits.
    if (!option->cbAxisX->isChecked()) charts_->SetTimeAxis(true);
}

void TfFlicker::cbAxisYClick() {
    option->ShowAxisY(option->cbAxisY->isChecked());
    if (option->cbAxisY->isChecked()) return;
    // Unticking Y also removes the mark set by btnSetBarYClick.
    charts_->ClearMark();
    charts_->SetLevelAxis(true);
}

namespace {

bool Blank(const QLineEdit& edit, const QString& placeholder) {
    // Text that equals the placeholder word counts as blank, so "Max" in the maximum edit is
    // refused; a space alone is not blank here but fails parsing later.
    return edit.text().isEmpty() || edit.text() == placeholder;
}

}  // namespace

// The range of one axis of the time wave from its two edits, checked first.
void TfFlicker::SetAxisFromEdits(const QString& axis, const QLineEdit& minimumEdit, const QLineEdit& maximumEdit,
                                 void (FlickerCharts::*set)(bool, double, double)) {
    // The maximum is checked first, so only one message is shown when both edits are blank.
    if (Blank(maximumEdit, "Max")) return prompter_.ShowMessage(axis + "-Axis Maximum value can't blank space.");
    if (Blank(minimumEdit, "Min")) return prompter_.ShowMessage(axis + "-Axis Minimum value can't blank space.");
    const auto minimum = RealNumber(minimumEdit);
    // The maximum is parsed only after the minimum parses, so a bad minimum gives one message.
    const auto maximum = minimum ? RealNumber(maximumEdit) : std::nullopt;
    if (!maximum) return;
    // Equal limits pass.
    if (*minimum > *maximum) return prompter_.ShowMessage(axis + "-Axis Minimum value can't over Maximum value.");
    (charts_.get()->*set)(false, *minimum, *maximum);
}

void TfFlicker::btnSetAxisXClick() {
    SetAxisFromEdits("X", *option->edtMinAxisX, *option->edtMaxAxisX, &FlickerCharts::SetTimeAxis);
}

void TfFlicker::btnSetAxisYClick() {
    SetAxisFromEdits("Y", *option->edtMinAxisY, *option->edtMaxAxisY, &FlickerCharts::SetLevelAxis);
}

void TfFlicker::btnSetBarYClick() {
    if (option->edtBarY->text().isEmpty()) return prompter_.ShowMessage("Mark value can't blank space.");
    // The mark's span is the capture length in seconds, read from the combos rather than
    // settings_: 32768 samples at 16384 Hz gives 2 s.
    const double count = option->cbSampleNum->currentText().toDouble();
    const double rate = option->cbSampleFreq->currentText().toDouble();
    const auto level = RealNumber(*option->edtBarY);
    if (!level) return;
    charts_->ShowMark(*level, count / rate);
}

}  // namespace quavix
