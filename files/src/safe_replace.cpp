#include "bmf/safe_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX's, for sigaction and the masks
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "bmf/error_text.h"
#include "bmf/file_type.h"

namespace bmf {

namespace {

constexpr char kTemporaryPrefix[] = ".bmf-save-";
constexpr int kMaxSymlinkHops = 40;  // as the kernel's own limit before ELOOP
constexpr std::size_t kRandomLength = 6;
constexpr std::size_t kMaxHostLength = 64;

// This machine's name as it goes into a temporary file's name: letters, digits, '.', '_'
// and '-' kept, anything else '_', at most 64 characters; "localhost" when it has none.
const std::string& HostForNames() {
    static const std::string host = [] {
        char name[256] = {};
        std::string kept;
        if (::gethostname(name, sizeof name - 1) == 0) kept = name;
        if (kept.empty()) kept = "localhost";
        if (kept.size() > kMaxHostLength) kept.resize(kMaxHostLength);
        for (char& c : kept) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                               c == '_' || c == '-';
            if (!plain) c = '_';
        }
        return kept;
    }();
    return host;
}

// The start of this process's temporary names: ".bmf-save-HOST-PID-", which a random part
// ends. The host and the process let a later save tell a file a killed save left behind
// from one a save in progress is writing (RemoveStaleTemporaries).
std::string TemporaryPrefix() { return kTemporaryPrefix + HostForNames() + "-" + std::to_string(::getpid()) + "-"; }

// The host and process of a name of TemporaryPrefix's pattern; false for any other name.
bool ParseTemporaryName(const std::string& name, std::string& host, pid_t& pid) {
    constexpr std::size_t prefixLength = sizeof kTemporaryPrefix - 1;
    if (name.compare(0, prefixLength, kTemporaryPrefix) != 0) return false;
    if (name.size() < prefixLength + kRandomLength + 1 || name[name.size() - kRandomLength - 1] != '-') return false;
    const std::string rest = name.substr(prefixLength, name.size() - prefixLength - kRandomLength - 1);
    const std::size_t dash = rest.rfind('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size() || rest.size() - dash > 11) return false;
    long long value = 0;
    for (std::size_t i = dash + 1; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9') return false;
        value = value * 10 + (rest[i] - '0');
    }
    if (value <= 0 || value > INT_MAX) return false;
    host = rest.substr(0, dash);
    pid = static_cast<pid_t>(value);
    return true;
}

std::string RandomSuffix() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    std::string suffix(kRandomLength, ' ');
    for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

}  // namespace

int TFileOps::OpenUnnamed(int dirFd, unsigned mode) {
    return ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
}

int TFileOps::CreateNamed(int dirFd, unsigned mode, std::string& name) {
    const std::string prefix = name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + RandomSuffix();
        const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

long TFileOps::Write(int fd, const std::uint8_t* data, std::size_t size) { return ::write(fd, data, size); }
int TFileOps::Flush(int fd) { return ::fsync(fd); }
int TFileOps::SetOwner(int fd, unsigned owner, unsigned group) {
    return ::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group));
}
int TFileOps::SetMode(int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)); }
int TFileOps::SetAttribute(int fd, const std::string& name, const void* value, std::size_t size) {
    return ::fsetxattr(fd, name.c_str(), value, size, 0);
}
int TFileOps::Close(int fd) { return ::close(fd); }

int TFileOps::Link(int fd, int dirFd, const std::string& name) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, path, dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return -1;
    // Without /proc mounted; AT_EMPTY_PATH works where the process may use it.
    return ::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH);
}

int TFileOps::Rename(int dirFd, const std::string& from, const std::string& to) {
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str());
}
int TFileOps::Remove(int dirFd, const std::string& name) { return ::unlinkat(dirFd, name.c_str(), 0); }

bool TFileOps::KernelProtectsSymlinks() {
    // Read at each save: an administrator may change it. Unreadable (no /proc): the
    // lookups by hand cost little and hold either way.
    const int fd = ::open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char value = '0';
    const ssize_t got = ::read(fd, &value, 1);
    ::close(fd);
    return got == 1 && value != '0';
}

TFileOps& DefaultFileOps() {
    static TFileOps ops;
    return ops;
}

// What failed, in the user's terms: the new file a replace makes is the file they asked
// for, so no step names the temporary file, a flush or a copy.
const char* ReplaceStepName(TReplaceStep step) {
    switch (step) {
        case TReplaceStep::None: return "saved";
        case TReplaceStep::Name: return "no file name";
        case TReplaceStep::ResolveTarget: return "cannot follow the path";
        case TReplaceStep::ForeignLink: return "refusing to follow a link another user made in a shared folder";
        case TReplaceStep::NotRegular: return "not a regular file";
        case TReplaceStep::TargetReadOnly: return "the file may not be written";
        case TReplaceStep::CreateTemporary: return "cannot create a file in the folder";
        case TReplaceStep::Write: return "cannot write the file";
        case TReplaceStep::Flush: return "cannot write the file to disk";
        case TReplaceStep::CopyPermissions: return "cannot give the new file the old one's permissions";
        case TReplaceStep::CopyAttributes: return "cannot give the new file the old one's extended attributes";
        case TReplaceStep::Rename: return "cannot replace the file";
    }
    return "?";
}

namespace {

// The reasons a user can act on without knowing the steps: a missing folder, permissions,
// a full disk. Empty when the step's name and the system's reason say it better.
std::string PlainReason(TReplaceStep step, int error) {
    const bool makesTheFile =
        step == TReplaceStep::CreateTemporary || step == TReplaceStep::Write || step == TReplaceStep::Flush;
    if (error == EROFS && (makesTheFile || step == TReplaceStep::TargetReadOnly)) return "the file system is read-only";
    if (makesTheFile && error == ENOSPC) return "the disk is full";
    if (makesTheFile && error == EDQUOT) return "the disk quota is used up";
    const bool denied = error == EACCES || error == EPERM;
    if (step == TReplaceStep::CreateTemporary && (error == ENOENT || error == ENOTDIR)) {
        return "the folder does not exist";
    }
    if (step == TReplaceStep::CreateTemporary && denied) return "the folder may not be written";
    if (step == TReplaceStep::TargetReadOnly && denied) return "the file may not be written";
    return {};
}

}  // namespace

std::string TReplaceResult::Message() const {
    if (std::string plain = PlainReason(Step, Errno); !plain.empty()) return plain;
    std::string message = ReplaceStepName(Step);
    if (Step == TReplaceStep::NotRegular) message += std::string(" (") + FileTypeName(FileType) + ")";
    if (Errno != 0) message += ": " + ErrnoText(Errno);
    return message;
}

namespace {

// The named temporary files of replaces in progress, for RemovePendingTemporaries. A slot
// is free (0), taken by a replace (1) or armed with a name that exists (2); a signal
// handler only reads armed slots, and only lock-free atomics and unlinkat, so it stays
// async-signal-safe.
struct TPendingSlot {
    std::atomic<int> State{0};
    std::atomic<int> DirFd{-1};
    char Name[NAME_MAX + 1] = {};
};
std::array<TPendingSlot, 64> gPending;

// Set once RemovePendingTemporaries has begun: the process is ending, and no replace gives
// a file a temporary name any more, so none can appear after the handler has looked.
std::atomic<bool> gEnding{false};
// The threads between the start of naming a temporary file and the arming of its slot,
// which the handler waits for. Each has the ending signals blocked meanwhile, so the
// handler never runs on a thread it would wait for.
std::atomic<int> gNaming{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Blocks SIGINT, SIGTERM and SIGHUP in this thread for as long as it lives.
class TEndingSignalsBlocked {
public:
    TEndingSignalsBlocked() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
        ::pthread_sigmask(SIG_BLOCK, &ending, &Previous_);
    }
    ~TEndingSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &Previous_, nullptr); }
    TEndingSignalsBlocked(const TEndingSignalsBlocked&) = delete;
    TEndingSignalsBlocked& operator=(const TEndingSignalsBlocked&) = delete;

private:
    sigset_t Previous_;
};

// One slot of gPending, held for a replace's named temporary file.
class TPendingTemporary {
public:
    // Takes a free slot; while all are taken (more replaces at once than slots), waits for
    // one, so that no temporary goes unguarded.
    TPendingTemporary() {
        while (!gEnding.load()) {
            for (TPendingSlot& slot : gPending) {
                int expected = 0;
                if (!slot.State.compare_exchange_strong(expected, 1)) continue;
                Slot_ = &slot;
                return;
            }
            std::this_thread::yield();
        }
    }
    ~TPendingTemporary() {
        if (Slot_ == nullptr) return;
        Slot_->State.store(1);
        Slot_->DirFd.store(-1);
        Slot_->State.store(0);
    }
    TPendingTemporary(const TPendingTemporary&) = delete;
    TPendingTemporary& operator=(const TPendingTemporary&) = delete;

    // Runs `make`, which gives a file the name `name` in `dirFd` (as it returns) and returns
    // 0 or a descriptor, or -1 with errno set, and arms the slot with that name: no signal
    // that ends the process can come between the two. Once the process is ending it makes
    // no name and fails with ECANCELED.
    template <class TMake>
    int Name(int dirFd, const std::string& name, TMake make) {
        const TEndingSignalsBlocked blocked;
        gNaming.fetch_add(1);
        int result = -1;
        if (gEnding.load() || Slot_ == nullptr) {
            errno = ECANCELED;
        } else if (result = make(); result >= 0 && name.size() <= NAME_MAX) {
            std::memcpy(Slot_->Name, name.c_str(), name.size() + 1);
            Slot_->DirFd.store(dirFd);
            Slot_->State.store(2);
        }
        const int reason = errno;
        gNaming.fetch_sub(1);
        errno = reason;
        return result;
    }

private:
    TPendingSlot* Slot_ = nullptr;
};

// The regular file a replace writes: a folder descriptor and a name in it.
struct TTarget {
    int DirFd = -1;
    std::string Name;
    bool Exists = false;
    struct stat Info {};

    TTarget() = default;
    TTarget(const TTarget&) = delete;
    TTarget& operator=(const TTarget&) = delete;
    ~TTarget() {
        if (DirFd >= 0) ::close(DirFd);
    }
};

// "a/b/c" -> "a/b" and "c"; "c" -> "." and "c"; "/c" -> "/" and "c"; "a/" -> "a" and "".
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
        return;
    }
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
}

int OpenFolder(int base, const std::string& folder) {
    int fd = -1;
    do {
        fd = ::openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::string ReadLink(int dirFd, const std::string& name, std::size_t sizeHint) {
    std::string target(sizeHint + 1, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(dirFd, name.c_str(), target.data(), target.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);  // the link changed under us; read it again
    }
}

// Whether a save may follow the link `link` (its lstat) in the folder `dirFd`. The kernel's
// rule for its own lookups (fs.protected_symlinks), which links followed here by hand
// would escape: in a sticky folder that anyone may write, such as /tmp, only a link made
// by this process's user or by the folder's owner is followed, since anyone else could
// have planted it to make us write a file where they may not.
bool MayFollowLink(int dirFd, const struct stat& link) {
    if (link.st_uid == ::geteuid()) return true;
    struct stat folder {};
    if (::fstat(dirFd, &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == folder.st_uid;
}

// Opens the folder `path` (relative to `base`) one name at a time, following each link
// only where MayFollowLink allows: what the kernel's lookup does under
// fs.protected_symlinks, for a kernel that has it off. -1 with errno set when a name
// cannot be looked up, or with `foreign` set when a link was refused. `hops` counts the
// links followed, as the kernel's limit does.
int OpenFolderByHand(int base, const std::string& path, int& hops, bool& foreign) {
    int fd = OpenFolder(path.starts_with('/') ? AT_FDCWD : base, path.starts_with('/') ? "/" : ".");
    std::size_t at = 0;
    while (fd >= 0 && at < path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name == ".") continue;
        struct stat info {};
        int next = -1;
        if (name == "..") {
            next = OpenFolder(fd, name);  // never a link
        } else if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            next = -1;
        } else if (!S_ISLNK(info.st_mode)) {
            // O_NOFOLLOW: a link put in its place since the look fails here instead.
            next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        } else if (++hops > kMaxSymlinkHops) {
            errno = ELOOP;
        } else if (!MayFollowLink(fd, info)) {
            foreign = true;
            errno = EACCES;
        } else if (const std::string link = ReadLink(fd, name, static_cast<std::size_t>(info.st_size)); !link.empty()) {
            next = OpenFolderByHand(fd, link, hops, foreign);
        } else if (errno == 0) {
            errno = ENOENT;
        }
        const int reason = errno;
        ::close(fd);
        fd = next;
        errno = reason;
    }
    return fd;
}

// Opens the folder `path` relative to `base` the kernel's way, or by hand where the
// kernel would follow any link; as OpenFolderByHand.
int OpenFolderSafely(TFileOps& ops, bool& checked, bool& byHand, int base, const std::string& path, int& hops,
                     bool& foreign) {
    if (!checked) {
        byHand = !ops.KernelProtectsSymlinks();
        checked = true;
    }
    return byHand ? OpenFolderByHand(base, path, hops, foreign) : OpenFolder(base, path);
}

// Finds the file a save replaces, following symlinks name by name relative to folder
// descriptors, so that no path grows as links are followed. Returns a failed result, or a
// result with Step None when `target` is ready.
TReplaceResult ResolveTarget(TFileOps& ops, const std::string& fileName, TTarget& target) {
    std::string folder;
    SplitPath(fileName, folder, target.Name);
    bool checked = false;
    bool byHand = false;
    int hops = 0;
    bool foreign = false;
    // The folder is where the new file is made: a folder that does not exist is a file
    // that cannot be created; one that cannot be reached is a path that cannot be followed.
    target.DirFd = OpenFolderSafely(ops, checked, byHand, AT_FDCWD, folder, hops, foreign);
    if (foreign) return {TReplaceStep::ForeignLink, 0};
    if (target.DirFd < 0) {
        const int reason = errno;
        return {reason == ENOENT || reason == ENOTDIR ? TReplaceStep::CreateTemporary : TReplaceStep::ResolveTarget,
                reason};
    }
    for (int hop = 0; hop <= kMaxSymlinkHops; ++hop) {
        if (target.Name.empty() || target.Name == "." || target.Name == "..") {
            return {TReplaceStep::Rename, EISDIR};
        }
        if (::fstatat(target.DirFd, target.Name.c_str(), &target.Info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) return {};  // a new file, made under this name
            return {TReplaceStep::ResolveTarget, errno};
        }
        if (!S_ISLNK(target.Info.st_mode)) {
            target.Exists = true;
            return {};
        }
        if (!MayFollowLink(target.DirFd, target.Info)) return {TReplaceStep::ForeignLink, 0};
        const std::string link = ReadLink(target.DirFd, target.Name, static_cast<std::size_t>(target.Info.st_size));
        if (link.empty()) return {TReplaceStep::ResolveTarget, errno != 0 ? errno : ENOENT};
        std::string linkFolder;
        SplitPath(link, linkFolder, target.Name);
        const int next = OpenFolderSafely(ops, checked, byHand, target.DirFd, linkFolder, hops, foreign);
        if (foreign) return {TReplaceStep::ForeignLink, 0};
        if (next < 0) return {TReplaceStep::ResolveTarget, errno};
        ::close(target.DirFd);
        target.DirFd = next;
    }
    return {TReplaceStep::ResolveTarget, ELOOP};
}

// Makes the rename itself durable. Best effort: the new contents are already safe on disk.
void SyncFolder(int dirFd) {
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(TFileOps& ops, int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long written = ops.Write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {  // a write that makes no progress is a full disk in all but name
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool IsPrivilegedNamespace(const std::string& name) {
    return name.rfind("security.", 0) == 0 || name.rfind("trusted.", 0) == 0;
}

// The target's extended attributes (ACLs are the system.posix_acl_* ones), read through a
// descriptor of its own. A file system without them has none to copy.
bool CopyAttributes(TFileOps& ops, const TTarget& target, int fd) {
    int source = ::openat(target.DirFd, target.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    char path[32] = {};
    if (source < 0) {
        // A file we may write but not read: its attributes are still there to be read by path.
        source = ::openat(target.DirFd, target.Name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (source < 0) return false;
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", source);
    }
    const auto list = [&](char* out, std::size_t size) {
        return path[0] ? ::listxattr(path, out, size) : ::flistxattr(source, out, size);
    };
    const auto get = [&](const char* name, void* out, std::size_t size) {
        return path[0] ? ::getxattr(path, name, out, size) : ::fgetxattr(source, name, out, size);
    };
    bool ok = true;
    std::vector<char> names;
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) {
            ok = errno == ENOTSUP;
            break;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = list(names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) {
            ok = false;
            break;
        }
    }
    std::vector<char> value;
    for (std::size_t at = 0; ok && at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const std::string name(names.data() + at);
        const ssize_t size = get(name.c_str(), nullptr, 0);
        if (size < 0) continue;  // gone since it was listed
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = get(name.c_str(), value.data(), value.size());
        if (got < 0) continue;
        if (ops.SetAttribute(fd, name, value.data(), static_cast<std::size_t>(got)) == 0) continue;
        // Attributes only a privileged process may set (SELinux labels, say) stay behind
        // when this one may not; every other attribute must come along.
        ok = IsPrivilegedNamespace(name) && (errno == EPERM || errno == ENOTSUP || errno == EACCES);
    }
    const int reason = errno;
    ::close(source);
    errno = reason;
    return ok;
}

// Removes what saves killed on their way (SIGKILL, a crash) left in the folder on a file
// system without unnamed files: the regular files of our temporary pattern that this
// user owns, named by this host and a process that no longer exists. Anything else, a
// file of another user, another machine (a shared folder over the network) or a process
// still running, is left alone. Best effort: a folder that cannot be read is not swept.
void RemoveStaleTemporaries(TFileOps& ops, int dirFd) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* folder = ::fdopendir(listFd);
    if (folder == nullptr) {
        ::close(listFd);
        return;
    }
    const pid_t self = ::getpid();
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        std::string host;
        pid_t pid = 0;
        if (!ParseTemporaryName(name, host, pid) || host != HostForNames() || pid == self) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // running, or not ours to ask
        struct stat info {};
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        stale.push_back(name);
    }
    ::closedir(folder);
    for (const std::string& name : stale) ops.Remove(dirFd, name);
}

bool CannotMakeUnnamed(int reason) { return reason == EOPNOTSUPP || reason == EISDIR || reason == EINVAL; }

// One attempt at the replace proper, with an unnamed or a named new file, in its steps.
// From the temporary file's creation on, a failure removes it and leaves the target alone.
class TReplaceAttempt {
public:
    TReplaceAttempt(TFileOps& ops, const TTarget& target, TDurability durability, bool named)
        : Ops_(ops),
          Target_(target),
          Named_(named),
          Flush_(target.Exists || durability == TDurability::Immediate),
          HasName_(named) {}
    TReplaceAttempt(const TReplaceAttempt&) = delete;
    TReplaceAttempt& operator=(const TReplaceAttempt&) = delete;

    TReplaceResult Run(std::span<const std::uint8_t> bytes) {
        if (!Create()) return {TReplaceStep::CreateTemporary, errno};
        if (!WriteAll(Ops_, Fd_, bytes)) return Fail(TReplaceStep::Write);
        if (const std::optional<TReplaceStep> failed = CopyOwnerAndMode()) return Fail(*failed);
        if (Flush_ && Ops_.Flush(Fd_) != 0) return Fail(TReplaceStep::Flush);
        if (!HasName_ && !Target_.Exists) {
            if (std::optional<TReplaceResult> done = TakeTheNameAtOnce()) return *done;
        }
        if (!HasName_ && !NameTheTemporary()) return Fail(TReplaceStep::CreateTemporary);
        return RenameOverTheTarget();
    }

    // Set when an unnamed file could not be given a name, which a named attempt may still do.
    bool LinkFailed() const { return LinkFailed_; }

private:
    bool Create() {
        // A new file gets what the umask allows, applied by the kernel as it is made; an
        // existing file's mode is copied onto a file that starts private to us.
        const unsigned createMode = Target_.Exists ? 0600 : 0666;
        if (Named_) {
            RemoveStaleTemporaries(Ops_, Target_.DirFd);
            Pending_.emplace();
        }
        Fd_ = Named_ ? Pending_->Name(Target_.DirFd, Temporary_,
                                      [&] { return Ops_.CreateNamed(Target_.DirFd, createMode, Temporary_); })
                     : Ops_.OpenUnnamed(Target_.DirFd, createMode);
        Open_ = Fd_ >= 0;
        return Open_;
    }

    TReplaceResult Fail(TReplaceStep step) {
        const int reason = errno;
        if (Open_) Ops_.Close(Fd_);
        if (HasName_) Ops_.Remove(Target_.DirFd, Temporary_);
        return {step, reason};
    }

    // An existing target's owner, attributes and mode onto the new file; the step that
    // failed, if one did.
    std::optional<TReplaceStep> CopyOwnerAndMode() {
        if (!Target_.Exists) return std::nullopt;
        // Owner and group where the process may set them: root keeps another user's file
        // theirs; others keep at least a group they belong to.
        if (Target_.Info.st_uid != ::geteuid() || Target_.Info.st_gid != ::getegid()) {
            if (Ops_.SetOwner(Fd_, Target_.Info.st_uid, Target_.Info.st_gid) != 0) {
                Ops_.SetOwner(Fd_, static_cast<unsigned>(-1), Target_.Info.st_gid);
            }
        }
        if (!CopyAttributes(Ops_, Target_, Fd_)) return TReplaceStep::CopyAttributes;
        // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
        if (Ops_.SetMode(Fd_, Target_.Info.st_mode & 07777) != 0) return TReplaceStep::CopyPermissions;
        return std::nullopt;
    }

    // A new file takes its own name at once: the whole replace, done; nothing when the name
    // was taken meanwhile. linkat never replaces: should a file have appeared under the name,
    // this fails and the rename replaces it.
    std::optional<TReplaceResult> TakeTheNameAtOnce() {
        if (Ops_.Link(Fd_, Target_.DirFd, Target_.Name) != 0) return std::nullopt;
        Open_ = false;
        if (Ops_.Close(Fd_) != 0) {
            const int reason = errno;
            Ops_.Remove(Target_.DirFd, Target_.Name);
            return TReplaceResult{TReplaceStep::Write, reason};
        }
        if (Flush_) SyncFolder(Target_.DirFd);
        return TReplaceResult{};
    }

    // The contents are complete and on disk: only now does the file get a name, for as
    // long as the rename takes.
    bool NameTheTemporary() {
        int linked = -1;
        for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
            Temporary_ = TemporaryPrefix() + RandomSuffix();
            Pending_.emplace();
            linked =
                Pending_->Name(Target_.DirFd, Temporary_, [&] { return Ops_.Link(Fd_, Target_.DirFd, Temporary_); });
            if (linked != 0) Pending_.reset();
            if (linked != 0 && errno != EEXIST) break;
        }
        LinkFailed_ = linked != 0;
        HasName_ = linked == 0;
        return HasName_;
    }

    TReplaceResult RenameOverTheTarget() {
        Open_ = false;
        if (Ops_.Close(Fd_) != 0) return Fail(TReplaceStep::Write);
        if (Ops_.Rename(Target_.DirFd, Temporary_, Target_.Name) != 0) return Fail(TReplaceStep::Rename);
        Pending_.reset();
        if (Flush_) SyncFolder(Target_.DirFd);
        TReplaceResult result;
        if (Target_.Exists && Target_.Info.st_nlink > 1) {
            result.SeparatedLinks = static_cast<unsigned>(Target_.Info.st_nlink - 1);
        }
        return result;
    }

    TFileOps& Ops_;
    const TTarget& Target_;
    const bool Named_;
    const bool Flush_;
    bool HasName_;
    bool Open_ = false;
    bool LinkFailed_ = false;
    int Fd_ = -1;
    std::string Temporary_ = TemporaryPrefix();
    std::optional<TPendingTemporary> Pending_;
};

}  // namespace

TReplaceResult ReplaceFile(const std::string& fileName, std::span<const std::uint8_t> bytes, TFileOps& ops) {
    return ReplaceFile(fileName, bytes, TDurability::Immediate, ops);
}

TReplaceResult ReplaceFile(const std::string& fileName, std::span<const std::uint8_t> bytes, TDurability durability,
                           TFileOps& ops) {
    if (fileName.empty()) return {TReplaceStep::Name, 0};
    TTarget target;
    if (const TReplaceResult resolved = ResolveTarget(ops, fileName, target); !resolved.Ok()) return resolved;
    if (target.Exists && S_ISDIR(target.Info.st_mode)) return {TReplaceStep::Rename, EISDIR};
    // A device, FIFO or socket is never replaced by a regular file: writing "to" /dev/null
    // must not turn it into one.
    if (target.Exists && !S_ISREG(target.Info.st_mode)) {
        TReplaceResult result{TReplaceStep::NotRegular, 0};
        result.FileType = target.Info.st_mode & S_IFMT;
        return result;
    }
    // The rename needs only the folder's permission; without this check it would replace a
    // file its owner made read-only, which a plain overwrite could not.
    // Other failures (no such file yet) are left to the steps below.
    if (target.Exists && ::faccessat(target.DirFd, target.Name.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS)) {
        return {TReplaceStep::TargetReadOnly, errno};
    }

    TReplaceAttempt unnamed(ops, target, durability, false);
    TReplaceResult result = unnamed.Run(bytes);
    // Where the file system cannot make unnamed files, or give one a name, a named
    // temporary file does the same job; RemovePendingTemporaries guards it.
    if (!result.Ok() &&
        ((result.Step == TReplaceStep::CreateTemporary && CannotMakeUnnamed(result.Errno)) || unnamed.LinkFailed())) {
        result = TReplaceAttempt(ops, target, durability, true).Run(bytes);
    }
    return result;
}

int FlushFileSystem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    const int result = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

void RemovePendingTemporaries() noexcept {
    gEnding.store(true);
    // Other threads may be naming a temporary file right now, each one system call from
    // arming its slot; wait for them, though not forever should a file system hang.
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (timespec now = start; gNaming.load() != 0 && now.tv_sec - start.tv_sec < 2;) {
        ::clock_gettime(CLOCK_MONOTONIC, &now);
    }
    for (TPendingSlot& slot : gPending) {
        if (slot.State.load() != 2) continue;
        const int dirFd = slot.DirFd.load();
        if (dirFd >= 0) ::unlinkat(dirFd, slot.Name, 0);
    }
}

}  // namespace bmf
