/*
 * Reads font sources from disk and hands their contents to the matching reader: a sheet through
 * the PNG decoder, an outline font through the rasteriser, a .fnt through the AngelCode reader,
 * which asks back for its pages. All files, pages included, pass through Read, so one size limit
 * and one choice of file kinds hold for them. A failed read or sheet decode ends as an
 * ImportFailure with its reason in words.
 */
#include "bmf/import_files.h"

#include "bmf/error_text.h"
#include "bmf/file_read.h"
#include "bmf/file_type.h"
#include "bmf/outline_rasteriser.h"
#include "bmf/png_codec.h"

namespace bmf {
namespace {

TFileRead Read(const std::string& path, TFileKinds kinds) { return ReadFile(path, {kMaxImportFileSize, kinds}); }

// The folder part of a path, with its slash: where a .fnt's pages are.
std::string FolderOf(const std::string& path) {
    // "fonts/a.fnt" gives "fonts/" and "/a.fnt" gives "/". A bare "a.fnt" gives an empty string,
    // so its pages are looked up in the current folder.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string FileReadProblem(const TFileRead& read) {
    // Adds the system's explanation only when there is an error number; with 0 the bare phrase
    // stands alone.
    const auto reason = [&](const char* what) {
        return read.Errno != 0 ? std::string(what) + ": " + ErrnoText(read.Errno) : std::string(what);
    };
    switch (read.Step) {
        case TReadStep::None: return {};
        case TReadStep::Name: return "no file name";
        case TReadStep::Open: return reason("cannot open");
        case TReadStep::NotRegular: return std::string("not a regular file (") + FileTypeName(read.FileType) + ")";
        case TReadStep::Read: return reason("cannot read");
        case TReadStep::TooLarge:
            // A size of 0 means that it is not known, and the text then says "more". A known one
            // reads like "300000000 bytes, at most 268435456".
            return "too large to import (" + (read.Size > 0 ? std::to_string(read.Size) + " bytes" : "more") +
                   ", at most " + std::to_string(kMaxImportFileSize) + ")";
        case TReadStep::Memory: return "not enough memory";
    }
    // Reached only by a value outside the cases above, which return for every step they list.
    return "?";
}

TImportRead ImportSheetFile(const std::string& path, const TSheetOptions& options, TFileKinds kinds) {
    const TFileRead file = Read(path, kinds);
    if (!file.Ok()) return ImportFailure(FileReadProblem(file));
    const TPngDecode png = DecodePng(file.Bytes.Span());
    if (!png.Image) return ImportFailure(png.Error);
    return ReadSheet(*png.Image, options);
}

TImportRead ImportOutlineFile(const std::string& path, const TOutlineOptions& options, TFileKinds kinds) {
    const TFileRead file = Read(path, kinds);
    if (!file.Ok()) return ImportFailure(FileReadProblem(file));
    return ReadOutlineFont(file.Bytes.Span(), options);
}

TImportRead ImportAngelCodeFile(const std::string& path, const TAngelCodeOptions& options, TFileKinds kinds) {
    const TFileRead file = Read(path, kinds);
    if (!file.Ok()) return ImportFailure(FileReadProblem(file));
    const std::string folder = FolderOf(path);
    // Holds references to folder and kinds, so it is valid only while this function runs. A page
    // that fails to load gives an empty image with the reason, and ReadAngelCode decides what
    // follows from it.
    const TPageSource pages = [&](const std::string& name) {
        // An absolute page name is used as it is, any other is taken from the .fnt's folder. The
        // caller's kinds apply here too, so a page cannot bring in a pipe that the .fnt itself was
        // not allowed to be.
        const TFileRead page = Read(!name.empty() && name[0] == '/' ? name : folder + name, kinds);
        if (!page.Ok()) return TPageLoad{std::nullopt, FileReadProblem(page)};
        TPngDecode png = DecodePng(page.Bytes.Span());
        return TPageLoad{std::move(png.Image), std::move(png.Error)};
    };
    // A view, not a copy: file has to stay alive until ReadAngelCode returns.
    const std::span<const std::uint8_t> bytes = file.Bytes.Span();
    return ReadAngelCode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, pages, options);
}

}  // namespace bmf
