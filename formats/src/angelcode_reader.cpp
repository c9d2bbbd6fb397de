/*
 * Turns the text of a .fnt file and the page pictures it names into one BMF font. Parsing gathers
 * the chars, the page names and the baseline; loading then copies each glyph's pixels out of the
 * pages; building last makes the glyphs, the palette, the info text and the warnings. The order
 * matters: lines may refer to pages or a baseline that stand further down, and whether the pages'
 * own palette indices can be kept is known only once the last page is loaded. The first failure
 * replaces the whole result and ends the run.
 */
#include "bmf/angelcode_reader.h"

#include <algorithm>
#include <array>
#include <map>

#include "bmf/code_page.h"
#include "bmf/file_name.h"
#include "colour_table.h"
#include "glyph_fit.h"
#include "sheet_pixels.h"
#include "text_scan.h"

namespace bmf {
namespace {

using text::Quoted;

// One line's tag and its key=value pairs, values without their quotes.
struct TTagLine {
    std::size_t Line = 0;
    std::string_view Tag;
    // Tag and Pairs are views into the reader's text, so what must outlive the line is copied out,
    // as the face and the page files are.
    std::vector<std::pair<std::string_view, std::string_view>> Pairs;

    // Null means the key is absent, which an empty value (face="") is not. The first of two equal
    // keys wins. The pointer leads into Pairs and is stale once Split fills the line again.
    const std::string_view* Find(std::string_view key) const {
        for (const auto& pair : Pairs) {
            if (pair.first == key) return &pair.second;
        }
        return nullptr;
    }
};

// One char line that has a code. Line stays with it because a missing page, a rectangle outside
// its page or a number BMF cannot hold comes to light long after the parse.
struct TChar {
    std::size_t Line = 0;
    long Id = 0;
    long X = 0, Y = 0, Width = 0, Height = 0;
    long OffsetX = 0, OffsetY = 0, Advance = 0;
    long Page = 0;
    std::uint8_t Code = 0;
    // The pixels as the page gave them: palette indices when the page keeps its own, and
    // always the colours, so that pages with different colour tables can be numbered alike.
    std::vector<std::uint8_t> PageIndices;
    // Width * Height entries, row by row, each a colour packed into one number; Build unpacks
    // them.
    std::vector<std::uint32_t> ColourIds;
};

class TAngelCodeReader {
public:
    TAngelCodeReader(std::string_view text, const TPageSource& pages, const TAngelCodeOptions& options)
        : Text_(text), Pages_(pages), Options_(options), Used_(kPaletteSize, false) {}

    // Build's answer can be dropped, since a failure there has already put the error into Result_.
    // The result is moved out, so a reader serves one run.
    TFontRead Run() {
        if (Parse() && LoadPages()) Build();
        return std::move(Result_);
    }

private:
    bool Fail(std::string reason, std::size_t line = 0) {
        Result_ = FailedRead(std::move(reason), {line, 0});
        return false;
    }

    // For `char id=65 x=3` the tag is "char" and the pairs are id/65 and x/3. A blank line gives
    // an empty tag and no pairs, which Parse passes over.
    bool Split(std::string_view line, std::size_t number, TTagLine& out) {
        out.Line = number;
        out.Tag = {};
        // Parse hands in the same object for each line, so the pairs of the line before must go.
        out.Pairs.clear();
        std::size_t at = 0;
        const auto skipSpace = [&] {
            while (at < line.size() && text::IsSpace(line[at])) ++at;
        };
        skipSpace();
        const std::size_t tagStart = at;
        while (at < line.size() && !text::IsSpace(line[at])) ++at;
        out.Tag = line.substr(tagStart, at - tagStart);
        for (skipSpace(); at < line.size(); skipSpace()) {
            const std::size_t keyStart = at;
            while (at < line.size() && line[at] != '=' && !text::IsSpace(line[at])) ++at;
            // A key ends at a space as well as at '=', so `id = 65` stops here with 'id'.
            if (at >= line.size() || line[at] != '=') {
                return Fail(Quoted(line.substr(keyStart, at - keyStart)) + " is not key=value", number);
            }
            const std::string_view key = line.substr(keyStart, at - keyStart);
            ++at;
            std::string_view value;
            if (at < line.size() && line[at] == '"') {
                // There are no escapes: the next quote ends the value, whatever stands before it.
                // Spaces inside the quotes stay in the value, as in face="DejaVu Sans".
                const std::size_t close = line.find('"', at + 1);
                if (close == std::string_view::npos)
                    return Fail("the value of " + std::string(key) + " has no closing quote", number);
                value = line.substr(at + 1, close - at - 1);
                at = close + 1;
            } else {
                const std::size_t valueStart = at;
                while (at < line.size() && !text::IsSpace(line[at])) ++at;
                value = line.substr(valueStart, at - valueStart);
            }
            out.Pairs.emplace_back(key, value);
        }
        return true;
    }

    // The key's number; `fallback` when it is missing, unless there is none.
    bool Number(const TTagLine& line, std::string_view key, long& value, std::optional<long> fallback = std::nullopt) {
        // The fallback stands in for a missing key alone; a key whose value is not a number is an
        // error even where a fallback is given.
        const std::string_view* text = line.Find(key);
        if (!text) {
            if (fallback) {
                value = *fallback;
                return true;
            }
            return Fail(std::string(line.Tag) + " has no " + std::string(key), line.Line);
        }
        const std::optional<long> number = text::ParseInteger(*text, false);
        if (!number) return Fail(std::string(key) + "=" + Quoted(*text) + " is not a whole number", line.Line);
        value = *number;
        return true;
    }

    bool Variant() {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // pass as less than 0x20.
        if (Text_.size() >= 4 && Text_.substr(0, 3) == "BMF" && static_cast<unsigned char>(Text_[3]) < 0x20) {
            return Fail(
                "this is a binary .fnt; only the text variant is read (BMFont writes it with "
                "the file format \"Text\")");
        }
        std::string_view rest = Text_;
        if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
        const std::size_t first = rest.find_first_not_of(" \t\r\n");
        if (first != std::string_view::npos && rest[first] == '<') {
            return Fail(
                "this is an XML .fnt; only the text variant is read (BMFont writes it with "
                "the file format \"Text\")");
        }
        // Drops the byte order mark, which would otherwise become part of the first tag, so that
        // an info line at the top would not be recognised.
        if (rest.size() < Text_.size()) Text_ = rest;
        return true;
    }

    // Variant comes before the scanner is made because it may move the start of Text_. Tags
    // without a branch here, such as chars, are skipped, but their lines must still split into
    // key=value pairs.
    bool Parse() {
        if (!Variant()) return false;
        // One line at a time: what the reader holds follows the chars and pages, not the lines.
        text::TLineScanner lines(Text_);
        bool common = false;
        TTagLine line;
        for (std::string_view text; lines.Next(text);) {
            if (!Split(text, lines.Count(), line)) return false;
            if (line.Tag == "info") {
                if (const std::string_view* face = line.Find("face")) Face_ = std::string(*face);
            } else if (line.Tag == "common") {
                // base has no fallback, since every glyph's OffsetY is counted from it. It is
                // applied in Build, so the common line may also follow the chars.
                if (!Number(line, "base", Base_)) return false;
                common = true;
            } else if (line.Tag == "page") {
                if (!ParsePage(line)) return false;
            } else if (line.Tag == "char") {
                if (!ParseChar(line)) return false;
            } else if (line.Tag == "kerning") {
                ++Kernings_;
            }
        }
        if (!common) return Fail("there is no common line, which gives the baseline (base)");
        return true;
    }

    bool ParsePage(const TTagLine& line) {
        long id = 0;
        if (!Number(line, "id", id)) return false;
        const std::string_view* file = line.Find("file");
        if (!file) return Fail("page has no file", line.Line);
        if (PageFiles_.contains(id)) return Fail("page " + std::to_string(id) + " is named twice", line.Line);
        // Stored before the name is checked, because PageName in the message below looks the id up
        // in this map and would throw without it.
        PageFiles_[id] = std::string(*file);
        // A name is bytes for the system, which stops at a NUL: a name that holds one, or
        // any other control character, would open another file than the one it shows.
        const bool control = std::any_of(file->begin(), file->end(), [](char c) {
            // Compared as unsigned, so that the bytes of a UTF-8 name, all above 0x7F outside
            // ASCII, do not count as control characters.
            return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F;
        });
        if (control) return Fail(PageName(id) + ": a page's name cannot hold a control character", line.Line);
        return true;
    }

    bool ParseChar(const TTagLine& line) {
        TChar c;
        c.Line = line.Line;
        long channel = 15;
        // Only id is required. The || chain stops at the first bad number, so the error kept is
        // that of the first one in this order.
        if (!Number(line, "id", c.Id) || !Number(line, "x", c.X, 0) || !Number(line, "y", c.Y, 0) ||
            !Number(line, "width", c.Width, 0) || !Number(line, "height", c.Height, 0) ||
            !Number(line, "xoffset", c.OffsetX, 0) || !Number(line, "yoffset", c.OffsetY, 0) ||
            !Number(line, "xadvance", c.Advance, 0) || !Number(line, "page", c.Page, 0) ||
            !Number(line, "chnl", channel, 15)) {
            return false;
        }
        // The bounds check in CopyGlyphs compares only the right and bottom edges with the page,
        // and so relies on this.
        if (c.Width < 0 || c.Height < 0 || c.X < 0 || c.Y < 0) {
            return Fail("char id=" + std::to_string(c.Id) + " has a negative place or size", line.Line);
        }
        // A char without pixels, such as a space, may name any channel, as nothing is read from
        // the page for it.
        if (channel != 15 && c.Width > 0 && c.Height > 0) {
            return Fail("char id=" + std::to_string(c.Id) + " is packed in one channel (chnl=" +
                            std::to_string(channel) + "); only glyphs in all four (chnl=15) are read",
                        line.Line);
        }
        // The range is tested before the cast, so an id of -1 is left out instead of wrapping to a
        // huge character number.
        const std::optional<std::uint8_t> code =
            c.Id >= 0 && c.Id <= 0x10FFFF ? EncodeCodePageChar(static_cast<char32_t>(c.Id)) : std::nullopt;
        // The first char to claim a code keeps it, so Build fills no glyph twice. A char left out
        // here needs no page line either, as LoadPages does not see it.
        if (!code || Taken_[*code]) {
            ++LeftOut_;
            return true;
        }
        Taken_[*code] = true;
        c.Code = *code;
        Chars_.push_back(std::move(c));
        return true;
    }

    // "page 0 ('name')", the name escaped as every name from a file is shown.
    std::string PageName(long id) const {
        // The id must be in PageFiles_, since at() throws for another; LoadPages checks this
        // before it passes an id on.
        return "page " + std::to_string(id) + " ('" + PrintableFileName(PageFiles_.at(id)) + "')";
    }

    // Each page file a glyph uses, once however many page ids name it, in the order of the
    // first id that names it: its glyphs' pixels are copied out and the page let go before
    // the next one is decoded.
    bool LoadPages() {
        // The pointers stay good because Chars_ no longer grows once Parse is done.
        std::map<long, std::vector<TChar*>> used;
        for (TChar& c : Chars_) {
            // A char without pixels needs no page, so its page number is not checked.
            if (c.Width == 0 || c.Height == 0) continue;
            if (!PageFiles_.contains(c.Page)) {
                return Fail("char id=" + std::to_string(c.Id) + " is on page " + std::to_string(c.Page) +
                                ", which no page line names",
                            c.Line);
            }
            used[c.Page].push_back(&c);
        }
        std::map<std::string, long> firstId;
        std::map<long, std::vector<TChar*>> byFile;
        for (const auto& [id, chars] : used) {
            // If pages 0 and 2 both name "a.png", both ids lead to 0 and the chars of both are
            // gathered under byFile[0], so the file is loaded once. The ids come in rising order,
            // which makes the first one the lowest.
            const long first = firstId.try_emplace(PageFiles_.at(id), id).first->second;
            byFile[first].insert(byFile[first].end(), chars.begin(), chars.end());
        }
        for (const auto& [id, chars] : byFile) {
            TPageLoad load = Pages_(PageFiles_.at(id));
            // ContinuesName tells that the error text reads on from the name as one sentence, so a
            // space joins them instead of a colon.
            if (!load.Image) return Fail(PageName(id) + (load.ContinuesName ? " " : ": ") + load.Error);
            if (!CopyGlyphs(id, *load.Image, chars)) return false;
        }
        return true;
    }

    // Reads the page in two ways: `own` for its palette indices and `colours` for its colours. The
    // colours are copied even while indices are kept, because a later page may end that, and this
    // page is gone by then.
    bool CopyGlyphs(long id, const TImage& page, const std::vector<TChar*>& chars) {
        TSheetPixels own(page, std::nullopt, false, Options_.AlphaThreshold);
        TSheetPixels colours(page, std::nullopt, false, Options_.AlphaThreshold, true);
        if (!own.KeepsIndices()) {
            KeepIndices_ = false;
        } else if (!IndexedPage_) {
            // Holds the first page's palette alone, for comparing the later pages and for Build to
            // fill the font's palette from.
            IndexedPage_ = TImage{0, 0, TImageKind::Indexed, {}, page.Palette};
        } else if (IndexedPage_->Palette != page.Palette) {
            // Index 3 may be another colour in this page than in the first, so indices of the two
            // cannot be mixed. The flag does not turn back on, and Build then ignores the indices
            // already copied.
            KeepIndices_ = false;
        }
        for (TChar* c : chars) {
            // Done in long, before the casts to int below: two numbers of up to 999,999,999 add up
            // to less than 2^31, so the sums cannot overflow.
            if (c->X + c->Width > page.Width || c->Y + c->Height > page.Height) {
                return Fail("char id=" + std::to_string(c->Id) + ": its rectangle " + std::to_string(c->X) + "," +
                                std::to_string(c->Y) + " " + std::to_string(c->Width) + "x" +
                                std::to_string(c->Height) + " lies outside " + PageName(id) + ", which is " +
                                std::to_string(page.Width) + "x" + std::to_string(page.Height),
                            c->Line);
            }
            if (c->Width > 255 || c->Height > 255) continue;  // Build names the glyph
            // A row at a time, in the loops TSheetPixels makes for the page's kind.
            const auto width = static_cast<std::size_t>(c->Width);
            const auto left = static_cast<int>(c->X);
            c->ColourIds.resize(width * static_cast<std::size_t>(c->Height));
            if (KeepIndices_) c->PageIndices.resize(c->ColourIds.size());
            std::vector<std::uint32_t> ownIds(KeepIndices_ ? width : 0);
            TIndexWriter ownIndices([&](std::uint32_t index) { return own.Index(index, Colours_); });
            for (long row = 0; row < c->Height; ++row) {
                const auto y = static_cast<int>(c->Y + row);
                // Where the row starts in the glyph's pixels: row 2 of a glyph 5 wide starts at
                // 10.
                const auto at = static_cast<std::size_t>(row) * width;
                colours.Ids(y, left, left + static_cast<int>(width), c->ColourIds.data() + at);
                if (!KeepIndices_) continue;
                own.Ids(y, left, left + static_cast<int>(width), ownIds.data());
                ownIndices.Write(ownIds.data(), width, c->PageIndices.data() + at);
            }
            if (colours.Problem()) return Fail(PageName(id) + ": " + *colours.Problem());
        }
        return true;
    }

    bool Build() {
        TBmfFont& font = Result_.Font;
        // Undoes the packing of the ids, with the first component in the lowest byte: 0x030201
        // becomes {1, 2, 3}.
        TIndexWriter colours([this](std::uint32_t id) {
            return Colours_.IndexOf({static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                     static_cast<std::uint8_t>(id >> 16)});
        });
        for (TChar& c : Chars_) {
            // Every number is within +-999,999,999, so each, and yoffset less base, fits an int.
            const long offsetY = c.OffsetY - Base_;
            // yoffset counts down from the top of the line and OffsetY from the pen line, hence
            // the subtraction: yoffset=3 with base=13 gives -10, a glyph whose top is 10 rows
            // above the pen line.
            const TGlyphGeometry geometry{static_cast<int>(c.Width), static_cast<int>(c.Height),
                                          static_cast<int>(c.OffsetX), static_cast<int>(offsetY),
                                          static_cast<int>(c.Advance)};
            const std::string name = "char id=" + std::to_string(c.Id) + ": ";
            if (auto problem = GlyphFitProblem(geometry)) {
                // With OffsetY in range, the problem lies in another number and its own text will
                // do. An OffsetY out of range stands nowhere in the file, so the message below
                // shows the two numbers it came from: yoffset=200 with base=10 gives 190.
                if (offsetY >= -128 && offsetY <= 127) return Fail(name + *problem, c.Line);
                // Say which numbers of the file give it, as they stand there.
                return Fail(name + "yoffset=" + std::to_string(c.OffsetY) + " with base=" + std::to_string(Base_) +
                                " gives an OffsetY of " + std::to_string(offsetY) + ", outside BMF's -128..127",
                            c.Line);
            }
            TBmfGlyph& glyph = font.Glyphs[c.Code];
            SetGlyph(glyph, geometry);
            if (KeepIndices_) {
                // Marked before the move in the next line, which takes the indices out of the
                // char.
                for (const std::uint8_t index : c.PageIndices) Used_[index] = true;
                glyph.Pixels = std::move(c.PageIndices);
            } else {
                glyph.Pixels.resize(c.ColourIds.size());
                colours.Write(c.ColourIds.data(), c.ColourIds.size(), glyph.Pixels.data());
            }
        }
        for (std::size_t index = 0; index < kPaletteSize; ++index) Used_[index] = Used_[index] || colours.Used()[index];
        // Asked after the last glyph, so that the message can give the count for the whole font.
        if (!KeepIndices_ && Colours_.Overflowed()) return Fail(TooManyColoursReason(Colours_.Count()));
        // Without a single page loaded, as when no char has pixels, KeepIndices_ is still true but
        // there is no table to take, so the palette comes from Colours_.
        if (KeepIndices_ && IndexedPage_) {
            TSheetPixels(*IndexedPage_, std::nullopt, false, std::nullopt).FillPalette(Result_);
        } else {
            Colours_.Fill(Result_);
        }
        std::size_t missing = 0;
        // Converted first and cut afterwards: a code-page character is one byte, so the cut cannot
        // split one, as it could in UTF-8.
        Result_.Font.InfoText = ToCodePageBytes(Face_, missing).substr(0, kMaxInfoLength);
        if (LeftOut_ > 0) {
            Result_.Warnings.push_back(std::to_string(LeftOut_) + (LeftOut_ == 1 ? " char is" : " chars are") +
                                       " left out: an id the code page has no code for, or a code an "
                                       "earlier char took");
        }
        if (Kernings_ > 0) {
            Result_.Warnings.push_back(std::to_string(Kernings_) + " kerning pair" +
                                       (Kernings_ == 1 ? " is" : "s are") + " ignored: BMF has no kerning");
        }
        // Comes last because it needs the finished glyphs and palette as well as the full set of
        // used indices.
        if (auto warning = SixBitWarning(font, Used_)) Result_.Warnings.push_back(std::move(*warning));
        return true;
    }

    std::string_view Text_;
    const TPageSource& Pages_;
    const TAngelCodeOptions& Options_;
    std::string Face_;
    long Base_ = 0;
    std::map<long, std::string> PageFiles_;
    std::vector<TChar> Chars_;
    std::array<bool, kCodeCount> Taken_{};
    std::size_t LeftOut_ = 0;
    std::size_t Kernings_ = 0;
    // True until a page turns up that has no indices of its own or has another palette; final only
    // when LoadPages has returned.
    bool KeepIndices_ = true;
    std::optional<TImage> IndexedPage_;  // the colour table of the indexed pages, without pixels
    TColourTable Colours_;
    // The palette indices that the glyphs' pixels use, one flag for each palette entry.
    std::vector<bool> Used_;
    TFontRead Result_;
};

}  // namespace

// The reader holds `pages` and `options` by reference and views `text`, which is enough because it
// is gone when the call returns; the result owns its strings and pixels.
TFontRead ReadAngelCode(std::string_view text, const TPageSource& pages, const TAngelCodeOptions& options) {
    return TAngelCodeReader(text, pages, options).Run();
}

}  // namespace bmf
