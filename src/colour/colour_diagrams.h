/// @brief The geometry of colour diagrams: the spectral and Planckian loci with their
/// temperature marks, the change between CIE 1931 xy and CIE 1976 u′v′, and the points of the
/// TM-30 colour vector graphic.
#pragma once

#include "colour/tm30.h"
#include "colour/tristimulus.h"

#include <array>
#include <utility>
#include <vector>

namespace quavix {

/// CIE 1976 u′, v′ of a CIE 1931 x, y, and back.
Chromaticity UvPrimeFromXy(const Chromaticity& xy);
Chromaticity XyFromUvPrime(const Chromaticity& uvPrime);

/// x, y of the monochromatic lights from `firstNm` to `lastNm` at 1 nm (CIE 1931 2°): the
/// spectral locus, open between its ends (the line of purples joins them).
std::vector<Chromaticity> SpectralLocus(int firstNm = 380, int lastNm = 700);

/// x, y of the Planckian radiator at `kelvin` (the locus of the CCT computation).
Chromaticity PlanckianXy(double kelvin);

/// The ends of the isotemperature line of `kelvin` at Duv −`duv` and +`duv` (the second above
/// the locus), drawn across the Planckian locus as a temperature mark; as x, y.
std::pair<Chromaticity, Chromaticity> IsotemperatureLine(double kelvin, double duv);

/// The TM-30 colour vector graphic: each bin's reference mean lies on the unit circle at its own
/// hue, and its test mean is moved from there by the bin's shift of a′b′ over the reference's
/// chroma there.
struct Tm30VectorGraphic {
    std::array<UcsPoint, kTm30HueBinCount> reference{};
    std::array<UcsPoint, kTm30HueBinCount> test{};
};

Tm30VectorGraphic Tm30VectorPoints(const Tm30Figures& figures);

}  // namespace quavix
