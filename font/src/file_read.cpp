/*
 * Reads a whole file into a byte buffer, with one template serving both buffer types. The size
 * from the file's status is only a starting guess: reading goes on until the system reports the
 * end. On failure the result is empty and the error text gives the system's reason.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bmf/bmf_reader.h"
#include "file_bytes.h"

namespace bmf {
namespace {

// Takes errno as it stands, so it must run before another call, such as the close in ReadFile, can
// change it.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Reads from `fd` until the end of the file into `bytes`, growing it as needed.
template <typename TBuffer>
bool ReadToEnd(int fd, TBuffer& bytes, std::size_t expected) {
    std::size_t used = 0;
    bytes.resize(expected > 0 ? expected + 1 : 64 * 1024);  // one byte more shows the end in one call
    for (;;) {
        // A full buffer must grow first: a request for zero bytes would return 0 and pass for the
        // end of the file.
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return true;
}

template <typename TBuffer>
std::optional<TBuffer> ReadFile(const std::string& fileName, std::string& error) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open");
        return std::nullopt;
    }
    struct stat info {};
    std::optional<TBuffer> bytes;
    if (::fstat(fd, &info) != 0) {
        error = Reason("cannot read");
    } else if (S_ISDIR(info.st_mode)) {
        // The fstat call succeeded, so errno holds no reason yet; Reason picks up the one set
        // here.
        errno = EISDIR;
        error = Reason("cannot read");
    } else {
        TBuffer data;
        const std::size_t expected = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
        if (ReadToEnd(fd, data, expected)) {
            bytes = std::move(data);
        } else {
            error = Reason("cannot read");
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& fileName, std::string& error) {
    return ReadFile<std::vector<std::uint8_t>>(fileName, error);
}

std::optional<TFileBytes> ReadFileBytes(const std::string& fileName, std::string& error) {
    return ReadFile<TFileBytes>(fileName, error);
}

}  // namespace bmf
