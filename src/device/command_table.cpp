/// @brief Logical meter commands and their wire codes per protocol generation.
#include "device/command_table.h"

#include <array>

namespace quavix {

namespace {

// Every command the program uses, with the first protocol generation (column) that has it; all
// later generations keep the same code. Rows not listed are 0xFFFF in every column.
//
//   row                  code    columns        row                  code    columns
//   CMD_DEVICE_INFO      0x0002  0-6            CMD_READ_REGISTER    0x5002  3-6
//   CMD_READ_SPECTRUM    0x0003  0-6            CMD_MEASURE          0x1007  3-6
//   CMD_READ_CONFIG      0x0005  0-6            (row 52)             0x1006  3-6
//   CMD_READ_PIXELS      0x0006  0-6            CMD_FLICKER_START    0x6000  4-6
//   CMD_MEASURE_SHORT    0x1001  0-6            CMD_FLICKER_READ     0x6001  4-6
//   CMD_DARK_CAL_A       0x1002  0-6            (row 55)             0x1008  4-6
//   CMD_STATUS           0x1003  0-6            CMD_SHUTTER          0x5010  4-6
//   CMD_DARK_CAL_B       0x1004  0-6            CMD_READ_GAINS       0x0014  4-6
//   CMD_FILE_CHUNK_SIZE  0x4000  0-6            CMD_READ_MATRIX      0x0020  6
//   CMD_FILE_SELECT      0x4002  0-6            CMD_MATRIX_ID        0x0022  6
//   CMD_FILE_INFO        0x4010  0-6            CMD_DARK_CAL_FORM    0x0024  6
//   CMD_FILE_OPEN        0x4011  0-6            CMD_MEASURE_BURST    0x1008  6
//   CMD_FILE_DATA        0x4013  0-6            CMD_CAPTURE_BURST    0x6020  6
//   CMD_FILE_END         0x4014  0-6
struct Entry {
    int row;
    std::uint16_t code;
    int firstColumn;
};

constexpr Entry kEntries[] = {
    {CMD_DEVICE_INFO, 0x0002, 0},     {CMD_READ_SPECTRUM, 0x0003, 0}, {CMD_READ_CONFIG, 0x0005, 0},
    {CMD_READ_PIXELS, 0x0006, 0},     {CMD_MEASURE_SHORT, 0x1001, 0}, {CMD_DARK_CAL_A, 0x1002, 0},
    {CMD_STATUS, 0x1003, 0},          {CMD_DARK_CAL_B, 0x1004, 0},    {CMD_FILE_CHUNK_SIZE, 0x4000, 0},
    {CMD_FILE_SELECT, 0x4002, 0},     {CMD_FILE_INFO, 0x4010, 0},     {CMD_FILE_OPEN, 0x4011, 0},
    {CMD_FILE_DATA, 0x4013, 0},       {CMD_FILE_END, 0x4014, 0},      {CMD_READ_REGISTER, 0x5002, 3},
    {CMD_MEASURE, 0x1007, 3},         {52, 0x1006, 3},                {CMD_FLICKER_START, 0x6000, 4},
    {CMD_FLICKER_READ, 0x6001, 4},    {55, 0x1008, 4},                {CMD_SHUTTER, 0x5010, 4},
    {CMD_READ_GAINS, 0x0014, 4},      {CMD_READ_MATRIX, 0x0020, 6},   {CMD_MATRIX_ID, 0x0022, 6},
    {CMD_DARK_CAL_FORM, 0x0024, 6},   {CMD_MEASURE_BURST, 0x1008, 6}, {CMD_CAPTURE_BURST, 0x6020, 6},
};

using Table = std::array<std::array<std::uint16_t, kCommandColumns>, kCommandRows>;

constexpr Table BuildTable() {
    Table table{};
    for (auto& row : table) row.fill(kNoCommand);
    for (const Entry& e : kEntries)
        for (int column = e.firstColumn; column < kCommandColumns; ++column) table[e.row][column] = e.code;
    return table;
}

constexpr Table kTable = BuildTable();

}  // namespace

int CommandColumn(std::uint16_t protocolVersion) {
    if (protocolVersion >= 0x0101 && protocolVersion <= 0x0106) return protocolVersion - 0x0101;
    return 6;
}

std::uint16_t WireCode(int row, int column) {
    if (row < 0 || row >= kCommandRows || column < 0 || column >= kCommandColumns) return kNoCommand;
    return kTable[row][column];
}

}  // namespace quavix
