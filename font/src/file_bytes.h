// Reading a font file's bytes, capped at kMaxFontFileSize. Private to the font library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "bmf/bmf_reader.h"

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

// What a read got: the bytes when Step is None, otherwise the step, errno and details in
// the shape of a load result (whose Report stays empty).
struct TFileRead {
    TLoadResult Failure;
    TFileBytes Bytes;

    bool Ok() const { return Failure.Step == TLoadStep::None; }
};

TFileRead ReadFontFile(const std::string& fileName, TFileKinds kinds);
TFileRead ReadFontDescriptor(int fd);

}  // namespace bmf
