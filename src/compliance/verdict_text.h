/// @brief Verdicts as text: one line per rule, or one line for them all.
#pragma once

#include "compliance/assessment.h"

#include <string>
#include <string_view>

namespace quavix {

/// "Mod", "SVM", "PstLM".
std::string_view FigureLabel(LimitFigure figure);

/// "pass", "fail", "not applicable", "not measured", "not judged".
std::string_view OutcomeText(CheckOutcome outcome);

/// The rule's verdict with the figure, the frequency and the limit that applied, e.g.
/// "IEEE 1789-2015: above low risk (Mod 25.00 % at 100.0 Hz; low risk: Mod < 8 %)".
std::string RuleVerdictText(const Assessment& assessment, const RuleVerdict& verdict);

/// Every rule's verdict in one short line, e.g. "IEEE 1789-2015: low risk | EU Ecodesign
/// 2019/2020: SVM pass, PstLM not measured | California JA8-2019: pass".
std::string VerdictLine(const Assessment& assessment);

}  // namespace quavix
