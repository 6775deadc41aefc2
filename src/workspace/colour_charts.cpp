/// @brief The charts of the Colour tab: the spectrum, the chromaticity diagram, the CIE 13.3
/// bars, and the TM-30 colour vector graphic beside its hue bins' fidelity.
#include "workspace/colour_charts.h"

#include "colour/display_colours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace quavix {

namespace {

struct Placed {
    QWidget* chart;
    // A stretch of 1 is used unless a chart asks for more. It shares the row's width among the
    // group's charts.
    int stretch = 1;
};

// The header, if any, sits above the charts. The charts' row gets stretch 1 in the column, so it
// takes all the spare height.
QGroupBox* Group(const QString& title, std::initializer_list<Placed> charts, QLayout* header = nullptr) {
    auto* group = new QGroupBox(title);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(4, 4, 4, 4);
    if (header) column->addLayout(header);
    auto* row = new QHBoxLayout;
    for (const Placed& p : charts) row->addWidget(p.chart, p.stretch);
    column->addLayout(row, 1);
    return group;
}

}  // namespace

// The chart wrappers are owned here through unique_ptr. Their widgets take this widget as parent.
ColourCharts::ColourCharts(QWidget* parent)
    : QWidget(parent),
      spectrum_(std::make_unique<SpectrumChart>(this)),
      chromaticity_(std::make_unique<ChromaticityChart>(this)),
      criBars_(std::make_unique<RenditionBars>(this, "criBars", "R", CriSampleColours())),
      vectorGraphic_(std::make_unique<Tm30VectorChart>(this)),
      fidelityBars_(std::make_unique<RenditionBars>(this, "fidelityBars", QString(), Tm30BinColours())) {
    setObjectName("colourCharts");
    xyButton = new QRadioButton("xy (CIE 1931)");
    xyButton->setObjectName("xyButton");
    // The checked button must agree with ChromaticityChart's initial plane, which is kXy.
    xyButton->setChecked(true);
    uvPrimeButton = new QRadioButton("u′v′ (CIE 1976)");
    uvPrimeButton->setObjectName("uvPrimeButton");
    // Both buttons end up children of the same group box, so Qt's auto-exclusivity unchecks one
    // when the other is checked.
    auto* planes = new QHBoxLayout;
    planes->addWidget(xyButton);
    planes->addWidget(uvPrimeButton);
    planes->addStretch();
    fidelityBars_->chart()->yAxis->setLabel("Rf,h");
    criBars_->chart()->yAxis->setLabel("Ri");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Row 0 puts the spectrum beside the diagram. Rows 1 and 2 span both columns.
    grid->addWidget(Group("Spectrum", {{spectrum_->chart()}}), 0, 0);
    grid->addWidget(Group("Chromaticity", {{chromaticity_->chart()}}, planes), 0, 1);
    grid->addWidget(Group("Colour rendering index (CIE 13.3)", {{criBars_->chart()}}), 1, 0, 1, 2);
    grid->addWidget(Group("TM-30: colour vector graphic, fidelity by hue",
                          {{vectorGraphic_->chart(), 2}, {fidelityBars_->chart(), 3}}),
                    2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The rows share the height 6 : 3 : 5.
    grid->setRowStretch(0, 6);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(2, 5);

    // toggled fires both when this button is checked and when it is unchecked because xy was
    // chosen. One connection therefore covers both planes.
    connect(uvPrimeButton, &QRadioButton::toggled, this, [this](bool uvPrime) {
        chromaticity_->SetPlane(uvPrime ? ChromaticityChart::Plane::kUvPrime : ChromaticityChart::Plane::kXy);
    });
}

ColourCharts::~ColourCharts() = default;

void ColourCharts::Show(const ColourReading& reading) {
    const ColourFigures& f = reading.figures;
    spectrum_->Show(reading.spectrum, f.measured);
    // The point is shown only when both x and y are defined. If either is missing, the point is
    // taken away.
    chromaticity_->Show(f.x && f.y ? std::optional(Chromaticity{*f.x, *f.y}) : std::nullopt);
    if (f.cri)
        criBars_->Show(std::span<const double>(f.cri->r), f.cri->valid);
    else
        criBars_->Show(std::nullopt);
    vectorGraphic_->Show(f.tm30);
    if (f.tm30)
        fidelityBars_->Show(std::span<const double>(f.tm30->rfh));
    else
        fidelityBars_->Show(std::nullopt);
}

}  // namespace quavix
