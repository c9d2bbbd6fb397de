// Waits on child processes and pipes that give up after a time, so that a test whose
// child hangs fails with a message instead of hanging the whole run.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <optional>

namespace bmf::test {

// Long enough for any child a test starts, even under a sanitizer on a busy machine.
inline constexpr std::chrono::milliseconds kChildTimeout{120'000};
// Long enough for a child to say it has reached the point a test waits for.
inline constexpr std::chrono::milliseconds kSignTimeout{30'000};

// Whether `fd` has something to read (or its writer has gone) within `timeout`.
inline bool ReadableWithin(int fd, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return false;
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return true;  // let the read that follows report it
    }
}

// Waits for `child` to end within `timeout` and returns its wait status. A child still
// running then is killed and reaped, and the result is empty.
inline std::optional<int> WaitChildWithin(pid_t child, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    long pauseNs = 100'000;
    for (;;) {
        int status = 0;
        const pid_t got = ::waitpid(child, &status, WNOHANG);
        if (got == child) return status;
        if (got < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) break;
        const timespec pause{0, pauseNs};
        ::nanosleep(&pause, nullptr);
        pauseNs = pauseNs * 2 > 20'000'000 ? 20'000'000 : pauseNs * 2;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

}  // namespace bmf::test
