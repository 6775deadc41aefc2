/// @brief The seven figure rows of the "Flicker parameter" group: a name and its value each.
#include "workspace/figure_rows.h"

#include "ui/figure_text.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace quavix {

// The labels are parented to the group, which owns them. Each value shows "0.0000" and no label
// has a position until the first Layout.
FigureRows::FigureRows(QGroupBox* group) : group_(group) {
    for (Row& row : rows_) {
        row.name = new QLabel(group);
        row.name->setObjectName("figureName");
        row.name->setStyleSheet("font-size: 15px;");
        row.name->setFrameShape(QFrame::Panel);
        row.value = new QLabel("0.0000", group);
        row.value->setObjectName("figureValue");
        row.value->setAlignment(Qt::AlignCenter);
        row.value->setStyleSheet("background-color: #3b3b3b; color: white; font-size: 19px;");
        row.value->setFrameShape(QFrame::Panel);
    }
}

// Only the names change here. Values and visibility follow at the next Layout.
void FigureRows::SetNames(const FlickerColumns& names) {
    for (int i = 0; i < kFlickerColumns; ++i) rows_[i].name->setText(QString::fromStdString(names[i]));
}

// Rows named "None" are hidden and take no slot, so the shown rows pack upward. For example, names
// A, None, B give A at y 30 and B at kRowHeight + 30. The group is then 2 × kRowHeight + 90 high,
// and the footer sits at y 2 × kRowHeight + 40.
void FigureRows::Layout(const FlickerAnalyser* analyser) {
    const int width = group_->width() / 2 - 10;
    int visible = 0;
    for (Row& row : rows_) {
        const int top = visible * kRowHeight + 30;
        row.name->setGeometry(10, top, width, kRowHeight);
        row.value->setGeometry(width, top, width, kRowHeight);
        const bool shown = row.name->text() != "None";
        row.name->setVisible(shown);
        row.value->setVisible(shown);
        if (!shown) continue;
        ++visible;
        row.value->setText(FigureText(row.name->text(), analyser));
    }
    group_->setFixedHeight(visible * kRowHeight + 90);
    if (footer_) footer_->setGeometry(10, visible * kRowHeight + 40, group_->width() - 20, 44);
}

QString FigureRows::Name(int row) const { return rows_[row].name->text(); }
QString FigureRows::Value(int row) const { return rows_[row].value->text(); }
// isHidden reflects only Layout's explicit choice, so this answers correctly even while the group
// itself is not on screen.
bool FigureRows::Shown(int row) const { return !rows_[row].name->isHidden(); }

}  // namespace quavix
