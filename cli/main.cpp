// bmf-tool: the font core and the renderer on the command line, on the C++ library, zlib,
// libspng and FreeType alone, so it runs on machines without a display or a toolkit.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "bmf/cli/command_line.h"
#include "bmf/cli/descriptor_stream.h"
#include "bmf/cli/tool_output.h"
#include "bmf/error_text.h"
#include "bmf/safe_replace.h"

namespace {

// A save interrupted by Ctrl+C, a kill or a closed terminal leaves no temporary file.
extern "C" void RemoveTemporariesAndEnd(int signal) {
    bmf::RemovePendingTemporaries();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A standard descriptor the caller closed (`bmf-tool info F >&-`) would be taken by the
// next file opened, and output meant for the terminal would go into it. Hold each closed
// one with a read-only /dev/null: reads see the end, writes fail with EBADF, which is
// then reported as the write error it is.
void HoldClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

void InstallSignalHandlers() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RemoveTemporariesAndEnd);
    // Past a file size limit (ulimit -f) a write then fails with EFBIG, "File too large",
    // which the command reports, instead of the signal ending the process mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char* argv[]) {
    HoldClosedStandardDescriptors();
    InstallSignalHandlers();
    bmf::TDescriptorBuffer outBuffer(1);
    std::ostream out(&outBuffer);
    // argv's own bytes: a file name need not be valid UTF-8.
    const std::vector<std::string> arguments(argv, argv + argc);
    const int status = bmf::RunTool(arguments, out, std::cerr);
    if (!outBuffer.Finish()) {
        // As GNU tools say it.
        std::cerr << bmf::kToolName << ": write error: " << bmf::ErrnoText(outBuffer.Errno()) << '\n';
        return status == 0 ? 1 : status;
    }
    return status;
}
