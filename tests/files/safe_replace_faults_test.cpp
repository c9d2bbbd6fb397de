// ReplaceFile under faults: whichever step fails, the old file keeps every byte, no
// temporary file stays behind and no descriptor is left open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bmf/safe_replace.h"
#include "support/case_name.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace bmf {
namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

const TBytes kOld = {'o', 'l', 'd', ' ', 'f', 'o', 'n', 't'};
const TBytes kNew = {'a', ' ', 'n', 'e', 'w', ' ', 'f', 'o', 'n', 't', ' ', 'f', 'i', 'l', 'e'};

unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Each test gets a fresh folder, removed afterwards.
class ReplaceOnDisk : public ::testing::Test {
protected:
    test::TTempDir Dir;
    const fs::path Folder = Dir.Path();
};

enum class TFault {
    CreateTemporary,
    ShortWriteThenFail,
    WriteMakesNoProgress,
    Flush,
    SetMode,
    SetAttribute,
    Close,
    Rename
};

// The real system calls, except that the chosen one fails with the chosen errno. With
// `named`, the file system acts as one without unnamed files, so the named fallback runs.
class TFaultyOps final : public TFileOps {
public:
    TFaultyOps(TFault fault, int error, bool named = false) : Fault_(fault), Error_(error), Named_(named) {}

    int OpenUnnamed(int dirFd, unsigned mode) override {
        if (Named_) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (Fault_ == TFault::CreateTemporary) return Fail();
        return Fd = TFileOps::OpenUnnamed(dirFd, mode);
    }
    int CreateNamed(int dirFd, unsigned mode, std::string& name) override {
        if (Fault_ == TFault::CreateTemporary) return Fail();
        return Fd = TFileOps::CreateNamed(dirFd, mode, name);
    }
    long Write(int fd, const std::uint8_t* data, std::size_t size) override {
        ++Writes_;
        if (Fault_ == TFault::WriteMakesNoProgress) return 0;
        if (Fault_ == TFault::ShortWriteThenFail) {
            // Part of the bytes reach the temporary file before the disk gives out.
            return Writes_ == 1 ? TFileOps::Write(fd, data, size / 2) : Fail();
        }
        return TFileOps::Write(fd, data, size);
    }
    int Flush(int fd) override { return Fault_ == TFault::Flush ? Fail() : TFileOps::Flush(fd); }
    int SetMode(int fd, unsigned mode) override {
        return Fault_ == TFault::SetMode ? Fail() : TFileOps::SetMode(fd, mode);
    }
    int SetAttribute(int fd, const std::string& name, const void* value, std::size_t size) override {
        return Fault_ == TFault::SetAttribute ? Fail() : TFileOps::SetAttribute(fd, name, value, size);
    }
    int Close(int fd) override {
        const int result = TFileOps::Close(fd);
        // A close that reports an error has still released the descriptor.
        return Fault_ == TFault::Close ? Fail() : result;
    }
    int Rename(int dirFd, const std::string& from, const std::string& to) override {
        return Fault_ == TFault::Rename ? Fail() : TFileOps::Rename(dirFd, from, to);
    }

    int Fd = -1;  // the temporary file's descriptor, once created

private:
    int Fail() const {
        errno = Error_;
        return -1;
    }

    TFault Fault_;
    int Error_;
    bool Named_;
    int Writes_ = 0;
};

struct TFaultCase {
    const char* Name;
    TFault Fault;
    int Error;
    const char* Message;  // what the user is told
    // The new files that go through the step: all, none (it copies from the old file), or
    // only named ones (an unnamed new file takes its name without a rename).
    enum TNewFiles { All, None, Named } NewFiles = All;
    friend void PrintTo(const TFaultCase& row, std::ostream* os) { *os << row.Name; }
};

const TFaultCase kFaultCases[] = {
    {"CreateTemporary", TFault::CreateTemporary, ENOSPC, "the disk is full"},
    {"ShortWriteThenFail", TFault::ShortWriteThenFail, EIO, "cannot write the file: input/output error"},
    {"WriteMakesNoProgress", TFault::WriteMakesNoProgress, 0, "the disk is full"},
    {"Flush", TFault::Flush, EIO, "cannot write the file to disk: input/output error"},
    {"CopyPermissions", TFault::SetMode, EPERM,
     "cannot give the new file the old one's permissions: operation not permitted", TFaultCase::None},
    {"CopyAttributes", TFault::SetAttribute, ENOSPC,
     "cannot give the new file the old one's extended attributes: no space left on device", TFaultCase::None},
    {"Close", TFault::Close, EDQUOT, "the disk quota is used up"},
    {"Rename", TFault::Rename, EXDEV, "cannot replace the file: invalid cross-device link", TFaultCase::Named},
};

class ReplaceFault : public ReplaceOnDisk, public ::testing::WithParamInterface<TFaultCase> {};

// Each case runs with an unnamed new file and with the named one of file systems that
// cannot make unnamed files.
TEST_P(ReplaceFault, LeavesTheOldFileAndNoTemporary) {
    const TFaultCase& row = GetParam();
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        const fs::path target = Folder / "font.bmf";
        test::WriteFileBytes(target, kOld);
        ::chmod(target.c_str(), 0640);
        ASSERT_EQ(::setxattr(target.c_str(), "user.origin", "test", 4, 0), 0) << std::strerror(errno);

        TFaultyOps ops(row.Fault, row.Error, named);
        const TReplaceResult result = ReplaceFile(target.string(), kNew, ops);

        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.Message(), row.Message);
        EXPECT_EQ(test::ReadFileBytes(target), kOld);
        EXPECT_EQ(ModeOf(target), 0640u);
        EXPECT_EQ(test::NamesIn(Folder), std::vector<std::string>{"font.bmf"});
        if (ops.Fd >= 0) {
            EXPECT_EQ(::fcntl(ops.Fd, F_GETFD), -1) << "the temporary file's descriptor is still open";
        }
    }
}

TEST_P(ReplaceFault, CreatesNothingWhenTheFileIsNew) {
    if (GetParam().NewFiles == TFaultCase::None) GTEST_SKIP() << "a new file has nothing to copy";
    for (const bool named : {false, true}) {
        if (!named && GetParam().NewFiles == TFaultCase::Named) continue;
        TFaultyOps ops(GetParam().Fault, GetParam().Error, named);
        EXPECT_FALSE(ReplaceFile((Folder / "new.bmf").string(), kNew, ops).Ok());
        EXPECT_TRUE(test::NamesIn(Folder).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(EachStep, ReplaceFault, ::testing::ValuesIn(kFaultCases), test::TCaseName());

TEST_F(ReplaceOnDisk, FolderThatDoesNotExist) {
    const TReplaceResult result = ReplaceFile((Folder / "missing" / "font.bmf").string(), kNew);
    EXPECT_EQ(result.Step, TReplaceStep::CreateTemporary);
    EXPECT_EQ(result.Errno, ENOENT);
    EXPECT_TRUE(test::NamesIn(Folder).empty());
}

// A directory in the file's place cannot be replaced, not even by root.
TEST_F(ReplaceOnDisk, TargetIsADirectory) {
    fs::create_directory(Folder / "font.bmf");
    test::WriteFileBytes(Folder / "font.bmf" / "inside", kOld);

    const TReplaceResult result = ReplaceFile((Folder / "font.bmf").string(), kNew);

    EXPECT_EQ(result.Step, TReplaceStep::Rename);
    EXPECT_EQ(result.Errno, EISDIR);
    EXPECT_TRUE(fs::is_directory(Folder / "font.bmf"));
    EXPECT_EQ(test::ReadFileBytes(Folder / "font.bmf" / "inside"), kOld);
    EXPECT_EQ(test::NamesIn(Folder), std::vector<std::string>{"font.bmf"});
}

// The folder would allow the rename; the file's own permission must still hold.
TEST_F(ReplaceOnDisk, FileThatMayNotBeWritten) {
    const fs::path target = Folder / "font.bmf";
    test::WriteFileBytes(target, kOld);
    ::chmod(target.c_str(), 0444);

    const std::string failure = test::AsUnprivilegedUser(Folder, [&]() -> std::string {
        const TReplaceResult result = ReplaceFile(target.string(), kNew);
        if (result.Message() != "the file may not be written") return result.Message();
        return "";
    });

    EXPECT_EQ(failure, "");
    EXPECT_EQ(test::ReadFileBytes(target), kOld);
    EXPECT_EQ(test::NamesIn(Folder), std::vector<std::string>{"font.bmf"});
}

TEST_F(ReplaceOnDisk, FolderThatMayNotBeWritten) {
    const fs::path target = Folder / "font.bmf";
    test::WriteFileBytes(target, kOld);

    const std::string failure = test::AsUnprivilegedUser(Folder, [&]() -> std::string {
        ::chmod(Folder.c_str(), 0555);
        const TReplaceResult result = ReplaceFile(target.string(), kNew);
        if (result.Step != TReplaceStep::CreateTemporary || result.Errno != EACCES ||
            result.Message() != "the folder may not be written") {
            return result.Message();
        }
        return "";
    });

    EXPECT_EQ(failure, "");
    EXPECT_EQ(test::ReadFileBytes(target), kOld);
    EXPECT_EQ(test::NamesIn(Folder), std::vector<std::string>{"font.bmf"});
}

// Through a link in another folder: the file it points to is replaced, the link stays a
// link, and the temporary file was made beside the target so the rename stays in one folder.
TEST_F(ReplaceOnDisk, SymlinkKeepsTheLinkAndReplacesItsTarget) {
    fs::create_directories(Folder / "fonts");
    fs::create_directories(Folder / "links");
    test::WriteFileBytes(Folder / "fonts" / "real.bmf", kOld);
    fs::create_symlink("../fonts/real.bmf", Folder / "links" / "font.bmf");

    ASSERT_TRUE(ReplaceFile((Folder / "links" / "font.bmf").string(), kNew).Ok());

    EXPECT_TRUE(fs::is_symlink(Folder / "links" / "font.bmf"));
    EXPECT_EQ(fs::read_symlink(Folder / "links" / "font.bmf"), "../fonts/real.bmf");
    EXPECT_EQ(test::ReadFileBytes(Folder / "fonts" / "real.bmf"), kNew);
    EXPECT_EQ(test::NamesIn(Folder / "fonts"), std::vector<std::string>{"real.bmf"});
    EXPECT_EQ(test::NamesIn(Folder / "links"), std::vector<std::string>{"font.bmf"});
}

TEST_F(ReplaceOnDisk, KeepsTheMode) {
    for (unsigned mode : {0640u, 0600u, 0755u}) {
        const fs::path target = Folder / "font.bmf";
        test::WriteFileBytes(target, kOld);
        ::chmod(target.c_str(), mode);

        ASSERT_TRUE(ReplaceFile(target.string(), kNew).Ok());

        EXPECT_EQ(test::ReadFileBytes(target), kNew);
        EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
    }
}

TEST_F(ReplaceOnDisk, NewFileGetsTheUmaskMode) {
    const mode_t mask = ::umask(027);
    const TReplaceResult result = ReplaceFile((Folder / "new.bmf").string(), kNew);
    ::umask(mask);

    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(ModeOf(Folder / "new.bmf"), 0640u);
    EXPECT_EQ(test::NamesIn(Folder), std::vector<std::string>{"new.bmf"});
}

}  // namespace
}  // namespace bmf

namespace bmf {
namespace {

// A batch leaves its new files for one flush at the end; a file it replaces is flushed
// before its name changes, as every replace does.
TEST_F(ReplaceOnDisk, NewFilesLaterFlushesOnlyWhatItReplaces) {
    TFaultyOps newFile(TFault::Flush, EIO);
    EXPECT_TRUE(ReplaceFile((Folder / "new.bmf").string(), kNew, TDurability::NewFilesLater, newFile).Ok());
    EXPECT_EQ(test::ReadFileBytes(Folder / "new.bmf"), kNew);

    test::WriteFileBytes(Folder / "old.bmf", kOld);
    TFaultyOps existing(TFault::Flush, EIO);
    EXPECT_FALSE(ReplaceFile((Folder / "old.bmf").string(), kNew, TDurability::NewFilesLater, existing).Ok());
    EXPECT_EQ(test::ReadFileBytes(Folder / "old.bmf"), kOld);

    EXPECT_EQ(FlushFileSystem(Folder.string()), 0);
    EXPECT_EQ(FlushFileSystem((Folder / "missing").string()), ENOENT);
}

}  // namespace
}  // namespace bmf
