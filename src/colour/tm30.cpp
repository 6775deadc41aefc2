/// @brief ANSI/IES TM-30-20 colour rendition: fidelity Rf (equal to CIE 224:2017's), gamut Rg,
/// and the fidelity and chroma shift of the 16 hue bins.
#include "colour/tm30.h"

#include "colour/cie_daylight.h"
#include "colour/planck.h"
#include "colour/spectral_tables.h"
#include "colour/tristimulus.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace quavix {

namespace {

constexpr double kFidelityFactor = 6.73;

// Rf and Rf,h from a mean colour difference: 100 - 6.73 ΔE, kept above 0 by the log-exp step.
double Fidelity(double meanDifference) {
    // For large arguments 10 ln(e^(x/10) + 1) is practically x, while it only tends towards 0 as x
    // falls. A mean difference of 0 gives x = 100 and a result of about 100.00. A mean difference
    // of 100 / 6.73 ≈ 14.86 gives x = 0 and a result of 10 ln 2 ≈ 6.93.
    return 10.0 * std::log(std::exp((100.0 - kFidelityFactor * meanDifference) / 10.0) + 1.0);
}

// This sum weights the spectrum by the 10° ȳ over 380-780 nm. Tm30Reference uses it to scale both
// references to the same Y10 before mixing them.
double Y10(const GridSpectrum& s) { return TristimulusSums(s, Cie1964Grid(), kTm30FirstNm, kTm30LastNm).Y; }

// These hold sums while the samples are binned, then Tm30FromColours divides them in place so that
// they hold the bin's means.
struct Bin {
    int count = 0;
    double difference = 0.0;
    double testA = 0.0, testB = 0.0;
    double referenceA = 0.0, referenceB = 0.0;
};

// Shoelace area of the polygon through the bins' mean points, in bin order.
template <typename PointOf>
double PolygonArea(const std::array<Bin, kTm30HueBinCount>& bins, PointOf point) {
    // The cross products give a signed area, positive when the points run counterclockwise. The
    // wrap (j + 1) % count closes the polygon from the last bin back to the first.
    double twiceArea = 0.0;
    for (int j = 0; j < kTm30HueBinCount; ++j) {
        const auto [x0, y0] = point(bins[static_cast<std::size_t>(j)]);
        const auto [x1, y1] = point(bins[static_cast<std::size_t>((j + 1) % kTm30HueBinCount)]);
        twiceArea += x0 * y1 - x1 * y0;
    }
    return 0.5 * twiceArea;
}

}  // namespace

void Tm30Reference(double kelvin, GridSpectrum& reference, GridSpectrum& daylight) {
    // Below 5000 K the Planckian spectrum is written into `reference`. At or below 4000 K that is
    // the whole result and `daylight` is left untouched.
    if (kelvin < kTm30DaylightKelvin) PlanckianSpectrum(kelvin, reference);
    if (kelvin <= kTm30PlanckianKelvin) return;
    DaylightSpectrum(kelvin, daylight);
    if (kelvin >= kTm30DaylightKelvin) {
        reference = daylight;
        return;
    }
    // The Planckian share is 1 at 4000 K and 0 at 5000 K; 4250 K gives 0.75. Each component is
    // divided by its own Y10, so the mix has a Y10 of share + (1 − share) = 1.
    const double planckianShare = (kTm30DaylightKelvin - kelvin) / (kTm30DaylightKelvin - kTm30PlanckianKelvin);
    const double planckianScale = planckianShare / Y10(reference);
    const double daylightScale = (1.0 - planckianShare) / Y10(daylight);
    for (std::size_t k = 0; k < reference.size(); ++k)
        reference[k] = planckianScale * reference[k] + daylightScale * daylight[k];
}

std::unique_ptr<Tm30> CreateTm30() {
    // The constructor is private and only befriends CreateTm30, so the object is built with new
    // here rather than through make_unique. Column s of the sample table becomes sample s.
    std::unique_ptr<Tm30> tm30(new Tm30());
    for (int s = 0; s < kTm30SampleCount; ++s)
        TableToGrid(Cie224ColourSamples(), s, tm30->samples_[static_cast<std::size_t>(s)]);
    return tm30;
}

// Both lights go through the same steps, and their colours land in the member arrays. Compute
// therefore writes the object, so one Tm30 serves one computation at a time.
Tm30Figures Tm30::Compute(const GridSpectrum& test, const GridSpectrum& reference) {
    const Observer& o = Cie1964Grid();
    const auto colours = [&](const GridSpectrum& light, std::array<UcsColour, kTm30SampleCount>& out) {
        const Tristimulus sums = TristimulusSums(light, o, kTm30FirstNm, kTm30LastNm);
        // Scaling by 100 / Y makes the light's own white (X, 100, Z). The same factor applied to
        // each reflected colour puts the samples relative to that white.
        const double scale = 100.0 / sums.Y;
        const Cam02Ucs space({sums.X * scale, 100.0, sums.Z * scale});
        for (std::size_t s = 0; s < out.size(); ++s)
            out[s] = space.Convert(ReflectedTristimulus(light, samples_[s], o, scale, kTm30FirstNm, kTm30LastNm));
    };
    colours(test, underTest_);
    colours(reference, underReference_);
    return Tm30FromColours(underTest_, underReference_);
}

Tm30Figures Tm30FromColours(std::span<const UcsColour, kTm30SampleCount> underTest,
                            std::span<const UcsColour, kTm30SampleCount> underReference) {
    // The bins are 2π / 16 wide, which is 22.5°.
    constexpr double kBinWidth = 2.0 * std::numbers::pi / kTm30HueBinCount;
    std::array<Bin, kTm30HueBinCount> bins{};
    double differenceSum = 0.0;
    for (std::size_t s = 0; s < underTest.size(); ++s) {
        const UcsColour& t = underTest[s];
        const UcsColour& r = underReference[s];
        const double difference = std::sqrt((t.j - r.j) * (t.j - r.j) + (t.a - r.a) * (t.a - r.a) + (t.b - r.b) * (t.b - r.b));
        differenceSum += difference;
        // Only the reference colour sets the hue, so a sample's bin does not depend on the test
        // source. A hue of 30° gives 30 / 22.5 = 1.33 and so bin 1. The clamp keeps a hue that
        // rounds to exactly 2π in bin 15.
        double hue = std::atan2(r.b, r.a);
        if (hue < 0.0) hue += 2.0 * std::numbers::pi;
        Bin& bin = bins[static_cast<std::size_t>(std::clamp(static_cast<int>(hue / kBinWidth), 0, kTm30HueBinCount - 1))];
        ++bin.count;
        bin.difference += difference;
        bin.testA += t.a;
        bin.testB += t.b;
        bin.referenceA += r.a;
        bin.referenceB += r.b;
    }

    Tm30Figures figures;
    figures.rf = Fidelity(differenceSum / kTm30SampleCount);
    for (std::size_t j = 0; j < bins.size(); ++j) {
        Bin& bin = bins[j];
        // A bin without samples gives no figures (NaN); the samples fill every bin of a white light.
        const double n = bin.count;
        // Dividing in place turns the sums into means. The polygon areas below read these means.
        bin.testA /= n;
        bin.testB /= n;
        bin.referenceA /= n;
        bin.referenceB /= n;
        figures.testMean[j] = {bin.testA, bin.testB};
        figures.referenceMean[j] = {bin.referenceA, bin.referenceB};
        figures.rfh[j] = Fidelity(bin.difference / n);
        const double hue = std::atan2(bin.referenceB, bin.referenceA);
        const double chroma = std::hypot(bin.referenceA, bin.referenceB);
        // This projects the bin's test-minus-reference shift onto the unit vector of the reference
        // hue, so a positive value means more chroma under the test source. A radial shift of 2 at
        // a reference chroma of 20 gives 10 percent.
        const double radialShift = (bin.testA - bin.referenceA) * std::cos(hue) + (bin.testB - bin.referenceB) * std::sin(hue);
        figures.rcsh[j] = 100.0 * radialShift / chroma;
    }
    const double testArea = PolygonArea(bins, [](const Bin& b) { return std::pair{b.testA, b.testB}; });
    const double referenceArea = PolygonArea(bins, [](const Bin& b) { return std::pair{b.referenceA, b.referenceB}; });
    // Two identical polygons give 100. Both areas are signed, in the same bin order.
    figures.rg = 100.0 * testArea / referenceArea;
    return figures;
}

}  // namespace quavix
