/// @brief The charts of the Colour tab: the spectrum, the chromaticity diagram, the CIE 13.3
/// bars, and the TM-30 colour vector graphic beside its hue bins' fidelity.
#pragma once

#include "workspace/chromaticity_chart.h"
#include "colour/colour_reading.h"
#include "workspace/rendition_bars.h"
#include "workspace/spectrum_chart.h"
#include "workspace/tm30_vector_chart.h"

#include <QWidget>

#include <memory>

class QRadioButton;

namespace quavix {

/// Takes the workspace's chart area while the Colour tab is on show; the report draws the same
/// charts.
class ColourCharts : public QWidget {
public:
    explicit ColourCharts(QWidget* parent = nullptr);
    ~ColourCharts() override;

    /// Every chart of `reading`; a figure that is not defined leaves its chart empty.
    void Show(const ColourReading& reading);

    SpectrumChart& spectrum() { return *spectrum_; }
    ChromaticityChart& chromaticity() { return *chromaticity_; }
    RenditionBars& criBars() { return *criBars_; }
    Tm30VectorChart& vectorGraphic() { return *vectorGraphic_; }
    RenditionBars& fidelityBars() { return *fidelityBars_; }
    const SpectrumChart& spectrum() const { return *spectrum_; }
    const ChromaticityChart& chromaticity() const { return *chromaticity_; }
    const RenditionBars& criBars() const { return *criBars_; }
    const Tm30VectorChart& vectorGraphic() const { return *vectorGraphic_; }
    const RenditionBars& fidelityBars() const { return *fidelityBars_; }

    QRadioButton* xyButton;       ///< the diagram in CIE 1931 x, y
    QRadioButton* uvPrimeButton;  ///< the diagram in CIE 1976 u′, v′

private:
    std::unique_ptr<SpectrumChart> spectrum_;
    std::unique_ptr<ChromaticityChart> chromaticity_;
    std::unique_ptr<RenditionBars> criBars_;
    std::unique_ptr<Tm30VectorChart> vectorGraphic_;
    std::unique_ptr<RenditionBars> fidelityBars_;
};

}  // namespace quavix
