/// @brief The published CIE tables the colour figures use, built into the program.
#include "colour/spectral_tables.h"

#include <algorithm>

namespace quavix {

double SpectralTable::At(double nm, int column) const {
    if (!(nm >= startNm && nm <= EndNm())) return 0.0;
    const double position = (nm - startNm) / stepNm;
    const int row = std::min(static_cast<int>(position), rowCount - 2);
    const double t = position - row;
    return Value(row, column) + t * (Value(row + 1, column) - Value(row, column));
}

}  // namespace quavix
