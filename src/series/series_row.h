/// @brief One measurement of a series as a row of named columns: when, what, the figures and the
/// verdicts.
#pragma once

#include "analysis/flicker_figures.h"
#include "compliance/assessment.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quavix {

/// The verdict columns: the IEEE 1789 class, the two Ecodesign checks, JA8.
inline constexpr std::array<std::string_view, 4> kVerdictColumns = {"ieee1789", "ecodesignSvm", "ecodesignPstLM",
                                                                     "ja8"};

struct SeriesRow {
    std::string time;                      ///< ISO 8601 with the UTC offset; empty when not known
    std::optional<double> elapsedSeconds;  ///< since the series began
    std::string label;                     ///< what the user called the step ("dim 40 %")
    std::array<float, kFlickerFigures.size()> figures{};  ///< in the order of kFlickerFigures
    std::optional<double> pstLM;
    /// In the order of kVerdictColumns: the class or the outcome ("low risk", "pass"); none when
    /// the limit is not judged.
    std::array<std::optional<std::string_view>, kVerdictColumns.size()> verdicts{};
    std::string warnings;  ///< joined with "; "
    std::optional<float> illuminance;
    /// The colour of the light of the same spectral reading as the illuminance.
    std::optional<double> cct;
    std::optional<double> duv;
    std::optional<double> ra;
};

/// The figures, PstLM, verdicts and warnings of an analysed measurement and its assessment.
SeriesRow MeasuredRow(const FlickerAnalyser& analyser, std::optional<double> pstLM, const Assessment& assessment);

/// "2026-12-13T10:04:05.250+01:00": local time to the millisecond with its offset from UTC.
std::string IsoTime(std::chrono::system_clock::time_point when);

/// Which optional columns a table has.
struct SeriesColumnSet {
    bool label = false;
    bool illuminance = false;  ///< with the colour columns cct, duv and ra
};

/// The column names: time, elapsedSeconds, [label], the figure keys, pstLM, the verdicts,
/// warnings, [illuminance, cct, duv, ra].
std::vector<std::string> SeriesColumnNames(SeriesColumnSet set);
/// The row's cells in the order of SeriesColumnNames; numbers in full with "." as the decimal
/// point, empty where a value is not defined.
std::vector<std::string> SeriesCells(const SeriesRow& row, SeriesColumnSet set);

/// The measurement part alone (the figure keys to the warnings), for tables of other rows.
std::vector<std::string> MeasurementColumnNames();
void AppendMeasurementCells(const SeriesRow& row, std::vector<std::string>& cells);

/// A number as the shortest text that reads back to the same value, "." whatever the locale;
/// empty when there is none or it is not finite. The figures are single precision and are
/// written as such, without the digits of a widening to double.
std::string NumberCell(std::optional<double> value);
std::string NumberCell(std::optional<float> value);

}  // namespace quavix
