/// @brief LibusbBridge: enumeration by vendor:product, serial strings, and bulk transfers through libusb.
#include "device/libusb/libusb_bridge.h"

#include <libusb.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <new>
#include <span>

namespace quavix {
namespace {

// Open claims this interface, FindBulkEndpoints searches it and OpenMeter releases it.
constexpr int kInterface = 0;

// Owns one reference taken with libusb_ref_device; dropping it unrefs that device.
struct DeviceUnref {
    void operator()(libusb_device* device) const { libusb_unref_device(device); }
};
using DeviceRef = std::unique_ptr<libusb_device, DeviceUnref>;

// Passing 1 unrefs every listed device. The ones ListMeters keeps survive because each got its own
// extra reference first.
struct DeviceListFree {
    void operator()(libusb_device** list) const { libusb_free_device_list(list, 1); }
};

// Closes the device handle on every early return in Open and GetProductString.
struct HandleClose {
    void operator()(libusb_device_handle* usb) const { libusb_close(usb); }
};
using Handle = std::unique_ptr<libusb_device_handle, HandleClose>;

struct ConfigFree {
    void operator()(libusb_config_descriptor* config) const { libusb_free_config_descriptor(config); }
};

struct BulkEndpoints {
    unsigned char in = 0;
    unsigned char out = 0;
};

// Allocating and locking can throw; no exception leaves the bridge, it becomes a status like any failure.
template <class Body>
int Guarded(Body&& body) noexcept {
    // The body's own status passes through unchanged; only exceptions are turned into libusb
    // codes.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return LIBUSB_ERROR_NO_MEM;
    } catch (...) {
        return LIBUSB_ERROR_OTHER;
    }
}

std::optional<std::uint16_t> ParseHex16(std::string_view text) {
    // More than four digits is refused before parsing, so "00001" fails even though its value
    // fits.
    if (text.empty() || text.size() > 4) return std::nullopt;
    std::uint16_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign and no "0x" prefix. A stop before the end fails, so "1g" or "0x10"
    // give no value.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// The attached meters, in libusb's order.
int ListMeters(libusb_context* context, const std::vector<UsbId>& ids, std::vector<DeviceRef>& meters) {
    libusb_device** raw = nullptr;
    const ssize_t count = libusb_get_device_list(context, &raw);
    // A negative count is a libusb error code and is returned as it is.
    if (count < 0) return static_cast<int>(count);
    const std::unique_ptr<libusb_device*, DeviceListFree> list(raw);
    // Reserved up front so that taking a reference is never followed by a throwing insertion.
    meters.reserve(static_cast<std::size_t>(count));
    for (libusb_device* device : std::span(raw, static_cast<std::size_t>(count))) {
        libusb_device_descriptor descriptor{};
        // Devices whose descriptor cannot be read are skipped.
        if (libusb_get_device_descriptor(device, &descriptor) != 0) continue;
        if (std::ranges::find(ids, UsbId{descriptor.idVendor, descriptor.idProduct}) != ids.end()) {
            meters.emplace_back(libusb_ref_device(device));
        }
    }
    return LIBUSB_SUCCESS;
}

// Enumerates again on every call, so the index is a position among the matching meters right now.
// A meter plugged in or removed between calls shifts the indexes.
int MeterAt(libusb_context* context, const std::vector<UsbId>& ids, std::uint32_t index, DeviceRef& meter) {
    std::vector<DeviceRef> meters;
    if (const int status = ListMeters(context, ids, meters); status != LIBUSB_SUCCESS) return status;
    if (index >= meters.size()) return LIBUSB_ERROR_NOT_FOUND;
    // Only the chosen reference is moved out; the other references are dropped when the vector
    // goes out of scope.
    meter = std::move(meters[index]);
    return LIBUSB_SUCCESS;
}

// First bulk IN and first bulk OUT endpoint of interface 0, first alternate setting, active configuration.
std::optional<BulkEndpoints> FindBulkEndpoints(libusb_device* device) {
    libusb_config_descriptor* raw = nullptr;
    if (libusb_get_active_config_descriptor(device, &raw) != LIBUSB_SUCCESS) return std::nullopt;
    const std::unique_ptr<libusb_config_descriptor, ConfigFree> config(raw);
    for (const libusb_interface& interface : std::span(config->interface, config->bNumInterfaces)) {
        // Skips interfaces that have no alternate setting or whose first setting is not interface
        // 0.
        if (interface.num_altsetting < 1 || interface.altsetting[0].bInterfaceNumber != kInterface) continue;
        const libusb_interface_descriptor& setting = interface.altsetting[0];
        std::optional<unsigned char> in;
        std::optional<unsigned char> out;
        for (const libusb_endpoint_descriptor& endpoint : std::span(setting.endpoint, setting.bNumEndpoints)) {
            if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) continue;
            const bool isIn = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
            std::optional<unsigned char>& slot = isIn ? in : out;
            // The first endpoint found in each direction is kept; later ones are ignored.
            if (!slot) slot = endpoint.bEndpointAddress;
        }
        // Interface 0 without both directions ends the search with no value.
        if (!in || !out) return std::nullopt;
        return BulkEndpoints{*in, *out};
    }
    return std::nullopt;
}

// Bulk transfers until all `size` bytes have moved, since a device may split a block into several
// packets; the time limit covers the whole call. libusb reads a limit of 0 as none, which is
// never passed to it.
int TransferAll(libusb_device_handle* usb, unsigned char endpoint, unsigned char* bytes, std::size_t size,
                std::uint32_t timeoutMs, std::uint32_t& moved) {
    using Clock = std::chrono::steady_clock;
    // moved is reset first, so a rejected call reports 0 bytes.
    moved = 0;
    // moved is 32-bit, so larger sizes are refused up front.
    if (timeoutMs == 0 || size > std::numeric_limits<std::uint32_t>::max()) return LIBUSB_ERROR_INVALID_PARAM;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (moved < size) {
        // Rounding up turns a remainder such as 0.4 ms into 1 ms, never into the 0 that libusb
        // would take as no limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return LIBUSB_ERROR_TIMEOUT;
        const auto limitMs = static_cast<unsigned int>(left);
        // libusb takes an int length, so each transfer is capped at INT_MAX and the loop moves the
        // rest.
        const int chunk = static_cast<int>(std::min<std::size_t>(size - moved, std::numeric_limits<int>::max()));
        int transferred = 0;
        const int status = libusb_bulk_transfer(usb, endpoint, bytes + moved, chunk, &transferred, limitMs);
        // Bytes are counted before the status is checked, so a transfer that fails partway still
        // reports what moved.
        moved += static_cast<std::uint32_t>(transferred);
        if (status != LIBUSB_SUCCESS) return status;
    }
    return LIBUSB_SUCCESS;
}

}  // namespace

// Shared between the map and any running Read or Write. Whichever drops it last runs the
// destructor, which releases the interface in its body before the usb member closes the handle.
struct LibusbBridge::OpenMeter {
    Handle usb;
    BulkEndpoints endpoints;

    OpenMeter(Handle claimed, BulkEndpoints bulk) : usb(std::move(claimed)), endpoints(bulk) {}
    OpenMeter(const OpenMeter&) = delete;
    OpenMeter& operator=(const OpenMeter&) = delete;
    // The destructor body runs before members are destroyed, so the release happens while the
    // handle is still open.
    ~OpenMeter() { libusb_release_interface(usb.get(), kInterface); }
};

std::vector<UsbId> DefaultUsbIds() {
    return {UsbId{0x10C4, 0xEA61}};
}

std::optional<UsbId> ParseUsbId(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Splits at the first colon, so a second colon lands in the product text and fails there. For
    // example, "10c4:ea61" gives {0x10C4, 0xEA61}, while ":ea61" fails on the empty vendor.
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<std::uint16_t> vendor = ParseHex16(text.substr(0, colon));
    const std::optional<std::uint16_t> product = ParseHex16(text.substr(colon + 1));
    if (!vendor || !product) return std::nullopt;
    return UsbId{*vendor, *product};
}

void LibusbBridge::ContextExit::operator()(libusb_context* context) const {
    libusb_exit(context);
}

std::unique_ptr<LibusbBridge> LibusbBridge::Create(std::vector<UsbId> ids) {
    libusb_context* raw = nullptr;
    if (libusb_init(&raw) != LIBUSB_SUCCESS) return nullptr;
    // The context is owned from here on, so libusb_exit runs if allocating the bridge throws.
    Context context(raw);
    try {
        return std::unique_ptr<LibusbBridge>(new LibusbBridge(std::move(context), std::move(ids)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

LibusbBridge::LibusbBridge(Context context, std::vector<UsbId> ids)
    : context_(std::move(context)), ids_(std::move(ids)) {}

LibusbBridge::~LibusbBridge() = default;

int LibusbBridge::GetNumDevices(std::uint32_t& count) {
    // count is zeroed before enumeration, so a failure reports no meters.
    count = 0;
    return Guarded([&]() -> int {
        std::vector<DeviceRef> meters;
        const int status = ListMeters(context_.get(), ids_, meters);
        count = static_cast<std::uint32_t>(meters.size());
        return status;
    });
}

int LibusbBridge::GetProductString(std::uint32_t index, std::span<char, kProductStringSize> buffer,
                                   std::uint32_t option) {
    // The buffer is emptied first, so every failure leaves an empty string.
    buffer[0] = '\0';
    if (option != kSerialString) return LIBUSB_ERROR_NOT_SUPPORTED;
    return Guarded([&]() -> int {
        DeviceRef meter;
        if (const int status = MeterAt(context_.get(), ids_, index, meter); status != LIBUSB_SUCCESS) return status;
        libusb_device_descriptor descriptor{};
        // The status is ignored. The zeroed descriptor then reads as having no serial string.
        libusb_get_device_descriptor(meter.get(), &descriptor);
        if (descriptor.iSerialNumber == 0) return LIBUSB_ERROR_NOT_FOUND;

        // A meter this bridge already has open is queried through its existing handle. Otherwise a
        // brief handle is opened and closed on return.
        const std::shared_ptr<OpenMeter> open = Opened(meter.get());
        Handle brief;
        if (!open) {
            libusb_device_handle* raw = nullptr;
            if (const int status = libusb_open(meter.get(), &raw); status != LIBUSB_SUCCESS) return status;
            brief.reset(raw);
        }
        libusb_device_handle* usb = open ? open->usb.get() : brief.get();
        const int length = libusb_get_string_descriptor_ascii(
            usb, descriptor.iSerialNumber, reinterpret_cast<unsigned char*>(buffer.data()),
            static_cast<int>(buffer.size()));
        if (length < 0) return length;
        // The end is clamped to the last byte, so a string that fills the whole buffer loses its
        // final character to the terminator.
        buffer[std::min<std::size_t>(static_cast<std::size_t>(length), buffer.size() - 1)] = '\0';
        return LIBUSB_SUCCESS;
    });
}

int LibusbBridge::Open(std::uint32_t index, BridgeHandle& handle) {
    return Guarded([&]() -> int {
        DeviceRef meter;
        if (const int status = MeterAt(context_.get(), ids_, index, meter); status != LIBUSB_SUCCESS) return status;
        // Endpoints are checked before opening, so a meter that lacks them is never opened or
        // claimed.
        const std::optional<BulkEndpoints> endpoints = FindBulkEndpoints(meter.get());
        if (!endpoints) return LIBUSB_ERROR_NOT_FOUND;

        libusb_device_handle* raw = nullptr;
        if (const int status = libusb_open(meter.get(), &raw); status != LIBUSB_SUCCESS) return status;
        Handle usb(raw);
        // Not supported where no kernel drivers bind to USB interfaces; claiming works there all the same.
        libusb_set_auto_detach_kernel_driver(usb.get(), 1);
        if (const int status = libusb_claim_interface(usb.get(), kInterface); status != LIBUSB_SUCCESS) return status;
        auto opened = std::make_shared<OpenMeter>(std::move(usb), *endpoints);

        const std::lock_guard lock(openMutex_);
        while (nextHandle_ == 0 || open_.contains(nextHandle_)) ++nextHandle_;
        open_.emplace(nextHandle_, std::move(opened));
        handle = nextHandle_++;
        return LIBUSB_SUCCESS;
    });
}

int LibusbBridge::Close(BridgeHandle handle) {
    return Guarded([&]() -> int {
        std::shared_ptr<OpenMeter> closing;
        {
            const std::lock_guard lock(openMutex_);
            // extract removes the entry under the lock and hands its shared pointer out. The last
            // reference is dropped at the end of the lambda, after the lock is released.
            auto node = open_.extract(handle);
            if (node.empty()) return LIBUSB_ERROR_INVALID_PARAM;
            closing = std::move(node.mapped());
        }
        // Released and closed here, outside the lock, unless a transfer on it still runs.
        return LIBUSB_SUCCESS;
    });
}

int LibusbBridge::Read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint32_t& bytesRead,
                       std::uint32_t timeoutMs) {
    bytesRead = 0;
    return Guarded([&]() -> int {
        // The copy keeps the meter alive for the transfer, even if Close runs meanwhile.
        const std::shared_ptr<OpenMeter> meter = Opened(handle);
        if (!meter) return LIBUSB_ERROR_INVALID_PARAM;
        return TransferAll(meter->usb.get(), meter->endpoints.in, buffer.data(), buffer.size(), timeoutMs,
                           bytesRead);
    });
}

int LibusbBridge::Write(BridgeHandle handle, std::span<const std::uint8_t> data, std::uint32_t& bytesWritten,
                        std::uint32_t timeoutMs) {
    bytesWritten = 0;
    return Guarded([&]() -> int {
        const std::shared_ptr<OpenMeter> meter = Opened(handle);
        if (!meter) return LIBUSB_ERROR_INVALID_PARAM;
        // libusb takes one buffer type for both directions and only reads from an OUT buffer.
        auto* bytes = const_cast<std::uint8_t*>(data.data());
        return TransferAll(meter->usb.get(), meter->endpoints.out, bytes, data.size(), timeoutMs, bytesWritten);
    });
}

// Returns a shared copy taken under the lock, or null for an unknown handle.
std::shared_ptr<LibusbBridge::OpenMeter> LibusbBridge::Opened(BridgeHandle handle) {
    const std::lock_guard lock(openMutex_);
    const auto found = open_.find(handle);
    return found == open_.end() ? nullptr : found->second;
}

std::shared_ptr<LibusbBridge::OpenMeter> LibusbBridge::Opened(const libusb_device* device) {
    const std::lock_guard lock(openMutex_);
    // A linear search comparing each open handle's device pointer with the given one.
    const auto found = std::ranges::find_if(
        open_, [device](const auto& entry) { return libusb_get_device(entry.second->usb.get()) == device; });
    return found == open_.end() ? nullptr : found->second;
}

}  // namespace quavix
