/// @brief The value texts of the report page: model display name, resolution, PstLM, memo, features,
/// verdicts.
#include "reports/report_texts.h"

#include "compliance/verdict_text.h"
#include "ui/figure_text.h"

namespace quavix {

namespace {

// A ratio shown as a percentage: 0.01234 is multiplied to 1.234 and formatted with FormatFixed at
// 4, then " %" is appended.
QString Percent(double ratio) { return FormatFixed(ratio * 100.0, 4) + " %"; }
QString Fixed2(double value) { return FormatFixed(value, 2); }
QString Fixed4(double value) { return FormatFixed(value, 4); }

}  // namespace

QString ModelDisplayName(const std::optional<std::string>& modelName) {
    // With no model name the value is a single blank; a name not in the table gives an empty
    // string.
    if (!modelName) return " ";
    struct Row {
        const char* model;
        const char* shown;
    };
    // Each reported model name with the name shown for it; the shown names are also listed as
    // their own entries, so a name already in shown form passes through unchanged.
    static constexpr Row kModels[] = {
        {"TX4-BX", "TX4-B ELITE"},      {"TX4-AX", "TX4-A ELITE"}, {"TX4-B ELITE", "TX4-B ELITE"},
        {"TX4-A ELITE", "TX4-A ELITE"}, {"TX6-K", "RG-810"},       {"DV1-B", "RG-810V"},
        {"RG-810", "RG-810"},           {"RG-810V", "RG-810V"},
    };
    for (const Row& row : kModels)
        if (*modelName == row.model) return row.shown;
    return QString();
}

QString PstLmReportText(std::optional<double> pstLM) { return pstLM ? FormatFixed(*pstLM, 4) : "N/A"; }

QString FlickerResolutionText(const FlickerAnalyser& analyser, std::optional<double> pstLM) {
    // The resolution is "N/A" whenever PstLM is absent, even though the sample rate and count are
    // known.
    if (!pstLM) return "N/A";
    // The cast makes the division floating point: 10000 Hz over 20000 samples gives 0.5 Hz.
    return FormatTrimmed(static_cast<double>(analyser.sampleRate()) / analyser.sampleCount(), 5) + " Hz";
}

QString VerdictLineText(const Assessment& assessment) {
    QString line = QString::fromStdString(VerdictLine(assessment));
    // Each warning is appended after an em dash, so more warnings make a longer line, which
    // ReportPage fits by shrinking its font.
    for (const std::string& warning : assessment.warnings.Texts()) line += " \u2014 " + QString::fromStdString(warning);
    return line;
}

std::array<QString, 2> MemoLines(const QString& memo) {
    // split always gives at least one element, so an empty memo shows one empty line and leaves
    // the second default-empty; a trailing '\r' from a CRLF line end is cut off.
    const QStringList lines = memo.split('\n');
    std::array<QString, 2> shown;
    for (int i = 0; i < 2 && i < lines.size(); ++i) shown[i] = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
    return shown;
}

// The 20 features fill ReportPage's 7 rows of 3 in row-major order (index = row * 3 + column), so
// the last cell of row 7 stays empty.
std::array<FeatureText, 20> FeatureTexts(const FlickerAnalyser& a, std::optional<double> pstLM) {
    return {{
        {"RMS %", Percent(a.rmsRatio)},
        {"RMS dB", Fixed2(a.rmsDb)},
        {"JEITA %", Percent(a.jeitaRatio)},
        {"JEITA dB", Fixed2(a.jeitaDb)},
        {"VESA FMA", Percent(a.fmaRatio)},
        {"VESA %", Percent(a.vesaRatio)},
        {"VESA dB", Fixed2(a.vesaDb)},
        {"Percentage(IES)", Percent(a.percentFlicker)},
        {"Index(IES)", Fixed4(a.flickerIndex)},
        {"Frequency", FormatGeneral(static_cast<double>(a.fundamentalHz))},
        {"DC", Fixed4(a.dcVolts())},
        {"Average", Fixed4(a.meanVolts)},
        {"Min", Fixed4(a.minVolts)},
        {"Max", Fixed4(a.maxVolts)},
        {"Max-Min", Fixed4(static_cast<double>(a.maxVolts) - a.minVolts)},
        {"Contrast", Percent(a.contrast)},
        {"Contrast dB", Fixed2(a.contrastDb)},
        {"SVM", Fixed4(a.svm)},
        {"AC/DC", Percent(a.acDcRatio)},
        {"PstLM", PstLmReportText(pstLM)},
    }};
}

}  // namespace quavix
