/// @brief Meters on libusb under umockdev, answered by simulated meters: quavix-cli speaks the
/// whole protocol to them over usbfs, and meters are plugged in and pulled out many times.
#include "device/device_list.h"
#include "device/libusb/libusb_bridge.h"
#include "device/simulation/simulated_meter.h"
#include "device/simulation/simulation_text.h"
#include "mock_usb_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace quavix {
namespace {

constexpr UsbId kMeterId{0x10C4, 0xEA61};

// The meter quavix-cli --simulate '' makes, under another bridge serial, answering at once.
std::shared_ptr<SimulatedMeter> InstantMeter(const std::string& bridgeSerial) {
    SimulatedMeterConfig config = *ParseSimulation("").meter;
    config.bridgeSerial = bridgeSerial;
    config.timeScale = 0;
    return std::make_shared<SimulatedMeter>(std::move(config), SteadyDeviceClock());
}

class LibusbMeterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper"; }

    GPtr<UMockdevTestbed> testbed_{umockdev_testbed_new()};
};

struct Outcome {
    int exitCode = -1;
    std::string out;
};

// quavix-cli, started in this process's umockdev environment, so its ioctls reach the mocks here.
Outcome Cli(const std::string& arguments) {
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "quavix_libusb_cli";
    std::filesystem::create_directories(config);
    const std::string command = "XDG_CONFIG_HOME=" + config.string() + " " QUAVIX_CLI " " + arguments;
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The same meter on the USB bus and in quavix-cli's own simulation reads alike, to the byte.
TEST_F(LibusbMeterTest, CliReadsTheMeterAsItReadsItsSimulation) {
    const MockUsbDevice meter(testbed_.get(), 1, kMeterId, "QVXUSB0001", InstantMeter("QVXUSB0001"));

    const Outcome reading = Cli("illuminance");
    EXPECT_EQ(reading.exitCode, 0);
    EXPECT_EQ(reading.out, "Illuminance from SIM00001 (TX4-AX): 72.98 Lux\n");
    EXPECT_EQ(reading.out, Cli("illuminance --simulate ''").out);

    const Outcome json = Cli("illuminance --json");
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.out, Cli("illuminance --json --simulate ''").out);

    // A meter with a shutter darkens itself for the dark calibration before the capture. The
    // light's phase at the capture follows the clock, so only the meter, its offsets and the
    // light's frequency must agree with the simulation.
    const Outcome measured = Cli("measure --dark --json");
    EXPECT_EQ(measured.exitCode, 0);
    std::string simulated = Cli("measure --dark --json --simulate ''").out;
    simulated.replace(simulated.find("QVXSIM0001"), 10, "QVXUSB0001");
    const auto upToBlocks = [](const std::string& json) { return json.substr(0, json.find("\"blocks\"")); };
    EXPECT_NE(measured.out.find("\"darkOffsets\":[0.00999450684,"), std::string::npos) << measured.out;
    EXPECT_EQ(upToBlocks(measured.out), upToBlocks(simulated));
    EXPECT_NE(measured.out.find("\"fundamentalHz\":100,"), std::string::npos) << measured.out;
}

TEST_F(LibusbMeterTest, CliReportsAMissingMeter) {
    const Outcome reading = Cli("illuminance");
    EXPECT_EQ(reading.exitCode, 1);
    EXPECT_EQ(reading.out, "");
}

std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// libusb learns of a plugged or pulled meter from its hot-plug events, on its own thread; the
// list sees the change in one of the polls after that. The bound only ends a broken run.
bool PollUntilCount(DeviceList& list, int count) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        list.MonitorPoll();
        if (list.Count() == count) return true;
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
}

// Each cycle plugs a meter in on a bus of its own, waits until the list has opened it, and pulls
// it out again. Whatever the first cycle opened for good (libusb's and umockdev's own), later
// cycles must not add to. A handle left open on a pulled meter is worse than a descriptor more:
// umockdev no longer serves its node, so libusb's event handling waits on it for ever and the
// test ends at its time limit.
TEST_F(LibusbMeterTest, PlugAndPullLeavesNoDescriptorOpen) {
    constexpr int kCycles = 100;
    const auto bridge = LibusbBridge::Create(DefaultUsbIds());
    ASSERT_NE(bridge, nullptr);
    DeviceList list(*bridge);
    ASSERT_TRUE(list.Start(false, 300));

    std::size_t afterFirst = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const std::string serial = "QVXUSB" + std::to_string(1000 + cycle);
        {
            const MockUsbDevice meter(testbed_.get(), 10 + cycle, kMeterId, serial, InstantMeter(serial));
            ASSERT_TRUE(PollUntilCount(list, 1)) << "cycle " << cycle << ": not found";
            ASSERT_EQ(list.Head()->bridgeSerial, serial);
        }
        ASSERT_TRUE(PollUntilCount(list, 0)) << "cycle " << cycle << ": not lost";
        if (cycle == 0) afterFirst = OpenDescriptors();
    }
    EXPECT_EQ(OpenDescriptors(), afterFirst);
    std::printf("descriptors open after the first cycle: %zu, after %d cycles: %zu\n", afterFirst, kCycles,
                OpenDescriptors());
}

}  // namespace
}  // namespace quavix
