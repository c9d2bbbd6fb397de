#include "bmf/file_read.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace bmf {
namespace {

TFileRead Failed(TReadStep step, int reason, std::uint64_t size = 0, unsigned fileType = 0) {
    TFileRead read;
    read.Step = step;
    read.Errno = reason;
    read.Size = size;
    read.FileType = fileType;
    return read;
}

// Reads `fd` to its end, but never more than `maxBytes`: one byte more than that shows the
// input is too large without reading the rest of it. `expected` is the size fstat gave (0
// for pipes and for files that do not say, such as those under /proc).
TFileRead ReadToEnd(int fd, std::size_t expected, unsigned fileType, std::size_t maxBytes) {
    const std::size_t limit = maxBytes + 1;
    TFileRead read;
    std::size_t used = 0;
    // One byte more than expected shows the end in one call.
    read.Bytes.resize(expected > 0 ? std::min(expected + 1, limit) : std::min<std::size_t>(64 * 1024, limit));
    for (;;) {
        if (used == read.Bytes.size()) {
            if (used == limit) return Failed(TReadStep::TooLarge, 0, 0, fileType);
            read.Bytes.resize(std::min(std::max<std::size_t>(used * 2, 1), limit));
        }
        const ssize_t got = ::read(fd, read.Bytes.data() + used, read.Bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failed(TReadStep::Read, errno, 0, fileType);
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    read.Bytes.resize(used);
    return read;
}

// Checks what fstat says of an open file before anything is read from it.
TFileRead ReadOpenFile(int fd, TReadLimits limits) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Failed(TReadStep::Read, errno);
    const unsigned fileType = info.st_mode & S_IFMT;
    if (S_ISDIR(info.st_mode)) return Failed(TReadStep::Read, EISDIR, 0, fileType);
    const bool regular = S_ISREG(info.st_mode);
    if (!regular && limits.Kinds == TFileKinds::RegularOnly) return Failed(TReadStep::NotRegular, 0, 0, fileType);
    const auto size = static_cast<std::uint64_t>(regular ? info.st_size : 0);
    if (size > limits.MaxBytes) return Failed(TReadStep::TooLarge, 0, size, fileType);
    // A file that grows while it is read still stops at the limit.
    TFileRead read = ReadToEnd(fd, static_cast<std::size_t>(size), fileType, limits.MaxBytes);
    read.Device = static_cast<std::uint64_t>(info.st_dev);
    read.Inode = static_cast<std::uint64_t>(info.st_ino);
    return read;
}

// Reads the open descriptor and closes it, an allocation failure as Memory.
TFileRead ReadAndClose(int fd, TReadLimits limits) {
    TFileRead read;
    try {
        read = ReadOpenFile(fd, limits);
    } catch (const std::bad_alloc&) {
        read = Failed(TReadStep::Memory, ENOMEM);
    }
    ::close(fd);
    return read;
}

// Where the descriptor's file is, as the kernel resolved it; empty when it cannot say.
std::string ResolvedPath(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string path(4096, '\0');
    const ssize_t got = ::readlink(link.c_str(), path.data(), path.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(got));
    return path;
}

// For kernels without openat2: the file opened, then where it really is compared with the
// folder. Both are the open descriptors' own paths, so a rename cannot slip between.
int OpenBeneathByPath(int folder, const char* name, int flags, bool& outside) {
    int fd = -1;
    do {
        fd = ::openat(folder, name, flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fd;
    const std::string folderPath = ResolvedPath(folder);
    const std::string filePath = ResolvedPath(fd);
    const std::string prefix = folderPath == "/" ? folderPath : folderPath + "/";
    if (folderPath.empty() || filePath.compare(0, prefix.size(), prefix) != 0) {
        ::close(fd);
        outside = true;
        return -1;
    }
    return fd;
}

int OpenBeneath(int folder, const char* name, int flags, bool& outside) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = -1;
    do {
        fd = ::syscall(SYS_openat2, folder, name, &how, sizeof how);
    } while (fd < 0 && (errno == EINTR || errno == EAGAIN));
    if (fd < 0 && errno == ENOSYS) return OpenBeneathByPath(folder, name, flags, outside);
    if (fd < 0 && errno == EXDEV) outside = true;
    return static_cast<int>(fd);
}

}  // namespace

TFileRead ReadFile(const std::string& fileName, TReadLimits limits) {
    if (fileName.empty()) return Failed(TReadStep::Name, 0);
    // Without waiting, opening a FIFO that has no writer returns at once; fstat then refuses it.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (limits.Kinds == TFileKinds::RegularOnly ? O_NONBLOCK : 0);
    int fd = -1;
    do {
        fd = ::open(fileName.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Failed(TReadStep::Open, errno);
    return ReadAndClose(fd, limits);
}

TFileRead ReadFileInFolder(const std::string& folder, std::string_view name, std::size_t maxBytes, bool anywhere) {
    const std::string file(name);
    if (file.empty()) return Failed(TReadStep::Name, 0);
    const TReadLimits limits{maxBytes, TFileKinds::RegularOnly};
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (anywhere) return ReadFile(file[0] == '/' ? file : folder + file, limits);
    if (file[0] == '/') return Failed(TReadStep::Outside, 0);
    int dir = -1;
    do {
        dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (dir < 0 && errno == EINTR);
    if (dir < 0) return Failed(TReadStep::Open, errno);
    bool outside = false;
    const int fd = OpenBeneath(dir, file.c_str(), flags, outside);
    const int reason = errno;
    ::close(dir);
    if (outside) return Failed(TReadStep::Outside, 0);
    if (fd < 0) return Failed(TReadStep::Open, reason);
    return ReadAndClose(fd, limits);
}

TFileRead ReadDescriptor(int fd, std::size_t maxBytes) {
    try {
        return ReadOpenFile(fd, {maxBytes, TFileKinds::Any});
    } catch (const std::bad_alloc&) {
        return Failed(TReadStep::Memory, ENOMEM);
    }
}

}  // namespace bmf
