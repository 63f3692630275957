// A file read waits again after each signal that interrupts it, with or
// without a hook, and the exception of its hook ends it with the file closed.

#include "qel/read_file.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace read_file_test
{
namespace
{
void ignore_signal(int) {}

/// SIGUSR1 handled, for the guard's lifetime, by a handler installed without
/// SA_RESTART, so that a wait it interrupts fails with EINTR.
class InterruptingSignal
{
public:
    InterruptingSignal()
    {
        struct sigaction action = {};
        action.sa_handler = &ignore_signal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &m_previous);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &m_previous, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

private:
    struct sigaction m_previous = {};
};

/// A pipe whose read end is read by path (/dev/fd/N) on the calling thread,
/// while a writer thread writes `first`, sends the reader SIGUSR1 `signals`
/// times 20 ms apart, then writes `rest` and closes its end, unless `rest` is
/// empty: its end is then closed once the pipe is dropped, and the read ends
/// only by its hook.
class InterruptedPipe
{
public:
    InterruptedPipe(std::string first, int signals, std::string rest) : m_writer_closes(!rest.empty())
    {
        if (pipe(m_ends) != 0)
            throw std::runtime_error("no pipe");
        m_writer = std::thread(
            [this, first = std::move(first), signals, rest = std::move(rest), reader = pthread_self()]
            {
                static_cast<void>(write(m_ends[1], first.data(), first.size()));
                for (int i = 0; i < signals; ++i)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    pthread_kill(reader, SIGUSR1);
                }
                if (!rest.empty())
                {
                    static_cast<void>(write(m_ends[1], rest.data(), rest.size()));
                    close(m_ends[1]);
                }
            });
    }
    ~InterruptedPipe()
    {
        m_writer.join();
        close(m_ends[0]);
        if (!m_writer_closes)
            close(m_ends[1]);
    }
    InterruptedPipe(const InterruptedPipe&) = delete;
    InterruptedPipe& operator=(const InterruptedPipe&) = delete;

    std::string path() const { return "/dev/fd/" + std::to_string(m_ends[0]); }

private:
    bool m_writer_closes;
    int m_ends[2] = { -1, -1 };
    std::thread m_writer;
};

std::size_t open_descriptors() { return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {})); }
}

TEST(ReadFile, ReadsOnAfterEachSignalThatInterruptsAWait)
{
    const InterruptingSignal handler;
    {
        InterruptedPipe pipe("(define", 3, " (domain d))");
        EXPECT_EQ(qel::read_file(pipe.path()), "(define (domain d))");
    }
    InterruptedPipe pipe("(define", 3, " (domain d))");
    int interruptions = 0;
    EXPECT_EQ(qel::read_file(pipe.path(), [&] { ++interruptions; }), "(define (domain d))");
    EXPECT_GE(interruptions, 1);
}

TEST(ReadFile, TheExceptionOfItsHookEndsTheReadWithTheFileClosed)
{
    const InterruptingSignal handler;
    InterruptedPipe pipe("(define", 1, "");
    const auto descriptors = open_descriptors();
    EXPECT_THROW(qel::read_file(pipe.path(), [] { throw std::out_of_range("stop"); }), std::out_of_range);
    EXPECT_EQ(open_descriptors(), descriptors);
}
}
