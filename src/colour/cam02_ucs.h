/// @brief CIECAM02 appearance correlates turned into CAM02-UCS coordinates J′, a′, b′.
#pragma once

#include "colour/tristimulus.h"

namespace quavix {

struct UcsColour {
    double j = 0.0;  ///< J′
    double a = 0.0;  ///< a′
    double b = 0.0;  ///< b′
};

/// CIECAM02 for one adopted white under fixed viewing conditions (average surround), then the
/// uniform colour space CAM02-UCS of Luo, Cui and Li (2006). The defaults are those of CIE 224 and
/// TM-30: adapting luminance 100 cd/m², background Y 20, complete adaptation (D = 1).
class Cam02Ucs {
public:
    /// `white` with Y = 100, as the samples are scaled.
    explicit Cam02Ucs(const Tristimulus& white, double adaptingLuminance = 100.0, double backgroundY = 20.0,
                      double degreeOfAdaptation = 1.0);

    UcsColour Convert(const Tristimulus& sample) const;

private:
    struct Responses {
        double r, g, b;
    };
    Responses AdaptedResponses(const Tristimulus& t) const;  // post-adaptation cone responses R′a, G′a, B′a
    double Achromatic(const Responses& r) const;             // the achromatic response A

    double fl_ = 0.0;
    double nbb_ = 0.0;
    double z_ = 0.0;
    double n_ = 0.0;
    double aWhite_ = 0.0;
    double colourfulnessFactor_ = 0.0;  // (1.64 − 0.29ⁿ)^0.73 · FL^0.25
    double gains_[3] = {1.0, 1.0, 1.0};  // D·Yw/Rw + 1 − D per sharpened channel
};

}  // namespace quavix
