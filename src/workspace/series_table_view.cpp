/// @brief The table of the series' rows: cheap to draw as rows come in, however many there are.
#include "workspace/series_table_view.h"

#include "workspace/series_table_model.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QCache>
#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QStaticText>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>

namespace quavix {

namespace {

constexpr int kRowHeight = 20;
constexpr int kCellPadding = 3;

// A plain text laid out once in `font`, to be drawn again and again.
QStaticText LaidOut(const QString& text, const QFont& font) {
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    return laidOut;
}

// Where a laid-out text goes in `room`: at its left or its right, in the middle of its height.
QPointF TextOrigin(const QRect& room, const QStaticText& text, bool right) {
    const QSizeF size = text.size();
    return {right ? room.right() + 1 - size.width() : room.left(), room.top() + (room.height() - size.height()) / 2};
}

int DigitCount(int number) {
    int digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

// The row numbers, from 1, as wide as the largest could be with its count of digits. Qt draws the
// numbers in view again for every row added; the numbers of the last rows drawn are kept laid out.
class RowNumberHeader final : public QHeaderView {
public:
    RowNumberHeader() : QHeaderView(Qt::Vertical), numbers_(kCachedNumbers) {}
    QSize sizeHint() const override {
        if (digitWidth_ == 0)
            for (char digit = '0'; digit <= '9'; ++digit)
                digitWidth_ = std::max(digitWidth_, fontMetrics().horizontalAdvance(QLatin1Char(digit)));
        return {DigitCount(std::max(count(), 1)) * digitWidth_ + 4 * kCellPadding, defaultSectionSize()};
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            digitWidth_ = 0;
            numbers_.clear();
        }
        QHeaderView::changeEvent(event);
    }
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(palette().color(QPalette::ButtonText));
        QStaticText* number = numbers_.object(logicalIndex);
        if (!number) {
            number = new QStaticText(LaidOut(QString::number(logicalIndex + 1), painter->font()));
            numbers_.insert(logicalIndex, number);
        }
        painter->drawStaticText(TextOrigin(rect.adjusted(0, 0, -kCellPadding, 0), *number, true), *number);
    }

private:
    static constexpr int kCachedNumbers = 512;
    mutable int digitWidth_ = 0;  // of the widest digit in the font, once measured
    mutable QCache<int, QStaticText> numbers_;
};

// A scroll bar of a table whose rows come one at a time. Qt lays the table's scroll area out
// again for every row, which has both bars drawn whole again, and the style's drawing of a bar
// costs more than the new row's cells: while neither the mouse nor a button is on it, the bar
// keeps a picture of itself and draws that, until what it shows changes (its handle, its ends,
// its state).
class SteadyScrollBar final : public QScrollBar {
public:
    explicit SteadyScrollBar(Qt::Orientation orientation) : QScrollBar(orientation) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (underMouse() || pressed_ || isSliderDown()) {  // hover and press looks are the bar's own
            drawn_.reset();
            return QScrollBar::paintEvent(event);
        }
        QStyleOptionSlider option;
        const Look look = CurrentLook(option);
        if (look != drawn_) {
            picture_ = QPixmap(size() * devicePixelRatio());
            picture_.setDevicePixelRatio(devicePixelRatio());
            picture_.fill(Qt::transparent);
            QPainter painter(&picture_);
            option.activeSubControls = QStyle::SC_None;
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
            drawn_ = look;
        }
        QPainter(this).drawPixmap(0, 0, picture_);
    }
    // A new range or value that leaves the bar looking as drawn (a long table's handle stays at
    // its smallest, at the end) draws nothing again. A row appended changes the range, then the
    // value: the look is compared once both have changed.
    void sliderChange(SliderChange change) override {
        if (!drawn_ || underMouse() || pressed_) return QScrollBar::sliderChange(change);
        if (lookQueued_) return;
        lookQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                lookQueued_ = false;
                QStyleOptionSlider option;
                if (CurrentLook(option) != drawn_) update();
            },
            Qt::QueuedConnection);
    }
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = true;
        QScrollBar::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QScrollBar::mouseReleaseEvent(event);
        pressed_ = event->buttons() != Qt::NoButton;
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::StyleChange) drawn_.reset();
        QScrollBar::changeEvent(event);
    }

private:
    struct Look {
        QSize size;
        qreal pixelRatio;
        QRect handle;
        bool atStart;
        bool atEnd;
        QStyle::State state;
        qint64 palette;
        bool operator==(const Look&) const = default;
    };

    Look CurrentLook(QStyleOptionSlider& option) const {
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        return {size(),
                devicePixelRatio(),
                style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(),
                value() == maximum(),
                option.state,
                palette().cacheKey()};
    }

    std::optional<Look> drawn_;
    QPixmap picture_;
    bool pressed_ = false;
    bool lookQueued_ = false;  // a change of range or value waits to be compared with the look drawn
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
            cell = new Cell{LaidOut(option.fontMetrics.elidedText(text, Qt::ElideRight, room.width()), option.font),
                            room.width(), index.data(Qt::TextAlignmentRole).toInt()};
            cells_.insert(key, cell);
        }
        painter->drawStaticText(TextOrigin(room, cell->text, cell->alignment & Qt::AlignRight), cell->text);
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
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical));
    setHorizontalScrollBar(new SteadyScrollBar(Qt::Horizontal));
    setItemDelegate(cells_);
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        cells_->Forget();
        laidOutRows_ = 0;  // the next layout lays out whatever rows come anew
    });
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

void SeriesTableView::doItemsLayout() {
    const int rows = model() ? model()->rowCount() : 0;
    const bool appended = laidOutRows_ > 0 && rows > laidOutRows_ && viewport()->size() == laidOutViewport_;
    const int firstNew = laidOutRows_;
    laidOutRows_ = rows;
    laidOutViewport_ = viewport()->size();
    if (!appended) return QTableView::doItemsLayout();
    // The geometry takes the new rows in (the scroll range). Rows already drawn stay: where the
    // geometry moves them (it keeps the last row at the bottom), their pixels are moved.
    QScrollBar& scroll = *verticalScrollBar();
    const bool numbersFit = verticalHeader()->sizeHint().width() == verticalHeader()->width();
    if (scroll.maximum() > 0 && verticalScrollMode() == ScrollPerItem && numbersFit) {
        // Rows of one height, the view already full, the row numbers fitting as before: Qt's layout
        // would only lengthen the scroll range by the new rows, and lays out the whole scroll area.
        // The scroll area also answers a new range by laying itself out again (to show or hide the
        // bar, which is shown and stays so), which draws both bars and all beneath them again.
        const QSignalBlocker quiet(scroll);
        scroll.setMaximum(scroll.maximum() + rows - firstNew);
    } else {
        const QPoint offsets(horizontalHeader()->offset(), verticalHeader()->offset());
        updateGeometries();
        const QPoint moved = offsets - QPoint(horizontalHeader()->offset(), verticalHeader()->offset());
        if (!moved.isNull()) viewport()->scroll(moved.x(), moved.y());
    }
    // Where the first new row is, from the one height of the rows: Qt's header would first add up
    // the heights of all rows again, having been told of new ones, and would do so while the table
    // is hidden too.
    const int top = std::max(firstNew * verticalHeader()->defaultSectionSize() - verticalHeader()->offset(), 0);
    if (top < viewport()->height()) viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

void SeriesTableView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A skin sets the font once the window is shown.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitColumns();
}

void SeriesTableView::ShowNewest() {
    // The pending layout, once (Qt's scrollToBottom lays the scroll area out again after it).
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool SeriesTableView::followingNewest() const {
    const QScrollBar* scroll = verticalScrollBar();
    return scroll->value() == scroll->maximum();
}

}  // namespace quavix
