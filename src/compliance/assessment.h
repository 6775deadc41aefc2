/// @brief Verdicts of the flicker limits, and the measurement's warnings, for one analysed block.
#pragma once

#include "analysis/flicker_analyser.h"
#include "compliance/compliance_rules.h"
#include "compliance/light_figures.h"
#include "compliance/measurement_warnings.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quavix {

/// kNotJudged: the figure was measured, but it (or the measurement) cannot support a verdict; the
/// measurement's warnings say why.
enum class CheckOutcome { kPass, kFail, kNotApplicable, kNotMeasured, kNotJudged };

struct CheckVerdict {
    const LimitRow* row = nullptr;  ///< the row that applied; the check's first row when none did
    CheckOutcome outcome = CheckOutcome::kNotApplicable;
    std::optional<double> value;  ///< the figure; none when not measured
    std::optional<double> limit;  ///< none without a bound: unlimited band, constant light, not applicable
};

/// The grade of a graded rule that cannot be judged.
inline constexpr std::string_view kNotJudgedGrade = "not judged";

struct RuleVerdict {
    const ComplianceRule* rule = nullptr;
    /// Graded rules: the class, or kNotJudgedGrade; pass/fail rules: empty.
    std::string_view grade;
    /// Graded rules: the check that named the class (the first that passed), or the last check
    /// when none passed; its limit is the one that applied.
    std::size_t decisiveCheck = 0;
    std::array<CheckVerdict, kMaxChecksPerRule> checks{};
    std::size_t checkCount = 0;

    bool graded() const { return !rule->failingClass.empty(); }
    bool judged() const { return grade != kNotJudgedGrade; }
};

struct Assessment {
    LightFigures figures;
    bool constantLight = false;  ///< no fundamental: every check that has its figure passes
    std::array<RuleVerdict, kRuleCount> rules{};  ///< in the order of kComplianceRules
    MeasurementWarnings warnings;
};

/// The verdict of every rule of the table on the figures. A figure is compared at single
/// precision, the precision the analyser computes it in, so that a figure equal to its limit is
/// judged on the limit rather than by the rounding of a conversion. A figure or frequency that is
/// not a finite number is not judged; with `judgeable` false no measured figure is.
Assessment AssessFigures(const LightFigures& figures, bool judgeable = true);

/// Verdicts and warnings for an analysed block; `pstLM` is none when it was not measured. When a
/// warning undermines the figures, no limit is judged.
Assessment Assess(const FlickerAnalyser& analyser, std::optional<double> pstLM, const MeasurementContext& context);

}  // namespace quavix
