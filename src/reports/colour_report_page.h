/// @brief The one-page colour report: the spectrum, the chromaticity diagram, the CIE 13.3 bars,
/// the TM-30 graphic and a table of the figures, under the same heading and information as the
/// flicker report.
#pragma once

#include "reports/report_information.h"
#include "reports/report_sheet.h"
#include "colour/colour_reading.h"

#include <QRect>
#include <QString>

namespace quavix {

/// The names of the chart pictures of the page.
inline const QString kColourSpectrumChart = "Chart_Spectrum";
inline const QString kChromaticityChart = "Chart_Chromaticity";
inline const QString kCriChart = "Chart_CRI";
inline const QString kTm30VectorChart = "Chart_TM30_Vector";
inline const QString kTm30FidelityChart = "Chart_TM30_Fidelity";

struct ColourReportSources {
    ReportInformation information;
    const ColourReading& reading;
};

class ColourReportPage : public ReportSheet {
public:
    /// Where a picture of the page is stretched to; an empty rectangle for an unknown name.
    static QRect PictureRect(const QString& fileName);

    /// The page of `sources` with `pictures`: the artwork and the five charts.
    ColourReportPage(const ColourReportSources& sources, const ReportPictures& pictures);

private:
    /// A value of the parameter box that may be long (a file's name): set smaller, down to two
    /// thirds, and beyond that shortened in its middle with "…".
    static ReportParameter LongParameter(const QString& label, const QString& value);
};

}  // namespace quavix
