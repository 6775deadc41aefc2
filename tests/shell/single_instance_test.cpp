// One copy of the program per user. The second copy is the real program, started as a process
// while this test holds the first copy's place: it must hand its file over and end, without ever
// reaching for the USB bus.
#include "shell/single_instance.h"

#include "support/eventually.h"
#include "support/qstring_printer.h"
#include "support/test_files.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quavix {
namespace {

using testing::Eventually;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the system makes it: the user's own.
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) previousRuntime = old;
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
    // The folder goes with the test: later tests find the one they had.
    void TearDown() override {
        if (previousRuntime)
            setenv("XDG_RUNTIME_DIR", previousRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    struct Ended {
        int status = -1;     ///< the exit status, -1 when it did not end normally
        std::string errors;  ///< what it printed on its standard error
    };

    // Runs the program as a second copy from the test data folder and waits until it has ended,
    // answering it meanwhile. posix_spawn starts no thread in the child, which the thread
    // sanitizer would not allow after the fork of this many-threaded test.
    Ended RunSecondCopy(std::vector<std::string> arguments) {
        const std::string folder = runtime.path().string();
        const std::string errors = folder + "/second.err";
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
        for (const char* name : {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME="})
            environment.push_back(std::string(name) + (std::string(name).back() == '=' ? folder : ""));
        arguments.insert(arguments.begin(), QUAVIX_PROGRAM);
        std::vector<char*> argv, envp;
        for (std::string& a : arguments) argv.push_back(a.data());
        for (std::string& e : environment) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, QUAVIX_TEST_DATA);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = -1;
        const int spawned = posix_spawn(&child, QUAVIX_PROGRAM, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        if (spawned != 0) return {};
        int status = 0;
        const bool ended = Eventually([&] {
            QApplication::processEvents();
            return ::waitpid(child, &status, WNOHANG) == child;
        });
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        EXPECT_TRUE(ended);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadWholeFile(errors)};
    }

    const testing::ScratchDirectory runtime{"instance"};
    std::optional<std::string> previousRuntime;
};

// The file is named relative to the second copy's folder and reaches the first as a whole path.
// A USB ID that cannot be read would end a copy that opens the bus with an error: the second
// copy never reads it.
TEST_F(SingleInstanceTest, ASecondCopyHandsItsFileToTheFirstAndEnds) {
    const auto first = SingleInstance::Claim(SingleInstance::kName);
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstance::Claim(SingleInstance::kName));
    QStringList requests;
    first->requested = [&](const QString& file) { requests << file; };
    const Ended ended = RunSecondCopy({"--usb-id", "not-an-id", "tank_1024.xls"});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.errors, "");
    ASSERT_TRUE(Eventually([&] {
        QApplication::processEvents();
        return !requests.isEmpty();
    }));
    EXPECT_EQ(requests, QStringList{QUAVIX_TEST_DATA "/tank_1024.xls"});

    requests.clear();
    EXPECT_EQ(RunSecondCopy({}).status, 0);  // no file: the first only comes to the front
    ASSERT_TRUE(Eventually([&] {
        QApplication::processEvents();
        return !requests.isEmpty();
    }));
    EXPECT_EQ(requests, QStringList{QString()});
}

// A copy that ended abruptly leaves its socket behind; the lock alone says who is first, so the
// next first copy takes the socket's place and is reached through it.
TEST_F(SingleInstanceTest, TheSocketOfACopyThatDiedIsReplaced) {
    const std::string socket = runtime.path() / ("CorvidPosAP-" + std::to_string(::getuid()) + ".socket");
    std::ofstream(socket) << "left behind";
    const auto first = SingleInstance::Claim(SingleInstance::kName);
    ASSERT_TRUE(first);
    QString handed;
    first->requested = [&](const QString& file) { handed = file; };
    std::atomic<int> delivered{-1};
    std::thread later([&] { delivered = SingleInstance::HandOver(SingleInstance::kName, "/data/a b\nc.xls", std::chrono::seconds(60)); });
    const bool answered = Eventually([&] {
        QApplication::processEvents();
        return delivered >= 0 && !handed.isEmpty();
    });
    later.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(handed, "/data/a b\nc.xls");  // any name comes through whole
}

// The first copy holds the lock but does not answer: the later copy gives up after its wait.
TEST_F(SingleInstanceTest, AFirstCopyThatDoesNotAnswerIsGivenUpOn) {
    const auto lock = SingleInstanceLock::Acquire(SingleInstance::kName);
    ASSERT_TRUE(lock);
    EXPECT_FALSE(SingleInstance::Claim(SingleInstance::kName));
    EXPECT_FALSE(SingleInstance::HandOver(SingleInstance::kName, QString(), std::chrono::milliseconds(100)));
}

}  // namespace
}  // namespace quavix
