// An exception that escapes an event handler, caught by the program's own application object:
// the user is told what happened and where the unsaved measurement went, and the program goes on.
// A test program of its own, whose application object is the program's.
#include "main_window_fixture.h"

#include "shell/guarded_application.h"
#include "shell/recovery_file.h"
#include "workspace/measurement_exchange.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quavix {
namespace {

class EscapedExceptionTest : public testing::MainWindowTest {
protected:
    void SetUp() override {
        setenv("XDG_STATE_HOME", (scratch.path() / "state").c_str(), 1);
        MainWindowTest::SetUp();
        application().onEscapedException = [this](const QString& what) { window->ReportEscapedException(what); };
    }
    void TearDown() override {
        application().onEscapedException = nullptr;
        MainWindowTest::TearDown();
    }
    static GuardedApplication& application() { return *static_cast<GuardedApplication*>(qApp); }
    // A handler that fails, run by the event loop as any timer or button is.
    static void FailingHandler(const char* what) {
        QTimer::singleShot(0, qApp, [what] { throw std::runtime_error(what); });
        QApplication::processEvents();
    }
};

TEST_F(EscapedExceptionTest, TheErrorIsShownTheMeasurementKeptAndTheCaptureGoesOn) {
    bridge.Attach(testing::Meter("BR-1", "SIM00001"));
    Tick();
    Workspace().startStopButton->click();
    FireAndWaitForCapture();
    Workspace().CaptureStep();

    FailingHandler("the figure table ran out of rows");
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.kinds.last(), Prompter::Kind::Error);
    const QString text = prompter.messages.last();
    EXPECT_TRUE(text.startsWith("An internal error stopped the last action: the figure table ran out of rows.\n"
                                "Quavix goes on running.\nThe unsaved measurement on show has been written to " +
                                RecoveryFolder() + "/recovered-"))
        << text.toStdString();
    const QString recovered = text.section(" has been written to ", 1).chopped(1);
    ASSERT_TRUE(QFile::exists(recovered)) << recovered.toStdString();

    // The capture goes on, and the recovered file holds the measurement that was on show.
    const std::string shown = Workspace().figureRows().Value(0).toStdString();
    Workspace().startStopButton->click();
    ASSERT_TRUE(Workspace().measurementExchange().Load(recovered));
    EXPECT_EQ(Workspace().tank().analyser()->sampleCount(), 16384u);
    EXPECT_EQ(Workspace().figureRows().Value(0).toStdString(), shown);
    Workspace().startStopButton->click();
    FireAndWaitForCapture();
    Workspace().CaptureStep();
    EXPECT_TRUE(Workspace().capturing());

    // A measurement in a file needs no recovery; an exception of no standard type is still caught.
    Workspace().startStopButton->click();
    ASSERT_TRUE(window->OpenFile(recovered));
    QTimer::singleShot(0, qApp, [] { throw 42; });
    QApplication::processEvents();
    EXPECT_EQ(prompter.messages.last(), "An internal error stopped the last action: an exception of unknown type.\n"
                                        "Quavix goes on running.");
    EXPECT_EQ(QDir(RecoveryFolder()).entryList(QDir::Files).size(), 1);
}

}  // namespace
}  // namespace quavix

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    quavix::GuardedApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
