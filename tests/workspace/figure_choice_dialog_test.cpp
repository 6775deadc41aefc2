/// @brief The flicker parameter dialog: choosing, ordering and storing the seven figure names.
#include "workspace/figure_choice_dialog.h"

#include "support/file_size_limit.h"
#include "support/recording_prompter.h"
#include "support/test_files.h"
#include "ui/skin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quavix {
namespace {

// The seven rows the chosen list shows when nothing is stored: each text is a one-based row
// number, a dot and a name, so a test that changes a row must give the whole text, number
// included.
const QStringList kDefaultRows = {" 1. contrast", " 2. contrast dB", " 3. RMS %", " 4. RMS dB",
                                  " 5. Jeita %",  " 6. Jeita dB",    " 7. Vesa %"};

// Sets an environment variable for the lifetime of the object, then puts back what was there.
class ScopedEnv {
public:
    // The previous value is read before anything is changed, so the destructor can restore it; a
    // null value unsets the variable instead of setting it. name_ keeps the pointer rather than a
    // copy, so the name must outlive the object, as the string literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // With no previous value the variable is unset rather than left holding the test's value, so
    // nothing leaks into later tests.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Copying is forbidden because two copies would both restore the same variable on destruction.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty means the variable did not exist at construction, which is distinct from existing with
    // an empty value.
    std::optional<std::string> old_;
};

// Fixture whose member order matters: folder is built before config, which reads folder.path(),
// and config before dialog, so the dialog is constructed with XDG_CONFIG_HOME already pointing at
// the temporary folder. Destruction runs in reverse: the dialog goes first, then the variable is
// restored, then the folder is removed.
class FigureChoiceDialogTest : public ::testing::Test {
protected:
    // Every file path below lies inside this folder, so a folder that failed to be created stops
    // the test here.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The tests expect the dialog to read and write qxcon.ini directly inside the folder that
    // XDG_CONFIG_HOME names.
    std::filesystem::path File() const { return std::filesystem::path(folder.path().toStdString()) / "qxcon.ini"; }
    // Binary mode keeps the "\r\n" line ends in the test texts byte for byte, with no newline
    // translation.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    std::string ReadFile() const { return testing::ReadWholeFile(File()); }

    // What the workspace does at each opening, short of exec().
    void Open() {
        // Mode and list are set in that order, as on a real opening; tests call Open again to
        // simulate reopening the same dialog.
        dialog.SetMode(FigureChoiceDialog::kFlickerMode);
        dialog.FillParameterList(FigureChoiceDialog::kFlickerMode);
    }

    // Throwing instead of returning null makes a renamed or missing widget fail the test with its
    // name rather than crash on a dereference.
    QListWidget& List(const char* name) {
        auto* list = dialog.findChild<QListWidget*>(QString::fromLatin1(name));
        if (!list) throw std::runtime_error(std::string("no list ") + name);
        return *list;
    }
    QListWidget& Chosen() { return List("chosenList"); }
    QListWidget& Offered() { return List("offeredList"); }
    static QStringList Rows(const QListWidget& list) {
        QStringList rows;
        for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
        return rows;
    }
    // A mouse click on an item: it becomes the selected one and the list reports the click.
    static void ClickRow(QListWidget& list, int row) {
        // setCurrentRow alone emits no itemClicked, and the tests rely on that difference: only
        // the emitted click counts as the user working in the list.
        list.setCurrentRow(row);
        Q_EMIT list.itemClicked(list.item(row));
    }
    void Press(const char* button) {
        auto* control = dialog.findChild<QAbstractButton*>(QString::fromLatin1(button));
        if (!control) throw std::runtime_error(std::string("no button ") + button);
        control->click();
    }

    // The touched flags live as long as the program, so `check` runs in a fresh copy of this test
    // program, where no list has been clicked yet. Its failures come back as the copy's stderr.
    void ExpectInFreshProcess(const std::function<void()>& check) {
        // The threadsafe style re-runs the test program from its start and runs only this test, so
        // the process-wide touched flags begin unset. The fast style forks and would inherit
        // whatever earlier tests had clicked.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child runs check, prints each recorded result message to stderr, and exits with 1 on
        // any failure. The parent demands exit code 0 and matches any output, so the child's
        // messages appear only when it failed.
        EXPECT_EXIT(
            {
                check();
                const auto& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
                for (int i = 0; i < result.total_part_count(); ++i)
                    std::fprintf(stderr, "%s\n", result.GetTestPartResult(i).message());
                folder.remove();  // exit() skips the destructors
                std::exit(result.Failed() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }

    QTemporaryDir folder;
    ScopedEnv config{"XDG_CONFIG_HOME", folder.path().toLocal8Bit().constData()};
    testing::RecordingPrompter prompter;
    FigureChoiceDialog dialog{prompter};
};

// Replaces whole row texts by index; if a row appears twice the later entry wins. For example,
// {{0, " 1. SVM"}} gives the default rows with only the first one changed.
QStringList DefaultRowsWith(const std::vector<std::pair<int, QString>>& changes) {
    QStringList rows = kDefaultRows;
    for (const auto& [row, text] : changes) rows[row] = text;
    return rows;
}

// Under the program's skin both columns of offered names lie wholly inside the list: neither is
// cut at the list's edge, and no name runs into the next column.
// The dialog is modal but not kept above every other window: the boxes it opens (a file it
// cannot write) come up above it, not beneath it.
TEST_F(FigureChoiceDialogTest, IsNotKeptAboveTheBoxesItOpens) {
    // Only the stays-on-top flag is checked; the dialog's modality is not tested here.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(FigureChoiceDialogTest, BothColumnsOfOfferedNamesAreShownWhole) {
    // The skin changes fonts and sizes, so the layout is measured under it; the dialog must be
    // shown for the item rectangles to be laid out.
    ASSERT_TRUE(ActivateSkin(QStringLiteral(QUAVIX_SKIN_FOLDER), QStringLiteral("Cold")));
    Open();
    dialog.show();
    QListWidget& offered = List("offeredList");
    const QRect shown = offered.viewport()->rect();
    for (int i = 0; i < offered.count(); ++i) {
        const QRect cell = offered.visualItemRect(offered.item(i));
        // The cell must lie inside the viewport, not be clipped at its edge.
        EXPECT_TRUE(shown.contains(cell)) << i;
        const int textWidth = offered.fontMetrics().horizontalAdvance(offered.item(i)->text());
        EXPECT_LE(textWidth, cell.width()) << offered.item(i)->text().toStdString();
    }
    // The second column starts where the first ends, not partly scrolled out of sight.
    const QRect last = offered.visualItemRect(offered.item(offered.count() - 1));
    // QRect::right() is left + width - 1, so +1 means the second column starts on the pixel just
    // after the first column ends.
    EXPECT_EQ(last.left(), offered.visualItemRect(offered.item(0)).right() + 1);
    EXPECT_EQ(offered.horizontalScrollBar()->value(), 0);
    // Clears the style sheet the skin applied, so later tests run unstyled.
    qApp->setStyleSheet(QString());
}

TEST_F(FigureChoiceDialogTest, FirstOpeningWithoutAFileShowsTheDefaultRows) {
    Open();
    EXPECT_EQ(dialog.windowTitle(), "Flicker parameter");
    EXPECT_EQ(Rows(Chosen()), kDefaultRows);
    EXPECT_EQ(Chosen().currentRow(), 0);
    // Opening alone never creates the file.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(FigureChoiceDialogTest, OffersTheTwentyNamesWithTheFirstSelected) {
    Open();
    Open();  // refilling replaces, it does not append
    const QStringList offered = {"  RMS %",     "  RMS dB",          "  JEITA %",    "  JEITA dB",    "  VESA FMA",
                                 "  VESA %",    "  VESA dB",         "  Percentage(IES)", "  Index(IES)", "  Frequnecy",
                                 "  DC",        "  Average",         "  Min",        "  Max",         "  Max-Min",
                                 "  contrast",  "  contrast dB",     "  SVM",        "  AC/DC",       "  None"};
    // Compared exactly, with each name's two leading spaces and its spelling as the dialog offers
    // it.
    EXPECT_EQ(Rows(Offered()), offered);
    EXPECT_EQ(Offered().currentRow(), 0);
}

TEST_F(FigureChoiceDialogTest, AssignPutsTheOfferedNameIntoTheRowAndSelectsTheNextRow) {
    struct Case {
        int row;
        int offered;
        QString expected;
        int selectedAfter;
    };
    // Each case is a chosen row, an offered index, the expected row text and the row selected
    // afterwards. For example, offered index 17 is "  SVM": put into row 0 it reads " 1. SVM", so
    // the leading spaces give way to the row number.
    const Case cases[] = {
        {0, 17, " 1. SVM", 1},
        {3, 9, " 4. Frequnecy", 4},
        {6, 19, " 7. None", 6},  // the last row stays selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        Open();
        ClickRow(Chosen(), c.row);
        ClickRow(Offered(), c.offered);
        Press("takeButton");
        EXPECT_EQ(Rows(Chosen()), DefaultRowsWith({{c.row, c.expected}}));
        EXPECT_EQ(Chosen().currentRow(), c.selectedAfter);
    }
}

// Trace: the selection starts on row 1 and offered index 19 is "None". The three presses fill rows
// 1, 2 and 3, and each press moves the selection down one, ending on row 4. With no file present,
// commit creates the section and writes all seven names without their row numbers.
TEST_F(FigureChoiceDialogTest, RepeatedAssignFillsTheRowsInTurnAndCommitCreatesTheSection) {
    Open();
    ClickRow(Chosen(), 1);
    ClickRow(Offered(), 19);
    for (int press = 0; press < 3; ++press) Press("takeButton");
    EXPECT_EQ(Chosen().currentRow(), 4);
    Press("commitButton");
    EXPECT_EQ(ReadFile(),
              "[FLK_INFO]\r\nCOLUMN1=contrast\r\nCOLUMN2=None\r\nCOLUMN3=None\r\nCOLUMN4=None\r\n"
              "COLUMN5=Jeita %\r\nCOLUMN6=Jeita dB\r\nCOLUMN7=Vesa %\r\n");
}

TEST_F(FigureChoiceDialogTest, UpAndDownExchangeNamesButKeepTheRowNumbers) {
    struct Case {
        const char* button;
        int row;
        std::vector<std::pair<int, QString>> changes;
        int selectedAfter;
    };
    // Up on row 2 exchanges the names in rows 1 and 2 while the numbers stay, and the selection
    // follows the moved name to row 1. Up on row 0 and down on row 6 change nothing.
    const Case cases[] = {
        {"upButton", 2, {{1, " 2. RMS %"}, {2, " 3. contrast dB"}}, 1},
        {"downButton", 2, {{2, " 3. RMS dB"}, {3, " 4. RMS %"}}, 3},
        {"upButton", 0, {}, 0},
        {"downButton", 6, {}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on row " + std::to_string(c.row + 1));
        Open();
        ClickRow(Chosen(), c.row);
        Press(c.button);
        EXPECT_EQ(Rows(Chosen()), DefaultRowsWith(c.changes));
        EXPECT_EQ(Chosen().currentRow(), c.selectedAfter);
    }
}

TEST_F(FigureChoiceDialogTest, UpAndDownIgnoreTheShownSelectionUntilTheUserWorksInTheChosenList) {
    // In the fresh process nothing has been clicked, so down with row 0 shown does nothing. After
    // the assign puts "RMS %" (offered row 0) into row 3, the selection moves to row 4. Down then
    // exchanges rows 4 and 5.
    ExpectInFreshProcess([this] {
        Open();
        ASSERT_EQ(Chosen().currentRow(), 0);
        Press("downButton");
        EXPECT_EQ(Rows(Chosen()), kDefaultRows);
        Chosen().setCurrentRow(3);  // shown, but not clicked
        Press("upButton");
        EXPECT_EQ(Rows(Chosen()), kDefaultRows);
        Press("takeButton");  // assigning counts as working in both lists
        Press("downButton");
        EXPECT_EQ(Rows(Chosen()), DefaultRowsWith({{3, " 4. RMS %"}, {4, " 5. Jeita dB"}, {5, " 6. Jeita %"}}));
    });
}

// The click lands in a second dialog that is destroyed before this one opens. The later down still
// works on row 0, so the touched flag is shared across instances and outlives them.
TEST_F(FigureChoiceDialogTest, AClickInTheChosenListCountsForLaterOpeningsAndOtherDialogs) {
    ExpectInFreshProcess([this] {
        {
            FigureChoiceDialog first(prompter);
            first.SetMode(FigureChoiceDialog::kFlickerMode);
            auto* chosen = first.findChild<QListWidget*>(QStringLiteral("chosenList"));
            ASSERT_NE(chosen, nullptr);
            ClickRow(*chosen, 3);
        }
        Open();
        Press("downButton");
        EXPECT_EQ(Rows(Chosen()), DefaultRowsWith({{0, " 1. contrast dB"}, {1, " 2. contrast"}}));
    });
}

// Rows 1 and 2 come from the file and the rest fall back to the defaults. The commit updates the
// existing keys in place, appends the missing ones in order, and leaves the [Other] section
// untouched.
TEST_F(FigureChoiceDialogTest, CommitWritesTheSevenKeysAndKeepsTheRestOfTheFile) {
    WriteFile("[Other]\r\nA=1\r\n[FLK_INFO]\r\nCOLUMN1=SVM\r\nCOLUMN2=DC\r\n");
    Open();
    ASSERT_EQ(Rows(Chosen()), DefaultRowsWith({{0, " 1. SVM"}, {1, " 2. DC"}}));
    ClickRow(Chosen(), 0);
    Press("downButton");
    Press("commitButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadFile(),
              "[Other]\r\nA=1\r\n[FLK_INFO]\r\nCOLUMN1=DC\r\nCOLUMN2=SVM\r\nCOLUMN3=RMS %\r\nCOLUMN4=RMS dB\r\n"
              "COLUMN5=Jeita %\r\nCOLUMN6=Jeita dB\r\nCOLUMN7=Vesa %\r\n");
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(FigureChoiceDialogTest, CancelWritesNothingAndTheNextOpeningShowsTheStoredList) {
    const std::string stored = "[FLK_INFO]\r\nCOLUMN1=SVM\r\n";
    WriteFile(stored);
    Open();
    ClickRow(Chosen(), 0);
    ClickRow(Offered(), 4);
    Press("takeButton");
    Press("downButton");
    Press("cancelButton");
    // Cancel also ends with Accepted; only the file shows the difference.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadFile(), stored);
    Open();
    // Reopening reloads the file, so the unsaved assign and move are gone.
    EXPECT_EQ(Rows(Chosen()), DefaultRowsWith({{0, " 1. SVM"}}));
}

// The stored name is 40 characters long: it is shown in full, but only its first 30 characters are
// written back. COLUMN3 stays first, where the file had it, and the other keys follow after it.
TEST_F(FigureChoiceDialogTest, ALongStoredNameIsShownWholeAndWrittenBackCutTo30Characters) {
    const std::string name40 = "0123456789abcdefghijABCDEFGHIJ0123456789";
    WriteFile("[FLK_INFO]\r\nCOLUMN3=" + name40 + "\r\n");
    Open();
    EXPECT_EQ(Chosen().item(2)->text(), QString::fromStdString(" 3. " + name40));
    Press("commitButton");
    EXPECT_EQ(ReadFile(),
              "[FLK_INFO]\r\nCOLUMN3=0123456789abcdefghijABCDEFGHIJ\r\nCOLUMN1=contrast\r\nCOLUMN2=contrast dB\r\n"
              "COLUMN4=RMS dB\r\nCOLUMN5=Jeita %\r\nCOLUMN6=Jeita dB\r\nCOLUMN7=Vesa %\r\n");
}

TEST_F(FigureChoiceDialogTest, EveryWayOutEndsTheModalLoopAccepted) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"commit", [this] { Press("commitButton"); }},
        {"cancel", [this] { Press("cancelButton"); }},
        {"close box", [this] { dialog.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        Open();
        // Queued so that leave runs inside the event loop exec() starts. If a way does not close
        // the dialog, done(-1) ends the loop with -1, and the expectation then fails instead of
        // hanging.
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                leave();
                if (dialog.isVisible()) dialog.done(-1);  // fail rather than hang
            },
            Qt::QueuedConnection);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    }
}

// The assign to row 1 is made while the folder is still known. With both XDG_CONFIG_HOME and HOME
// unset, no configuration folder can be found: reopening keeps the edited rows, and commit closes
// without writing or any message.
TEST_F(FigureChoiceDialogTest, WithoutAConfigurationFolderTheRowsStayAndCommitOnlyCloses) {
    const std::string stored = "[FLK_INFO]\r\nCOLUMN1=SVM\r\n";
    WriteFile(stored);
    Open();
    ClickRow(Chosen(), 1);
    ClickRow(Offered(), 19);
    Press("takeButton");
    const ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    const ScopedEnv noHome("HOME", nullptr);
    Open();
    EXPECT_EQ(Rows(Chosen()), DefaultRowsWith({{0, " 1. SVM"}, {1, " 2. None"}}));
    Press("commitButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadFile(), stored);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(FigureChoiceDialogTest, CommitInAnotherModeLeavesTheFlickerColumnsAlone) {
    const std::string stored = "[FLK_INFO]\r\nCOLUMN1=SVM\r\n";
    WriteFile(stored);
    Open();
    ClickRow(Chosen(), 0);
    Press("downButton");
    // Switching the mode after the edit means commit must leave the flicker columns alone.
    dialog.SetMode(3);
    Press("commitButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadFile(), stored);
}

TEST_F(FigureChoiceDialogTest, AFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
    const std::string stored = "[USB]\r\nIDS=1234:5678\r\n";
    WriteFile(stored);
    Open();
    dialog.show();
    {
        // The stored text is 22 bytes and the limit is 32, so only the longer new text hits it.
        // The limit lasts just for this commit.
        const quavix::testing::FileSizeLimit limit(32);  // the new text is longer
        Press("commitButton");
    }
    EXPECT_EQ(prompter.messages, QStringList{"Unable to write to " + QString::fromStdString(File().string())});
    EXPECT_TRUE(dialog.isVisible());
    // The failed write left the old contents intact rather than a truncated file.
    EXPECT_EQ(ReadFile(), stored);
    Press("cancelButton");
    EXPECT_FALSE(dialog.isVisible());
}

// A file that is there but cannot be read is reported, and never written over with the seven
// keys alone.
TEST_F(FigureChoiceDialogTest, AFileThatCannotBeReadIsReportedAndNotWrittenOver) {
    // A directory at the file's path exists but cannot be read, so opening reports the error and
    // leaves the chosen list empty.
    std::filesystem::create_directory(File());  // a folder where the file should be
    Open();
    EXPECT_EQ(prompter.messages, QStringList{"read file error(ini)"});
    EXPECT_EQ(Chosen().count(), 0);

    // Loaded while readable, unreadable by the time of the commit.
    std::filesystem::remove(File());
    WriteFile("[FLK_INFO]\r\nCOLUMN1=SVM\r\n");
    prompter.messages.clear();
    Open();
    ASSERT_EQ(Chosen().count(), 7);
    std::filesystem::remove(File());
    // The file was readable when loaded but is a directory at commit time. The commit re-reads,
    // reports the error, keeps the directory, and leaves the dialog open.
    std::filesystem::create_directory(File());
    dialog.show();
    Press("commitButton");
    EXPECT_EQ(prompter.messages, QStringList{"read file error(ini)"});
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    EXPECT_TRUE(dialog.isVisible());
    Press("cancelButton");
}

}  // namespace
}  // namespace quavix
