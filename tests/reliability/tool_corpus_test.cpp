// bmf-tool survives the fuzz corpus: every command on every seed file and every file in
// tests/corrupt either succeeds or says in one "bmf-tool: ..." line what is wrong.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bmf/cli/commands.h"
#include "bmf/cli/convert_command.h"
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
            // A drawing too large for a picture is a usage error: the remedy is --size.
            EXPECT_TRUE(status == kExitFailure || status == kExitUsage) << status;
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
            return RunInfo({file, json}, out, err);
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

TEST_F(ToolCorpus, RenderAtScales1And32) {
    OnEveryFile([](const std::string& file, std::ostream& out, std::ostream& err) {
        TRenderOptions small{file, Output("small.png").string(), std::nullopt, 1, std::nullopt};
        TRenderOptions large{file, Output("large.png").string(), std::nullopt, 32, TImageSize{64, 48}};
        const int status = RunRender(small, out, err);
        return status != kExitOk ? status : RunRender(large, out, err);
    });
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
            EXPECT_EQ(RunConvert(back, out, warnings), kExitOk)
                << name << ": " << warnings.str();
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
