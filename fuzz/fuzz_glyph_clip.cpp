// The glyph clipboard's reader on arbitrary bytes: it must never crash, a clip it accepts
// must encode back to the same bytes, and pasting it, as glyphs or as a block, must give a
// refusal or an edit that undoes to the font it was pasted into.
#include <cstddef>
#include <cstdint>
#include <span>

#include "bmf/glyph_clipboard.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bmf::TBmfFont TargetFont() {
    bmf::TBmfFont font;
    font.Palette[1] = {255, 3, 3};
    font.Palette[2] = {3, 127, 255};
    font.PaletteCount = 2;
    font.ColorCount = 3;
    font.Glyphs['A'].SetBox(2, 2, bmf::TGlyphPixels{1, 0, 2, 1});
    font.Glyphs['A'].Advance = 3;
    return font;
}

void CheckPaste(const bmf::TBmfFont& font, const bmf::TClipPaste& paste) {
    if (paste.Result.Refused()) {
        Check(bmf::IsNoChange(paste.Result.Edit));
        return;
    }
    bmf::TBmfFont edited = font;
    bmf::ApplyEdit(edited, paste.Result.Edit, bmf::TEditDirection::Forward);
    for (const bmf::TBmfGlyph& glyph : edited.Glyphs) Check(glyph.Pixels.size() == glyph.PixelCount());
    bmf::ApplyEdit(edited, paste.Result.Edit, bmf::TEditDirection::Backward);
    Check(edited == font);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const bmf::TClipRead read = bmf::DecodeGlyphClip(bytes);
    if (!read.Ok()) return 0;
    const std::vector<std::uint8_t> again = bmf::EncodeGlyphClip(read.Clip);
    Check(again.size() == size && std::equal(again.begin(), again.end(), bytes.begin()));
    const bmf::TBmfFont font = TargetFont();
    CheckPaste(font, bmf::PasteGlyphs(font, read.Clip, size > 0 ? data[size - 1] : 0));
    CheckPaste(font, bmf::PasteClipBlock(font, 'A', read.Clip, {-3, 1}));
    const bmf::TClipImage image = bmf::ClipImage(read.Clip);
    Check(image.Pixels.size() == static_cast<std::size_t>(image.Width) * image.Height);
    return 0;
}
