// An output stream over a file descriptor that remembers why a write failed, so that a full
// disk, a closed standard output or /dev/full ends bmf-tool with "standard output: cannot
// write: REASON" instead of a success that lost output.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>

namespace bmf {

class TDescriptorBuffer final : public std::streambuf {
public:
    explicit TDescriptorBuffer(int fd);
    ~TDescriptorBuffer() override;

    // Writes out what is buffered; false, with Errno() set, when any write so far failed.
    bool Finish();
    int Errno() const { return Errno_; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

private:
    bool WriteOut(const char* data, std::size_t size);
    bool Drain();

    int Fd_;
    int Errno_ = 0;
    // Left uninitialised: zeroing it would touch 16 pages at every start for nothing.
    std::array<char, 64 * 1024> Buffer_;
};

}  // namespace bmf
