/// @brief The colour of a light as one record, and its warnings as text.
#include "colour/colour_figures.h"

namespace quavix {

namespace {

// The order of this list is the order in which ColourWarningTexts reports warnings, lowest bit
// first; a warning left out here would never appear as text, even with its bit set.
constexpr ColourWarning kAllWarnings[] = {ColourWarning::SpectrumNotUsable, ColourWarning::NoLight,
                                          ColourWarning::WeakLight,         ColourWarning::CctOutOfRange,
                                          ColourWarning::FarFromLocus,      ColourWarning::CriNotMeaningful};

}  // namespace

std::string_view ColourWarningText(ColourWarning warning) {
    switch (warning) {
    case ColourWarning::SpectrumNotUsable:
        return "the spectrum does not cover 380-780 nm in steps of 5 nm or less with finite values: no colour figures";
    case ColourWarning::NoLight: return "no light: no colour figures";
    case ColourWarning::WeakLight: return "the light is weak (Y below 1): the colour figures are uncertain";
    case ColourWarning::CctOutOfRange:
        return "the CCT lies outside 1000-25000 K: CCT, Duv, CRI and TM-30 are not defined";
    case ColourWarning::FarFromLocus:
        return "|Duv| is above 0.05, too far from the Planckian locus for a CCT: CCT, Duv, CRI and TM-30 are not defined";
    case ColourWarning::CriNotMeaningful: return "|Duv| is above 0.0054: the CRI is not meaningful";
    }
    // Reached only for a value that is no single enumerator, such as a cast of the combined bits
    // 3; the empty view then gives no text.
    return {};
}

// Walks the fixed list rather than the bits, so warnings = 0b100001 yields the SpectrumNotUsable
// line and then the CriNotMeaningful line, and bits above the six known ones are ignored.
std::vector<std::string_view> ColourWarningTexts(const ColourFigures& figures) {
    std::vector<std::string_view> texts;
    for (const ColourWarning w : kAllWarnings)
        if (figures.Has(w)) texts.push_back(ColourWarningText(w));
    return texts;
}

}  // namespace quavix
