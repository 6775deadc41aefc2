/// @brief The one-page flicker report: pictures and texts placed on a page of 1754 x 2480 pixels.
#pragma once

#include "analysis/current_measurement.h"
#include "compliance/assessment.h"
#include "reports/report_information.h"
#include "reports/report_sheet.h"

#include <QRect>
#include <QString>

#include <optional>

namespace quavix {

/// What a report is made of, read when it is composed: one measurement, with the meter it was
/// taken with, its PstLM and the verdicts on them.
struct ReportSources {
    ReportInformation information;
    const CurrentMeasurement& measurement;  ///< analysed, with the meter's model name
    std::optional<double> pstLM;            ///< none when not measured
    const Assessment& assessment;           ///< of the measurement and its PstLM
};

/// The flicker report: the information, the time wave, the spectrum and the JEITA chart, the
/// features box and the flicker limits' verdict line.
class ReportPage : public ReportSheet {
public:
    /// Where a picture of the page is stretched to; an empty rectangle for an unknown name.
    static QRect PictureRect(const QString& fileName);

    /// The page of `sources` with `pictures`, which must hold every picture of the page.
    ReportPage(const ReportSources& sources, const ReportPictures& pictures);
};

}  // namespace quavix
