/// @brief The flicker figures of an analysed block, as text for people or as JSON.
#include "figure_output.h"

#include <cstdio>

namespace quavix::cli {

namespace {

struct Figure {
    const char* key;
    const char* label;
    double (*value)(const FlickerAnalyser&);
    bool ratio;  ///< a fraction, shown ×100 with "%"
    const char* unit;
};

constexpr Figure kFigures[] = {
    {"fundamentalHz", "Frequency", [](const FlickerAnalyser& a) -> double { return a.fundamentalHz; }, false, "Hz"},
    {"dcVolts", "DC", [](const FlickerAnalyser& a) -> double { return a.dcVolts(); }, false, "V"},
    {"meanVolts", "Average", [](const FlickerAnalyser& a) -> double { return a.meanVolts; }, false, "V"},
    {"minVolts", "Min", [](const FlickerAnalyser& a) -> double { return a.minVolts; }, false, "V"},
    {"maxVolts", "Max", [](const FlickerAnalyser& a) -> double { return a.maxVolts; }, false, "V"},
    {"percentFlicker", "Percent flicker", [](const FlickerAnalyser& a) -> double { return a.percentFlicker; }, true, ""},
    {"flickerIndex", "Flicker index", [](const FlickerAnalyser& a) -> double { return a.flickerIndex; }, false, ""},
    {"acDcRatio", "AC/DC", [](const FlickerAnalyser& a) -> double { return a.acDcRatio; }, true, ""},
    {"contrast", "Contrast", [](const FlickerAnalyser& a) -> double { return a.contrast; }, true, ""},
    {"contrastDb", "Contrast", [](const FlickerAnalyser& a) -> double { return a.contrastDb; }, false, "dB"},
    {"rmsRatio", "RMS", [](const FlickerAnalyser& a) -> double { return a.rmsRatio; }, true, ""},
    {"rmsDb", "RMS", [](const FlickerAnalyser& a) -> double { return a.rmsDb; }, false, "dB"},
    {"fmaRatio", "VESA FMA", [](const FlickerAnalyser& a) -> double { return a.fmaRatio; }, true, ""},
    {"svm", "SVM", [](const FlickerAnalyser& a) -> double { return a.svm; }, false, ""},
    {"jeitaRatio", "JEITA", [](const FlickerAnalyser& a) -> double { return a.jeitaRatio; }, true, ""},
    {"jeitaDb", "JEITA", [](const FlickerAnalyser& a) -> double { return a.jeitaDb; }, false, "dB"},
    {"vesaRatio", "VESA", [](const FlickerAnalyser& a) -> double { return a.vesaRatio; }, true, ""},
    {"vesaDb", "VESA", [](const FlickerAnalyser& a) -> double { return a.vesaDb; }, false, "dB"},
};

}  // namespace

std::string FiguresText(const FlickerAnalyser& analyser, std::optional<double> pstLM) {
    std::string text;
    char line[96];
    for (const Figure& f : kFigures) {
        const double v = f.value(analyser);
        const char* unit = f.ratio ? " %" : (*f.unit ? " " : "");
        std::snprintf(line, sizeof line, "%-16s %14.6f%s%s\n", f.label, f.ratio ? v * 100.0 : v, unit,
                      f.ratio ? "" : f.unit);
        text += line;
    }
    if (pstLM) {
        std::snprintf(line, sizeof line, "%-16s %14.6f\n", "PstLM", *pstLM);
        text += line;
    }
    return text;
}

void FiguresJson(JsonWriter& json, const FlickerAnalyser& analyser, std::optional<double> pstLM) {
    for (const Figure& f : kFigures) {
        json.Key(f.key);
        json.Number(f.value(analyser));
    }
    if (pstLM) {
        json.Key("pstLM");
        json.Number(*pstLM);
    }
}

}  // namespace quavix::cli
