/// @brief The table of the series' rows: cheap to draw as rows come in, however many there are.
#include "workspace/series_table_view.h"

#include "workspace/series_table_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QCache>
#include <QEvent>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <algorithm>

namespace quavix {

namespace {

constexpr int kRowHeight = 20;
constexpr int kCellPadding = 3;

// The row numbers, from 1, as wide as the largest.
class RowNumberHeader final : public QHeaderView {
public:
    RowNumberHeader() : QHeaderView(Qt::Vertical) {}
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(QString::number(std::max(count(), 1))) + 4 * kCellPadding,
                defaultSectionSize()};
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(rect.adjusted(0, 0, -kCellPadding, 0), Qt::AlignVCenter | Qt::AlignRight,
                          QString::number(logicalIndex + 1));
    }
};

}  // namespace

// A cell's text in its alignment, cut with "…" when it does not fit (its tool tip has it whole).
// Rows never change once appended: the text of a cell is laid out once and kept (for the cells
// of the last few thousand cells drawn), so that moving the rows up for a new one lays out only
// the new row's cells.
class PlainCellDelegate final : public QStyledItemDelegate {
public:
    explicit PlainCellDelegate(QObject* parent) : QStyledItemDelegate(parent), cells_(kCachedCells) {}
    /// The rows have changed (cleared): nothing kept is theirs any more.
    void Forget() { cells_.clear(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect room = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        const qint64 key = (static_cast<qint64>(index.row()) << 16) | index.column();
        Cell* cell = cells_.object(key);
        if (!cell || cell->width != room.width()) {
            const QString text = index.data().toString();
            cell = new Cell{QStaticText(option.fontMetrics.elidedText(text, Qt::ElideRight, room.width())),
                            room.width(), index.data(Qt::TextAlignmentRole).toInt()};
            cell->text.setTextFormat(Qt::PlainText);
            cell->text.prepare(QTransform(), option.font);
            cells_.insert(key, cell);
        }
        const QSizeF size = cell->text.size();
        const double x = (cell->alignment & Qt::AlignRight) ? room.right() + 1 - size.width() : room.left();
        painter->drawStaticText(QPointF(x, room.top() + (room.height() - size.height()) / 2), cell->text);
    }

private:
    static constexpr int kCachedCells = 4096;
    struct Cell {
        QStaticText text;
        int width;
        int alignment;
    };
    mutable QCache<qint64, Cell> cells_;
};

SeriesTableView::SeriesTableView(SeriesTableModel& model, QWidget* parent)
    : QTableView(parent), model_(model), cells_(new PlainCellDelegate(this)) {
    setObjectName("seriesTable");
    setVerticalHeader(new RowNumberHeader);
    setItemDelegate(cells_);
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { cells_->Forget(); });
    setModel(&model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    FitColumns();
}

void SeriesTableView::FitColumns() {
    cells_->Forget();  // laid out in the font of before
    if (!model()) return;
    const QAbstractItemModel& rows = *model();
    const QHeaderView& columns = *horizontalHeader();
    for (int c = 0; c < rows.columnCount(); ++c) {
        const int name = columns.fontMetrics().horizontalAdvance(rows.headerData(c, Qt::Horizontal).toString());
        const int cell = fontMetrics().horizontalAdvance(model_.WidthSample(c));
        horizontalHeader()->resizeSection(c, std::max(name, cell) + 6 * kCellPadding);
    }
}

void SeriesTableView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A skin sets the font once the window is shown.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitColumns();
}

bool SeriesTableView::followingNewest() const {
    const QScrollBar* scroll = verticalScrollBar();
    return scroll->value() == scroll->maximum();
}

}  // namespace quavix
