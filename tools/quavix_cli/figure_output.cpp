/// @brief The flicker figures of an analysed block, as text for people or as JSON.
#include "figure_output.h"

#include "analysis/flicker_figures.h"

#include <cstdio>

namespace quavix::cli {

// Each figure gets one line: the label left-aligned in 16 columns, then the value in 14 columns
// with 6 decimals. The buffer holds 96 bytes, and snprintf cuts off any line that would be longer.
std::string FiguresText(const FlickerAnalyser& analyser, std::optional<double> pstLM) {
    std::string text;
    char line[96];
    for (const FlickerFigure& f : kFlickerFigures) {
        const double v = f.value(analyser);
        // A ratio is scaled by 100 and given " %"; for example, 0.125 prints as "12.500000 %". Any
        // other figure gets a space and its unit, or nothing when its unit is empty.
        const std::string_view unit = f.ratio ? " %" : f.unit.empty() ? "" : " ";
        const std::string_view after = f.ratio ? "" : f.unit;
        std::snprintf(line, sizeof line, "%-16.*s %14.6f%.*s%.*s\n", static_cast<int>(f.label.size()), f.label.data(),
                      f.ratio ? v * 100.0 : v, static_cast<int>(unit.size()), unit.data(),
                      static_cast<int>(after.size()), after.data());
        text += line;
    }
    // PstLM is added only when it was computed. Its line has no unit.
    if (pstLM) {
        std::snprintf(line, sizeof line, "%-16s %14.6f\n", "PstLM", *pstLM);
        text += line;
    }
    return text;
}

// Writes members into an object the caller has already begun and will end. Ratios stay unscaled
// fractions here.
void FiguresJson(JsonWriter& json, const FlickerAnalyser& analyser, std::optional<double> pstLM) {
    for (const FlickerFigure& f : kFlickerFigures) {
        json.Key(f.key);
        json.Number(f.value(analyser));
    }
    if (pstLM) {
        json.Key("pstLM");
        json.Number(*pstLM);
    }
}

}  // namespace quavix::cli
