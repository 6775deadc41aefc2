/// @brief The analyser's figures as a table: key, label, value and unit of each.
#pragma once

#include "analysis/flicker_analyser.h"

#include <array>
#include <string_view>

namespace quavix {

struct FlickerFigure {
    std::string_view key;    ///< the analyser's field name, as scripts and data columns know it
    std::string_view label;  ///< as people read it
    double (*value)(const FlickerAnalyser&);
    bool ratio;              ///< a fraction, shown ×100 with "%"
    std::string_view unit;   ///< of a figure that is no ratio; may be empty
};

inline constexpr std::array<FlickerFigure, 18> kFlickerFigures = {{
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
}};

}  // namespace quavix
