/// @brief Colours to draw with: sRGB of tristimulus values, of chromaticities, of the spectral
/// colours and of the colour samples.
#include "colour/display_colours.h"

#include "colour/cam02_ucs.h"
#include "colour/cie_daylight.h"
#include "colour/spectral_tables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quavix {

namespace {

// The correlated colour temperature of D65 on today's radiation constant.
constexpr double kD65Kelvin = 6504.0;

// Clamping first turns out-of-gamut results from LinearSrgb into 0 or 1 before the curve. Worked:
// 0.5 takes the power branch, 1.055·0.5^(1/2.4) − 0.055 ≈ 0.735.
double Encode(double linear) {
    const double v = std::clamp(linear, 0.0, 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

// Built on the first call and kept as a function-local static, so UnderD65 and both colour tables
// share one D65 on the grid.
const GridSpectrum& D65() {
    static const GridSpectrum d65 = [] {
        GridSpectrum s{};
        DaylightSpectrum(kD65Kelvin, s);
        return s;
    }();
    return d65;
}

// A sample's colour under D65 in the observer `o`, the perfect white at Y = 1.
Tristimulus UnderD65(const GridSpectrum& reflectance, const Observer& o) {
    // Dividing by D65's own Y puts the perfect reflector at Y = 1, the white that LinearSrgb
    // expects.
    return ReflectedTristimulus(D65(), reflectance, o, 1.0 / TristimulusSums(D65(), o).Y);
}

}  // namespace

// Components come out negative or above 1 for colours outside the sRGB gamut; EncodeSrgb or the
// caller must deal with that.
Srgb LinearSrgb(const Tristimulus& t) {
    return {3.2406 * t.X - 1.5372 * t.Y - 0.4986 * t.Z, -0.9689 * t.X + 1.8758 * t.Y + 0.0415 * t.Z,
            0.0557 * t.X - 0.2040 * t.Y + 1.0570 * t.Z};
}

Srgb EncodeSrgb(const Srgb& linear) { return {Encode(linear.r), Encode(linear.g), Encode(linear.b)}; }

Srgb ChromaticityColour(const Chromaticity& xy) {
    const auto [x, y] = xy;
    Srgb c = LinearSrgb({x / y, 1.0, (1.0 - x - y) / y});
    // The lowest component, or 0 when none is negative, is subtracted from all three. For example,
    // (1.2, −0.1, 0.3) becomes (1.3, 0, 0.4) and is then scaled to about (1, 0, 0.31).
    const double white = std::min({c.r, c.g, c.b, 0.0});
    c = {c.r - white, c.g - white, c.b - white};
    const double largest = std::max({c.r, c.g, c.b});
    return EncodeSrgb({c.r / largest, c.g / largest, c.b / largest});
}

Srgb WavelengthColour(double nm) {
    constexpr double kGamma = 0.8;
    // Outside 380-780 nm the default Srgb is returned, all components 0.
    if (nm < 380.0 || nm > 780.0) return {};
    Srgb hue;
    if (nm < 440.0) hue = {(440.0 - nm) / 60.0, 0.0, 1.0};
    else if (nm < 490.0) hue = {0.0, (nm - 440.0) / 50.0, 1.0};
    else if (nm < 510.0) hue = {0.0, 1.0, (510.0 - nm) / 20.0};
    else if (nm < 580.0) hue = {(nm - 510.0) / 70.0, 1.0, 0.0};
    else if (nm < 645.0) hue = {1.0, (645.0 - nm) / 65.0, 0.0};
    else hue = {1.0, 0.0, 0.0};
    // The fade is 1 between 420 and 700 nm and falls linearly towards the ends: at 400 nm it is
    // 0.3 + 0.7·20/40 = 0.65, and at 740 nm it is 0.3 + 0.7·40/80 = 0.65.
    const double fade = nm < 420.0 ? 0.3 + 0.7 * (nm - 380.0) / 40.0 : nm > 700.0 ? 0.3 + 0.7 * (780.0 - nm) / 80.0 : 1.0;
    return {std::pow(fade * hue.r, kGamma), std::pow(fade * hue.g, kGamma), std::pow(fade * hue.b, kGamma)};
}

// Computed once. Each sample's reflectance is put on the grid, lit by D65 in the 2° observer,
// converted and encoded.
const std::array<Srgb, kCriSampleCount>& CriSampleColours() {
    static const std::array<Srgb, kCriSampleCount> colours = [] {
        std::array<Srgb, kCriSampleCount> c{};
        GridSpectrum reflectance{};
        for (int i = 0; i < kCriSampleCount; ++i) {
            TableToGrid(Cie13TestSamples(), i, reflectance);
            c[static_cast<std::size_t>(i)] = EncodeSrgb(LinearSrgb(UnderD65(reflectance, Cie1931Grid())));
        }
        return c;
    }();
    return colours;
}

const std::array<Srgb, kTm30HueBinCount>& Tm30BinColours() {
    static const std::array<Srgb, kTm30HueBinCount> colours = [] {
        const Observer& o10 = Cie1964Grid();
        // The white for CAM02-UCS is D65 in the 10° observer over the TM-30 wavelength range, the
        // same viewing the samples are binned in.
        const Tristimulus white = RelativeTristimulus(D65(), o10, kTm30FirstNm, kTm30LastNm);
        const Cam02Ucs space(white);
        std::array<Srgb, kTm30HueBinCount> sums{};
        std::array<int, kTm30HueBinCount> counts{};
        GridSpectrum reflectance{};
        for (int s = 0; s < kTm30SampleCount; ++s) {
            TableToGrid(Cie224ColourSamples(), s, reflectance);
            const Tristimulus t10 = UnderD65(reflectance, o10);
            const UcsColour ucs = space.Convert({100.0 * t10.X, 100.0 * t10.Y, 100.0 * t10.Z});
            double hue = std::atan2(ucs.b, ucs.a);
            // std::atan2 returns −π…π; adding 2π to a negative angle maps it into 0…2π, so the bin
            // index is never negative.
            if (hue < 0.0) hue += 2.0 * std::numbers::pi;
            // The bin is the hue's share of a full turn times the bin count, so a quarter turn
            // lands in bin count/4. The clamp keeps a hue that rounds to exactly 2π in the last
            // bin.
            const auto bin = static_cast<std::size_t>(
                std::clamp(static_cast<int>(hue / (2.0 * std::numbers::pi) * kTm30HueBinCount), 0, kTm30HueBinCount - 1));
            // The drawn colour uses the 2° observer, while the hue that chose the bin used the 10°
            // one.
            const Srgb linear = LinearSrgb(UnderD65(reflectance, Cie1931Grid()));
            // Sums are kept in linear light, so the mean is taken before encoding.
            sums[bin] = {sums[bin].r + linear.r, sums[bin].g + linear.g, sums[bin].b + linear.b};
            ++counts[bin];
        }
        std::array<Srgb, kTm30HueBinCount> c{};
        for (std::size_t j = 0; j < c.size(); ++j) {
            // Taking at least 1 stops an empty bin from dividing by zero; its zero sums then
            // encode to black.
            const double n = std::max(counts[j], 1);
            c[j] = EncodeSrgb({sums[j].r / n, sums[j].g / n, sums[j].b / n});
        }
        return c;
    }();
    return colours;
}

}  // namespace quavix
