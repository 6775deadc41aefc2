/// @brief The figures of an analysed block that flicker limits are judged on.
#include "compliance/light_figures.h"

namespace quavix {

bool IsConstantLight(const FlickerAnalyser& analyser) { return !(analyser.maxVolts > analyser.minVolts); }

LightFigures LightFiguresOf(const FlickerAnalyser& analyser, std::optional<double> pstLM) {
    LightFigures figures;
    if (!IsConstantLight(analyser)) figures.fundamentalHz = analyser.fundamentalHz;
    figures.modulationPercent = static_cast<double>(analyser.percentFlicker) * 100.0;
    figures.svm = analyser.svm;
    figures.pstLM = pstLM;
    return figures;
}

}  // namespace quavix
