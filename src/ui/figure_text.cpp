/// @brief The texts of figures: figure names to values, and the number formats of the workspace.
#include "ui/figure_text.h"

#include <cmath>
#include <map>

namespace quavix {

namespace {

// Rounds to `decimals` places, halves away from zero, and never to a negative zero.
double Rounded(double value, int decimals) {
    // Example: Rounded(-0.125, 2) scales to -12.5, std::round gives -13, result -0.13. With
    // Rounded(-0.001, 2), -0.1 rounds to -0.0, which compares equal to 0.0 and is returned as
    // plain 0.0, so no "-0.00" appears.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return rounded == 0.0 ? 0.0 : rounded;
}

enum class Unit { None, Percent, Decibel, Volt };

// One entry reads a single number from the analyser; `unit` decides the scaling and suffix
// FigureText adds.
struct Figure {
    double (*value)(const FlickerAnalyser&);
    Unit unit;  ///< a percentage is shown ×100 followed by "%", the others with " dB" or " V"
};

// Figure names are matched exactly, letter case included; several names may stand for one figure.
const std::map<QString, Figure>& Figures() {
    // Built once, on the first call, as a function-local static.
    static const std::map<QString, Figure> figures = [] {
        const Figure rms{[](const FlickerAnalyser& a) -> double { return a.rmsRatio; }, Unit::Percent};
        const Figure rmsDb{[](const FlickerAnalyser& a) -> double { return a.rmsDb; }, Unit::Decibel};
        const Figure jeita{[](const FlickerAnalyser& a) -> double { return a.jeitaRatio; }, Unit::Percent};
        const Figure jeitaDb{[](const FlickerAnalyser& a) -> double { return a.jeitaDb; }, Unit::Decibel};
        const Figure fma{[](const FlickerAnalyser& a) -> double { return a.fmaRatio; }, Unit::Percent};
        const Figure vesa{[](const FlickerAnalyser& a) -> double { return a.vesaRatio; }, Unit::Percent};
        const Figure vesaDb{[](const FlickerAnalyser& a) -> double { return a.vesaDb; }, Unit::Decibel};
        const Figure percentage{[](const FlickerAnalyser& a) -> double { return a.percentFlicker; }, Unit::Percent};
        // Keys are matched exactly, so "jeita %" finds nothing and FigureText returns an empty
        // text for it.
        return std::map<QString, Figure>{
            {"RMS %", rms},
            {"RMS dB", rmsDb},
            {"JEITA %", jeita},
            {"Jeita %", jeita},
            {"JEITA dB", jeitaDb},
            {"Jeita dB", jeitaDb},
            {"VESA FMA", fma},
            {"Vesa FMA", fma},
            {"VESA %", vesa},
            {"Vesa %", vesa},
            {"VESA dB", vesaDb},
            {"Vesa dB", vesaDb},
            {"DC", {[](const FlickerAnalyser& a) -> double { return a.dcVolts(); }, Unit::Volt}},
            {"contrast", {[](const FlickerAnalyser& a) -> double { return a.contrast; }, Unit::Percent}},
            {"contrast dB", {[](const FlickerAnalyser& a) -> double { return a.contrastDb; }, Unit::Decibel}},
            {"Min", {[](const FlickerAnalyser& a) -> double { return a.minVolts; }, Unit::Volt}},
            {"Max", {[](const FlickerAnalyser& a) -> double { return a.maxVolts; }, Unit::Volt}},
            {"Max-Min",
             {[](const FlickerAnalyser& a) -> double { return double(a.maxVolts) - double(a.minVolts); }, Unit::Volt}},
            {"Percentage(IES)", percentage},
            {"Persentage(IES)", percentage},
            {"Index(IES)", {[](const FlickerAnalyser& a) -> double { return a.flickerIndex; }, Unit::None}},
            {"Average", {[](const FlickerAnalyser& a) -> double { return a.meanVolts; }, Unit::Volt}},
            {"SVM", {[](const FlickerAnalyser& a) -> double { return a.svm; }, Unit::None}},
            {"AC/DC", {[](const FlickerAnalyser& a) -> double { return a.acDcRatio; }, Unit::Percent}},
        };
    }();
    return figures;
}

}  // namespace

// Rounding first gives halves away from zero and no negative zero; QString::number then pads to
// exactly `decimals` places. For example, FormatFixed(2.5, 0) gives "3".
QString FormatFixed(double value, int decimals) { return QString::number(Rounded(value, decimals), 'f', decimals); }

// Decimals are chosen from the truncated magnitude before rounding. 100.7 has whole part 100,
// which is not above 100, so it shows "100.70"; 101.2 shows "101". 9.99996 has whole part 9, so it
// gets 4 decimals and rounds to "10.0000".
QString FormatFigureValue(double value) {
    const double whole = std::trunc(std::fabs(value));
    return FormatFixed(value, whole > 100.0 ? 0 : whole >= 10.0 ? 2 : 4);
}

// For example, 100 gives "100" and 0.1 gives "0.1".
QString FormatGeneral(double value) { return QString::number(value, 'g', 15); }

QString FormatTrimmed(double value, int decimals) {
    QString text = FormatFixed(value, decimals);
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    return text;
}

// Commas go in from the decimal point leftwards and stop before the first digit. For "-1234567.5"
// the point is at 8, so commas go in at 5 and then 2, giving "-1,234,567.5". For "-123", at = 1 is
// not past digitsStart, so no comma follows the sign.
QString FormatGrouped(double value, int decimals) {
    QString text = FormatTrimmed(value, decimals);
    const qsizetype digitsStart = text.startsWith('-') ? 1 : 0;
    qsizetype point = text.indexOf('.');
    if (point < 0) point = text.size();
    for (qsizetype at = point - 3; at > digitsStart; at -= 3) text.insert(at, ',');
    return text;
}

// With no analyser, every name gives "0.0000", even one that is not a figure. The two frequency
// names are answered before the table, in general format.
QString FigureText(const QString& name, const FlickerAnalyser* analyser) {
    if (!analyser) return "0.0000";
    if (name == "Frequnecy" || name == "Freq") return FormatGeneral(analyser->fundamentalHz) + " Hz";
    const auto figure = Figures().find(name);
    if (figure == Figures().end()) return QString();
    const double value = figure->second.value(*analyser);
    // Ratios are multiplied by 100 before the decimals are chosen: 0.25 becomes 25, then "25.00%".
    // Unit::None leaves the switch and gets the bare number.
    switch (figure->second.unit) {
        case Unit::Percent: return FormatFigureValue(value * 100.0) + "%";
        case Unit::Decibel: return FormatFigureValue(value) + " dB";
        case Unit::Volt: return FormatFigureValue(value) + " V";
        case Unit::None: break;
    }
    return FormatFigureValue(value);
}

}  // namespace quavix
