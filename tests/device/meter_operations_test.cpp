/*
 * Checks the meter operations against one simulated meter on a simulated bridge in virtual time,
 * so waits cost nothing and can be measured exactly on the link's clock. Each test opens a
 * SimulatedLink as the device list would, may set faults on the meter, calls one operation and
 * then checks its result, how many requests the meter received under each wire code, and the time
 * that passed. Opening sends status requests of its own, so status counts are taken as differences
 * from a value read just before the call.
 */
#include "device/meter_operations.h"

#include "simulated_link.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quavix {
namespace {

using testing::SimulatedLink;
using namespace std::chrono_literals;

constexpr std::uint16_t kStatus = 0x1003;

SimulatedMeterConfig Model(std::uint16_t code, std::uint32_t configKind = 4) {
    SimulatedMeterConfig c;
    c.modelCode = code;
    c.configKind = configKind;
    return c;
}

// One row of the countdown table: model, configuration kind, the budget given to WaitReady, and
// the number of status polls and the pause after each that the row expects; PrintTo names the row
// in gtest's failure output.
struct CountdownCase {
    std::uint16_t model;
    std::uint32_t configKind;
    std::uint32_t budget;
    std::size_t polls;
    std::chrono::microseconds pause;
    friend void PrintTo(const CountdownCase& c, std::ostream* os) {
        *os << "model " << c.model << " kind " << c.configKind << " budget " << c.budget;
    }
};

class WaitReadyCountdown : public ::testing::TestWithParam<CountdownCase> {};

// A meter that never finishes gets exactly the countdown's status polls, each followed by a pause.
TEST_P(WaitReadyCountdown, PollsUntilTheCountdownRunsOut) {
    const CountdownCase& c = GetParam();
    SimulatedLink link(Model(c.model, c.configKind));
    ASSERT_TRUE(link.Open());
    // staysBusy keeps the meter from ever going idle, so WaitReady can only end by using up its
    // budget.
    link.meter->SetFaults({.staysBusy = true});
    const std::size_t before = link.Sent(kStatus);
    const auto start = link.clock.Now();
    EXPECT_FALSE(WaitReady(link.record, c.budget, kMeasurePause));
    EXPECT_EQ(link.Sent(kStatus) - before, c.polls);
    // The expected pause comes from the row, not from the kMeasurePause passed in; the table holds
    // both 500 µs and 20000 µs, so for some rows the pause waited differs from the one given.
    EXPECT_EQ(link.clock.Now() - start, c.pause * c.polls);
}

// Poll counts are either the whole budget or the budget divided by 30 and rounded down: 100000 /
// 30 = 3333, 90 / 30 = 3, 60 / 30 = 2, while model 0xA2 polls 100000 and 30000 times.
INSTANTIATE_TEST_SUITE_P(Cases, WaitReadyCountdown,
                         ::testing::Values(CountdownCase{0xB1, 4, 100000, 3333, 500us},
                                           CountdownCase{0xA2, 4, 100000, 100000, 500us},
                                           CountdownCase{0xA2, 3, 30000, 30000, 20000us},
                                           CountdownCase{0xB4, 4, 90, 3, 20000us},
                                           CountdownCase{0xB6, 9, 60, 2, 20000us}),
                         [](const auto& info) {
                             // Gives names such as Model177Kind4Budget100000, using the decimal
                             // model code, since gtest names must be plain identifiers.
                             const CountdownCase& c = info.param;
                             return "Model" + std::to_string(c.model) + "Kind" + std::to_string(c.configKind) +
                                    "Budget" + std::to_string(c.budget);
                         });

TEST(WaitReady, ReturnsOnceTheMeterIsIdleAfterOnePauseMore) {
    SimulatedLink link;
    ASSERT_TRUE(link.Open());
    const std::size_t before = link.Sent(kStatus);
    ASSERT_TRUE(Measure(link.record, 10, 1, 0, 0));  // 10 ms of meter work
    EXPECT_TRUE(WaitReady(link.record, kMeasureBudget, kMeasurePause));
    EXPECT_EQ(link.Sent(kStatus) - before, 21u);  // 20 busy answers at 0.5 ms, then idle
}

struct FormCase {
    const char* name;
    std::uint16_t model;
    std::uint16_t protocol;
    std::array<std::uint8_t, 4> firmware;
    bool shortForm;
    friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

class MeasureForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(MeasureForms, ShortFormForOldMetersLongFormWithPollingOtherwise) {
    const FormCase& c = GetParam();
    SimulatedMeterConfig config = Model(c.model);
    config.protocolVersion = c.protocol;
    config.firmware = c.firmware;
    SimulatedLink link(config);
    ASSERT_TRUE(link.Open());
    const std::size_t polls = link.Sent(kStatus);
    EXPECT_TRUE(StartMeasurement(link.record, 1, 100, 0, 0));
    // The short form is one 0x1001 request and no status polls; the long form is one 0x1007
    // request followed by status polls, seen as a rise in the status count over what opening sent.
    EXPECT_EQ(link.Sent(0x1001), c.shortForm ? 1u : 0u);
    EXPECT_EQ(link.Sent(0x1007), c.shortForm ? 0u : 1u);
    EXPECT_EQ(link.Sent(kStatus) > polls, !c.shortForm);
}

// On model 0xA5 with the same protocol, firmware 1.1.6 and 1.1.7 fall on either side of the
// switch; protocol 0x0102 gives the short form on its own.
INSTANTIATE_TEST_SUITE_P(Cases, MeasureForms,
                         ::testing::Values(FormCase{"Protocol0102", 0xA2, 0x0102, {2, 0, 0, 0}, true},
                                           FormCase{"Tx4cFirmware116", 0xA5, 0x0107, {1, 1, 6, 0}, true},
                                           FormCase{"Tx4cFirmware117", 0xA5, 0x0107, {1, 1, 7, 0}, false},
                                           FormCase{"OtherModelOldFirmware", 0xA2, 0x0104, {1, 0, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasureSpectrum, FillsTheResultWithSpectrumPixelsAndCalibration) {
    SimulatedMeterConfig config;
    // 401 samples of 2.0 at scale 0.5, matching the 380 to 780 nm range checked below at one
    // nanometre per sample.
    config.spectrum = std::vector<float>(401, 2.0f);
    config.spectrumScale = 0.5f;
    config.gainsXyzl = {1.5f, 2.0f, 2.5f, 1.0f};
    config.matrix = {1, 0, 0, 0, 3, 0, 0, 0, 1};
    SimulatedLink link(config);
    ASSERT_TRUE(link.Open());
    auto result = CreateSpectralResult();
    ASSERT_TRUE(MeasureSpectrum(link.record, *result, 1, 100, 0));
    EXPECT_EQ(result->spectrum.count, 401);
    EXPECT_EQ(result->spectrum.startNm, 380.0f);
    EXPECT_EQ(result->spectrum.endNm, 780.0f);
    EXPECT_EQ(result->spectrum.scale, 0.5f);
    EXPECT_EQ(result->spectrum.samples[400], 2.0f);
    EXPECT_EQ(result->pixelCount, 256u);
    EXPECT_EQ(result->lastPixel, 255);
    EXPECT_EQ(result->gainY, 2.0f);
    EXPECT_EQ(result->correctionMatrix[4], 3.0);

    // The same light as a flat spectrum of 1.0 with gain 1: six times the illuminance (Y gain 2, matrix 3).
    auto flat = CreateSpectralResult();
    // Only the spectrum is copied, so flat keeps a fresh result's gains and matrix; 2.0 at scale
    // 0.5 and 1.0 at scale 1 are the same light.
    flat->spectrum = result->spectrum;
    flat->spectrum.scale = 1.0f;
    // Samples above zero become 1.0 and zeros stay, so flat covers the same wavelengths.
    for (float& s : flat->spectrum.samples) s = s > 0 ? 1.0f : 0.0f;
    ComputeSpectralResult(*flat);
    ComputeSpectralResult(*result);
    EXPECT_FLOAT_EQ(result->illuminance, 6.0f * flat->illuminance);
}

TEST(MeasureSpectrum, AMeasurementTheMeterRefusedIsNoReading) {
    SimulatedLink link(SimulatedMeterConfig{});
    ASSERT_TRUE(link.Open());
    link.meter->SetFaults({.answer = MeterFaults::Answer::BadStatus, .answerFaultCode = 0x1007});
    auto result = CreateSpectralResult();
    EXPECT_FALSE(MeasureSpectrum(link.record, *result, 1, 100, 0));
    EXPECT_EQ(result->spectrum.count, 0);
}

TEST(ReadSpectralResult, RefusesAnnouncementsBeyondTheHostBuffers) {
    // Each case is one past 1024 in points or pixels, or a negative point count; it is refused
    // before any 0x0003 request goes out, so nothing reaches the result.
    for (auto [points, pixels] : {std::pair{1025.0f, 256u}, {401.0f, 1025u}, {-3.0f, 256u}}) {
        SimulatedMeterConfig config;
        config.spectralPoints = points;
        config.pixelCount = pixels;
        SimulatedLink link(config);
        ASSERT_TRUE(link.Open());
        auto result = CreateSpectralResult();
        EXPECT_FALSE(ReadSpectralResult(link.record, *result)) << points << " " << pixels;
        EXPECT_EQ(link.Sent(0x0003), 0u);
        EXPECT_EQ(result->spectrum.count, 0);
    }
}

TEST(ReadSpectralResult, KeepsAtMostTheRecordsRoomOfALongRange) {
    SimulatedMeterConfig config;
    config.spectralPoints = 1024;
    config.wavelengthStartNm = 300;
    config.wavelengthEndNm = 1323;  // 1024 values
    SimulatedLink link(config);
    ASSERT_TRUE(link.Open());
    auto result = CreateSpectralResult();
    ASSERT_TRUE(ReadSpectralResult(link.record, *result));
    // 300 to 1323 nm would need 1024 samples, but the record keeps 1003, so the range ends at 300
    // + 1003 − 1 = 1302 nm.
    EXPECT_EQ(result->spectrum.count, 1003);
    EXPECT_EQ(result->spectrum.endNm, 1302.0f);
}

// The wavelengths a meter announces are outside input too: a range wider than 32 bits can count
// is kept to the points from its start, and a start past the end is refused.
TEST(ReadSpectralResult, WavelengthRangesOfAnySizeAndOrder) {
    struct Case {
        float startNm, endNm;
        bool read;
        int count;
        float lastNm;
    };
    // From −2.1e9 nm the 401 points run to −2.1e9 + 400 = −2099999600 nm; 780 down to 380 is
    // refused with nothing kept.
    for (const Case c : {Case{380, 780, true, 401, 780}, Case{-2.1e9f, 2.1e9f, true, 401, -2099999600.0f},
                         Case{780, 380, false, 0, 0}}) {
        SimulatedMeterConfig config;
        config.wavelengthStartNm = c.startNm;
        config.wavelengthEndNm = c.endNm;
        SimulatedLink link(config);
        ASSERT_TRUE(link.Open());
        auto result = CreateSpectralResult();
        EXPECT_EQ(ReadSpectralResult(link.record, *result), c.read) << c.startNm << ".." << c.endNm;
        EXPECT_EQ(result->spectrum.count, c.count);
        if (c.read) {
            EXPECT_EQ(result->spectrum.endNm, c.lastNm);
        }
    }
}

TEST(FetchFlickerBlock, CodesFollowTheLightThroughTheRange) {
    SimulatedMeterConfig config;
    config.light.dcVolts = 2.0;
    // Range 2 gets the pair 0.5 and 0.1, from which, with the 2.0 V light, the test expects 1.1
    // below.
    config.ranges[2] = {0.5, 0.1};
    SimulatedLink link(config);
    ASSERT_TRUE(link.Open());
    std::vector<std::uint16_t> samples(300, 0);
    const auto start = link.clock.Now();
    ASSERT_TRUE(FetchFlickerBlock(link.record, 2, 1000, 200, samples));
    // 1.1 × 65536 / 5 = 14417.92, rounded to 14418.
    EXPECT_EQ(samples[0], std::lround(1.1 * 65536 / 5));
    EXPECT_EQ(samples[199], samples[0]);
    EXPECT_EQ(samples[200], 0);  // only `count` samples are written
    EXPECT_GE(link.clock.Now() - start, 200ms);  // the meter sampled for 200 ms of its time
    // Asking for 301 samples with room for only 300 must fail.
    EXPECT_FALSE(FetchFlickerBlock(link.record, 2, 1000, 301, samples));
}

TEST(ShutterFor, MovesTheShutterThenWaits300Ms) {
    SimulatedLink link;
    ASSERT_TRUE(link.Open());
    const auto start = link.clock.Now();
    EXPECT_TRUE(ShutterFor(link.record, false));
    EXPECT_FALSE(link.meter->shutterOpen());
    EXPECT_EQ(link.clock.Now() - start, 300ms);
}

// A meter holding the given text as its fixture file, served 64 bytes at a time.
SimulatedMeterConfig WithFile(std::string contents) {
    SimulatedMeterConfig c;
    c.fixtureFile = std::move(contents);
    c.fileChunkSize = 64;
    return c;
}

TEST(ReadDeviceFile, ReadsInChunksAndEndsOnlyFailedTransfers) {
    std::string text(150, '\0');
    // The text cycles through the alphabet, so a chunk out of place or repeated would show in the
    // comparison.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    SimulatedLink link(WithFile(text));
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(ReadFileSize(link.record, kFixtureFilePath), 150u);
    std::vector<std::uint8_t> buffer(150);
    ASSERT_EQ(ReadDeviceFile(link.record, buffer, kFixtureFilePath), 150u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), text);
    // 150 bytes at 64 a chunk are 64, 64 and 22, three 0x4013 requests; a read that succeeds sends
    // no 0x4014.
    EXPECT_EQ(link.Sent(0x4013), 3u);
    EXPECT_EQ(link.Sent(0x4014), 0u);

    // One byte less room than the file fails, as does a file the meter lacks; each failure sends
    // one 0x4014, and a missing file's size reads as 0.
    std::vector<std::uint8_t> small(149);
    EXPECT_FALSE(ReadDeviceFile(link.record, small, kFixtureFilePath));
    EXPECT_EQ(link.Sent(0x4014), 1u);
    EXPECT_FALSE(ReadDeviceFile(link.record, buffer, "/SYS1/MISSING.CFG"));
    EXPECT_EQ(link.Sent(0x4014), 2u);
    EXPECT_EQ(ReadFileSize(link.record, "/SYS1/MISSING.CFG"), 0u);
}

TEST(ReadDeviceFile, EmptyFileOpensWaitsOnceAndSucceeds) {
    SimulatedLink link(WithFile(""));
    ASSERT_TRUE(link.Open());
    const std::size_t polls = link.Sent(kStatus);
    std::vector<std::uint8_t> buffer(8);
    // An empty file still takes one 0x4011 request and at least one status poll, but no chunk
    // request and no 0x4014.
    EXPECT_EQ(ReadDeviceFile(link.record, buffer, kFixtureFilePath), 0u);
    EXPECT_EQ(link.Sent(0x4011), 1u);
    EXPECT_GE(link.Sent(kStatus), polls + 1);
    EXPECT_EQ(link.Sent(0x4013), 0u);
    EXPECT_EQ(link.Sent(0x4014), 0u);
}

TEST(ReadDeviceFile, AFailingChunkEndsTheTransfer) {
    SimulatedLink link(WithFile(std::string(150, 'x')));
    ASSERT_TRUE(link.Open());
    // A bad status on the first 0x4013 stops the read there: one chunk request, then one 0x4014.
    link.meter->SetFaults({.answer = MeterFaults::Answer::BadStatus, .answerFaultCode = 0x4013});
    std::vector<std::uint8_t> buffer(150);
    EXPECT_FALSE(ReadDeviceFile(link.record, buffer, kFixtureFilePath));
    EXPECT_EQ(link.Sent(0x4013), 1u);
    EXPECT_EQ(link.Sent(0x4014), 1u);
}

}  // namespace
}  // namespace quavix
