/// @brief The value texts of the report page: model display name, resolution, PstLM, memo, features.
#pragma once

#include "analysis/flicker_analyser.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>

namespace quavix {

/// The name a meter model is shown under; empty for a model not in the table, a single blank
/// when there is no meter.
QString ModelDisplayName(const std::optional<std::string>& modelName);

/// "N/A" while the PstLM value reads "0.0000" (no PstLM run), else the text as shown.
QString PstLmReportText(const QString& pstLmText);

/// "N/A" while no PstLM run has finished, else sampling frequency / sample count ("2.44141 Hz").
QString FlickerResolutionText(const FlickerAnalyser& analyser, const QString& pstLmText);

/// The first two lines of the memo; a missing line is empty.
std::array<QString, 2> MemoLines(const QString& memo);

struct FeatureText {
    QString label;
    QString value;
};

/// The 20 figures of the features box in reading order (row by row, three to a row).
std::array<FeatureText, 20> FeatureTexts(const FlickerAnalyser& analyser, const QString& pstLmText);

}  // namespace quavix
