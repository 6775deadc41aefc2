/// @brief A report page of 1754 x 2480 pixels: the heading, the logo and the information fields
/// every report has, and pictures and texts placed in page coordinates.
#include "reports/report_sheet.h"

#include "reports/report_picture_folder.h"
#include "reports/report_texts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quavix {

namespace {

// The heading's glyphs, from the top of "F" to the foot of "p", span these page rows.
constexpr int kHeadingTop = 99;
constexpr int kHeadingBottom = 187;

}  // namespace

// A labelled value of the information and parameter boxes; the value's field of blanks hides
// whatever an earlier page left there.
struct ReportSheet::ValueRow {
    QString label;
    QPoint labelAt;
    QPoint valueAt;
    int blanks;
    QString value;
    int valueCell = kBoxCell;
};

int ReportSheet::FittingCell(const QString& text, int cell, int smallest, double width) {
    while (cell > smallest && QFontMetricsF(TextFont(cell)).horizontalAdvance(text) > width) --cell;
    return cell;
}

QFont ReportSheet::TextFont(int cellHeight) {
    // "Arial" resolves to a metric-compatible face (Liberation Sans) where Arial is missing. A
    // text cell holds ascent and descent, so the em is somewhat smaller than the cell.
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(cellHeight);
    font.setPixelSize(qRound(cellHeight * cellHeight / QFontMetricsF(font).height()));
    return font;
}

const std::vector<ReportPlacement>& ReportSheet::InformationPlacements() {
    static const std::vector<ReportPlacement> placements = {
        {kArtworkFiles[0], 1360, 80, 1720, 200},
        {kArtworkFiles[1], 80, 340, 1000, 720},
        {kArtworkFiles[2], 1020, 340, 1672, 720},
        {kArtworkFiles[3], 80, 280, 120, 320},
    };
    return placements;
}

void ReportSheet::AddPictures(const std::vector<ReportPlacement>& placements, const ReportPictures& pictures) {
    for (const ReportPlacement& p : placements) {
        const auto picture = pictures.find(p.file);
        if (picture != pictures.end()) pictures_.push_back({p.Rect(), picture->second});
    }
}

void ReportSheet::AddText(int x, int y, int cellHeight, QColor brush, const QString& text) {
    texts_.push_back({QPointF(x, y), cellHeight, brush, text});
}

void ReportSheet::AddInformation(const ReportInformation& info, const QString& modelName,
                                 const std::array<ReportParameter, 4>& parameters, const ReportPictures& pictures) {
    AddPictures(InformationPlacements(), pictures);
    AddText(140, 270, kTitleCell, kWhite, "Information");

    // Some fields of blanks reach into the next label ("Inspector :" into "Inspection date",
    // "Company :" into "Phone number :"): the fields go first, so that no label loses a letter.
    auto addRows = [this](const std::vector<ValueRow>& rows, QColor brush) {
        for (const ValueRow& row : rows) AddText(row.valueAt.x(), row.valueAt.y(), kBoxCell, brush, QString(row.blanks, ' '));
        for (const ValueRow& row : rows)
            if (!row.label.isEmpty()) AddText(row.labelAt.x(), row.labelAt.y(), kBoxCell, brush, row.label);
        for (const ValueRow& row : rows)
            AddText(row.valueAt.x(), row.valueAt.y() + (kBoxCell - row.valueCell) / 2, row.valueCell, brush, row.value);
    };
    std::vector<ValueRow> lightGrey = {{"Inspector :", {100, 354}, {320, 354}, 61, info.inspector},
                                       {"Light source :", {100, 506}, {390, 506}, 53, info.lightSource},
                                       {"Inspection date", {1044, 354}, {1435, 354}, 19, info.date}};
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const int y = 430 + 76 * static_cast<int>(i);
        lightGrey.push_back({parameters[i].label, {1044, y}, {1435, y}, 19, parameters[i].value, parameters[i].valueCell});
    }
    addRows(lightGrey, kLightGrey);
    addRows({{"Model name :", {100, 430}, {375, 430}, 55, modelName}}, kGrey);
    const auto memo = MemoLines(info.memo);
    addRows({{"Memo :", {100, 582}, {260, 582}, 66, memo[0]},
             {QString(), {}, {260, 658}, 66, memo[1]},
             {"Company :", {100, 2254}, {325, 2254}, 51, info.company},
             {"Web URL :", {100, 2330}, {325, 2330}, 51, info.webAddress},
             {"Phone number :", {900, 2254}, {1225, 2254}, 51, info.phone},
             {"E-Mail :", {900, 2330}, {1055, 2330}, 51, info.mail}},
            kWhite);
}

void ReportSheet::PaintText(QPainter& painter, const Text& t) const {
    const QFont font = TextFont(t.cellHeight);
    const QFontMetricsF metrics(font);
    painter.fillRect(QRectF(t.at, QSizeF(metrics.horizontalAdvance(t.text), t.cellHeight)), t.brush);
    if (t.text.trimmed().isEmpty()) return;
    painter.setFont(font);
    painter.drawText(QPointF(t.at.x(), t.at.y() + metrics.ascent()), t.text);
}

void ReportSheet::Paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::black);

    // The heading: its glyphs fill rows kHeadingTop to kHeadingBottom, centred across the page.
    QFont headingFont = TextFont(kHeadingBottom - kHeadingTop);
    const QRectF unit = QFontMetricsF(headingFont).tightBoundingRect(heading_);
    headingFont.setPixelSize(qRound(headingFont.pixelSize() * (kHeadingBottom - kHeadingTop + 1) / unit.height()));
    const QFontMetricsF headingMetrics(headingFont);
    const QRectF glyphs = headingMetrics.tightBoundingRect(heading_);
    painter.setFont(headingFont);
    painter.drawText(QPointF((kWidth - headingMetrics.horizontalAdvance(heading_)) / 2, kHeadingTop - glyphs.top()),
                     heading_);

    for (const Picture& picture : pictures_) painter.drawImage(picture.area, picture.image);
    for (const Text& text : texts_) PaintText(painter, text);
    painter.restore();
}

QImage ReportSheet::Render() const {
    QImage page(kWidth, kHeight, QImage::Format_RGB888);
    page.fill(Qt::white);
    QPainter painter(&page);
    Paint(painter);
    return page;
}

}  // namespace quavix
