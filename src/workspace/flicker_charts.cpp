/// @brief The workspace's three charts: the time wave, the amplitude spectrum and the JEITA levels.
#include "workspace/flicker_charts.h"

#include "ui/figure_text.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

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
      spectrum_(AddGraph(spectrumChart_, kSpectrum)),
      jeita_(new QCPBars(jeitaChart_->xAxis, jeitaChart_->yAxis)) {
    timeWaveChart_->setObjectName("timeWaveChart");
    spectrumChart_->setObjectName("spectrumChart");
    jeitaChart_->setObjectName("jeitaChart");
    // A full-range spectrum has up to 32768 lines: drawn as impulses from 0, so that adaptive
    // sampling keeps a single strong line visible however many bins share its pixel.
    spectrum_->setLineStyle(QCPGraph::lsImpulse);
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
    rawWave_->data()->clear();
    filteredWave_->data()->clear();
    spectrum_->data()->clear();
    jeita_->data()->clear();
}

void FlickerCharts::DrawTimeWave(const FlickerAnalyser& a, bool filtered, int filterLength, bool overExposed) {
    const std::uint32_t n = a.sampleCount();
    const float dt = 1.0f / static_cast<float>(a.spectrum().sampleRate());
    QVector<double> t(n), v(n);
    const auto source = filtered ? a.filtered().subspan(static_cast<std::size_t>(filterLength)) : a.volts();
    for (std::uint32_t k = 0; k < n; ++k) {
        t[k] = static_cast<double>(k * dt);
        v[k] = source[k];
    }
    QCPGraph* wave = filtered ? filteredWave_ : rawWave_;
    if (!filtered) rawWave_->setPen(QPen(overExposed ? kOverExposed : kRawWaveNormal));
    wave->setData(t, v, true);
    FitTimeAxes();
}

void FlickerCharts::FitTimeAxes() {
    zooms_[0]->Refit([this] {
        if (timeAxisAutomatic_) {
            const QCPGraph* wave = rawWave_->dataCount() > 0 ? rawWave_ : filteredWave_;
            bool found = false;
            const QCPRange keys = wave->getKeyRange(found);
            timeWaveChart_->xAxis->setRange(0, found && keys.upper > 0 ? keys.upper : 1.0);
        } else {
            timeWaveChart_->xAxis->setRange(manualTime_);
        }
        if (levelAxisAutomatic_)
            timeWaveChart_->yAxis->rescale();
        else
            timeWaveChart_->yAxis->setRange(manualLevel_);
    });
}

void FlickerCharts::DrawSpectrum(const FlickerAnalyser& a, int low, int high) {
    const auto f = a.spectrum().frequencyAxis();
    const auto amplitude = a.spectrum().amplitude();
    // A logarithmic axis has no place for 0 Hz.
    const bool logarithmic = logFrequencyAxis();
    QVector<double> x, y;
    for (std::uint32_t i = 0; i < a.sampleCount() / 2 && i < f.size(); ++i) {
        if (f[i] < low || f[i] > high || (logarithmic && f[i] <= 0.0f)) continue;
        x.push_back(f[i]);
        y.push_back(amplitude[i]);
    }
    spectrum_->setData(x, y, true);
    if (x.isEmpty()) return;
    zooms_[1]->Refit([&] {
        const double right = logarithmic ? std::max(x.back(), x.front() * 10.0) : std::max(x.back(), x.front() + 1.0);
        spectrumChart_->xAxis->setRange(x.front(), right);
        const double highest = *std::max_element(y.begin(), y.end());
        spectrumChart_->yAxis->setRange(0.0, highest > 0.0 ? highest * 1.1 : 1.0);
    });
}

void FlickerCharts::DrawJeita(const FlickerAnalyser& a) {
    const JeitaTable& table = a.jeitaTable();
    const auto f = a.spectrum().frequencyAxis();
    double lowest = 1.0;
    for (std::uint32_t i = 1; i < table.binCount; ++i) lowest = std::min(lowest, static_cast<double>(table.dB[i]));
    const double floor = lowest - 10.0;
    QVector<double> x, y;
    for (std::uint32_t i = 1; i < table.binCount; ++i) {
        x.push_back(f[i]);
        y.push_back(table.dB[i] - floor);
    }
    // Bars rise from the bottom of the axis: each is drawn from the axis minimum up to its level.
    jeita_->setBaseValue(floor);
    jeita_->setData(x, y, true);
    jeita_->setWidth(table.binCount > 1 ? 0.8 * f[1] : 1.0);
    zooms_[2]->Refit([&] {
        jeitaChart_->yAxis->setRangeLower(floor);
        if (!x.isEmpty()) jeitaChart_->xAxis->setRange(0, x.back() + f[1]);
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

int FlickerCharts::RawPoints() const { return rawWave_->dataCount(); }
int FlickerCharts::FilteredPoints() const { return filteredWave_->dataCount(); }
int FlickerCharts::SpectrumLines() const { return spectrum_->dataCount(); }
int FlickerCharts::JeitaBars() const { return jeita_->dataCount(); }
int FlickerCharts::MarkPoints() const { return markLine_->dataCount(); }
QString FlickerCharts::RawWaveColour() const { return rawWave_->pen().color().name(); }

void FlickerCharts::Replot() {
    for (QCustomPlot* chart : {timeWaveChart_, spectrumChart_, jeitaChart_}) chart->replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace quavix
