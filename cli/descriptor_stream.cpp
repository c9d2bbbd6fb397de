#include "bmf/cli/descriptor_stream.h"

#include <unistd.h>

#include <cerrno>

namespace bmf {

TDescriptorBuffer::TDescriptorBuffer(int fd) : Fd_(fd) { setp(Buffer_.data(), Buffer_.data() + Buffer_.size()); }

TDescriptorBuffer::~TDescriptorBuffer() { Drain(); }

bool TDescriptorBuffer::WriteOut(const char* data, std::size_t size) {
    // After the first failure nothing more is written: the output is lost either way, and
    // the first reason is the one to report.
    if (Errno_ != 0) return false;
    while (size > 0) {
        const ssize_t written = ::write(Fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            Errno_ = written < 0 ? errno : ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool TDescriptorBuffer::Drain() {
    const bool ok = WriteOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(Buffer_.data(), Buffer_.data() + Buffer_.size());
    return ok;
}

TDescriptorBuffer::int_type TDescriptorBuffer::overflow(int_type ch) {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

std::streamsize TDescriptorBuffer::xsputn(const char* data, std::streamsize size) {
    const auto room = epptr() - pptr();
    if (size <= room) {
        traits_type::copy(pptr(), data, static_cast<std::size_t>(size));
        pbump(static_cast<int>(size));
        return size;
    }
    // Large blocks (a PNG on standard output) go straight out after what is buffered.
    if (!Drain() || !WriteOut(data, static_cast<std::size_t>(size))) return 0;
    return size;
}

int TDescriptorBuffer::sync() { return Drain() ? 0 : -1; }

bool TDescriptorBuffer::Finish() { return Drain() && Errno_ == 0; }

}  // namespace bmf
