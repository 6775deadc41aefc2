/// @brief The device side of the meter protocol: a meter that lives in memory, with injectable faults.
#pragma once

#include "device/device_clock.h"
#include "device/simulation/light_source.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace quavix {

/// One gain range of the light sensor: the light is scaled, the range's dark level added, and the
/// result clipped to the 16-bit code range (full scale 5 V).
struct GainRange {
    double scale;
    double darkVolts;
};

struct SimulatedMeterConfig {
    std::string bridgeSerial = "QVXSIM0001";
    std::string meterSerial = "SIM00001";
    std::uint16_t modelCode = 0xAD;
    std::uint16_t protocolVersion = 0x0107;
    std::array<std::uint8_t, 4> firmware = {1, 1, 7, 0};  ///< first, second, third, build (0: none)
    std::array<std::uint8_t, 2> hardware = {2, 5};        ///< second and third number
    std::array<std::uint16_t, 2> hardwareLetters = {0, 1};
    std::uint32_t configKind = 4;
    float spectralPoints = 401.0f;  ///< as announced in the device information
    float wavelengthStartNm = 380.0f;
    float wavelengthEndNm = 780.0f;
    std::uint32_t pixelCount = 256;
    bool shutterFitted = true;  ///< a closed shutter keeps the light from the sensor
    std::array<float, 4> gainsXyzl = {1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t matrixId = 1;
    std::string matrixName = "FACTORY";
    std::array<double, 9> matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::uint32_t darkCalForm = 0;
    std::map<std::uint8_t, std::uint8_t> registers;
    std::optional<std::string> fixtureFile;  ///< contents of the fixture information file, if stored
    std::uint32_t fileChunkSize = 64;
    std::array<GainRange, 4> ranges = {GainRange{1.0, 0.010}, GainRange{0.25, 0.012}, GainRange{0.0625, 0.015},
                                       GainRange{0.015625, 0.020}};
    LightSource light;
    /// What the spectrometer sees, in mW/(m²·nm) per nanometre from the start wavelength; empty:
    /// a 4000 K white LED at 500 lx (DefaultLampSpectrum).
    std::vector<float> spectrum;
    float spectrumScale = 1.0f;
    /// Meter time taken by its work, relative to a real meter: 1 takes as long (in the clock's
    /// time), 0 finishes at once.
    double timeScale = 1.0;
    /// When set, the meter is pulled out this long (in the clock's time) after it was plugged in.
    std::optional<std::chrono::nanoseconds> unplugAfter;

    /// The spectral points the meter sends: as many as it announces, at most the 1024 a host
    /// receives.
    int SpectrumPoints() const;
};

/// Faults to inject; they act from the moment they are set.
struct MeterFaults {
    enum class Answer { Good, WrongMagic, WrongSequence, BadStatus };

    int failingPings = 0;  ///< pings answered "not ready" before the meter is ready
    bool silent = false;   ///< no answer header and no data at all
    Answer answer = Answer::Good;
    std::optional<std::uint16_t> answerFaultCode;  ///< the answer fault hits only this wire code
    int failingTransferAfter = -1;                  ///< this many bridge transfers succeed, the next fails
    int unplugAfterTransfers = -1;                  ///< this many bridge transfers succeed, then it is unplugged
    bool staysBusy = false;
};

class SimulatedMeter {
public:
    SimulatedMeter(SimulatedMeterConfig config, DeviceClock& clock);

    const std::string& bridgeSerial() const { return config_.bridgeSerial; }
    bool plugged() const;
    void Unplug();

    /// Bytes written by the host; false when the transfer fails.
    bool Receive(std::span<const std::uint8_t> bytes);
    enum class Sent { All, TooFew, Failed };
    /// Fills `bytes` with what the meter sends next. Nothing is taken when it has fewer bytes to
    /// send (TooFew: a real read would wait for them) or the transfer fails.
    Sent Send(std::span<std::uint8_t> bytes);

    void SetFaults(const MeterFaults& faults);
    void SetLight(const LightSource& light);
    /// Wire codes of every request received, in order.
    std::vector<std::uint16_t> ReceivedCodes() const;
    bool shutterOpen() const;

private:
    struct Request {
        std::uint32_t sequence;
        std::uint32_t dataLength;
        std::uint16_t code;
        std::array<std::uint32_t, 9> parameters;
    };

    bool CountTransfer();
    void ParseRequests();
    void Handle(const Request& request, std::span<const std::uint8_t> written);
    bool Supports(std::uint16_t code) const;
    // The data block of a read command (resized by the caller to the length asked for) and
    // whether the command was accepted.
    bool Execute(const Request& request, std::span<const std::uint8_t> written, std::vector<std::uint8_t>& data);
    void Answer(const Request& request, bool accepted);
    void StartWork(std::chrono::duration<double> meterTime);
    bool Busy();
    void Sample(std::uint32_t rate, std::uint32_t count, int range);
    std::vector<std::uint8_t> DeviceInformation() const;

    SimulatedMeterConfig config_;
    DeviceClock& clock_;
    mutable std::mutex mutex_;
    bool plugged_ = true;
    MeterFaults faults_;
    std::vector<std::uint8_t> inbound_;
    std::deque<std::uint8_t> outbound_;
    std::optional<Request> awaitingData_;  // a write command whose data phase is still arriving
    std::vector<std::uint16_t> receivedCodes_;
    std::chrono::nanoseconds busyUntil_{0};
    std::chrono::nanoseconds pluggedAt_{0};
    bool shutterOpen_ = true;
    std::vector<std::uint16_t> samples_;
    std::mt19937 noise_;
    std::map<std::string, std::vector<std::uint8_t>> files_;
    std::string selectedFile_;
    std::size_t filePosition_ = 0;
};

}  // namespace quavix
