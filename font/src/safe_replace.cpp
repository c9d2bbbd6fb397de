#include "bmf/safe_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace bmf {

int TFileOps::CreateTemporary(std::string& pattern) { return ::mkostemp(pattern.data(), O_CLOEXEC); }
long TFileOps::Write(int fd, const std::uint8_t* data, std::size_t size) { return ::write(fd, data, size); }
int TFileOps::Flush(int fd) { return ::fsync(fd); }
int TFileOps::SetMode(int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)); }
int TFileOps::Close(int fd) { return ::close(fd); }
int TFileOps::Rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }
int TFileOps::Remove(const std::string& path) { return ::unlink(path.c_str()); }

TFileOps& DefaultFileOps() {
    static TFileOps ops;
    return ops;
}

const char* ReplaceStepName(TReplaceStep step) {
    switch (step) {
        case TReplaceStep::None: return "saved";
        case TReplaceStep::Name: return "no file name";
        case TReplaceStep::ResolveTarget: return "cannot resolve the file's location";
        case TReplaceStep::TargetReadOnly: return "the file may not be written";
        case TReplaceStep::CreateTemporary: return "cannot create the temporary file";
        case TReplaceStep::Write: return "cannot write the temporary file";
        case TReplaceStep::Flush: return "cannot flush the temporary file to disk";
        case TReplaceStep::CopyPermissions: return "cannot copy the file's permissions";
        case TReplaceStep::Rename: return "cannot replace the file";
    }
    return "?";
}

std::string TReplaceResult::Message() const {
    std::string message = ReplaceStepName(Step);
    if (Errno != 0) message += std::string(": ") + std::strerror(Errno);
    return message;
}

namespace {

// The file a save must replace: a symlink's final target, so that the link itself stays.
// A name that does not exist yet is its own target; its folder is checked by the create.
bool ResolveTarget(const std::string& fileName, std::string& target) {
    struct stat info {};
    if (::lstat(fileName.c_str(), &info) != 0) {
        if (errno != ENOENT) return false;
        target = fileName;
        return true;
    }
    if (!S_ISLNK(info.st_mode)) {
        target = fileName;
        return true;
    }
    char* resolved = ::realpath(fileName.c_str(), nullptr);
    if (resolved == nullptr) return false;
    target = resolved;
    std::free(resolved);
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Permission bits for the replacement: the old file's, or what a new file would get.
unsigned ModeFor(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

// Makes the rename itself durable. Best effort: the new contents are already safe on disk.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

}  // namespace

TReplaceResult ReplaceFile(const std::string& fileName, std::span<const std::uint8_t> bytes, TFileOps& ops) {
    if (fileName.empty()) return {TReplaceStep::Name, 0};
    std::string target;
    if (!ResolveTarget(fileName, target)) return {TReplaceStep::ResolveTarget, errno};
    // The rename needs only the folder's permission; without this check it would replace a
    // file its owner made read-only, which a plain overwrite could not.
    // Other failures (no such file yet, a missing folder) are left to the steps below.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS)) {
        return {TReplaceStep::TargetReadOnly, errno};
    }

    std::string temporary = FolderOf(target) + "/.bmf-save-XXXXXX";
    const int fd = ops.CreateTemporary(temporary);
    if (fd < 0) return {TReplaceStep::CreateTemporary, errno};

    // From here on a failure removes the temporary file and leaves the target alone.
    auto fail = [&](TReplaceStep step, bool open) {
        const int reason = errno;
        if (open) ops.Close(fd);
        ops.Remove(temporary);
        return TReplaceResult{step, reason};
    };
    if (!WriteAll(ops, fd, bytes)) return fail(TReplaceStep::Write, true);
    if (ops.Flush(fd) != 0) return fail(TReplaceStep::Flush, true);
    if (ops.SetMode(fd, ModeFor(target)) != 0) return fail(TReplaceStep::CopyPermissions, true);
    if (ops.Close(fd) != 0) return fail(TReplaceStep::Write, false);
    if (ops.Rename(temporary, target) != 0) return fail(TReplaceStep::Rename, false);
    SyncFolder(FolderOf(target));
    return {};
}

}  // namespace bmf
