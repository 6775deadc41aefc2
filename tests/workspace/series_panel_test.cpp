// The Series tab: rows recorded at each capture step with the label typed between the steps, rows
// added from a loaded file and a PstLM run, the table, the trend, Export CSV and Clear; tried
// while a capture runs and while a PstLM run goes.
#include "workspace/series_panel.h"

#include "meter_workspace.h"
#include "series/series_row.h"
#include "series/series_table.h"
#include "support/csv_records.h"
#include "ui/status_text.h"
#include "workspace/pstlm_tab.h"
#include "workspace/series_table_view.h"
#include "workspace/trend_chart.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <qcustomplot.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace quavix {
namespace {

using namespace std::chrono_literals;
using testing::CsvRecords;
using testing::Eventually;
using testing::ReadWholeFile;

const QString kData = QUAVIX_TEST_DATA "/";
constexpr std::size_t kPercentFlicker = 5;  // in kFlickerFigures
constexpr std::size_t kFlickerIndex = 6;
constexpr std::size_t kRmsRatio = 10;
constexpr std::size_t kSvm = 13;
// 1.2 V with 0.3 V at 100 Hz, as tank_1024.xls holds it (with a little noise): RMS 0.3/√2 over 1.2.
const double kFileRms = 0.3 / std::numbers::sqrt2 / 1.2;

class SeriesPanelTest : public testing::MeterWorkspaceTest {
protected:
    void SetUp() override {
        MeterWorkspaceTest::SetUp();
        ASSERT_EQ(kFlickerFigures[kPercentFlicker].key, "percentFlicker");
        ASSERT_EQ(kFlickerFigures[kFlickerIndex].key, "flickerIndex");
        ASSERT_EQ(kFlickerFigures[kRmsRatio].key, "rmsRatio");
        // Rows are taken in the test's time: a second of it passes per row unless a test says otherwise.
        Panel().SetClock({.wall = [this] { return wall; }, .steady = [this] { return steady; }});
    }

    SeriesPanel& Panel() { return *frame->seriesPanel; }
    const SeriesTable& Table() { return Panel().table(); }
    const WorkspaceActions& Actions() { return frame->actions(); }
    void Later(std::chrono::milliseconds time) {
        wall += time;
        steady += time;
    }
    // A capture step with `label` typed into the Label edit before it.
    void Step(const QString& label, std::chrono::milliseconds after = 1000ms) {
        Panel().labelEdit->setText(label);
        Later(after);
        CaptureOne();
    }
    void LoadFile(const QString& name) {
        prompter.files = {kData + name};
        Button("loadButton")->click();
        ASSERT_TRUE(frame->tank().measured()) << prompter.messages.join("; ").toStdString();
    }
    void AddCurrent(const QString& label) {
        Panel().labelEdit->setText(label);
        Later(1000ms);
        Panel().addCurrentButton->click();
    }
    QString ExportTo(const std::filesystem::path& path) {
        const QString name = QString::fromStdString(path.string());
        prompter.files = {name};
        Panel().exportButton->click();
        return name;
    }
    // A 180-second PstLM run of a lamp whose PstLM is about 0.71, a thousand times faster than a real meter.
    void RunPstLm() {
        SimulatedMeterConfig lamp;
        lamp.bridgeSerial = "PST-BRIDGE";
        lamp.meterSerial = "SIM00009";
        lamp.light.dcVolts = 1.5;
        lamp.light.sines = {{8.8, 0.004725}};
        lamp.timeScale = 0.001;
        Attach(lamp);
        Button("pstCaptureButton")->click();
        ASSERT_TRUE(frame->pstLmTab().running());
        ASSERT_TRUE(Eventually([&] { return frame->pstLmTab().workerDone(); }));
        frame->pstLmTab().CompletionCheck();
        ASSERT_TRUE(frame->shownPstLM());
    }

    std::chrono::system_clock::time_point wall{std::chrono::seconds(1797163200)};
    std::chrono::steady_clock::time_point steady{5000s};
};

// A dimmer swept in three steps while a capture runs: one row per step, each with the label typed
// before it and the figures of its own light (percent flicker m and flicker index m/π of a sine
// of depth m); nothing before Record is pressed or after it is released.
TEST_F(SeriesPanelTest, RecordingAddsARowPerCaptureStepWithTheLabelTypedBeforeIt) {
    Attach(Lamp());
    StartCapture();
    CaptureOne();
    EXPECT_EQ(Table().size(), 0u);
    Panel().recordButton->click();
    EXPECT_TRUE(Actions().recordSeries->isChecked());
    struct Case {
        const char* label;
        double volts;  // of the 100 Hz sine on 1.2 V
        const char* ieee1789;
    };
    const Case sweep[] = {{"dim 100 %", 0.3, "above low risk"}, {"dim 40 %", 0.12, "above low risk"},
                          {"dim 10 %", 0.024, "no observable effect"}};
    const auto first = wall + 2500ms;
    for (const Case& c : sweep) {
        lastMeter->SetLight({.dcVolts = 1.2, .sines = {{100.0, c.volts}}});
        Step(c.label, 2500ms);
    }
    ASSERT_EQ(Table().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const SeriesRow& row = Table().row(i);
        const double depth = sweep[i].volts / 1.2;
        EXPECT_EQ(row.label, sweep[i].label);
        EXPECT_NEAR(row.figures[kPercentFlicker], depth, 1e-3) << row.label;
        EXPECT_NEAR(row.figures[kFlickerIndex], depth / std::numbers::pi, 1e-3) << row.label;
        EXPECT_EQ(row.verdicts[0], sweep[i].ieee1789) << row.label;
        EXPECT_EQ(row.verdicts[2], "not measured");  // no PstLM in a capture step
        EXPECT_FALSE(row.pstLM);
        EXPECT_EQ(row.time, IsoTime(first + i * 2500ms));
        EXPECT_EQ(row.elapsedSeconds, 2.5 * static_cast<double>(i));
    }
    // The verdicts are those the View tab shows for the last step.
    EXPECT_EQ(frame->findChild<QLabel*>("ieee1789")->text(), "no observable effect");

    Panel().recordButton->click();
    EXPECT_FALSE(Actions().recordSeries->isChecked());
    Step("dim 0 %");
    EXPECT_EQ(Table().size(), 3u);
    EXPECT_EQ(Panel().rowCountText->text(), "3 rows, not exported");
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
}

// The rows belong to the workspace: Stop and Start, and another meter mounted, keep them, and the
// seconds go on counting from the first row.
TEST_F(SeriesPanelTest, RowsOutliveStopStartAndAMount) {
    Attach(Lamp());
    Actions().recordSeries->trigger();
    StartCapture();
    Step("first meter");
    frame->StartStopClicked();
    ASSERT_FALSE(frame->capturing());
    Later(60s);
    StartCapture();
    Step("first meter, again");

    SimulatedMeterConfig other = Lamp();
    other.bridgeSerial = "OTHER-BRIDGE";
    other.meterSerial = "SIM00002";
    other.light.sines = {{100.0, 0.06}};  // 5 %
    Attach(other);
    ASSERT_TRUE(frame->capturing());
    ASSERT_EQ(frame->device()->meterSerial, "SIM00002");
    Step("second meter");

    ASSERT_EQ(Table().size(), 3u);
    EXPECT_EQ(Table().row(0).label, "first meter");
    EXPECT_EQ(Table().row(2).label, "second meter");
    EXPECT_EQ(Table().row(0).elapsedSeconds, 0.0);
    EXPECT_EQ(Table().row(1).elapsedSeconds, 61.0);
    EXPECT_EQ(Table().row(2).elapsedSeconds, 62.0);
    EXPECT_NEAR(Table().row(0).figures[kPercentFlicker], 0.25, 1e-3);
    EXPECT_NEAR(Table().row(2).figures[kPercentFlicker], 0.05, 1e-3);
}

// Add Current takes the measurement on show: refused before anything is measured; a loaded file
// (too short for PstLM) and a finished PstLM run with its PstLM, which
// is the run's own result.
TEST_F(SeriesPanelTest, AddCurrentTakesALoadedFileAndAFinishedPstLmRun) {
    Panel().addCurrentButton->click();
    EXPECT_EQ(prompter.messages,
              QStringList{"There is nothing to add to the series yet: capture, load or run PstLM first."});
    EXPECT_EQ(prompter.kinds, QList{Prompter::Kind::Refusal});
    EXPECT_EQ(Table().size(), 0u);

    LoadFile("tank_1024.xls");
    AddCurrent("bench lamp 7");
    ASSERT_EQ(Table().size(), 1u);
    EXPECT_EQ(Table().row(0).label, "bench lamp 7");
    EXPECT_NEAR(Table().row(0).figures[kRmsRatio], kFileRms, 1e-4);
    EXPECT_NEAR(Table().row(0).figures[kFlickerIndex], 0.25 / std::numbers::pi, 1e-3);
    EXPECT_EQ(Table().row(0).figures[kPercentFlicker], frame->tank().analyser()->percentFlicker);
    EXPECT_FALSE(Table().row(0).pstLM);
    EXPECT_EQ(Table().row(0).verdicts[2], "not measured");

    RunPstLm();
    AddCurrent("after PstLM");
    ASSERT_EQ(Table().size(), 2u);
    const SeriesRow& row = Table().row(1);
    ASSERT_TRUE(row.pstLM);
    EXPECT_NEAR(*row.pstLM, 0.71, 0.02);  // the IEC 61000-4-15 unit response of this lamp
    EXPECT_NEAR(*row.pstLM, frame->pstLmTab().pstLmValue->text().toDouble(), 5e-5);
    EXPECT_EQ(row.verdicts[2], "pass");
    EXPECT_NEAR(row.figures[0], 8.8, 0.01);  // fundamentalHz
    EXPECT_EQ(prompter.messages.size(), 1);
}

// Clear asks only while rows have not been exported: No keeps them, Yes empties the table, the
// trend and the count; after an export it clears at once, and a row added after the export makes
// it ask again.
TEST_F(SeriesPanelTest, ClearAsksOnlyWhileRowsAreNotExported) {
    LoadFile("tank_1024.xls");
    AddCurrent("a");
    AddCurrent("b");
    prompter.yesNo = {false};
    Panel().clearButton->click();
    ASSERT_EQ(prompter.questions,
              QStringList{"Clear Series: The series (2 rows) has rows that have not been exported. Clear it anyway?"});
    EXPECT_EQ(Table().size(), 2u);
    prompter.yesNo = {true};
    Panel().clearButton->click();
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(Table().size(), 0u);
    EXPECT_EQ(Panel().tableView->model()->rowCount(), 0);
    EXPECT_EQ(Panel().trend().percentFlicker()->dataCount(), 0);
    EXPECT_FALSE(Panel().trend().byRow());
    EXPECT_EQ(Panel().rowCountText->text(), "No rows");
    EXPECT_FALSE(Actions().clearSeries->isEnabled());
    EXPECT_FALSE(Panel().clearButton->isEnabled());

    AddCurrent("c");
    ExportTo(scratch.path() / "c.csv");
    EXPECT_EQ(Panel().rowCountText->text(), "1 row, exported");
    Panel().clearButton->click();
    EXPECT_EQ(prompter.questions.size(), 2);  // nothing would be lost
    EXPECT_EQ(Table().size(), 0u);

    AddCurrent("d");
    ExportTo(scratch.path() / "d.csv");
    AddCurrent("e");
    prompter.yesNo = {false};
    Panel().clearButton->click();
    EXPECT_EQ(prompter.questions.size(), 3);
    EXPECT_EQ(Table().size(), 2u);
}

// The file holds the command line's columns with the label, as RFC 4180 CSV: the header is
// SeriesColumnNames with the label, every record as long, the label with its comma and quotes
// whole, and the figures those of the measurement, to the last digit of the float.
TEST_F(SeriesPanelTest, ExportWritesTheCommandLinesColumnsAsCsv) {
    LoadFile("tank_1024.xls");
    AddCurrent("dim \"40\", warm");
    AddCurrent("");
    const QString asked = ExportTo(scratch.path() / "sweep");
    ASSERT_TRUE(prompter.lastSave);
    ASSERT_EQ(prompter.lastSave->types.size(), 1u);
    EXPECT_EQ(FileFilter(prompter.lastSave->types[0]), "CSV files (*.csv)");
    const std::filesystem::path written = scratch.path() / "sweep.csv";
    EXPECT_EQ(prompter.messages, QStringList{"2 rows exported to sweep.csv."});
    EXPECT_TRUE(Table().exported());

    const std::string text = ReadWholeFile(written);
    const auto records = CsvRecords(text);
    ASSERT_TRUE(records) << text;
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ(records->front(), SeriesColumnNames({.label = true}));
    const auto& names = records->front();
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const FlickerAnalyser& shown = *frame->tank().analyser();
    for (std::size_t r = 1; r < records->size(); ++r) {
        const testing::CsvRecord& record = (*records)[r];
        ASSERT_EQ(record.size(), names.size());
        EXPECT_EQ(record[column("time")], Table().row(r - 1).time);
        EXPECT_EQ(record[column("elapsedSeconds")], r == 1 ? "0.000000" : "1.000000");
        for (const FlickerFigure& figure : kFlickerFigures) {
            const std::string& cell = record[column(std::string(figure.key))];
            float value = 0;
            ASSERT_EQ(std::from_chars(cell.data(), cell.data() + cell.size(), value).ec, std::errc()) << cell;
            EXPECT_EQ(value, static_cast<float>(figure.value(shown))) << figure.key;
        }
        EXPECT_NEAR(std::stod(record[column("rmsRatio")]), kFileRms, 1e-4);
        EXPECT_EQ(record[column("pstLM")], "");
        EXPECT_EQ(record[column("ieee1789")], "above low risk");
        EXPECT_EQ(record[column("ecodesignPstLM")], "not measured");
    }
    EXPECT_EQ((*records)[1][column("label")], "dim \"40\", warm");
    EXPECT_EQ((*records)[2][column("label")], "");

    // The same name again: "Replace?" is asked about the file, and kept it is not touched.
    AddCurrent("third");
    prompter.replace = {false};
    ExportTo(written);
    EXPECT_EQ(prompter.replaceQuestions, QStringList{QString::fromStdString(written.string())});
    EXPECT_EQ(ReadWholeFile(written), text);
    EXPECT_FALSE(Table().exported());
    EXPECT_EQ(prompter.lastSave->folder, QString::fromStdString(scratch.path().string()));  // the folder last used
    EXPECT_EQ(asked, QString::fromStdString((scratch.path() / "sweep").string()));

    // A file that cannot be written: the error, and the rows still count as not exported.
    ExportTo(scratch.path() / "no such folder" / "x.csv");
    EXPECT_EQ(prompter.kinds.back(), Prompter::Kind::Error);
    EXPECT_TRUE(prompter.messages.back().startsWith("Unable to write ")) << prompter.messages.back().toStdString();
    EXPECT_FALSE(Table().exported());
    prompter.replace = {true};
    ExportTo(written);
    EXPECT_TRUE(Table().exported());
    EXPECT_EQ(CsvRecords(ReadWholeFile(written))->size(), 4u);
}

// The table view shows the CSV's columns, a row's figures as the figure rows write them, and the
// newest row in view unless the user has scrolled away from it.
TEST_F(SeriesPanelTest, TheTableShowsTheColumnsAndKeepsTheNewestRowInView) {
    frame->show();
    frame->controlPages->setCurrentIndex(0);
    frame->findChild<QTabWidget*>("basicPages")->setCurrentWidget(&Panel());
    LoadFile("tank_1024.xls");
    for (int i = 0; i < 60; ++i) AddCurrent(QString("step %1").arg(i + 1));
    QApplication::processEvents();
    const QAbstractItemModel& model = *Panel().tableView->model();
    QStringList header;
    for (int c = 0; c < model.columnCount(); ++c) header << model.headerData(c, Qt::Horizontal).toString();
    QStringList names;
    for (const std::string& name : SeriesColumnNames({.label = true})) names << QString::fromStdString(name);
    EXPECT_EQ(header, names);
    const auto cell = [&](int row, const QString& name) {
        return model.index(row, static_cast<int>(names.indexOf(name))).data().toString();
    };
    EXPECT_EQ(cell(59, "label"), "step 60");
    EXPECT_EQ(cell(59, "rmsRatio"), "0.1768");  // written as the figure rows do
    EXPECT_EQ(cell(59, "ieee1789"), "above low risk");
    EXPECT_EQ(cell(59, "elapsedSeconds"), "59.0");
    EXPECT_EQ(model.headerData(59, Qt::Vertical).toString(), "60");

    QTableView& view = *Panel().tableView;
    const auto lastInView = [&] {
        const QModelIndex last = model.index(static_cast<int>(Table().size()) - 1, 0);
        return view.viewport()->rect().intersects(view.visualRect(last));
    };
    EXPECT_TRUE(lastInView());
    view.verticalScrollBar()->setValue(0);  // the user looks at the first rows
    AddCurrent("step 61");
    QApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    view.scrollToBottom();
    AddCurrent("step 62");
    QApplication::processEvents();
    EXPECT_TRUE(lastInView());
}

// The cells a clear leaves behind are not drawn again: a row that takes the place of a cleared
// one, at the same time, is drawn with its own label.
TEST_F(SeriesPanelTest, AfterAClearTheTableDrawsTheNewRows) {
    frame->show();
    frame->controlPages->setCurrentIndex(0);
    frame->findChild<QTabWidget*>("basicPages")->setCurrentWidget(&Panel());
    LoadFile("tank_1024.xls");
    const auto wallAt = wall;
    const auto steadyAt = steady;
    // The table cleared (if it has rows) and one row added at the same time, as drawn.
    const auto onlyRow = [&](const QString& label) {
        prompter.yesNo = {true};
        Panel().clearButton->click();
        wall = wallAt;
        steady = steadyAt;
        AddCurrent(label);
        QApplication::processEvents();
        return Panel().tableView->viewport()->grab().toImage();
    };
    const QImage first = onlyRow("first lamp");
    EXPECT_NE(onlyRow("other lamp"), first);
    EXPECT_EQ(onlyRow("first lamp"), first);  // the same row again draws the same
}

// A row appended while the newest is in view draws only itself: the rows above move up as they
// are. What is on screen (the backing store) stays the table as drawn afresh, its scroll bars
// too: as rows fill the view and then scroll it, after the user has scrolled away and after a
// clear.
TEST_F(SeriesPanelTest, ANewRowIsDrawnAloneAndTheScreenShowsTheTableAsItIs) {
    frame->show();
    frame->controlPages->setCurrentIndex(0);
    frame->findChild<QTabWidget*>("basicPages")->setCurrentWidget(&Panel());
    LoadFile("tank_1024.xls");
    QTableView& view = *Panel().tableView;
    // A row, and the event loop's turns after it (Qt lays a view out on a zero timer).
    const auto addRow = [&](const QString& label) {
        AddCurrent(label);
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    };
    const auto onScreenIsFresh = [&] {
        // A style change has the bars draw themselves anew, not from what they kept.
        for (QScrollBar* bar : {view.verticalScrollBar(), view.horizontalScrollBar()}) {
            QEvent styleChange(QEvent::StyleChange);
            QApplication::sendEvent(bar, &styleChange);
        }
        const QRect area(view.mapTo(frame.get(), QPoint(0, 0)), view.size());
        const QImage screen = frame->screen()->grabWindow(frame->winId()).toImage().copy(area);
        const bool same = screen.convertToFormat(QImage::Format_RGB32) ==
                          frame->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        // The scroll area lays itself out and its bars draw again after a style change, over a
        // few turns of the event loop: done here, so that what the next row draws is its own.
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        return same;
    };
    for (int i = 0; i < 120; ++i) {
        addRow("dim 40 %");  // the label edit drawn once: what else is drawn is the row's
        ASSERT_TRUE(onScreenIsFresh()) << "after row " << i + 1;
        // The row numbers' column grows with their digits (at 10 and at 100 rows).
        ASSERT_EQ(view.verticalHeader()->width(), view.verticalHeader()->sizeHint().width()) << "after row " << i + 1;
    }

    QRegion drawn;
    class PaintedRegion final : public QObject {
    public:
        explicit PaintedRegion(QRegion& region) : region_(region) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) region_ += static_cast<QPaintEvent*>(event)->region();
            return false;
        }

    private:
        QRegion& region_;
    } painted(drawn);
    view.viewport()->installEventFilter(&painted);
    addRow("dim 100 %");
    EXPECT_LE(drawn.boundingRect().height(), 2 * view.verticalHeader()->defaultSectionSize()) << "the new row only";
    EXPECT_TRUE(onScreenIsFresh());

    view.verticalScrollBar()->setValue(0);
    for (int i = 0; i < 3; ++i) addRow("away");
    EXPECT_TRUE(onScreenIsFresh());
    prompter.yesNo = {true};
    Panel().clearButton->click();
    addRow("after the clear");
    EXPECT_TRUE(onScreenIsFresh());
}

// The trend runs against time until a row carries a label, then against the row number with the
// labels on the axis as far as they fit side by side; it shows the last rows, and after Clear
// runs against time again.
TEST_F(SeriesPanelTest, TheTrendTurnsToRowsWithLabelsWhereTheyFit) {
    frame->show();
    frame->controlPages->setCurrentIndex(0);
    frame->findChild<QTabWidget*>("basicPages")->setCurrentWidget(&Panel());
    Attach(Lamp());
    Actions().recordSeries->trigger();
    StartCapture();
    for (int i = 0; i < 3; ++i) Step("", 10s);
    const TrendChart& trend = Panel().trend();
    EXPECT_FALSE(trend.byRow());
    const auto keys = [&] {
        std::vector<double> all;
        for (const QCPGraphData& point : *trend.percentFlicker()->data()) all.push_back(point.key);
        return all;
    };
    // The labels on the horizontal axis, drawn: at least two, none running into the next.
    const auto expectLabelsApart = [&](int line) {
        trend.chart()->replot(QCustomPlot::rpImmediateRefresh);
        const QCPAxis& axis = *trend.chart()->xAxis;
        const QVector<double> ticks = axis.tickVector();
        const QVector<QString> labels = axis.tickVectorLabels();
        ASSERT_GE(ticks.size(), 2) << "line " << line;
        const QFontMetrics metrics(axis.tickLabelFont());
        for (qsizetype t = 1; t < ticks.size(); ++t)
            EXPECT_GE(axis.coordToPixel(ticks[t]) - axis.coordToPixel(ticks[t - 1]),
                      (metrics.horizontalAdvance(labels[t]) + metrics.horizontalAdvance(labels[t - 1])) / 2.0)
                << "line " << line << ": " << labels[t - 1].toStdString() << " / " << labels[t].toStdString();
    };
    for (const QCPGraphData& point : *trend.percentFlicker()->data()) EXPECT_NEAR(point.value, 25.0, 0.1);  // per cent
    EXPECT_EQ(keys(), (std::vector<double>{0.0, 10.0, 20.0}));
    expectLabelsApart(__LINE__);
    EXPECT_EQ(trend.svm()->dataCount(), 3);
    EXPECT_EQ(trend.pstLM()->dataCount(), 0);

    Step("40 %");  // short enough for every row of four to be named
    EXPECT_TRUE(trend.byRow());
    EXPECT_EQ(trend.chart()->xAxis->label(), "Row");
    EXPECT_EQ(keys(), (std::vector<double>{1, 2, 3, 4}));
    trend.chart()->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(trend.chart()->xAxis->tickVectorLabels(), (QVector<QString>{"1", "2", "3", "40 %"}));

    // Many long labels: fewer ticks, none running into the next.
    frame->StartStopClicked();
    for (int i = 0; i < 76; ++i) AddCurrent(QString("dimmer step %1").arg(i + 5));
    expectLabelsApart(__LINE__);
    const QCPAxis& axis = *trend.chart()->xAxis;
    const QVector<double> ticks = axis.tickVector();
    const QVector<QString> labels = axis.tickVectorLabels();
    EXPECT_LT(ticks.size(), 80);
    for (qsizetype t = 0; t < ticks.size(); ++t) {  // each tick names its own row
        const std::string& label = Table().row(static_cast<std::size_t>(ticks[t]) - 1).label;
        EXPECT_EQ(labels[t].toStdString(), label.empty() ? std::to_string(static_cast<int>(ticks[t])) : label);
    }

    // Only the last rows are in view.
    for (int i = 0; i < 520; ++i) AddCurrent("later");
    EXPECT_EQ(trend.percentFlicker()->dataCount(), 600);
    EXPECT_DOUBLE_EQ(axis.range().lower, 600 - TrendChart::kShownRows + 1 - 0.5);
    EXPECT_DOUBLE_EQ(axis.range().upper, 600.5);

    prompter.yesNo = {true};
    Panel().clearButton->click();
    EXPECT_FALSE(trend.byRow());
    Actions().recordSeries->trigger();
    EXPECT_FALSE(Actions().recordSeries->isChecked());
}

// A finished PstLM run adds its point to the PstLM graph; rows without PstLM add none.
TEST_F(SeriesPanelTest, TheTrendShowsPstLmOnlyForRowsThatHaveIt) {
    LoadFile("tank_1024.xls");
    AddCurrent("");
    RunPstLm();
    AddCurrent("");
    EXPECT_EQ(Panel().trend().percentFlicker()->dataCount(), 2);
    ASSERT_EQ(Panel().trend().pstLM()->dataCount(), 1);
    EXPECT_NEAR(Panel().trend().pstLM()->data()->constBegin()->value, *Table().row(1).pstLM, 1e-12);
}

// Each value axis runs from 0 to above the highest point of the rows in view: it rises with a
// higher row, skips rows without a value, takes PstLM in with SVM, comes down once the high row
// has left the view, and starts anew after a clear.
TEST(TrendChartTest, TheValueAxesRiseAboveTheHighestPointInViewAndComeDownWhenItLeaves) {
    ASSERT_EQ(kFlickerFigures[kSvm].key, "svm");
    SeriesTable table;
    QWidget parent;
    TrendChart trend(table, &parent);
    const auto add = [&](double percentFlicker, double svm, std::optional<double> pstLM = std::nullopt) {
        SeriesRow row;
        row.label = "step";  // by row: the rows in view are known
        row.figures[kPercentFlicker] = static_cast<float>(percentFlicker / 100);
        row.figures[kSvm] = static_cast<float>(svm);
        row.pstLM = pstLM;
        table.Append(row);
        trend.RowAppended();
    };
    // Above the highest point, by no more than the rounding of the axis' end (1.1 times, then up
    // to the next half step of its leading digit).
    const auto expectTop = [&](const QCPAxis& axis, double highest, int line) {
        EXPECT_EQ(axis.range().lower, 0) << "line " << line;
        EXPECT_GT(axis.range().upper, highest) << "line " << line;
        EXPECT_LE(axis.range().upper, 1.1 * 1.5 * highest) << "line " << line;
    };
    const QCPAxis& flicker = *trend.chart()->yAxis;
    const QCPAxis& svm = *trend.chart()->yAxis2;

    for (int i = 0; i < 40; ++i) add(10, 0.4);
    expectTop(flicker, 10, __LINE__);
    expectTop(svm, 0.4, __LINE__);
    add(60, 2.0);
    add(std::nan(""), std::nan(""));
    add(12, 0.5, 3.0);
    expectTop(flicker, 60, __LINE__);
    expectTop(svm, 3.0, __LINE__);
    // The view moves on in steps of rows; the high rows leave it once 550 rows are in the table.
    while (table.size() < 560) add(10, 0.4);
    ASSERT_GT(trend.chart()->xAxis->range().lower, 43);
    expectTop(flicker, 10, __LINE__);
    expectTop(svm, 0.4, __LINE__);

    table.Clear();
    trend.Cleared();
    add(5, 0.2);
    expectTop(flicker, 5, __LINE__);
    expectTop(svm, 0.2, __LINE__);
}

// While a capture runs and records: a row taken while the export dialog is open is written too;
// one taken while Clear's question is open goes with the others, and the next starts the seconds
// again. While a PstLM run goes every series command works, and the run ends with its result.
TEST_F(SeriesPanelTest, TheCommandsWorkWhileACaptureRunsAndWhileAPstLmRunGoes) {
    Attach(Lamp());
    StartCapture();
    Actions().recordSeries->trigger();
    Step("before");
    prompter.whileOpen = [&] {
        prompter.whileOpen = nullptr;
        Step("while the dialog is open");
    };
    ExportTo(scratch.path() / "live.csv");
    const auto records = CsvRecords(ReadWholeFile(scratch.path() / "live.csv"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[2][2], "while the dialog is open");
    EXPECT_TRUE(Table().exported());

    Step("after the export");
    prompter.yesNo = {true};
    prompter.whileOpen = [&] {
        prompter.whileOpen = nullptr;
        Step("while the question is open");
    };
    Panel().clearButton->click();
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(Table().size(), 0u);
    Step("after the clear", 5000ms);
    ASSERT_EQ(Table().size(), 1u);
    EXPECT_EQ(Table().row(0).elapsedSeconds, 0.0);
    EXPECT_TRUE(frame->capturing());
    frame->StartStopClicked();

    // A PstLM run that waits at 10 s of its capture while the commands are used.
    SimulatedMeterConfig lamp;
    lamp.bridgeSerial = "PST-BRIDGE";
    lamp.light.dcVolts = 1.5;
    lamp.light.sines = {{8.8, 0.004725}};
    Attach(lamp);
    clock.StopAt(10s);
    Button("pstCaptureButton")->click();
    ASSERT_TRUE(frame->pstLmTab().running());
    ASSERT_TRUE(Eventually([&] { return clock.Stopped(); }));
    for (QAction* action :
         {Actions().recordSeries, Actions().addToSeries, Actions().exportSeries, Actions().clearSeries})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    Actions().recordSeries->trigger();
    EXPECT_FALSE(Actions().recordSeries->isChecked());
    AddCurrent("the capture on show");
    EXPECT_EQ(Table().size(), 2u);
    EXPECT_FALSE(Table().row(1).pstLM);
    ExportTo(scratch.path() / "during-pstlm.csv");
    EXPECT_TRUE(Table().exported());
    Panel().clearButton->click();
    EXPECT_EQ(Table().size(), 0u);
    EXPECT_EQ(prompter.questions.size(), 1);
    clock.Go();
    ASSERT_TRUE(Eventually([&] { return frame->pstLmTab().workerDone(); }));
    frame->pstLmTab().CompletionCheck();
    ASSERT_TRUE(frame->shownPstLM());
    AddCurrent("PstLM");
    ASSERT_EQ(Table().size(), 1u);
    EXPECT_EQ(Table().row(0).pstLM, frame->shownPstLM());
    EXPECT_EQ(prompter.kinds.count(Prompter::Kind::Error), 0);
}

// Export CSV… and Clear stand for their actions and are enabled while the series has rows; Record
// is one checked state for the button and the menu.
TEST_F(SeriesPanelTest, TheButtonsAreTheActionsAndNeedRows) {
    for (QAction* action : {Actions().exportSeries, Actions().clearSeries}) EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(Panel().exportButton->isEnabled());
    EXPECT_TRUE(Panel().addCurrentButton->isEnabled());
    Actions().recordSeries->setChecked(true);
    EXPECT_TRUE(Panel().recordButton->isChecked());
    EXPECT_EQ(Panel().recordButton->text(), "Recording");
    Panel().recordButton->click();
    EXPECT_FALSE(Actions().recordSeries->isChecked());
    EXPECT_EQ(Panel().recordButton->text(), "Record");
    LoadFile("tank_small.xls");
    Actions().addToSeries->trigger();
    EXPECT_EQ(Table().size(), 1u);
    EXPECT_TRUE(Panel().exportButton->isEnabled());
    EXPECT_TRUE(Panel().clearButton->isEnabled());
    EXPECT_EQ(Panel().exportButton->toolTip(), "Write the series as a CSV file");
}

}  // namespace
}  // namespace quavix
