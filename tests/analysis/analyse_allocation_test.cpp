// Counts heap allocations to show that an analysis pass allocates nothing: everything it needs
// exists from the analyser's creation.
#include "analysis/flicker_analyser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace quavix {
namespace {

TEST(Analyse, AllocatesNothing) {
    auto a = CreateAnalyser(16384, 32768, 100, 1000);
    ASSERT_TRUE(a);
    for (std::size_t i = 0; i < a->volts().size(); ++i) a->volts()[i] = 1.0f + 0.1f * static_cast<float>(i % 300);
    const long before = allocations.load();
    a->Analyse(true);
    a->Analyse(false);
    EXPECT_EQ(allocations.load(), before);
}

}  // namespace
}  // namespace quavix
