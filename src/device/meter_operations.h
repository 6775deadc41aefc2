/// @brief Operations built from several exchanges: waiting, measuring, flicker blocks, stored files.
#pragma once

#include "colorimetry/spectral_result.h"
#include "device/device_record.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quavix {

// Status-poll budgets and long pauses of the waits that follow long operations.
inline constexpr std::uint32_t kMeasureBudget = 100000;
inline constexpr std::uint32_t kFlickerBudget = 180000000;
inline constexpr std::uint32_t kFileBudget = 30000;
inline constexpr std::chrono::microseconds kMeasurePause{20000};
inline constexpr std::chrono::microseconds kFilePause{1000};

/// Largest spectrum block the host receives; the largest pixel block is what SpectralResult keeps.
inline constexpr std::int32_t kMaxSpectralPoints = 1024;

/// Polls the status until the meter is idle: false when a status read fails, the countdown
/// (budget, divided by 30 for model codes 0xBx) runs out or the operation is cancelled
/// (DeviceRecord::CancelRequested, checked before every poll). A pause follows every status read.
bool WaitReady(DeviceRecord& device, std::uint32_t budget, std::chrono::microseconds longPause);
/// Polls the status, kMeasurePause apart, until the meter is idle: false when a status read
/// fails, the operation is cancelled or the meter is still busy after `longest` of the clock's
/// time. For a meter left working by a cancelled operation, before it is used again.
bool WaitIdleWithin(DeviceRecord& device, std::chrono::nanoseconds longest);
/// The short measure form for protocol 0x0102 and older and for a "TX4-C" before firmware
/// 1.1.7 (no wait); otherwise the extended form followed by WaitReady.
bool StartMeasurement(DeviceRecord& device, std::uint32_t mode, std::uint32_t timeSetting,
                      std::uint32_t reservedWord, std::uint32_t flagWord);
/// Spectrum and raw pixels into the record. Refused, without sending anything, when the meter
/// announced more spectral points or pixels than the host receives; a wavelength range longer
/// than the record holds is cut to its first values.
bool ReadSpectralResult(DeviceRecord& device, SpectralResult& result);
/// StartMeasurement, ReadSpectralResult, then the meter's gains and correction matrix; false when
/// the measurement or the reading failed.
bool MeasureSpectrum(DeviceRecord& device, SpectralResult& result, std::uint32_t mode, std::uint32_t timeSetting,
                     std::uint32_t reservedWord);
/// FlickerStart, WaitReady, FlickerRead of `count` samples into the first entries of `samples`;
/// nothing is sent when the operation is cancelled.
bool FetchFlickerBlock(DeviceRecord& device, int gainIndex, std::uint32_t rate, std::uint32_t count,
                       std::span<std::uint16_t> samples);
/// The shutter command, then 300 ms for the shutter to settle.
bool ShutterFor(DeviceRecord& device, bool open);
/// The state of a freshly opened meter in its flicker sampler, fetching through FetchFlickerBlock
/// and moving the shutter through ShutterFor.
void BindSampler(DeviceRecord& device);
/// Size of a file stored in the meter, 0 when any query fails.
std::uint32_t ReadFileSize(DeviceRecord& device, std::string_view path);
/// Reads a stored file into `buffer`; its size, or none (after ending the transfer) when a step
/// fails or the file does not fit.
std::optional<std::uint32_t> ReadDeviceFile(DeviceRecord& device, std::span<std::uint8_t> buffer,
                                            std::string_view path);

}  // namespace quavix
