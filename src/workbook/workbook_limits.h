/// @brief Every bound the readers put on outside input, in one place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quavix {

// The longest PstLM data file is about 20 MB of text; its XML workbook unpacks to about 200 MB.
// The bounds leave room for that and keep a hostile file from taking more than about 1 GB.
inline constexpr std::uint64_t kMaxDataFileBytes = 256u << 20;      ///< a file of any kind
inline constexpr std::size_t kMaxConvertedTextBytes = 256u << 20;  ///< the text a workbook becomes
inline constexpr std::uint64_t kMaxWorksheetXmlBytes = 1u << 30;    ///< streamed, never held whole
inline constexpr std::uint64_t kMaxSharedStringsXmlBytes = 64u << 20;  ///< streamed
inline constexpr std::uint64_t kMaxSmallXmlBytes = 16u << 20;       ///< workbook and relationships, parsed whole
inline constexpr std::size_t kMaxXmlTokenBytes = 4u << 20;          ///< one tag or one text run

// libfreexl believes the counts in a binary workbook: a damaged one can make it read past its
// buffers or ask for gigabytes. It reads in a child process with this much memory and time.
inline constexpr std::uint64_t kMaxXlsReaderBytes = 512u << 20;
inline constexpr int kMaxXlsReaderSeconds = 30;

// A worksheet's own size: the largest a spreadsheet program has (XFD1048576).
inline constexpr std::uint32_t kMaxSheetRows = 1u << 20;
inline constexpr std::uint32_t kMaxSheetColumns = 1u << 14;

}  // namespace quavix
