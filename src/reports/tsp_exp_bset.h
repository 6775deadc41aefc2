/// @brief The flicker parameter dialog: which seven figures the workspace shows, and in which order.
#pragma once

#include <QDialog>

class QListWidget;
class QToolButton;

namespace quavix {

class Prompter;

/// The user picks names from the offered list (`slbAll`) into the seven rows of the chosen list
/// (`slbBasic`) and reorders them; commit stores them under "COLUMN1" to "COLUMN7" of section
/// "FLK_INFO" of the configuration file. Opening: SetMode(kFlickerMode), FillParameterList(kFlickerMode),
/// exec(). Every way out (commit, cancel, the close box) ends with QDialog::Accepted; the caller then
/// re-reads the file.
class TSpExpBSet : public QDialog {
    Q_OBJECT

public:
    /// The only mode of this program: the flicker figures.
    static constexpr int kFlickerMode = 5;

    explicit TSpExpBSet(Prompter& prompter, QWidget* parent = nullptr);

    /// Stores the mode; the flicker mode also sets caption and layout and reloads the chosen list
    /// from the configuration file (kept as it was when the file's folder is not known).
    void SetMode(int mode);
    /// Stores the mode; the flicker mode refills the offered list and selects its first name.
    void FillParameterList(int mode);

    // The controls' handlers, as the buttons and lists call them.
    void slbAllClick();
    void slbBasicClick();
    /// Puts the selected offered name into the selected row, then selects the next row.
    void ssbRightClick();
    void ssbUpClick();
    void ssbDownClick();
    /// Writes the seven names (cut to 30 characters) to the file and closes; stays open if the
    /// file cannot be written.
    void tbCommitClick();
    void tbCancelClick();

    /// The close box (and Escape) close with the same result as the buttons.
    void reject() override;

private:
    void ApplyFlickerLayout();
    void LoadChosenList();
    void MoveSelectedName(int step);

    Prompter& prompter_;
    int mode_ = 0;
    QListWidget* slbAll_;
    QListWidget* slbBasic_;
    QToolButton* ssbRight_;
    QToolButton* ssbUp_;
    QToolButton* ssbDown_;
    QToolButton* tbCommit_;
    QToolButton* tbCancel_;

    // Set by the first click in each list and kept for the rest of the program, across openings:
    // until then, a list's shown selection does not count.
    static bool allTouched_;
    static bool basicTouched_;
};

}  // namespace quavix
