/// @brief The text a spreadsheet gives of a worksheet's used range, built cell by cell.
#include "workbook/sheet_text.h"

#include <algorithm>
#include <cstring>

namespace quavix {

bool SheetTextBuilder::Add(std::uint32_t row, std::uint32_t column, std::string_view text) {
    // Since row_ is 0 before the first cell, that cell is never out of order. In the same row a
    // column must be strictly larger, so adding (2,3) twice fails.
    if (row_ != 0 && (row < row_ || (row == row_ && column <= column_))) {
        problem_ = "its first worksheet has cells out of order (row " + std::to_string(row) + ", column " + std::to_string(column) + ")";
        return false;
    }
    if (row_ != 0 && row > row_) {
        // One CloseRow runs for each row ended, absent rows included. A jump from row 2 to row 5
        // closes rows 2, 3 and 4, so rows 3 and 4 each give a bare CR LF.
        for (std::uint32_t closing = row_; closing < row; ++closing)
            if (!CloseRow()) return false;
    }
    row_ = row;
    column_ = column;
    lastColumn_ = std::max(lastColumn_, column);
    if (!text.empty()) {
        text_ += text;
        text_ += '\t';
        // Only the TAB after the row's latest non-empty cell is kept, because that is the one
        // Finish may have to take back.
        rowTab_ = RowTab{text_.size() - 1, column};
    }
    // The size is checked after the text is appended, so the text can pass the bound by one cell
    // before Add fails.
    if (text_.size() > maxTextBytes_) {
        problem_ = "its first worksheet gives more than " + std::to_string(maxTextBytes_ >> 20) + " MB of text";
        return false;
    }
    return true;
}

bool SheetTextBuilder::CloseRow() {
    if (sink_) {
        // Once stopped, the short-circuit keeps the sink from being called again.
        stopped_ = stopped_ || !sink_(text_);
        text_.clear();
        rowTab_.reset();
        return !stopped_;
    }
    if (rowTab_) rowTabs_.push_back(*rowTab_);
    rowTab_.reset();
    text_ += "\r\n";
    return true;
}

std::string SheetTextBuilder::Finish() {
    // No cell at all, or a sink that stopped, gives empty text.
    if (row_ == 0 || stopped_) return {};
    CloseRow();
    if (sink_) return {};
    // Take back the TABs after cells in the used range's last column, moving the text in one pass.
    std::size_t to = 0;
    std::size_t from = 0;
    for (const RowTab& tab : rowTabs_) {
        // Only rows whose last non-empty cell lies in the final last column lose their TAB. With
        // lastColumn_ 3, "a TAB b TAB" from columns 1 and 3 becomes "a TAB b".
        if (tab.column != lastColumn_) continue;
        std::memmove(text_.data() + to, text_.data() + from, tab.at - from);
        to += tab.at - from;
        from = tab.at + 1;
    }
    // The tail after the last removed TAB moves down, and the string shrinks by the number of TABs
    // removed.
    std::memmove(text_.data() + to, text_.data() + from, text_.size() - from);
    text_.resize(to + (text_.size() - from));
    return std::move(text_);
}

}  // namespace quavix
