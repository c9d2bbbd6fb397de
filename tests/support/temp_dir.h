// A temporary folder per test, and what a test asks of a folder: its names and contents.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/file_bytes.h"

namespace bmf::test {

// The names in a folder, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every entry below a folder (its path relative to the folder -> a regular file's bytes,
// nothing for anything else), to show that a failed step wrote nothing.
inline std::map<std::string, std::vector<std::uint8_t>> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        entries[entry.path().lexically_relative(folder).string()] =
            entry.is_regular_file() ? ReadFileBytes(entry.path()) : std::vector<std::uint8_t>{};
    }
    return entries;
}

// A fresh folder under the system's temporary directory, removed with everything in it.
class TTempDir {
public:
    TTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bmf-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        Path_ = pattern;
    }
    ~TTempDir() {
        std::error_code ignored;
        // Undo read-only modes a test may have set on its folders, or the removal fails.
        std::filesystem::permissions(Path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        for (auto it = std::filesystem::recursive_directory_iterator(Path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(Path_, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return Path_; }
    std::filesystem::path operator/(const std::string& name) const { return Path_ / name; }
    std::string File(const std::string& name) const { return (Path_ / name).string(); }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        WriteFileBytes(Path_ / name, bytes);
    }
    std::vector<std::uint8_t> Read(const std::string& name) const { return ReadFileBytes(Path_ / name); }

    std::vector<std::string> Names() const { return NamesIn(Path_); }
    std::map<std::string, std::vector<std::uint8_t>> Snapshot() const { return test::Snapshot(Path_); }

private:
    std::filesystem::path Path_;
};

}  // namespace bmf::test
