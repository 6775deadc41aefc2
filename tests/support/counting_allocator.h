/// @brief Counts the heap allocations of a test program, to show that a pass allocates nothing.
/// The program links support/counting_allocator.cpp, which replaces the global operator new.
#pragma once

namespace quavix::testing {

/// Allocations made through operator new since the program started.
long AllocationCount();

}  // namespace quavix::testing
