/*
 * Tests how a meter is identified and how its calibration is read. LookUpModel maps a model code
 * to a name and feature flags. SimulatedLink opens a simulated meter built from
 * SimulatedMeterConfig and fills a DeviceRecord, whose version texts, serial, sizes, fixture
 * details and calibration are checked, together with how often each command went out, counted by
 * Sent. The protocol version and the model family decide which queries are sent, and
 * ParseFixtureText is tested on its own with parameterised texts.
 */
#include "device/device_identity.h"

#include "simulated_link.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quavix {
namespace {

using testing::SimulatedLink;

TEST(ModelTable, NamesAndFlags) {
    struct Row {
        std::uint16_t code;
        std::string_view name;
        bool shutter, measure, darkForm, family;
    };
    // Codes 0xC2 and 0xC5 share one name, and 166 and 0xFFFF both come back as TX4-F.
    for (const Row& r : {Row{0xA2, "TX4-B", false, false, false, false}, Row{0xA5, "TX4-C", false, false, false, false},
                         Row{0xAD, "TX4-AX", true, true, false, false}, Row{0xB1, "WS103", false, false, false, false},
                         Row{0xB4, "GP2-B", true, false, false, false}, Row{0xC1, "TX6-K", true, true, true, true},
                         Row{0xC2, "DV1-B", true, true, true, true}, Row{0xC5, "DV1-B", true, true, true, true},
                         Row{166, "TX4-F", false, false, false, false}, Row{0xFFFF, "TX4-F", false, false, false, false}}) {
        const ModelInfo& m = LookUpModel(r.code);
        EXPECT_EQ(m.name, r.name) << r.code;
        EXPECT_EQ(m.hasShutter, r.shutter) << r.code;
        EXPECT_EQ(m.measureFlag, r.measure) << r.code;
        EXPECT_EQ(m.darkCalForm, r.darkForm) << r.code;
        EXPECT_EQ(m.fixtureFamily, r.family) << r.code;
    }
}

TEST(IdentifyDevice, VersionTextsSerialAndSizes) {
    SimulatedMeterConfig config;
    // Letters 0 and 1 appear as A and B after the hardware version.
    config.hardware = {2, 5};
    config.hardwareLetters = {0, 1};
    config.firmware = {1, 1, 7, 3};
    config.meterSerial = "QX2024-0042";
    // The float sizes are cut toward zero, so 471.9 gives 471 and 830.99 gives 830.
    config.spectralPoints = 471.9f;
    config.wavelengthStartNm = 360.5f;
    config.wavelengthEndNm = 830.99f;
    SimulatedLink link(config);
    ASSERT_TRUE(link.Open());
    const DeviceRecord& d = link.record;
    EXPECT_EQ(d.hwVersionText, "HWVer:1.2.5AB");
    EXPECT_EQ(d.fwVersionText, "FWVer:1.1.7.B3");
    EXPECT_EQ(d.meterSerial, "QX2024-0042");
    // The default configuration's model code reads as TX4-AX.
    EXPECT_EQ(d.modelName, "TX4-AX");
    EXPECT_TRUE(d.hasShutter);
    EXPECT_EQ(d.spectralPoints, 471);
    EXPECT_EQ(d.wavelengthStart, 360);
    EXPECT_EQ(d.wavelengthEnd, 830);
    EXPECT_EQ(FirmwareNumber(d), 10107u);

    // A build number of 0 leaves the fourth part, with its B, out of the text.
    config.firmware = {1, 1, 7, 0};
    SimulatedLink noBuild(config);
    ASSERT_TRUE(noBuild.Open());
    EXPECT_EQ(noBuild.record.fwVersionText, "FWVer:1.1.7");
}

TEST(IdentifyDevice, SizesAMeterCannotMeanBecomeZero) {
    SimulatedMeterConfig config;
    // NaN and 1e20, which no integer size can hold, are both stored as 0.
    config.spectralPoints = std::numeric_limits<float>::quiet_NaN();
    config.wavelengthStartNm = 1e20f;
    config.meterSerial = std::string(25, 'S');  // longer than the field: cut to 19
    SimulatedLink link(config);
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(link.record.spectralPoints, 0);
    EXPECT_EQ(link.record.wavelengthStart, 0);
    EXPECT_EQ(link.record.meterSerial, std::string(19, 'S'));
}

// PrintTo lets the test output name a failing case by its name instead of dumping its bytes.
struct FixtureCase {
    const char* name;
    std::string text;
    std::int32_t version;
    std::int32_t id;
    std::string serial;
    friend void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }
};

class FixtureText : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureText, ParsedByPositionUpToTheFirstBadLine) {
    const FixtureCase& c = GetParam();
    const auto info = ParseFixtureText(std::span(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()));
    EXPECT_EQ(info.version, c.version);
    EXPECT_EQ(info.id, c.id);
    EXPECT_EQ(info.serial, c.serial);
}

// Lines are read in a fixed order (version, id, serial), each ending in CRLF. Parsing stops at the
// first line that lacks its CRLF or its colon or is too long, and every field from there on keeps
// 0 or empty. A 136-character serial is the longest kept, while 137 loses it. Blanks after the
// colon are allowed before a number, and a serial keeps its inner blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixtureText,
    ::testing::Values(FixtureCase{"ThreeLines", "Ver:2\r\nID:3\r\nSN:A123\r\n", 2, 3, "A123"},
                      FixtureCase{"NoFinalLineEnd", "Ver:2\r\nID:3\r\nSN:A123", 2, 3, ""},
                      FixtureCase{"LineWithoutColon", "Ver:2\r\nID 3\r\nSN:A123\r\n", 2, 0, ""},
                      FixtureCase{"BareLineFeeds", "Ver:2\nID:3\nSN:A123\n", 0, 0, ""},
                      FixtureCase{"BlanksBeforeNumbers", "Ver: 7\r\nID:  12\r\nSN:Q-9 b\r\n", 7, 12, "Q-9 b"},
                      FixtureCase{"LineLongerThanItsBuffer", "Ver:2\r\nID:3\r\nSN:" + std::string(137, 'Z') + "\r\n", 2,
                                  3, ""},
                      FixtureCase{"LongestLineThatFits", "Ver:2\r\nID:3\r\nSN:" + std::string(136, 'Z') + "\r\n", 2,
                                  3, std::string(136, 'Z')},
                      FixtureCase{"Empty", "", 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a meter with the given fixture file, or none, with gains 0.9, 1.1, 1.2 and 1.3, a matrix
// with 2 on its diagonal and dark-calibration form 0. Values read from the meter therefore differ
// from the defaults of 1 and the identity matrix.
SimulatedMeterConfig FixtureMeter(std::uint16_t code, std::optional<std::string> file, std::uint16_t protocol = 0x0107) {
    SimulatedMeterConfig c;
    c.modelCode = code;
    c.protocolVersion = protocol;
    c.fixtureFile = std::move(file);
    c.gainsXyzl = {0.9f, 1.1f, 1.2f, 1.3f};
    c.matrix = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    c.darkCalForm = 0;
    return c;
}

TEST(Tx6kFamily, ReadsItsFixtureFileAndSendsTheBurstPair) {
    SimulatedLink link(FixtureMeter(0xC1, "Ver:2\r\nID:3\r\nSN:A123\r\n"));
    ASSERT_TRUE(link.Open());
    const DeviceRecord& d = link.record;
    EXPECT_EQ(d.fixtureInfo.version, 2);
    EXPECT_EQ(d.fixtureInfo.id, 3);
    EXPECT_EQ(d.fixtureInfo.serial, "A123");
    EXPECT_EQ(link.Sent(0x1008), 1u);
    EXPECT_EQ(link.Sent(0x6020), 1u);
    // The meter's own dark-calibration form overrides the table's.
    EXPECT_FALSE(d.darkCalForm);
    EXPECT_EQ(d.correctionMatrix[8], 2.0);
}

TEST(Tx6kFamily, MissingFixtureFileGivesDefaultsOtherModelsReadNone) {
    SimulatedLink absent(FixtureMeter(0xC2, std::nullopt));
    ASSERT_TRUE(absent.Open());
    EXPECT_EQ(absent.record.fixtureInfo.version, 0);
    EXPECT_EQ(absent.record.fixtureInfo.id, 1);
    EXPECT_EQ(absent.record.fixtureInfo.serial, "00001");

    // Code 0xAD is outside the fixture family, so its file is not read: the id stays 0 and 0x4002
    // is never sent.
    SimulatedLink other(FixtureMeter(0xAD, "Ver:2\r\nID:3\r\nSN:A123\r\n"));
    ASSERT_TRUE(other.Open());
    EXPECT_EQ(other.record.fixtureInfo.id, 0);
    EXPECT_EQ(other.Sent(0x4002), 0u);
}

TEST(ReadCalibration, GainsMatrixAndRegistersByGenerationAndModel) {
    // Code 194 gets its gains even on protocol 0x0105, but that generation has no matrix query.
    SimulatedLink dv1b(FixtureMeter(0xC2, std::nullopt, 0x0105));
    ASSERT_TRUE(dv1b.Open());
    EXPECT_EQ(dv1b.record.gainX, 0.9f);
    EXPECT_EQ(dv1b.record.gainL, 1.3f);
    EXPECT_EQ(dv1b.record.correctionMatrix, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_TRUE(dv1b.record.darkCalForm);  // the table's, since the query is missing
    EXPECT_EQ(dv1b.Sent(0x0020), 0u);

    SimulatedMeterConfig config = FixtureMeter(0xA2, std::nullopt, 0x0105);
    // Seven 0x5002 sends fill optionBytes: the six values land in the listed order, the seventh
    // byte also holds 66, and the last two stay 0.
    config.registers = {{8, 11}, {5, 22}, {25, 33}, {26, 44}, {29, 55}, {30, 66}};
    SimulatedLink older(config);
    ASSERT_TRUE(older.Open());
    EXPECT_EQ(older.record.gainX, 1.0f);  // below 0x0106 and not of the family: no gain query
    EXPECT_EQ(older.Sent(0x0014), 0u);
    EXPECT_EQ(older.record.optionBytes, (std::array<std::uint8_t, 9>{11, 22, 33, 44, 55, 66, 66, 0, 0}));
    EXPECT_EQ(older.Sent(0x5002), 7u);

    config.protocolVersion = 0x0107;
    SimulatedLink newest(config);
    ASSERT_TRUE(newest.Open());
    EXPECT_EQ(newest.record.gainZ, 1.2f);
    EXPECT_EQ(newest.record.correctionMatrix[0], 2.0);
}

TEST(ReadCalibration, RegisterFailureAfterTheFirstEndsTheReads) {
    SimulatedMeterConfig config;
    config.protocolVersion = 0x0103;  // no register command: the first failure is passed over, the second ends
    SimulatedLink link(config);
    ASSERT_TRUE(link.Open());
    // On 0x0103 no 0x5002 goes out at all, and all nine option bytes stay 0.
    EXPECT_EQ(link.Sent(0x5002), 0u);
    EXPECT_EQ(link.record.optionBytes, (std::array<std::uint8_t, 9>{}));

    config.protocolVersion = 0x0107;
    SimulatedLink refusing(config);
    // Every 0x5002 answer has a bad status, so the first failure is passed over, the second ends
    // the reads, and exactly two are sent.
    refusing.meter->SetFaults({.answer = MeterFaults::Answer::BadStatus, .answerFaultCode = 0x5002});
    ASSERT_TRUE(refusing.Open());
    EXPECT_EQ(refusing.Sent(0x5002), 2u);
}

}  // namespace
}  // namespace quavix
