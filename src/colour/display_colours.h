/// @brief Colours to draw with: sRGB of tristimulus values, of chromaticities, of the spectral
/// colours and of the colour samples.
#pragma once

#include "colour/colour_rendering_index.h"
#include "colour/tm30.h"
#include "colour/tristimulus.h"

#include <array>

namespace quavix {

/// sRGB components from 0 to 1: linear light, or encoded with the sRGB transfer curve.
struct Srgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

/// Linear sRGB (IEC 61966-2-1) of X, Y, Z scaled so that the white has Y = 1; not clipped.
Srgb LinearSrgb(const Tristimulus& t);

/// Each component clipped to 0…1 and encoded with the sRGB transfer curve.
Srgb EncodeSrgb(const Srgb& linear);

/// The colour of a chromaticity at its brightest: a colour outside the sRGB gamut is desaturated
/// by adding white until no component is negative, then scaled so that the largest is 1.
Srgb ChromaticityColour(const Chromaticity& xy);

/// The colour a rainbow shows at `nm`, by Dan Bruton's approximation (1996): the hues run
/// linearly between violet, blue, cyan, green, yellow and red, fade towards the ends of vision
/// (below 420 nm and above 700 nm, to 30 % at 380 and 780 nm and black beyond) and are encoded
/// with a gamma of 0.8. A monochromatic light lies outside the sRGB gamut: this is its hue, not
/// its colorimetric colour.
Srgb WavelengthColour(double nm);

/// The CIE 13.3 test colour samples TCS01…TCS14 lit by CIE daylight D65 (CIE 1931 2°), encoded.
const std::array<Srgb, kCriSampleCount>& CriSampleColours();

/// The colour of each TM-30 hue bin: the mean linear colour of the colour evaluation samples
/// whose hue under D65 (CIE 1964 10°, CAM02-UCS) falls in it, lit by D65, encoded.
const std::array<Srgb, kTm30HueBinCount>& Tm30BinColours();

}  // namespace quavix
