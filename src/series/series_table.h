/// @brief The rows of a measurement series as the window keeps them: appended as measured, kept
/// until cleared, exported as CSV.
#pragma once

#include "series/series_row.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace quavix {

/// Rows are appended without moving those before (a deque), so that a row costs the same at the
/// hundred-thousandth as at the first.
class SeriesTable {
public:
    void Append(SeriesRow row);
    /// Appends a row taken at `wall` (its time) and `steady` (its elapsed seconds, counted from
    /// the first row's: a clock set back meanwhile changes the times, not the order).
    void AppendTaken(SeriesRow row, std::chrono::system_clock::time_point wall,
                     std::chrono::steady_clock::time_point steady);
    std::size_t size() const { return rows_.size(); }
    const SeriesRow& row(std::size_t i) const { return rows_[i]; }
    /// Empties the table; it counts as exported again, and the next row is the first.
    void Clear();

    /// Whether every row has been written out (MarkExported) since the last Append.
    bool exported() const { return exportedRows_ == rows_.size(); }
    /// Whether any row carries a label (a dimmer's steps, say): the trend is then by row, not time.
    bool labelled() const { return labelled_; }

    /// The table as CSV: the same columns as quavix-cli log, with the label after the time.
    std::string Csv() const;
    /// The first `rows` rows have been written out: called once the file is written, so that a
    /// failed write leaves them unexported.
    void MarkExported(std::size_t rows);

private:
    std::deque<SeriesRow> rows_;
    std::size_t exportedRows_ = 0;
    bool labelled_ = false;
    std::optional<std::chrono::steady_clock::time_point> firstTaken_;
};

}  // namespace quavix
