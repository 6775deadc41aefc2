/// @brief The "Option" tab: sampling, gain, filter and axis settings, with their enabling rules.
#include "workspace/option_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quavix {

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QComboBox* List(const QStringList& items, const QString& selected, const char* name) {
    auto* box = Named(new QComboBox, name);
    box->addItems(items);
    box->setCurrentText(selected);
    return box;
}

}  // namespace

OptionTab::OptionTab(QWidget* parent)
    : QWidget(parent),
      cbSampleFreq(List({"1024", "2048", "4096", "8192", "10240", "16384", "20480", "32768", "40960", "65536", "81920",
                         "102400"},
                        "32768", "cbSampleFreq")),
      cbEnableFreqRes(Named(new QCheckBox("Advance Setting"), "cbEnableFreqRes")),
      cbSampleNum(List({"1024", "2048", "4096", "8192", "16384", "32768", "65536"}, "16384", "cbSampleNum")),
      cbAutoGain(Named(new QCheckBox("Enable"), "cbAutoGain")),
      cbGainSel(List({"1", "2", "3", "4"}, "1", "cbGainSel")),
      chkEnFIR(Named(new QCheckBox("Enable"), "chkEnFIR")),
      edtFilterCutFreq(Named(new QLineEdit("1000"), "edtFilterCutFreq")),
      cbAxisX(Named(new QCheckBox("Adjust X Axis"), "cbAxisX")),
      edtMinAxisX(Named(new QLineEdit("Min"), "edtMinAxisX")),
      lblTildeX(new QLabel("~")),
      edtMaxAxisX(Named(new QLineEdit("Max"), "edtMaxAxisX")),
      btnSetAxisX(Named(new QPushButton("View"), "btnSetAxisX")),
      cbAxisY(Named(new QCheckBox("Adjust Y Axis"), "cbAxisY")),
      edtMinAxisY(Named(new QLineEdit("Min"), "edtMinAxisY")),
      lblTildeY(new QLabel("~")),
      edtMaxAxisY(Named(new QLineEdit("Max"), "edtMaxAxisY")),
      btnSetAxisY(Named(new QPushButton("View"), "btnSetAxisY")),
      lblMarkY(new QLabel("Mark Y Axis >")),
      edtBarY(Named(new QLineEdit, "edtBarY")),
      btnSetBarY(Named(new QPushButton("Show"), "btnSetBarY")),
      sButton1(Named(new QPushButton("set"), "sButton1")) {
    cbAutoGain->setChecked(true);

    auto* sampling = new QGroupBox("Sampling parameter");
    auto* samplingGrid = new QGridLayout(sampling);
    samplingGrid->addWidget(new QLabel("Sampling Freq(Hz)"), 0, 0);
    samplingGrid->addWidget(cbSampleFreq, 0, 1);
    samplingGrid->addWidget(cbEnableFreqRes, 1, 0);
    samplingGrid->addWidget(new QLabel("Sampling Number"), 2, 0);
    samplingGrid->addWidget(cbSampleNum, 2, 1);

    auto* gain = new QGroupBox("Auto gain setting");
    auto* gainGrid = new QGridLayout(gain);
    gainGrid->addWidget(cbAutoGain, 0, 0);
    gainGrid->addWidget(new QLabel("Gain"), 1, 0);
    gainGrid->addWidget(cbGainSel, 1, 1);

    auto* fir = new QGroupBox("FIR Filter parameter");
    auto* firGrid = new QGridLayout(fir);
    firGrid->addWidget(chkEnFIR, 0, 0);
    firGrid->addWidget(new QLabel("Filter Cutoff Freq(Hz)"), 1, 0);
    firGrid->addWidget(edtFilterCutFreq, 1, 1);

    auto* axes = new QGroupBox("Axis setting");
    auto* axesGrid = new QGridLayout(axes);
    axesGrid->addWidget(cbAxisX, 0, 0, 1, 4);
    axesGrid->addWidget(edtMinAxisX, 1, 0);
    axesGrid->addWidget(lblTildeX, 1, 1);
    axesGrid->addWidget(edtMaxAxisX, 1, 2);
    axesGrid->addWidget(btnSetAxisX, 1, 3);
    axesGrid->addWidget(cbAxisY, 2, 0, 1, 4);
    axesGrid->addWidget(edtMinAxisY, 3, 0);
    axesGrid->addWidget(lblTildeY, 3, 1);
    axesGrid->addWidget(edtMaxAxisY, 3, 2);
    axesGrid->addWidget(btnSetAxisY, 3, 3);
    axesGrid->addWidget(lblMarkY, 4, 0, 1, 2);
    axesGrid->addWidget(edtBarY, 4, 2);
    axesGrid->addWidget(btnSetBarY, 4, 3);

    auto* column = new QVBoxLayout(this);
    for (QWidget* part : {static_cast<QWidget*>(sampling), static_cast<QWidget*>(gain), static_cast<QWidget*>(fir),
                          static_cast<QWidget*>(axes)})
        column->addWidget(part);
    column->addWidget(sButton1);
    column->addStretch();

    connect(cbEnableFreqRes, &QCheckBox::clicked, this, [this] { cbEnableFreqResClick(); });
    connect(cbAutoGain, &QCheckBox::clicked, this, [this] { cbAutoGainClick(); });
    connect(chkEnFIR, &QCheckBox::clicked, this, [this] { chkEnFIRClick(); });
    ApplyEnablingRules();
    ShowAxisX(false);
    ShowAxisY(false);
}

void OptionTab::ApplyEnablingRules() {
    cbEnableFreqResClick();
    cbAutoGainClick();
    chkEnFIRClick();
}

void OptionTab::cbEnableFreqResClick() { cbSampleNum->setEnabled(cbEnableFreqRes->isChecked()); }
void OptionTab::cbAutoGainClick() { cbGainSel->setEnabled(!cbAutoGain->isChecked()); }
void OptionTab::chkEnFIRClick() { edtFilterCutFreq->setEnabled(chkEnFIR->isChecked()); }

void OptionTab::ShowAxisX(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(edtMinAxisX), static_cast<QWidget*>(lblTildeX),
                       static_cast<QWidget*>(edtMaxAxisX), static_cast<QWidget*>(btnSetAxisX)})
        w->setVisible(shown);
}

void OptionTab::ShowAxisY(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(edtMinAxisY), static_cast<QWidget*>(lblTildeY),
                       static_cast<QWidget*>(edtMaxAxisY), static_cast<QWidget*>(btnSetAxisY),
                       static_cast<QWidget*>(lblMarkY), static_cast<QWidget*>(edtBarY),
                       static_cast<QWidget*>(btnSetBarY)})
        w->setVisible(shown);
}

}  // namespace quavix
