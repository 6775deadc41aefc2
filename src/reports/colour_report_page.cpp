/// @brief The one-page colour report: the spectrum, the chromaticity diagram, the CIE 13.3 bars,
/// the TM-30 graphic and a table of the figures, under the same heading and information as the
/// flicker report.
#include "reports/colour_report_page.h"

#include "reports/report_picture_folder.h"
#include "reports/report_texts.h"
#include "ui/figure_text.h"
#include "workspace/colour_figure_texts.h"

#include <QFontMetricsF>

#include <cmath>

namespace quavix {

namespace {

constexpr int kFigureCell = 40;
constexpr int kFiguresTop = 1828;
constexpr int kFigureRowHeight = 60;
// The warnings run a line each under the figures, above the contact rows at 2254: a light has
// two at most.
constexpr int kWarningsTop = 2130;
constexpr int kWarningCell = 32;
constexpr int kSmallestWarningCell = 16;
constexpr double kTextWidth = 1668 - 100;
// The parameter box's values have the room of their fields.
constexpr double kParameterWidth = 1685 - 1435;

// In drawing order, after the information's: the bullets, the charts and the figures' box.
const std::vector<ReportPlacement>& Placements() {
    const QString& bullet = kArtworkFiles[3];
    static const std::vector<ReportPlacement> placements = {
        {bullet, 80, 760, 120, 800},
        {bullet, 1160, 760, 1200, 800},
        {bullet, 80, 1380, 120, 1420},
        {bullet, 770, 1380, 810, 1420},
        {bullet, 80, 1760, 120, 1800},
        {kColourSpectrumChart, 80, 820, 1150, 1340},
        {kChromaticityChart, 1160, 820, 1668, 1340},
        {kCriChart, 80, 1440, 760, 1720},
        {kTm30VectorChart, 770, 1440, 1040, 1720},
        {kTm30FidelityChart, 1050, 1440, 1668, 1720},
        {kArtworkFiles[4], 80, 1820, 1668, 2120},
    };
    return placements;
}

QString Nanometres(float nm) { return FormatTrimmed(nm, 1); }

}  // namespace

ReportParameter ColourReportPage::LongParameter(const QString& label, const QString& value) {
    const int cell = FittingCell(value, kBoxCell, kBoxCell * 2 / 3, kParameterWidth);
    return {label, QFontMetricsF(TextFont(cell)).elidedText(value, Qt::ElideMiddle, kParameterWidth), cell};
}

QRect ColourReportPage::PictureRect(const QString& fileName) {
    for (const ReportPlacement& p : Placements())
        if (p.file == fileName) return p.Rect();
    return QRect();
}

ColourReportPage::ColourReportPage(const ColourReportSources& s, const ReportPictures& pictures)
    : ReportSheet("Colour Report") {
    const ColourReading& r = s.reading;
    const SpectrumBlock& spectrum = r.spectrum;
    const bool measured = r.figures.measured;
    const std::vector<ColourFigureText> figures = ColourFigureTexts(r);
    const QString step = spectrum.count > 1 ? Nanometres((spectrum.endNm - spectrum.startNm) / float(spectrum.count - 1)) : "N/A";
    const QString source = measured ? QString::fromStdString(r.meterSerial) : QString::fromStdString(r.fileName);
    AddInformation(s.information, ModelDisplayName(measured ? std::optional(r.modelName) : std::nullopt),
                   {{LongParameter(measured ? "Meter serial" : "Spectrum file", source),
                     {figures[0].name, figures[0].value},
                     {"Range (nm)", Nanometres(spectrum.startNm) + "-" + Nanometres(spectrum.endNm)},
                     {"Step (nm)", step}}},
                   pictures);
    AddPictures(Placements(), pictures);

    const std::pair<const char*, QPoint> titles[] = {
        {"Spectrum", {140, 750}}, {"Chromaticity", {1220, 750}}, {"CRI (CIE 13.3)", {140, 1370}},
        {"TM-30", {830, 1370}},   {"Figures", {140, 1750}},
    };
    for (const auto& [title, at] : titles) AddText(at.x(), at.y(), kTitleCell, kWhite, title);

    // The figures and X, Y, Z three to a row, in alternating stripes.
    std::vector<ColourFigureText> table = figures;
    for (const ColourFigureText& t : TristimulusTexts(r.figures)) table.push_back(t);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int row = static_cast<int>(i) / 3;
        const int column = static_cast<int>(i) % 3;
        const int y = kFiguresTop + kFigureRowHeight * row;
        const QColor brush = row % 2 == 0 ? kGrey : kLightGrey;
        AddText(100 + 530 * column, y, kFigureCell, brush, table[i].name);
        AddText(400 + 530 * column, y, kFigureCell, brush, table[i].value);
    }

    int y = kWarningsTop;
    for (const QString& warning : ColourWarningLines(r.figures)) {
        const QString line = "Warning: " + warning;
        AddText(100, y, FittingCell(line, kWarningCell, kSmallestWarningCell, kTextWidth), kWhite, line);
        y += kWarningCell + 6;
    }
}

}  // namespace quavix
