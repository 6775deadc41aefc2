/// @brief Tristimulus values of a spectrum on the grid, and the chromaticity coordinates from them.
#include "colour/tristimulus.h"

#include "colorimetry/cie1931_observer.h"
#include "colour/spectral_tables.h"

namespace quavix {

const Observer& Cie1931Grid() {
    // The function-local static builds the table once, on the first call; C++ makes that
    // initialisation thread-safe. Each grid wavelength is read from the tables as a float.
    static const Observer observer = [] {
        Observer o;
        const ObserverTables& cmf = Cie1931Observer();
        for (int i = 0; i < kGridCount; ++i) {
            const auto w = static_cast<float>(kGridStartNm + i);
            o.xBar[static_cast<std::size_t>(i)] = cmf.xBar.ValueAt(w);
            o.yBar[static_cast<std::size_t>(i)] = cmf.yBar.ValueAt(w);
            o.zBar[static_cast<std::size_t>(i)] = cmf.zBar.ValueAt(w);
        }
        // ValueAt reads the sample before the last at the table's last wavelength.
        const std::size_t last = kGridCount - 1;
        // These lines overwrite the last grid point with each table's sample at the same index.
        o.xBar[last] = cmf.xBar.samples[last];
        o.yBar[last] = cmf.yBar.samples[last];
        o.zBar[last] = cmf.zBar.samples[last];
        return o;
    }();
    return observer;
}

const Observer& Cie1964Grid() {
    static const Observer observer = [] {
        Observer o;
        // Columns 0, 1 and 2 of the table become x̄, ȳ and z̄. They are linear between rows and 0
        // outside them.
        TableToGrid(Cie1964Observer(), 0, o.xBar);
        TableToGrid(Cie1964Observer(), 1, o.yBar);
        TableToGrid(Cie1964Observer(), 2, o.zBar);
        return o;
    }();
    return observer;
}

Tristimulus TristimulusSums(const GridSpectrum& s, const Observer& o, int firstNm, int lastNm) {
    Tristimulus t;
    // Both ends are included, so 380-780 nm sums 401 points. No step weight is applied, because
    // the grid step is 1 nm.
    for (int i = GridIndex(firstNm); i <= GridIndex(lastNm); ++i) {
        const auto k = static_cast<std::size_t>(i);
        t.X += s[k] * o.xBar[k];
        t.Y += s[k] * o.yBar[k];
        t.Z += s[k] * o.zBar[k];
    }
    return t;
}

Tristimulus ReflectedTristimulus(const GridSpectrum& s, const GridSpectrum& reflectance, const Observer& o,
                                 double scale, int firstNm, int lastNm) {
    Tristimulus t;
    for (int i = GridIndex(firstNm); i <= GridIndex(lastNm); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double light = s[k] * reflectance[k];
        t.X += light * o.xBar[k];
        t.Y += light * o.yBar[k];
        t.Z += light * o.zBar[k];
    }
    // The scale is applied after the sums. With the 100 / Y of Tm30::Compute, a reflectance of 1
    // everywhere gives Y = 100.
    return {t.X * scale, t.Y * scale, t.Z * scale};
}

Tristimulus RelativeTristimulus(const GridSpectrum& s, const Observer& o, int firstNm, int lastNm) {
    const Tristimulus sums = TristimulusSums(s, o, firstNm, lastNm);
    // A spectrum whose Y sum is 0 gives values that are not finite.
    const double k = 100.0 / sums.Y;
    return {sums.X * k, 100.0, sums.Z * k};
}

Chromaticity ChromaticityXy(const Tristimulus& t) {
    const double sum = t.X + t.Y + t.Z;
    // Equal X, Y and Z give x = y = 1/3.
    return {t.X / sum, t.Y / sum};
}

Chromaticity Uv1960(const Tristimulus& t) {
    // For X = Y = Z = 1, d = 19, so u = 4/19 ≈ 0.2105 and v = 6/19 ≈ 0.3158.
    const double d = t.X + 15.0 * t.Y + 3.0 * t.Z;
    return {4.0 * t.X / d, 6.0 * t.Y / d};
}

Chromaticity UvPrime1976(const Tristimulus& t) {
    const double d = t.X + 15.0 * t.Y + 3.0 * t.Z;
    // u′ equals the 1960 u and v′ is 1.5 v: for X = Y = Z = 1, v′ = 9/19 ≈ 0.4737.
    return {4.0 * t.X / d, 9.0 * t.Y / d};
}

}  // namespace quavix
