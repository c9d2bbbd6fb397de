// The hex reader on arbitrary text: it must never crash, and a font it reads whose glyphs
// are at most 16 wide must come back from the hex writer with the same glyphs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bmf/hex_font.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bmf::TFontRead first = bmf::ReadHex(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first.Ok()) return 0;
    const bmf::THexWrite written = bmf::WriteHex(first.Font);
    if (!written.Error.empty()) return 0;  // 24- and 32-wide glyphs are read, never written
    const bmf::TFontRead second = bmf::ReadHex(written.Text);
    Check(second.Ok());
    for (int code = 0; code < bmf::kCodeCount; ++code) Check(first.Font.Glyphs[code] == second.Font.Glyphs[code]);
    return 0;
}
