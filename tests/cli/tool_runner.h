// Runs the built bmf-tool in a folder of its own and collects what it printed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bmf::test {

struct TToolRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return Path_; }
    std::filesystem::path operator/(const std::string& name) const { return Path_ / name; }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> Read(const std::string& name) const;
    // Every entry (name -> contents), to show that a failed command wrote nothing.
    std::map<std::string, std::vector<std::uint8_t>> Snapshot() const;

    // Runs bmf-tool with `arguments` in this folder; its output goes to files outside it.
    TToolRun Run(const std::vector<std::string>& arguments) const;

private:
    std::filesystem::path Root_;
    std::filesystem::path Path_;  // the folder the tool runs in
};

}  // namespace bmf::test
