/// @brief The figures of the Colour tab: where the light was measured, a row per figure, and the
/// warnings.
#include "workspace/colour_figure_panel.h"

#include "workspace/colour_figure_texts.h"
#include "workspace/verdict_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quavix {

namespace {

constexpr int kRowHeight = 31;
// %1 takes a colour name such as "#ffffff", or "#969696" for the grey of a figure that is not
// meaningful.
const QString kValueStyle = "background-color: #3b3b3b; color: %1; font-size: 18px;";
const QColor kMeaningful(Qt::white);
const QColor kNotMeaningful(150, 150, 150);

}  // namespace

ColourFigurePanel::ColourFigurePanel(QWidget* parent) : QWidget(parent) {
    setObjectName("colourFigurePanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    sourceLabel = new QLabel("No colour measured yet");
    sourceLabel->setObjectName("colourSourceLabel");
    column->addWidget(sourceLabel);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    // The rows are made from an empty reading: its figures give their names.
    for (const ColourFigureText& figure : ColourFigureTexts(ColourReading{})) {
        Row row{new QLabel(figure.name), new QLabel(figure.value)};
        row.name->setObjectName("colourFigureName");
        row.name->setFrameShape(QFrame::Panel);
        row.name->setStyleSheet("font-size: 15px;");
        row.value->setObjectName("colourFigureValue");
        row.value->setFrameShape(QFrame::Panel);
        row.value->setAlignment(Qt::AlignCenter);
        // Every value starts white. Show greys out those that are not meaningful.
        row.value->setStyleSheet(kValueStyle.arg(kMeaningful.name()));
        for (QLabel* label : {row.name, row.value}) label->setFixedHeight(kRowHeight);
        const int at = grid->rowCount();
        grid->addWidget(row.name, at, 0);
        grid->addWidget(row.value, at, 1);
        rows_.push_back(row);
    }
    column->addLayout(grid);

    warningsLabel = new QLabel;
    warningsLabel->setObjectName("colourWarnings");
    warningsLabel->setStyleSheet(kWarningStyle);
    warningsLabel->setWordWrap(true);
    warningsLabel->hide();
    column->addWidget(warningsLabel);
}

void ColourFigurePanel::Show(const ColourReading& reading) {
    // A reading without a measurement is taken to come from a spectrum file.
    sourceLabel->setText((reading.figures.measured ? "Measured with " : "Spectrum file ") + ColourSourceText(reading));
    const std::vector<ColourFigureText> figures = ColourFigureTexts(reading);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The names are set again on every Show, not only when the rows are built.
        rows_[i].name->setText(figures[i].name);
        rows_[i].value->setText(figures[i].value);
        // A figure that is not meaningful is drawn in grey and gets a tooltip. A meaningful one
        // gets white and an empty tooltip.
        rows_[i].value->setStyleSheet(kValueStyle.arg((figures[i].meaningful ? kMeaningful : kNotMeaningful).name()));
        rows_[i].value->setToolTip(figures[i].meaningful ? QString() : "Not meaningful: the light is too far from the Planckian locus");
    }
    const QStringList warnings = ColourWarningLines(reading.figures);
    QStringList lines;
    // Each warning takes its own line behind kWarningMark. With no warnings the label is hidden.
    for (const QString& warning : warnings) lines << kWarningMark + warning;
    warningsLabel->setText(lines.join('\n'));
    warningsLabel->setVisible(!lines.isEmpty());
}

QString ColourFigurePanel::Value(const QString& name) const {
    // The lookup goes by the name as shown. The first matching row wins, and an unknown name gives
    // an empty string.
    for (const Row& row : rows_)
        if (row.name->text() == name) return row.value->text();
    return QString();
}

}  // namespace quavix
