/// @brief The table of the series' rows: cheap to draw as rows come in, however many there are.
#pragma once

#include <QTableView>

namespace quavix {

class PlainCellDelegate;
class SeriesTableModel;

/// Rows of one height with their numbers down the side, columns as wide as their names, cells
/// drawn as plain text: Qt's own header measures up to two hundred row numbers at every row added,
/// and its item painting lays out every cell's text anew through the style, which together cost
/// a row of the series more than a millisecond. A new row also has Qt lay the scroll area out
/// again, which draws the rows in view and the whole scroll bar again: here it draws the new row
/// and a picture of the bar. Nothing here looks at every row; Qt's header adds up the heights of
/// all rows once for each new row drawn (a fifth of a millisecond at 100 000 rows).
class SeriesTableView : public QTableView {
public:
    explicit SeriesTableView(SeriesTableModel& model, QWidget* parent = nullptr);

    /// Whether the newest row is in view, as after ShowNewest (the user has not scrolled away).
    bool followingNewest() const;
    void ShowNewest();

    /// After rows appended below the last, and nothing else, draws only from the first new row
    /// down (Qt's layout draws every row in view again).
    void doItemsLayout() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    /// Each column as wide as its name or its usual cells, whichever is wider.
    void FitColumns();

    SeriesTableModel& model_;
    PlainCellDelegate* cells_;  // owned by the view
    int laidOutRows_ = 0;       // as the last layout found them
    QSize laidOutViewport_;
};

}  // namespace quavix
