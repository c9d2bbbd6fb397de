// Runs part of a test as an unprivileged user, so that permission checks are tested for
// real even when the suite runs as root (as CI does): root hands the folder to the user
// `nobody` and runs the part in a child process with that user's IDs.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/bounded_wait.h"

namespace bmf::test {

inline constexpr uid_t kUnprivilegedUser = 65534;  // nobody

// Runs `part`, which returns "" when all went as expected and otherwise what did not, as
// an unprivileged user who owns `folder` and everything in it. Not root: runs it as is.
inline std::string AsUnprivilegedUser(const std::filesystem::path& folder, const std::function<std::string()>& part) {
    if (::geteuid() != 0) return part();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (::lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) return "cannot hand over";
    }
    if (::chown(folder.c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) return "cannot hand over the folder";
    int fds[2];
    if (::pipe(fds) != 0) return "cannot make a pipe";
    const pid_t child = ::fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        ::close(fds[0]);
        std::string result = "cannot become the unprivileged user";
        if (::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedUser) == 0 && ::setuid(kUnprivilegedUser) == 0) {
            result = part();
        }
        const ssize_t written = ::write(fds[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char block[256];
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!ReadableWithin(fds[0], left)) break;
        const ssize_t got = ::read(fds[0], block, sizeof block);
        if (got <= 0) break;
        result.append(block, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    const std::optional<int> status = WaitChildWithin(child, kChildTimeout);
    if (!status) return "the unprivileged part did not finish within two minutes: " + result;
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return "the unprivileged part did not finish: " + result;
    return result;
}

// Makes the symbolic link `path` -> `target` as the unprivileged user, as another user of
// the machine would plant it; the folder that holds `path` must let that user in and write.
// Returns "" when the link was made and otherwise what failed. Root only.
inline std::string SymlinkAsUnprivilegedUser(const std::string& target, const std::string& path) {
    if (::geteuid() != 0) return "only root can act as another user";
    const pid_t child = ::fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        const bool become =
            ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedUser) == 0 && ::setuid(kUnprivilegedUser) == 0;
        _exit(!become ? 2 : ::symlink(target.c_str(), path.c_str()) == 0 ? 0 : 1);
    }
    const std::optional<int> waited = WaitChildWithin(child, kChildTimeout);
    if (!waited) return "the unprivileged user's link did not finish within two minutes";
    const int status = *waited;
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return "cannot become the unprivileged user";
    return WEXITSTATUS(status) == 0 ? "" : "the unprivileged user cannot make the link " + path;
}

}  // namespace bmf::test
