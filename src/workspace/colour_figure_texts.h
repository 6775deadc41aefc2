/// @brief The texts of a colour reading's figures, as the Colour tab and the colour report show
/// them.
#pragma once

#include "colour/colour_reading.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quavix {

struct ColourFigureText {
    QString name;
    QString value;             ///< with its unit; "—" when the figure is not defined
    bool meaningful = true;    ///< false for the CRI of a light too far from the Planckian locus
};

/// Illuminance (Luminance for a meter that measures it; "N/A" for a file), x, y, u′, v′, CCT,
/// Duv, Ra, R9, Rf and Rg.
std::vector<ColourFigureText> ColourFigureTexts(const ColourReading& reading);

/// X, Y and Z: a meter's calibrated values (Y the illuminance), a file's relative to Y = 100.
std::vector<ColourFigureText> TristimulusTexts(const ColourFigures& figures);

/// Where the light was measured: "SIM00001 (TX4-AX)", or the spectrum file's name.
QString ColourSourceText(const ColourReading& reading);

/// The figures' warnings, a line each.
QStringList ColourWarningLines(const ColourFigures& figures);

}  // namespace quavix
