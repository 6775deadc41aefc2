/// @brief The list beside the spectrum of its ten strongest lines.
#pragma once

#include "analysis/flicker_analyser.h"

class QTableWidget;

namespace quavix {

/// Empties the list and sets its header (frequency in Hz, amplitude in V and in %) and its three
/// equal columns.
void ResetFrequencyList(QTableWidget& grid);
/// The ten strongest bins, the strongest first: frequency, amplitude, and amplitude as a
/// percentage of the bin-0 level ("0" when that level is 0).
void FillFrequencyList(QTableWidget& grid, const FlickerAnalyser& analyser);

}  // namespace quavix
