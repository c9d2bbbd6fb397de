// Runs bmf-tool in a temporary folder of its own and collects what it printed: in process
// through RunTool, which is quick and what the case tables use, or as the built executable,
// for what only the real process shows (its exit status, argv's bytes, its standard streams).
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace bmf::test {

struct TToolRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
    friend bool operator==(const TToolRun&, const TToolRun&) = default;
};

void PrintTo(const TToolRun& run, std::ostream* out);

// Where the executable's standard output goes: captured into TToolRun::Out, a device that
// is always full, or nowhere (the descriptor closed). Streamed is captured too, through a
// pipe that the test reads while the program runs.
enum class TStdout { Captured, Full, Closed, Streamed };

// With TStdout::Streamed: called while the program runs with the pipe's reading end;
// returns what it read, which starts TToolRun::Out.
using TWhileRunning = std::function<std::string(int stdoutFd)>;

class TToolDir : public TTempDir {
public:
    // Runs `arguments` (the ones after the program's name) with this folder as the working
    // folder; both give the same TToolRun for the same arguments.
    TToolRun Run(const std::vector<std::string>& arguments) const;
    TToolRun RunExecutable(const std::vector<std::string>& arguments, TStdout out = TStdout::Captured,
                           const TWhileRunning& whileRunning = {}) const;
    // As RunExecutable, with `input` on standard input (otherwise it is the test's own).
    TToolRun RunExecutableWithInput(const std::vector<std::uint8_t>& input,
                                    const std::vector<std::string>& arguments) const;
    // As RunExecutable, under a shell's limit such as "ulimit -v 150000" that holds for the
    // program alone, not for the test that starts it.
    TToolRun RunExecutableUnder(const std::string& limit, const std::vector<std::string>& arguments) const;

private:
    struct TLaunch {
        TStdout Out = TStdout::Captured;
        TWhileRunning WhileRunning;
        const std::vector<std::uint8_t>* Input = nullptr;
        std::string Limit;  // a shell command run before the program, in the shell that becomes it
    };
    TToolRun Start(const std::vector<std::string>& arguments, const TLaunch& launch) const;
};

}  // namespace bmf::test
