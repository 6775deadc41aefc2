/// @brief The rows of the series as a Qt table model: views read the rows where they lie.
#include "workspace/series_table_model.h"

#include "ui/figure_text.h"

#include <cmath>

namespace quavix {

namespace {

// The columns in the order of SeriesColumnNames({.label = true}).
enum Column : int {
    // The figure columns follow the label, one for each flicker figure, then PstLM, the verdicts
    // and the warnings last; the constructor asserts that this count matches the CSV names.
    kTime = 0,
    kElapsed = 1,
    kLabel = 2,
    kFirstFigure = 3,
    kPstLM = kFirstFigure + static_cast<int>(kFlickerFigures.size()),
    kFirstVerdict = kPstLM + 1,
    kWarnings = kFirstVerdict + static_cast<int>(kVerdictColumns.size()),
    kColumnCount = kWarnings + 1,
};

// A value that is not finite, such as NaN, shows as an empty cell rather than as text.
QString Number(double value, QString (*format)(double)) { return std::isfinite(value) ? format(value) : QString(); }

QString Text(const SeriesRow& row, int column) {
    switch (column) {
    case kTime: return QString::fromStdString(row.time).mid(11, 8);  // "10:04:05" of the ISO 8601 text
    // A row without seconds since the first row shows an empty cell.
    case kElapsed: return row.elapsedSeconds ? FormatFixed(*row.elapsedSeconds, 1) : QString();
    case kLabel: return QString::fromStdString(row.label);
    case kPstLM: return row.pstLM ? Number(*row.pstLM, FormatFigureValue) : QString();
    case kWarnings: return QString::fromStdString(row.warnings);
    default: break;
    }
    // Every column left over below PstLM is a figure, counted from the first figure column; from
    // the first verdict column on, it is a verdict.
    if (column < kPstLM) return Number(row.figures[static_cast<std::size_t>(column - kFirstFigure)], FormatFigureValue);
    const std::string_view verdict =
        row.verdicts[static_cast<std::size_t>(column - kFirstVerdict)].value_or("not judged");
    return QString::fromUtf8(verdict.data(), static_cast<qsizetype>(verdict.size()));
}

// Seconds, figures and PstLM are the numeric columns: right-aligned and without a tool tip.
bool Numeric(int column) { return column == kElapsed || (column >= kFirstFigure && column <= kPstLM); }

}  // namespace

SeriesTableModel::SeriesTableModel(QObject* parent) : QAbstractTableModel(parent) {
    for (const std::string& name : SeriesColumnNames({.label = true})) columnNames_ << QString::fromStdString(name);
    Q_ASSERT(columnNames_.size() == kColumnCount);
}

void SeriesTableModel::AppendTaken(SeriesRow row, std::chrono::system_clock::time_point wall,
                                   std::chrono::steady_clock::time_point steady) {
    const int at = rowCount();
    // Views are told of the one row at the end before the table grows and again after, as Qt's
    // models require.
    beginInsertRows(QModelIndex(), at, at);
    table_.AppendTaken(std::move(row), wall, steady);
    endInsertRows();
}

void SeriesTableModel::Clear() {
    // All rows go at once, so the views are reset rather than told of each row removed.
    beginResetModel();
    table_.Clear();
    endResetModel();
}

QString SeriesTableModel::WidthSample(int column) const {
    switch (column) {
    case kTime: return "00:00:00";
    case kElapsed: return "00000.0";
    case kLabel: return "dim 100 % warm";
    case kWarnings: return "the filter weakens the flicker";
    default: break;
    }
    if (column >= kFirstVerdict) return "above low risk";
    return "-00.0000";  // a figure or PstLM
}

int SeriesTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(table_.size());
}

int SeriesTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columnNames_.size());
}

QVariant SeriesTableModel::data(const QModelIndex& index, int role) const {
    // Columns past the last are refused here; the row number is passed on to the table as it is.
    if (!index.isValid() || index.column() >= kColumnCount) return {};
    const SeriesRow& row = table_.row(static_cast<std::size_t>(index.row()));
    switch (role) {
    case Qt::DisplayRole: return Text(row, index.column());
    case Qt::ToolTipRole:
        // The time cell shows only the time of day, so its tool tip gives the whole text; other
        // text cells give their whole text too, since a narrow column cuts them.
        if (index.column() == kTime) return QString::fromStdString(row.time);
        return Numeric(index.column()) ? QVariant() : QVariant(Text(row, index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (Numeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default: return {};
    }
}

QVariant SeriesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnNames_.size())
        return columnNames_[section];
    // The row numbers down the side come from the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace quavix
