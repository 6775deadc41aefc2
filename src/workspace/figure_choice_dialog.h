/// @brief The flicker parameter dialog: which seven figures the workspace shows, and in which order.
#pragma once

#include <QDialog>

class QListWidget;
class QToolButton;

namespace quavix {

class Prompter;

/// The user picks names from the offered list (`offeredList`) into the seven rows of the chosen list
/// (`chosenList`) and reorders them; commit stores them under "COLUMN1" to "COLUMN7" of section
/// "FLK_INFO" of the configuration file. Opening: SetMode(kFlickerMode), FillParameterList(kFlickerMode),
/// exec(). Every way out (commit, cancel, the close box) ends with QDialog::Accepted; the caller then
/// re-reads the file.
class FigureChoiceDialog : public QDialog {
    Q_OBJECT

public:
    /// The only mode of this program: the flicker figures.
    static constexpr int kFlickerMode = 5;

    explicit FigureChoiceDialog(Prompter& prompter, QWidget* parent = nullptr);

    /// Stores the mode; the flicker mode also sets caption and layout and reloads the chosen list
    /// from the configuration file (kept as it was when the file's folder is not known).
    void SetMode(int mode);
    /// Stores the mode; the flicker mode refills the offered list and selects its first name.
    void FillParameterList(int mode);

    // The controls' handlers, as the buttons and lists call them.
    void OfferedListClicked();
    void ChosenListClicked();
    /// Puts the selected offered name into the selected row, then selects the next row.
    void TakeNameClicked();
    void MoveUpClicked();
    void MoveDownClicked();
    /// Writes the seven names (cut to 30 characters) to the file and closes; stays open, writing
    /// nothing, if the file cannot be read or written.
    void CommitClicked();
    void CancelClicked();

    /// The close box (and Escape) close with the same result as the buttons.
    void reject() override;

private:
    void ApplyFlickerLayout();
    void LoadChosenList();
    void MoveSelectedName(int step);

    Prompter& prompter_;
    int mode_ = 0;
    QListWidget* offeredList_;
    QListWidget* chosenList_;
    QToolButton* takeButton_;
    QToolButton* upButton_;
    QToolButton* downButton_;
    QToolButton* commitButton_;
    QToolButton* cancelButton_;

    // Set by the first click in each list and kept for the rest of the program, across openings:
    // until then, a list's shown selection does not count.
    static bool offeredTouched_;
    static bool chosenTouched_;
};

}  // namespace quavix
