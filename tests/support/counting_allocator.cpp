/// @brief Counts the heap allocations of a test program: every form of the global operator new and
/// of the C allocator.
#include "support/counting_allocator.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace {
// One counter shared by every replacement below; it is atomic because any thread may allocate, and
// it only ever grows, since no delete lowers it.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    // A zero-size request asks malloc for one byte so that new still returns a usable pointer;
    // where the C allocator below is also replaced, this malloc call counts a second time.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The array forms forward to the single forms, so each array allocation is counted there exactly
// once.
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
// These glibc entry points reach the real allocator directly, so the replacements below can count
// without calling themselves again.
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
    // The alignment must be a power of two and a multiple of the pointer size: on a 64-bit system
    // 24 passes 24 % 8 == 0 but fails 24 & 23 == 16, giving EINVAL; the counter has already risen
    // by then.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    *p = __libc_memalign(alignment, size);
    return *p ? 0 : ENOMEM;
}
}
#endif

namespace quavix::testing {

long AllocationCount() { return allocations.load(); }

}  // namespace quavix::testing
