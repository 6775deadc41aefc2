// The report export with the real workspace: chart pictures, the information form, composing,
// restoring the artwork, and the preview's save and print.
#include "reports/report_export.h"

#include "device/simulation/simulated_bridge.h"
#include "device/virtual_clock.h"
#include "reports/report_information_form.h"
#include "reports/report_page.h"
#include "reports/report_preview.h"
#include "page_reading.h"
#include "support/manual_timer.h"
#include "support/recording_prompter.h"
#include "support/test_files.h"
#include "workspace/flicker_workspace.h"

#include <QDate>
#include <QPainter>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace quavix {
namespace {

namespace fs = std::filesystem;

class ReportExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        workspace = std::make_unique<FlickerWorkspace>("Quavix", list, prompter, std::make_unique<testing::ManualTimer>());
        exporter = std::make_unique<ReportExport>(*workspace, prompter, ReportPictureFolder(Path("ReportImg")), nullptr);
    }
    void TearDown() override {
        exporter.reset();
        workspace.reset();
    }
    QString Path(const std::string& name) const { return QString::fromStdString((dir / name).string()); }
    QString Picture(const QString& file) const { return exporter->folder().FilePath(file); }

    // A 100 Hz ripple of `ripple` volts on 1.2 V (25 % flicker by default), taken with `model`,
    // analysed and put on show as a load would.
    void Measure(double ripple = 0.3, const char* model = "TX4-AX") {
        auto a = CreateAnalyser(16384, 32768, 100, 1000);
        for (std::size_t i = 0; i < a->volts().size(); ++i)
            a->volts()[i] = static_cast<float>(1.2 + ripple * std::sin(2 * M_PI * 100.0 * i / a->sampleRate()));
        a->Analyse(false);
        workspace->tank().SetMeasurement(std::move(a), model, "SIM00001", "2026/12/13_10:00:00");
        workspace->ShowMeasurement(*workspace->tank().analyser(), std::nullopt, MeasurementContext{});
    }
    // The texts of the page on show in the preview.
    QStringList PreviewTexts() const { return testing::PaintedTexts(*exporter->preview().page()); }

    const testing::ScratchDirectory scratch{"report"};
    const fs::path& dir = scratch.path();
    VirtualClock clock;
    SimulatedBridge bridge{clock};
    DeviceList list{bridge, clock};
    testing::RecordingPrompter prompter;
    std::unique_ptr<FlickerWorkspace> workspace;
    std::unique_ptr<ReportExport> exporter;
};

// Bits per pixel in the header of a BMP file (Qt reads 24-bit files into 32-bit images).
int BmpBitsPerPixel(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    unsigned char header[30] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return header[0] == 'B' && header[1] == 'M' ? header[28] | header[29] << 8 : -1;
}

int PixelsOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// The form's texts, confirmed with OK, are offered again by the form of the next run of the
// program; the date is always today's.
TEST_F(ReportExportTest, TheFormsTextsComeBackInTheNextRun) {
    Measure();
    ReportInformationForm& form = exporter->form();
    form.inspectorEdit->setText("Ann Lee");
    form.lightSourceEdit->setText("LED downlight, 12 W");
    form.mailEdit->setText("lab@example.org");
    form.memoEdit->setPlainText("Dimmer at 100 %\nMeasured at 50 cm");
    form.okButton->click();
    const ReportInformationForm later;
    const ReportInformation information = later.information();
    EXPECT_EQ(information.inspector, "Ann Lee");
    EXPECT_EQ(information.lightSource, "LED downlight, 12 W");
    EXPECT_EQ(information.mail, "lab@example.org");
    EXPECT_EQ(information.memo, "Dimmer at 100 %\nMeasured at 50 cm");
    EXPECT_EQ(information.company, "");
    EXPECT_EQ(information.date, QDate::currentDate().toString("yyyy/MM/dd"));
}

TEST_F(ReportExportTest, ExportWritesTheThreeChartsEvenWithTheJeitaViewHidden) {
    Measure();
    ASSERT_TRUE(workspace->charts().jeitaChart()->isHidden());
    exporter->Export();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    for (const QString& file : {QString("Chart_TimeDomain.bmp"), QString("Chart_FFT.bmp"), QString("Chart_Jeita.bmp")}) {
        const QImage chart(Picture(file));
        ASSERT_FALSE(chart.isNull()) << file.toStdString();
        EXPECT_EQ(chart.size(), ReportPage::PictureRect(file).size()) << file.toStdString();
        EXPECT_EQ(BmpBitsPerPixel(Picture(file)), 24);
    }
    // The hidden JEITA chart is drawn with its bars.
    EXPECT_GT(PixelsOf(QImage(Picture("Chart_Jeita.bmp")), qRgb(255, 128, 64)), 1000);
    for (const QString& artwork : kArtworkFiles) EXPECT_TRUE(QFile::exists(Picture(artwork))) << artwork.toStdString();
    EXPECT_TRUE(exporter->form().isVisible());
}

TEST_F(ReportExportTest, WithoutAMeasurementThereIsNoReport) {
    // Before any measurement the workspace's analyser holds nothing analysed; after a PstLM start
    // without a meter it holds no analyser at all.
    exporter->Export();
    exporter->Compose();
    workspace->tank().SetAnalyser(nullptr);
    exporter->Export();
    EXPECT_EQ(prompter.messages, QStringList(3, "No measurement to report."));
    EXPECT_FALSE(QFile::exists(Picture("Chart_FFT.bmp")));
    EXPECT_FALSE(exporter->form().isVisible());

}

// The form is not modal: while it is open a capture, a load or a PstLM run may put another
// measurement on show. The page is composed of the measurement of the export, charts and figures
// alike, with the model of the meter that took it.
TEST_F(ReportExportTest, ThePageIsOfTheMeasurementOnShowWhenTheFormOpened) {
    Measure(0.3, "TX4-AX");
    exporter->Export();
    Measure(0.0, "TX6-K");
    exporter->form().okButton->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    ASSERT_TRUE(exporter->preview().page());
    const QStringList texts = PreviewTexts();
    EXPECT_TRUE(texts.contains("TX4-A ELITE")) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains("RG-810"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
        return t.startsWith("IEEE 1789-2015: above low risk");
    })) << texts.join(" | ").toStdString();
}

TEST_F(ReportExportTest, TheFormKeepsItsTextsBetweenReports) {
    Measure();
    exporter->Export();
    ReportInformationForm& form = exporter->form();
    form.inspectorEdit->setText("Ann Lee");
    form.lightSourceEdit->setText("LED panel");
    form.memoEdit->setPlainText("first\nsecond");
    form.okButton->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    EXPECT_TRUE(exporter->preview().isVisible());
    EXPECT_FALSE(form.isVisible());

    exporter->Export();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.inspectorEdit->text(), "Ann Lee");
    EXPECT_EQ(form.lightSourceEdit->text(), "LED panel");
    EXPECT_EQ(form.memoEdit->toPlainText(), "first\nsecond");
    EXPECT_EQ(form.information().date, QDate::currentDate().toString("yyyy/MM/dd"));
}

TEST_F(ReportExportTest, LostArtworkIsRestoredAndALostChartIsNamed) {
    Measure();
    exporter->Export();
    QFile::remove(Picture("Logo_Co.bmp"));
    std::ofstream(Picture("Box_info.bmp").toStdString()) << "not a picture";
    exporter->Compose();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    EXPECT_FALSE(QImage(Picture("Logo_Co.bmp")).isNull());
    EXPECT_EQ(QImage(Picture("Box_info.bmp")).size(), QSize(920, 380));

    exporter->Export();
    QFile::remove(Picture("Chart_FFT.bmp"));
    exporter->Compose();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(Picture("Chart_FFT.bmp"))) << prompter.messages[0].toStdString();
    EXPECT_TRUE(exporter->form().isVisible());
}

// The type chosen in the dialog decides the format of a name typed without a suffix, and the
// suffix is added before the file is looked for: "report1" with BMP chosen asks about
// report1.bmp. A typed suffix of an offered type decides instead, so a name never lies about
// its content.
TEST_F(ReportExportTest, PreviewSavesInTheChosenTypeAndAsksBeforeReplacing) {
    Measure();
    exporter->Export();
    exporter->Compose();
    ReportPreview& preview = exporter->preview();
    const std::size_t bmp = 0, pdf = 2;
    std::ofstream(dir / "report1.bmp") << "older";
    auto start = [&](const std::string& name) { return testing::ReadWholeFile(dir / name).substr(0, 5); };

    prompter.files = {Path("report")};  // PDF is offered first
    preview.SaveClicked();
    EXPECT_EQ(start("report.pdf"), "%PDF-");
    ASSERT_TRUE(prompter.lastSave);
    EXPECT_EQ(prompter.lastSave->selectedType, pdf);
    QStringList filters;
    for (const FileType& type : prompter.lastSave->types) filters << FileFilter(type);
    EXPECT_EQ(filters, (QStringList{"BMP images (*.bmp)", "PNG images (*.png)", "PDF documents (*.pdf)"}));

    prompter.files = {Path("report")};
    prompter.saveTypes = {bmp};
    preview.SaveClicked();
    EXPECT_EQ(QImage(Path("report.bmp")).size(), QSize(1754, 2480));
    EXPECT_EQ(BmpBitsPerPixel(Path("report.bmp")), 24);

    prompter.files = {Path("report1")};
    prompter.saveTypes = {bmp};
    preview.SaveClicked();  // Replace? No; the dialog comes back and is cancelled
    EXPECT_EQ(prompter.replaceQuestions, QStringList{Path("report1.bmp")});
    EXPECT_EQ(start("report1.bmp"), "older");

    prompter.files = {Path("report2.png")};
    prompter.saveTypes = {pdf};
    preview.SaveClicked();
    EXPECT_EQ(start("report2.png"), "\x89PNG\r");
    EXPECT_FALSE(fs::exists(dir / "report2.png.pdf"));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    EXPECT_EQ(prompter.lastSave->folder, QString::fromStdString(dir.string()));  // the folder last used

    prompter.files = {Path("no-such-folder/report.pdf")};
    preview.SaveClicked();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.kinds.last(), Prompter::Kind::Error);
    EXPECT_TRUE(prompter.messages[0].contains(Path("no-such-folder/report.pdf"))) << prompter.messages[0].toStdString();
    EXPECT_TRUE(prompter.messages[0].contains("No such file or directory")) << prompter.messages[0].toStdString();
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

TEST_F(ReportExportTest, PrintingCancelledPrintsNothing) {
    Measure();
    exporter->Export();
    exporter->Compose();
    ReportPreview& preview = exporter->preview();
    const QString printed = Path("printed.pdf");
    bool confirm = false;
    preview.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFileName(printed);
        return confirm;
    };
    preview.PrintClicked();
    EXPECT_FALSE(QFile::exists(printed));
    confirm = true;
    preview.PrintClicked();
    EXPECT_TRUE(QFile::exists(printed));
}

}  // namespace
}  // namespace quavix
