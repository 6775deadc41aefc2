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
    void cbEnableFreqResClick();
    void cbAutoGainClick();
    void chkEnFIRClick();
    /// Shows the X edits and their button while "Adjust X Axis" is ticked.
    void ShowAxisX(bool shown);
    /// Shows the Y edits, their button and the mark controls while "Adjust Y Axis" is ticked.
    void ShowAxisY(bool shown);

    QComboBox* cbSampleFreq;
    QCheckBox* cbEnableFreqRes;
    QComboBox* cbSampleNum;
    QCheckBox* cbAutoGain;
    QComboBox* cbGainSel;
    QCheckBox* chkEnFIR;
    QLineEdit* edtFilterCutFreq;
    QCheckBox* cbAxisX;
    QLineEdit* edtMinAxisX;
    QLabel* lblTildeX;
    QLineEdit* edtMaxAxisX;
    QPushButton* btnSetAxisX;
    QCheckBox* cbAxisY;
    QLineEdit* edtMinAxisY;
    QLabel* lblTildeY;
    QLineEdit* edtMaxAxisY;
    QPushButton* btnSetAxisY;
    QLabel* lblMarkY;
    QLineEdit* edtBarY;
    QPushButton* btnSetBarY;
    QPushButton* sButton1;
};

}  // namespace quavix
