// The View tab's save and load buttons with their dialogs answered by the recording prompter:
// data files and the workbooks LibreOffice made of them, refusals and failures.
#include "workspace/measurement_exchange.h"

#include "meter_workspace.h"
#include "workspace/verdict_panel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quavix {
namespace {

using testing::Eventually;
using testing::ReadWholeFile;

const QString kData = QUAVIX_TEST_DATA "/";

std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class ExchangeTest : public testing::MeterWorkspaceTest {
protected:
    void TearDown() override {
        std::filesystem::permissions(config / "locked", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        MeterWorkspaceTest::TearDown();
    }

    void Press(const char* button, const QString& answer) {
        prompter.files = {answer};
        frame->findChild<QPushButton*>(button)->click();
    }
    void Save(const QString& name) { Press("saveButton", name); }
    void Load(const QString& path) { Press("loadButton", path); }

    // A lamp with a 100 Hz ripple, one block captured and the series stopped.
    void CaptureABlock() {
        Attach(Lamp());
        StartCapture();
        CaptureOne();
        frame->StartStopClicked();
        ASSERT_FALSE(frame->capturing());
    }

    // What the window shows of the measurement: the figure rows, the frequency list, the range,
    // the points of the time wave and the measurement's size and gain.
    std::string Showing() const {
        QStringList shown;
        for (int row = 0; row < 7; ++row) shown << frame->figureRows().Value(row);
        for (int row = 0; row < frame->frequencyList->rowCount(); ++row)
            for (int column = 0; column < 3; ++column)
                if (const QTableWidgetItem* item = frame->frequencyList->item(row, column)) shown << item->text();
        shown << frame->lowFrequencyEdit->text() + "~" + frame->highFrequencyEdit->text()
              << QString::number(frame->charts().RawPoints()) << QString::number(frame->charts().SpectrumLines());
        const FlickerAnalyser* a = frame->tank().analyser();
        shown << QString("%1 at %2 gain %3").arg(a->sampleCount()).arg(a->sampleRate()).arg(a->gainIndex);
        return shown.join(" | ").toStdString();
    }

    std::error_code ignored;
};

TEST_F(ExchangeTest, ASavedCaptureLoadsBackWithTheSameFigures) {
    CaptureABlock();
    const std::string captured = Showing();
    const QString folder = QString::fromStdString(config.string()) + "/";
    Save(folder + "run1");
    Save(folder + "run2.xls");  // a typed suffix is not doubled
    EXPECT_EQ(prompter.messages, (QStringList{"Save Finished.", "Save Finished."}));
    EXPECT_TRUE(std::filesystem::exists(config / "run1.xls"));
    EXPECT_TRUE(std::filesystem::exists(config / "run2.xls"));
    EXPECT_FALSE(std::filesystem::exists(config / "run2.xls.xls"));

    Load(kData + "tank_1024.xls");
    ASSERT_NE(Showing(), captured);
    Load(folder + "run1.xls");
    EXPECT_EQ(Showing(), captured);
    EXPECT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The figures the file itself carries, the strongest spectral lines it lists, and its size; the
// information labels describe the file, not the Option tab's settings.
TEST_F(ExchangeTest, ALoadedFileShowsItsOwnFigures) {
    Load(kData + "tank_1024.xls");
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    QStringList figures;
    for (int row = 0; row < 7; ++row) figures << frame->figureRows().Value(row);
    // contrast 53.553689, contrast dB -2.712106, RMS % 17.678784, RMS dB -7.525476,
    // JEITA % 0.061316, JEITA dB -64.248474, VESA % 0.086714
    EXPECT_EQ(figures, (QStringList{"53.55%", "-2.7121 dB", "17.68%", "-7.5255 dB", "0.0613%", "-64.25 dB", "0.0867%"}));
    // Spectrum lines 0 Hz 1.199979 and 100 Hz 0.299611.
    QStringList strongest;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) strongest << frame->frequencyList->item(row, column)->text();
    EXPECT_EQ(strongest, (QStringList{"0", "1.2000", "100.00", "100", "0.2996", "24.97"}));
    EXPECT_EQ(frame->tank().analyser()->sampleCount(), 1024u);
    EXPECT_EQ(frame->tank().analyser()->sampleRate(), 4096u);
    EXPECT_EQ(frame->highFrequencyEdit->text(), "2048");
    EXPECT_EQ(frame->charts().RawPoints(), 1024);
    EXPECT_EQ(frame->sampleRateLabel->text(), "Sample Rate : 4096 Hz");
    EXPECT_EQ(frame->frequencyResolutionLabel->text(), "Frequency Resolution : 4 Hz");
    EXPECT_EQ(frame->timeResolutionLabel->text(), "Time Resolution : 0.00024 sec");
    // 25 % at 100 Hz: above the low-risk limit of 8 %.
    EXPECT_EQ(frame->verdictPanel->findChild<QLabel*>("ieee1789")->text(), "above low risk");
}

TEST_F(ExchangeTest, WorkbooksMadeByLibreOfficeLoadWithTheTextFilesFigures) {
    for (const QString name : {"tank_small", "tank_1024"}) {
        const QString other = name == "tank_small" ? "tank_1024" : "tank_small";
        Load(kData + name + ".xls");
        const std::string text = Showing();
        for (const QString suffix : {".xlsx", ".biff.xls", ".utf16.txt"}) {
            Load(kData + other + ".xls");
            ASSERT_NE(Showing(), text);
            Load(kData + name + suffix);
            EXPECT_EQ(Showing(), text) << (name + suffix).toStdString();
        }
    }
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    EXPECT_EQ(frame->tank().analyser()->gainIndex, 0);
}

TEST_F(ExchangeTest, ALoadIsRefusedWhileACaptureOrAPstLmRunUsesTheMeter) {
    CaptureABlock();
    frame->StartStopClicked();
    ASSERT_TRUE(frame->capturing());
    const std::string capturing = Showing();
    Load(kData + "tank_1024.xls");
    EXPECT_EQ(prompter.files.size(), 1u) << "no file is asked for";
    EXPECT_FALSE(frame->measurementExchange().Load(kData + "tank_1024.xls"));
    EXPECT_EQ(prompter.messages, QStringList(2, "Stop the capture before loading a file."));
    EXPECT_EQ(Showing(), capturing);
    frame->StartStopClicked();

    prompter.messages.clear();
    ASSERT_TRUE(frame->meterUse().TryAcquire(MeterUse::Owner::PstLmRun));
    Load(kData + "tank_1024.xls");
    EXPECT_EQ(prompter.messages, QStringList{"Wait until the PstLM measurement has finished before loading a file."});
    EXPECT_EQ(Showing(), capturing);
    frame->meterUse().Release(MeterUse::Owner::PstLmRun);

    EXPECT_TRUE(frame->measurementExchange().Load(kData + "tank_1024.xls"));
    EXPECT_EQ(frame->meterUse().owner(), MeterUse::Owner::None);
}

TEST_F(ExchangeTest, ASaveThatCannotWriteSaysWhyAndLeavesNothing) {
    CaptureABlock();
    std::filesystem::create_directory(config / "folder.xls");
    std::filesystem::create_directory(config / "locked");
    std::ofstream(config / "locked" / "old.xls") << "old";
    std::filesystem::permissions(config / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool rootLike = ::access((config / "locked").c_str(), W_OK) == 0;
    struct Case {
        std::filesystem::path name;
        const char* reason;
    };
    for (const Case& c : {Case{config / "missing" / "x", "No such file or directory"}, Case{config / "folder", "Is a directory"},
                          Case{config / "locked" / "old", "Permission denied"}}) {
        if (rootLike && c.name.parent_path() == config / "locked") continue;  // root may write anywhere
        const auto folder = std::filesystem::exists(c.name.parent_path()) ? c.name.parent_path() : config;
        const auto before = Listing(folder);
        prompter.messages.clear();
        prompter.replace = {true};
        Save(QString::fromStdString(c.name.string()));
        EXPECT_EQ(prompter.messages,
                  QStringList{QString("Unable to write %1.xls: %2").arg(QString::fromStdString(c.name.string()), c.reason)});
        EXPECT_EQ(Listing(folder), before) << c.reason;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(ReadWholeFile(config / "locked" / "old.xls"), "old");
    EXPECT_TRUE(std::filesystem::is_empty(config / "folder.xls"));
}

TEST_F(ExchangeTest, AFileThatIsNoDataFileIsReportedAndChangesNothing) {
    Load(kData + "tank_1024.xls");
    const std::string shown = Showing();
    const FlickerAnalyser* analyser = frame->tank().analyser();
    std::ofstream(config / "broken.xlsx", std::ios::binary) << "PK\x03\x04 but no more";
    std::ofstream(config / "notes.xls", std::ios::binary) << "Sample Frequency\t4096\r\nVoltage\r\n0\t1\r\n";
    const QString folder = QString::fromStdString(config.string()) + "/";
    struct Case {
        QString path;
        QString message;  // the start of the message
    };
    for (const Case& c : {Case{folder + "missing.xls", folder + "missing.xls: cannot be opened: No such file or directory"},
                          Case{folder + "broken.xlsx", folder + "broken.xlsx: it is not a readable ZIP archive"},
                          Case{kData + "damaged_counts.biff.xls", kData + "damaged_counts.biff.xls: "},
                          Case{folder + "notes.xls", folder + "notes.xls: line 2: the voltage column comes before the "
                                                                       "sample count and sampling frequency"}}) {
        prompter.messages.clear();
        EXPECT_FALSE(frame->measurementExchange().Load(c.path));
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_TRUE(prompter.messages[0].startsWith(c.message)) << prompter.messages[0].toStdString();
        EXPECT_EQ(prompter.kinds.last(), Prompter::Kind::Error);  // the critical icon
        EXPECT_EQ(Showing(), shown);
        EXPECT_EQ(frame->tank().analyser(), analyser);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The name typed and the name written differ by the suffix: the question is about the file that
// would be written over, and it is asked before anything is written. "Keep" brings the dialog
// back; cancelled there, nothing changes.
TEST_F(ExchangeTest, ASaveAsksBeforeReplacingTheFileItWouldWrite) {
    CaptureABlock();
    const QString folder = QString::fromStdString(config.string()) + "/";
    for (const char* name : {"lamp1.xls", "lamp2.xls"}) std::ofstream(config / name) << "older";
    struct Case {
        const char* typed;
        bool replace;
        const char* written;  // the file whose content changes, or none
    };
    for (const Case c : {Case{"lamp2", false, nullptr}, Case{"lamp1.xls", false, nullptr}, Case{"lamp2", true, "lamp2.xls"}}) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        prompter.replaceQuestions.clear();
        prompter.replace = {c.replace};
        Save(folder + c.typed);
        EXPECT_EQ(prompter.replaceQuestions, QStringList{folder + QString(c.typed).section('.', 0, 0) + ".xls"});
        EXPECT_EQ(prompter.messages, c.written ? QStringList{"Save Finished."} : QStringList{});
    }
    EXPECT_EQ(ReadWholeFile(config / "lamp1.xls"), "older");
    EXPECT_NE(ReadWholeFile(config / "lamp2.xls"), "older");
    // Nothing but the two files: no "lamp1.xls.xls", no temporary file left.
    EXPECT_EQ(Listing(config), (std::vector<std::string>{"lamp1.xls", "lamp2.xls", "quavix.conf"}));
    // The dialog names the file type, adds its suffix and comes back in the folder last used.
    Save(QString());  // cancelled
    ASSERT_TRUE(prompter.lastSave);
    ASSERT_EQ(prompter.lastSave->types.size(), 1u);
    EXPECT_EQ(FileFilter(prompter.lastSave->types[0]), "Quavix data files (*.xls)");
    EXPECT_EQ(prompter.lastSave->folder, QString::fromStdString(config.string()));
}

// Before anything has been measured or loaded there is nothing to save: no dialog asks for a
// name in vain, and no file of zeros is written as if it held a measurement.
TEST_F(ExchangeTest, NothingToSaveAndCancelledDialogs) {
    ASSERT_TRUE(frame->tank().analyser());
    Save(QString::fromStdString((config / "empty").string()));
    EXPECT_EQ(prompter.messages, QStringList{"There is nothing to save yet: capture, load or run PstLM first."});
    EXPECT_EQ(prompter.files.size(), 1u) << "no file is asked for";
    EXPECT_FALSE(std::filesystem::exists(config / "empty.xls"));

    CaptureABlock();
    prompter.messages.clear();
    prompter.files.clear();
    frame->findChild<QPushButton*>("saveButton")->click();  // cancelled
    frame->findChild<QPushButton*>("loadButton")->click();
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(frame->tank().measured());
}

// A capture started while the save dialog is open empties the measurement: nothing is saved.
TEST_F(ExchangeTest, AMeasurementReplacedWhileTheSaveDialogIsOpenIsNotSaved) {
    CaptureABlock();
    prompter.files = {QString::fromStdString((config / "late").string())};
    prompter.whileOpen = [&] { frame->StartStopClicked(); };
    frame->findChild<QPushButton*>("saveButton")->click();
    prompter.whileOpen = nullptr;
    EXPECT_EQ(prompter.messages,
              QStringList{"There is nothing to save: the measurement was replaced while the dialog was open."});
    EXPECT_FALSE(std::filesystem::exists(config / "late.xls"));
    frame->StartStopClicked();
}

// A file long enough for PstLM shows its PstLM and the verdict on it, as quavix-cli analyse does.
TEST_F(ExchangeTest, AFileLongEnoughForPstLMShowsItsVerdict) {
    std::string text = "Model Name\tTX4-BX\r\nSample Number\t90000\r\nSample Frequency\t4096\r\nTime(sec)\tVoltage\r\n";
    for (int i = 0; i < 92160; ++i)
        text += "0\t" + std::to_string(1.5 + 0.004725 * std::sin(2 * 3.141592653589793 * 8.8 * i / 4096.0)) + "\r\n";
    std::ofstream(config / "pst.xls", std::ios::binary) << text;
    EXPECT_TRUE(frame->measurementExchange().Load(QString::fromStdString((config / "pst.xls").string())));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("; ").toStdString();
    ASSERT_TRUE(frame->shownPstLM());
    EXPECT_TRUE(std::isfinite(*frame->shownPstLM()));
    const QString mark = frame->verdictPanel->findChild<QLabel*>("ecodesign2019.pstLM")->text();
    EXPECT_TRUE(mark == "PstLM pass" || mark == "PstLM fail") << mark.toStdString();
    EXPECT_EQ(frame->tank().modelName(), "TX4-BX");

    Load(kData + "tank_1024.xls");  // a quarter of a second: no PstLM
    EXPECT_FALSE(frame->shownPstLM());
    EXPECT_EQ(frame->verdictPanel->findChild<QLabel*>("ecodesign2019.pstLM")->text(), "PstLM not measured");
}

// The files quavix-cli analyse does not judge (voltages below 0, a record cut to a spreadsheet's
// 65536 rows) are not judged in the window either: grey marks that say so, and the reason beside
// them.
TEST_F(ExchangeTest, WhatCannotBeJudgedIsNotJudgedInTheWindow) {
    struct Case {
        const char* name;
        int declared;
        int rows;
        double dc;
        const char* warning;
    };
    for (const Case& c : {Case{"below.xls", 16384, 16384, -1.0, "no light: the mean level is not above 0 V"},
                          Case{"cut.xls", 90000, 65536, 1.5, "only 65536 of 90000 samples in the file"}}) {
        std::string text = "Sample Number\t" + std::to_string(c.declared) +
                           "\r\nSample Frequency\t4096\r\nTime(sec)\tVoltage\r\n";
        for (int i = 0; i < c.rows; ++i)
            text += "0\t" + std::to_string(c.dc + 0.3 * std::sin(2 * 3.141592653589793 * 100 * i / 4096.0)) + "\r\n";
        std::ofstream(config / c.name, std::ios::binary) << text;
        ASSERT_TRUE(frame->measurementExchange().Load(QString::fromStdString((config / c.name).string())));
        const VerdictPanel& panel = *frame->verdictPanel;
        for (const char* mark : {"ieee1789", "ja8"})
            EXPECT_EQ(panel.findChild<QLabel*>(mark)->text(), "not judged") << c.name;
        EXPECT_EQ(panel.findChild<QLabel*>("ecodesign2019.svm")->text(), "SVM not judged") << c.name;
        const std::string warnings = panel.findChild<QLabel*>("verdictWarnings")->toolTip().toStdString();
        EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.name << ": " << warnings;
    }
}

}  // namespace
}  // namespace quavix
