/// @brief One open meter: its link, protocol state, identity, calibration and flicker sampler.
#pragma once

#include "analysis/flicker_sampler.h"
#include "device/device_clock.h"
#include "device/usb_transport.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace quavix {

/// The fixture a meter of the TX6-K family sits in, from a text file stored in the meter.
struct FixtureInfo {
    std::int32_t version = 0;
    std::int32_t id = 0;
    std::string serial;
};

/// Fields are written by the thread that opens the meter before the record is listed, and
/// afterwards only under deviceLock (protocol state) or by the one thread that uses the meter's
/// sampler. The device list owns records; others hold shared references.
struct DeviceRecord {
    DeviceRecord(UsbTransport& link, DeviceClock& waits);

    UsbTransport& transport;
    DeviceClock& clock;

    std::string bridgeSerial;  ///< the bridge's serial string: the record's key
    std::string meterSerial;   ///< serial number from the device information: the user's name for it
    std::int32_t idNumber = 0;
    std::string modelName;
    std::string hwVersionText;
    std::string fwVersionText;
    BridgeHandle bridgeHandle = 0;

    /// Held for one request/answer exchange.
    std::mutex deviceLock;
    /// Device operations running on the record; closing waits until none is left.
    std::atomic<int> busy{0};
    /// Raised when the record is being closed: the operation on it gives up.
    std::atomic<bool> closing{false};
    /// The flag with which the caller of the running operation may cancel it, or none.
    std::atomic<const std::atomic<bool>*> cancel{nullptr};
    /// Whether the running operation should give up, at its next status poll or block fetch.
    bool CancelRequested() const {
        const std::atomic<bool>* flag = cancel;
        return closing || (flag && *flag);
    }

    // Protocol state.
    std::uint16_t protocolVersion = 0;
    int commandColumn = 0;
    std::array<std::uint8_t, 88> request{};
    std::array<std::uint8_t, 16> answer{};
    std::uint16_t lastError = 0;
    std::uint16_t lastCommand = 0;
    std::uint32_t fileChunkSize = 0;
    /// Sequence number of the next request, 0-32767.
    std::function<std::uint16_t()> nextSequence;

    // Sizes of the spectral answers.
    std::int32_t wavelengthStart = 0;
    std::int32_t wavelengthEnd = 0;
    std::int32_t spectralPoints = 0;
    std::uint32_t pixelCount = 0;
    std::uint32_t configKind = 0;
    std::array<std::uint8_t, 80> deviceInfo{};
    std::array<std::uint8_t, 44> config{};

    // Identity and calibration.
    std::uint16_t modelCode = 0;
    bool hasShutter = false;
    bool measureFlag = false;
    bool darkCalForm = false;
    float gainX = 1.0f;
    float gainY = 1.0f;
    float gainZ = 1.0f;
    float gainL = 1.0f;
    std::array<double, 9> correctionMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    FixtureInfo fixtureInfo;
    std::array<std::uint8_t, 9> optionBytes{};

    FlickerSampler sampler;
};

}  // namespace quavix
