/// @brief The Colour tab: one spectral reading of the attached meter, or a spectrum file, shown
/// as its colour figures and charts; the spectrum saved as CSV.
#include "workspace/colour_tab.h"

#include "colorimetry/illuminance_text.h"
#include "colour/spectrum_file.h"
#include "device/device_list.h"
#include "ui/file_types.h"
#include "ui/prompter.h"
#include "ui/save_target.h"
#include "ui/user_settings.h"
#include "workspace/colour_charts.h"
#include "workspace/colour_figure_panel.h"
#include "workspace/flicker_workspace.h"
#include "workspace/illuminance_reading.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quavix {

namespace {

// The load dialog offers the spectrum types first, with kAnyFile as a fallback filter so a file
// with another extension can still be picked. Saving offers only kSpectrumCsv. Load and save
// remember their last folder under the one kSpectrumFolder key, so each opens where the other last
// was.
const FileType kSpectrumFiles{"Spectrum files", {"csv", "txt", "tsv", "sp"}};
const FileType kSpectrumCsv{"CSV files", {"csv"}};
const FileType kAnyFile{"All files", {}};
const QString kSpectrumFolder = "spectra";

// The icon is taken from the style of `parent`, but the button is created without a parent. It is
// reparented to the page when BuildPage adds it, directly or through the file row, to the page's
// layout. `name` becomes the object name.
QPushButton* Button(const QString& text, const char* name, QStyle::StandardPixmap icon, QWidget* parent) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), text);
    button->setObjectName(name);
    return button;
}

}  // namespace

// charts_ is created here and handed to the workspace's chart stack, which owns it from then on,
// while the page goes into the control tabs. BuildPage must run before the button connections,
// since it creates the buttons they connect.
ColourTab::ColourTab(FlickerWorkspace& workspace, DeviceList& devices, Prompter& prompter)
    : workspace_(workspace),
      devices_(devices),
      prompter_(prompter),
      calculator_(CreateColourCalculator()),
      charts_(new ColourCharts) {
    page = BuildPage();
    workspace.controlPages->addTab(page, "Colour");
    workspace.chartPages->addWidget(charts_);
    // When the Colour page becomes the current control tab, the chart stack shows charts_. Any
    // other tab gets stack index 0, whichever tab that is.
    connect(workspace.controlPages, &QTabWidget::currentChanged, this, [this](int index) {
        QStackedWidget* area = workspace_.chartPages;
        area->setCurrentIndex(workspace_.controlPages->widget(index) == page ? area->indexOf(charts_) : 0);
    });
    connect(measureButton, &QPushButton::clicked, this, [this] { MeasureClicked(); });
    connect(loadButton, &QPushButton::clicked, this, [this] { LoadClicked(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { SaveClicked(); });
}

ColourTab::~ColourTab() = default;

QWidget* ColourTab::BuildPage() {
    auto* tab = new QWidget;
    measureButton = Button("Measure", "colourMeasureButton", QStyle::SP_MediaPlay, tab);
    measureButton->setStyleSheet("font-size: 18px;");
    figurePanel_ = new ColourFigurePanel;
    loadButton = Button("Load spectrum", "loadSpectrumButton", QStyle::SP_DialogOpenButton, tab);
    saveButton = Button("Save spectrum", "saveSpectrumButton", QStyle::SP_DialogSaveButton, tab);
    reportButton = Button("Report", "colourReportButton", QStyle::SP_FileDialogDetailedView, tab);
    auto* files = new QHBoxLayout;
    files->addWidget(loadButton);
    files->addWidget(saveButton);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(measureButton);
    layout->addWidget(figurePanel_);
    layout->addStretch();
    layout->addLayout(files);
    layout->addWidget(reportButton);
    return tab;
}

// Without a meter the click is refused before any reading. An empty result from
// TakeSpectralReading returns here, so shown_ and the panel keep the previous colour. Otherwise
// the figures are computed from the whole reading, and the meter's serial and model are copied for
// ColourSourceText.
void ColourTab::MeasureClicked() {
    const std::shared_ptr<DeviceRecord> meter = workspace_.device();
    if (!meter) return prompter_.ShowRefusal("No meter is connected.");
    const auto reading = TakeSpectralReading(workspace_, devices_, prompter_, "Colour measurement");
    if (!reading) return;
    ColourReading measured;
    measured.spectrum = reading->spectrum;
    calculator_->ComputeReading(*reading, measured.figures);
    measured.meterSerial = meter->meterSerial;
    measured.modelName = meter->modelName;
    // The reading counts as luminance only when IlluminanceUnit gives "Lv" for this meter.
    // ColourFigureTexts then labels the first figure "Luminance" in cd/m² instead of "Illuminance"
    // in lx.
    measured.luminance = IlluminanceUnit(meter->hasShutter, meter->modelName) == "Lv";
    Show(std::move(measured));
}

// An empty path means the dialog was cancelled. The folder is remembered even when the file then
// fails to read. A result without a spectrum is reported with the reader's problem text and leaves
// the previous colour. Only the file's name, without its folder, is kept for the source text.
void ColourTab::LoadClicked() {
    const QString path = prompter_.AskOpenFile(
        {.title = "Load Spectrum", .types = {kSpectrumFiles, kAnyFile}, .folder = UserSettings().Folder(kSpectrumFolder)});
    if (path.isEmpty()) return;
    UserSettings().RememberFolderOf(kSpectrumFolder, path);
    const SpectrumReading file = ReadSpectrumFile(QFile::encodeName(path).toStdString());
    if (!file.spectrum) return prompter_.ShowError("Load spectrum failed: " + QString::fromStdString(file.problem));
    ColourReading loaded;
    loaded.spectrum = *file.spectrum;
    calculator_->ComputeSpectrum(loaded.spectrum, loaded.figures);
    loaded.fileName = QFileInfo(path).fileName().toStdString();
    Show(std::move(loaded));
}

// Saves shown_->spectrum, whether it came from the meter or from a file. An empty target means the
// user cancelled. WriteSpectrumFile returns an empty string on success, and otherwise a problem
// text that is reported together with the path.
void ColourTab::SaveClicked() {
    if (!shown_) return prompter_.ShowRefusal("No spectrum to save.");
    const auto target = AskSaveTarget(
        prompter_, {.title = "Save Spectrum", .types = {kSpectrumCsv}, .folder = UserSettings().Folder(kSpectrumFolder)});
    if (!target) return;
    const QString& path = target->path;
    UserSettings().RememberFolderOf(kSpectrumFolder, path);
    const std::string problem = WriteSpectrumFile(QFile::encodeName(path).toStdString(), shown_->spectrum);
    if (!problem.empty())
        prompter_.ShowError(QString("Save spectrum failed: \"%1\" cannot be written: %2").arg(path, QString::fromStdString(problem)));
}

// shown_ is replaced first because the panel and the charts both read from it. A failed measure or
// load never reaches this point.
void ColourTab::Show(ColourReading reading) {
    shown_ = std::move(reading);
    figurePanel_->Show(*shown_);
    charts_->Show(*shown_);
}

}  // namespace quavix
