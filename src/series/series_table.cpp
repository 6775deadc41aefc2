/// @brief The rows of a measurement series as the window keeps them.
#include "series/series_table.h"

#include "series/csv_text.h"

#include <algorithm>

namespace quavix {

namespace {

// The window's table has the label column but no illuminance or colour columns.
constexpr SeriesColumnSet kTableColumns{.label = true, .illuminance = false};

}  // namespace

void SeriesTable::Append(SeriesRow row) {
    // Once a labelled row is appended, the table stays labelled until Clear.
    labelled_ = labelled_ || !row.label.empty();
    rows_.push_back(std::move(row));
}

void SeriesTable::AppendTaken(SeriesRow row, std::chrono::system_clock::time_point wall,
                              std::chrono::steady_clock::time_point steady) {
    // The first row of a table, or the first taken after rows added by Append alone, sets the
    // start, so its elapsed seconds are 0; a row taken 1.5 s later on the steady clock gets 1.5.
    if (rows_.empty() || !firstTaken_) firstTaken_ = steady;
    row.time = IsoTime(wall);
    row.elapsedSeconds = std::chrono::duration<double>(steady - *firstTaken_).count();
    Append(std::move(row));
}

void SeriesTable::Clear() {
    rows_.clear();
    exportedRows_ = 0;
    labelled_ = false;
    firstTaken_.reset();
}

std::string SeriesTable::Csv() const {
    std::string text = CsvLine(SeriesColumnNames(kTableColumns));
    for (const SeriesRow& row : rows_) text += CsvLine(SeriesCells(row, kTableColumns));
    return text;
}

void SeriesTable::MarkExported(std::size_t rows) {
    // The count never goes down and never passes the row count: with 5 rows, MarkExported(8) gives
    // 5, and a later MarkExported(3) keeps 5.
    exportedRows_ = std::max(exportedRows_, std::min(rows, rows_.size()));
}

}  // namespace quavix
