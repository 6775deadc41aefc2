/// @brief Fuzzes the spectrum-file reader, then the colour figures of what it accepts, and checks
/// that the CSV the program writes of it reads back.
#include "colour/colour_calculator.h"
#include "colour/spectrum_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto reading = quavix::ParseSpectrumText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reading.spectrum) return 0;
    static const auto calculator = quavix::CreateColourCalculator();
    quavix::ColourFigures figures;
    calculator->ComputeSpectrum(*reading.spectrum, figures);
    const auto again = quavix::ParseSpectrumText(quavix::SpectrumCsv(*reading.spectrum));
    if (!again.spectrum || again.spectrum->count != reading.spectrum->count) std::abort();
    return 0;
}
