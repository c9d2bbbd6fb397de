// Replacing a file's contents so that a failure at any step leaves the old file as it was:
// the bytes go to a new file in the target's folder, unnamed until it is complete
// (O_TMPFILE), which is given the target's owner, attributes and permission bits, flushed,
// and only then named and renamed over the target. A symlink is followed: its target is
// replaced and the link stays, except a link that another user made in a sticky,
// world-writable folder such as /tmp (the kernel's fs.protected_symlinks rule), at the
// file and, where the kernel does not apply the rule itself, at every folder of the path.
// Only regular files are ever replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace bmf {

enum class TReplaceStep {
    None,            // success
    Name,            // empty file name
    ResolveTarget,   // following a symlink, or the target's folder
    ForeignLink,     // a symlink another user made in a sticky, world-writable folder
    NotRegular,      // the target exists and is a FIFO, socket or device
    TargetReadOnly,  // the file exists and may not be written
    CreateTemporary,
    Write,
    Flush,
    CopyPermissions,
    CopyAttributes,  // extended attributes, ACLs among them
    Rename,
};

const char* ReplaceStepName(TReplaceStep step);

struct TReplaceResult {
    TReplaceStep Step = TReplaceStep::None;
    int Errno = 0;  // the system's reason, 0 when there is none
    // On success: how many other hard links the replaced file had. They keep the old
    // contents, since the new file is a new inode under this one name.
    unsigned SeparatedLinks = 0;
    unsigned FileType = 0;  // NotRegular: the target's st_mode type bits

    bool Ok() const { return Step == TReplaceStep::None; }
    // What the user can act on, in lower case: "the folder does not exist", "the disk is
    // full", or the step and the system's reason ("cannot replace the file: is a directory").
    std::string Message() const;
};

// The system calls the replace goes through; tests substitute a subclass to fail a step.
// Names are relative to the folder descriptor `dirFd`, so that a long path never grows.
class TFileOps {
public:
    virtual ~TFileOps() = default;
    // A new file in the folder with no name (O_TMPFILE), or -1 with errno set; EOPNOTSUPP
    // and EISDIR say the file system cannot make one.
    virtual int OpenUnnamed(int dirFd, unsigned mode);
    // A new file under a fresh name that starts with `name`'s prefix and is written back
    // into `name`, or -1 with errno set.
    virtual int CreateNamed(int dirFd, unsigned mode, std::string& name);
    // Returns the bytes written, or -1 with errno set; may write fewer than asked.
    virtual long Write(int fd, const std::uint8_t* data, std::size_t size);
    virtual int Flush(int fd);
    virtual int SetOwner(int fd, unsigned owner, unsigned group);
    virtual int SetMode(int fd, unsigned mode);
    virtual int SetAttribute(int fd, const std::string& name, const void* value, std::size_t size);
    virtual int Close(int fd);
    // Gives an unnamed file a name; EEXIST when the name is taken.
    virtual int Link(int fd, int dirFd, const std::string& name);
    virtual int Rename(int dirFd, const std::string& from, const std::string& to);
    virtual int Remove(int dirFd, const std::string& name);
    // Whether the kernel itself refuses, in its lookups, the links another user made in a
    // sticky folder that anyone may write (fs.protected_symlinks). Where it does not, the
    // replace looks up the folders of the path by hand under that rule.
    virtual bool KernelProtectsSymlinks();
};

TFileOps& DefaultFileOps();

// When the new contents reach the disk.
enum class TDurability {
    // Before the name is replaced: after a power cut the file holds the old contents or
    // the new ones, never a part.
    Immediate,
    // The same for a file that exists; a new file is left for the caller to flush later
    // with FlushFileSystem, once for many (a batch of previews), since until then there
    // was no file to lose.
    NewFilesLater,
};

// Replaces (or creates) `fileName` with `bytes`. Safe to call from several threads at once.
TReplaceResult ReplaceFile(const std::string& fileName, std::span<const std::uint8_t> bytes,
                           TFileOps& ops = DefaultFileOps());
TReplaceResult ReplaceFile(const std::string& fileName, std::span<const std::uint8_t> bytes, TDurability durability,
                           TFileOps& ops = DefaultFileOps());

// Flushes everything written to the file system that holds `path` to disk (syncfs): what
// a caller of NewFilesLater replaces does once at the end. Returns 0, or the system's
// reason.
int FlushFileSystem(const std::string& path);

// Removes the named temporary files that replaces in progress have made, for a handler of
// SIGINT, SIGTERM or SIGHUP to call before the process ends: async-signal-safe. A file with
// no name (the common case) goes with the process anyway. From then on no replace in the
// process makes a named temporary file (they fail), and replaces that are naming one on
// other threads are waited for: each does so with those three signals blocked, so that
// the name and the record of it for this function come together.
void RemovePendingTemporaries() noexcept;

}  // namespace bmf
