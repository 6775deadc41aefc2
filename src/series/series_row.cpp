/// @brief One measurement of a series as a row of named columns.
#include "series/series_row.h"

#include "compliance/verdict_text.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace quavix {

namespace {

// The verdict of a column: a graded rule's class, or one check's outcome; none when not judged.
std::optional<std::string_view> Verdict(const Assessment& a, std::string_view rule, std::string_view check) {
    // The first rule with the key decides. A graded rule gives its grade, or none when it is not
    // judged. Any other rule gives the outcome text of the first check named `check`, or of its
    // first check when `check` is empty.
    for (const RuleVerdict& v : a.rules) {
        if (v.rule->key != rule) continue;
        if (v.graded()) return v.judged() ? std::optional(v.grade) : std::nullopt;
        // A rule with no matching check lets the loop go on to later rules with the same key, and
        // then to none.
        for (std::size_t i = 0; i < v.checkCount; ++i)
            if (check.empty() || v.checks[i].row->check == check)
                return v.checks[i].outcome == CheckOutcome::kNotJudged ? std::nullopt
                                                                         : std::optional(OutcomeText(v.checks[i].outcome));
    }
    return std::nullopt;
}

}  // namespace

SeriesRow MeasuredRow(const FlickerAnalyser& analyser, std::optional<double> pstLM, const Assessment& assessment) {
    SeriesRow row;
    for (std::size_t i = 0; i < kFlickerFigures.size(); ++i)
        row.figures[i] = static_cast<float>(kFlickerFigures[i].value(analyser));
    row.pstLM = pstLM;
    // The order matches kVerdictColumns: the IEEE 1789 class, the Ecodesign svm and pstLM checks,
    // then the JA8 outcome.
    row.verdicts = {Verdict(assessment, "ieee1789", {}), Verdict(assessment, "ecodesign2019", "svm"),
                    Verdict(assessment, "ecodesign2019", "pstLM"), Verdict(assessment, "ja8", {})};
    for (const std::string& warning : assessment.warnings.Texts()) row.warnings += (row.warnings.empty() ? "" : "; ") + warning;
    return row;
}

std::string IsoTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // The milliseconds come from the whole time since the epoch. Before the epoch the remainder is
    // negative, and 1000 is added below, so -250 becomes 750.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    char date[32];
    char zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);  // "+0100"
    char text[48];
    // The offset "+0100" is split into its first three characters and its last two, with a colon
    // between them, giving "+01:00".
    std::snprintf(text, sizeof text, "%s.%03lld%.3s:%.2s", date, static_cast<long long>(ms < 0 ? ms + 1000 : ms), zone,
                  zone + 3);
    return text;
}

namespace {

template <typename T>
std::string Shortest(std::optional<T> value) {
    if (!value || !std::isfinite(*value)) return {};
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back to the same value of
    // type T, so a float 0.1 is written "0.1" without the extra digits a double would add.
    const auto written = std::to_chars(text, text + sizeof text, *value);
    return std::string(text, written.ptr);
}

// Seconds to the microsecond, written out in full: "12.250000".
std::string Seconds(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return {};
    char text[48];
    const auto written = std::to_chars(text, text + sizeof text, *value, std::chars_format::fixed, 6);
    return std::string(text, written.ptr);
}

}  // namespace

std::string NumberCell(std::optional<double> value) { return Shortest(value); }
std::string NumberCell(std::optional<float> value) { return Shortest(value); }

std::vector<std::string> MeasurementColumnNames() {
    std::vector<std::string> names;
    for (const FlickerFigure& f : kFlickerFigures) names.emplace_back(f.key);
    names.emplace_back("pstLM");
    for (const std::string_view verdict : kVerdictColumns) names.emplace_back(verdict);
    names.emplace_back("warnings");
    return names;
}

void AppendMeasurementCells(const SeriesRow& row, std::vector<std::string>& cells) {
    for (const float figure : row.figures) cells.push_back(NumberCell(std::optional(figure)));
    cells.push_back(NumberCell(row.pstLM));
    // A verdict that is not judged is written as "not judged" rather than left empty.
    for (const auto& verdict : row.verdicts) cells.emplace_back(verdict.value_or("not judged"));
    cells.push_back(row.warnings);
}

std::vector<std::string> SeriesColumnNames(SeriesColumnSet set) {
    // These names and SeriesCells must keep the same order and the same optional columns, or
    // values fall under the wrong headings.
    std::vector<std::string> names = {"time", "elapsedSeconds"};
    if (set.label) names.emplace_back("label");
    for (std::string& name : MeasurementColumnNames()) names.push_back(std::move(name));
    if (set.illuminance) names.insert(names.end(), {"illuminance", "cct", "duv", "ra"});
    return names;
}

std::vector<std::string> SeriesCells(const SeriesRow& row, SeriesColumnSet set) {
    std::vector<std::string> cells = {row.time, Seconds(row.elapsedSeconds)};
    if (set.label) cells.push_back(row.label);
    AppendMeasurementCells(row, cells);
    if (set.illuminance)
        cells.insert(cells.end(), {NumberCell(row.illuminance), NumberCell(row.cct), NumberCell(row.duv), NumberCell(row.ra)});
    return cells;
}

}  // namespace quavix
