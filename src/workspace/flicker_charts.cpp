/// @brief The workspace's three charts: the time wave, the amplitude spectrum and the JEITA levels.
#include "workspace/flicker_charts.h"

#include "ui/figure_text.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quavix {

namespace {

// Colours of the charts, as RGB.
const QColor kBackground(59, 59, 59);
const QColor kRawWave(0, 240, 0);
const QColor kRawWaveNormal(0, 255, 0);
const QColor kOverExposed(255, 0, 0);
const QColor kFilteredWave(255, 255, 0);
const QColor kMark(255, 0, 0);
const QColor kSpectrum(255, 128, 0);
const QColor kJeita(255, 128, 64);

// Tick labels in the number format "#,##0" followed by up to `decimals` decimals, as many ticks as
// the axis has room for: labels never run into each other, however narrow the chart.
class GroupedTicker final : public QCPAxisTicker {
public:
    GroupedTicker(const QCPAxis* axis, int decimals) : axis_(axis), decimals_(decimals) {}

protected:
    double getTickStep(const QCPRange& range) override {
        const bool horizontal = axis_->orientation() == Qt::Horizontal;
        const int length = horizontal ? axis_->axisRect()->width() : axis_->axisRect()->height();
        setTickCount(std::max(3, length / (horizontal ? kPixelsPerLabel : kPixelsPerLine)));
        return QCPAxisTicker::getTickStep(range);
    }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return FormatGrouped(tick, decimals_); }

private:
    // Room for the longest label ("16,384", "0.0000305") with a gap, and for one line of text.
    static constexpr int kPixelsPerLabel = 70;
    static constexpr int kPixelsPerLine = 40;
    const QCPAxis* axis_;
    int decimals_;
};

// Decades on a logarithmic axis, labelled like the linear ones ("1", "10", "1,000").
class GroupedLogTicker final : public QCPAxisTickerLog {
protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return FormatGrouped(tick, 7); }
};

void UseGroupedLabels(QCustomPlot* chart) {
    chart->xAxis->setTicker(QSharedPointer<GroupedTicker>::create(chart->xAxis, 7));
    chart->yAxis->setTicker(QSharedPointer<GroupedTicker>::create(chart->yAxis, 5));
}

// QCustomPlot refuses an empty range: equal ends show that value in the middle of a range 1 %
// of its size wide (0.01 wide around 0).
QCPRange ViewRange(double minimum, double maximum) {
    if (maximum > minimum) return QCPRange(minimum, maximum);
    const double half = minimum != 0.0 ? std::abs(minimum) * 0.005 : 0.005;
    return QCPRange(minimum - half, minimum + half);
}

}  // namespace

QCustomPlot* MakeChart(QWidget* parent, const QString& bottomTitle, const QString& leftTitle, const QString& tip) {
    auto* chart = new QCustomPlot(parent);
    chart->setToolTip(tip + "\nWheel: zoom (Ctrl: the level axis). Drag: zoom into a rectangle. Double-click: "
                            "the whole measurement again.");
    chart->setBackground(kBackground);
    chart->axisRect()->setBackground(kBackground);
    for (QCPAxis* axis : chart->axisRect()->axes()) {  // the hidden top and right axes too
        axis->setTickLabelColor(Qt::white);
        axis->setLabelColor(Qt::white);
        axis->setBasePen(QPen(Qt::white));
        axis->setTickPen(QPen(Qt::white));
        axis->setSubTickPen(QPen(Qt::white));
    }
    chart->xAxis->setLabel(bottomTitle);
    chart->yAxis->setLabel(leftTitle);
    chart->legend->setVisible(false);
    return chart;
}

namespace {

// The note in a chart's top right corner that says what its measurement is, when it is not live.
QCPItemText* MakeCaption(QCustomPlot* chart) {
    auto* caption = new QCPItemText(chart);
    caption->setClipToAxisRect(false);
    caption->position->setType(QCPItemPosition::ptAxisRectRatio);
    caption->position->setCoords(1.0, 0.0);
    caption->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
    caption->setPadding(QMargins(6, 3, 6, 3));
    caption->setColor(QColor(26, 26, 26));
    caption->setBrush(QColor(246, 210, 122));
    caption->setVisible(false);
    return caption;
}

QCPGraph* AddGraph(QCustomPlot* chart, const QColor& colour) {
    QCPGraph* graph = chart->addGraph();
    graph->setPen(QPen(colour));
    // Adaptive sampling keeps the extremes of every pixel column, so no line is lost.
    graph->setAdaptiveSampling(true);
    return graph;
}

}  // namespace

FlickerCharts::FlickerCharts(QWidget* parent)
    : timeWaveChart_(MakeChart(parent, "Time (s)", "Level (V)", "The light level over one capture, in volts")),
      spectrumChart_(MakeChart(parent, "Frequency (Hz)", "Amplitude (V)",
                               "The amplitude spectrum of the capture, within the range set above")),
      jeitaChart_(MakeChart(parent, "Frequency (Hz)", "JEITA level (dB)",
                            "The spectrum weighted by the JEITA curve, in decibels")),
      rawWave_(AddGraph(timeWaveChart_, kRawWave)),
      filteredWave_(AddGraph(timeWaveChart_, kFilteredWave)),
      markLine_(AddGraph(timeWaveChart_, kMark)),
      waveLows_(AddGraph(timeWaveChart_, kRawWave)),
      waveHighs_(AddGraph(timeWaveChart_, kRawWave)),
      spectrum_(AddGraph(spectrumChart_, kSpectrum)),
      jeita_(new QCPBars(jeitaChart_->xAxis, jeitaChart_->yAxis)) {
    timeWaveChart_->setObjectName("timeWaveChart");
    spectrumChart_->setObjectName("spectrumChart");
    jeitaChart_->setObjectName("jeitaChart");
    // A full-range spectrum has up to 32768 lines: drawn as impulses from 0, so that adaptive
    // sampling keeps a single strong line visible however many bins share its pixel.
    spectrum_->setLineStyle(QCPGraph::lsImpulse);
    waveHighs_->setChannelFillGraph(waveLows_);
    jeita_->setPen(QPen(kJeita));
    jeita_->setBrush(kJeita);
    jeita_->setWidthType(QCPBars::wtPlotCoords);
    UseGroupedLabels(timeWaveChart_);
    UseGroupedLabels(spectrumChart_);
    auto tenDecibels = QSharedPointer<QCPAxisTickerFixed>::create();
    tenDecibels->setTickStep(10.0);
    tenDecibels->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    jeitaChart_->yAxis->setTicker(tenDecibels);
    jeitaChart_->yAxis->setRange(-120, 0);
    for (QCustomPlot* chart : {timeWaveChart_, spectrumChart_, jeitaChart_}) {
        zooms_.push_back(new ChartZoom(*chart));
        captions_.push_back(MakeCaption(chart));
    }
    // A long wave or spectrum is drawn as its extremes per pixel column of the view: a new view
    // (a zoom, a fit) takes them again, down to every sample.
    QObject::connect(timeWaveChart_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), timeWaveChart_,
                     [this] { ShowWave(); });
    QObject::connect(spectrumChart_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), spectrumChart_,
                     [this] { ShowSpectrum(); });
}

void FlickerCharts::SetCaption(const QString& text) {
    for (QCPItemText* caption : captions_) {
        caption->setText(text);
        caption->setVisible(!text.isEmpty());
    }
    Replot();
}

QString FlickerCharts::caption() const { return captions_.front()->visible() ? captions_.front()->text() : QString(); }

void FlickerCharts::SetLogFrequencyAxis(bool on) {
    QCPAxis* axis = spectrumChart_->xAxis;
    if (on == (axis->scaleType() == QCPAxis::stLogarithmic)) return;
    axis->setScaleType(on ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (on)
        axis->setTicker(QSharedPointer<GroupedLogTicker>::create());
    else
        axis->setTicker(QSharedPointer<GroupedTicker>::create(axis, 7));
    // A view zoomed on the other scale means nothing on this one.
    zooms_[1]->Reset();
}

bool FlickerCharts::logFrequencyAxis() const { return spectrumChart_->xAxis->scaleType() == QCPAxis::stLogarithmic; }

void FlickerCharts::Clear() {
    for (QCPItemText* caption : captions_) caption->setVisible(false);
    for (QCPGraph* wave : {rawWave_, filteredWave_, waveLows_, waveHighs_}) wave->data()->clear();
    spectrum_->data()->clear();
    jeita_->data()->clear();
    wave_.Clear();
    waveGraph_ = nullptr;
    spectrumBins_.Clear();
}

void FlickerCharts::DrawTimeWave(const FlickerAnalyser& a, bool filtered, int filterLength, bool overExposed) {
    const std::uint32_t n = a.sampleCount();
    const auto source = filtered ? a.filtered().subspan(static_cast<std::size_t>(filterLength)) : a.volts();
    wave_.SetSeries(source.first(std::min<std::size_t>(n, source.size())), 0.0,
                    1.0 / static_cast<double>(a.spectrum().sampleRate()));
    (filtered ? rawWave_ : filteredWave_)->data()->clear();
    waveGraph_ = filtered ? filteredWave_ : rawWave_;
    if (!filtered) rawWave_->setPen(QPen(overExposed ? kOverExposed : kRawWaveNormal));
    FitTimeAxes();
    ShowWave();
}

void FlickerCharts::ShowWave() {
    const QCPRange view = timeWaveChart_->xAxis->range();
    if (!waveGraph_ || wave_.SameView(view.lower, view.upper, false)) return;
    QVector<double> t, lows, highs;
    if (wave_.Band(view.lower, view.upper, t, lows, highs)) {
        waveGraph_->data()->clear();
        const QColor colour = waveGraph_->pen().color();
        for (QCPGraph* edge : {waveLows_, waveHighs_}) edge->setPen(QPen(colour));
        waveHighs_->setBrush(colour);
        waveLows_->setData(t, lows, true);
        waveHighs_->setData(t, highs, true);
        return;
    }
    waveLows_->data()->clear();
    waveHighs_->data()->clear();
    wave_.Points(view.lower, view.upper, false, t, lows);
    waveGraph_->setData(t, lows, true);
}

void FlickerCharts::FitTimeAxes() {
    zooms_[0]->Refit([this] {
        if (timeAxisAutomatic_) {
            const WaveEnvelope::Span wave = wave_.Within(0.0, std::numeric_limits<double>::max(), false);
            timeWaveChart_->xAxis->setRange(0, wave.lastKey > 0 ? wave.lastKey : 1.0);
        } else {
            timeWaveChart_->xAxis->setRange(manualTime_);
        }
        if (levelAxisAutomatic_) {
            ShowWave();  // the level axis fits the extremes of the whole wave
            timeWaveChart_->yAxis->rescale();
        } else {
            timeWaveChart_->yAxis->setRange(manualLevel_);
        }
    });
}

void FlickerCharts::DrawSpectrum(const FlickerAnalyser& a, int low, int high) {
    const auto amplitude = a.spectrum().amplitude();
    spectrumBins_.SetSeries(amplitude.first(std::min<std::size_t>(a.sampleCount() / 2, amplitude.size())), 0.0,
                            a.spectrum().binWidth());
    spectrumLow_ = low;
    spectrumHigh_ = high;
    // A logarithmic axis has no place for 0 Hz.
    const bool logarithmic = logFrequencyAxis();
    const WaveEnvelope::Span shown = spectrumBins_.Within(low, high, logarithmic);
    if (shown.count == 0) {
        spectrum_->data()->clear();
        return;
    }
    zooms_[1]->Refit([&] {
        const double right = logarithmic ? std::max(shown.lastKey, shown.firstKey * 10.0)
                                         : std::max(shown.lastKey, shown.firstKey + 1.0);
        spectrumChart_->xAxis->setRange(shown.firstKey, right);
        ShowSpectrum();
        bool found = false;
        const QCPRange levels = spectrum_->getValueRange(found);
        spectrumChart_->yAxis->setRange(0.0, found && levels.upper > 0.0 ? levels.upper * 1.1 : 1.0);
    });
    ShowSpectrum();
}

void FlickerCharts::ShowSpectrum() {
    const QCPRange view = spectrumChart_->xAxis->range();
    const double from = std::max(view.lower, spectrumLow_);
    const double to = std::min(view.upper, spectrumHigh_);
    if (spectrumBins_.SameView(from, to, logFrequencyAxis())) return;
    QVector<double> x, y;
    spectrumBins_.Points(from, to, logFrequencyAxis(), x, y);
    spectrum_->setData(x, y, true);
}

void FlickerCharts::DrawJeita(const FlickerAnalyser& a) {
    const JeitaTable& table = a.jeitaTable();
    const auto f = a.spectrum().frequencyAxis();
    double lowest = 1.0;
    for (std::uint32_t i = 1; i < table.binCount; ++i) lowest = std::min(lowest, static_cast<double>(table.dB[i]));
    const double floor = lowest - 10.0;
    // A long record has thousands of bins below 60 Hz: more than the chart has pixels, so each
    // column shows the highest level of its bins.
    const std::span<const float> levels = std::span(table.dB).subspan(std::min<std::size_t>(1, table.dB.size()));
    const double step = table.binCount > 1 ? f[1] : 1.0;
    jeitaBins_.SetSeries(levels, step, step);
    QVector<double> x, y, lows;
    if (jeitaBins_.Band(step, step * static_cast<double>(levels.size()), x, lows, y)) {
        jeita_->setWidth(0.8 * (x.size() > 1 ? x[1] - x[0] : step));
    } else {
        jeitaBins_.Points(step, step * static_cast<double>(levels.size()), false, x, y);
        jeita_->setWidth(0.8 * step);
    }
    for (double& level : y) level -= floor;
    // Bars rise from the bottom of the axis: each is drawn from the axis minimum up to its level.
    jeita_->setBaseValue(floor);
    jeita_->setData(x, y, true);
    zooms_[2]->Refit([&] {
        jeitaChart_->yAxis->setRangeLower(floor);
        if (!levels.empty()) jeitaChart_->xAxis->setRange(0, step * static_cast<double>(levels.size() + 1));
    });
}

void FlickerCharts::ShowMark(double y, double seconds) {
    markLine_->setPen(QPen(kMark, 3));
    markLine_->setData(QVector<double>{0.0, seconds}, QVector<double>{y, y}, true);
    timeWaveChart_->replot(QCustomPlot::rpQueuedReplot);
}

void FlickerCharts::ClearMark() {
    markLine_->data()->clear();
    timeWaveChart_->replot(QCustomPlot::rpQueuedReplot);
}

void FlickerCharts::SetTimeAxis(bool automatic, double minimum, double maximum) {
    timeAxisAutomatic_ = automatic;
    manualTime_ = ViewRange(minimum, maximum);
    zooms_[0]->Reset();  // the ranges asked for replace any zoom
    FitTimeAxes();
    timeWaveChart_->replot(QCustomPlot::rpQueuedReplot);
}

void FlickerCharts::SetLevelAxis(bool automatic, double minimum, double maximum) {
    levelAxisAutomatic_ = automatic;
    manualLevel_ = ViewRange(minimum, maximum);
    zooms_[0]->Reset();
    FitTimeAxes();
    timeWaveChart_->replot(QCustomPlot::rpQueuedReplot);
}

int FlickerCharts::RawPoints() const { return waveGraph_ == rawWave_ ? static_cast<int>(wave_.size()) : 0; }
int FlickerCharts::FilteredPoints() const { return waveGraph_ == filteredWave_ ? static_cast<int>(wave_.size()) : 0; }
int FlickerCharts::SpectrumLines() const {
    return static_cast<int>(spectrumBins_.Within(spectrumLow_, spectrumHigh_, logFrequencyAxis()).count);
}
int FlickerCharts::WavePointsDrawn() const {
    return waveGraph_ ? waveGraph_->dataCount() + waveLows_->dataCount() + waveHighs_->dataCount() : 0;
}
int FlickerCharts::JeitaBars() const { return jeita_->dataCount(); }
int FlickerCharts::MarkPoints() const { return markLine_->dataCount(); }
QString FlickerCharts::RawWaveColour() const { return rawWave_->pen().color().name(); }

void FlickerCharts::Replot() {
    for (QCustomPlot* chart : {timeWaveChart_, spectrumChart_, jeitaChart_}) chart->replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace quavix
