/// @brief Who uses the attached meter: one activity at a time.
#include "workspace/meter_use.h"

namespace quavix {

bool MeterUse::TryAcquire(Owner owner) {
    Owner expected = Owner::None;
    return owner != Owner::None && owner_.compare_exchange_strong(expected, owner);
}

void MeterUse::Release(Owner owner) {
    Owner expected = owner;
    owner_.compare_exchange_strong(expected, Owner::None);
}

}  // namespace quavix
