// The name a save writes: the type chosen decides a name without a suffix, a typed suffix of an
// offered type decides itself, and an existing file is replaced only after asking about it.
#include "ui/save_target.h"

#include "support/recording_prompter.h"
#include "support/test_files.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fstream>

namespace quavix {
namespace {

const SaveQuestion kReport{.title = "Save Report",
                           .types = {{"BMP images", {"bmp"}}, {"PNG images", {"png"}}, {"PDF documents", {"pdf"}}}};

TEST(SaveTarget, TheTypedSuffixOrElseTheChosenTypeDecides) {
    struct Case {
        const char* typed;
        std::size_t chosen;
        const char* path;
        std::size_t type;
    };
    for (const Case c : {Case{"report1", 2, "report1.pdf", 2}, Case{"report1", 0, "report1.bmp", 0},
                         Case{"report1.pdf", 2, "report1.pdf", 2}, Case{"report1.PNG", 2, "report1.PNG", 1},
                         Case{"lamp.v2", 1, "lamp.v2.png", 1}, Case{"a.pdf.bmp", 2, "a.pdf.bmp", 0}}) {
        const SaveTarget target = SaveTargetFor({c.typed, c.chosen}, kReport);
        EXPECT_EQ(target.path, c.path) << c.typed;
        EXPECT_EQ(target.type, c.type) << c.typed;
    }
    EXPECT_EQ(FileFilter(kReport.types[2]), "PDF documents (*.pdf)");
    EXPECT_EQ(FileFilter({"Data files and workbooks", {"xls", "xlsx", "txt"}}), "Data files and workbooks (*.xls *.xlsx *.txt)");
    EXPECT_EQ(FileFilter({"All files", {}}), "All files (*)");
}

TEST(SaveTarget, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    const testing::ScratchDirectory scratch("save_target");
    const QString folder = QString::fromStdString(scratch.path().string());
    std::ofstream(scratch.path() / "report1.bmp") << "older";
    QDir(folder).mkdir("folder.bmp");
    testing::RecordingPrompter prompter;
    const SaveQuestion question{.title = "Save Report", .types = kReport.types, .selectedType = 0, .folder = "/elsewhere"};

    // Kept: the dialog comes back in the file's folder, with the type of the file asked about.
    prompter.files = {folder + "/report1", folder + "/report2"};
    prompter.saveTypes = {0, 1};
    const auto second = AskSaveTarget(prompter, question);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->path, folder + "/report2.png");
    EXPECT_EQ(prompter.replaceQuestions, QStringList{folder + "/report1.bmp"});
    EXPECT_EQ(prompter.lastSave->folder, folder);

    prompter.files = {folder + "/report1"};
    prompter.replace = {true};
    EXPECT_EQ(AskSaveTarget(prompter, question)->path, folder + "/report1.bmp");

    // A folder of that name is no file to replace; cancelled, there is no target.
    prompter.replaceQuestions.clear();
    prompter.files = {folder + "/folder"};
    EXPECT_EQ(AskSaveTarget(prompter, question)->path, folder + "/folder.bmp");
    EXPECT_TRUE(prompter.replaceQuestions.isEmpty());
    EXPECT_FALSE(AskSaveTarget(prompter, question));
}

}  // namespace
}  // namespace quavix
