/// @brief The list beside the spectrum of its ten strongest lines.
#include "workspace/frequency_list.h"

#include "ui/figure_text.h"

#include <QHeaderView>
#include <QTableWidget>

#include <array>

namespace quavix {

namespace {

// Row count of the list, and the size of the peak array that FindPeaks fills.
constexpr int kLines = 10;

// Reuses the item already in the cell, or creates one and hands it to the grid with setItem, so a
// refill only changes the text.
void SetCell(QTableWidget& grid, int row, int column, const QString& text) {
    auto* item = grid.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    item->setText(text);
}

}  // namespace

void ResetFrequencyList(QTableWidget& grid) {
    grid.setColumnCount(3);
    // Two lines each: the units fit the narrow columns.
    grid.setHorizontalHeaderLabels({"Frequency\n(Hz)", "Amplitude\n(V)", "Amplitude\n(%)"});
    // Blanks the three cells of every existing row; the row count stays as it is.
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < 3; ++column) SetCell(grid, row, column, QString());
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);  // three equal columns at any width
}

void FillFrequencyList(QTableWidget& grid, const FlickerAnalyser& analyser) {
    std::array<int, kLines> peaks{};
    const SpectrumFft& spectrum = analyser.spectrum();
    spectrum.FindPeaks(peaks);
    grid.setRowCount(kLines);
    // The bin-0 amplitude is the reference for the percentage column: an amplitude of 0.05 with a
    // bin-0 level of 2.0 shows 2.5.
    const float dc = spectrum.amplitude()[0];
    for (int row = 0; row < kLines; ++row) {
        // FindPeaks leaves the strongest peak in the last slot, so the array is read backwards.
        const int bin = peaks[kLines - 1 - row];  // the strongest first
        // A negative entry fills nothing, so that row's cells keep their previous text.
        if (bin < 0) continue;
        const float amplitude = spectrum.amplitude()[static_cast<std::size_t>(bin)];
        SetCell(grid, row, 0, FormatGeneral(spectrum.frequencyAxis()[static_cast<std::size_t>(bin)]));
        SetCell(grid, row, 1, FormatFigureValue(amplitude));
        // The ratio is computed in double; a bin-0 level of zero shows "0" instead of dividing.
        SetCell(grid, row, 2, dc != 0.0f ? FormatFigureValue(static_cast<double>(amplitude) / dc * 100.0) : "0");
    }
}

}  // namespace quavix
