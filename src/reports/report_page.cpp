/// @brief The one-page flicker report: pictures and texts placed on a page of 1754 x 2480 pixels.
#include "reports/report_page.h"

#include "reports/report_picture_folder.h"
#include "reports/report_texts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quavix {

namespace {

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kLightGrey(0xF5, 0xF5, 0xF5);
const QColor kGrey(0xEB, 0xEB, 0xEB);

constexpr int kTitleCell = 54;
constexpr int kBoxCell = 48;
constexpr int kFeatureCell = 40;
// The verdict line runs under the features box, above the contact rows at 2254.
constexpr int kVerdictTop = 2208;
constexpr int kVerdictCell = 32;
constexpr int kSmallestVerdictCell = 16;
constexpr double kVerdictWidth = 1668 - 100;  // from the features' labels to the box's right edge

// The heading's glyphs, from the top of "F" to the foot of "p", span these page rows.
constexpr int kHeadingTop = 99;
constexpr int kHeadingBottom = 187;

struct Placement {
    const QString& file;
    int left, top, right, bottom;  // right and bottom exclusive
};

// In drawing order: the logo, the boxes, the five bullets, the charts and the features box.
std::vector<Placement> Placements() {
    const QString& bullet = kArtworkFiles[3];
    return {
        {kArtworkFiles[0], 1360, 80, 1720, 200},    {kArtworkFiles[1], 80, 340, 1000, 720},
        {kArtworkFiles[2], 1020, 340, 1672, 720},   {bullet, 80, 280, 120, 320},
        {bullet, 80, 760, 120, 800},                {bullet, 80, 1240, 120, 1280},
        {bullet, 880, 1240, 920, 1280},             {bullet, 80, 1720, 120, 1760},
        {kTimeWaveChartFile, 80, 820, 1668, 1200},  {kSpectrumChartFile, 80, 1300, 868, 1680},
        {kJeitaChartFile, 880, 1300, 1668, 1680},   {kArtworkFiles[4], 80, 1780, 1668, 2200},
    };
}

// The largest cell up to kVerdictCell that keeps `text` within kVerdictWidth: a longer line (a
// constant light, more rules) gets a smaller font rather than running off the page.
int VerdictCell(const QString& text) {
    int cell = kVerdictCell;
    while (cell > kSmallestVerdictCell && QFontMetricsF(ReportPage::TextFont(cell)).horizontalAdvance(text) > kVerdictWidth)
        --cell;
    return cell;
}

QRect Rect(const Placement& p) { return QRect(p.left, p.top, p.right - p.left, p.bottom - p.top); }

// A labelled value of the information and parameter boxes; the value's field of blanks hides
// whatever an earlier page left there.
struct ValueRow {
    QString label;
    QPoint labelAt;
    QPoint valueAt;
    int blanks;
    QString value;
};

}  // namespace

QRect ReportPage::PictureRect(const QString& fileName) {
    for (const Placement& p : Placements())
        if (p.file == fileName) return Rect(p);
    return QRect();
}

QFont ReportPage::TextFont(int cellHeight) {
    // "Arial" resolves to a metric-compatible face (Liberation Sans) where Arial is missing. A
    // text cell holds ascent and descent, so the em is somewhat smaller than the cell.
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(cellHeight);
    font.setPixelSize(qRound(cellHeight * cellHeight / QFontMetricsF(font).height()));
    return font;
}

void ReportPage::Add(int x, int y, int cellHeight, QColor brush, const QString& text) {
    texts_.push_back({QPointF(x, y), cellHeight, brush, text});
}

ReportPage::ReportPage(const ReportSources& s, ReportPictures pictures) : pictures_(std::move(pictures)) {
    const FlickerAnalyser& a = *s.measurement.analyser();
    const std::string& model = s.measurement.modelName();
    const ReportInformation& info = s.information;

    const std::pair<const char*, QPoint> titles[] = {
        {"Information", {140, 270}}, {"Time Domain", {140, 750}}, {"FFT", {140, 1230}},
        {"JEITA", {940, 1230}},      {"Features", {140, 1710}},
    };
    for (const auto& [title, at] : titles) Add(at.x(), at.y(), kTitleCell, kWhite, title);

    // Some fields of blanks reach into the next label ("Inspector :" into "Inspection date",
    // "Company :" into "Phone number :"): the fields go first, so that no label loses a letter.
    auto addRows = [this](const std::vector<ValueRow>& rows, QColor brush) {
        for (const ValueRow& row : rows) Add(row.valueAt.x(), row.valueAt.y(), kBoxCell, brush, QString(row.blanks, ' '));
        for (const ValueRow& row : rows)
            if (!row.label.isEmpty()) Add(row.labelAt.x(), row.labelAt.y(), kBoxCell, brush, row.label);
        for (const ValueRow& row : rows) Add(row.valueAt.x(), row.valueAt.y(), kBoxCell, brush, row.value);
    };
    addRows({{"Inspector :", {100, 354}, {320, 354}, 61, info.inspector},
             {"Light source :", {100, 506}, {390, 506}, 53, info.lightSource},
             {"Inspection date", {1044, 354}, {1435, 354}, 19, info.date},
             {"Sampling freq", {1044, 430}, {1435, 430}, 19, QString::number(a.sampleRate()) + " Hz"},
             {"Sampling number", {1044, 506}, {1435, 506}, 19, QString::number(a.sampleCount())},
             {"Flicker gain", {1044, 582}, {1435, 582}, 19, QString::number(static_cast<unsigned>(a.gainIndex + 1))},
             {"Flicker resolution", {1044, 658}, {1435, 658}, 19, FlickerResolutionText(a, s.pstLM)}},
            kLightGrey);
    addRows({{"Model name :", {100, 430}, {375, 430}, 55, ModelDisplayName(model.empty() ? std::nullopt : std::optional(model))}}, kGrey);
    const auto memo = MemoLines(info.memo);
    addRows({{"Memo :", {100, 582}, {260, 582}, 66, memo[0]},
             {QString(), {}, {260, 658}, 66, memo[1]},
             {"Company :", {100, 2254}, {325, 2254}, 51, info.company},
             {"Web URL :", {100, 2330}, {325, 2330}, 51, info.webAddress},
             {"Phone number :", {900, 2254}, {1225, 2254}, 51, info.phone},
             {"E-Mail :", {900, 2330}, {1055, 2330}, 51, info.mail}},
            kWhite);

    // Seven rows of three figures; the grey rows (1, 3, 5, 7) are drawn before the light grey ones.
    const auto features = FeatureTexts(a, s.pstLM);
    for (int stripe : {0, 1}) {
        for (int row = stripe; row < 7; row += 2) {
            for (int column = 0; column < 3; ++column) {
                const int i = row * 3 + column;
                if (i >= static_cast<int>(features.size())) break;
                const int y = 1788 + 60 * row;
                const QColor brush = stripe == 0 ? kGrey : kLightGrey;
                Add(100 + 530 * column, y, kFeatureCell, brush, features[i].label);
                Add(400 + 530 * column, y, kFeatureCell, brush, features[i].value);
            }
        }
    }
    const QString verdicts = VerdictLineText(s.assessment);
    Add(100, kVerdictTop, VerdictCell(verdicts), kWhite, verdicts);
}

void ReportPage::PaintText(QPainter& painter, const Text& t) const {
    const QFont font = TextFont(t.cellHeight);
    const QFontMetricsF metrics(font);
    painter.fillRect(QRectF(t.at, QSizeF(metrics.horizontalAdvance(t.text), t.cellHeight)), t.brush);
    if (t.text.trimmed().isEmpty()) return;
    painter.setFont(font);
    painter.drawText(QPointF(t.at.x(), t.at.y() + metrics.ascent()), t.text);
}

void ReportPage::Paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::black);

    // The heading: its glyphs fill rows kHeadingTop to kHeadingBottom, centred across the page.
    const QString heading = "Flicker Report";
    QFont headingFont = TextFont(kHeadingBottom - kHeadingTop);
    const QRectF unit = QFontMetricsF(headingFont).tightBoundingRect(heading);
    headingFont.setPixelSize(qRound(headingFont.pixelSize() * (kHeadingBottom - kHeadingTop + 1) / unit.height()));
    const QFontMetricsF headingMetrics(headingFont);
    const QRectF glyphs = headingMetrics.tightBoundingRect(heading);
    painter.setFont(headingFont);
    painter.drawText(QPointF((kWidth - headingMetrics.horizontalAdvance(heading)) / 2, kHeadingTop - glyphs.top()), heading);

    for (const Placement& p : Placements()) {
        const auto picture = pictures_.find(p.file);
        if (picture != pictures_.end()) painter.drawImage(Rect(p), picture->second);
    }
    for (const Text& text : texts_) PaintText(painter, text);
    painter.restore();
}

QImage ReportPage::Render() const {
    QImage page(kWidth, kHeight, QImage::Format_RGB888);
    page.fill(Qt::white);
    QPainter painter(&page);
    Paint(painter);
    return page;
}

}  // namespace quavix
