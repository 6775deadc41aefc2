/// @brief The layout of the measurement workspace: chart area on the left, tabs on the right.
#include "device/view/tfr_sp_list_view.h"
#include "workspace/frequency_list.h"
#include "workspace/option_tab.h"
#include "workspace/tf_flicker.h"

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

// Other sizes are derived from this width: the tabs are fixed to it, the Lv button sits at 392 −
// 90 = 302, the Lv pair is 392 − 120 = 272 wide, the parameter group is 362 wide and the PstLM
// panel is 382 wide.
constexpr int kControlColumnWidth = 392;
constexpr int kTimeWaveHeight = 285;
constexpr int kFigureRowHeight = 52;
// Every value panel made by ValuePair uses this style.
const QString kValueStyle = "background-color: #3b3b3b; color: white; font-size: 20px;";

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    // Made without a parent; it belongs to whatever layout it is added to.
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) row->addWidget(w);
    return row;
}

// A name panel and a value panel side by side, as in the figure rows.
std::pair<QLabel*, QLabel*> ValuePair(QWidget* parent, const QString& name, const QString& value, QRect area) {
    auto* nameLabel = new QLabel(name, parent);
    nameLabel->setFrameShape(QFrame::Panel);
    nameLabel->setStyleSheet("font-size: 16px;");
    auto* valueLabel = new QLabel(value, parent);
    valueLabel->setFrameShape(QFrame::Panel);
    valueLabel->setAlignment(Qt::AlignCenter);
    valueLabel->setStyleSheet(kValueStyle);
    // Halving drops an odd pixel: a 363-wide area gives two 181-wide panels.
    const int width = area.width() / 2;
    nameLabel->setGeometry(area.x(), area.y(), width, area.height());
    valueLabel->setGeometry(area.x() + width, area.y(), width, area.height());
    return {nameLabel, valueLabel};
}

}  // namespace

QWidget* TfFlicker::BuildChartArea() {
    // Creates the widgets that TfFlicker's methods keep using (labels, range edits, sgbtl, the
    // switches); charts_ must already exist.
    auto* area = new QSplitter(Qt::Vertical);

    auto* timeWave = new QGroupBox("Time Wave");
    timeWave->setMinimumHeight(kTimeWaveHeight);
    lblSampleRate = new QLabel("Sample Rate : ");
    lblTimeRes = new QLabel("Time Resolution :");
    lblGain = new QLabel("Gain :");
    auto* waveLayout = new QVBoxLayout(timeWave);
    waveLayout->addLayout(Row({lblSampleRate, lblTimeRes, lblGain}));
    // Stretch 1 gives all spare height in the group to the time-wave chart.
    waveLayout->addWidget(charts_->Chart1(), 1);

    auto* fftGroup = new QGroupBox("FFT/JEITA");
    sModeSwitch = Named(new QCheckBox("FFT"), "sModeSwitch");
    // Starts in FFT mode, which matches the JEITA chart hidden below.
    sModeSwitch->setChecked(true);
    lblFreqRes = new QLabel("Freqency Resolution :");
    cbEnFreqTxtView = Named(new QCheckBox("Show Frequency text view"), "cbEnFreqTxtView");
    cbEnFreqTxtView->setChecked(true);
    auto* controlBar = Row({sModeSwitch, lblFreqRes});
    controlBar->addStretch();
    controlBar->addWidget(cbEnFreqTxtView);

    plFreqNormal = Named(new QSplitter(Qt::Horizontal), "plFreqNormal");
    auto* spectrumSide = new QWidget;
    edtLowFreq = Named(new QLineEdit("1"), "edtLowFreq");
    // A placeholder range; ApplySettingsFor replaces both values on the first apply.
    edtHighFreq = Named(new QLineEdit("16384"), "edtHighFreq");
    auto* btnSetFreq = Named(new QPushButton("Set"), "btnSetFreq");
    auto* spectrumLayout = new QVBoxLayout(spectrumSide);
    auto* rangeBar = Row({new QLabel("Range"), edtLowFreq, new QLabel("~"), edtHighFreq, btnSetFreq});
    rangeBar->addStretch();
    spectrumLayout->addLayout(rangeBar);
    spectrumLayout->addWidget(charts_->Chart_normal(), 1);
    plFreqTxtView = Named(new QGroupBox("Frequency List"), "plFreqTxtView");
    // Read-only; ResetFrequencyList and FillFrequencyList refill it on every redraw.
    sgbtl = Named(new QTableWidget(10, 3), "sgbtl");
    sgbtl->verticalHeader()->setVisible(false);
    sgbtl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(plFreqTxtView))->addWidget(sgbtl);
    static_cast<QSplitter*>(plFreqNormal)->addWidget(spectrumSide);
    static_cast<QSplitter*>(plFreqNormal)->addWidget(plFreqTxtView);
    // The list keeps stretch 0, so extra width goes to the spectrum side.
    static_cast<QSplitter*>(plFreqNormal)->setStretchFactor(0, 3);

    auto* fftLayout = new QVBoxLayout(fftGroup);
    fftLayout->addLayout(controlBar);
    fftLayout->addWidget(plFreqNormal, 1);
    fftLayout->addWidget(charts_->Chart_jeita(), 1);
    charts_->Chart_jeita()->hide();

    area->addWidget(timeWave);
    area->addWidget(fftGroup);
    area->setHandleWidth(7);
    area->setStyleSheet("QSplitter::handle:vertical { background: yellow; }");
    // Extra height goes to the FFT/JEITA group; the time wave keeps its minimum height.
    area->setStretchFactor(1, 1);

    // clicked fires only on user action, so the setChecked calls above trigger no handler.
    connect(sModeSwitch, &QCheckBox::clicked, this, [this] { sModeSwitchSliderChange(); });
    connect(cbEnFreqTxtView, &QCheckBox::clicked, this, [this] { cbEnFreqTxtViewClick(); });
    connect(btnSetFreq, &QPushButton::clicked, this, [this] { btnSetFreqClick(); });
    return area;
}

QWidget* TfFlicker::BuildControlColumn(const QString& title) {
    // Three tabs: Basic (an inner View/Option pair plus the capture buttons), PstLM and Device.
    auto* pages = sPageControl1 = Named(new QTabWidget, "sPageControl1");
    pages->setFixedWidth(kControlColumnWidth);

    auto* basic = new QWidget;
    auto* inner = Named(new QTabWidget, "sPageControl3");
    // option must exist before the connections below and before ApplySettings reads its combos in
    // the constructor.
    option = new OptionTab;
    inner->addTab(BuildViewTab(), "View");
    inner->addTab(option, "Option");
    sbtnCapture = Named(new QPushButton("Start"), "sbtnCapture");
    sbtnCapture->setStyleSheet("font-size: 18px;");
    auto* darkButton = Named(new QPushButton("Dark Calibration"), "sSpeedButton1");
    auto* basicLayout = new QVBoxLayout(basic);
    basicLayout->addWidget(inner, 1);
    basicLayout->addLayout(Row({sbtnCapture, darkButton}));

    pages->addTab(basic, "Basic");
    pages->addTab(BuildPstTab(), "PstLM");
    pages->addTab(BuildDeviceTab(title), "Device");
    // The Device tab opens first.
    pages->setCurrentIndex(2);

    connect(sbtnCapture, &QPushButton::clicked, this, [this] { sbtnCaptureClick(); });
    connect(option->sButton1, &QPushButton::clicked, this, [this] { sButton1Click(); });
    connect(option->cbAxisX, &QCheckBox::clicked, this, [this] { cbAxisXClick(); });
    connect(option->cbAxisY, &QCheckBox::clicked, this, [this] { cbAxisYClick(); });
    connect(option->btnSetAxisX, &QPushButton::clicked, this, [this] { btnSetAxisXClick(); });
    connect(option->btnSetAxisY, &QPushButton::clicked, this, [this] { btnSetAxisYClick(); });
    connect(option->btnSetBarY, &QPushButton::clicked, this, [this] { btnSetBarYClick(); });
    // Gives the capture button the text and icon that match capturing_.
    UpdateCaptureButton();
    return pages;
}

QWidget* TfFlicker::BuildViewTab() {
    auto* view = new QWidget;
    auto* lvRow = Named(new QWidget, "plLvView");
    lvRow->setFixedHeight(80);
    auto* btnLvMsr = Named(new QPushButton("Lv", lvRow), "btnLvMsr");
    // The button starts at x 302, to the right of the Lv pair, which ends at 10 + 272 = 282.
    btnLvMsr->setGeometry(kControlColumnWidth - 90, 30, 60, 40);
    // lvName is kept so that OfferDarkCalibration can switch it between "Lv" and "Lux".
    std::tie(lvName, lvValue) = ValuePair(lvRow, "Lv", "0.0", QRect(10, 30, kControlColumnWidth - 120, 40));

    sgDataView = Named(new QGroupBox("Flicker parameter"), "sgDataView");
    sgDataView->setFixedWidth(kControlColumnWidth - 30);
    // Created here, so the constructor's LayoutFigureRows depends on this tab being built first.
    figureRows_ = std::make_unique<FigureRows>(sgDataView);
    auto* buttons = new QWidget(sgDataView);
    auto* buttonRow = new QHBoxLayout(buttons);
    struct Icon {
        const char* name;
        QStyle::StandardPixmap pixmap;
    };
    QPushButton* edit = nullptr;
    for (const Icon& icon : {Icon{"ssbLoad", QStyle::SP_DialogOpenButton}, Icon{"ssbSave", QStyle::SP_DialogSaveButton},
                             Icon{"sSpeedButton4", QStyle::SP_FileDialogDetailedView},
                             Icon{"ssbEdit", QStyle::SP_FileDialogContentsView}}) {
        auto* button = Named(new QPushButton(style()->standardIcon(icon.pixmap), QString()), icon.name);
        buttonRow->addWidget(button);
        // After the loop, edit holds the last button ("ssbEdit"), and only that button is
        // connected.
        edit = button;
    }
    figureRows_->SetFooter(buttons);
    connect(edit, &QPushButton::clicked, this, [this] { ssbEditClick(); });

    auto* layout = new QVBoxLayout(view);
    layout->addWidget(lvRow);
    layout->addWidget(sgDataView);
    layout->addStretch();
    return view;
}

QWidget* TfFlicker::BuildPstTab() {
    auto* tab = new QWidget;
    auto* plPstView = Named(new QWidget(tab), "plPstView");
    plPstView->setGeometry(0, 0, kControlColumnWidth - 10, 366);
    // 382 × 10 / 21 is 181 in integer arithmetic, so each pair is 362 wide, at y 30, 90 and 150.
    const int width = plPstView->width() * 10 / 21;
    const QStringList names = {"Frequency", "SVM", "PstLM"};
    // The value labels are not kept.
    for (int i = 0; i < names.size(); ++i) ValuePair(plPstView, names[i], "0.0000", QRect(5, i * 60 + 30, 2 * width, 40));
    auto* progress = Named(new QProgressBar(plPstView), "ProgressBar1");
    progress->setGeometry(24, 216, 281, 5);
    progress->setTextVisible(false);
    auto* elapsed = Named(new QLabel("0:0:0", plPstView), "PstLabel");
    elapsed->setGeometry(315, 208, 60, 20);
    btnPstMsr = Named(new QPushButton("     Capture    ", plPstView), "btnPstMsr");
    btnPstMsr->setGeometry(24, 250, 160, 36);
    Named(new QPushButton("Dark Calibration", plPstView), "sSpeedButton3")->setGeometry(194, 250, 160, 36);
    Named(new QPushButton("    Export File    ", plPstView), "sSpeedButton2")->setGeometry(24, 300, 160, 36);
    return tab;
}

QWidget* TfFlicker::BuildDeviceTab(const QString& title) {
    auto* tab = new QWidget;
    auto* status = new QGroupBox("Device Status");
    // The list view is given the same device list that the capture callback uses.
    frSpListView1 = new TfrSpListView(devices_, status);
    (new QVBoxLayout(status))->addWidget(frSpListView1);

    lblDevName = Named(new QLabel("Dev : "), "lblDevName");
    sButton3 = Named(new QPushButton("Mount"), "sButton3");
    chkAutoConnection = Named(new QCheckBox("Auto Connection"), "chkAutoConnection");
    chkAutoConnection->setChecked(true);
    connect(sButton3, &QPushButton::clicked, this, [this] {
        // mountRequested may be unset, and the click then does nothing; otherwise it is told
        // whether Auto Connection is ticked.
        if (mountRequested) mountRequested(chkAutoConnection->isChecked());
    });

    auto* about = new QTabWidget;
    auto* aboutPage = new QWidget;
    auto* memo = new QPlainTextEdit(title);
    memo->setReadOnly(true);
    auto* notice = new QLabel("Flicker measurement with a USB light meter.");
    notice->setWordWrap(true);
    auto* slbURL = Named(new QLabel("<a href=\"https://quavix.example.org\">quavix.example.org</a>"), "slbURL");
    slbURL->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The link opens through QDesktopServices in the system's default handler.
    connect(slbURL, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    auto* aboutLayout = new QVBoxLayout(aboutPage);
    aboutLayout->addWidget(memo);
    aboutLayout->addWidget(notice);
    aboutLayout->addWidget(slbURL);
    about->addTab(aboutPage, "About");

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(status, 1);
    layout->addLayout(Row({lblDevName, sButton3, chkAutoConnection}));
    layout->addWidget(about);
    return tab;
}

}  // namespace quavix
