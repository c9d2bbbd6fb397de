// convert and the files an input names: a .fnt's pages that are not regular files, that lie
// outside its folder or whose names hold control characters; many pages against one limit;
// outputs that would replace a file the read opened; and an input on standard input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "bmf/png_encoder.h"
#include "fixtures.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/sheet_art.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The smallest font text with one page and one 1x1 glyph, for 'A'. The page name goes between the
// quotes as it is, without escaping.
std::vector<std::uint8_t> Fnt(const std::string& page) {
    return Bytes("common base=2\npage id=0 file=\"" + page + "\"\nchar id=65 width=1 height=1\n");
}

std::vector<std::uint8_t> PagePng() { return EncodePng(RgbaArt({"#."})).Bytes; }

// Opens the FIFO's other end after a while: a convert that blocks on it then ends, and the
// test fails with a message instead of waiting for ever.
class TFifoWatchdog {
public:
    explicit TFifoWatchdog(std::string fifo)
        : Thread_([this, fifo = std::move(fifo)] {
              std::unique_lock lock(Mutex_);
              // The predicate makes this safe against spurious wakeups and against a finish
              // signalled before the wait began. It returns true once Finished_ is set, and false
              // only if 10 seconds pass without that.
              if (Done_.wait_for(lock, std::chrono::seconds(10), [this] { return Finished_; })) return;
              ADD_FAILURE() << "convert still waits on the FIFO after 10 s";
              // A reader blocked in open() on a FIFO is released when a writer opens it, and the
              // close below then gives it end of file. O_NONBLOCK makes the open fail at once when
              // there is no reader, so the watchdog cannot hang itself.
              const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~TFifoWatchdog() {
        {
            // The lock is held only while the flag is set. Keeping it during the join would
            // deadlock, as the thread needs the mutex to return from its wait. Without the join,
            // destroying a running std::thread would end the program.
            std::lock_guard lock(Mutex_);
            Finished_ = true;
        }
        Done_.notify_one();
        Thread_.join();
    }

private:
    std::mutex Mutex_;
    std::condition_variable Done_;
    bool Finished_ = false;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the mutex, the condition and the flag above.
    std::thread Thread_;
};

TEST(FntPages, AFifoPageIsRefusedAtOnce) {
    TToolDir dir;
    dir.Write("F.fnt", Fnt("fifo"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    TToolRun run;
    {
        // Started before the tool and destroyed at the end of this block, so it covers just the
        // run. The result is declared outside to outlive it.
        TFifoWatchdog watchdog(dir.File("fifo"));
        run = dir.RunExecutable({"convert", "F.fnt", "out.bmf"});
    }
    EXPECT_EQ(run, (TToolRun{1, "", "bmf-tool: F.fnt: page 0 ('fifo'): not a regular file (a FIFO)\n"}));
}

struct TPageCase {
    const char* Name;
    std::string Page;  // as F.fnt, in the folder "fnt", names it
    std::string Err;   // empty: read
    // Rows may stop after Err; they then run without extra options.
    std::vector<std::string> Extra = {};
};

void PrintTo(const TPageCase& row, std::ostream* out) { *out << row.Name; }

// The same private.png is refused by default and read with --pages-anywhere, so only its place
// decides. The device also gets that option: otherwise its path would be refused as outside the
// folder before its file type mattered. A link counts by where it leads, not by where it lies.
const TPageCase kPageCases[] = {
    {"Beside", "page.png", ""},
    {"InASubfolder", "sub/../page.png", ""},
    {"LinkThatStaysInside", "inside.png", ""},
    {"UpAndOut", "../secret/private.png",
     "bmf-tool: fnt/F.fnt: page 0 ('../secret/private.png') is outside the folder of fnt/F.fnt\n"},
    {"LinkThatLeaves", "leaves.png", "bmf-tool: fnt/F.fnt: page 0 ('leaves.png') is outside the folder of fnt/F.fnt\n"},
    {"UpAndOutWhenAllowed", "../secret/private.png", "", {"--pages-anywhere"}},
    {"AFolder", "sub", "bmf-tool: fnt/F.fnt: page 0 ('sub'): cannot read: is a directory\n"},
    {"ADevice",
     "/dev/zero",
     "bmf-tool: fnt/F.fnt: page 0 ('/dev/zero'): not a regular file (a character device)\n",
     {"--pages-anywhere"}},
};

class FntPage : public testing::TestWithParam<TPageCase> {};

TEST_P(FntPage, IsReadOnlyWhereItMayBe) {
    TToolDir dir;
    // "sub" has to exist for two rows: "sub/../page.png" only resolves through a real folder, and
    // one row names the folder itself as a page.
    std::filesystem::create_directories(dir / "fnt" / "sub");
    std::filesystem::create_directories(dir / "secret");
    dir.Write("fnt/page.png", PagePng());
    // A valid picture, so that a refusal can only come from its location.
    dir.Write("secret/private.png", PagePng());
    std::filesystem::create_symlink("page.png", dir / "fnt" / "inside.png");
    // Link targets are relative to the link's own folder: from fnt, this one leads up and into
    // secret, while the one above stays in fnt.
    std::filesystem::create_symlink("../secret/private.png", dir / "fnt" / "leaves.png");
    dir.Write("fnt/F.fnt", Fnt(GetParam().Page));
    std::vector<std::string> arguments = {"convert", "fnt/F.fnt", "out.bmf"};
    arguments.insert(arguments.end(), GetParam().Extra.begin(), GetParam().Extra.end());
    const TToolRun run = dir.Run(arguments);
    EXPECT_EQ(run.Err, GetParam().Err);
    EXPECT_EQ(run.ExitCode, GetParam().Err.empty() ? 0 : 1);
    // The output must exist exactly when no error is expected.
    EXPECT_EQ(std::filesystem::exists(dir / "out.bmf"), GetParam().Err.empty());
}

INSTANTIATE_TEST_SUITE_P(Convert, FntPage, testing::ValuesIn(kPageCases), TCaseName());

// A name with control characters is refused, and shown escaped: nothing from the file
// reaches the terminal as a control sequence.
TEST(FntPages, ANameWithAControlCharacterIsRefusedAndShownEscaped) {
    TToolDir dir;
    dir.Write("F.fnt", Bytes("common base=2\npage id=0 file=\"\x1b[31m.png\"\nchar id=65 width=1 height=1\n"));
    const TToolRun run = dir.RunExecutable({"convert", "F.fnt", "out.bmf"});
    EXPECT_EQ(run, (TToolRun{1, "",
                             "bmf-tool: F.fnt:2: page 0 ('\\x1b[31m.png'): a page's name cannot hold a control "
                             "character\n"}));
}

// Two names of one large picture decode it twice, and the second time finds the limit of
// the whole import taken.
TEST(FntPages, ThePagesShareOneLimitOfDecodedPixels) {
    TToolDir dir;
    TImage big;
    big.Kind = TImageKind::Indexed;
    // At one byte per pixel this is 144,000,000 bytes, about 137.3 MiB. One copy fits in 256 MiB
    // and leaves about 118.7, shown as 118; a second copy does not fit.
    big.Width = 12000;
    big.Height = 12000;
    big.Palette = {{0, 0, 0, 0}, {255, 255, 255, 255}};
    big.Pixels.assign(std::size_t{12000} * 12000, 1);
    dir.Write("big.png", EncodePng(big).Bytes);
    // "./big.png" is the same file under another spelling, so the two pages differ by name. Each
    // page has a glyph that uses it.
    dir.Write("F.fnt", Bytes("common base=2\npage id=0 file=\"big.png\"\npage id=1 file=\"./big.png\"\n"
                             "char id=65 width=1 height=1\nchar id=66 width=1 height=1 page=1\n"));
    const TToolRun run = dir.Run({"convert", "F.fnt", "out.bmf"});
    EXPECT_EQ(run, (TToolRun{1, "",
                             "bmf-tool: F.fnt: page 1 ('./big.png'): the PNG is 12000x12000, 137 MiB of pixels, more "
                             "than the 118 MiB left of the 256 MiB an import decodes in all\n"}));
}

struct TOverwriteCase {
    const char* Name;
    std::vector<std::string> Arguments;  // after "convert", in a folder with f.bmf, f.fnt and f_0.png
    // Empty where the output may be replaced.
    std::string Err;
};

void PrintTo(const TOverwriteCase& row, std::ostream* out) { *out << row.Name; }

// The check goes by the file, not its name: a symbolic link to the page and a hard link to the
// input are both refused. For the symbolic link, the message gives the page's name from the .fnt,
// not the name typed as OUT.
const TOverwriteCase kOverwriteCases[] = {
    {"ItsOwnPage", {"f.fnt", "f_0.png"}, "bmf-tool: convert: OUT is a page of IN ('f_0.png'); nothing was written\n"},
    {"ItsOwnPageThroughALink",
     {"f.fnt", "link.png"},
     "bmf-tool: convert: OUT is a page of IN ('f_0.png'); nothing was written\n"},
    {"AnExportOverAnOlderOne", {"f.bmf", "f.fnt"}, ""},  // the read opened f.bmf alone
    {"Itself", {"f.bmf", "f.bmf"}, "bmf-tool: convert: OUT is IN; nothing was written\n"},
    {"ItselfByAHardLink", {"f.bmf", "hard.bmf"}, "bmf-tool: convert: OUT is IN; nothing was written\n"},
    {"AFntOverItsPages", {"f.fnt", "f.fnt"}, "bmf-tool: convert: OUT is IN; nothing was written\n"},
};

class ConvertOverwrite : public testing::TestWithParam<TOverwriteCase> {};

TEST_P(ConvertOverwrite, NeverReplacesAFileItRead) {
    TToolDir dir;
    dir.Write("f.bmf", SmallFont());
    // Creates f.fnt and its page f_0.png, which the table's rows and the link below rely on.
    ASSERT_EQ(dir.Run({"convert", "f.bmf", "f.fnt"}).ExitCode, 0);
    std::filesystem::create_symlink("f_0.png", dir / "link.png");
    std::filesystem::create_hard_link(dir / "f.bmf", dir / "hard.bmf");
    // Taken after the links are made, so that only the tested run can cause a difference. It is
    // compared for refusals only, since a permitted run does rewrite f.fnt.
    const auto before = dir.Snapshot();
    std::vector<std::string> arguments = {"convert"};
    arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    const TToolRun run = dir.Run(arguments);
    EXPECT_EQ(run.Err, GetParam().Err);
    EXPECT_EQ(run.ExitCode, GetParam().Err.empty() ? 0 : 1);
    if (!GetParam().Err.empty()) {
        EXPECT_EQ(dir.Snapshot(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Convert, ConvertOverwrite, testing::ValuesIn(kOverwriteCases), TCaseName());

// "-" reads standard input, whatever it holds, by its first bytes.
TEST(ConvertStandardInput, TheFormatComesFromTheFirstBytes) {
    TToolDir dir;
    dir.Write("f.bmf", SmallFont());
    ASSERT_EQ(dir.Run({"convert", "f.bmf", "f.txt"}).ExitCode, 0);
    ASSERT_EQ(dir.Run({"convert", "f.bmf", "f.fnt"}).ExitCode, 0);
    for (const char* input : {"f.bmf", "f.txt", "f.fnt"}) {
        // Only the bytes are handed over, so no extension can help. All three forms of the small
        // font must lead back to the same .bmf bytes.
        const TToolRun run = dir.RunExecutableWithInput(dir.Read(input), {"convert", "-", "back.bmf"});
        EXPECT_EQ(run, (TToolRun{0, "", ""})) << input;
        EXPECT_EQ(dir.Read("back.bmf"), dir.Read("f.bmf")) << input;
    }
    const TToolRun unknown = dir.RunExecutableWithInput(Bytes("hello\n"), {"convert", "-", "back.bmf"});
    EXPECT_EQ(
        unknown,
        (TToolRun{1, "",
                  "bmf-tool: standard input: cannot tell the format from its first bytes; convert "
                  "reads .bmf, .txt, .bdf, .fnt, .png, .ttf, .otf, .ttc, .otb, .pcf, .fon, .psf, .psfu or .hex\n"}));
    // The PNG is recognised, as the message shows by asking for sheet options. Their absence is a
    // usage error, 2, whereas unrecognised bytes give 1.
    const TToolRun sheet = dir.RunExecutableWithInput(PagePng(), {"convert", "-", "back.bmf"});
    EXPECT_EQ(sheet, (TToolRun{2, "",
                               "bmf-tool: convert: a .png input needs --cell WxH, --detect or --layout SHEET.json; see "
                               "'bmf-tool convert --help'\n"}));
}

}  // namespace
}  // namespace bmf::test
