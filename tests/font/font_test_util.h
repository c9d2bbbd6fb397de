// Helpers shared by the font tests: comparing whole fonts, and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "bmf/font.h"

namespace bmf::test {

// Field-by-field comparison of two fonts, naming the first field that differs.
inline ::testing::AssertionResult SameFont(const TBmfFont& a, const TBmfFont& b) {
    // Gathering the header bytes in a vector lets one comparison cover them. ExtraAdvance is
    // signed and needs the cast, because braces reject a narrowing conversion; -2 becomes 254, and
    // different values stay different.
    const std::vector<std::uint8_t> headerA = {a.ColorCount, a.HeaderByte11, a.HeaderByte5, a.HeaderByte6,
                                               a.HeaderByte7, static_cast<std::uint8_t>(a.ExtraAdvance), a.HeaderByte9};
    const std::vector<std::uint8_t> headerB = {b.ColorCount, b.HeaderByte11, b.HeaderByte5, b.HeaderByte6,
                                               b.HeaderByte7, static_cast<std::uint8_t>(b.ExtraAdvance), b.HeaderByte9};
    if (headerA != headerB) return ::testing::AssertionFailure() << "header bytes differ";
    for (int index = 0; index < kPaletteSize; ++index) {
        if (!(a.Palette[index] == b.Palette[index])) {
            return ::testing::AssertionFailure() << "palette entry " << index << " differs";
        }
    }
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& x = a.Glyphs[code];
        const TBmfGlyph& y = b.Glyphs[code];
        // Comparing the Pixels vectors also compares their lengths, so equal boxes with different
        // pixel counts count as different.
        if (x.Width != y.Width || x.Height != y.Height || x.OffsetX != y.OffsetX || x.OffsetY != y.OffsetY ||
            x.Advance != y.Advance || x.Pixels != y.Pixels) {
            return ::testing::AssertionFailure() << "glyph " << code << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// A glyph with only an offset or an advance is not empty here, even though it draws nothing.
inline bool AllGlyphsEmpty(const TBmfFont& font) {
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (glyph.Width || glyph.Height || glyph.OffsetX || glyph.OffsetY || glyph.Advance || !glyph.Pixels.empty()) {
            return false;
        }
    }
    return true;
}

// Names the cases of a parameterised test after the row's Name field.
struct TCaseName {
    // Works for any row type whose Name converts to std::string. GoogleTest needs these names to
    // be unique within a suite and made of letters, digits or underscores.
    template <typename T>
    std::string operator()(const ::testing::TestParamInfo<T>& row) const {
        return row.param.Name;
    }
};

// A fresh folder under the system's temporary directory, removed with everything in it.
class TTempDir {
public:
    TTempDir() {
        // The counter separates folders within one process and the process id separates test
        // programs running at once. The first folder of process 1234 ends in 1234-0.
        static std::atomic<unsigned> counter{0};
        Path_ = std::filesystem::temp_directory_path() /
                ("bmf-font-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by a killed run could have this name; its files
        // would show up in Names().
        std::filesystem::remove_all(Path_);
        std::filesystem::create_directories(Path_);
    }
    ~TTempDir() {
        // The calls below take an error_code because an exception leaving a destructor would end
        // the whole test program.
        std::error_code ignored;
        // Undo read-only modes a test may have set on its folders, or the removal fails.
        std::filesystem::permissions(Path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        // The iterator enters a folder only when it is incremented, so the loop body has already
        // restored that folder's access by then.
        for (auto it = std::filesystem::recursive_directory_iterator(Path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            // Changing permissions follows symbolic links, so a link to a folder elsewhere would
            // have its target's mode altered.
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(Path_, ignored);
    }
    // Two copies would share one folder, and the first to be destroyed would delete it under the
    // other.
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return Path_; }
    // Only joins the path; nothing is created on disk.
    std::string File(const std::string& name) const { return (Path_ / name).string(); }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const { return NamesIn(Path_); }

    static std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no specified order, so sorting is what lets tests compare
        // against a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path Path_;
};

inline void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators keep whitespace bytes, which formatted reading would skip. A file
    // that cannot be opened gives an empty vector, like an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace bmf::test
