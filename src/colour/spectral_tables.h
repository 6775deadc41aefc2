/// @brief The published CIE tables the colour figures use, built into the program.
#pragma once

namespace quavix {

/// A table sampled every `stepNm` from `startNm`: `rowCount` wavelengths, `columnCount` values each.
struct SpectralTable {
    int startNm;
    int stepNm;
    int rowCount;
    int columnCount;
    const double* rows;  ///< row by row, each the wavelength followed by its values

    int EndNm() const { return startNm + (rowCount - 1) * stepNm; }
    double Value(int row, int column) const { return rows[row * (columnCount + 1) + 1 + column]; }
    /// Column `column` at `nm`, linear between the rows; 0 outside the table.
    double At(double nm, int column) const;
};

const SpectralTable& Cie1964Observer();      ///< x̄10, ȳ10, z̄10
const SpectralTable& Cie13TestSamples();     ///< reflectances TCS01…TCS14
const SpectralTable& CieDaylightBasis();     ///< S0, S1, S2
const SpectralTable& Cie224ColourSamples();  ///< reflectances CES01…CES99
const SpectralTable& CieFluorescentLamps();  ///< relative spectra F1…F12

}  // namespace quavix
