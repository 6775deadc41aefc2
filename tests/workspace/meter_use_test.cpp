// The attached meter's one user at a time.
#include "workspace/meter_use.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

using Owner = MeterUse::Owner;

TEST(MeterUse, OneOwnerAtATimeAndOnlyTheOwnerGivesItBack) {
    MeterUse use;
    EXPECT_EQ(use.owner(), Owner::None);
    EXPECT_FALSE(use.TryAcquire(Owner::None));
    ASSERT_TRUE(use.TryAcquire(Owner::CaptureSeries));
    for (Owner other : {Owner::CaptureSeries, Owner::DarkCalibration, Owner::Illuminance, Owner::PstLmRun, Owner::Load})
        EXPECT_FALSE(use.TryAcquire(other));
    use.Release(Owner::DarkCalibration);  // not the owner: nothing changes
    EXPECT_EQ(use.owner(), Owner::CaptureSeries);
    use.Release(Owner::CaptureSeries);
    EXPECT_EQ(use.owner(), Owner::None);
    EXPECT_TRUE(use.TryAcquire(Owner::DarkCalibration));
}

}  // namespace
}  // namespace quavix
