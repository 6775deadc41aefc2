/// @brief FFTW's single-precision transform of a real block of fixed length, with its buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct fftwf_plan_s;

namespace quavix {

/// The discrete Fourier transform X[0…M/2] of M real samples, unscaled (X[0] is their sum),
/// planned once when the object is created. Transform allocates nothing; transforms of distinct
/// objects may run on different threads at once.
class RealTransform {
public:
    ~RealTransform();
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;

    std::uint32_t size() const { return size_; }
    /// Transforms signal[0…M-1] (signal holds at least M samples) and returns the M/2+1 complex
    /// bins as interleaved real and imaginary parts, valid until the next call.
    std::span<const float> Transform(std::span<const float> signal);

private:
    friend std::unique_ptr<RealTransform> CreateRealTransform(std::uint32_t size);
    RealTransform() = default;

    std::uint32_t size_ = 0;
    int inputAlignment_ = 0;
    float* input_ = nullptr;
    float* output_ = nullptr;
    fftwf_plan_s* plan_ = nullptr;
};

/// None when size < 2 or FFTW cannot allocate or plan.
std::unique_ptr<RealTransform> CreateRealTransform(std::uint32_t size);

}  // namespace quavix
