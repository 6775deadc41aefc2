/// @brief The rows of a measurement series as the window keeps them: appended as measured, kept
/// until cleared, exported as CSV.
#pragma once

#include "series/series_row.h"

#include <cstddef>
#include <string>
#include <deque>

namespace quavix {

/// Rows are appended without moving those before (a deque), so that a row costs the same at the
/// hundred-thousandth as at the first.
class SeriesTable {
public:
    void Append(SeriesRow row);
    std::size_t size() const { return rows_.size(); }
    const SeriesRow& row(std::size_t i) const { return rows_[i]; }
    /// Empties the table; it counts as exported again.
    void Clear();

    /// Whether every row has been written out by the last Csv() since the last Append.
    bool exported() const { return exportedRows_ == rows_.size(); }
    /// Whether any row carries a label (a dimmer's steps, say): the trend is then by row, not time.
    bool labelled() const { return labelled_; }

    /// The table as CSV (the same columns as quavix-cli log, with the label after the time), and
    /// the rows count as exported.
    std::string Csv();

private:
    std::deque<SeriesRow> rows_;
    std::size_t exportedRows_ = 0;
    bool labelled_ = false;
};

}  // namespace quavix
