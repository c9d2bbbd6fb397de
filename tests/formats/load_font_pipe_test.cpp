#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "bmf/bmf_reader.h"
#include "support/font_builder.h"
#include "support/same_font.h"
#include "support/temp_dir.h"

namespace bmf {
namespace {

// A font of about `size` bytes: one glyph per 64 KiB, so that big ones need many records.
std::vector<std::uint8_t> FontOfSize(std::size_t size) {
    test::FontBuilder builder;
    builder.Color(1, 2, 3).Info("pipe");
    for (int code = 0; size > 0; ++code) {
        const std::size_t pixels = std::min<std::size_t>(size, 255 * 255);
        test::TGlyphRecord record{
            static_cast<std::uint8_t>(code), 255, static_cast<std::uint8_t>(pixels / 255), 0, 0, 1, {}};
        record.Pixels.resize(std::size_t{record.Width} * record.Height, static_cast<std::uint8_t>(code % 2));
        builder.Glyph(record);
        size -= pixels;
    }
    return builder.Bytes();
}

// A pipe has no size to read ahead of time, so the load grows its buffer as the bytes come:
// never at all, once, and several times over.
TEST(LoadFont, ReadsAPipeWholeWhateverItsLength) {
    for (const std::size_t size : {std::size_t{100}, std::size_t{100'000}, std::size_t{1'000'000}}) {
        SCOPED_TRACE(size);
        test::TTempDir dir;
        const std::string path = dir.File("pipe");
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        const std::vector<std::uint8_t> bytes = FontOfSize(size);
        std::thread writer([&] { test::WriteFileBytes(path, bytes); });

        TBmfFont loaded;
        const TLoadResult result = LoadFont(loaded, path);
        writer.join();
        TBmfFont decoded;
        DecodeFont(decoded, bytes);

        EXPECT_TRUE(result.Opened);
        EXPECT_TRUE(result.Report.Clean());
        EXPECT_TRUE(test::SameFont(loaded, decoded));
    }
}

}  // namespace
}  // namespace bmf
