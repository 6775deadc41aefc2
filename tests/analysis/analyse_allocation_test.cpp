// Counts heap allocations to show that an analysis pass allocates nothing: everything it needs
// exists from the analyser's creation. C libraries such as FFTW allocate through malloc, not new,
// so the C allocator is counted too where no sanitizer has replaced it; a C++ allocation is then
// counted twice, which the tests never mind: they compare counts.
#include "analysis/flicker_analyser.h"
#include "analysis/pstlm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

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
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZER_OWNS_MALLOC
#elif defined(__has_feature)  // clang names its sanitizers only this way
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZER_OWNS_MALLOC
#endif
#endif
#ifndef SANITIZER_OWNS_MALLOC
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
    ++allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    ++allocations;
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {  // FFTW's
    ++allocations;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** p, std::size_t alignment, std::size_t size) {
    ++allocations;
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    *p = __libc_memalign(alignment, size);
    return *p ? 0 : ENOMEM;
}
}
#endif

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

// PstLM takes its working memory in a few pieces before it starts, whatever the record's length, at
// the binding rate and at a designed one; nothing is allocated as the blocks go through the chain.
TEST(ComputePstLM, AllocatesTheSameWhateverTheLength) {
    for (std::uint32_t fs : {kPstRate, 8192u}) {
        const std::vector<float> shorter(21 * fs, 1.0f), longer(42 * fs, 1.0f);
        ASSERT_TRUE(ComputePstLM(shorter, fs));  // the binding set is built on first use
        const long before = allocations.load();
        ASSERT_TRUE(ComputePstLM(shorter, fs));
        const long forShorter = allocations.load() - before;
        ASSERT_TRUE(ComputePstLM(longer, fs));
        EXPECT_EQ(allocations.load() - before - forShorter, forShorter) << fs;
    }
}

}  // namespace
}  // namespace quavix
