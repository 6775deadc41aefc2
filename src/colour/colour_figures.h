/// @brief The colour of a light as one record: tristimulus values, chromaticity, CCT and Duv, the
/// CIE 13.3 colour rendering index and TM-30, with the warnings that go with them.
#pragma once

#include "colour/colour_rendering_index.h"
#include "colour/tm30.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quavix {

/// Why figures are missing or uncertain. A record may carry several.
enum class ColourWarning : std::uint32_t {
    SpectrumNotUsable = 1u << 0,  ///< not 380-780 nm at 5 nm or finer, or values not finite: no figures
    NoLight = 1u << 1,            ///< nothing but X, Y, Z
    WeakLight = 1u << 2,          ///< a meter reading below 1 (lx or cd/m²): figures uncertain
    CctOutOfRange = 1u << 3,      ///< CCT outside 1000-25000 K: no CCT, Duv, CRI or TM-30
    FarFromLocus = 1u << 4,       ///< |Duv| above 0.05: no CCT, Duv, CRI or TM-30
    CriNotMeaningful = 1u << 5,   ///< |Duv| above 5.4e-3: the CRI is given but flagged
};

struct ColourFigures {
    /// True for a meter reading: X, Y, Z are its calibrated values and Y its illuminance (or
    /// luminance). False for a spectrum file: X, Y, Z relative, Y = 100.
    bool measured = false;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    std::optional<double> x;       ///< CIE 1931
    std::optional<double> y;
    std::optional<double> uPrime;  ///< CIE 1976 u′
    std::optional<double> vPrime;  ///< CIE 1976 v′
    std::optional<double> cct;     ///< kelvin, 1000-25000
    std::optional<double> duv;     ///< signed, positive above the Planckian locus
    std::optional<CriFigures> cri;
    std::optional<Tm30Figures> tm30;
    std::uint32_t warnings = 0;  ///< ColourWarning bits

    bool Has(ColourWarning w) const { return (warnings & static_cast<std::uint32_t>(w)) != 0; }
    void Add(ColourWarning w) { warnings |= static_cast<std::uint32_t>(w); }
};

/// One line for a warning, as the user reads it.
std::string_view ColourWarningText(ColourWarning warning);

/// The record's warnings as text, in the order of the enumeration.
std::vector<std::string_view> ColourWarningTexts(const ColourFigures& figures);

}  // namespace quavix
