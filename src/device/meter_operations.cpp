/// @brief Operations built from several exchanges: waiting, measuring, flicker blocks, stored files.
#include "device/meter_operations.h"

#include "device/command_table.h"
#include "device/device_identity.h"
#include "device/device_protocol.h"
#include "device/wire.h"

#include <algorithm>
#include <array>

namespace quavix {

namespace {

// Poll pause for meters outside WaitReady's slow group.
constexpr std::chrono::microseconds kFastPause{500};
// ShutterFor waits this long after every shutter command, whatever the command's result.
constexpr std::chrono::milliseconds kShutterSettle{300};

}  // namespace

// Model codes 0xB0 to 0xBF get a thirtieth of the budget, so kMeasureBudget of 100000 becomes 3333
// polls. The countdown is signed, so the decrement can go below zero without wrapping. Meters with
// a config kind below 4, or with model code 0xB4 or 0xB6, poll at the caller's long pause; all
// others poll at 500 µs.
bool WaitReady(DeviceRecord& d, std::uint32_t budget, std::chrono::microseconds longPause) {
    const std::uint32_t divisor = (d.modelCode & 0xF0) == 0xB0 ? 30 : 1;
    std::int64_t countdown = budget / divisor;
    const bool slowMeter = d.configKind < 4 || d.modelCode == 0xB4 || d.modelCode == 0xB6;
    const auto pause = slowMeter ? longPause : kFastPause;
    // busy starts at 1, so the status is read at least once. The pause and the countdown step
    // follow every read, including the final idle one.
    for (std::uint32_t busy = 1; busy == 1;) {
        if (d.CancelRequested()) return false;
        const auto status = ReadStatus(d);
        if (!status) return false;
        busy = *status;
        d.clock.Wait(pause);
        if (--countdown <= 0) return false;
    }
    return true;
}

// The deadline is checked only after a busy answer, so even a zero `longest` reads the status once
// before giving up.
bool WaitIdleWithin(DeviceRecord& d, std::chrono::nanoseconds longest) {
    const auto deadline = d.clock.Now() + longest;
    for (;;) {
        if (d.CancelRequested()) return false;
        const auto status = ReadStatus(d);
        if (!status) return false;
        if (*status != 1) return true;
        if (d.clock.Now() >= deadline) return false;
        d.clock.Wait(kMeasurePause);
    }
}

bool StartMeasurement(DeviceRecord& d, std::uint32_t mode, std::uint32_t timeSetting, std::uint32_t reservedWord,
                      std::uint32_t flagWord) {
    // The short form is chosen from the record's protocol version and, for that one model, its
    // firmware number. It receives only the time setting and mode, cut to 16 bits, and the
    // reserved and flag words are dropped.
    const bool shortForm = d.protocolVersion <= 0x0102 || (d.modelName == "TX4-C" && FirmwareNumber(d) < 10107);
    if (shortForm)
        return MeasureShort(d, static_cast<std::uint16_t>(timeSetting), static_cast<std::uint16_t>(mode));
    // Measure takes the time setting before the mode, the reverse of this function's parameter
    // order. The extended form returns before the meter has finished, hence the WaitReady.
    return Measure(d, timeSetting, mode, reservedWord, flagWord) && WaitReady(d, kMeasureBudget, kMeasurePause);
}

bool ReadSpectralResult(DeviceRecord& d, SpectralResult& result) {
    // What a meter announces is outside input: never ask for more than the buffers below hold.
    constexpr std::size_t kMaxPixels = SpectralResult::kMaxPixels;
    // A negative point count is refused here, before the size_t casts below could turn it into a
    // huge length.
    if (d.spectralPoints < 0 || d.spectralPoints > kMaxSpectralPoints || d.pixelCount > kMaxPixels) return false;
    std::array<std::uint8_t, 16 + 4 * kMaxSpectralPoints> spectrum{};
    std::array<std::uint8_t, 4 + 2 * kMaxPixels> pixels{};
    // The spectrum block is a 16-byte head plus 4 bytes per point, and the pixel block a 4-byte
    // head plus 2 bytes per pixel. For example, 401 points give 1620 bytes and 256 pixels give 516
    // bytes.
    const auto spectrumData = std::span(spectrum).first(16 + 4 * static_cast<std::size_t>(d.spectralPoints));
    const auto pixelData = std::span(pixels).first(4 + 2 * static_cast<std::size_t>(d.pixelCount));
    if (!ReadSpectrumBlock(d, spectrumData) || !ReadPixelBlock(d, pixelData)) return false;

    // Held while the record's wavelength and pixel fields are read and the result is filled.
    std::lock_guard lock(d.deviceLock);
    // In 64 bits: the announced wavelengths may lie anywhere in the 32-bit range.
    const std::int64_t start = d.wavelengthStart;
    // For example, wavelengths 380 to 780 give a range of 401.
    const std::int64_t range = std::int64_t{d.wavelengthEnd} - start + 1;
    if (range < 1) return false;
    // The count is the smallest of the range, the block's capacity and the announced points. With
    // 380 to 780 and 401 points, count is 401 and endNm is 780.
    const auto count = static_cast<std::int32_t>(
        std::min<std::int64_t>(range, std::min(SpectrumBlock::kCapacity, d.spectralPoints)));
    SpectrumBlock& s = result.spectrum;
    s.count = count;
    s.startNm = static_cast<float>(start);
    // max keeps endNm equal to startNm when count is 0.
    s.endNm = static_cast<float>(start + std::max(count, 1) - 1);
    s.scale = wire::GetF32(spectrumData, 8);
    for (std::int32_t i = 0; i < count; ++i) s.samples[i] = wire::GetF32(spectrumData, 16 + 4 * i);
    result.spectrumWord4 = wire::GetU32(spectrumData, 4);
    result.spectrumWord12 = wire::GetU32(spectrumData, 12);
    result.pixelCount = d.pixelCount;
    result.firstPixel = 0;
    // With zero pixels, lastPixel is -1 and no pixels are copied.
    result.lastPixel = static_cast<std::int32_t>(d.pixelCount) - 1;
    for (std::uint32_t i = 0; i < d.pixelCount; ++i) result.pixels[i] = wire::GetU16(pixelData, 4 + 2 * i);
    return true;
}

bool MeasureSpectrum(DeviceRecord& d, SpectralResult& result, std::uint32_t mode, std::uint32_t timeSetting,
                     std::uint32_t reservedWord) {
    // A meter that did not measure still answers with its previous spectrum: not this reading.
    if (!StartMeasurement(d, mode, timeSetting, reservedWord, 0) || !ReadSpectralResult(d, result)) return false;
    // The record's gains and matrix are attached only after a reading succeeded.
    result.gainX = d.gainX;
    result.gainY = d.gainY;
    result.gainZ = d.gainZ;
    result.gainL = d.gainL;
    result.correctionMatrix = d.correctionMatrix;
    return true;
}

bool FetchFlickerBlock(DeviceRecord& d, int gainIndex, std::uint32_t rate, std::uint32_t count,
                       std::span<std::uint16_t> samples) {
    // An oversized count is refused before FlickerStart, so the meter is never asked for more than
    // `samples` holds.
    if (count > samples.size() || d.CancelRequested()) return false;
    return FlickerStart(d, rate, count, static_cast<std::uint32_t>(gainIndex)) &&
           WaitReady(d, kFlickerBudget, kMeasurePause) && FlickerRead(d, samples.first(count));
}

bool ShutterFor(DeviceRecord& d, bool open) {
    const bool ok = SetShutter(d, open);
    d.clock.Wait(kShutterSettle);
    return ok;
}

// Both callbacks hold the record by reference, so the record must outlive every use of the
// sampler.
void BindSampler(DeviceRecord& d) {
    d.sampler.Bind(
        [&d](int range, std::uint32_t rate, std::uint32_t count, std::span<std::uint16_t> codes) {
            return FetchFlickerBlock(d, range, rate, count, codes);
        },
        [&d](bool open) { return ShutterFor(d, open); }, d.hasShutter);
}

std::uint32_t ReadFileSize(DeviceRecord& d, std::string_view path) {
    // Whether the file exists is not checked; the reported size is returned as it is.
    if (!QueryFileChunkSize(d) || !SelectFile(d, path)) return 0;
    const auto info = QueryFileInfo(d);
    return info ? info->size : 0;
}

std::optional<std::uint32_t> ReadDeviceFile(DeviceRecord& d, std::span<std::uint8_t> buffer, std::string_view path) {
    // Every failure inside the lambda falls through to the single EndFileTransfer below; a
    // finished transfer is not ended here.
    const auto transfer = [&]() -> std::optional<std::uint32_t> {
        if (!QueryFileChunkSize(d) || !SelectFile(d, path)) return std::nullopt;
        const auto info = QueryFileInfo(d);
        // The size comes from the meter: a file larger than the buffer, or a chunk size of 0
        // that would never finish, ends the transfer.
        if (!info || !info->exists || info->size > buffer.size() || d.fileChunkSize == 0) return std::nullopt;
        // The meter needs time to open the transfer before the first chunk can be read.
        if (!OpenFileTransfer(d, info->size) || !WaitReady(d, kFileBudget, kFilePause)) return std::nullopt;
        // Chunks are at most fileChunkSize long. For example, a 10000-byte file with chunks of
        // 4096 reads 4096, 4096 and then 1808 bytes, each read followed by a wait.
        for (std::uint32_t done = 0; done < info->size;) {
            const std::uint32_t chunk = std::min(info->size - done, d.fileChunkSize);
            if (!ReadFileChunk(d, buffer.subspan(done, chunk)) || !WaitReady(d, kFileBudget, kFilePause))
                return std::nullopt;
            done += chunk;
        }
        return info->size;
    };
    const auto size = transfer();
    if (!size) EndFileTransfer(d);
    return size;
}

}  // namespace quavix
