// ReplaceFile against the targets a user or a script meets: nodes that are not regular
// files, paths at the length limit, other users' files, extended attributes and ACLs,
// hard links, and a process killed in the middle of a save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bmf/safe_replace.h"
#include "support/bounded_wait.h"
#include "support/case_name.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace bmf {
namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

const TBytes kOld = {'o', 'l', 'd'};
const TBytes kNew = {'n', 'e', 'w', ' ', 'f', 'o', 'n', 't'};

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

struct TNodeCase {
    const char* Name;
    // Makes the node at the path; false when this process may not (mknod needs root).
    std::function<bool(const std::string&)> Make;
    const char* Message;
};

void PrintTo(const TNodeCase& row, std::ostream* out) { *out << row.Name; }

bool MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

class ReplaceNode : public ::testing::TestWithParam<TNodeCase> {};

// A device, FIFO or socket is refused and stays exactly what it was: as root, saving "to"
// /dev/null must not turn the device into a regular file.
TEST_P(ReplaceNode, IsRefusedAndLeftAsItWas) {
    const TNodeCase& row = GetParam();
    test::TTempDir dir;
    const std::string path = dir.File("node");
    if (!row.Make(path)) GTEST_SKIP() << "this process may not make the node (mknod needs root)";
    const struct stat before = StatOf(path);
    ::symlink("node", dir.File("link").c_str());

    for (const std::string& name : {path, dir.File("link")}) {
        const TReplaceResult result = ReplaceFile(name, kNew);
        EXPECT_EQ(result.Step, TReplaceStep::NotRegular);
        EXPECT_EQ(result.Message(), row.Message);
    }

    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link", "node"}));
}

INSTANTIATE_TEST_SUITE_P(
    SafeReplace, ReplaceNode,
    ::testing::Values(
        TNodeCase{"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
                  "not a regular file (a FIFO)"},
        TNodeCase{"Socket", MakeSocket, "not a regular file (a socket)"},
        TNodeCase{"CharacterDevice",
                  [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
                  "not a regular file (a character device)"},
        TNodeCase{"BlockDevice",
                  [](const std::string& p) { return ::mknod(p.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0; },
                  "not a regular file (a block device)"}),
    test::TCaseName());

// A path near PATH_MAX that opens can be saved: the temporary name is made relative to the
// folder, so it never lengthens the path.
TEST(SafeReplace, SavesAFileWhosePathIsAsLongAsPathsGo) {
    test::TTempDir dir;
    std::string path = dir.Path().string();
    const std::string part(200, 'd');
    while (path.size() + 1 + part.size() + 1 + 20 < PATH_MAX - 2) {
        path += "/" + part;
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << std::strerror(errno);
    }
    path += "/" + std::string(PATH_MAX - 2 - path.size() - 1, 'f');
    ASSERT_EQ(path.size(), std::size_t{PATH_MAX - 2});
    test::WriteFileBytes(path, kOld);
    ASSERT_EQ(test::ReadFileBytes(path), kOld) << "the test could not make its file";

    const TReplaceResult result = ReplaceFile(path, kNew);

    EXPECT_TRUE(result.Ok()) << result.Message();
    EXPECT_EQ(test::ReadFileBytes(path), kNew);
}

// Root editing another user's group-writable file leaves it theirs, so they can still write it.
TEST(SafeReplace, KeepsOwnerAndGroupWhereTheProcessMaySetThem) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    test::TTempDir dir;
    const std::string path = dir.File("font.bmf");
    test::WriteFileBytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);

    ASSERT_TRUE(ReplaceFile(path, kNew).Ok());

    const struct stat info = StatOf(path);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(test::ReadFileBytes(path), kNew);
}

std::string Attribute(const std::string& path, const char* name) {
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) return "<" + std::string(std::strerror(errno)) + ">";
    value.resize(static_cast<std::size_t>(size));
    return value;
}

// An access ACL as the kernel stores it: version 2, then (tag, permissions, id) entries.
std::string AccessAcl(unsigned otherUser) {
    struct TEntry {
        std::uint16_t Tag, Perm;
        std::uint32_t Id;
    };
    const std::uint32_t version = 2;
    const TEntry entries[] = {{0x01, 6, 0xFFFFFFFF},
                              {0x02, 6, otherUser},
                              {0x04, 4, 0xFFFFFFFF},
                              {0x10, 6, 0xFFFFFFFF},
                              {0x20, 4, 0xFFFFFFFF}};
    std::string blob(reinterpret_cast<const char*>(&version), sizeof version);
    blob.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return blob;
}

TEST(SafeReplace, KeepsExtendedAttributesAndTheAcl) {
    test::TTempDir dir;
    const std::string path = dir.File("font.bmf");
    test::WriteFileBytes(path, kOld);
    ASSERT_EQ(::setxattr(path.c_str(), "user.comment", "pixel art", 9, 0), 0) << std::strerror(errno);
    const std::string acl = AccessAcl(12345);
    if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
        GTEST_SKIP() << "the file system takes no ACLs: " << std::strerror(errno);
    }
    const unsigned mode = StatOf(path).st_mode & 07777;

    ASSERT_TRUE(ReplaceFile(path, kNew).Ok());

    EXPECT_EQ(test::ReadFileBytes(path), kNew);
    EXPECT_EQ(Attribute(path, "user.comment"), "pixel art");
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
}

TEST(SafeReplace, SaysHowManyHardLinksItSeparated) {
    test::TTempDir dir;
    const std::string path = dir.File("font.bmf");
    test::WriteFileBytes(path, kOld);
    ASSERT_EQ(::link(path.c_str(), dir.File("other.bmf").c_str()), 0);
    ASSERT_EQ(::link(path.c_str(), dir.File("third.bmf").c_str()), 0);

    const TReplaceResult result = ReplaceFile(path, kNew);

    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.SeparatedLinks, 2u);
    EXPECT_EQ(test::ReadFileBytes(path), kNew);
    EXPECT_EQ(test::ReadFileBytes(dir.File("other.bmf")), kOld);
    EXPECT_EQ(ReplaceFile(path, kNew).SeparatedLinks, 0u);
}

struct TLinkCase {
    const char* Name;
    mode_t FolderMode;          // of the folder the link is in
    bool FolderOfTheOtherUser;  // that folder belongs to the link's maker (otherwise to root, its group to them)
    bool LinkOfTheOtherUser;    // the link is made by the unprivileged user (otherwise by this process)
    bool TargetExists;
    bool ThroughOwnLink;  // the save names a link of this process's own that leads to it
    bool Follows;
};

void PrintTo(const TLinkCase& row, std::ostream* out) { *out << row.Name; }

class ReplaceThroughLink : public ::testing::TestWithParam<TLinkCase> {};

// The kernel's rule for links in sticky folders that anyone may write, on the links a save
// follows itself: root saving to shared/out.png must not write where the link's maker may
// not. Needs root, to be two users.
TEST_P(ReplaceThroughLink, FollowsOnlyLinksTheSharedFolderTrusts) {
    const TLinkCase& row = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make links as another user";
    test::TTempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string shared = dir.File("shared"), safe = dir.File("safe");
    const std::string link = shared + "/out.png", victim = safe + "/victim";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(shared.c_str(), row.FolderOfTheOtherUser ? test::kUnprivilegedUser : 0, test::kUnprivilegedUser),
              0);
    ASSERT_EQ(::chmod(shared.c_str(), row.FolderMode), 0);
    ASSERT_EQ(::mkdir(safe.c_str(), 0755), 0);
    if (row.TargetExists) test::WriteFileBytes(victim, kOld);
    if (row.LinkOfTheOtherUser) {
        ASSERT_EQ(test::SymlinkAsUnprivilegedUser(victim, link), "");
    } else {
        ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    }
    std::string saved = link;
    if (row.ThroughOwnLink) {
        saved = dir.File("own.png");
        ASSERT_EQ(::symlink(link.c_str(), saved.c_str()), 0);
    }

    const TReplaceResult result = ReplaceFile(saved, kNew);

    EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
    EXPECT_EQ(test::NamesIn(shared), std::vector<std::string>{"out.png"});
    if (row.Follows) {
        ASSERT_TRUE(result.Ok()) << result.Message();
        EXPECT_EQ(test::ReadFileBytes(victim), kNew);
        return;
    }
    EXPECT_EQ(result.Step, TReplaceStep::ForeignLink);
    EXPECT_EQ(result.Message(), "refusing to follow a link another user made in a shared folder");
    EXPECT_EQ(test::NamesIn(safe), row.TargetExists ? std::vector<std::string>{"victim"} : std::vector<std::string>{});
    if (row.TargetExists) {
        EXPECT_EQ(test::ReadFileBytes(victim), kOld);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SafeReplace, ReplaceThroughLink,
    ::testing::Values(TLinkCase{"OtherUsersLinkInStickyFolder", 01777, false, true, true, false, false},
                      TLinkCase{"OtherUsersLinkToNothingYet", 01777, false, true, false, false, false},
                      TLinkCase{"OtherUsersLinkBehindOwnLink", 01777, false, true, true, true, false},
                      TLinkCase{"OwnLinkInStickyFolder", 01777, false, false, true, false, true},
                      TLinkCase{"FolderOwnersLink", 01777, true, true, true, false, true},
                      TLinkCase{"OtherUsersLinkInFolderWithoutStickyBit", 0777, false, true, true, false, true},
                      TLinkCase{"OtherUsersLinkInStickyGroupFolder", 01770, false, true, true, false, true}),
    test::TCaseName());

// A kernel that does not apply fs.protected_symlinks in its own lookups, whatever this one does.
class TUnprotectedKernelOps final : public TFileOps {
public:
    bool KernelProtectsSymlinks() override { return false; }
};

struct TFolderLinkCase {
    const char* Name;
    bool FolderOfTheOtherUser;  // the shared folder belongs to the link's maker
    bool LinkOfTheOtherUser;    // the unprivileged user made the link (otherwise this process)
    const char* Path;           // what the save names, in the test's folder
    bool Follows;
};

void PrintTo(const TFolderLinkCase& row, std::ostream* out) { *out << row.Name; }

class ReplaceThroughFolderLink : public ::testing::TestWithParam<TFolderLinkCase> {};

// The same rule at the links among the folders of the path, where the kernel would
// follow any: root saving to shared/fonts/victim must not follow a folder link that
// another user planted in a sticky folder. Needs root, to be two users.
TEST_P(ReplaceThroughFolderLink, FollowsOnlyFolderLinksTheSharedFolderTrusts) {
    const TFolderLinkCase& row = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make links as another user";
    test::TTempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string shared = dir.File("shared"), safe = dir.File("safe");
    const std::string link = shared + "/fonts", victim = safe + "/victim";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(shared.c_str(), row.FolderOfTheOtherUser ? test::kUnprivilegedUser : 0, test::kUnprivilegedUser),
              0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(safe.c_str(), 0755), 0);
    test::WriteFileBytes(victim, kOld);
    if (row.LinkOfTheOtherUser) {
        ASSERT_EQ(test::SymlinkAsUnprivilegedUser(safe, link), "");
    } else {
        ASSERT_EQ(::symlink(safe.c_str(), link.c_str()), 0);
    }
    ASSERT_EQ(::symlink("shared/fonts", dir.File("own").c_str()), 0);

    TUnprotectedKernelOps ops;
    const TReplaceResult result = ReplaceFile(dir.File(row.Path), kNew, ops);

    if (row.Follows) {
        ASSERT_TRUE(result.Ok()) << result.Message();
        EXPECT_EQ(test::ReadFileBytes(victim), kNew);
    } else {
        EXPECT_EQ(result.Step, TReplaceStep::ForeignLink);
        EXPECT_EQ(test::ReadFileBytes(victim), kOld);
    }
    EXPECT_EQ(test::NamesIn(safe), std::vector<std::string>{"victim"});
}

INSTANTIATE_TEST_SUITE_P(
    SafeReplace, ReplaceThroughFolderLink,
    ::testing::Values(TFolderLinkCase{"OtherUsersFolderLink", false, true, "shared/fonts/victim", false},
                      TFolderLinkCase{"OtherUsersFolderLinkAfterDotDot", false, true, "safe/../shared/fonts/victim",
                                      false},
                      TFolderLinkCase{"OtherUsersFolderLinkBehindOwnLink", false, true, "own/victim", false},
                      TFolderLinkCase{"OwnFolderLink", false, false, "shared/fonts/victim", true},
                      TFolderLinkCase{"FolderOwnersFolderLink", true, true, "shared/fonts/victim", true}),
    test::TCaseName());

// Writes half of the bytes, tells the parent through `ready` and waits to be killed.
class TStallingOps final : public TFileOps {
public:
    TStallingOps(int ready, bool named) : Ready_(ready), Named_(named) {}
    int OpenUnnamed(int dirFd, unsigned mode) override {
        if (!Named_) return TFileOps::OpenUnnamed(dirFd, mode);
        errno = EOPNOTSUPP;
        return -1;
    }
    long Write(int fd, const std::uint8_t* data, std::size_t size) override {
        const long written = TFileOps::Write(fd, data, size / 2);
        const char byte = 1;
        if (::write(Ready_, &byte, 1) != 1) _exit(3);
        for (;;) ::pause();
        return written;
    }

private:
    int Ready_;
    bool Named_;
};

extern "C" void RemoveTemporariesAndDie(int signal) {
    RemovePendingTemporaries();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A save in a child process that is killed on its way: the child handles `handled` with
// RemoveTemporariesAndDie and runs `save`, which writes a byte to the pipe it is given once
// the moment to kill it has come. Exit status 2 means the save returned instead.
class TDoomedSave {
public:
    TDoomedSave(int handled, const std::function<void(int ready)>& save) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        Child_ = ::fork();
        if (Child_ == 0) {
            ::close(ready[0]);
            ::signal(handled, RemoveTemporariesAndDie);
            save(ready[1]);
            _exit(2);
        }
        ::close(ready[1]);
        Ready_ = ready[0];
    }
    // A child that a failed assertion left alive goes too.
    ~TDoomedSave() {
        if (Ready_ >= 0) ::close(Ready_);
        if (Child_ > 0) Kill(SIGKILL);
    }
    TDoomedSave(const TDoomedSave&) = delete;
    TDoomedSave& operator=(const TDoomedSave&) = delete;

    bool Started() const { return Child_ > 0 && Ready_ >= 0; }
    // Whether the child said the moment had come.
    bool AwaitSign() const {
        char byte = 0;
        return test::ReadableWithin(Ready_, test::kSignTimeout) && ::read(Ready_, &byte, 1) == 1;
    }
    // Sends `signal` and returns the child's wait status.
    int Kill(int signal) {
        ::kill(Child_, signal);
        const std::optional<int> status = test::WaitChildWithin(Child_, test::kChildTimeout);
        Child_ = -1;
        return status.value_or(-1);
    }

private:
    pid_t Child_ = -1;
    int Ready_ = -1;
};

struct TKillCase {
    const char* Name;
    bool Named;  // the file system's fallback: a named temporary file
    int Signal;
};

void PrintTo(const TKillCase& row, std::ostream* out) { *out << row.Name; }

class ReplaceKilled : public ::testing::TestWithParam<TKillCase> {};

// A save killed halfway leaves the old file and nothing beside it: an unnamed new file
// goes with the process even on SIGKILL; a named one is removed by the handler.
TEST_P(ReplaceKilled, LeavesNothingBehind) {
    const TKillCase& row = GetParam();
    test::TTempDir dir;
    const std::string path = dir.File("font.bmf");
    test::WriteFileBytes(path, kOld);
    TDoomedSave save(row.Signal == SIGKILL ? SIGTERM : row.Signal, [&](int ready) {
        TStallingOps ops(ready, row.Named);
        const TBytes bytes(1 << 20, 'x');
        ReplaceFile(path, bytes, ops);
    });
    ASSERT_TRUE(save.Started());
    ASSERT_TRUE(save.AwaitSign()) << "the child never started writing";
    if (row.Named) {
        EXPECT_EQ(dir.Names().size(), 2u) << "the named temporary file should exist by now";
    }
    const int status = save.Kill(row.Signal);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.Signal) << status;
    EXPECT_EQ(test::ReadFileBytes(path), kOld);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"font.bmf"});
}

INSTANTIATE_TEST_SUITE_P(SafeReplace, ReplaceKilled,
                         ::testing::Values(TKillCase{"UnnamedSigkill", false, SIGKILL},
                                           TKillCase{"UnnamedSigterm", false, SIGTERM},
                                           TKillCase{"NamedSigterm", true, SIGTERM},
                                           TKillCase{"NamedSigint", true, SIGINT},
                                           TKillCase{"NamedSighup", true, SIGHUP}),
                         test::TCaseName());

// A file system without unnamed files: every replace makes a named temporary file.
class TNamedOnlyOps : public TFileOps {
public:
    int OpenUnnamed(int, unsigned) override {
        errno = EOPNOTSUPP;
        return -1;
    }
};

// The name a save gives its temporary file on such a file system, and that a save killed
// with SIGKILL (which no handler sees) leaves behind: ".bmf-save-HOST-PID-XXXXXX".
class TNameRecordingOps final : public TNamedOnlyOps {
public:
    int CreateNamed(int dirFd, unsigned mode, std::string& name) override {
        const int fd = TFileOps::CreateNamed(dirFd, mode, name);
        Names.push_back(name);
        return fd;
    }
    std::vector<std::string> Names;
};

std::string HostName() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// A process that has ended and been reaped: its id names no process now.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) _exit(0);
    test::WaitChildWithin(child, test::kChildTimeout);
    return child;
}

TEST(SafeReplace, NamesItsTemporaryAfterTheHostAndTheProcess) {
    test::TTempDir dir;
    TNameRecordingOps ops;
    ASSERT_TRUE(ReplaceFile(dir.File("font.bmf"), kNew, ops).Ok());
    ASSERT_EQ(ops.Names.size(), 1u);
    const std::string prefix = ".bmf-save-" + HostName() + "-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(ops.Names[0].rfind(prefix, 0), 0u) << ops.Names[0];
    EXPECT_EQ(ops.Names[0].size(), prefix.size() + 6) << ops.Names[0];
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"font.bmf"});
}

// Before it makes a named temporary file, a save removes those that killed saves left in
// that folder: ours, of this host, of a process that has ended. Everything else stays: a
// save still running, another machine's (a folder shared over the network), another
// user's, a folder, a name of another pattern.
TEST(SafeReplace, RemovesTemporariesThatEndedSavesLeftAndNothingElse) {
    test::TTempDir dir;
    const std::string host = HostName();
    const pid_t ended = EndedProcess();
    const std::string endedName = ".bmf-save-" + host + "-" + std::to_string(ended) + "-";
    const std::string stale = endedName + "AbCdEf";
    const std::string running = ".bmf-save-" + host + "-" + std::to_string(::getppid()) + "-AbCdEf";
    const std::string elsewhere = ".bmf-save-other" + host + "-" + std::to_string(ended) + "-AbCdEf";
    const std::string folder = endedName + "Folder";
    const std::string oldPattern = ".bmf-save-AbCdEf";
    const std::string notOurs = endedName + "Others";
    for (const std::string& name : {stale, running, elsewhere, oldPattern, notOurs}) {
        test::WriteFileBytes(dir.File(name), kOld);
    }
    ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0700), 0);
    const bool twoUsers = ::geteuid() == 0;
    if (twoUsers) {
        ASSERT_EQ(::chown(dir.File(notOurs).c_str(), test::kUnprivilegedUser, test::kUnprivilegedUser), 0);
    }

    TNamedOnlyOps ops;
    ASSERT_TRUE(ReplaceFile(dir.File("font.bmf"), kNew, ops).Ok());

    std::vector<std::string> kept = {running, elsewhere, folder, oldPattern, "font.bmf"};
    if (twoUsers) kept.push_back(notOurs);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dir.Names(), kept);
}

// The whole story: a save killed with SIGKILL on such a file system leaves its temporary
// file, and the next save into that folder removes it.
TEST(SafeReplace, NextSaveRemovesTheTemporaryASigkillLeft) {
    test::TTempDir dir;
    const std::string path = dir.File("font.bmf");
    test::WriteFileBytes(path, kOld);
    {
        TDoomedSave doomed(SIGTERM, [&](int ready) {
            TStallingOps ops(ready, true);
            ReplaceFile(path, kNew, ops);
        });
        ASSERT_TRUE(doomed.Started());
        ASSERT_TRUE(doomed.AwaitSign()) << "the child never began its write";
        doomed.Kill(SIGKILL);
    }
    ASSERT_EQ(dir.Names().size(), 2u) << "SIGKILL left no temporary file to remove";

    TNamedOnlyOps ops;
    ASSERT_TRUE(ReplaceFile(path, kNew, ops).Ok());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"font.bmf"});
    EXPECT_EQ(test::ReadFileBytes(path), kNew);
}

// Names the temporary file, tells the parent through `ready`, and takes a while before it
// returns, the signal meanwhile sent; then stalls in the write until the process ends.
class TSlowNamingOps final : public TNamedOnlyOps {
public:
    explicit TSlowNamingOps(int ready) : Ready_(ready) {}
    int CreateNamed(int dirFd, unsigned mode, std::string& name) override {
        const int fd = TFileOps::CreateNamed(dirFd, mode, name);
        const char byte = 1;
        if (::write(Ready_, &byte, 1) != 1) _exit(3);
        const timespec pause = {0, 300'000'000};
        ::nanosleep(&pause, nullptr);
        return fd;
    }
    long Write(int, const std::uint8_t*, std::size_t) override {
        for (;;) ::pause();
    }

private:
    int Ready_;
};

struct TNamingCase {
    const char* Name;
    bool OtherThread;  // the temporary is named on a thread of its own; the signal reaches another
};

void PrintTo(const TNamingCase& row, std::ostream* out) { *out << row.Name; }

class ReplaceKilledWhileNaming : public ::testing::TestWithParam<TNamingCase> {};

// A signal that comes just as a temporary file gets its name: the handler still finds it,
// whichever thread it runs on.
TEST_P(ReplaceKilledWhileNaming, LeavesNothingBehind) {
    test::TTempDir dir;
    const std::string path = dir.File("font.bmf");
    test::WriteFileBytes(path, kOld);
    TDoomedSave doomed(SIGTERM, [&](int ready) {
        TSlowNamingOps ops(ready);
        const auto save = [&] { ReplaceFile(path, kNew, ops); };
        if (GetParam().OtherThread) {
            std::thread(save).detach();
            for (;;) ::pause();
        }
        save();
    });
    ASSERT_TRUE(doomed.Started());
    ASSERT_TRUE(doomed.AwaitSign()) << "the child never named its file";
    const int status = doomed.Kill(SIGTERM);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(test::ReadFileBytes(path), kOld);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"font.bmf"});
}

INSTANTIATE_TEST_SUITE_P(SafeReplace, ReplaceKilledWhileNaming,
                         ::testing::Values(TNamingCase{"OnTheSameThread", false}, TNamingCase{"OnAnotherThread", true}),
                         test::TCaseName());

// Once the handler has begun, no replace makes a temporary file: the process is ending.
TEST(SafeReplace, MakesNoTemporaryOnceTheHandlerHasBegun) {
    test::TTempDir dir;
    const std::string path = dir.File("font.bmf");
    test::WriteFileBytes(path, kOld);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RemovePendingTemporaries();
        TNamedOnlyOps ops;
        const TReplaceResult result = ReplaceFile(path, kNew, ops);
        _exit(result.Step == TReplaceStep::CreateTemporary && result.Errno == ECANCELED ? 0 : 1);
    }
    const std::optional<int> waited = test::WaitChildWithin(child, test::kChildTimeout);
    ASSERT_TRUE(waited) << "the child did not finish within two minutes";
    const int status = *waited;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"font.bmf"});
    EXPECT_EQ(test::ReadFileBytes(path), kOld);
}

// As `chart ... -j 8` on such a file system, ended by SIGTERM at a random moment, time
// after time: eight threads replacing files without pause leave no temporary file.
TEST(SafeReplace, ManyThreadsEndedBySignalLeaveNoTemporary) {
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 20; ++round) {
        test::TTempDir dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGTERM, RemoveTemporariesAndDie);
            for (int n = 0; n < 8; ++n) {
                std::thread([&dir, n] {
                    TNamedOnlyOps ops;
                    const TBytes bytes(16 * 1024, 'x');
                    const std::string path = dir.File("out" + std::to_string(n) + ".png");
                    for (;;) ReplaceFile(path, bytes, TDurability::NewFilesLater, ops);
                }).detach();
            }
            for (;;) ::pause();
        }
        const timespec wait = {0, static_cast<long>(std::uniform_int_distribution<>(2, 30)(random)) * 1'000'000};
        ::nanosleep(&wait, nullptr);
        ::kill(child, SIGTERM);
        const std::optional<int> waited = test::WaitChildWithin(child, test::kChildTimeout);
        ASSERT_TRUE(waited) << "the child did not end within two minutes of SIGTERM";
        const int status = *waited;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        for (const std::string& name : dir.Names()) {
            EXPECT_EQ(name.rfind("out", 0), 0u) << "left behind in round " << round << ": " << name;
        }
    }
}

}  // namespace
}  // namespace bmf
