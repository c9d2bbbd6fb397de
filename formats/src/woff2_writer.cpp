#include "woff2_writer.h"

#include "bmf/woff2_compress.h"

namespace bmf {

// The .ttf row is found by its extension when a .woff2 is written: the font, its options,
// its warnings and what it prints are all the TrueType writer's, only the bytes differ.
TFontWrite WriteWoff2File(const TFontWriteRequest& request) {
    TFontWrite write;
    const TFontFormat* trueType = FormatOfFile("font.ttf");
    if (trueType == nullptr || !trueType->CanWrite()) {
        write.Error = TFormatError{"a .woff2 is a compressed .ttf, and .ttf fonts cannot be written yet", {}};
        return write;
    }
    write = trueType->Writing.Write(request);
    if (!write.Ok()) return write;
    for (TWrittenFile& file : write.Files) {
        if (!file.Name.empty()) continue;
        TWoff2Compress compressed = CompressWoff2(file.Data());
        if (!compressed.Ok()) {
            TFontWrite failed;
            failed.Warnings = std::move(write.Warnings);
            failed.Error = TFormatError{compressed.Problem, {}};
            return failed;
        }
        file.Bytes = std::move(compressed.Bytes);
        file.SharedOwner = nullptr;
    }
    return write;
}

}  // namespace bmf
