// What a simulated meter's spectrometer sees: a white LED of 4000 K at 500 lx unless the
// simulation text names another lamp or a spectrum file.
#include "colour/colour_calculator.h"
#include "colour/cgats_spectrum.h"
#include "device/simulation/simulation_text.h"
#include "simulated_link.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace quavix {
namespace {

// One spectral reading of the meter, with its illuminance computed.
std::unique_ptr<SpectralResult> Reading(SimulatedMeterConfig config) {
    testing::SimulatedLink link(std::move(config));
    auto reading = CreateSpectralResult();
    if (!link.Open() || !MeasureSpectrum(link.record, *reading, 1, 100, 0)) return nullptr;
    ComputeSpectralResult(*reading);
    return reading;
}

SimulatedMeterConfig Simulation(const std::string& text) {
    const ParsedSimulation parsed = ParseSimulation(text);
    EXPECT_TRUE(parsed.meter) << text << ": " << parsed.problem;
    return parsed.meter.value_or(SimulatedMeterConfig{});
}

ColourFigures Colour(const SpectralResult& reading) {
    ColourFigures f;
    CreateColourCalculator()->ComputeReading(reading, f);
    return f;
}

// The LED is mixed to lie on the Planckian locus at its temperature; the meter reads 380-780 nm
// (the illuminance sums to 780 nm reading the sample before the last there), which moves the
// CCT by well under a kelvin.
TEST(SimulatedSpectrum, TheDefaultIsAWhiteLedOf4000KAt500Lux) {
    const auto reading = Reading(SimulatedMeterConfig{});
    ASSERT_TRUE(reading);
    EXPECT_NEAR(reading->illuminance, 500.0, 0.01);
    const ColourFigures f = Colour(*reading);
    ASSERT_TRUE(f.cct);
    EXPECT_NEAR(*f.cct, 4000.0, 0.5);
    EXPECT_NEAR(*f.duv, 0.0, 1e-4);
    EXPECT_EQ(f.warnings, 0u);
}

// The LED's bands hold next to no light outside the 380-780 nm the meter reads, so it keeps its
// CCT within 0.01 K over its whole range; a 3000 K radiator loses its light beyond 780 nm, which
// moves its CCT by about 0.01 K (at 1000 K or 25000 K the loss moves it by 0.2 K and 110 K).
TEST(SimulatedSpectrum, NamedLampsAt500LuxWithTheirColourTemperature) {
    struct Case {
        const char* lamp;
        double cct;
        double tolerance;
    };
    for (const Case c : {Case{"led:1800", 1800, 0.01}, {"led:2700", 2700, 0.01}, {"led:3000", 3000, 0.01},
                         {"led:5000", 5000, 0.01}, {"led:6500", 6500, 0.01}, {"led:10000", 10000, 0.01},
                         {"planck:3000", 3000, 0.02}}) {
        const auto reading = Reading(Simulation(std::string("spectrum=") + c.lamp));
        ASSERT_TRUE(reading) << c.lamp;
        EXPECT_NEAR(reading->illuminance, 500.0, 0.01) << c.lamp;
        const ColourFigures f = Colour(*reading);
        ASSERT_TRUE(f.cct) << c.lamp;
        EXPECT_NEAR(*f.cct, c.cct, c.tolerance) << c.lamp;
        EXPECT_NEAR(*f.duv, 0.0, 2e-4) << c.lamp;
    }
}

// The built-in CIE fluorescent lamps and daylight are the published tables: at every 5 nm the
// simulated spectrum is the colord-data file's times one scale.
TEST(SimulatedSpectrum, FluorescentLampsAndDaylightAreThePublishedSpectra) {
    for (const std::string lamp : {"F1", "F2", "F7", "F11", "F12", "daylight:6504"}) {
        const bool daylight = lamp == "daylight:6504";
        const auto published = testing::ReadCgatsSpectrum("/usr/share/colord/illuminant/CIE-" +
                                                          (daylight ? std::string("D65") : lamp) + ".sp");
        ASSERT_TRUE(published) << lamp << " (colord-data)";
        const SimulatedMeterConfig config = Simulation("spectrum=" + lamp);
        const auto at = [&](int nm) { return config.spectrum[static_cast<std::size_t>(nm - 380)]; };
        const auto table = [&](int nm) {
            const double step = (published->endNm - published->startNm) / (published->count - 1);
            return published->samples[static_cast<std::size_t>(std::lround((nm - published->startNm) / step))];
        };
        const double scale = at(560) / table(560);
        // The D65 table rounds M1 and M2 and steps from 10 to 5 nm: within 1 % of the formula.
        const double share = daylight ? 1e-2 : 1e-6;
        for (int nm = 380; nm <= 780; nm += 5)
            EXPECT_NEAR(at(nm), scale * table(nm), share * scale * table(nm)) << lamp << " at " << nm;
    }
}

// A file's values go to the meter as they are, linear between its wavelengths and 0 outside them.
TEST(SimulatedSpectrum, AFileIsTakenAsItIs) {
    const testing::ScratchDirectory folder("simulated_spectrum");
    const auto path = folder.path() / "lamp.csv";
    std::ofstream(path) << "nm,value\n370,7\n375,2\n380,2\n385,4\n390,6\n395,8\n400,10\n405,10\n410,10\n415,10\n420,10\n"
                           "425,10\n430,10\n435,10\n440,10\n445,10\n450,10\n455,10\n460,10\n465,10\n470,10\n475,10\n480,10\n"
                        << [] {
                               std::string rest;
                               for (int nm = 485; nm <= 780; nm += 5) rest += std::to_string(nm) + ",10\n";
                               return rest;
                           }();
    const SimulatedMeterConfig config = Simulation("dc=1; spectrum = " + path.string());
    ASSERT_EQ(config.spectrum.size(), 401u);
    EXPECT_EQ(config.spectrum[0], 2.0f);   // 380 nm
    EXPECT_EQ(config.spectrum[1], 2.4f);   // 381 nm
    EXPECT_EQ(config.spectrum[7], 4.8f);   // 387 nm
    EXPECT_EQ(config.spectrum[400], 10.0f);
}

TEST(SimulatedSpectrum, ALampOrFileThatCannotBeHadIsNamedWithTheReason) {
    struct Case {
        std::string term;
        std::string problem;
    };
    for (const Case& c : {Case{"spectrum=led:1000", "in led:K, K must lie from 1800 to 10000 K"},
                          {"spectrum=led:", "in led:K, K must lie from 1800 to 10000 K"},
                          {"spectrum=led:warm", "in led:K, K must lie from 1800 to 10000 K"},
                          {"spectrum=planck:30000", "in planck:K, K must lie from 1000 to 25000 K"},
                          {"spectrum=daylight:3000", "in daylight:K, K must lie from 4000 to 25000 K"},
                          {"spectrum=F0", "the CIE fluorescent lamps are F1 to F12"},
                          {"spectrum=F2.5", "the CIE fluorescent lamps are F1 to F12"},
                          {"spectrum=", "no lamp or spectrum file named"},
                          {"spectrum=/no/such/lamp.csv", "/no/such/lamp.csv: cannot be opened: No such file or directory"}}) {
        const ParsedSimulation parsed = ParseSimulation("dc=1;" + c.term + ";sine=100:0.1");
        EXPECT_FALSE(parsed.meter) << c.term;
        EXPECT_EQ(parsed.badTerm, c.term);
        EXPECT_EQ(parsed.problem, c.problem) << c.term;
    }
}

}  // namespace
}  // namespace quavix
