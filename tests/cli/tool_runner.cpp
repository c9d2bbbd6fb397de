/*
 * Runs the tool under test in two ways and reduces both to a TToolRun. Run calls RunTool inside
 * the test's own process, with string streams for output and a scoped change of working folder.
 * The other public methods fill a TLaunch and go through Start, which spawns the built program
 * with its streams sent to files or a pipe, drains the pipe, waits for the child within a time
 * limit and then reads the files back. The working folder belongs to the whole process, so nothing
 * that resolves relative paths may run beside Run.
 */
#include "tool_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "bmf/cli/command_line.h"
#include "support/bounded_wait.h"
#include "support/file_bytes.h"

extern char** environ;

namespace bmf::test {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Makes `folder` the working folder until it goes out of scope.
class TWorkingFolder {
public:
    // The old folder is kept as an open descriptor, so the way back does not depend on its path.
    // When entering fails, the constructor closes it itself, because no destructor runs for an
    // object whose constructor threw.
    explicit TWorkingFolder(const std::filesystem::path& folder) : Previous_(::open(".", O_RDONLY | O_DIRECTORY)) {
        if (Previous_ >= 0 && ::chdir(folder.c_str()) == 0) return;
        if (Previous_ >= 0) ::close(Previous_);
        throw std::runtime_error("cannot enter " + folder.string());
    }
    ~TWorkingFolder() {
        // A destructor cannot report this by throwing, and later tests would read and write in the
        // wrong folder, so the process ends here.
        if (::fchdir(Previous_) != 0) std::abort();
        ::close(Previous_);
    }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

private:
    int Previous_;
};

}  // namespace

void PrintTo(const TToolRun& run, std::ostream* out) {
    *out << "exit " << run.ExitCode << ", out \"" << run.Out << "\", err \"" << run.Err << "\"";
}

TToolRun TToolDir::Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = {"bmf-tool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    TToolRun run;
    {
        const TWorkingFolder inFolder(Path());
        run.ExitCode = RunTool(argv, out, err);
    }
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

TToolRun TToolDir::RunExecutable(const std::vector<std::string>& arguments, TStdout out,
                                 const TWhileRunning& whileRunning) const {
    return Start(arguments, {out, whileRunning, nullptr, {}});
}

TToolRun TToolDir::RunExecutableWithInput(const std::vector<std::uint8_t>& input,
                                          const std::vector<std::string>& arguments) const {
    return Start(arguments, {TStdout::Captured, {}, &input, {}});
}

TToolRun TToolDir::RunExecutableUnder(const std::string& limit, const std::vector<std::string>& arguments) const {
    return Start(arguments, {TStdout::Captured, {}, nullptr, limit});
}

TToolRun TToolDir::Start(const std::vector<std::string>& arguments, const TLaunch& launch) const {
    const TStdout out = launch.Out;
    const std::vector<std::uint8_t>* input = launch.Input;
    // The streams are files in a folder of their own, so that they stay out of Snapshot().
    const TTempDir streams;
    const std::string outPath = streams.File("stdout");
    const std::string errPath = streams.File("stderr");
    const std::string inPath = streams.File("stdin");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input != nullptr) {
        streams.Write("stdin", *input);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
    }
    int pipeFds[2] = {-1, -1};
    if (out == TStdout::Streamed) {
        // O_CLOEXEC keeps the two original ends out of the program; the copy that dup2 puts on its
        // standard output does not inherit the flag. The program therefore holds no reading end of
        // its own.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    } else if (out == TStdout::Closed) {
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out == TStdout::Full ? "/dev/full" : outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added, so the program changes folder only after its
    // streams are open. BMF_TOOL_PATH is looked up after the move.
    posix_spawn_file_actions_addchdir_np(&actions, Path().c_str());

    std::vector<std::string> all = {BMF_TOOL_PATH};
    // The shell takes the first word after the script as $0 and the rest as "$@", so the arguments
    // are never parsed as shell text. exec keeps the process id, so the status waited for is the
    // program's own.
    if (!launch.Limit.empty()) all = {"/bin/sh", "-c", launch.Limit + " && exec \"$0\" \"$@\"", BMF_TOOL_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must not change until the spawn is
    // done.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " BMF_TOOL_PATH);
    std::string streamed;
    // The test's copy of the writing end is closed first; while it stayed open, read would never
    // report the end of the output.
    if (out == TStdout::Streamed) {
        ::close(pipeFds[1]);
        if (launch.WhileRunning) streamed = launch.WhileRunning(pipeFds[0]);
        char block[4096];
        // Fixed once before the loop, so a program that keeps printing a little cannot push the
        // limit back.
        const auto deadline = std::chrono::steady_clock::now() + kChildTimeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (!ReadableWithin(pipeFds[0], left)) break;  // the wait below gives up too
            const ssize_t got = ::read(pipeFds[0], block, sizeof block);
            if (got == 0 || (got < 0 && errno != EINTR)) break;
            if (got > 0) streamed.append(block, static_cast<std::size_t>(got));
        }
        ::close(pipeFds[0]);
    }
    const std::optional<int> waited = WaitChildWithin(pid, kChildTimeout);
    if (!waited) throw std::runtime_error("bmf-tool did not finish within two minutes, and was killed");
    const int status = *waited;
    TToolRun run;
    // A program ended by a signal gets the number a shell would give it: signal 9 becomes 137.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Out = out == TStdout::Streamed ? streamed : ReadText(outPath);
    run.Err = ReadText(errPath);
    return run;
}

}  // namespace bmf::test
