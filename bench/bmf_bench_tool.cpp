// bmf-tool as a whole process, as scripts and asset pipelines run it, against the programs
// that do the same job for other bitmap-font formats: each iteration spawns the program and
// waits for it. A pair whose peer program is not installed is left out with a message.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bmf/bdf_writer.h"
#include "bmf/bmf_writer.h"
#include "pair_reporter.h"

extern char** environ;

namespace bmf::bench {
namespace {

namespace fs = std::filesystem;

// The text of the previews: 25 characters, as a game's caption.
inline constexpr const char* kPreviewText = "The quick brown fox jumps";
inline constexpr int kPreviewScale = 8;

// A terminal-like font of 200 glyphs (codes 32 to 231), each 10 x 20 with one ink colour,
// standing 16 pixels above the pen line, so that the BDF and PCF forms hold all of it.
TBmfFont ToolFont() {
    TBmfFont font;
    font.ColorCount = 2;
    font.Palette[1] = {255, 255, 255};
    font.InfoText = "Bench font";
    for (int code = 32; code < 232; ++code) {
        TBmfGlyph& glyph = font.Glyphs[code];
        glyph.Resize(10, 20);
        glyph.OffsetY = -16;
        glyph.Advance = 10;
        for (int y = 2; y < 18; ++y) {
            for (int x = 1; x < 9; ++x) {
                if ((x * 3 + y * 5 + code) % 7 < 3) glyph.SetPixel(x, y, 1);
            }
        }
    }
    return font;
}

// The absolute path of the first of `names` found on PATH, or nothing.
std::optional<std::string> FindProgram(std::initializer_list<const char*> names) {
    const char* path = std::getenv("PATH");
    for (const char* name : names) {
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        std::size_t start = 0;
        while (start <= folders.size()) {
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
            if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
            start = end + 1;
        }
    }
    return std::nullopt;
}

// Runs the program with `args` (args[0] its path), its output to /dev/null, and waits for
// it. Returns its exit status, or -1 when it could not start or did not exit.
int Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    // A program that hangs is killed after a minute, so a broken peer cannot stall the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(pid, &status, WNOHANG)) == 0 || (got < 0 && errno == EINTR)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            std::fprintf(stderr, "%s did not finish within 60 s and was killed\n", argv[0]);
            return -1;
        }
        const timespec pause{0, 200'000};
        ::nanosleep(&pause, nullptr);
    }
    if (got != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Where the files go: TMPDIR when it is set, else /dev/shm. In memory, the figures are the
// programs' own work; on a disk, each bmf-tool convert adds the flush that keeps a file it
// replaces whole through a power cut (fsync), which the peer programs do not do.
fs::path WorkParent() {
    std::error_code error;
    if (std::getenv("TMPDIR") == nullptr && fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return fs::temp_directory_path(error);
}

// The font in its three forms, written once for the run into a folder that is removed at
// the end; the outputs go there too.
class TWorkFolder {
public:
    TWorkFolder() {
        std::string pattern = (WorkParent() / "bmf_bench_tool_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        Folder_ = pattern;
        std::printf("work folder: %s\n", Folder_.c_str());
        const TBmfFont font = ToolFont();
        if (!SaveFont(font, Path("font.bmf")).Ok()) return;
        std::ofstream(Path("font.bdf"), std::ios::binary) << WriteBdf(font, "font").Text;
        std::error_code error;
        Ready_ = fs::file_size(Path("font.bdf"), error) > 0;
    }
    ~TWorkFolder() {
        std::error_code error;
        if (!Folder_.empty()) fs::remove_all(Folder_, error);
    }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    bool Ready() const { return Ready_; }
    std::string Path(const char* name) const { return (Folder_ / name).string(); }

private:
    fs::path Folder_;
    bool Ready_ = false;
};

const TWorkFolder* gWork = nullptr;

// The BDF's PIXEL_SIZE: the size at which FreeType (and so ImageMagick) finds its strike.
std::string PixelSize(const std::string& bdfPath) {
    std::ifstream in(bdfPath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PIXEL_SIZE ", 0) == 0) return line.substr(11);
    }
    return "20";
}

// Spawns the command made by `args` once per iteration; a failure stops the benchmark.
void RunProcess(benchmark::State& state, const std::vector<std::string>& args) {
    if (gWork == nullptr || !gWork->Ready()) {
        state.SkipWithError("the fonts could not be written");
        return;
    }
    for (auto _ : state) {
        if (Spawn(args) != 0) {
            state.SkipWithError((args[0] + " failed").c_str());
            break;
        }
    }
}

// One job against its peer: both benchmarks are registered only when the peer is found.
struct TToolPair {
    const char* Measured;
    const char* Baseline;
    double Goal;
    std::function<std::vector<std::string>(const std::string& tool)> MeasuredArgs;
    std::function<std::optional<std::vector<std::string>>()> BaselineArgs;  // nothing: peer missing
    const char* Missing;                                                    // what to say when the peer is missing
};

std::vector<TToolPair> ToolPairs(const std::string& baselineProgram) {
    const TWorkFolder& work = *gWork;
    const auto bdftopcf = FindProgram({"bdftopcf"});
    const auto pcf2bdf = FindProgram({"pcf2bdf"});
    // ImageMagick 6 under its own name first: a plain `convert` on PATH may be a wrapper.
    const auto imageMagick = FindProgram({"convert-im6.q16", "convert-im6", "magick", "convert"});
    // pcf2bdf reads the PCF that bdftopcf makes of the same BDF, once, outside the timing.
    const bool havePcf = bdftopcf && Spawn({*bdftopcf, "-o", work.Path("font.pcf"), work.Path("font.bdf")}) == 0;
    using TArgs = std::optional<std::vector<std::string>>;
    return {
        {"BM_ToolVersion", "BM_SpawnBaseline", 1.5,
         [](const std::string& tool) {
             return std::vector<std::string>{tool, "--version"};
         },
         [baselineProgram]() -> TArgs { return std::vector<std::string>{baselineProgram}; }, ""},
        {"BM_ToolConvertBdf", "BM_BdftopcfBaseline", 1.5,
         [&work](const std::string& tool) {
             return std::vector<std::string>{tool, "convert", work.Path("font.bdf"), work.Path("out.bmf")};
         },
         [&work, bdftopcf]() -> TArgs {
             if (!bdftopcf) return std::nullopt;
             return std::vector<std::string>{*bdftopcf, "-o", work.Path("out.pcf"), work.Path("font.bdf")};
         },
         "bdftopcf is not installed (Debian package xfonts-utils)"},
        {"BM_ToolConvertToBdf", "BM_Pcf2bdfBaseline", 1.0,
         [&work](const std::string& tool) {
             return std::vector<std::string>{tool, "convert", work.Path("font.bmf"), work.Path("out.bdf")};
         },
         [&work, pcf2bdf, havePcf]() -> TArgs {
             if (!pcf2bdf || !havePcf) return std::nullopt;
             return std::vector<std::string>{*pcf2bdf, "-o", work.Path("out-pcf.bdf"), work.Path("font.pcf")};
         },
         "pcf2bdf, or bdftopcf for its PCF, is not installed (Debian packages pcf2bdf, xfonts-utils)"},
        {"BM_ToolRenderPreview", "BM_ImageMagickLabel", 0.25,
         [&work](const std::string& tool) {
             return std::vector<std::string>{tool,
                                             "render",
                                             work.Path("font.bmf"),
                                             "-o",
                                             work.Path("out.png"),
                                             "--scale",
                                             std::to_string(kPreviewScale),
                                             "--text",
                                             kPreviewText};
         },
         [&work, imageMagick]() -> TArgs {
             if (!imageMagick) return std::nullopt;
             // The same font from its BDF at its own size, the same text, every pixel made a
             // square of the same scale.
             return std::vector<std::string>{*imageMagick,
                                             "-font",
                                             work.Path("font.bdf"),
                                             "-pointsize",
                                             PixelSize(work.Path("font.bdf")),
                                             std::string("label:") + kPreviewText,
                                             "-scale",
                                             std::to_string(kPreviewScale * 100) + "%",
                                             work.Path("label.png")};
         },
         "ImageMagick is not installed (Debian package imagemagick)"},
    };
}

}  // namespace
}  // namespace bmf::bench

int main(int argc, char** argv) {
    using namespace bmf::bench;
    const TWorkFolder work;
    gWork = &work;
    std::vector<TBenchPair> pairs;
    for (const TToolPair& pair : ToolPairs(BMF_SPAWN_BASELINE)) {
        const auto baseline = pair.BaselineArgs();
        if (!baseline) {
            std::printf("skipped %s and %s: %s\n", pair.Measured, pair.Baseline, pair.Missing);
            continue;
        }
        const std::vector<std::string> measured = pair.MeasuredArgs(BMF_TOOL);
        benchmark::RegisterBenchmark(pair.Measured,
                                     [measured](benchmark::State& state) { RunProcess(state, measured); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(pair.Baseline,
                                     [args = *baseline](benchmark::State& state) { RunProcess(state, args); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        pairs.push_back({pair.Measured, pair.Baseline, pair.Goal});
    }
    std::fflush(stdout);
    return RunWithPairs(argc, argv, pairs);
}
