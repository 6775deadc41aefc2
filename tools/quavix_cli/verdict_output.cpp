/// @brief The verdicts of the flicker limits and the measurement's warnings, as text or as JSON.
#include "verdict_output.h"

#include "compliance/verdict_text.h"

#include <limits>

namespace quavix::cli {

namespace {

std::string_view FigureKey(LimitFigure figure) {
    switch (figure) {
        case LimitFigure::kModulationPercent: return "modulationPercent";
        case LimitFigure::kSvm: return "svm";
        case LimitFigure::kPstLM: return "pstLM";
    }
    return {};
}

// null for none: the writer turns a number that is not finite into null.
void OptionalNumber(JsonWriter& json, std::optional<double> value) {
    json.Number(value.value_or(std::numeric_limits<double>::quiet_NaN()));
}

// An outcome, or null for a check that is not judged.
void OutcomeJson(JsonWriter& json, CheckOutcome outcome) {
    if (outcome == CheckOutcome::kNotJudged)
        json.Null();
    else
        json.String(OutcomeText(outcome));
}

// A graded rule: its class with the limit that applied, the figure and the frequency, or null
// when it is not judged. A rule of one check: its outcome. A rule of several checks: each
// check's outcome under its key.
void RuleJson(JsonWriter& json, const Assessment& a, const RuleVerdict& v) {
    json.Key(v.rule->key);
    if (v.graded() && !v.judged()) {
        json.Null();
    } else if (v.graded()) {
        const CheckVerdict& decisive = v.checks[v.decisiveCheck];
        json.BeginObject();
        json.Key("class");
        json.String(v.grade);
        json.Key("limit");
        OptionalNumber(json, decisive.limit);
        json.Key(FigureKey(decisive.row->figure));
        OptionalNumber(json, decisive.value);
        json.Key("frequencyHz");
        OptionalNumber(json, a.figures.fundamentalHz);
        json.EndObject();
    } else if (v.checkCount == 1) {
        OutcomeJson(json, v.checks[0].outcome);
    } else {
        json.BeginObject();
        for (std::size_t i = 0; i < v.checkCount; ++i) {
            json.Key(v.checks[i].row->check);
            OutcomeJson(json, v.checks[i].outcome);
        }
        json.EndObject();
    }
}

}  // namespace

std::string VerdictsText(const Assessment& assessment) {
    std::string text;
    for (const RuleVerdict& v : assessment.rules) text += RuleVerdictText(assessment, v) + "\n";
    for (const std::string& warning : assessment.warnings.Texts()) text += "warning: " + warning + "\n";
    if (!assessment.warnings.figuresTrustworthy()) text += "warning: the figures above are untrustworthy\n";
    return text;
}

void VerdictsJson(JsonWriter& json, const Assessment& assessment) {
    json.Key("verdicts");
    json.BeginObject();
    json.Key("constantLight");
    json.Bool(assessment.constantLight);
    for (const RuleVerdict& v : assessment.rules) RuleJson(json, assessment, v);
    json.EndObject();
    json.Key("warnings");
    json.BeginArray();
    for (const std::string& warning : assessment.warnings.Texts()) json.String(warning);
    json.EndArray();
    json.Key("figuresTrustworthy");
    json.Bool(assessment.warnings.figuresTrustworthy());
}

}  // namespace quavix::cli
