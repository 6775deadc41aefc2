/// @brief The layout of the measurement workspace: chart area on the left, tabs on the right.
#include "device/view/device_status_view.h"
#include "ui/action_binding.h"
#include "ui/skin.h"
#include "workspace/frequency_list.h"
#include "workspace/option_tab.h"
#include "workspace/series_panel.h"
#include "workspace/flicker_workspace.h"
#include "workspace/verdict_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace quavix {

namespace {

// The right-hand column is fixed at this width. The View tab's figure group and verdict panel are
// 30 px narrower (362 px) and the PstLM panel is 10 px narrower (382 px), so each sits inside the
// tab frames.
constexpr int kControlColumnWidth = 392;
constexpr int kTimeWaveHeight = 285;
const QString kValueStyle = "background-color: #3b3b3b; color: white; font-size: 20px;";

// Sets the object name that tests and lookups find the widget by, and returns the widget with its
// own type so creation, naming and assignment to a member fit in one expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Adds the widgets left to right in the order given. The returned layout has no parent until the
// caller adds it to another layout, which then takes ownership.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) row->addWidget(w);
    return row;
}

// A name panel and a value panel, as in the figure rows.
std::pair<QLabel*, QLabel*> ValuePair(QWidget* parent, const QString& name, const QString& value) {
    // Both labels are children of `parent` but get no geometry here: the caller places them,
    // either with a layout or with PlacePair.
    auto* nameLabel = new QLabel(name, parent);
    nameLabel->setFrameShape(QFrame::Panel);
    nameLabel->setStyleSheet("font-size: 16px;");
    auto* valueLabel = new QLabel(value, parent);
    valueLabel->setFrameShape(QFrame::Panel);
    valueLabel->setAlignment(Qt::AlignCenter);
    valueLabel->setStyleSheet(kValueStyle);
    return {nameLabel, valueLabel};
}

// The pair side by side, half of `area` each.
QLabel* PlacePair(std::pair<QLabel*, QLabel*> pair, QRect area) {
    // Integer halving: an odd width leaves the rightmost pixel uncovered. For example, a 363 px
    // area gives two 181 px labels, with the value starting at x + 181.
    const int width = area.width() / 2;
    pair.first->setGeometry(area.x(), area.y(), width, area.height());
    pair.second->setGeometry(area.x() + width, area.y(), width, area.height());
    // Only the value label is returned, because callers keep the value and leave the name label to
    // its parent.
    return pair.second;
}

}  // namespace

QWidget* FlickerWorkspace::BuildChartArea() {
    // A vertical splitter: the time wave above, the FFT/JEITA group below.
    auto* area = new QSplitter(Qt::Vertical);

    // The group is kept both as the member and locally; the showTimeWave action later shows and
    // hides exactly this widget.
    auto* timeWave = timeWavePanel = Named(new QGroupBox("Time Wave"), "timeWavePanel");
    timeWave->setMinimumHeight(kTimeWaveHeight);
    sampleRateLabel = new QLabel("Sample Rate : ");
    timeResolutionLabel = new QLabel("Time Resolution :");
    gainLabel = new QLabel("Gain :");
    auto* waveLayout = new QVBoxLayout(timeWave);
    waveLayout->addLayout(Row({sampleRateLabel, timeResolutionLabel, gainLabel}));
    // Stretch 1 gives the chart all the group's spare height, leaving the three labels at their
    // natural height.
    waveLayout->addWidget(charts_->timeWaveChart(), 1);

    auto* fftGroup = new QGroupBox("FFT/JEITA");
    spectrumModeSwitch = Named(new QCheckBox("FFT"), "spectrumModeSwitch");
    // Ticked at start, matching the JEITA chart being hidden below, so the spectrum is what shows
    // first.
    spectrumModeSwitch->setChecked(true);
    frequencyResolutionLabel = new QLabel("Frequency Resolution :");
    frequencyListCheck = Named(new QCheckBox("Show frequency list"), "frequencyListCheck");
    auto* controlBar = Row({spectrumModeSwitch, frequencyResolutionLabel});
    controlBar->addStretch();
    controlBar->addWidget(frequencyListCheck);

    spectrumPanel = Named(new QSplitter(Qt::Horizontal), "spectrumPanel");
    auto* spectrumSide = new QWidget;
    // These texts hold only until a range is first shown for a sample rate.
    lowFrequencyEdit = Named(new QLineEdit("1"), "lowFrequencyEdit");
    lowFrequencyEdit->setAccessibleName("Lowest frequency shown (Hz)");
    highFrequencyEdit = Named(new QLineEdit("16384"), "highFrequencyEdit");
    highFrequencyEdit->setAccessibleName("Highest frequency shown (Hz)");
    auto* frequencyRangeButton = Named(new QPushButton("Set"), "frequencyRangeButton");
    frequencyRangeButton->setToolTip("Show the spectrum within this range; it is kept for the next captures");
    auto* spectrumLayout = new QVBoxLayout(spectrumSide);
    auto* rangeBar = Row({new QLabel("Range"), lowFrequencyEdit, new QLabel("~"), highFrequencyEdit, new QLabel("Hz"),
                          frequencyRangeButton});
    rangeBar->addStretch();
    spectrumLayout->addLayout(rangeBar);
    spectrumLayout->addWidget(charts_->spectrumChart(), 1);
    frequencyListPanel = Named(new QGroupBox("Frequency List"), "frequencyListPanel");
    // Ten rows by three columns, one row per line the tooltip promises. Row numbers are hidden and
    // cells cannot be edited, so the table only displays.
    frequencyList = Named(new QTableWidget(10, 3), "frequencyList");
    frequencyList->setToolTip("The ten strongest lines of the spectrum, the strongest first; amplitude (%) is "
                              "relative to the 0 Hz level");
    frequencyList->verticalHeader()->setVisible(false);
    frequencyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(frequencyListPanel))->addWidget(frequencyList);
    // spectrumPanel is declared as a plain QWidget, so it is cast back to the QSplitter it was
    // created as in order to add its two sides.
    static_cast<QSplitter*>(spectrumPanel)->addWidget(spectrumSide);
    static_cast<QSplitter*>(spectrumPanel)->addWidget(frequencyListPanel);
    // Only the spectrum side gets a stretch factor, so extra width goes to the chart while the
    // frequency list keeps its size.
    static_cast<QSplitter*>(spectrumPanel)->setStretchFactor(0, 3);

    auto* fftLayout = new QVBoxLayout(fftGroup);
    fftLayout->addLayout(controlBar);
    fftLayout->addWidget(spectrumPanel, 1);
    // The spectrum panel and the JEITA chart share this layout with equal stretch; hiding the
    // JEITA chart here keeps the first view consistent with the ticked switch.
    fftLayout->addWidget(charts_->jeitaChart(), 1);
    charts_->jeitaChart()->hide();

    area->addWidget(timeWave);
    area->addWidget(fftGroup);
    area->setHandleWidth(7);
    area->setStyleSheet("QSplitter::handle:vertical { background: yellow; }");
    // Stretch goes only to the FFT group: the time wave keeps at least its 285 px minimum, and the
    // rest of any resize goes to the spectrum.
    area->setStretchFactor(1, 1);

    BindCheckBox(*spectrumModeSwitch, *actions_.showSpectrum);
    // Unticked, the switch shows the JEITA levels: the other action of the pair.
    connect(spectrumModeSwitch, &QCheckBox::toggled, this, [this](bool fft) {
        if (!fft) actions_.showJeita->setChecked(true);
    });
    // SpectrumModeSwitched runs on every toggle of the action, whether it comes from this switch
    // or from the menu.
    connect(actions_.showSpectrum, &QAction::toggled, this, [this] { SpectrumModeSwitched(); });
    BindCheckBox(*frequencyListCheck, *actions_.showFrequencyList);
    connect(actions_.showFrequencyList, &QAction::toggled, this, [this] { FrequencyListToggled(); });
    // The action's checked state drives the panel's visibility directly, with no handler of the
    // workspace in between.
    connect(actions_.showTimeWave, &QAction::toggled, timeWave, &QWidget::setVisible);
    connect(actions_.logFrequencyAxis, &QAction::toggled, this, [this](bool on) { LogFrequencyAxisToggled(on); });
    connect(frequencyRangeButton, &QPushButton::clicked, this, [this] { FrequencyRangeClicked(); });
    return area;
}

QWidget* FlickerWorkspace::BuildControlColumn(const QString& title) {
    // The tab widget is the fixed-width column itself; it is also kept as controlPages.
    auto* pages = controlPages = Named(new QTabWidget, "controlPages");
    pages->setFixedWidth(kControlColumnWidth);

    auto* basic = new QWidget;
    auto* inner = Named(new QTabWidget, "basicPages");
    // The Option tab is created before any of its controls are connected further down, since those
    // connections dereference its member pointers.
    optionTab = new OptionTab;
    inner->addTab(BuildViewTab(), "View");
    inner->addTab(optionTab, "Option");
    // The series panel is given the workspace and the prompter, so it is created here, once both
    // exist.
    seriesPanel = new SeriesPanel(*this, prompter_);
    inner->addTab(seriesPanel, "Series");
    startStopButton = Named(new QPushButton("Start"), "startStopButton");
    startStopButton->setStyleSheet("font-size: 18px;");
    auto* darkButton = Named(new QPushButton("Dark Calibration"), "darkCalibrationButton");
    auto* basicLayout = new QVBoxLayout(basic);
    basicLayout->addWidget(inner, 1);
    // The start/stop and dark calibration buttons sit under the inner tabs, so they stay visible
    // whichever of View, Option or Series is open.
    basicLayout->addLayout(Row({startStopButton, darkButton}));

    pages->addTab(basic, "Basic");
    pages->addTab(BuildPstTab(), "PstLM");
    pages->addTab(BuildDeviceTab(title), "Device");
    // Index 2 is the Device tab, so the column first opens where a meter is mounted.
    pages->setCurrentIndex(2);

    BindButton(*startStopButton, *actions_.startStop);
    // This button and the PstLM tab's dark calibration button are bound to the same action.
    BindButton(*darkButton, *actions_.darkCalibration);
    connect(actions_.startStop, &QAction::triggered, this, [this] { StartStopClicked(); });
    connect(optionTab->applySettingsButton, &QPushButton::clicked, this, [this] { ApplySettingsClicked(); });
    connect(optionTab->adjustXCheck, &QCheckBox::clicked, this, [this] { AdjustXToggled(); });
    connect(optionTab->adjustYCheck, &QCheckBox::clicked, this, [this] { AdjustYToggled(); });
    connect(optionTab->applyXButton, &QPushButton::clicked, this, [this] { ApplyXAxisClicked(); });
    connect(optionTab->applyYButton, &QPushButton::clicked, this, [this] { ApplyYAxisClicked(); });
    connect(optionTab->showMarkButton, &QPushButton::clicked, this, [this] { ShowMarkClicked(); });
    // Runs only once startStopButton has been created and bound, because it works on that button.
    UpdateCaptureButton();
    return pages;
}

QWidget* FlickerWorkspace::BuildViewTab() {
    auto* view = new QWidget;
    // The row's name is the unit the meter reads in, and the button says the same.
    auto* lvRow = Named(new QWidget, "illuminancePanel");
    // std::tie assigns the name and value labels straight into the two members.
    std::tie(illuminanceName, illuminanceValue) = ValuePair(lvRow, "Lv", "0.0");
    illuminanceButton = Named(new QPushButton("Lv"), "illuminanceButton");
    for (QWidget* part : {static_cast<QWidget*>(illuminanceName), static_cast<QWidget*>(illuminanceValue),
                          static_cast<QWidget*>(illuminanceButton)})
        part->setFixedHeight(40);
    // The minimum width fits "Lux" plus 30 px. The button's text is the unit, so a switch from
    // "Lv" to the longer unit does not resize the row.
    illuminanceButton->setMinimumWidth(illuminanceButton->fontMetrics().horizontalAdvance("Lux") + 30);
    auto* lvLayout = new QHBoxLayout(lvRow);
    lvLayout->setContentsMargins(0, 20, 0, 0);
    lvLayout->addWidget(illuminanceName, 1);
    lvLayout->addWidget(illuminanceValue, 1);
    lvLayout->addWidget(illuminanceButton);
    BindButton(*illuminanceButton, *actions_.readIlluminance);

    figureGroup = Named(new QGroupBox("Flicker parameter"), "figureGroup");
    figureGroup->setFixedWidth(kControlColumnWidth - 30);
    // The figure rows are built inside figureGroup. Their footer, the icon buttons below, is
    // handed over only once those buttons exist.
    figureRows_ = std::make_unique<FigureRows>(figureGroup);
    auto* buttons = new QWidget(figureGroup);
    auto* buttonRow = new QHBoxLayout(buttons);
    struct Icon {
        const char* name;
        QStyle::StandardPixmap pixmap;
        QAction* action;
    };
    // Each icon button takes a standard style pixmap, copies its icon onto its action so menus
    // show the same icon, and is then bound to that action.
    for (const Icon& icon : {Icon{"loadButton", QStyle::SP_DialogOpenButton, actions_.open},
                             Icon{"saveButton", QStyle::SP_DialogSaveButton, actions_.saveAs},
                             Icon{"reportButton", QStyle::SP_FileDialogDetailedView, actions_.exportReport},
                             Icon{"figureChoiceButton", QStyle::SP_FileDialogContentsView, actions_.chooseFigures}}) {
        auto* button = Named(new QPushButton(style()->standardIcon(icon.pixmap), QString()), icon.name);
        icon.action->setIcon(button->icon());
        BindButton(*button, *icon.action);
        buttonRow->addWidget(button);
        // The loop keeps no pointers, so the report button is picked out by its object name to
        // fill the reportButton member.
        if (button->objectName() == "reportButton") reportButton = button;
    }
    figureRows_->SetFooter(buttons);
    connect(actions_.chooseFigures, &QAction::triggered, this, [this] { EditFigureChoiceClicked(); });

    auto* layout = new QVBoxLayout(view);
    layout->addWidget(lvRow);
    layout->addWidget(figureGroup);
    verdictPanel = new VerdictPanel;
    verdictPanel->setFixedWidth(kControlColumnWidth - 30);
    layout->addWidget(verdictPanel);
    layout->addStretch();
    return view;
}

QWidget* FlickerWorkspace::BuildPstTab() {
    auto* tab = new QWidget;
    auto* pstPanel = Named(new QWidget(tab), "pstPanel");
    // The panel uses absolute geometry (382 by 366 px) with no layout, so every child below is
    // placed with setGeometry.
    pstPanel->setGeometry(0, 0, kControlColumnWidth - 10, 366);
    // 382 * 10 / 21 = 181 in integer arithmetic. Each pair spans 362 px, giving 181 px for the
    // name label and 181 px for the value label.
    const int width = pstPanel->width() * 10 / 21;
    const QStringList names = {"Frequency (Hz)", "SVM", "PstLM"};
    const char* valueNames[] = {"pstFrequencyValue", "pstSvmValue", "pstLmValue"};
    // The rows start at y = 30, 90 and 150, each 40 px high. The Frequency and SVM values are kept
    // by no member and are found only by their object names.
    for (int i = 0; i < names.size(); ++i)  // the last row's value is PstLM's
        pstLmValue = Named(PlacePair(ValuePair(pstPanel, names[i], "0.0000"), QRect(5, i * 60 + 30, 2 * width, 40)),
                           valueNames[i]);
    auto* progress = Named(new QProgressBar(pstPanel), "pstProgress");
    // The progress bar sits just below the third row, which ends at y = 190, with the elapsed-time
    // label to its right.
    progress->setGeometry(24, 216, 281, 5);
    progress->setTextVisible(false);
    auto* elapsed = Named(new QLabel("0:0:0", pstPanel), "pstElapsedLabel");
    elapsed->setGeometry(315, 208, 60, 20);
    pstCaptureButton = Named(new QPushButton("     Capture    ", pstPanel), "pstCaptureButton");
    pstCaptureButton->setGeometry(24, 250, 160, 36);
    BindButton(*pstCaptureButton, *actions_.pstLmCapture);
    auto* darkButton = Named(new QPushButton("Dark Calibration", pstPanel), "pstDarkCalibrationButton");
    darkButton->setGeometry(194, 250, 160, 36);
    BindButton(*darkButton, *actions_.darkCalibration);
    exportButton = Named(new QPushButton("    Export File    ", pstPanel), "exportButton");
    exportButton->setGeometry(24, 300, 160, 36);
    // Bound to exportReport, the same action as the View tab's report icon.
    BindButton(*exportButton, *actions_.exportReport);
    return tab;
}

QWidget* FlickerWorkspace::BuildDeviceTab(const QString& title) {
    auto* tab = new QWidget;
    auto* status = new QGroupBox("Device Status");
    // The status view is given the device list directly and sits inside the "Device Status" group.
    deviceStatus = new DeviceStatusView(devices_, status);
    (new QVBoxLayout(status))->addWidget(deviceStatus);

    deviceNameLabel = Named(new QLabel("Dev : "), "deviceNameLabel");
    mountButton = Named(new QPushButton("Mount"), "mountButton");
    autoConnectionCheck = Named(new QCheckBox("Auto Connection"), "autoConnectionCheck");
    // Auto Connection starts ticked; its state at the moment of the click is what mountRequested
    // receives.
    autoConnectionCheck->setChecked(true);
    connect(mountButton, &QPushButton::clicked, this, [this] {
        // mountRequested may be unset; calling an empty std::function would throw
        // std::bad_function_call, so it is checked first.
        if (mountRequested) mountRequested(autoConnectionCheck->isChecked());
    });

    auto* about = new QTabWidget;
    auto* aboutPage = new QWidget;
    // The memo shows the workspace title read-only.
    auto* memo = new QPlainTextEdit(title);
    memo->setReadOnly(true);
    auto* notice = new QLabel("Flicker measurement with a USB light meter.");
    notice->setWordWrap(true);
    auto* urlLabel = Named(new QLabel(QString("<a href=\"https://quavix.example.org\" style=\"color: %1\">"
                                              "quavix.example.org</a>")
                                          .arg(kLinkColour)),
                           "urlLabel");
    // TextBrowserInteraction makes the link clickable. The label does not open links itself, so
    // linkActivated hands the URL to QDesktopServices, which opens it with the system's handler.
    urlLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(urlLabel, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    auto* aboutLayout = new QVBoxLayout(aboutPage);
    aboutLayout->addWidget(memo);
    aboutLayout->addWidget(notice);
    aboutLayout->addWidget(urlLabel);
    about->addTab(aboutPage, "About");

    auto* layout = new QVBoxLayout(tab);
    // Stretch 1 gives the status view the tab's spare height, while the mount row and the About
    // tabs keep their natural size.
    layout->addWidget(status, 1);
    layout->addLayout(Row({deviceNameLabel, mountButton, autoConnectionCheck}));
    layout->addWidget(about);
    return tab;
}

}  // namespace quavix
