// Ohno's CCT against a brute-force search for the nearest point of a Planckian locus computed
// here from the published CSV, with a Planck formula of the test's own.
#include "colour/cct_ohno.h"
#include "colour/colour_calculator.h"
#include "published_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quavix {
namespace {

struct Uv {
    double u, v;
};

// The locus at `kelvin`: CIE 1931 sums over 360-830 nm at 1 nm, c2 = 1.4388e-2 m·K.
Uv Locus(double kelvin) {
    double x = 0, y = 0, z = 0;
    for (const auto& [nm, cmf] : testing::Published1931()) {
        const double metres = nm * 1e-9;
        const double m = 1.0 / (std::pow(metres, 5) * (std::exp(1.4388e-2 / (metres * kelvin)) - 1.0));
        x += m * cmf[0];
        y += m * cmf[1];
        z += m * cmf[2];
    }
    const double d = x + 15 * y + 3 * z;
    return {4 * x / d, 6 * y / d};
}

double Distance(Uv a, Uv b) { return std::hypot(a.u - b.u, a.v - b.v); }

// The temperature of the nearest locus point: the closest of a dense table from 900 to 28000 K,
// then golden-section search between its neighbours.
double NearestKelvin(Uv point) {
    static const std::vector<std::pair<double, Uv>> table = [] {
        std::vector<std::pair<double, Uv>> t;
        for (double k = 900; k < 28000; k *= 1.002) t.push_back({k, Locus(k)});
        return t;
    }();
    std::size_t best = 1;
    for (std::size_t i = 1; i + 1 < table.size(); ++i)
        if (Distance(point, table[i].second) < Distance(point, table[best].second)) best = i;
    double low = table[best - 1].first, high = table[best + 1].first;
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    while (high - low > 1e-5) {
        const double a = high - ratio * (high - low), b = low + ratio * (high - low);
        if (Distance(point, Locus(a)) < Distance(point, Locus(b))) high = b;
        else low = a;
    }
    return 0.5 * (low + high);
}

// Points off the locus along its normal, from 1000 to 25000 K and up to the farthest Duv the
// program gives a CCT for; the search must find the nearest point within 1 K.
TEST(OhnoCct, FindsTheNearestLocusPointWithinOneKelvin) {
    const auto cct = CreateOhnoCct();
    double worst = 0.0;
    for (double kelvin = 1000; kelvin <= 25000 * 1.0001; kelvin *= 1.085) {
        const Uv at = Locus(kelvin);
        const Uv next = Locus(kelvin * 1.0001);
        const double du = next.u - at.u, dv = next.v - at.v, length = std::hypot(du, dv);
        for (double duv : {-0.05, -0.02, -0.004, -0.001, 0.0, 0.0015, 0.003, 0.01, 0.03, 0.05}) {
            // u falls as the temperature rises: (dv, -du) is the normal pointing up (positive v),
            // the side of positive Duv.
            const Uv point{at.u + duv * dv / length, at.v - duv * du / length};
            const auto found = cct->Solve({point.u, point.v});
            ASSERT_TRUE(found) << kelvin << " K, Duv " << duv;
            const double nearest = NearestKelvin(point);
            EXPECT_NEAR(found->kelvin, nearest, 1.0) << kelvin << " K, Duv " << duv;
            EXPECT_NEAR(found->duv, duv >= 0 ? Distance(point, Locus(nearest)) : -Distance(point, Locus(nearest)), 1e-6)
                << kelvin << " K, Duv " << duv;
            worst = std::max(worst, std::fabs(found->kelvin - nearest));
        }
    }
    RecordProperty("worst_kelvin_error", std::to_string(worst));
}

// Beyond the table's ends the answer is the end itself, which lies outside 1000-25000 K, and
// a point that is not a number has no answer.
TEST(OhnoCct, EndsOfTheTableAndPointsThatAreNotNumbers) {
    const auto cct = CreateOhnoCct();
    const Uv cold = Locus(800), hot = Locus(40000);
    EXPECT_LT(cct->Solve({cold.u, cold.v})->kelvin, kMinCctKelvin);
    EXPECT_GT(cct->Solve({hot.u, hot.v})->kelvin, kMaxCctKelvin);
    EXPECT_FALSE(cct->Solve({std::nan(""), 0.3}));
}

}  // namespace
}  // namespace quavix
