/// @brief The "Option" tab: sampling, gain, filter and axis settings, with their enabling rules.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quavix {

class OptionTab : public QWidget {
public:
    explicit OptionTab(QWidget* parent = nullptr);

    /// Each control enabled (or shown) exactly when its switch says so.
    void ApplyEnablingRules();
    void AdvancedSettingToggled();
    void AutoGainToggled();
    void FilterToggled();
    /// Shows the X edits and their button while "Adjust X Axis" is ticked.
    void ShowAxisX(bool shown);
    /// Shows the Y edits, their button and the mark controls while "Adjust Y Axis" is ticked.
    void ShowAxisY(bool shown);

    QComboBox* sampleRateCombo;
    QCheckBox* advancedSettingCheck;
    QComboBox* sampleCountCombo;
    QCheckBox* autoGainCheck;
    QComboBox* gainCombo;
    QCheckBox* filterCheck;
    QLineEdit* cutoffEdit;
    QCheckBox* subtractDarkCheck;  ///< the attached meter's dark subtraction
    QCheckBox* adjustXCheck;
    QLineEdit* minXEdit;
    QLabel* tildeXLabel;
    QLineEdit* maxXEdit;
    QPushButton* applyXButton;
    QCheckBox* adjustYCheck;
    QLineEdit* minYEdit;
    QLabel* tildeYLabel;
    QLineEdit* maxYEdit;
    QPushButton* applyYButton;
    QLabel* markLabel;
    QLineEdit* markEdit;
    QPushButton* showMarkButton;
    QPushButton* applySettingsButton;
};

}  // namespace quavix
