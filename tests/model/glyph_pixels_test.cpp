// A loaded glyph's pixels view the file's bytes instead of copying them: to every caller
// they still behave as the glyph's own byte sequence.
#include "bmf/glyph_pixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bmf/bmf_reader.h"
#include "support/font_builder.h"
#include "support/temp_dir.h"

namespace bmf {
namespace {

using TBytes = std::vector<std::uint8_t>;

TGlyphPixels ViewOf(const std::shared_ptr<TBytes>& bytes, std::size_t offset, std::size_t size) {
    return TGlyphPixels::View(bytes, bytes->data() + offset, size);
}

TEST(GlyphPixels, AViewReadsTheSharedBytesAndCopiesShareThem) {
    const auto bytes = std::make_shared<TBytes>(TBytes{9, 1, 2, 3, 9});
    const TGlyphPixels view = ViewOf(bytes, 1, 3);
    const TGlyphPixels copy = view;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the point

    EXPECT_TRUE(view.IsView());
    EXPECT_EQ(view, (TBytes{1, 2, 3}));
    EXPECT_EQ(copy.data(), view.data());
    EXPECT_EQ(bytes.use_count(), 3);
}

// Whatever changes a view's bytes gives that glyph bytes of its own first: the file's bytes,
// and every other glyph viewing them, stay as they were.
TEST(GlyphPixels, ChangingAViewCopiesItFirst) {
    const auto bytes = std::make_shared<TBytes>(TBytes{1, 2, 3, 4});
    const std::vector<std::function<void(TGlyphPixels&)>> changes = {
        [](TGlyphPixels& p) { p[0] = 7; },
        [](TGlyphPixels& p) { *p.begin() = 7; },
        [](TGlyphPixels& p) { p.data()[0] = 7; },
        [](TGlyphPixels& p) { p.resize(5, 7); },
        [](TGlyphPixels& p) { p.push_back(7); },
        [](TGlyphPixels& p) { p.assign(2, 7); },
        [](TGlyphPixels& p) { p.assign(p.begin() + 1, p.end()); },
        [](TGlyphPixels& p) { p = {7}; },
        [](TGlyphPixels& p) { p.clear(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        TGlyphPixels view = ViewOf(bytes, 0, 4);
        const TGlyphPixels other = view;
        changes[i](view);
        EXPECT_FALSE(view.IsView());
        EXPECT_EQ(*bytes, (TBytes{1, 2, 3, 4}));
        EXPECT_EQ(other, (TBytes{1, 2, 3, 4}));
    }
    TGlyphPixels view = ViewOf(bytes, 0, 4);
    view.assign(view.begin() + 1, view.end());  // a range inside the view itself
    EXPECT_EQ(view, (TBytes{2, 3, 4}));
}

// A load keeps one copy of the file, shared by its glyphs; a file mostly made of bytes no
// glyph uses is not kept whole for them.
TEST(GlyphPixels, ALoadViewsTheFileUnlessMostOfItIsUnused) {
    test::TTempDir dir;
    const std::vector<std::string> square(20, std::string(20, '1'));
    const TBytes font = test::FontBuilder().Color(1, 2, 3).Glyph('A', 0, 0, 2, square).Bytes();
    TBytes padded = font;
    padded.insert(padded.end(), 1000, 0);
    const TBytes pixels(400, 1);
    dir.Write("font.bmf", font);
    dir.Write("padded.bmf", padded);

    TBmfFont loaded;
    ASSERT_TRUE(LoadFont(loaded, dir.File("font.bmf")).Opened);
    EXPECT_TRUE(loaded.Glyphs['A'].Pixels.IsView());
    EXPECT_EQ(loaded.Glyphs['A'].Pixels, pixels);

    ASSERT_TRUE(LoadFont(loaded, dir.File("padded.bmf")).Opened);
    EXPECT_FALSE(loaded.Glyphs['A'].Pixels.IsView());
    EXPECT_EQ(loaded.Glyphs['A'].Pixels, pixels);

    // Decoding a buffer the caller owns copies: the font must outlive the caller's bytes.
    TBmfFont decoded;
    DecodeFont(decoded, font);
    EXPECT_FALSE(decoded.Glyphs['A'].Pixels.IsView());
}

}  // namespace
}  // namespace bmf
