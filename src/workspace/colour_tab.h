/// @brief The Colour tab: one spectral reading of the attached meter, or a spectrum file, shown
/// as its colour figures and charts; the spectrum saved as CSV.
#pragma once

#include "colour/colour_calculator.h"
#include "colour/colour_reading.h"

#include <QObject>

#include <memory>
#include <optional>

class QPushButton;
class QWidget;

namespace quavix {

class ColourCharts;
class ColourFigurePanel;
class DeviceList;
class FlickerWorkspace;
class Prompter;

/// Runs on the user-interface thread. Measure takes the same reading as the illuminance button,
/// holding the meter (the workspace's MeterUse) while it reads: it is refused while a capture
/// series or a PstLM run goes (which also disables it). A reading or a file that fails is
/// reported and leaves the colour shown before. While the tab is on show, its charts take the
/// workspace's chart area. The Report button is wired by the window, which owns the reports.
class ColourTab : public QObject {
public:
    ColourTab(FlickerWorkspace& workspace, DeviceList& devices, Prompter& prompter);
    ~ColourTab() override;

    void MeasureClicked();
    void LoadClicked();
    void SaveClicked();

    /// The colour on show; none before the first.
    const std::optional<ColourReading>& shown() const { return shown_; }
    ColourCharts& charts() { return *charts_; }
    ColourFigurePanel& figurePanel() { return *figurePanel_; }

    QWidget* page;
    QPushButton* measureButton;
    QPushButton* loadButton;
    QPushButton* saveButton;
    QPushButton* reportButton;

private:
    QWidget* BuildPage();
    void Show(ColourReading reading);

    FlickerWorkspace& workspace_;
    DeviceList& devices_;
    Prompter& prompter_;
    std::unique_ptr<ColourCalculator> calculator_;
    ColourCharts* charts_;            // the workspace's chart area holds it
    ColourFigurePanel* figurePanel_;  // the page holds it
    std::optional<ColourReading> shown_;
};

}  // namespace quavix
