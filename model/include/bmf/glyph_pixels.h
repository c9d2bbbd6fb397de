// A glyph's palette indices. A loaded glyph views the bytes of the file it came from,
// which it shares with the other glyphs of that load, so that a load copies the file once;
// a glyph given new pixels, or changed in place, holds bytes of its own. To every caller it
// is a byte sequence like std::vector<std::uint8_t>.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace bmf {

class TGlyphPixels {
public:
    using value_type = std::uint8_t;
    using size_type = std::size_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;
    using reference = std::uint8_t&;
    using const_reference = const std::uint8_t&;

    TGlyphPixels() = default;
    // Implicit, as a vector converts.
    TGlyphPixels(std::vector<std::uint8_t> bytes) : Owned_(std::move(bytes)) {}  // NOLINT(google-explicit-constructor)
    TGlyphPixels(std::initializer_list<std::uint8_t> bytes) : Owned_(bytes) {}
    TGlyphPixels(size_type count, std::uint8_t value) : Owned_(count, value) {}
    template <std::input_iterator TInput>
    TGlyphPixels(TInput first, TInput last) : Owned_(first, last) {}

    // `size` bytes at `data`, which `owner` keeps alive; nothing is copied.
    static TGlyphPixels View(std::shared_ptr<const void> owner, const std::uint8_t* data, size_type size) {
        TGlyphPixels pixels;
        pixels.Owner_ = std::move(owner);
        pixels.ViewData_ = data;
        pixels.ViewSize_ = size;
        return pixels;
    }

    TGlyphPixels& operator=(std::initializer_list<std::uint8_t> bytes) {
        Release();
        Owned_ = bytes;
        return *this;
    }

    size_type size() const { return Owner_ ? ViewSize_ : Owned_.size(); }
    bool empty() const { return size() == 0; }
    size_type capacity() const { return Owner_ ? ViewSize_ : Owned_.capacity(); }
    const std::uint8_t* data() const { return Owner_ ? ViewData_ : Owned_.data(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const std::uint8_t& operator[](size_type index) const { return data()[index]; }
    const std::uint8_t& front() const { return data()[0]; }
    const std::uint8_t& back() const { return data()[size() - 1]; }

    // Access that may change the bytes: a view becomes bytes of its own first.
    std::uint8_t* data() { return Own().data(); }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    std::uint8_t& operator[](size_type index) { return Own()[index]; }

    void assign(size_type count, std::uint8_t value) {
        Release();
        Owned_.assign(count, value);
    }
    template <std::input_iterator TInput>
    void assign(TInput first, TInput last) {
        std::vector<std::uint8_t> bytes(first, last);  // `first` may point into the view
        Release();
        Owned_ = std::move(bytes);
    }
    void resize(size_type count, std::uint8_t value = 0) { Own().resize(count, value); }
    void reserve(size_type count) { Own().reserve(count); }
    void push_back(std::uint8_t value) { Own().push_back(value); }
    void clear() {
        Release();
        Owned_.clear();
    }
    void shrink_to_fit() { Own().shrink_to_fit(); }

    // Whether the bytes are a view of a load's shared buffer.
    bool IsView() const { return Owner_ != nullptr; }
    // Makes a view bytes of its own, so that it no longer keeps the shared buffer alive.
    void OwnBytes() { Own(); }

    friend bool operator==(const TGlyphPixels& a, const TGlyphPixels& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const TGlyphPixels& a, const std::vector<std::uint8_t>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::vector<std::uint8_t>& Own() {
        if (Owner_) {
            std::vector<std::uint8_t> bytes(ViewData_, ViewData_ + ViewSize_);
            Release();
            Owned_ = std::move(bytes);
        }
        return Owned_;
    }
    void Release() {
        Owner_.reset();
        ViewData_ = nullptr;
        ViewSize_ = 0;
    }

    std::vector<std::uint8_t> Owned_;
    std::shared_ptr<const void> Owner_;  // set while the bytes are a view
    const std::uint8_t* ViewData_ = nullptr;
    size_type ViewSize_ = 0;
};

}  // namespace bmf
