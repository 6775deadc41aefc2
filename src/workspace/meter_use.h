/// @brief Who uses the attached meter: one activity at a time.
#pragma once

#include <atomic>

namespace quavix {

/// The attached meter's sampler and the tank's analyser have one user at a time: a capture
/// series, a dark calibration, an illuminance reading, a PstLM run or a load. Every activity
/// takes the meter with TryAcquire before it touches either and gives it back with Release when
/// it is done (for a series: once the capture worker has stopped). The owner is an atomic, so a
/// worker thread may see it and the thread sanitizer follows every hand-over.
class MeterUse {
public:
    enum class Owner { None, CaptureSeries, DarkCalibration, Illuminance, PstLmRun, Load };

    /// Takes the meter for `owner`; false when any activity (even `owner` itself) holds it.
    bool TryAcquire(Owner owner);
    /// Gives the meter back; only its owner can, anyone else changes nothing.
    void Release(Owner owner);
    Owner owner() const { return owner_; }

private:
    std::atomic<Owner> owner_{Owner::None};
};

}  // namespace quavix
