// bmf-tool against damaged fonts, targets that are not files, endless inputs and the
// limits a shell can set: it refuses with a message, keeps what it found, and loses nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/bmf_writer.h"
#include "fixtures.h"
#include "support/bounded_wait.h"
#include "support/case_name.h"
#include "support/unprivileged.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

std::vector<std::uint8_t> SavedBytes(const std::vector<std::uint8_t>& source, std::string_view infoText) {
    TBmfFont font;
    DecodeFont(font, source);
    return EncodeFont(font, infoText);
}

struct TDamagedCase {
    const char* Name;
    std::vector<std::uint8_t> Font;
    std::vector<std::string> Problems;  // as check lists them
};

void PrintTo(const TDamagedCase& c, std::ostream* out) { *out << c.Name; }

std::vector<std::uint8_t> CutFont() {
    std::vector<std::uint8_t> bytes = SmallFont();
    bytes.resize(40);
    return bytes;
}

std::vector<std::uint8_t> TrailingFont() {
    std::vector<std::uint8_t> bytes = SmallFont();
    bytes.insert(bytes.end(), 3, 0xFF);
    return bytes;
}

const TDamagedCase kDamagedCases[] = {
    {"EndsEarly", CutFont(), {"ends early at offset 40, inside glyph record 2 of 2"}},
    {"TrailingBytes", TrailingFont(), {"3 bytes after the last record"}},
    {"RepeatedCode",
     FontBuilder().Color(63, 0, 0).Glyph('A', 0, 0, 1, {"1"}).Glyph('A', 0, 0, 2, {"11"}).Bytes(),
     {"codes repeated: 65"}},
    {"IndexBeyondPalette",
     FontBuilder().Color(63, 0, 0).Glyph('A', 0, 0, 1, {"13"}).Bytes(),
     {"pixel indices beyond the palette of 1: 3"}},
};

class SetInfoDamaged : public testing::TestWithParam<TDamagedCase> {};

// In place, a damaged font is the only copy: it is left alone unless --force says otherwise.
TEST_P(SetInfoDamaged, LeavesTheFontAloneInPlace) {
    const TDamagedCase& c = GetParam();
    TToolDir dir;
    dir.Write("font.bmf", c.Font);

    const TToolRun run = dir.Run({"set-info", "font.bmf", "new"});

    std::string expected;
    for (const std::string& problem : c.Problems) expected += "bmf-tool: font.bmf: " + problem + "\n";
    expected += "bmf-tool: font.bmf: damaged font left as it is; --force rewrites it as read, -o OUT writes a copy\n";
    EXPECT_EQ(run, (TToolRun{1, "", expected}));
    EXPECT_EQ(dir.Snapshot(), (std::map<std::string, std::vector<std::uint8_t>>{{"font.bmf", c.Font}}));
}

TEST_P(SetInfoDamaged, RewritesItAsReadWithForceOrIntoACopy) {
    const TDamagedCase& c = GetParam();
    std::string warnings;
    for (const std::string& problem : c.Problems) {
        warnings += "bmf-tool: font.bmf: warning: " + problem + " (written as read)\n";
    }
    {
        TToolDir dir;
        dir.Write("font.bmf", c.Font);
        EXPECT_EQ(dir.Run({"set-info", "font.bmf", "new", "--force"}), (TToolRun{0, "", warnings}));
        EXPECT_EQ(dir.Read("font.bmf"), SavedBytes(c.Font, "new"));
    }
    TToolDir dir;
    dir.Write("font.bmf", c.Font);
    EXPECT_EQ(dir.Run({"set-info", "font.bmf", "new", "-o", "copy.bmf"}), (TToolRun{0, "", warnings}));
    EXPECT_EQ(dir.Read("font.bmf"), c.Font);
    EXPECT_EQ(dir.Read("copy.bmf"), SavedBytes(c.Font, "new"));
}

INSTANTIATE_TEST_SUITE_P(Cli, SetInfoDamaged, testing::ValuesIn(kDamagedCases), TCaseName());

// A FIFO or device as -o is refused and stays what it was; so does the font.
TEST(CliTargets, OutputThatIsNotARegularFileIsRefused) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    ASSERT_EQ(::mkfifo(dir.File("fifo.png").c_str(), 0644), 0);
    const bool device = ::mknod(dir.File("null.png").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    EXPECT_EQ(dir.Run({"render", "font.bmf", "-o", "fifo.png"}),
              (TToolRun{1, "", "bmf-tool: fifo.png: not a regular file (a FIFO)\n"}));
    EXPECT_EQ(dir.Run({"set-info", "font.bmf", "x", "-o", "fifo.png"}),
              (TToolRun{1, "", "bmf-tool: fifo.png: not a regular file (a FIFO)\n"}));
    if (device) {
        EXPECT_EQ(dir.Run({"chart", "font.bmf", "-o", "null.png"}),
                  (TToolRun{1, "", "bmf-tool: null.png: not a regular file (a character device)\n"}));
        struct stat info {};
        ASSERT_EQ(::lstat(dir.File("null.png").c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
    struct stat info {};
    ASSERT_EQ(::lstat(dir.File("fifo.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(dir.Read("font.bmf"), SmallFont());
}

struct TPlantedLinkCase {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* Link;  // in shared/, planted by another user
};

void PrintTo(const TPlantedLinkCase& row, std::ostream* out) { *out << row.Name; }

class CliPlantedLink : public testing::TestWithParam<TPlantedLinkCase> {};

// Root saving into a sticky folder that anyone may write, where another user has put a
// link to a file of root's: every command that saves refuses it and writes nothing.
TEST_P(CliPlantedLink, IsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make the link as another user";
    TToolDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    dir.Write("font.bmf", SmallFont());
    ASSERT_EQ(::mkdir(dir.File("shared").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(dir.File("shared").c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(dir.File("safe").c_str(), 0755), 0);
    dir.Write("safe/victim", {'o', 'l', 'd'});
    const std::string link = std::string("shared/") + GetParam().Link;
    ASSERT_EQ(SymlinkAsUnprivilegedUser(dir.File("safe/victim"), dir.File(link)), "");
    const auto before = dir.Snapshot();

    EXPECT_EQ(dir.Run(GetParam().Arguments), (TToolRun{1, "",
                                                       "bmf-tool: " + link +
                                                           ": refusing to follow a link another user made in a shared "
                                                           "folder\n"}));
    EXPECT_EQ(dir.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliPlantedLink,
    testing::Values(TPlantedLinkCase{"Render", {"render", "font.bmf", "-o", "shared/out.png"}, "out.png"},
                    TPlantedLinkCase{"Chart", {"chart", "font.bmf", "-o", "shared/out.png"}, "out.png"},
                    TPlantedLinkCase{"SetInfo", {"set-info", "font.bmf", "x", "-o", "shared/out.bmf"}, "out.bmf"},
                    TPlantedLinkCase{"ConvertFont", {"convert", "font.bmf", "shared/out.txt"}, "out.txt"},
                    TPlantedLinkCase{"ConvertFntPage", {"convert", "font.bmf", "shared/out.fnt"}, "out_0.png"}),
    TCaseName());

// Every command that replaces a file says so when other hard links keep the old one:
// set-info, and convert for the font and for both files of a .fnt.
TEST(CliTargets, SavingAFileWithOtherHardLinksSaysSo) {
    TToolDir dir;
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    dir.Write("font.bmf", SmallFont());
    for (const char* name : {"out.txt", "out.fnt", "out_0.png"}) dir.Write(name, old);
    const auto link = [&dir](const char* name, const char* other) {
        return ::link(dir.File(name).c_str(), dir.File(other).c_str()) == 0;
    };
    ASSERT_TRUE(link("font.bmf", "other.bmf"));
    ASSERT_TRUE(link("out.txt", "txt-1") && link("out.txt", "txt-2"));
    ASSERT_TRUE(link("out.fnt", "fnt-1") && link("out_0.png", "png-1"));

    EXPECT_EQ(dir.Run({"convert", "font.bmf", "out.txt"}),
              (TToolRun{0, "", "bmf-tool: out.txt: warning: its 2 other hard links keep the old contents\n"}));
    EXPECT_EQ(dir.Run({"convert", "font.bmf", "out.fnt"}),
              (TToolRun{0, "",
                        "bmf-tool: out_0.png: warning: its 1 other hard link keeps the old contents\n"
                        "bmf-tool: out.fnt: warning: its 1 other hard link keeps the old contents\n"}));
    EXPECT_EQ(dir.Run({"set-info", "font.bmf", "x"}),
              (TToolRun{0, "", "bmf-tool: font.bmf: warning: its 1 other hard link keeps the old contents\n"}));
    EXPECT_EQ(dir.Read("other.bmf"), SmallFont());
    for (const char* other : {"txt-1", "txt-2", "fnt-1", "png-1"}) EXPECT_EQ(dir.Read(other), old) << other;
    EXPECT_NE(dir.Read("out.txt"), old);
}

TEST(CliInputs, AnEndlessInputIsRefusedAtTheLimit) {
    TToolDir dir;
    const std::string limit = std::to_string(kMaxFontFileSize);
    EXPECT_EQ(dir.Run({"info", "/dev/zero"}), (TToolRun{1, "",
                                                        "bmf-tool: /dev/zero: too large for a BMF font (more than " +
                                                            limit + " bytes, at most " + limit + ")\n"}));
}

// Under `ulimit -v 100000` (98 MiB), which leaves the program room to start, a picture that
// does not fit (134 MB at a byte a pixel) is a message, not an abort.
TEST(CliLimits, NotEnoughMemoryIsAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    const TToolRun run =
        dir.RunExecutableUnder("ulimit -v 100000", {"render", "font.bmf", "-o", "big.png", "--size", "32767x4096"});
    EXPECT_EQ(run, (TToolRun{1, "", "bmf-tool: font.bmf: not enough memory\n"}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"font.bmf"});
}

// Under `ulimit -f 2` (1024 bytes), a write past the limit fails with "File too large"
// instead of the signal killing the process halfway through a save.
TEST(CliLimits, AFileSizeLimitIsAMessageAndLeavesNothing) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    const TToolRun run = dir.RunExecutableUnder(
        "ulimit -f 2", {"render", "font.bmf", "-o", "big.png", "--size", "2000x2000", "--scale", "50"});
    EXPECT_EQ(run, (TToolRun{1, "", "bmf-tool: big.png: cannot write the file: file too large\n"}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"font.bmf"});
}

// check prints each file's line as soon as it knows it: a FIFO with no writer yet blocks,
// as cat would, but what check found for the files before it is already out.
TEST(CliInputs, CheckPrintsEachLineBeforeAFifoBlocks) {
    TToolDir dir;
    dir.Write("a.bmf", SmallFont());
    dir.Write("b.bmf", SmallFont());
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    const std::string fifo = dir.File("fifo");

    const TToolRun run = dir.RunExecutable({"check", "a.bmf", "fifo", "b.bmf"}, TStdout::Streamed, [&](int stdoutFd) {
        std::string seen;
        char c = 0;
        while (seen.find('\n') == std::string::npos && ReadableWithin(stdoutFd, kSignTimeout) &&
               ::read(stdoutFd, &c, 1) == 1)
            seen += c;
        // Only now does the FIFO get its writer, with a font in it; once bmf-tool has it open.
        int fd = -1;
        const auto deadline = std::chrono::steady_clock::now() + kSignTimeout;
        while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
               std::chrono::steady_clock::now() < deadline) {
            const timespec pause{0, 1'000'000};
            ::nanosleep(&pause, nullptr);
        }
        if (fd < 0) {
            ADD_FAILURE() << "bmf-tool did not open the FIFO within 30 s";
            return seen;
        }
        ::fcntl(fd, F_SETFL, 0);
        const std::vector<std::uint8_t> font = SmallFont();
        EXPECT_EQ(::write(fd, font.data(), font.size()), static_cast<ssize_t>(font.size()));
        ::close(fd);
        return seen;
    });

    EXPECT_EQ(run, (TToolRun{0, "a.bmf: ok\nfifo: ok\nb.bmf: ok\n", ""}));
}

}  // namespace
}  // namespace bmf::test
