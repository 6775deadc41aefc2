/// @brief The device side of the meter protocol: a meter that lives in memory, with injectable faults.
#include "device/simulation/simulated_meter.h"

#include "device/command_table.h"
#include "device/simulation/lamp_spectra.h"
#include "device/wire.h"

#include <algorithm>
#include <cmath>

namespace quavix {

namespace {

using wire::GetU16;
using wire::GetU32;
using wire::PutF32;
using wire::PutU16;
using wire::PutU32;

// Every request starts with these four bytes; ParseRequests resynchronises on them.
constexpr std::array<std::uint8_t, 4> kRequestMagicBytes = {0x22, 0x33, 0x44, 0x55};
constexpr std::uint32_t kAnswerMagic = 0x55443311;
// Status words written in the 16-byte answer.
constexpr std::uint16_t kAccepted = 0x8000;
constexpr std::uint16_t kRefused = 0x0001;
// Accepted header lengths. 26 covers the code at offset 24, and 88 bounds the nine parameter words
// starting at 28.
constexpr std::size_t kMinHeader = 26;
constexpr std::size_t kMaxHeader = 88;
// Start sampling refuses counts above this.
constexpr std::uint32_t kMaxSamples = 1u << 22;  // what the sensor's memory holds

// Wire codes this meter understands, with the first protocol generation that has each.
struct Supported {
    std::uint16_t code;
    int firstGeneration;
};
// A code is supported once CommandColumn of the protocol version reaches its generation. For
// example, 0x6000 needs generation 4 or later.
constexpr Supported kSupported[] = {
    {0x0101, 0}, {0x0102, 0}, {0x0002, 0}, {0x0003, 0}, {0x0005, 0}, {0x0006, 0}, {0x1001, 0},
    {0x1002, 0}, {0x1003, 0}, {0x1004, 0}, {0x4000, 0}, {0x4002, 0}, {0x4010, 0}, {0x4011, 0},
    {0x4013, 0}, {0x4014, 0}, {0x5002, 3}, {0x1007, 3}, {0x6000, 4}, {0x6001, 4}, {0x5010, 4},
    {0x0014, 4}, {0x1008, 4}, {0x0020, 6}, {0x0022, 6}, {0x0024, 6}, {0x6020, 6},
};

// The only request whose data flows from host to meter; its bytes follow the header.
constexpr std::uint16_t kFileSelect = 0x4002;

// How long the meter works on each long command, before the time scale.
constexpr std::chrono::duration<double> kDarkCalTime{0.5};
constexpr std::chrono::duration<double> kBurstTime{0.05};
constexpr std::chrono::duration<double> kFileOpenTime{0.01};

// Key under which the configured fixture file is stored at construction.
constexpr std::string_view kFixturePath = "/SYS1/RG874_Info.CFG";

// A zero-filled reply body of the given size.
std::vector<std::uint8_t> Block(std::size_t size) { return std::vector<std::uint8_t>(size, 0); }

}  // namespace

// For example, 1500.7 gives 1024 and 12.9 gives 12.
int SimulatedMeterConfig::SpectrumPoints() const {
    // NaN and anything below one point: none.
    return spectralPoints >= 1.0f ? static_cast<int>(std::min(spectralPoints, 1024.0f)) : 0;
}

// Without a configured spectrum, the default lamp is sampled at the configured start wavelength
// for SpectrumPoints values.
SimulatedMeter::SimulatedMeter(SimulatedMeterConfig config, DeviceClock& clock)
    : config_(std::move(config)), clock_(clock), pluggedAt_(clock.Now()), noise_(config_.light.noiseSeed) {
    if (config_.spectrum.empty()) config_.spectrum = DefaultLampSpectrum(config_.wavelengthStartNm, config_.SpectrumPoints());
    if (config_.fixtureFile)
        files_[std::string(kFixturePath)] = std::vector<std::uint8_t>(config_.fixtureFile->begin(), config_.fixtureFile->end());
}

// Reports the timed unplug without recording it; CountTransfer is where plugged_ is actually
// cleared.
bool SimulatedMeter::plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_ && !(config_.unplugAfter && clock_.Now() - pluggedAt_ >= *config_.unplugAfter);
}

void SimulatedMeter::Unplug() {
    std::lock_guard lock(mutex_);
    plugged_ = false;
}

void SimulatedMeter::SetFaults(const MeterFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

// Reseeding makes the same seed give the same noise sequence again.
void SimulatedMeter::SetLight(const LightSource& light) {
    std::lock_guard lock(mutex_);
    config_.light = light;
    noise_.seed(light.noiseSeed);
}

std::vector<std::uint16_t> SimulatedMeter::ReceivedCodes() const {
    std::lock_guard lock(mutex_);
    return receivedCodes_;
}

bool SimulatedMeter::shutterOpen() const {
    std::lock_guard lock(mutex_);
    return shutterOpen_;
}

// Called under mutex_ for every transfer in either direction. A negative counter means off. An
// unplug counter of 0 unplugs for good, while a failure counter of 0 fails exactly one transfer
// and then switches off. For example, failingTransferAfter 2 lets two transfers pass, fails the
// third and passes every later one.
bool SimulatedMeter::CountTransfer() {
    if (config_.unplugAfter && clock_.Now() - pluggedAt_ >= *config_.unplugAfter) plugged_ = false;
    if (!plugged_) return false;
    if (faults_.unplugAfterTransfers == 0) {
        plugged_ = false;
        return false;
    }
    if (faults_.unplugAfterTransfers > 0) --faults_.unplugAfterTransfers;
    if (faults_.failingTransferAfter == 0) {
        faults_.failingTransferAfter = -1;
        return false;
    }
    if (faults_.failingTransferAfter > 0) --faults_.failingTransferAfter;
    return true;
}

bool SimulatedMeter::Receive(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    if (!CountTransfer()) return false;
    inbound_.insert(inbound_.end(), bytes.begin(), bytes.end());
    ParseRequests();
    return true;
}

SimulatedMeter::Sent SimulatedMeter::Send(std::span<std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    if (!CountTransfer()) return Sent::Failed;
    // Nothing is taken when fewer bytes are waiting than asked for.
    if (outbound_.size() < bytes.size()) return Sent::TooFew;
    std::copy_n(outbound_.begin(), bytes.size(), bytes.begin());
    outbound_.erase(outbound_.begin(), outbound_.begin() + static_cast<std::ptrdiff_t>(bytes.size()));
    return Sent::All;
}

void SimulatedMeter::ParseRequests() {
    for (;;) {
        // A file-select header was parsed earlier; its data bytes are collected here once all of
        // them have arrived.
        if (awaitingData_) {
            const std::size_t length = awaitingData_->dataLength;
            if (inbound_.size() < length) return;
            const Request request = *awaitingData_;
            awaitingData_.reset();
            const std::vector<std::uint8_t> written(inbound_.begin(), inbound_.begin() + static_cast<std::ptrdiff_t>(length));
            inbound_.erase(inbound_.begin(), inbound_.begin() + static_cast<std::ptrdiff_t>(length));
            Handle(request, written);
            continue;
        }
        // Bytes of a broken request are skipped up to the next request magic.
        const auto start = std::search(inbound_.begin(), inbound_.end(), kRequestMagicBytes.begin(), kRequestMagicBytes.end());
        // Without a magic in view, the last three bytes are kept, since they may be the start of a
        // magic that the next write completes.
        const auto keep = std::min<std::ptrdiff_t>(3, inbound_.end() - inbound_.begin());
        inbound_.erase(inbound_.begin(), start == inbound_.end() ? inbound_.end() - keep : start);
        // 24 bytes are enough to read the header length at offset 16.
        if (inbound_.size() < 24) return;
        const auto header = std::span<const std::uint8_t>(inbound_);
        const std::uint32_t headerLength = GetU32(header, 16);
        if (headerLength < kMinHeader || headerLength > kMaxHeader) {
            // Dropping one byte makes the next search look past this false magic.
            inbound_.erase(inbound_.begin());
            continue;
        }
        if (inbound_.size() < headerLength) return;
        // The request's three fields are taken from the words at offsets 4 and 8 and the code at
        // 24.
        Request request{GetU32(header, 4), GetU32(header, 8), GetU16(header, 24), {}};
        // Only parameter words lying wholly inside the header are read; the rest stay zero.
        for (std::size_t i = 0; i < 9 && 28 + 4 * i + 4 <= headerLength; ++i) request.parameters[i] = GetU32(header, 28 + 4 * i);
        inbound_.erase(inbound_.begin(), inbound_.begin() + headerLength);
        outbound_.clear();  // a new request discards an answer the host never collected
        // A file select with data waits for those bytes; every other request is handled at once.
        if (request.code == kFileSelect && request.dataLength > 0)
            awaitingData_ = request;
        else
            Handle(request, {});
    }
}

bool SimulatedMeter::Supports(std::uint16_t code) const {
    const int generation = CommandColumn(config_.protocolVersion);
    return std::any_of(std::begin(kSupported), std::end(kSupported),
                       [&](const Supported& s) { return s.code == code && generation >= s.firstGeneration; });
}

// Every code is recorded, including those a silent meter never answers.
void SimulatedMeter::Handle(const Request& request, std::span<const std::uint8_t> written) {
    receivedCodes_.push_back(request.code);
    if (faults_.silent) return;
    std::vector<std::uint8_t> data;
    const bool accepted = Supports(request.code) && Execute(request, written, data);
    // For codes other than file select, the reply body is padded or cut to exactly the length the
    // host announced and queued before the 16-byte answer. It is sent even when the request was
    // refused.
    if (request.code != kFileSelect && request.dataLength > 0) {
        data.resize(request.dataLength, 0);
        outbound_.insert(outbound_.end(), data.begin(), data.end());
    }
    Answer(request, accepted);
}

void SimulatedMeter::Answer(const Request& request, bool accepted) {
    std::array<std::uint8_t, 16> answer{};
    std::uint32_t magic = kAnswerMagic;
    std::uint32_t sequence = request.sequence;
    std::uint16_t status = accepted ? kAccepted : kRefused;
    // With no fault code set, the answer fault hits every request; otherwise it hits only the
    // named code.
    if (!faults_.answerFaultCode || *faults_.answerFaultCode == request.code) {
        switch (faults_.answer) {
            case MeterFaults::Answer::WrongMagic: magic ^= 0xFF; break;
            case MeterFaults::Answer::WrongSequence: sequence += 1; break;
            case MeterFaults::Answer::BadStatus: status = kRefused; break;
            case MeterFaults::Answer::Good: break;
        }
    }
    PutU32(answer, 0, magic);
    PutU32(answer, 4, sequence);
    PutU16(answer, 12, status);
    outbound_.insert(outbound_.end(), answer.begin(), answer.end());
}

void SimulatedMeter::StartWork(std::chrono::duration<double> meterTime) {
    busyUntil_ = clock_.Now() + std::chrono::duration_cast<std::chrono::nanoseconds>(meterTime * config_.timeScale);
}

bool SimulatedMeter::Busy() { return faults_.staysBusy || clock_.Now() < busyUntil_; }

// All samples are computed when sampling starts, sample i at clock time plus i / rate seconds. A
// fitted, closed shutter gives the dark level alone, without noise.
void SimulatedMeter::Sample(std::uint32_t rate, std::uint32_t count, int range) {
    const GainRange& g = config_.ranges[static_cast<std::size_t>(range)];
    const bool dark = config_.shutterFitted && !shutterOpen_;
    const double start = std::chrono::duration<double>(clock_.Now()).count();
    std::normal_distribution<double> noise(0.0, config_.light.noiseRmsVolts);
    // code = round((light × scale + dark level) × 65536 / 5), clipped to the 16-bit range.
    constexpr double kCodesPerVolt = 65536.0 / 5.0;
    const double gain = g.scale * kCodesPerVolt;
    // The 0.5 makes the truncation below round to nearest. For example, with scale 1 and a dark
    // level of 0, 1 V gives 13107.2 + 0.5 = 13107.7, so code 13107.
    const double offset = g.darkVolts * kCodesPerVolt + 0.5;
    samples_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        double light = dark ? 0.0 : config_.light.VoltsAt(start + static_cast<double>(i) / rate);
        if (!dark && config_.light.noiseRmsVolts > 0.0) light += noise(noise_);
        const double code = light * gain + offset;
        // Codes are clipped to 0 to 65535 before the cast, so out-of-range light cannot wrap.
        samples_[i] = code <= 0.0 ? 0 : code >= 65535.0 ? 65535 : static_cast<std::uint16_t>(code);
    }
}

std::vector<std::uint8_t> SimulatedMeter::DeviceInformation() const {
    auto b = Block(80);
    PutF32(b, 4, config_.spectralPoints);
    PutF32(b, 8, config_.wavelengthStartNm);
    PutF32(b, 12, config_.wavelengthEndNm);
    PutU16(b, 20, config_.modelCode);
    // Hardware and firmware bytes go out in reverse of their order in the config.
    b[22] = config_.hardware[1];
    b[23] = config_.hardware[0];
    b[28] = config_.firmware[3];
    b[29] = config_.firmware[2];
    b[30] = config_.firmware[1];
    b[31] = config_.firmware[0];
    PutU16(b, 36, config_.hardwareLetters[0]);
    PutU16(b, 38, config_.hardwareLetters[1]);
    // At most 19 serial bytes fill offsets 40 to 58, so byte 59 stays zero.
    const std::size_t length = std::min<std::size_t>(config_.meterSerial.size(), 19);
    std::copy_n(config_.meterSerial.begin(), length, b.begin() + 40);
    return b;
}

// Returning false refuses the request. Any reply body in `data` is still padded to the announced
// length by Handle. Results mostly start at offset 4.
bool SimulatedMeter::Execute(const Request& r, std::span<const std::uint8_t> written, std::vector<std::uint8_t>& data) {
    const auto& p = r.parameters;
    const auto file = files_.find(selectedFile_);
    switch (r.code) {
        case 0x0101: {  // ping
            data = Block(8);
            // The first failingPings pings answer "not ready" (0), each one using up one of them.
            const bool ready = faults_.failingPings <= 0;
            if (!ready) --faults_.failingPings;
            PutU32(data, 4, ready ? 1 : 0);
            return true;
        }
        case 0x0102:  // protocol version
            data = Block(8);
            PutU16(data, 4, config_.protocolVersion);
            return true;
        case 0x0002: data = DeviceInformation(); return true;
        case 0x0003: {  // spectrum: as many values as asked for
            // The body is as long as the host asked for, at least the 16-byte head. Points beyond
            // the configured spectrum read 0.
            data = Block(std::max<std::size_t>(r.dataLength, 16));
            PutU32(data, 4, 100);
            PutF32(data, 8, config_.spectrumScale);
            PutU32(data, 12, 1);
            for (std::size_t i = 0; 16 + 4 * i + 4 <= data.size(); ++i)
                PutF32(data, 16 + 4 * i, i < config_.spectrum.size() ? config_.spectrum[i] : 0.0f);
            return true;
        }
        case 0x0005:  // configuration
            data = Block(44);
            PutU32(data, 4, config_.configKind);
            PutU32(data, 32, config_.pixelCount);
            return true;
        case 0x0006:  // raw pixels
            data = Block(std::max<std::size_t>(r.dataLength, 4));
            // Pixels follow a fixed pattern between 1000 and 3999.
            for (std::size_t i = 0; 4 + 2 * i + 2 <= data.size(); ++i)
                PutU16(data, 4 + 2 * i, static_cast<std::uint16_t>(1000 + (i * 37) % 3000));
            return true;
        case 0x1001: return true;  // short measure: done when answered
        // The first parameter is the meter's working time in milliseconds, before the time scale.
        case 0x1007: StartWork(std::chrono::milliseconds(p[0])); return true;
        case 0x1002:
        case 0x1004: StartWork(kDarkCalTime); return true;
        case 0x1003:  // status
            data = Block(12);
            PutU32(data, 4, Busy() ? 1 : 0);
            return true;
        case 0x4000:
            data = Block(8);
            PutU32(data, 4, config_.fileChunkSize);
            return true;
        case kFileSelect: {
            if (written.size() < 4) return false;
            selectedFile_.clear();
            // The path is read as 16-bit characters from offset 4 up to the first zero or the end
            // of the data, each kept as one byte.
            for (std::size_t at = 4; at + 1 < written.size() && GetU16(written, at) != 0; at += 2)
                selectedFile_.push_back(static_cast<char>(GetU16(written, at)));
            return true;
        }
        case 0x4010:  // file information
            data = Block(12);
            PutU32(data, 4, file != files_.end() ? 1 : 0);
            PutU32(data, 8, file != files_.end() ? static_cast<std::uint32_t>(file->second.size()) : 0);
            return true;
        case 0x4011:  // open a transfer from the meter
            // Opening needs a selected file that exists and a first parameter of 1; the read
            // position restarts at 0.
            if (file == files_.end() || p[0] != 1) return false;
            filePosition_ = 0;
            StartWork(kFileOpenTime);
            return true;
        case 0x4013: {  // one chunk
            if (file == files_.end()) return false;
            data = Block(r.dataLength);
            // Bytes past the file's end stay zero. The position still advances by the full chunk,
            // and the min keeps a position past the end from underflowing.
            const std::size_t available = file->second.size() - std::min(filePosition_, file->second.size());
            const std::size_t n = std::min<std::size_t>(r.dataLength, available);
            std::copy_n(file->second.begin() + static_cast<std::ptrdiff_t>(filePosition_), n, data.begin());
            filePosition_ += r.dataLength;
            return true;
        }
        case 0x4014: return true;
        case 0x5002: {  // register
            data = Block(32);
            // An unknown register reads 0 at offset 8.
            const auto reg = config_.registers.find(static_cast<std::uint8_t>(p[0]));
            data[8] = reg != config_.registers.end() ? reg->second : 0;
            return true;
        }
        case 0x5010: shutterOpen_ = p[0] != 0; return true;
        case 0x0014:  // gains
            data = Block(52);
            for (std::size_t i = 0; i < 4; ++i) PutF32(data, 4 + 4 * i, config_.gainsXyzl[i]);
            return true;
        case 0x0020: {  // correction matrix
            // Only the configured matrix id is answered. The name takes at most 31 bytes, so byte
            // 39 stays zero ahead of the nine values at offset 40.
            if (p[0] != config_.matrixId) return false;
            data = Block(168);
            std::copy_n(config_.matrixName.begin(), std::min<std::size_t>(config_.matrixName.size(), 31), data.begin() + 8);
            for (std::size_t i = 0; i < 9; ++i) wire::PutSplitF64(data, 40 + 8 * i, config_.matrix[i]);
            return true;
        }
        case 0x0022:
            data = Block(8);
            PutU32(data, 4, config_.matrixId);
            return true;
        case 0x0024:
            data = Block(8);
            PutU32(data, 4, config_.darkCalForm);
            return true;
        case 0x6000: {  // start sampling
            const std::uint32_t rate = p[0], count = p[1], range = p[2];
            // Count and range are checked before any sample is made.
            if (rate == 0 || count == 0 || count > kMaxSamples || range > 3) return false;
            Sample(rate, count, static_cast<int>(range));
            // Busy for count / rate seconds of meter time. For example, 10000 samples at 1000 Hz
            // is 10 s before the time scale.
            StartWork(std::chrono::duration<double>(static_cast<double>(count) / rate));
            return true;
        }
        case 0x6001: {  // read the samples
            data = Block(r.dataLength);
            // Unlike the other replies, the samples start at offset 0, two bytes each; a short
            // body truncates them.
            const std::size_t n = std::min<std::size_t>(samples_.size(), r.dataLength / 2);
            for (std::size_t i = 0; i < n; ++i) PutU16(data, 2 * i, samples_[i]);
            return true;
        }
        case 0x1008:
        case 0x6020: StartWork(kBurstTime); return true;
        default: return false;
    }
}

}  // namespace quavix
