// bmf-tool as a whole process, as scripts and asset pipelines run it, against the programs
// that do the same job for other bitmap-font formats: each iteration spawns the program and
// waits for it. A pair whose peer program is not installed is left out with a message.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "bmf/bdf_writer.h"
#include "bmf/bmf_writer.h"
#include "pair_reporter.h"

extern char** environ;

namespace bmf::bench {
namespace {

namespace fs = std::filesystem;

// Opens a palette PNG and writes it again as Pillow's smallest PNG at 4 bits a pixel.
inline constexpr const char* kPillowScript =
    "import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).save(sys.argv[2], optimize=True, bits=4)\n";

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

// Waits at most `timeout` for the child to exit, killing it after that; its exit status,
// or nothing when it did not exit by itself.
std::optional<int> WaitForExit(pid_t pid, std::chrono::seconds timeout, rusage& usage) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    pid_t got = 0;
    while ((got = ::wait4(pid, &status, WNOHANG, &usage)) == 0 || (got < 0 && errno == EINTR)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            std::fprintf(stderr, "a child process did not finish within %lld s and was killed\n",
                         static_cast<long long>(timeout.count()));
            return std::nullopt;
        }
        const timespec pause{0, 200'000};
        ::nanosleep(&pause, nullptr);
    }
    if (got != pid || !WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

bool ExitedWell(pid_t pid, std::chrono::seconds timeout, rusage& usage) {
    return WaitForExit(pid, timeout, usage) == 0;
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
    rusage usage{};
    return WaitForExit(pid, std::chrono::seconds(60), usage).value_or(-1);
}

// Writes the largest font (16.6 MB) from a child process, so that this process never holds
// it: a spawned program's peak resident set starts from its parent's, and the peak of a
// convert must be bmf-tool's own.
// `colours`: the indices folded into 1..colours (0 stays 0), for the sheet export, whose
// PNG depth follows the highest index.
bool WriteLargestFont(const std::string& path, int colours = 255) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        TBmfFont largest = LargestFont();
        largest.InfoText = LargestInfoText();
        if (colours < 255) {
            largest.ColorCount = static_cast<std::uint8_t>(colours + 1);
            for (TBmfGlyph& glyph : largest.Glyphs) {
                for (std::uint8_t& index : glyph.Pixels) {
                    index = index == 0 ? 0 : static_cast<std::uint8_t>(1 + (index - 1) % colours);
                }
            }
        }
        ::_exit(SaveFont(largest, path).Ok() ? 0 : 1);
    }
    rusage usage{};
    return ExitedWell(pid, std::chrono::seconds(60), usage);
}

// The most memory the program takes as a whole process (its peak resident set), in bytes,
// with its output to /dev/null; nothing when it could not start, failed, or ran past
// `timeout` (it is then killed).
std::optional<std::size_t> PeakResident(const std::vector<std::string>& args, std::chrono::seconds timeout) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return std::nullopt;
    rusage usage{};
    if (!ExitedWell(pid, timeout, usage)) return std::nullopt;
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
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
        if (!WriteLargestFont(Path("largest.bmf")) || !WriteLargestFont(Path("largest8.bmf"), 8)) return;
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
    // ImageMagick under its own names only: a plain `convert` on PATH may be another
    // program or a wrapper (Debian's ImageMagick 6 installs convert-im6.q16).
    const auto imageMagick = FindProgram({"convert-im6.q16", "convert-im6", "magick"});
    // pcf2bdf reads the PCF that bdftopcf makes of the same BDF, once, outside the timing.
    const bool havePcf = bdftopcf && Spawn({*bdftopcf, "-o", work.Path("font.pcf"), work.Path("font.bdf")}) == 0;
    // Pillow reads the sheet bmf-tool wrote once, outside the timing.
    // Debian's Python first, where Debian's Pillow is; another python3 on PATH may lack it.
    const auto python = ::access("/usr/bin/python3", X_OK) == 0 ? std::optional<std::string>("/usr/bin/python3")
                                                                : FindProgram({"python3"});
    const bool havePillowSheet =
        python && Spawn({BMF_TOOL, "convert", work.Path("largest8.bmf"), work.Path("pillow-in.png")}) == 0 &&
        Spawn({*python, "-c", "import PIL"}) == 0;
    using TArgs = std::optional<std::vector<std::string>>;
    return {
        {"BM_ToolVersion", "BM_SpawnBaseline", 1.5,
         [](const std::string& tool) {
             return std::vector<std::string>{tool, "--version"};
         },
         [baselineProgram]() -> TArgs { return std::vector<std::string>{baselineProgram}; }, ""},
        {"BM_ToolConvertLargest", "BM_CpLargest", 2.5,
         [&work](const std::string& tool) {
             return std::vector<std::string>{tool, "convert", work.Path("largest.bmf"), work.Path("largest-out.bmf")};
         },
         [&work]() -> TArgs {
             const auto cp = FindProgram({"cp"});
             if (!cp) return std::nullopt;
             return std::vector<std::string>{*cp, work.Path("largest.bmf"), work.Path("largest-copy.bmf")};
         },
         "cp is not on PATH"},
        // The sheet of the largest font in 8 colours (4080 x 4080, 4 bits a pixel) against
        // Pillow's optimising encoder writing the same indices at the same depth.
        {"BM_ToolExportSheet", "BM_PillowSheet", 1.0,
         [&work](const std::string& tool) {
             return std::vector<std::string>{tool, "convert", work.Path("largest8.bmf"), work.Path("sheet.png")};
         },
         [&work, python, havePillowSheet]() -> TArgs {
             if (!python || !havePillowSheet) return std::nullopt;
             return std::vector<std::string>{*python, "-c", kPillowScript, work.Path("pillow-in.png"),
                                             work.Path("pillow.png")};
         },
         "Pillow is not installed (Debian package python3-pil)"},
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
    // The peak of a BMF-to-BMF convert of the largest font against the file's size (goal:
    // at most 2), and of info on the same file for comparison.
    std::error_code error;
    const auto largestSize = static_cast<double>(fs::file_size(work.Path("largest.bmf"), error));
    for (const char* command : {"convert", "info"}) {
        std::vector<std::string> args{BMF_TOOL, command, work.Path("largest.bmf")};
        if (std::string(command) == "convert") args.push_back(work.Path("largest-peak.bmf"));
        const auto peak = error ? std::nullopt : PeakResident(args, std::chrono::seconds(60));
        if (peak) {
            std::printf("peak memory of %s on the largest font: %.1f MB, %.2fx the file%s\n", command,
                        static_cast<double>(*peak) / 1e6, static_cast<double>(*peak) / largestSize,
                        std::string(command) == "convert" ? " (goal <= 2)" : "");
        }
    }
    const int status = RunWithPairs(argc, argv, pairs);
    // The sheet's bytes against Pillow's on the same indices (goal: at most 1.15).
    const auto sheetSize = fs::file_size(work.Path("sheet.png"), error);
    const auto pillowSize = error ? 0 : fs::file_size(work.Path("pillow.png"), error);
    if (!error && pillowSize > 0) {
        std::printf("sheet of the largest font in 8 colours: %ju bytes, %.3fx Pillow's %ju (goal <= 1.15)\n",
                    static_cast<std::uintmax_t>(sheetSize),
                    static_cast<double>(sheetSize) / static_cast<double>(pillowSize),
                    static_cast<std::uintmax_t>(pillowSize));
    }
    return status;
}
