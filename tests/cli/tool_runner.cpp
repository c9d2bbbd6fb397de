#include "tool_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace bmf::test {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TTempDir::TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bmf-cli-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // The tool runs in Root_/work, so that the files catching its output stay out of Snapshot().
    Root_ = pattern;
    Path_ = Root_ / "work";
    std::filesystem::create_directory(Path_);
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(Root_, ignored);
}

void TTempDir::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(Path_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> TTempDir::Read(const std::string& name) const {
    const std::string text = ReadText(Path_ / name);
    return {text.begin(), text.end()};
}

std::map<std::string, std::vector<std::uint8_t>> TTempDir::Snapshot() const {
    std::map<std::string, std::vector<std::uint8_t>> entries;
    for (const auto& entry : std::filesystem::directory_iterator(Path_)) {
        const std::string name = entry.path().filename().string();
        entries[name] = entry.is_regular_file() ? Read(name) : std::vector<std::uint8_t>{};
    }
    return entries;
}

TToolRun TTempDir::Run(const std::vector<std::string>& arguments) const {
    const std::string outPath = (Root_ / "stdout").string();
    const std::string errPath = (Root_ / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, Path_.c_str());

    std::vector<std::string> all = {BMF_TOOL_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    TToolRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, BMF_TOOL_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " BMF_TOOL_PATH);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Out = ReadText(outPath);
    run.Err = ReadText(errPath);
    return run;
}

}  // namespace bmf::test
