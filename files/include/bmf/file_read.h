// Reading a whole file, or an open descriptor to its end, into memory with a size limit:
// the one read path of every reader of outside files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace bmf {

// A file's bytes in a buffer that, unlike std::vector, is not zeroed before the read fills
// it: a load then touches each byte once on the way in.
class TFileBytes {
public:
    std::size_t size() const { return Size_; }
    std::uint8_t* data() { return Data_.get(); }
    std::span<const std::uint8_t> Span() const { return {Data_.get(), Size_}; }

    // Keeps the first min(size, newSize) bytes; bytes beyond them are left unset.
    void resize(std::size_t newSize) {
        if (newSize > Capacity_) {
            std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[newSize]);
            if (Size_ > 0) std::memcpy(grown.get(), Data_.get(), Size_);
            Data_ = std::move(grown);
            Capacity_ = newSize;
        }
        Size_ = newSize;
    }

private:
    std::unique_ptr<std::uint8_t[]> Data_;
    std::size_t Size_ = 0;
    std::size_t Capacity_ = 0;
};

// The step at which a read stopped.
enum class TReadStep {
    None,  // read to its end
    Name,  // empty file name
    Open,
    NotRegular,  // a FIFO, socket or device where only regular files are read
    Outside,     // a file named by another that lies outside the other's folder
    Read,
    TooLarge,  // more than the limit
    Memory,    // an allocation failed
};

enum class TFileKinds {
    Any,          // whatever opens: pipes and devices are read to their end (or the limit)
    RegularOnly,  // never blocks: opened without waiting, and refused unless a regular file
};

// What a read asks for: the most bytes it takes, and the kinds of file it opens.
struct TReadLimits {
    std::size_t MaxBytes = 0;
    TFileKinds Kinds = TFileKinds::Any;
};

// What a read got: the bytes when Step is None, otherwise why not.
struct TFileRead {
    TReadStep Step = TReadStep::None;
    int Errno = 0;           // the system's reason, 0 when there is none
    std::uint64_t Size = 0;  // TooLarge: the file's size, 0 when it cannot be known (a pipe)
    unsigned FileType = 0;   // NotRegular, Read: the st_mode type bits, 0 when unknown
    // The file that was read, as fstat of the open descriptor gave it: a writer compares
    // its targets with these so that it never replaces a file it read.
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    TFileBytes Bytes;

    bool Ok() const { return Step == TReadStep::None; }
};

// Reads the named file whole. More than `limits.MaxBytes` bytes is TooLarge: a regular
// file is refused from its size before any read, a pipe after one byte past the limit.
TFileRead ReadFile(const std::string& fileName, TReadLimits limits);

// A file that another names (an atlas page named by its .fnt): `name` relative to the
// folder `folder` ("" for the current one), opened without waiting and read only when it
// is a regular file. Unless `anywhere`, a name that leaves that folder, by being absolute,
// by its ".." parts or through a link, is Outside: the kernel resolves the name beneath the
// opened folder, so no check can be raced by a rename between it and the read.
TFileRead ReadFileInFolder(const std::string& folder, std::string_view name, std::size_t maxBytes, bool anywhere);

// As ReadFile, from an open descriptor read to its end (standard input, say); it stays open.
TFileRead ReadDescriptor(int fd, std::size_t maxBytes);

}  // namespace bmf
