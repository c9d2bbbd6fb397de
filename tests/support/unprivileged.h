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
    for (ssize_t got; (got = ::read(fds[0], block, sizeof block)) > 0;)
        result.append(block, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the unprivileged part did not finish: " + result;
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
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return "cannot become the unprivileged user";
    return WEXITSTATUS(status) == 0 ? "" : "the unprivileged user cannot make the link " + path;
}

}  // namespace bmf::test
