/// @brief The flicker parameter dialog: which seven figures the workspace shows, and in which order.
#include "reports/tsp_exp_bset.h"

#include "config/flicker_columns.h"
#include "config/ini_file.h"
#include "shell/prompter.h"

#include <QListWidget>
#include <QStyle>
#include <QToolButton>

#include <array>

namespace quavix {

bool TSpExpBSet::allTouched_ = false;
bool TSpExpBSet::basicTouched_ = false;

namespace {

// The workspace matches these names exactly as written here.
constexpr std::array<const char*, 20> kOfferedNames = {
    "RMS %",           "RMS dB",     "JEITA %", "JEITA dB", "VESA FMA", "VESA %",  "VESA dB",
    "Percentage(IES)", "Index(IES)", "Frequnecy", "DC",     "Average",  "Min",     "Max",
    "Max-Min",         "contrast",   "contrast dB", "SVM",  "AC/DC",    "None"};

// A chosen row is " <n>. <name>": the name starts after this fixed prefix.
constexpr int kRowPrefixLength = 4;
// Commit keeps at most this many characters of each name after the row prefix, so a longer name is
// cut, not refused.
constexpr int kStoredNameLength = 30;

// For " 3. DC" the prefix is " 3. " and the name is "DC"; the split is right only while the row
// number has a single digit.
QString RowPrefix(const QString& row) { return row.left(kRowPrefixLength); }
QString RowName(const QString& row) { return row.mid(kRowPrefixLength); }

// A list's selected row, which counts only once the user has clicked in that list; -1 for none.
int SelectedRow(const QListWidget& list, bool touched) { return touched ? list.currentRow() : -1; }

// The grid size gives each item a cell of width by itemHeight pixels, so the row spacing follows
// itemHeight, not the font.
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

QToolButton* MakeButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, QRect geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setGeometry(geometry);
    return button;
}

}  // namespace

// With CustomizeWindowHint only the listed hints show: a title, a system menu and a close box,
// with no minimise or maximise button, and the dialog stays above other windows. Every control is
// created as a child of the dialog, so Qt deletes it with the dialog.
TSpExpBSet::TSpExpBSet(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      prompter_(prompter),
      slbAll_(MakeList(this, "slbAll", 27, 150)),
      slbBasic_(MakeList(this, "slbBasic", 32, 190)),
      ssbRight_(MakeButton(this, "ssbRight", QStyle::SP_ArrowRight, QRect(322, 70, 40, 40))),
      ssbUp_(MakeButton(this, "ssbUp", QStyle::SP_ArrowUp, QRect(394, 0, 48, 36))),
      ssbDown_(MakeButton(this, "ssbDown", QStyle::SP_ArrowDown, QRect(456, 0, 48, 36))),
      tbCommit_(MakeButton(this, "tbCommit", QStyle::SP_DialogApplyButton, QRect(388, 330, 48, 36))),
      tbCancel_(MakeButton(this, "tbCancel", QStyle::SP_DialogCancelButton, QRect(456, 330, 48, 36))) {
    setFixedSize(578, 372);
    slbAll_->setGeometry(12, 8, 305, 355);
    slbBasic_->setGeometry(366, 8, 195, 355);

    // Only mouse clicks on an item emit itemClicked, so moving a selection with the keys does not
    // make a list count as touched.
    connect(slbAll_, &QListWidget::itemClicked, this, &TSpExpBSet::slbAllClick);
    connect(slbBasic_, &QListWidget::itemClicked, this, &TSpExpBSet::slbBasicClick);
    connect(ssbRight_, &QToolButton::clicked, this, &TSpExpBSet::ssbRightClick);
    connect(ssbUp_, &QToolButton::clicked, this, &TSpExpBSet::ssbUpClick);
    connect(ssbDown_, &QToolButton::clicked, this, &TSpExpBSet::ssbDownClick);
    connect(tbCommit_, &QToolButton::clicked, this, &TSpExpBSet::tbCommitClick);
    connect(tbCancel_, &QToolButton::clicked, this, &TSpExpBSet::tbCancelClick);
}

// Any mode other than kFlickerMode is stored, and nothing else changes.
void TSpExpBSet::SetMode(int mode) {
    mode_ = mode;
    if (mode_ != kFlickerMode) return;
    setWindowTitle(QStringLiteral("Flicker parameter"));
    ApplyFlickerLayout();
    LoadChosenList();
}

void TSpExpBSet::FillParameterList(int mode) {
    mode_ = mode;
    if (mode_ != kFlickerMode) return;
    slbAll_->clear();
    // Each name gets two leading spaces for display, and ssbRightClick trims them before copying.
    for (const char* name : kOfferedNames) slbAll_->addItem(QStringLiteral("  ") + QString::fromUtf8(name));
    slbAll_->setCurrentRow(0);
}

void TSpExpBSet::ApplyFlickerLayout() {
    // Twenty names in two columns, filled top to bottom.
    slbAll_->setFlow(QListView::TopToBottom);
    // At 27 pixels each, the twenty names are taller than the list, so wrapping starts a new
    // column instead of scrolling.
    slbAll_->setWrapping(true);
    // The chosen list is shortened to 275 pixels so that the up and down buttons, moved to y 290,
    // sit below it rather than over it.
    slbBasic_->resize(slbBasic_->width(), 275);
    ssbUp_->move(ssbUp_->x(), 290);
    ssbDown_->move(ssbDown_->x(), 290);
}

void TSpExpBSet::LoadChosenList() {
    const auto path = ConfigFilePath();
    // Without the configuration file's path, the chosen list keeps the rows it already shows.
    if (!path) return;
    const FlickerColumns columns = ReadFlickerColumns(IniFile::Load(*path));
    slbBasic_->clear();
    for (int i = 0; i < kFlickerColumns; ++i)
        slbBasic_->addItem(QStringLiteral(" %1. ").arg(i + 1) + QString::fromStdString(columns[i]));
    slbBasic_->setCurrentRow(0);
}

void TSpExpBSet::slbAllClick() { allTouched_ = true; }

void TSpExpBSet::slbBasicClick() { basicTouched_ = true; }

void TSpExpBSet::ssbRightClick() {
    // Both lists are marked touched first, so a press of the arrow uses the shown selections even
    // if neither list was ever clicked.
    slbBasicClick();
    slbAllClick();
    const int offered = SelectedRow(*slbAll_, allTouched_);
    const int row = SelectedRow(*slbBasic_, basicTouched_);
    if (offered < 0 || row < 0) return;
    QListWidgetItem* item = slbBasic_->item(row);
    // The row keeps its number and takes the offered name without its display spaces: " 2. DC"
    // with "  Max" selected becomes " 2. Max".
    item->setText(RowPrefix(item->text()) + slbAll_->item(offered)->text().trimmed());
    // So that repeated presses fill the rows one after the other.
    if (row + 1 < slbBasic_->count()) {
        slbBasic_->setCurrentRow(row + 1);
        slbBasicClick();
    }
}

void TSpExpBSet::ssbUpClick() { MoveSelectedName(-1); }

void TSpExpBSet::ssbDownClick() { MoveSelectedName(+1); }

void TSpExpBSet::MoveSelectedName(int step) {
    const int row = SelectedRow(*slbBasic_, basicTouched_);
    const int target = row + step;
    // Moving the first row up or the last row down does nothing.
    if (row < 0 || target < 0 || target >= slbBasic_->count()) return;
    // Each row keeps its own number; only the names change places.
    QListWidgetItem* from = slbBasic_->item(row);
    QListWidgetItem* to = slbBasic_->item(target);
    const QString movedName = RowName(from->text());
    from->setText(RowPrefix(from->text()) + RowName(to->text()));
    to->setText(RowPrefix(to->text()) + movedName);
    // The selection follows the moved name, so further presses carry it on: DC in row 2, moved
    // down twice, ends in row 4.
    slbBasic_->setCurrentRow(target);
}

void TSpExpBSet::tbCommitClick() {
    const auto path = ConfigFilePath();
    // Nothing is written without a known folder, nor when the seven rows were never loaded.
    if (path && mode_ == kFlickerMode && slbBasic_->count() == kFlickerColumns) {
        // Each name is read from after the four-character prefix and cut to kStoredNameLength
        // characters, so " 3. Max-Min" is stored as "Max-Min".
        FlickerColumns columns;
        for (int i = 0; i < kFlickerColumns; ++i)
            columns[i] = slbBasic_->item(i)->text().mid(kRowPrefixLength, kStoredNameLength).toStdString();
        IniFile ini = IniFile::Load(*path);
        WriteFlickerColumns(ini, columns);
        if (!ini.Save()) {
            // The choice is not lost: the user may retry or cancel.
            prompter_.ShowMessage(QStringLiteral("Unable to write to ") + QString::fromStdString(path->string()));
            return;
        }
    }
    // Also reached when nothing was written: no path, another mode, or a row count other than
    // kFlickerColumns.
    done(QDialog::Accepted);
}

// Cancel and the close box write nothing, so the file keeps the columns it had, though the result
// is Accepted all the same.
void TSpExpBSet::tbCancelClick() { done(QDialog::Accepted); }

void TSpExpBSet::reject() { done(QDialog::Accepted); }

}  // namespace quavix
