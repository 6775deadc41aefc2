/// @brief Verdicts of the flicker limits, and the measurement's warnings, for one analysed block.
#include "compliance/assessment.h"

#include <cmath>

namespace quavix {

namespace {

std::optional<double> FigureValue(const LightFigures& figures, LimitFigure figure) {
    switch (figure) {
        case LimitFigure::kModulationPercent: return figures.modulationPercent;
        case LimitFigure::kSvm: return figures.svm;
        case LimitFigure::kPstLM: return figures.pstLM;
    }
    // This is reached only for a value outside the enumerators.
    return std::nullopt;
}

// Only the upper end of a band is tested; the lower end follows from the ascending rows and from
// the first match winning. With f = 90 Hz the first IEEE row (below 90, excluded) misses and the
// second (to 3000) applies.
bool InBand(const LimitRow& row, double f) { return f < row.bandToHz || (row.bandToIncluded && f == row.bandToHz); }

// One check: the rows [first, end) of kLimitRows, its bands in ascending order.
CheckVerdict Judge(const LimitRow* first, const LimitRow* end, const LightFigures& figures, bool judgeable) {
    CheckVerdict verdict;
    verdict.row = first;
    // A missing figure is reported as not measured before any judgeable or finiteness test.
    verdict.value = FigureValue(figures, first->figure);
    if (!verdict.value) {
        verdict.outcome = CheckOutcome::kNotMeasured;
        return verdict;
    }
    if (!judgeable || !std::isfinite(*verdict.value) ||
        (figures.fundamentalHz && !std::isfinite(*figures.fundamentalHz))) {
        verdict.outcome = CheckOutcome::kNotJudged;
        return verdict;
    }
    // Without a fundamental the light is constant, so it passes with no limit recorded.
    if (!figures.fundamentalHz) {
        verdict.outcome = CheckOutcome::kPass;
        return verdict;
    }
    const double f = *figures.fundamentalHz;
    for (const LimitRow* row = first; row != end; ++row) {
        if (!InBand(*row, f)) continue;
        verdict.row = row;
        if (row->unlimited) {
            verdict.outcome = CheckOutcome::kPass;
            return verdict;
        }
        // For "no observable effect" at f = 100 Hz the second row applies, giving 0.0333 × 100 =
        // 3.33. A Mod % of 3.0 passes, and 3.33 itself fails, because limitPasses is false there.
        verdict.limit = row->perHz * f + row->fixed;
        const auto value = static_cast<float>(*verdict.value);
        const auto limit = static_cast<float>(*verdict.limit);
        const bool pass = row->limitPasses ? value <= limit : value < limit;
        verdict.outcome = pass ? CheckOutcome::kPass : CheckOutcome::kFail;
        return verdict;
    }
    // The figure's f lies beyond every band. For JA8 at exactly 200 Hz, the band ends below 200,
    // so the check is not applicable.
    verdict.outcome = CheckOutcome::kNotApplicable;
    return verdict;
}

RuleVerdict JudgeRule(const ComplianceRule& rule, const LightFigures& figures, bool judgeable) {
    RuleVerdict verdict;
    verdict.rule = &rule;
    const LimitRow* const tableEnd = std::end(kLimitRows);
    // The loop walks the table in runs of consecutive rows that share a rule and a check. Each run
    // of this rule is judged once, in table order, and the static_assert of the table keeps runs
    // unsplit.
    for (const LimitRow* row = std::begin(kLimitRows); row != tableEnd;) {
        const LimitRow* next = row + 1;
        while (next != tableEnd && next->rule == row->rule && next->check == row->check) ++next;
        if (row->rule == rule.key) verdict.checks[verdict.checkCount++] = Judge(row, next, figures, judgeable);
        row = next;
    }
    // The first check that is not judged, or that passes, ends the search; checks that fail, are
    // not applicable or are not measured are skipped. For IEEE 1789 at 100 Hz with a Mod % of 5,
    // "no observable effect" fails and "low risk" (limit 8) passes. The grade is then "low risk"
    // with decisive check 1.
    if (verdict.graded()) {
        verdict.grade = rule.failingClass;
        verdict.decisiveCheck = verdict.checkCount - 1;
        for (std::size_t i = 0; i < verdict.checkCount; ++i) {
            if (verdict.checks[i].outcome == CheckOutcome::kNotJudged) {
                verdict.grade = kNotJudgedGrade;
                verdict.decisiveCheck = i;
                break;
            }
            if (verdict.checks[i].outcome == CheckOutcome::kPass) {
                verdict.grade = verdict.checks[i].row->check;
                verdict.decisiveCheck = i;
                break;
            }
        }
    }
    return verdict;
}

}  // namespace

Assessment AssessFigures(const LightFigures& figures, bool judgeable) {
    Assessment assessment;
    assessment.figures = figures;
    assessment.constantLight = !figures.fundamentalHz;
    for (std::size_t i = 0; i < kRuleCount; ++i)
        assessment.rules[i] = JudgeRule(kComplianceRules[i], figures, judgeable);
    return assessment;
}

Assessment Assess(const FlickerAnalyser& analyser, std::optional<double> pstLM, const MeasurementContext& context) {
    // The warnings come first because their figuresTrustworthy() decides `judgeable`. When it is
    // false, every measured figure becomes kNotJudged.
    const MeasurementWarnings warnings = FindWarnings(analyser, pstLM, context);
    Assessment assessment = AssessFigures(LightFiguresOf(analyser, pstLM), warnings.figuresTrustworthy());
    assessment.warnings = warnings;
    return assessment;
}

}  // namespace quavix
