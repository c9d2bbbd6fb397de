// LoadFont against inputs that never end, are huge, or would block: each is refused with a
// reason, quickly and within the read limit, and the font keeps what it held.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bmf/bmf_reader.h"
#include "support/case_name.h"
#include "support/font_builder.h"
#include "support/same_font.h"
#include "support/temp_dir.h"

namespace bmf {
namespace {

const std::string kLimit = std::to_string(kMaxFontFileSize);

TBmfFont SomeFont() {
    TBmfFont font;
    DecodeFont(font, test::FontBuilder().Color(1, 2, 3).Glyph('A', 0, 0, 2, {"1"}).Bytes());
    return font;
}

struct TRefusedCase {
    const char* Name;
    // Makes the input in the folder and returns its name; "" to skip (needs root).
    std::function<std::string(const test::TTempDir&)> Make;
    TFileKinds Kinds;
    TLoadStep Step;
    std::string Message;
};

void PrintTo(const TRefusedCase& row, std::ostream* out) { *out << row.Name; }

class LoadFontRefuses : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(LoadFontRefuses, ChangesNothing) {
    const TRefusedCase& row = GetParam();
    test::TTempDir dir;
    const std::string path = row.Make(dir);
    if (path.empty()) GTEST_SKIP() << "this process may not make the input (mknod needs root)";
    TBmfFont font = SomeFont();
    const TBmfFont before = font;

    const TLoadResult result = LoadFont(font, path, row.Kinds);

    EXPECT_FALSE(result.Opened);
    EXPECT_EQ(result.Step, row.Step);
    EXPECT_EQ(result.Message(), row.Message);
    EXPECT_TRUE(test::SameFont(font, before));
}

std::string SparseFile(const test::TTempDir& dir, off_t size) {
    const std::string path = dir.File("sparse.bmf");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0) << std::strerror(errno);
    ::close(fd);
    return path;
}

std::string Fifo(const test::TTempDir& dir) {
    const std::string path = dir.File("fifo");
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

std::string Node(const test::TTempDir& dir, mode_t type, dev_t device) {
    const std::string path = dir.File("node");
    return ::mknod(path.c_str(), type | 0600, device) == 0 ? path : std::string();
}

INSTANTIATE_TEST_SUITE_P(
    LoadFont, LoadFontRefuses,
    ::testing::Values(
        // /dev/zero never ends: the read stops one byte past the limit.
        TRefusedCase{"EndlessDevice", [](const test::TTempDir&) { return std::string("/dev/zero"); }, TFileKinds::Any,
                     TLoadStep::TooLarge,
                     "too large for a BMF font (more than " + kLimit + " bytes, at most " + kLimit + ")"},
        // A 4 GB file is refused from its size, before anything is read.
        TRefusedCase{"HugeFile", [](const test::TTempDir& d) { return SparseFile(d, off_t{1} << 32); }, TFileKinds::Any,
                     TLoadStep::TooLarge, "too large for a BMF font (4294967296 bytes, at most " + kLimit + ")"},
        TRefusedCase{
            "OneByteOverTheLimit",
            [](const test::TTempDir& d) { return SparseFile(d, static_cast<off_t>(kMaxFontFileSize) + 1); },
            TFileKinds::Any, TLoadStep::TooLarge,
            "too large for a BMF font (" + std::to_string(kMaxFontFileSize + 1) + " bytes, at most " + kLimit + ")"},
        // Where only regular files are read, a FIFO without a writer is refused at once
        // instead of blocking the caller in open.
        TRefusedCase{"FifoWithoutWriter", Fifo, TFileKinds::RegularOnly, TLoadStep::NotRegular,
                     "not a regular file (a FIFO)"},
        TRefusedCase{"CharacterDevice", [](const test::TTempDir&) { return std::string("/dev/null"); },
                     TFileKinds::RegularOnly, TLoadStep::NotRegular, "not a regular file (a character device)"},
        TRefusedCase{"BlockDevice", [](const test::TTempDir& d) { return Node(d, S_IFBLK, makedev(7, 0)); },
                     TFileKinds::RegularOnly, TLoadStep::NotRegular, "not a regular file (a block device)"}),
    test::TCaseName());

TEST(LoadFont, ReadsAFileOfExactlyTheLimit) {
    test::TTempDir dir;
    const std::string path = SparseFile(dir, static_cast<off_t>(kMaxFontFileSize));
    TBmfFont font;
    const TLoadResult result = LoadFont(font, path);
    EXPECT_TRUE(result.Opened) << result.Message();
    EXPECT_EQ(result.Report.FileSize, kMaxFontFileSize);
    EXPECT_FALSE(result.Report.IsFont);
}

// A pipe cannot say its size: the read stops at the limit, and the writer sees the reader go.
TEST(LoadFont, RefusesAPipeThatRunsPastTheLimit) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread writer([fd = fds[1]] {
        const std::vector<char> block(1 << 16, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    });
    ::signal(SIGPIPE, SIG_IGN);
    TBmfFont font = SomeFont();
    const TBmfFont before = font;

    const TLoadResult result = LoadFontFromDescriptor(font, fds[0]);
    ::close(fds[0]);
    writer.join();

    EXPECT_EQ(result.Step, TLoadStep::TooLarge);
    EXPECT_EQ(result.Message(), "too large for a BMF font (more than " + kLimit + " bytes, at most " + kLimit + ")");
    EXPECT_TRUE(test::SameFont(font, before));
}

TEST(LoadFont, ReadsAFontFromADescriptor) {
    const std::vector<std::uint8_t> bytes =
        test::FontBuilder().Color(1, 2, 3).Info("stdin").Glyph('A', 0, 0, 2, {"1"}).Bytes();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    TBmfFont font;
    const TLoadResult result = LoadFontFromDescriptor(font, fds[0]);
    ::close(fds[0]);
    EXPECT_TRUE(result.Opened);
    EXPECT_EQ(font.InfoText, "stdin");
    EXPECT_TRUE(result.Report.Clean());
}

}  // namespace
}  // namespace bmf
