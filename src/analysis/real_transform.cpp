/// @brief FFTW's single-precision transform of a real block of fixed length, with its buffers.
#include "analysis/real_transform.h"

#include <fftw3.h>

#include <cstring>
#include <mutex>
#include <new>

namespace quavix {

namespace {

// FFTW's planner keeps global state: planning, destroying plans and its allocator may run on one
// thread at a time. Analysers are created on capture workers, the PstLM worker and the window's
// thread alike, so every call but the transform itself takes this lock.
std::mutex plannerMutex;

}  // namespace

std::unique_ptr<RealTransform> CreateRealTransform(std::uint32_t size) {
    if (size < 2) return nullptr;
    std::unique_ptr<RealTransform> t(new (std::nothrow) RealTransform);
    if (!t) return nullptr;
    t->size_ = size;
    const std::lock_guard lock(plannerMutex);
    t->input_ = fftwf_alloc_real(size);
    t->output_ = reinterpret_cast<float*>(fftwf_alloc_complex(size / 2 + 1));
    if (!t->input_ || !t->output_) return nullptr;
    // FFTW_ESTIMATE plans from operation counts at once; measuring takes seconds for the PstLM
    // block and gives no faster plan. The input is kept, so Transform can read a caller's block.
    t->plan_ = fftwf_plan_dft_r2c_1d(static_cast<int>(size), t->input_, reinterpret_cast<fftwf_complex*>(t->output_),
                                     FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
    if (!t->plan_) return nullptr;
    t->inputAlignment_ = fftwf_alignment_of(t->input_);
    return t;
}

RealTransform::~RealTransform() {
    const std::lock_guard lock(plannerMutex);
    if (plan_) fftwf_destroy_plan(plan_);
    fftwf_free(output_);
    fftwf_free(input_);
}

std::span<const float> RealTransform::Transform(std::span<const float> signal) {
    // The plan's SIMD code assumes the alignment of the buffer it was made for: a block aligned
    // the same way is read where it is, any other is copied into that buffer first. (Alignment is
    // arithmetic on the address and needs no lock.)
    const float* in = signal.data();
    if (fftwf_alignment_of(const_cast<float*>(in)) != inputAlignment_) {
        std::memcpy(input_, in, size_ * sizeof(float));
        in = input_;
    }
    fftwf_execute_dft_r2c(plan_, const_cast<float*>(in), reinterpret_cast<fftwf_complex*>(output_));
    return {output_, 2 * (size_ / 2 + 1)};
}

}  // namespace quavix
