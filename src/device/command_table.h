/// @brief Logical meter commands and their wire codes per protocol generation.
#pragma once

#include <cstdint>

namespace quavix {

/// Rows of the translation table: the logical commands the program sends.
enum CommandRow : int {
    CMD_DEVICE_INFO = 0,
    CMD_READ_SPECTRUM = 1,
    CMD_READ_CONFIG = 3,
    CMD_READ_PIXELS = 4,
    CMD_MEASURE_SHORT = 10,
    CMD_DARK_CAL_A = 11,
    CMD_STATUS = 12,
    CMD_DARK_CAL_B = 13,
    CMD_FILE_CHUNK_SIZE = 34,
    CMD_FILE_SELECT = 36,
    CMD_FILE_INFO = 38,
    CMD_FILE_OPEN = 39,
    CMD_FILE_DATA = 41,
    CMD_FILE_END = 42,
    CMD_READ_REGISTER = 46,
    CMD_MEASURE = 51,
    CMD_FLICKER_START = 53,
    CMD_FLICKER_READ = 54,
    CMD_SHUTTER = 56,
    CMD_READ_GAINS = 58,
    CMD_READ_MATRIX = 64,
    CMD_MATRIX_ID = 66,
    CMD_DARK_CAL_FORM = 68,
    CMD_MEASURE_BURST = 81,
    CMD_CAPTURE_BURST = 82,
};

inline constexpr int kCommandRows = 89;
inline constexpr int kCommandColumns = 7;
/// Table entry of a command that a protocol generation does not have.
inline constexpr std::uint16_t kNoCommand = 0xFFFF;
/// Outside the table: understood by every generation.
inline constexpr std::uint16_t kPingCode = 0x0101;
inline constexpr std::uint16_t kProtocolVersionCode = 0x0102;

/// Column of a protocol version: 0x0101 → 0 … 0x0106 → 5; 0x0107 and every other value → 6.
int CommandColumn(std::uint16_t protocolVersion);

/// Wire code of a row in a column, kNoCommand when the generation lacks it or the arguments are
/// outside the table.
std::uint16_t WireCode(int row, int column);

}  // namespace quavix
