/// @brief The rows of a measurement series as the window keeps them.
#include "series/series_table.h"

#include "series/csv_text.h"

namespace quavix {

namespace {

constexpr SeriesColumnSet kTableColumns{.label = true, .illuminance = false};

}  // namespace

void SeriesTable::Append(SeriesRow row) {
    labelled_ = labelled_ || !row.label.empty();
    rows_.push_back(std::move(row));
}

void SeriesTable::Clear() {
    rows_.clear();
    exportedRows_ = 0;
    labelled_ = false;
}

std::string SeriesTable::Csv() {
    std::string text = CsvLine(SeriesColumnNames(kTableColumns));
    for (const SeriesRow& row : rows_) text += CsvLine(SeriesCells(row, kTableColumns));
    exportedRows_ = rows_.size();
    return text;
}

}  // namespace quavix
