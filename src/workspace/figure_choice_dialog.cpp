/// @brief The flicker parameter dialog: which seven figures the workspace shows, and in which order.
#include "workspace/figure_choice_dialog.h"

#include "config/flicker_columns.h"
#include "config/ini_file.h"
#include "ui/prompter.h"

#include <QListWidget>
#include <QStyle>
#include <QToolButton>

#include <array>

namespace quavix {

// Both flags start false, turn true on the first click in their list, and are never reset.
bool FigureChoiceDialog::offeredTouched_ = false;
bool FigureChoiceDialog::chosenTouched_ = false;

namespace {

// The workspace matches these names exactly as written here.
constexpr std::array<const char*, 20> kOfferedNames = {
    "RMS %",           "RMS dB",     "JEITA %", "JEITA dB", "VESA FMA", "VESA %",  "VESA dB",
    "Percentage(IES)", "Index(IES)", "Frequnecy", "DC",     "Average",  "Min",     "Max",
    "Max-Min",         "contrast",   "contrast dB", "SVM",  "AC/DC",    "None"};

// A chosen row is " <n>. <name>": the name starts after this fixed prefix.
constexpr int kRowPrefixLength = 4;
// CommitClicked stores at most this many characters of each name, counted after the row prefix.
// For example, a 35-character name is stored as its first 30.
constexpr int kStoredNameLength = 30;

// The split is at a fixed four characters. For example, " 1. RMS %" gives prefix " 1. " and name
// "RMS %". This width holds only for one-digit row numbers.
QString RowPrefix(const QString& row) { return row.left(kRowPrefixLength); }
QString RowName(const QString& row) { return row.mid(kRowPrefixLength); }

// A list's selected row, which counts only once the user has clicked in that list; -1 for none.
int SelectedRow(const QListWidget& list, bool touched) { return touched ? list.currentRow() : -1; }

// The grid size fixes each item's cell, whatever the item's text. In the flicker layout, two
// 150-pixel cells fit across the 305-pixel offered list, so its names wrap into two columns.
QListWidget* MakeList(QWidget* parent, const char* name, int itemHeight, int width) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(19);
    list->setFont(font);
    list->setStyleSheet(QStringLiteral("QListWidget { background: black; color: silver; }"));
    list->setGridSize(QSize(width, itemHeight));
    return list;
}

// The dialog has no layout, so each button gets an absolute geometry within the fixed 578 by 372
// dialog.
QToolButton* MakeButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, QRect geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setGeometry(geometry);
    return button;
}

}  // namespace

// The window flags ask for a title bar, system menu and close box only. Every list and button is
// created with the dialog as parent, so they are deleted with it. The list handlers only set the
// touched flags.
FigureChoiceDialog::FigureChoiceDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      prompter_(prompter),
      offeredList_(MakeList(this, "offeredList", 27, 150)),
      chosenList_(MakeList(this, "chosenList", 32, 190)),
      takeButton_(MakeButton(this, "takeButton", QStyle::SP_ArrowRight, QRect(322, 70, 40, 40))),
      upButton_(MakeButton(this, "upButton", QStyle::SP_ArrowUp, QRect(394, 0, 48, 36))),
      downButton_(MakeButton(this, "downButton", QStyle::SP_ArrowDown, QRect(456, 0, 48, 36))),
      commitButton_(MakeButton(this, "commitButton", QStyle::SP_DialogApplyButton, QRect(388, 330, 48, 36))),
      cancelButton_(MakeButton(this, "cancelButton", QStyle::SP_DialogCancelButton, QRect(456, 330, 48, 36))) {
    setFixedSize(578, 372);
    offeredList_->setGeometry(12, 8, 305, 355);
    chosenList_->setGeometry(366, 8, 195, 355);

    connect(offeredList_, &QListWidget::itemClicked, this, &FigureChoiceDialog::OfferedListClicked);
    connect(chosenList_, &QListWidget::itemClicked, this, &FigureChoiceDialog::ChosenListClicked);
    connect(takeButton_, &QToolButton::clicked, this, &FigureChoiceDialog::TakeNameClicked);
    connect(upButton_, &QToolButton::clicked, this, &FigureChoiceDialog::MoveUpClicked);
    connect(downButton_, &QToolButton::clicked, this, &FigureChoiceDialog::MoveDownClicked);
    connect(commitButton_, &QToolButton::clicked, this, &FigureChoiceDialog::CommitClicked);
    connect(cancelButton_, &QToolButton::clicked, this, &FigureChoiceDialog::CancelClicked);
}

// Any mode other than kFlickerMode is only stored. The dialog keeps its default look, and
// CommitClicked then writes nothing.
void FigureChoiceDialog::SetMode(int mode) {
    mode_ = mode;
    if (mode_ != kFlickerMode) return;
    setWindowTitle(QStringLiteral("Flicker parameter"));
    ApplyFlickerLayout();
    LoadChosenList();
}

// Each name is indented by two spaces, and TakeNameClicked trims them off when it copies a name.
// Row 0 becomes current but counts as selected only once a list is touched.
void FigureChoiceDialog::FillParameterList(int mode) {
    mode_ = mode;
    if (mode_ != kFlickerMode) return;
    offeredList_->clear();
    for (const char* name : kOfferedNames) offeredList_->addItem(QStringLiteral("  ") + QString::fromUtf8(name));
    offeredList_->setCurrentRow(0);
}

// The chosen list is shortened from 355 to 275 pixels, and the up and down buttons are moved to y
// 290, just below it.
void FigureChoiceDialog::ApplyFlickerLayout() {
    // Twenty names in two columns, filled top to bottom.
    offeredList_->setFlow(QListView::TopToBottom);
    offeredList_->setWrapping(true);
    chosenList_->resize(chosenList_->width(), 275);
    upButton_->move(upButton_->x(), 290);
    downButton_->move(downButton_->x(), 290);
}

// Without a configuration path, or when the file fails to load, the chosen list keeps its rows.
// After a failed load an error is also shown. Otherwise the rows are rebuilt as " 1. name" and
// onward, and the first row becomes current.
void FigureChoiceDialog::LoadChosenList() {
    const auto path = ConfigFilePath();
    if (!path) return;
    const auto ini = IniFile::Load(*path);
    if (!ini) return prompter_.ShowError(QStringLiteral("read file error(ini)"));
    const FlickerColumns columns = ReadFlickerColumns(*ini);
    chosenList_->clear();
    for (int i = 0; i < kFlickerColumns; ++i)
        chosenList_->addItem(QStringLiteral(" %1. ").arg(i + 1) + QString::fromStdString(columns[i]));
    chosenList_->setCurrentRow(0);
}

void FigureChoiceDialog::OfferedListClicked() { offeredTouched_ = true; }

void FigureChoiceDialog::ChosenListClicked() { chosenTouched_ = true; }

// Both lists are marked touched first, so the visible selections count even if the user never
// clicked. A first press therefore puts the first offered name into row 1. For example, offered "
// Max" taken into " 3. DC" gives " 3. Max", and the selection moves to row 4. On the last row the
// selection stays.
void FigureChoiceDialog::TakeNameClicked() {
    ChosenListClicked();
    OfferedListClicked();
    const int offered = SelectedRow(*offeredList_, offeredTouched_);
    const int row = SelectedRow(*chosenList_, chosenTouched_);
    if (offered < 0 || row < 0) return;
    QListWidgetItem* item = chosenList_->item(row);
    item->setText(RowPrefix(item->text()) + offeredList_->item(offered)->text().trimmed());
    // So that repeated presses fill the rows one after the other.
    if (row + 1 < chosenList_->count()) {
        chosenList_->setCurrentRow(row + 1);
        ChosenListClicked();
    }
}

void FigureChoiceDialog::MoveUpClicked() { MoveSelectedName(-1); }

void FigureChoiceDialog::MoveDownClicked() { MoveSelectedName(+1); }

// Nothing moves until the chosen list has been touched, since SelectedRow then returns -1. A step
// past either end, such as moving the first row up, is ignored. For example, " 1. RMS %" and " 2.
// DC" with row 2 moved up become " 1. DC" and " 2. RMS %", and the selection follows to row 1.
void FigureChoiceDialog::MoveSelectedName(int step) {
    const int row = SelectedRow(*chosenList_, chosenTouched_);
    const int target = row + step;
    if (row < 0 || target < 0 || target >= chosenList_->count()) return;
    // Each row keeps its own number; only the names change places.
    QListWidgetItem* from = chosenList_->item(row);
    QListWidgetItem* to = chosenList_->item(target);
    const QString movedName = RowName(from->text());
    from->setText(RowPrefix(from->text()) + RowName(to->text()));
    to->setText(RowPrefix(to->text()) + movedName);
    chosenList_->setCurrentRow(target);
}

// When the path, mode or row count is wrong, nothing is written but the dialog still closes. The
// file is loaded afresh just before writing, so its other sections are written back as they are
// read.
void FigureChoiceDialog::CommitClicked() {
    const auto path = ConfigFilePath();
    // Nothing is written without a known folder, nor when the seven rows were never loaded.
    if (path && mode_ == kFlickerMode && chosenList_->count() == kFlickerColumns) {
        FlickerColumns columns;
        for (int i = 0; i < kFlickerColumns; ++i)
            columns[i] = chosenList_->item(i)->text().mid(kRowPrefixLength, kStoredNameLength).toStdString();
        auto ini = IniFile::Load(*path);
        // A file that cannot be read is not written over: what else it holds would be lost.
        if (!ini) return prompter_.ShowError(QStringLiteral("read file error(ini)"));
        WriteFlickerColumns(*ini, columns);
        if (!ini->Save()) {
            // The choice is not lost: the user may retry or cancel.
            prompter_.ShowError(QStringLiteral("Unable to write to ") + QString::fromStdString(path->string()));
            return;
        }
    }
    done(QDialog::Accepted);
}

// Nothing is written here, so the caller's re-read of the file finds the previous choice.
void FigureChoiceDialog::CancelClicked() { done(QDialog::Accepted); }

void FigureChoiceDialog::reject() { done(QDialog::Accepted); }

}  // namespace quavix
