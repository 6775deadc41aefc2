/// @brief CIECAM02 appearance correlates turned into CAM02-UCS coordinates J′, a′, b′.
///
/// CIE 159:2004 (CIECAM02) and M. R. Luo, G. Cui, C. Li, "Uniform colour spaces based on CIECAM02
/// colour appearance model", Color Res. Appl. 31(4), 2006.
#include "colour/cam02_ucs.h"

#include <array>
#include <cmath>
#include <numbers>

namespace quavix {

namespace {

// Average surround.
constexpr double kSurroundC = 0.69;
// Only the surround's c and Nc are used; c scales the lightness exponent and Nc the chromatic
// term.
constexpr double kSurroundNc = 1.0;

using Matrix = std::array<std::array<double, 3>, 3>;

// CAT02 maps XYZ to sharpened responses, and Hunt-Pointer-Estevez maps XYZ to cone responses.
constexpr Matrix kCat02 = {{{0.7328, 0.4296, -0.1624}, {-0.7036, 1.6975, 0.0061}, {0.0030, 0.0136, 0.9834}}};
constexpr Matrix kHuntPointerEstevez = {{{0.38971, 0.68898, -0.07868}, {-0.22981, 1.18340, 0.04641}, {0.0, 0.0, 1.0}}};

// Evaluated at compile time as the adjugate divided by the determinant; the result is only valid
// for a matrix whose determinant is non-zero, as kCat02's is.
constexpr Matrix Inverse(const Matrix& m) {
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    return {{{c00 / det, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det, (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det},
             {c01 / det, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det},
             {c02 / det, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det, (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det}}};
}

// Plain 3×3 product a·b, also evaluated at compile time.
constexpr Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) p[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return p;
}

// From the adapted sharpened responses back through CAT02 to the cone responses.
constexpr Matrix kSharpenedToCone = Product(kHuntPointerEstevez, Inverse(kCat02));

// CAM02-UCS constants.
constexpr double kUcsC1 = 0.007;
// CAM02-UCS coefficients c1 and c2 for J′ and M′.
constexpr double kUcsC2 = 0.0228;

std::array<double, 3> Multiply(const Matrix& m, const std::array<double, 3>& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The compressed response of one cone channel; the sign of the input carries over.
double Compress(double value, double fl) {
    // Example: a value of 0 gives p = 0 and a response of 0.1, so the output only carries the
    // input's sign and then adds 0.1.
    const double p = std::pow(fl * std::fabs(value) / 100.0, 0.42);
    return std::copysign(400.0 * p / (27.13 + p), value) + 0.1;
}

}  // namespace

Cam02Ucs::Cam02Ucs(const Tristimulus& white, double adaptingLuminance, double backgroundY, double degreeOfAdaptation) {
    const double la = adaptingLuminance;
    const double k = 1.0 / (5.0 * la + 1.0);
    const double k4 = k * k * k * k;
    fl_ = 0.2 * k4 * (5.0 * la) + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * la);
    n_ = backgroundY / white.Y;
    nbb_ = 0.725 * std::pow(1.0 / n_, 0.2);
    z_ = 1.48 + std::sqrt(n_);
    const double d = degreeOfAdaptation;
    const auto rgb = Multiply(kCat02, {white.X, white.Y, white.Z});
    // With D = 1 each gain is Yw/Rw, which gives complete adaptation to the white.
    for (int i = 0; i < 3; ++i) gains_[i] = d * white.Y / rgb[i] + 1.0 - d;
    // Must come after fl_, nbb_ and gains_ are set, because AdaptedResponses and Achromatic read
    // them.
    aWhite_ = Achromatic(AdaptedResponses(white));
    colourfulnessFactor_ = std::pow(1.64 - std::pow(0.29, n_), 0.73) * std::pow(fl_, 0.25);
}

// Computes A = (2R′a + G′a + B′a/20 − 0.305)·Nbb.
double Cam02Ucs::Achromatic(const Responses& r) const { return (2.0 * r.r + r.g + r.b / 20.0 - 0.305) * nbb_; }

// The gains scale the CAT02 responses, and one precombined matrix then takes them to cone space,
// so no intermediate XYZ is formed.
Cam02Ucs::Responses Cam02Ucs::AdaptedResponses(const Tristimulus& t) const {
    auto rgb = Multiply(kCat02, {t.X, t.Y, t.Z});
    for (int i = 0; i < 3; ++i) rgb[i] *= gains_[i];
    const auto cone = Multiply(kSharpenedToCone, rgb);
    return {Compress(cone[0], fl_), Compress(cone[1], fl_), Compress(cone[2], fl_)};
}

UcsColour Cam02Ucs::Convert(const Tristimulus& sample) const {
    const Responses r = AdaptedResponses(sample);
    // Opponent signals a (red-green) and b (yellow-blue); the hue in radians is moved from atan2's
    // (−π, π] into [0, 2π).
    const double a = r.r - 12.0 * r.g / 11.0 + r.b / 11.0;
    const double b = (r.r + r.g - 2.0 * r.b) / 9.0;
    double hue = std::atan2(b, a);
    if (hue < 0.0) hue += 2.0 * std::numbers::pi;
    const double j = 100.0 * std::pow(Achromatic(r) / aWhite_, kSurroundC * z_);
    // The hue is already in radians, so the +2 matches the CIECAM02 eccentricity term e = ¼(cos(h
    // + 2) + 3.8).
    const double eccentricity = 0.25 * (std::cos(hue + 2.0) + 3.8);
    // Ncb, the chromatic induction factor, equals Nbb.
    const double t = (50000.0 / 13.0 * kSurroundNc * nbb_ * eccentricity * std::hypot(a, b)) / (r.r + r.g + 21.0 * r.b / 20.0);
    const double colourfulness = std::pow(t, 0.9) * std::sqrt(j / 100.0) * colourfulnessFactor_;

    // Computes J′ = 1.7J / (1 + 0.007J); for J = 100 this gives 170 / 1.7 = 100, so the white
    // keeps J′ = 100.
    const double jPrime = (1.0 + 100.0 * kUcsC1) * j / (1.0 + kUcsC1 * j);
    // M′ compresses colourfulness logarithmically, and a′ and b′ place it at the hue angle.
    const double mPrime = std::log1p(kUcsC2 * colourfulness) / kUcsC2;
    return {jPrime, mPrime * std::cos(hue), mPrime * std::sin(hue)};
}

}  // namespace quavix
