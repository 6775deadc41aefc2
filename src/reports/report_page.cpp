/// @brief The one-page flicker report: pictures and texts placed on a page of 1754 x 2480 pixels.
#include "reports/report_page.h"

#include "reports/report_picture_folder.h"
#include "reports/report_texts.h"

#include <QFontMetricsF>

namespace quavix {

namespace {

constexpr int kFeatureCell = 40;
// The verdict line runs under the features box, above the contact rows at 2254.
constexpr int kVerdictTop = 2208;
constexpr int kVerdictCell = 32;
constexpr int kSmallestVerdictCell = 16;
constexpr double kVerdictWidth = 1668 - 100;  // from the features' labels to the box's right edge

// In drawing order, after the information's: the four bullets, the charts and the features box.
const std::vector<ReportPlacement>& Placements() {
    const QString& bullet = kArtworkFiles[3];
    static const std::vector<ReportPlacement> placements = {
        {bullet, 80, 760, 120, 800},                {bullet, 80, 1240, 120, 1280},
        {bullet, 880, 1240, 920, 1280},             {bullet, 80, 1720, 120, 1760},
        {kTimeWaveChartFile, 80, 820, 1668, 1200},  {kSpectrumChartFile, 80, 1300, 868, 1680},
        {kJeitaChartFile, 880, 1300, 1668, 1680},   {kArtworkFiles[4], 80, 1780, 1668, 2200},
    };
    return placements;
}

}  // namespace

QRect ReportPage::PictureRect(const QString& fileName) {
    for (const auto* placements : {&InformationPlacements(), &Placements()})
        for (const ReportPlacement& p : *placements)
            if (p.file == fileName) return p.Rect();
    return QRect();
}

ReportPage::ReportPage(const ReportSources& s, const ReportPictures& pictures) : ReportSheet("Flicker Report") {
    const FlickerAnalyser& a = *s.measurement.analyser();
    const std::string& model = s.measurement.modelName();
    AddInformation(s.information, ModelDisplayName(model.empty() ? std::nullopt : std::optional(model)),
                   {{{"Sampling freq", QString::number(a.sampleRate()) + " Hz"},
                     {"Sampling number", QString::number(a.sampleCount())},
                     {"Flicker gain", QString::number(static_cast<unsigned>(a.gainIndex + 1))},
                     {"Flicker resolution", FlickerResolutionText(a, s.pstLM)}}},
                   pictures);
    AddPictures(Placements(), pictures);

    const std::pair<const char*, QPoint> titles[] = {
        {"Time Domain", {140, 750}}, {"FFT", {140, 1230}}, {"JEITA", {940, 1230}}, {"Features", {140, 1710}},
    };
    for (const auto& [title, at] : titles) AddText(at.x(), at.y(), kTitleCell, kWhite, title);

    // Seven rows of three figures; the grey rows (1, 3, 5, 7) are drawn before the light grey ones.
    const auto features = FeatureTexts(a, s.pstLM);
    for (int stripe : {0, 1}) {
        for (int row = stripe; row < 7; row += 2) {
            for (int column = 0; column < 3; ++column) {
                const int i = row * 3 + column;
                if (i >= static_cast<int>(features.size())) break;
                const int y = 1788 + 60 * row;
                const QColor brush = stripe == 0 ? kGrey : kLightGrey;
                AddText(100 + 530 * column, y, kFeatureCell, brush, features[i].label);
                AddText(400 + 530 * column, y, kFeatureCell, brush, features[i].value);
            }
        }
    }
    const QString verdicts = VerdictLineText(s.assessment);
    // A longer line (a constant light, more rules) gets a smaller font.
    AddText(100, kVerdictTop, FittingCell(verdicts, kVerdictCell, kSmallestVerdictCell, kVerdictWidth), kWhite, verdicts);
}

}  // namespace quavix
