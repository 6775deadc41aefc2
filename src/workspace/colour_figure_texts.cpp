/// @brief The texts of a colour reading's figures, as the Colour tab and the colour report show
/// them.
#include "workspace/colour_figure_texts.h"

#include "colorimetry/illuminance_text.h"
#include "ui/figure_text.h"

#include <cmath>
#include <optional>

namespace quavix {

namespace {

const QString kNotDefined = QStringLiteral("\u2014");

// The value with `decimals` decimals and `unit`; a value that rounds to zero has no sign.
QString Fixed(double value, int decimals, const QString& unit = QString()) {
    QString text = FormatFixed(value, decimals);
    if (text.startsWith('-') && text.toDouble() == 0.0) text.remove(0, 1);
    return unit.isEmpty() ? text : text + " " + unit;
}

QString Value(std::optional<double> value, int decimals, const QString& unit = QString()) {
    return value ? Fixed(*value, decimals, unit) : kNotDefined;
}

}  // namespace

std::vector<ColourFigureText> ColourFigureTexts(const ColourReading& reading) {
    const ColourFigures& f = reading.figures;
    const bool criMeaningful = !f.cri || f.cri->valid;
    // A file's values are relative: it has no illuminance to give.
    QString light = f.measured ? kNotDefined : "N/A";
    if (f.measured && std::isfinite(f.Y))
        light = QString::fromStdString(FormatIlluminance(f.Y)) + (reading.luminance ? " cd/m²" : " lx");
    return {
        {reading.luminance ? "Luminance" : "Illuminance", light},
        {"x", Value(f.x, 4)},
        {"y", Value(f.y, 4)},
        {"u′", Value(f.uPrime, 4)},
        {"v′", Value(f.vPrime, 4)},
        {"CCT", Value(f.cct, 0, "K")},
        {"Duv", Value(f.duv, 4)},
        {"Ra", f.cri ? Fixed(f.cri->ra, 1) : kNotDefined, criMeaningful},
        {"R9", f.cri ? Fixed(f.cri->r[8], 1) : kNotDefined, criMeaningful},
        {"Rf", f.tm30 ? Fixed(f.tm30->rf, 1) : kNotDefined},
        {"Rg", f.tm30 ? Fixed(f.tm30->rg, 1) : kNotDefined},
    };
}

std::vector<ColourFigureText> TristimulusTexts(const ColourFigures& f) {
    const bool any = f.measured || f.Y > 0.0;
    const auto value = [&](double v) { return any ? Fixed(v, 3) : kNotDefined; };
    return {{"X", value(f.X)}, {"Y", value(f.Y)}, {"Z", value(f.Z)}};
}

QString ColourSourceText(const ColourReading& reading) {
    if (!reading.figures.measured) return QString::fromStdString(reading.fileName);
    return QString::fromStdString(reading.meterSerial + " (" + reading.modelName + ")");
}

QStringList ColourWarningLines(const ColourFigures& figures) {
    QStringList lines;
    for (const std::string_view warning : ColourWarningTexts(figures))
        lines << QString::fromUtf8(warning.data(), static_cast<qsizetype>(warning.size()));
    return lines;
}

}  // namespace quavix
