/// @brief The texts of figures: figure names to values, and the number formats of the workspace.
#pragma once

#include "analysis/flicker_analyser.h"

#include <QString>

namespace quavix {

/// "0" (a whole number) when the truncated absolute value is above 100, "0.00" from 10 to 100,
/// "0.0000" below 10; halves round away from zero.
QString FormatFigureValue(double value);

/// The text a figure row shows for a figure name ("RMS %", "JEITA dB", "Frequnecy", ...), with
/// its unit ("25.00%", "-13.00 dB", "1.2000 V", "100 Hz"; none for an index or SVM): "0.0000"
/// without an analyser, empty for a name that is not a figure.
QString FigureText(const QString& name, const FlickerAnalyser* analyser);

/// General floating-point text of up to 15 significant digits, no trailing zeros.
QString FormatGeneral(double value);

/// At most `decimals` decimals, trailing zeros dropped, at least one integer digit ("0.#####").
QString FormatTrimmed(double value, int decimals);

/// FormatTrimmed with the integer digits grouped by threes with "," ("#,##0.#####").
QString FormatGrouped(double value, int decimals);

/// Exactly `decimals` decimals ("0.000"), halves rounded away from zero.
QString FormatFixed(double value, int decimals);

}  // namespace quavix
