/// @brief Counts the heap allocations of a test program, to show that a pass allocates nothing.
/// The program links support/counting_allocator.cpp, which replaces the global operator new and,
/// where no sanitizer has replaced it already, the C allocator that libraries such as FFTW use.
#pragma once

namespace quavix::testing {

/// Allocations made since the program started. A C++ allocation may count twice (new, then
/// malloc): compare counts, never expect a number.
long AllocationCount();

}  // namespace quavix::testing
