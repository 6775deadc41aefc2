/// @brief What a simulated meter's spectrometer sees: a phosphor-converted white LED unless the
/// simulation names another lamp.
#include "device/simulation/lamp_spectra.h"

#include "colorimetry/cie1931_observer.h"
#include "colour/cct_ohno.h"
#include "colour/cie_daylight.h"
#include "colour/planck.h"
#include "colour/spectral_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

namespace quavix {

namespace {

// The LED's parts as Gaussian bands: the chip's narrow blue line and the two phosphors' broad
// bands, shaped like those of a common 80-CRI white LED.
struct Band {
    double centreNm;
    double sigmaNm;
};
constexpr Band kBlueChip{452.0, 9.0};
constexpr Band kGreenPhosphor{550.0, 45.0};
constexpr Band kRedPhosphor{620.0, 40.0};

double Gaussian(Band band, double nm) {
    const double z = (nm - band.centreNm) / band.sigmaNm;
    return std::exp(-0.5 * z * z);
}

Tristimulus BandTristimulus(Band band) {
    GridSpectrum s;
    for (int i = 0; i < kGridCount; ++i) s[static_cast<std::size_t>(i)] = Gaussian(band, kGridStartNm + i);
    return TristimulusSums(s, Cie1931Grid());
}

struct LedShares {
    double blue;
    double red;
};

// The shares of blue chip and red phosphor, beside a green phosphor of share 1, that put the LED
// on the Planckian locus at `kelvin`: X/Y and Z/Y of the mix must be those of the locus point,
// two equations linear in the two shares. None when a share comes out negative.
std::optional<LedShares> LedSharesFor(double kelvin) {
    const Tristimulus b = BandTristimulus(kBlueChip);
    const Tristimulus g = BandTristimulus(kGreenPhosphor);
    const Tristimulus r = BandTristimulus(kRedPhosphor);
    const LocusPoint p = PlanckianLocusAt(kelvin);
    const double d = 2.0 * p.u - 8.0 * p.v + 4.0;
    const double x = 3.0 * p.u / d;
    const double y = 2.0 * p.v / d;
    const double xPerY = x / y;
    const double zPerY = (1.0 - x - y) / y;
    const double a11 = b.X - xPerY * b.Y, a12 = r.X - xPerY * r.Y, c1 = xPerY * g.Y - g.X;
    const double a21 = b.Z - zPerY * b.Y, a22 = r.Z - zPerY * r.Y, c2 = zPerY * g.Y - g.Z;
    const double determinant = a11 * a22 - a12 * a21;
    const LedShares shares{(c1 * a22 - a12 * c2) / determinant, (a11 * c2 - a21 * c1) / determinant};
    if (!(shares.blue > 0.0 && shares.red >= 0.0)) return std::nullopt;
    return shares;
}

// A relative spectrum sampled and scaled to 500 lx by the illuminance computation's own sum
// (0.683 lx per mW/m² weighted by ȳ at each sampled nanometre); all zero when it has no light
// there.
LampSamples Scaled(double startNm, int count, const std::function<double(double)>& relative) {
    LampSamples samples(static_cast<std::size_t>(std::max(count, 0)), 0.0f);
    const SpectrumBlock& yBar = Cie1931Observer().yBar;
    std::vector<double> values(samples.size());
    double weighted = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double nm = startNm + static_cast<double>(i);
        const double v = nm > 0.0 ? relative(nm) : 0.0;
        values[i] = std::isfinite(v) ? v : 0.0;
        weighted += values[i] * yBar.ValueAt(static_cast<float>(nm));
    }
    if (!(weighted > 0.0)) return samples;
    const double scale = kSimulatedLampLux / (0.683 * weighted);
    for (std::size_t i = 0; i < values.size(); ++i) samples[i] = static_cast<float>(values[i] * scale);
    return samples;
}

std::optional<LampSamples> Led(double kelvin, double startNm, int count) {
    const std::optional<LedShares> shares = LedSharesFor(kelvin);
    if (!shares) return std::nullopt;
    return Scaled(startNm, count, [s = *shares](double nm) {
        return s.blue * Gaussian(kBlueChip, nm) + Gaussian(kGreenPhosphor, nm) + s.red * Gaussian(kRedPhosphor, nm);
    });
}

// A whole text that is a finite number, or none.
std::optional<double> Number(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Range(double low, double high) {
    return "from " + std::to_string(static_cast<int>(low)) + " to " + std::to_string(static_cast<int>(high)) + " K";
}

}  // namespace

LampSamples DefaultLampSpectrum(double startNm, int count) { return *Led(kDefaultLedKelvin, startNm, count); }

NamedLamp NamedLampSpectrum(std::string_view name, double startNm, int count) {
    NamedLamp lamp;
    struct Family {
        std::string_view prefix;
        double low, high;
    };
    for (const Family f : {Family{"led:", kMinLedKelvin, kMaxLedKelvin}, Family{"planck:", 1000.0, 25000.0},
                           Family{"daylight:", kMinDaylightKelvin, kMaxDaylightKelvin}}) {
        if (name.substr(0, f.prefix.size()) != f.prefix) continue;
        lamp.named = true;
        const auto kelvin = Number(name.substr(f.prefix.size()));
        std::optional<LampSamples> samples;
        if (kelvin && *kelvin >= f.low && *kelvin <= f.high) {
            const double k = *kelvin;
            if (f.prefix == "led:") samples = Led(k, startNm, count);
            else if (f.prefix == "planck:") samples = Scaled(startNm, count, [k](double nm) { return PlanckianAt(k, nm); });
            else samples = Scaled(startNm, count, [k](double nm) { return DaylightAt(k, nm); });
        }
        if (!samples) {
            lamp.problem = "in " + std::string(f.prefix) + "K, K must lie " + Range(f.low, f.high);
            return lamp;
        }
        lamp.samples = std::move(*samples);
        return lamp;
    }
    if (const auto number = name.size() >= 2 && name[0] == 'F' ? Number(name.substr(1)) : std::nullopt) {
        lamp.named = true;
        const SpectralTable& table = CieFluorescentLamps();
        if (*number != std::floor(*number) || *number < 1 || *number > table.columnCount) {
            lamp.problem = "the CIE fluorescent lamps are F1 to F" + std::to_string(table.columnCount);
            return lamp;
        }
        const int column = static_cast<int>(*number) - 1;
        lamp.samples = Scaled(startNm, count, [&table, column](double nm) { return table.At(nm, column); });
    }
    return lamp;
}

}  // namespace quavix
