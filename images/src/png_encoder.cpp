#include "bmf/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "bmf/lazy_library.h"

namespace bmf {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::size_t BeginChunk(std::vector<std::uint8_t>& out, const char (&type)[5]) {
    const std::size_t start = out.size();
    PutBigEndian(out, 0);  // the length, once the data is there
    out.insert(out.end(), type, type + 4);
    return start;
}

// Ends the chunk begun at `start` whose data the caller has appended since: its length
// field, then the CRC over the type and the data.
void EndChunk(std::vector<std::uint8_t>& out, std::size_t start) {
    const auto length = static_cast<std::uint32_t>(out.size() - start - 8);
    for (int i = 0; i < 4; ++i) out[start + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    const uLong crc = ::crc32(::crc32(0, nullptr, 0), out.data() + start + 4, static_cast<uInt>(length + 4));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The signature and IHDR: 8 bits a sample, deflate, filters of method 0, no interlace.
std::vector<std::uint8_t> Header(int width, int height, std::uint8_t colorType) {
    std::vector<std::uint8_t> out(std::begin(kPngSignature), std::end(kPngSignature));
    const std::size_t chunk = BeginChunk(out, "IHDR");
    PutBigEndian(out, static_cast<std::uint32_t>(width));
    PutBigEndian(out, static_cast<std::uint32_t>(height));
    for (const std::uint8_t byte : std::initializer_list<std::uint8_t>{8, colorType, 0, 0, 0}) out.push_back(byte);
    EndChunk(out, chunk);
    return out;
}

TPngEncode Finish(std::vector<std::uint8_t>& out) {
    EndChunk(out, BeginChunk(out, "IEND"));
    return {std::move(out), {}};
}

TPngEncode Failed() { return {{}, "cannot encode the PNG"}; }

// ---- Palette pictures

// The rows as the image data: each row behind filter type 0 (none), deflated in one stream
// straight into one IDAT chunk.
bool PutIndexedData(std::vector<std::uint8_t>& out, const TIndexedPicture& picture) {
    const auto width = static_cast<std::size_t>(picture.Width);
    const std::size_t raw = (width + 1) * static_cast<std::size_t>(picture.Height);
    // A window no larger than the data, and a hash table to match: the same compressed
    // bytes for a small preview, without allocating and clearing zlib's full 256 KiB.
    int windowBits = 9;
    while (windowBits < 15 && (std::size_t{1} << windowBits) < raw) ++windowBits;
    z_stream stream{};
    if (::deflateInit2(&stream, kPngCompressionLevel, Z_DEFLATED, windowBits, std::min(8, windowBits - 6),
                       Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    const std::size_t start = BeginChunk(out, "IDAT");
    const std::size_t dataStart = out.size();
    out.resize(dataStart + ::deflateBound(&stream, static_cast<uLong>(raw)));
    stream.next_out = out.data() + dataStart;
    stream.avail_out = static_cast<uInt>(out.size() - dataStart);
    bool ok = true;
    Bytef filter = 0;
    for (int y = 0; ok && y < picture.Height; ++y) {
        stream.next_in = &filter;
        stream.avail_in = 1;
        ok = ::deflate(&stream, Z_NO_FLUSH) == Z_OK;
        stream.next_in = const_cast<Bytef*>(picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Stride);
        stream.avail_in = static_cast<uInt>(width);
        ok = ok && ::deflate(&stream, Z_NO_FLUSH) == Z_OK;
    }
    ok = ok && ::deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(dataStart + stream.total_out);
    ::deflateEnd(&stream);
    if (ok) EndChunk(out, start);
    return ok;
}

// ---- RGBA pictures, as libpng writes them

constexpr std::size_t kRgbaBytes = 4;
// libpng's output buffer: the compressed data goes out in IDAT chunks of this size.
constexpr std::size_t kIdatSize = 8192;

// A filtered row's cost as libpng weighs it: each byte's distance from 0, read as a signed
// byte, summed.
std::size_t RowCost(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t cost = 0;  // 128 a byte at most: far below 2^32 for any row a picture has
    for (std::size_t i = 0; i < size; ++i) {
        const auto value = static_cast<std::int8_t>(bytes[i]);
        cost += static_cast<std::uint32_t>(value < 0 ? -value : value);
    }
    return cost;
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The predictor of filter `Type` (1 sub, 2 up, 3 average, 4 Paeth) from the bytes to the
// left (a), above (b) and above left (c).
template <int Type>
int Predict(int a, int b, int c) {
    if constexpr (Type == 1) return a;
    if constexpr (Type == 2) return b;
    if constexpr (Type == 3) return (a + b) / 2;
    return Paeth(a, b, c);
}

// The row behind filter `Type` into `out`, and its cost; `previous` is the row above,
// zeros for the first. Each byte depends on the row's own bytes only, not on those
// filtered before it, so the loop runs on whole vectors.
template <int Type>
std::size_t FilterRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t size, std::uint8_t* out) {
    const std::size_t first = std::min(size, kRgbaBytes);
    for (std::size_t i = 0; i < first; ++i) {
        out[i] = static_cast<std::uint8_t>(row[i] - Predict<Type>(0, previous[i], 0));
    }
    for (std::size_t i = first; i < size; ++i) {
        const int predicted = Predict<Type>(row[i - kRgbaBytes], previous[i], previous[i - kRgbaBytes]);
        out[i] = static_cast<std::uint8_t>(row[i] - predicted);
    }
    return RowCost(out, size);
}

using TFilterRow = std::size_t (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::uint8_t*);
constexpr TFilterRow kFilters[] = {nullptr, FilterRow<1>, FilterRow<2>, FilterRow<3>, FilterRow<4>};

// The deflate stream, emitted as libpng emits it: an IDAT chunk each time its buffer fills.
class TIdatWriter {
public:
    // `filtered`: rows may be behind filters other than "none", for which libpng tells zlib
    // to expect filtered data.
    TIdatWriter(std::vector<std::uint8_t>& out, std::size_t dataSize, bool filtered)
        : Out_(out), DataSize_(dataSize) {
        // libpng's window: the smallest that still holds the whole data, for data up to 16 KiB.
        int windowBits = 15;
        if (dataSize <= 16384) {
            unsigned halfWindow = 1u << (windowBits - 1);
            while (dataSize + 262 <= halfWindow) {
                halfWindow >>= 1;
                --windowBits;
            }
        }
        Ok_ = ::deflateInit2(&Stream_, kPngCompressionLevel, Z_DEFLATED, windowBits, 8,
                             filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY) == Z_OK;
        Ready();
    }
    ~TIdatWriter() {
        if (Ok_) ::deflateEnd(&Stream_);
    }
    TIdatWriter(const TIdatWriter&) = delete;
    TIdatWriter& operator=(const TIdatWriter&) = delete;

    bool Put(const std::uint8_t* data, std::size_t size) {
        Stream_.next_in = const_cast<Bytef*>(data);
        Stream_.avail_in = static_cast<uInt>(size);
        while (Ok_ && Stream_.avail_in > 0) {
            Ok_ = ::deflate(&Stream_, Z_NO_FLUSH) == Z_OK;
            if (Stream_.avail_out == 0) Emit();
        }
        return Ok_;
    }

    bool Finish() {
        int status = Z_OK;
        while (Ok_ && status == Z_OK) {
            status = ::deflate(&Stream_, Z_FINISH);
            Ok_ = status == Z_OK || status == Z_STREAM_END;
            if (Stream_.avail_out == 0 || status == Z_STREAM_END) Emit();
        }
        return Ok_;
    }

private:
    void Ready() {
        Stream_.next_out = Buffer_.data();
        Stream_.avail_out = static_cast<uInt>(Buffer_.size());
    }
    void Emit() {
        const std::size_t used = Buffer_.size() - Stream_.avail_out;
        if (used > 0) {
            if (First_) NarrowWindowField();
            First_ = false;
            const std::size_t chunk = BeginChunk(Out_, "IDAT");
            Out_.insert(Out_.end(), Buffer_.begin(), Buffer_.begin() + static_cast<std::ptrdiff_t>(used));
            EndChunk(Out_, chunk);
        }
        Ready();
    }

    // libpng then declares, in the stream's first two bytes, the smallest window that holds
    // the whole data, even below the one zlib compressed with (which is never less than 512).
    void NarrowWindowField() {
        if (DataSize_ > 16384 || (Buffer_[0] & 0x0F) != 8 || (Buffer_[0] & 0xF0) > 0x70) return;
        unsigned info = Buffer_[0] >> 4;
        unsigned halfWindow = 1u << (info + 7);
        if (DataSize_ > halfWindow) return;
        do {
            halfWindow >>= 1;
            --info;
        } while (info > 0 && DataSize_ <= halfWindow);
        const unsigned method = (Buffer_[0] & 0x0Fu) | (info << 4);
        unsigned flags = Buffer_[1] & 0xE0u;
        flags += 0x1F - ((method << 8) + flags) % 0x1F;
        Buffer_[0] = static_cast<std::uint8_t>(method);
        Buffer_[1] = static_cast<std::uint8_t>(flags);
    }

    std::vector<std::uint8_t>& Out_;
    const std::size_t DataSize_;
    bool First_ = true;
    z_stream Stream_{};
    std::array<std::uint8_t, kIdatSize> Buffer_{};
    bool Ok_ = false;
};

// Each row behind the cheapest of the filters libpng tries, the first of equals. It tries
// all five, less those that have nothing to work with: on a picture one row high those that
// look at the row above (up, average, Paeth), on one a pixel wide those that look left.
bool PutRgbaData(std::vector<std::uint8_t>& out, const TImage& image) {
    const std::array<bool, 5> tried = {true, image.Width > 1, image.Height > 1, image.Width > 1 && image.Height > 1,
                                       image.Width > 1 && image.Height > 1};
    const bool filtered = tried[1] || tried[2];
    const std::size_t rowSize = static_cast<std::size_t>(image.Width) * kRgbaBytes;
    TIdatWriter idat(out, (rowSize + 1) * static_cast<std::size_t>(image.Height), filtered);
    const std::vector<std::uint8_t> zeros(rowSize, 0);
    // The best row so far and the one being tried, each behind its filter-type byte.
    std::vector<std::uint8_t> best(rowSize + 1);
    std::vector<std::uint8_t> trial(rowSize + 1);
    for (int y = 0; y < image.Height; ++y) {
        const std::uint8_t* row = image.Pixels.data() + static_cast<std::size_t>(y) * rowSize;
        const std::uint8_t* previous = y == 0 ? zeros.data() : row - rowSize;
        best[0] = 0;
        std::copy(row, row + rowSize, best.begin() + 1);
        std::size_t least = RowCost(row, rowSize);
        for (int type = 1; type <= 4; ++type) {
            if (!tried[static_cast<std::size_t>(type)]) continue;
            const std::size_t cost = kFilters[type](row, previous, rowSize, trial.data() + 1);
            if (cost >= least) continue;
            least = cost;
            trial[0] = static_cast<std::uint8_t>(type);
            best.swap(trial);
        }
        if (!idat.Put(best.data(), best.size())) return false;
    }
    return idat.Finish();
}

}  // namespace

// Written with zlib directly: Qt's writer tries every row filter on every row, which costs
// several times the deflate itself.
TPngEncode EncodePng(const TIndexedPicture& picture) {
    if (const auto missing = Zlib().LoadProblem()) return {{}, "cannot encode the PNG: " + *missing};
    std::vector<std::uint8_t> out = Header(picture.Width, picture.Height, 3);
    const std::size_t chunk = BeginChunk(out, "PLTE");
    for (const TPictureColor color : picture.Palette) {
        for (const int shift : {0, 8, 16}) out.push_back(static_cast<std::uint8_t>(color >> shift));
    }
    EndChunk(out, chunk);
    if (!PutIndexedData(out, picture)) return Failed();
    return Finish(out);
}

TPngEncode EncodeFilteredPng(const TImage& image, std::uint32_t pixelsPerMetre) {
    if (image.Kind != TImageKind::Rgba) return Failed();
    if (const auto missing = Zlib().LoadProblem()) return {{}, "cannot encode the PNG: " + *missing};
    std::vector<std::uint8_t> out = Header(image.Width, image.Height, 6);
    if (pixelsPerMetre != 0) {
        const std::size_t chunk = BeginChunk(out, "pHYs");
        PutBigEndian(out, pixelsPerMetre);
        PutBigEndian(out, pixelsPerMetre);
        out.push_back(1);  // the unit: the metre
        EndChunk(out, chunk);
    }
    if (!PutRgbaData(out, image)) return Failed();
    return Finish(out);
}

}  // namespace bmf
