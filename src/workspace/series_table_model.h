/// @brief The rows of the series as a Qt table model: views read the rows where they lie.
#pragma once

#include "series/series_table.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <chrono>

namespace quavix {

/// Holds the workspace's SeriesTable; every change goes through here so that the views hear of
/// it. The columns are those of the exported CSV (SeriesColumnNames with the label). A cell's text
/// is made only when a view asks for it, so rows off the screen cost nothing and a row appended at
/// the hundred-thousandth costs what the first did. Runs on the user-interface thread.
class SeriesTableModel : public QAbstractTableModel {
public:
    explicit SeriesTableModel(QObject* parent = nullptr);

    const SeriesTable& table() const { return table_; }
    /// Appends a row taken at `wall` and `steady` (SeriesTable::AppendTaken).
    void AppendTaken(SeriesRow row, std::chrono::system_clock::time_point wall,
                     std::chrono::steady_clock::time_point steady);
    void Clear();
    void MarkExported(std::size_t rows) { table_.MarkExported(rows); }

    /// A text as wide as a column's cells mostly are ("00:00:00" for the time), by which a view
    /// sizes its columns without reading the rows.
    QString WidthSample(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    /// The text of a cell as the window shows it: the time of day, seconds to a tenth, figures as
    /// the figure rows write them, "not judged" for a verdict without one; the whole text of a
    /// time or warnings as their tool tip.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// The column names of the CSV across the top; the row numbers, from 1, down the side.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SeriesTable table_;
    QStringList columnNames_;
};

}  // namespace quavix
