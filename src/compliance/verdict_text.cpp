/// @brief Verdicts as text: one line per rule, or one line for them all.
#include "compliance/verdict_text.h"

#include <cstdio>

namespace quavix {

namespace {

// Shown only where the figures can be trusted: GradedText tests judged() first, and the other two
// callers check figuresTrustworthy(), so an unjudged constant light is explained by the warnings
// instead.
constexpr std::string_view kConstantLight = "constant light, no fundamental";
constexpr std::string_view kWarningsSayWhy = "the warnings say why";

// A figure's value ("25.00 %", "0.123") or a limit, which is given with no more digits than it has.
std::string Number(LimitFigure figure, double value, bool isLimit) {
    // A limit uses %.4g, so a limit of 30 prints "30" and 0.4 prints "0.4". A value uses fixed
    // decimals: modulation 25 prints "25.00 %" and an SVM of 0.1234 prints "0.123".
    char text[32];
    const bool percent = figure == LimitFigure::kModulationPercent;
    std::snprintf(text, sizeof text, isLimit ? "%.4g%s" : percent ? "%.2f%s" : "%.3f%s", value, percent ? " %" : "");
    return text;
}

std::string Frequency(double hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f Hz", hz);
    return text;
}

// "0.123 <= 0.4", or "Mod 25.00 % < 30 % at 100.0 Hz" with the label and, where the limit
// depends on the frequency, the frequency.
std::string Comparison(const Assessment& a, const CheckVerdict& check, bool withLabel) {
    const LimitRow& row = *check.row;
    const bool pass = check.outcome == CheckOutcome::kPass;
    // With limitPasses, a value equal to the limit passes, so a pass shows "<=" and a fail ">".
    // Otherwise equality fails and shows "<" or ">=". For example, SVM 0.4 against limit 0.4 reads
    // "0.400 <= 0.4".
    const char* relation = row.limitPasses ? (pass ? " <= " : " > ") : (pass ? " < " : " >= ");
    std::string text = withLabel ? std::string(FigureLabel(row.figure)) + " " : std::string();
    text += Number(row.figure, *check.value, false) + relation + Number(row.figure, *check.limit, true);
    // The frequency is added only when the limit varies with it, through a per-hertz slope or a
    // band that stops short of any frequency.
    if (row.perHz != 0.0 || row.bandToHz != kAnyFrequency) text += " at " + Frequency(*a.figures.fundamentalHz);
    return text;
}

std::string GradedText(const Assessment& a, const RuleVerdict& v) {
    std::string text(v.grade);
    // Checked before the constant-light case, so a rule that was not judged always points to the
    // warnings.
    if (!v.judged()) return text + " (" + std::string(kWarningsSayWhy) + ")";
    if (a.constantLight) return text + " (" + std::string(kConstantLight) + ")";
    // Only the check the verdict marks as decisive is spelled out; the rule's other checks are not
    // shown.
    const CheckVerdict& decisive = v.checks[v.decisiveCheck];
    const LimitRow& row = *decisive.row;
    if (!decisive.value) return text + " (" + std::string(FigureLabel(row.figure)) + " not measured)";
    text += " (" + std::string(FigureLabel(row.figure)) + " " + Number(row.figure, *decisive.value, false) + " at " +
            Frequency(*a.figures.fundamentalHz) + "; ";
    if (!decisive.limit) return text + "no limit at this frequency)";
    // The limit is written as the condition the grade requires, so only the passing relation
    // appears, as in "low risk: Mod < 8 %".
    const char* relation = row.limitPasses ? " <= " : " < ";
    return text + std::string(row.check) + ": " + std::string(FigureLabel(row.figure)) + relation +
           Number(row.figure, *decisive.limit, true) + ")";
}

// "pass (Mod 25.00 % < 30 % at 100.0 Hz)" for a rule of one check; "SVM pass (0.123 <= 0.4),
// PstLM not measured" for several.
std::string CheckedText(const Assessment& a, const RuleVerdict& v) {
    std::string text;
    // With a single check, its label goes inside the comparison ("Mod 25.00 % < 30 %"). With
    // several checks, each outcome is prefixed by its label.
    const bool single = v.checkCount == 1;
    for (std::size_t i = 0; i < v.checkCount; ++i) {
        const CheckVerdict& check = v.checks[i];
        if (i > 0) text += ", ";
        if (!single) text += std::string(FigureLabel(check.row->figure)) + " ";
        text += OutcomeText(check.outcome);
        if (check.limit)
            text += " (" + Comparison(a, check, single) + ")";
        else if (check.outcome == CheckOutcome::kNotApplicable)
            text += " at " + Frequency(*a.figures.fundamentalHz);
        else if (check.outcome == CheckOutcome::kNotJudged)
            text += " (" + std::string(kWarningsSayWhy) + ")";
    }
    if (a.constantLight && a.warnings.figuresTrustworthy()) text += " (" + std::string(kConstantLight) + ")";
    return text;
}

}  // namespace

std::string_view FigureLabel(LimitFigure figure) {
    switch (figure) {
        case LimitFigure::kModulationPercent: return "Mod";
        case LimitFigure::kSvm: return "SVM";
        case LimitFigure::kPstLM: return "PstLM";
    }
    // An enumerator outside the listed ones yields an empty label.
    return {};
}

std::string_view OutcomeText(CheckOutcome outcome) {
    switch (outcome) {
        case CheckOutcome::kPass: return "pass";
        case CheckOutcome::kFail: return "fail";
        case CheckOutcome::kNotApplicable: return "not applicable";
        case CheckOutcome::kNotMeasured: return "not measured";
        case CheckOutcome::kNotJudged: return "not judged";
    }
    return {};
}

std::string RuleVerdictText(const Assessment& assessment, const RuleVerdict& verdict) {
    return std::string(verdict.rule->source) + ": " +
           (verdict.graded() ? GradedText(assessment, verdict) : CheckedText(assessment, verdict));
}

// Only outcomes and grades are listed, with no figures or limits. Rules are joined by " | ", and
// the constant-light note appears once at the end.
std::string VerdictLine(const Assessment& assessment) {
    std::string line;
    for (const RuleVerdict& v : assessment.rules) {
        if (!line.empty()) line += " | ";
        line += std::string(v.rule->source) + ": ";
        if (v.graded()) {
            line += v.grade;
            continue;
        }
        for (std::size_t i = 0; i < v.checkCount; ++i) {
            if (i > 0) line += ", ";
            if (v.checkCount > 1) line += std::string(FigureLabel(v.checks[i].row->figure)) + " ";
            line += OutcomeText(v.checks[i].outcome);
        }
    }
    if (assessment.constantLight && assessment.warnings.figuresTrustworthy())
        line += " (" + std::string(kConstantLight) + ")";
    return line;
}

}  // namespace quavix
