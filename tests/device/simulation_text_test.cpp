/*
 * Checks ParseSimulation, which turns semicolon-separated terms into a meter configuration: a
 * steady level, sine and rectangle waves, noise, a shutter and an unplug time. A term that cannot
 * be taken leaves no meter and is returned as badTerm, and the last test runs a meter built from
 * the text against a virtual clock.
 */
#include "device/simulation/simulation_text.h"
#include "device/virtual_clock.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

TEST(SimulationText, TermsBuildTheLightAndTheMeter) {
    // Spaces around terms and a trailing semicolon are allowed, waves keep the order of their
    // terms, and unplug=2.5 in seconds becomes 2500 ms.
    const auto parsed = ParseSimulation(" dc=1.2; sine=100:0.3 ;rect=120:0.25:0.5;noise=0.002;sine=50:0.1;unplug=2.5;");
    ASSERT_TRUE(parsed.meter);
    const LightSource& light = parsed.meter->light;
    EXPECT_EQ(light.dcVolts, 1.2);
    ASSERT_EQ(light.sines.size(), 2u);
    EXPECT_EQ(light.sines[0].frequencyHz, 100.0);
    EXPECT_EQ(light.sines[0].amplitudeVolts, 0.3);
    EXPECT_EQ(light.sines[1].frequencyHz, 50.0);
    ASSERT_EQ(light.rects.size(), 1u);
    EXPECT_EQ(light.rects[0].duty, 0.25);
    EXPECT_EQ(light.rects[0].depthVolts, 0.5);
    EXPECT_EQ(light.noiseRmsVolts, 0.002);
    EXPECT_EQ(parsed.meter->unplugAfter, std::chrono::milliseconds(2500));
    EXPECT_TRUE(parsed.meter->shutterFitted);
}

TEST(SimulationText, ShutterZeroIsAMeterWithoutOne) {
    const auto bare = ParseSimulation("dc=0;shutter=0");
    ASSERT_TRUE(bare.meter);
    EXPECT_FALSE(bare.meter->shutterFitted);
    EXPECT_EQ(bare.meter->modelCode, 0xA3);  // TX4-A
    // When shutter appears twice the later term decides.
    const auto fitted = ParseSimulation("shutter=0;shutter=1");
    ASSERT_TRUE(fitted.meter);
    EXPECT_TRUE(fitted.meter->shutterFitted);
    EXPECT_EQ(fitted.meter->modelCode, 0xAD);  // TX4-AX
}

TEST(SimulationText, EmptyIsASteadyLightWithALittleRipple) {
    const auto parsed = ParseSimulation("");
    ASSERT_TRUE(parsed.meter);
    EXPECT_EQ(parsed.meter->light.dcVolts, 1.0);
    ASSERT_EQ(parsed.meter->light.sines.size(), 1u);
    EXPECT_EQ(parsed.meter->light.sines[0].frequencyHz, 100.0);
    EXPECT_FALSE(parsed.meter->unplugAfter);
}

TEST(SimulationText, AMalformedTermIsNamed) {
    // Each bad term follows a good dc=1, so one malformed term spoils the whole text; the cases
    // cover missing or extra numbers, a duty above 1, negative noise, an unknown name, trailing
    // characters, shutter values other than 0 and 1, and non-finite numbers.
    for (const char* bad : {"dc", "dc=", "dc=x", "sine=100", "sine=0:1", "rect=120:1.5:0.5", "rect=120:0.5",
                            "noise=-1", "glow=3", "dc=1:2", "sine=100:0.3x", "shutter=2", "shutter=0.5",
                            "dc=nan", "dc=-inf", "sine=inf:0.1", "sine=100:nan", "rect=120:0.5:infinity"}) {
        const auto parsed = ParseSimulation(std::string("dc=1;") + bad);
        EXPECT_FALSE(parsed.meter) << bad;
        EXPECT_EQ(parsed.badTerm, bad);
    }
}

TEST(SimulationText, AtMostSixtyFourWavesAndThreeNumbersInATerm) {
    std::string waves;
    // Odd i gives a sine and even i a rectangle, 32 of each; a 65th wave is refused and named.
    for (int i = 1; i <= 64; ++i) waves += (i % 2 ? "sine=" : "rect=") + std::to_string(i) + (i % 2 ? ":0.1;" : ":0.5:0.1;");
    const auto full = ParseSimulation(waves);
    ASSERT_TRUE(full.meter);
    EXPECT_EQ(full.meter->light.sines.size() + full.meter->light.rects.size(), 64u);
    const auto more = ParseSimulation(waves + "sine=1000:0.1");
    EXPECT_FALSE(more.meter);
    EXPECT_EQ(more.badTerm, "sine=1000:0.1");

    std::string manyNumbers = "rect=120:0.5:0.1";
    // A term of 100003 numbers must still be refused and named as a whole.
    for (int i = 0; i < 100000; ++i) manyNumbers += ":1";
    EXPECT_EQ(ParseSimulation(manyNumbers).badTerm, manyNumbers);
}

// A meter with unplug=S answers until S seconds of its time have passed, and is gone after.
TEST(SimulationText, UnplugTakesTheMeterOffTheBusInItsOwnTime) {
    VirtualClock clock;
    SimulatedMeter meter(*ParseSimulation("unplug=1").meter, clock);
    EXPECT_TRUE(meter.plugged());
    clock.Advance(std::chrono::milliseconds(999));
    EXPECT_TRUE(meter.plugged());
    // The meter is gone at exactly 1000 ms, and a byte sent to it then is not received.
    clock.Advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(meter.plugged());
    const std::uint8_t byte = 0;
    EXPECT_FALSE(meter.Receive(std::span(&byte, 1)));
}

}  // namespace
}  // namespace quavix
