// bmf-tool survives the fuzz corpus: every command on every seed file and every file in
// tests/corrupt either succeeds or says in one "bmf-tool: ..." line what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bmf/cli/commands.h"
#include "bmf/cli/tool_output.h"
#include "seed_corpus.h"
#include "support/temp_dir.h"

namespace bmf {
namespace {

namespace fs = std::filesystem;

class ToolCorpus : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder_ = std::make_unique<test::TTempDir>();
        for (const TSeed& seed : FontSeeds()) {
            Folder_->Write(seed.Name, seed.Bytes);
            Files_.push_back(*Folder_ / seed.Name);
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(BMF_CORRUPT_DIR)) {
            if (entry.path().filename() != "README.md") Files_.push_back(entry.path());
        }
    }
    static void TearDownTestSuite() { Folder_.reset(); }

    // Runs a command on every file; `run` gets the file and the two streams.
    template <typename TRun>
    void OnEveryFile(TRun run) {
        for (const fs::path& file : Files_) {
            SCOPED_TRACE(file.filename().string());
            std::ostringstream out;
            std::ostringstream err;
            const int status = run(file.string(), out, err);
            if (status == kExitOk) continue;
            EXPECT_EQ(status, kExitFailure);
            const std::string message = err.str();
            EXPECT_EQ(message.rfind("bmf-tool: ", 0), 0u) << message;
            EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        }
    }

    static fs::path Output(const char* name) { return *Folder_ / name; }

    static inline std::unique_ptr<test::TTempDir> Folder_;
    static inline std::vector<fs::path> Files_;
};

TEST_F(ToolCorpus, Info) {
    for (bool json : {false, true}) {
        OnEveryFile([json](const std::string& file, std::ostream& out, std::ostream& err) {
            TInfoOptions options;
            options.FontPaths = {file};
            options.Json = json;
            return RunInfo(options, out, err);
        });
    }
}

// check fails for any finding, and says so on standard output: one line per file.
TEST_F(ToolCorpus, Check) {
    OnEveryFile([](const std::string& file, std::ostream& out, std::ostream& err) {
        std::ostringstream lines;
        RunCheck({{file}}, lines, err);
        const std::string findings = lines.str();
        EXPECT_EQ(findings.rfind(file + ": ", 0), 0u) << findings;
        EXPECT_EQ(std::count(findings.begin(), findings.end(), '\n'), 1) << findings;
        out << findings;
        return kExitOk;
    });
}

TRenderOptions Render(const std::string& file, const fs::path& output, std::uint8_t scale) {
    TRenderOptions options;
    options.FontPaths = {file};
    options.OutputPath = output.string();
    options.Scale = scale;
    return options;
}

TEST_F(ToolCorpus, RenderAtScales1And32AndAsTheWindow) {
    OnEveryFile([](const std::string& file, std::ostream& out, std::ostream& err) {
        TRenderOptions small = Render(file, Output("small.png"), 1);
        TRenderOptions large = Render(file, Output("large.png"), 32);
        large.Size = TImageSize{64, 48};
        TRenderOptions window = Render(file, Output("window.png"), 1);
        window.Window = true;
        for (const TRenderOptions* options : {&small, &large, &window}) {
            if (const int status = RunRender(*options, out, err); status != kExitOk) return status;
        }
        return kExitOk;
    });
}

// Every file's chart drawn in process as the command draws it. Encoding and writing the
// picture depend on its size alone, not on the font, so they run for the largest chart
// only: they cost most of the time and check nothing more on the others.
TEST_F(ToolCorpus, ChartOfAllCodes) {
    TChartOptions options;
    options.All = true;
    std::string largest;
    std::size_t largestPixels = 0;
    OnEveryFile([&](const std::string& file, std::ostream&, std::ostream& err) {
        const std::optional<TIndexedCanvas> chart = ChartOfFile(options, file, TMessages(err, "chart"));
        if (!chart) return kExitFailure;
        const std::size_t pixels = chart->Picture().Pixels.size();
        if (pixels > largestPixels) std::tie(largest, largestPixels) = std::tie(file, pixels);
        return kExitOk;
    });
    ASSERT_FALSE(largest.empty());
    options.FontPaths = {largest};
    options.OutputPath = Output("chart.png").string();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunChart(options, out, err), kExitOk) << err.str();
}

// Into every format and back: damaged fonts are converted with warnings, or refused in one line.
TEST_F(ToolCorpus, ConvertToEveryFormatAndBack) {
    OnEveryFile([](const std::string& file, std::ostream& out, std::ostream& err) {
        for (const char* name : {"out.txt", "out.bdf", "out.fnt"}) {
            TConvertOptions options;
            options.InputPath = file;
            options.OutputPath = Output(name).string();
            const int status = RunConvert(options, out, err);
            if (status != kExitOk) return status;
        }
        std::ostringstream warnings;
        for (const char* name : {"out.txt", "out.bdf"}) {
            TConvertOptions back;
            back.InputPath = Output(name).string();
            back.OutputPath = Output("back.bmf").string();
            EXPECT_EQ(RunConvert(back, out, warnings), kExitOk) << name << ": " << warnings.str();
        }
        return kExitOk;
    });
}

TEST_F(ToolCorpus, SetInfo) {
    OnEveryFile([](const std::string& file, std::ostream& out, std::ostream& err) {
        return RunSetInfo({file, "new text", Output("saved.bmf").string()}, out, err);
    });
}

}  // namespace
}  // namespace bmf
