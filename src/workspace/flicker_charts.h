/// @brief The workspace's three charts: the time wave, the amplitude spectrum and the JEITA levels.
#pragma once

#include "analysis/flicker_analyser.h"
#include "workspace/chart_zoom.h"
#include "workspace/wave_envelope.h"

#include <QString>

#include <vector>

class QCustomPlot;
class QCPBars;
class QCPGraph;
class QCPItemText;
class QWidget;

namespace quavix {

/// A chart in the workspace's colours (light axes on a dark ground) with its axis titles; its tip
/// says what it shows and how to zoom.
QCustomPlot* MakeChart(QWidget* parent, const QString& bottomTitle, const QString& leftTitle, const QString& tip);

class FlickerCharts {
public:
    explicit FlickerCharts(QWidget* parent);

    QCustomPlot* timeWaveChart() const { return timeWaveChart_; }
    QCustomPlot* spectrumChart() const { return spectrumChart_; }
    QCustomPlot* jeitaChart() const { return jeitaChart_; }

    /// Empties the waves, the spectrum and the JEITA bars and takes the caption away; the mark
    /// line stays.
    void Clear();
    /// The first N volts (red when over-exposed, green otherwise), or with the filter on the
    /// filter's output from its `filterLength`-th sample on.
    void DrawTimeWave(const FlickerAnalyser& analyser, bool filtered, int filterLength, bool overExposed);
    /// Spectrum bins 0…N/2-1 whose frequency lies within low…high hertz (above 0 Hz on a
    /// logarithmic axis).
    void DrawSpectrum(const FlickerAnalyser& analyser, int low, int high);
    /// The spectrum's frequency axis logarithmic (decades) or linear; the next DrawSpectrum shows it.
    void SetLogFrequencyAxis(bool on);
    bool logFrequencyAxis() const;
    /// A note in the corner of every chart ("Last measurement of ..."); empty takes it away, and
    /// so does Clear, before the next measurement is drawn.
    void SetCaption(const QString& text);
    QString caption() const;
    /// JEITA levels of bins 1…K-1, rising from the axis minimum, which is 10 dB below the lowest
    /// level (or below 1 dB when all lie above it).
    void DrawJeita(const FlickerAnalyser& analyser);

    /// A horizontal line at level y from 0 to `seconds` on the time wave; replaces the last.
    void ShowMark(double y, double seconds);
    void ClearMark();
    /// Manual (minimum to maximum; equal ends show that value in the middle of a narrow range) or
    /// automatic ranges of the time wave's axes; automatic fits the wave drawn now at once. Either
    /// replaces the user's zoom of the time wave.
    void SetTimeAxis(bool automatic, double minimum = 0, double maximum = 0);
    void SetLevelAxis(bool automatic, double minimum = 0, double maximum = 0);

    /// Number of samples on show (drawn as the extremes of each pixel column when there are many):
    /// raw wave, filtered wave, spectrum lines; and the points drawn: JEITA bars, mark, and the
    /// time wave's points for the present view.
    int RawPoints() const;
    int FilteredPoints() const;
    int SpectrumLines() const;
    int JeitaBars() const;
    int MarkPoints() const;
    int WavePointsDrawn() const;
    QString RawWaveColour() const;

    void Replot();

private:
    /// The automatic axes of the time wave around the wave drawn now.
    void FitTimeAxes();
    /// The points of the wave and of the spectrum for the present view of their charts.
    void ShowWave();
    void ShowSpectrum();

    QCustomPlot* timeWaveChart_;
    QCustomPlot* spectrumChart_;
    QCustomPlot* jeitaChart_;
    QCPGraph* rawWave_;
    QCPGraph* filteredWave_;
    QCPGraph* markLine_;
    QCPGraph* waveLows_;   // the wave as a band between its columns' extremes, in its colour
    QCPGraph* waveHighs_;
    QCPGraph* spectrum_;
    QCPBars* jeita_;
    WaveEnvelope wave_;
    QCPGraph* waveGraph_ = nullptr;  // the raw or the filtered wave, whichever is on show
    WaveEnvelope spectrumBins_;
    WaveEnvelope jeitaBins_;
    double spectrumLow_ = 0.0;
    double spectrumHigh_ = 0.0;
    std::vector<ChartZoom*> zooms_;        // owned by their charts: time wave, spectrum, JEITA
    std::vector<QCPItemText*> captions_;  // owned by their charts
    bool timeAxisAutomatic_ = true;
    bool levelAxisAutomatic_ = true;
    QCPRange manualTime_;
    QCPRange manualLevel_;
};

}  // namespace quavix
