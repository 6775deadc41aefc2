/// @brief The value texts of the report page: model display name, resolution, PstLM, memo, features,
/// verdicts.
#pragma once

#include "analysis/flicker_analyser.h"
#include "compliance/assessment.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>

namespace quavix {

/// The name a meter model is shown under; empty for a model not in the table, a single blank
/// when there is no meter.
QString ModelDisplayName(const std::optional<std::string>& modelName);

/// "N/A" without a PstLM value, else the value with four decimals.
QString PstLmReportText(std::optional<double> pstLM);

/// "N/A" without a PstLM value, else sampling frequency / sample count ("2.44141 Hz").
QString FlickerResolutionText(const FlickerAnalyser& analyser, std::optional<double> pstLM);

/// The verdicts of the flicker limits in one line (VerdictLine), followed by the measurement's
/// warnings, which say why a limit is not judged.
QString VerdictLineText(const Assessment& assessment);

/// The first two lines of the memo; a missing line is empty.
std::array<QString, 2> MemoLines(const QString& memo);

struct FeatureText {
    QString label;
    QString value;
};

/// The 20 figures of the features box in reading order (row by row, three to a row).
std::array<FeatureText, 20> FeatureTexts(const FlickerAnalyser& analyser, std::optional<double> pstLM);

}  // namespace quavix
