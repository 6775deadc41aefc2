// What the user does to the charts: the spectrum's logarithmic axis, zooming with the wheel and
// a rectangle, the double-click back, and the frequency range that stays across new captures.
#include "workspace/flicker_workspace.h"

#include "meter_workspace.h"
#include "workspace/measurement_exchange.h"
#include "workspace/option_tab.h"
#include "workspace/pstlm_tab.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <qcustomplot.h>

namespace quavix {
namespace {

using testing::Eventually;
using ChartViewsTest = testing::MeterWorkspaceTest;

// The chart laid out at its size, as the screen would show it.
void LaidOut(QCustomPlot* chart) {
    QApplication::processEvents();
    chart->replot();
}

void Wheel(QCustomPlot* chart, QPointF at, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent wheel(at, chart->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &wheel);
}

void Mouse(QCustomPlot* chart, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, chart->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(chart, &event);
}

// Over a range of more than two decades the spectrum starts on a logarithmic axis; over a narrow
// range on a linear one; the View menu's switch changes it, and the same lines are drawn.
TEST_F(ChartViewsTest, TheSpectrumTakesALogarithmicAxisOverAWideRange) {
    QCPAxis* frequency = frame->charts().spectrumChart()->xAxis;
    QAction* logarithmic = frame->actions().logFrequencyAxis;
    EXPECT_TRUE(logarithmic->isChecked());  // 1 ~ 16384 Hz
    Attach(Lamp());
    StartCapture();
    CaptureOne();
    EXPECT_EQ(frequency->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_EQ(frame->charts().SpectrumLines(), 8191);
    EXPECT_DOUBLE_EQ(frequency->range().lower, 2.0);  // the first bin above 0 Hz

    frame->lowFrequencyEdit->setText("50");
    frame->highFrequencyEdit->setText("150");
    frame->FrequencyRangeClicked();
    EXPECT_FALSE(logarithmic->isChecked());
    EXPECT_EQ(frequency->scaleType(), QCPAxis::stLinear);
    EXPECT_EQ(frame->charts().SpectrumLines(), 51);
    logarithmic->trigger();  // the user's choice holds for this range
    EXPECT_EQ(frequency->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_EQ(frame->charts().SpectrumLines(), 51);
    CaptureOne();
    EXPECT_TRUE(logarithmic->isChecked());
}

// The range set with "Set" stays across Start, the Option tab's "set" and a load, as long as it
// fits the sampling frequency; a range that no longer fits gives way to the whole spectrum.
TEST_F(ChartViewsTest, AFrequencyRangeTheUserSetIsKeptWhileItFits) {
    Attach(Lamp());
    frame->lowFrequencyEdit->setText("50");
    frame->highFrequencyEdit->setText("150");
    frame->FrequencyRangeClicked();
    StartCapture();  // Start
    CaptureOne();
    EXPECT_EQ(frame->lowFrequencyEdit->text() + "~" + frame->highFrequencyEdit->text(), "50~150");
    EXPECT_EQ(frame->charts().SpectrumLines(), 51);
    frame->optionTab->sampleRateCombo->setCurrentText("1024");
    frame->optionTab->applySettingsButton->click();  // "set": the next step restarts at 1024 Hz
    frame->CaptureStep();
    CaptureOne();
    EXPECT_EQ(frame->lowFrequencyEdit->text() + "~" + frame->highFrequencyEdit->text(), "50~150");
    frame->StartStopClicked();

    QString said;
    frame->statusMessage = [&](const QString& text) { said = text; };
    frame->lowFrequencyEdit->setText("50");
    frame->highFrequencyEdit->setText("600");
    frame->FrequencyRangeClicked();
    ASSERT_TRUE(frame->measurementExchange().Load(QUAVIX_TEST_DATA "/tank_1024.xls"));  // 4096 Hz: fits
    EXPECT_EQ(frame->lowFrequencyEdit->text() + "~" + frame->highFrequencyEdit->text(), "50~600");
    frame->StartStopClicked();  // 1024 Hz: 600 Hz lies beyond half of it
    EXPECT_EQ(frame->lowFrequencyEdit->text() + "~" + frame->highFrequencyEdit->text(), "1~512");
    EXPECT_EQ(said, "The frequency range 50 ~ 600 Hz lies beyond 1024 Hz sampling: the whole spectrum is shown.");
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
}

// The wheel zooms the frequency axis (with Ctrl the level axis), a dragged rectangle zooms into
// it; the zoom stays while captures come in, and a double-click brings the whole view back.
TEST_F(ChartViewsTest, ZoomStaysAcrossCapturesUntilADoubleClick) {
    frame->show();
    Attach(Lamp());
    StartCapture();
    CaptureOne();
    QCustomPlot* spectrum = frame->charts().spectrumChart();
    LaidOut(spectrum);
    const QCPRange wholeX = spectrum->xAxis->range(), wholeY = spectrum->yAxis->range();
    const QPointF middle = spectrum->axisRect()->rect().center();
    Wheel(spectrum, middle, 3);
    EXPECT_LT(spectrum->xAxis->range().size(), wholeX.size());
    EXPECT_EQ(spectrum->yAxis->range(), wholeY);
    Wheel(spectrum, middle, 2, Qt::ControlModifier);
    EXPECT_LT(spectrum->yAxis->range().size(), wholeY.size());
    const QCPRange zoomedX = spectrum->xAxis->range(), zoomedY = spectrum->yAxis->range();
    CaptureOne();
    EXPECT_EQ(spectrum->xAxis->range(), zoomedX);
    EXPECT_EQ(spectrum->yAxis->range(), zoomedY);
    Mouse(spectrum, QEvent::MouseButtonDblClick, middle, Qt::LeftButton);
    EXPECT_EQ(spectrum->xAxis->range(), wholeX);
    // The whole view of the latest capture, whose strongest line differs from the first's by a
    // little more than nothing.
    EXPECT_NEAR(spectrum->yAxis->range().upper, wholeY.upper, wholeY.upper * 0.01);

    // A rectangle on the time wave: both axes narrow to it.
    QCustomPlot* wave = frame->charts().timeWaveChart();
    LaidOut(wave);
    const QCPRange wholeTime = wave->xAxis->range();
    const QRect area = wave->axisRect()->rect();
    const QPointF from = area.topLeft() + QPointF(area.width() * 0.25, area.height() * 0.25);
    const QPointF to = area.topLeft() + QPointF(area.width() * 0.5, area.height() * 0.75);
    Mouse(wave, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(wave, QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(wave, QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_NEAR(wave->xAxis->range().size(), wholeTime.size() * 0.25, wholeTime.size() * 0.01);
    CaptureOne();
    EXPECT_NEAR(wave->xAxis->range().size(), wholeTime.size() * 0.25, wholeTime.size() * 0.01);
    Mouse(wave, QEvent::MouseButtonDblClick, from, Qt::LeftButton);
    EXPECT_EQ(wave->xAxis->range(), wholeTime);
}

// Every chart says what it shows and how to zoom it, with units on its axes.
TEST_F(ChartViewsTest, EveryChartHasATipAndUnitsOnItsAxes) {
    struct Case {
        QCustomPlot* chart;
        const char* bottom;
        const char* left;
    };
    for (const Case c : {Case{frame->charts().timeWaveChart(), "Time (s)", "Level (V)"},
                         Case{frame->charts().spectrumChart(), "Frequency (Hz)", "Amplitude (V)"},
                         Case{frame->charts().jeitaChart(), "Frequency (Hz)", "JEITA level (dB)"}}) {
        EXPECT_TRUE(c.chart->toolTip().contains("Double-click")) << c.bottom;
        EXPECT_EQ(c.chart->xAxis->label(), c.bottom);
        EXPECT_EQ(c.chart->yAxis->label(), c.left);
    }
}

}  // namespace
}  // namespace quavix
