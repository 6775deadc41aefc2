/// @brief Meters on libusb under umockdev, answered by simulated meters: quavix-cli speaks the
/// whole protocol to them over usbfs, and meters are plugged in and pulled out many times.
#include "device/device_list.h"
#include "device/libusb/libusb_bridge.h"
#include "device/simulation/simulated_meter.h"
#include "device/simulation/simulation_text.h"
#include "mock_usb_device.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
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

// quavix-cli started by a test finds an empty configuration folder of the test's own.
class LibusbMeterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper";
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    }

    const testing::ScratchDirectory config_{"libusb_cli"};
    GPtr<UMockdevTestbed> testbed_{umockdev_testbed_new()};
};

struct Outcome {
    int exitCode = -1;
    std::string out;
};

// quavix-cli, started in this process's umockdev environment, so its ioctls reach the mocks here.
std::string CliCommand(const std::string& arguments) { return "exec " QUAVIX_CLI " " + arguments; }

Outcome Cli(const std::string& arguments) {
    const std::string command = CliCommand(arguments);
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
    EXPECT_EQ(reading.out, "Illuminance from SIM00001 (TX4-AX): 500.0 Lux\n");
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

/// quavix-cli running beside the test, its output read line by line as it comes.
class CliProcess {
public:
    explicit CliProcess(const std::string& arguments) {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipe[1], STDOUT_FILENO);
            ::close(pipe[0]);
            ::close(pipe[1]);
            ::execl("/bin/sh", "sh", "-c", CliCommand(arguments).c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        out_ = pipe[0];
    }
    ~CliProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    /// The next line, without its end; empty when the output ends or nothing comes for a minute
    /// (a bound that only ends a broken run).
    std::string ReadLine() {
        for (std::size_t end; (end = pending_.find('\n')) == std::string::npos;) {
            pollfd ready{out_, POLLIN, 0};
            char buffer[256];
            const ssize_t n = ::poll(&ready, 1, 60000) > 0 ? ::read(out_, buffer, sizeof buffer) : 0;
            if (n <= 0) return {};
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t end = pending_.find('\n');
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
    }

    /// The exit code after the signal, or -1 when it did not exit.
    int Interrupt() {
        ::kill(pid_, SIGINT);
        int status = 0;
        waited_ = ::waitpid(pid_, &status, 0) == pid_;
        return waited_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool waited_ = false;
    std::string pending_;
};

// A production line waits for a meter with quavix-cli watch: a meter plugged in and pulled out
// is reported as found and lost, and Ctrl-C ends the watch cleanly.
TEST_F(LibusbMeterTest, WatchReportsAMeterPluggedAndPulled) {
    CliProcess watch("watch");
    const std::regex found(R"( *[0-9]+\.[0-9]{3}  found  QVXUSB0007  SIM00001  TX4-AX)");
    const std::regex lost(R"( *[0-9]+\.[0-9]{3}  lost   QVXUSB0007  SIM00001  TX4-AX)");
    {
        const MockUsbDevice meter(testbed_.get(), 7, kMeterId, "QVXUSB0007", InstantMeter("QVXUSB0007"));
        const std::string line = watch.ReadLine();
        EXPECT_TRUE(std::regex_match(line, found)) << line;
    }
    const std::string line = watch.ReadLine();
    EXPECT_TRUE(std::regex_match(line, lost)) << line;
    EXPECT_EQ(watch.Interrupt(), 0);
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
    // umockdev closes its end of a connection to a closed node on its own thread, a moment later:
    // a count taken at any instant may hold one such end. A leak of any size per cycle stays.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (OpenDescriptors() > afterFirst && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    const std::size_t atEnd = OpenDescriptors();
    EXPECT_LE(atEnd, afterFirst);
    std::printf("descriptors open after the first cycle: %zu, after %d cycles: %zu\n", afterFirst, kCycles, atEnd);
}

}  // namespace
}  // namespace quavix
