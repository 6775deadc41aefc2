// Reading a pipe until its writer closes it, within a deadline and a size bound.
#include "workbook/read_until_closed.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

using quavix::ReadUntilClosed;
using Clock = std::chrono::steady_clock;

// A pipe whose ends close when it goes (or earlier, by CloseWriter).
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
    ~Pipe() {
        ::close(ends[0]);
        CloseWriter();
    }
    void CloseWriter() {
        if (ends[1] >= 0) ::close(ends[1]);
        ends[1] = -1;
    }
    int ends[2] = {-1, -1};
};

TEST(ReadUntilClosed, GivesWhatWasWrittenUpToTheBound) {
    // More than a pipe holds and more than one read takes, so the writer runs beside the reader.
    std::string large(300000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 23);
    const struct {
        std::string written;
        std::size_t bound;
        bool whole;
    } cases[] = {{"", 8, true},
                 {"12345678", 8, true},
                 {"123456789", 8, false},
                 {large, large.size(), true},
                 {large, large.size() - 1, false}};
    for (const auto& c : cases) {
        Pipe pipe;
        std::thread writer([&] {
            // The reader gives up only after the byte past the bound: every write completes.
            for (std::string_view rest = c.written; !rest.empty();) {
                const ssize_t n = ::write(pipe.ends[1], rest.data(), rest.size());
                ASSERT_GT(n, 0);
                rest.remove_prefix(static_cast<std::size_t>(n));
            }
            pipe.CloseWriter();
        });
        const auto read = ReadUntilClosed(pipe.ends[0], Clock::now() + std::chrono::minutes(1), c.bound);
        writer.join();
        if (c.whole)
            EXPECT_EQ(read, c.written) << c.written.size() << " bytes, bound " << c.bound;
        else
            EXPECT_EQ(read, std::nullopt) << c.written.size() << " bytes, bound " << c.bound;
    }
}

// Once the deadline has passed no call is made; an EINTR left in errno from an earlier call must
// not be taken for a call just interrupted (the reader used to spin on it forever). The reading
// runs on a thread of its own, so that such a fault fails this test instead of hanging it.
TEST(ReadUntilClosed, GivesUpAtTheDeadlineThoughErrnoStillSaysInterrupted) {
    for (const auto wait : {std::chrono::milliseconds(0), std::chrono::milliseconds(20)}) {
        const Pipe pipe;  // nothing written and the writer never closes: only the deadline ends it
        const auto result = std::make_shared<std::promise<std::optional<std::string>>>();
        auto read = result->get_future();
        std::thread([result, fd = pipe.ends[0], wait] {
            const auto deadline = Clock::now() + wait;
            errno = EINTR;  // as a poll() interrupted by a signal earlier in the wait leaves it
            result->set_value(ReadUntilClosed(fd, deadline, 16));
        }).detach();
        ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "reading with a deadline " << wait.count() << " ms away has not ended";
        EXPECT_EQ(read.get(), std::nullopt);
    }
}

}  // namespace
