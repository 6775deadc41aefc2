/// @brief The text a spreadsheet gives of a worksheet's used range, built cell by cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quavix {

/// Joins cell texts the way the workbook import always has: row by row over the used range
/// (the rows and columns from the first to the last cell present), each cell's text followed by
/// a TAB when it is not empty and not in the range's last column, CR LF after every row. An empty
/// cell adds nothing, so a row a, (empty), f of three columns gives "a TAB f CR LF".
///
/// The range's last column is known only at the end, so every non-empty cell gets its TAB at
/// once and Finish() takes back those that follow a cell in the last column.
///
/// Given a row sink, the builder hands over each row as soon as it is complete instead (without
/// its CR LF, and with the TAB after a last cell that may lie in the last column), and keeps no
/// text: a reader that needs a few columns of the first rows has them without the whole sheet.
class SheetTextBuilder {
public:
    /// Takes a row; false when it wants no more.
    using RowSink = std::function<bool(std::string_view row)>;

    explicit SheetTextBuilder(std::size_t maxTextBytes, RowSink sink = {})
        : maxTextBytes_(maxTextBytes), sink_(std::move(sink)) {}

    /// A cell present in the sheet (empty text for a formatted but empty cell), 1-based, in
    /// reading order. False, with problem() set, for a cell out of order or too much text; false
    /// with no problem once the row sink wants no more rows.
    bool Add(std::uint32_t row, std::uint32_t column, std::string_view text);
    /// The text (empty with a row sink, which has had every row then).
    std::string Finish();
    const std::string& problem() const { return problem_; }

private:
    /// False when the row sink wants no more rows.
    bool CloseRow();

    std::size_t maxTextBytes_;
    RowSink sink_;
    bool stopped_ = false;
    std::string text_;
    std::string problem_;
    std::uint32_t row_ = 0;  // the row being written; 0 before the first cell
    std::uint32_t column_ = 0;
    std::uint32_t lastColumn_ = 0;  // of the used range so far
    struct RowTab {
        std::size_t at;  // where the TAB after the row's last non-empty cell stands
        std::uint32_t column;
    };
    std::optional<RowTab> rowTab_;
    std::vector<RowTab> rowTabs_;
};

}  // namespace quavix
