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

// Sets the object name and returns the same pointer, so each member is created and named inside
// the initialiser list; findChild can then find the widget by that name.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// An edit named for the messages about its value, with a placeholder where it starts empty.
QLineEdit* Edit(const char* name, const QString& field, const QString& text = QString(),
                const QString& placeholder = QString()) {
    // The accessible name carries the field's description; the placeholder shows only while the
    // edit is empty.
    auto* edit = Named(new QLineEdit(text), name);
    edit->setAccessibleName(field);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// setCurrentText selects the item whose text matches. The default passed in each call, such as
// "32768", is one of the listed items.
QComboBox* List(const QStringList& items, const QString& selected, const char* name) {
    auto* box = Named(new QComboBox, name);
    box->addItems(items);
    box->setCurrentText(selected);
    return box;
}

}  // namespace

// Each widget is created without a parent. It is reparented to this tab when its layout is
// installed. The initialisers run in the header's declaration order.
OptionTab::OptionTab(QWidget* parent)
    : QWidget(parent),
      sampleRateCombo(List({"1024", "2048", "4096", "8192", "10240", "16384", "20480", "32768", "40960", "65536", "81920",
                         "102400"},
                        "32768", "sampleRateCombo")),
      advancedSettingCheck(Named(new QCheckBox("Advanced setting"), "advancedSettingCheck")),
      sampleCountCombo(List({"1024", "2048", "4096", "8192", "16384", "32768", "65536"}, "16384", "sampleCountCombo")),
      autoGainCheck(Named(new QCheckBox("Enable"), "autoGainCheck")),
      gainCombo(List({"1", "2", "3", "4"}, "1", "gainCombo")),
      filterCheck(Named(new QCheckBox("Enable"), "filterCheck")),
      cutoffEdit(Edit("cutoffEdit", "Filter cut-off frequency (Hz)", "1000")),
      subtractDarkCheck(Named(new QCheckBox("Subtract dark offsets"), "subtractDarkCheck")),
      adjustXCheck(Named(new QCheckBox("Adjust X Axis"), "adjustXCheck")),
      minXEdit(Edit("minXEdit", "Time axis minimum (s)", QString(), "Min (s)")),
      tildeXLabel(new QLabel("~")),
      maxXEdit(Edit("maxXEdit", "Time axis maximum (s)", QString(), "Max (s)")),
      applyXButton(Named(new QPushButton("View"), "applyXButton")),
      adjustYCheck(Named(new QCheckBox("Adjust Y Axis"), "adjustYCheck")),
      minYEdit(Edit("minYEdit", "Level axis minimum (V)", QString(), "Min (V)")),
      tildeYLabel(new QLabel("~")),
      maxYEdit(Edit("maxYEdit", "Level axis maximum (V)", QString(), "Max (V)")),
      applyYButton(Named(new QPushButton("View"), "applyYButton")),
      markLabel(new QLabel("Mark Y Axis >")),
      markEdit(Edit("markEdit", "Mark level (V)", QString(), "Level (V)")),
      showMarkButton(Named(new QPushButton("Show"), "showMarkButton")),
      applySettingsButton(Named(new QPushButton("set"), "applySettingsButton")) {
    // Auto gain starts ticked, so ApplyEnablingRules below starts the gain list disabled.
    autoGainCheck->setChecked(true);

    // Each group box gets its own grid. The boxes become children of this tab when they are added
    // to the column layout.
    auto* sampling = new QGroupBox("Sampling parameter");
    auto* samplingGrid = new QGridLayout(sampling);
    samplingGrid->addWidget(new QLabel("Sampling Freq(Hz)"), 0, 0);
    samplingGrid->addWidget(sampleRateCombo, 0, 1);
    samplingGrid->addWidget(advancedSettingCheck, 1, 0);
    samplingGrid->addWidget(new QLabel("Sampling Number"), 2, 0);
    samplingGrid->addWidget(sampleCountCombo, 2, 1);

    auto* gain = new QGroupBox("Auto gain setting");
    auto* gainGrid = new QGridLayout(gain);
    gainGrid->addWidget(autoGainCheck, 0, 0);
    gainGrid->addWidget(new QLabel("Gain"), 1, 0);
    gainGrid->addWidget(gainCombo, 1, 1);

    auto* fir = new QGroupBox("FIR Filter parameter");
    auto* firGrid = new QGridLayout(fir);
    firGrid->addWidget(filterCheck, 0, 0);
    firGrid->addWidget(new QLabel("Filter Cutoff Freq(Hz)"), 1, 0);
    firGrid->addWidget(cutoffEdit, 1, 1);

    auto* dark = new QGroupBox("Dark offsets");
    (new QVBoxLayout(dark))->addWidget(subtractDarkCheck);
    subtractDarkCheck->setToolTip("Subtract the dark offsets measured by Dark Calibration from every sample "
                                  "(the service words \"use bias\" and \"ignore bias\" do the same)");

    auto* axes = new QGroupBox("Axis setting");
    auto* axesGrid = new QGridLayout(axes);
    // The check spans all four columns, above its min, "~", max and button row.
    axesGrid->addWidget(adjustXCheck, 0, 0, 1, 4);
    axesGrid->addWidget(minXEdit, 1, 0);
    axesGrid->addWidget(tildeXLabel, 1, 1);
    axesGrid->addWidget(maxXEdit, 1, 2);
    axesGrid->addWidget(applyXButton, 1, 3);
    axesGrid->addWidget(adjustYCheck, 2, 0, 1, 4);
    axesGrid->addWidget(minYEdit, 3, 0);
    axesGrid->addWidget(tildeYLabel, 3, 1);
    axesGrid->addWidget(maxYEdit, 3, 2);
    axesGrid->addWidget(applyYButton, 3, 3);
    axesGrid->addWidget(markLabel, 4, 0, 1, 2);
    axesGrid->addWidget(markEdit, 4, 2);
    axesGrid->addWidget(showMarkButton, 4, 3);

    // Constructing the layout with this installs it as the tab's layout.
    auto* column = new QVBoxLayout(this);
    for (QWidget* part : {static_cast<QWidget*>(sampling), static_cast<QWidget*>(gain), static_cast<QWidget*>(fir),
                          static_cast<QWidget*>(dark), static_cast<QWidget*>(axes)})
        column->addWidget(part);
    column->addWidget(applySettingsButton);
    // The stretch keeps the groups and the set button packed at the top.
    column->addStretch();

    // These react to clicked, which only a user's click emits. Code that calls setChecked must
    // then call ApplyEnablingRules, or the dependent controls keep their old state.
    connect(advancedSettingCheck, &QCheckBox::clicked, this, [this] { AdvancedSettingToggled(); });
    connect(autoGainCheck, &QCheckBox::clicked, this, [this] { AutoGainToggled(); });
    connect(filterCheck, &QCheckBox::clicked, this, [this] { FilterToggled(); });
    // Sets the dependent controls to match the checks at start: the sample count is disabled
    // (advanced unticked), the gain list is disabled (auto gain ticked), and the cut-off edit is
    // disabled (filter unticked).
    ApplyEnablingRules();
    // The axis edits, buttons and mark controls start hidden.
    ShowAxisX(false);
    ShowAxisY(false);
}

// Runs the three toggle handlers in turn. Each reads only its own check, so their order does not
// matter.
void OptionTab::ApplyEnablingRules() {
    AdvancedSettingToggled();
    AutoGainToggled();
    FilterToggled();
}

// The sample count can be changed only under the advanced setting.
void OptionTab::AdvancedSettingToggled() { sampleCountCombo->setEnabled(advancedSettingCheck->isChecked()); }
// A manual gain can be chosen only while auto gain is off.
void OptionTab::AutoGainToggled() { gainCombo->setEnabled(!autoGainCheck->isChecked()); }
// The cut-off edit is enabled only while the FIR filter is on.
void OptionTab::FilterToggled() { cutoffEdit->setEnabled(filterCheck->isChecked()); }

// The check itself stays visible, so the row can be shown again.
void OptionTab::ShowAxisX(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(minXEdit), static_cast<QWidget*>(tildeXLabel),
                       static_cast<QWidget*>(maxXEdit), static_cast<QWidget*>(applyXButton)})
        w->setVisible(shown);
}

// The mark label, edit and button are hidden together with the Y range.
void OptionTab::ShowAxisY(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(minYEdit), static_cast<QWidget*>(tildeYLabel),
                       static_cast<QWidget*>(maxYEdit), static_cast<QWidget*>(applyYButton),
                       static_cast<QWidget*>(markLabel), static_cast<QWidget*>(markEdit),
                       static_cast<QWidget*>(showMarkButton)})
        w->setVisible(shown);
}

}  // namespace quavix
