// Replacing a file's contents so that a failure at any step leaves the old file as it was:
// the bytes go to a temporary file beside the target, which is flushed, given the target's
// permission bits and then renamed over it. A symlink is followed: its target is replaced
// and the link stays.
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
    TargetReadOnly,  // the file exists and may not be written
    CreateTemporary,
    Write,
    Flush,
    CopyPermissions,
    Rename,
};

const char* ReplaceStepName(TReplaceStep step);

struct TReplaceResult {
    TReplaceStep Step = TReplaceStep::None;
    int Errno = 0;  // the system's reason, 0 when there is none
    // On success: how many other hard links the replaced file had. They keep the old
    // contents, since the new file is a new inode under this one name.
    unsigned SeparatedLinks = 0;

    bool Ok() const { return Step == TReplaceStep::None; }
    // "cannot create the temporary file: Permission denied"
    std::string Message() const;
};

// The system calls the replace goes through; tests substitute a subclass to fail a step.
class TFileOps {
public:
    virtual ~TFileOps() = default;
    // Returns an open descriptor for a new file created from `pattern` (mkstemp style,
    // the name written back into it), or -1 with errno set.
    virtual int CreateTemporary(std::string& pattern);
    // Returns the bytes written, or -1 with errno set; may write fewer than asked.
    virtual long Write(int fd, const std::uint8_t* data, std::size_t size);
    virtual int Flush(int fd);
    virtual int SetMode(int fd, unsigned mode);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Remove(const std::string& path);
};

TFileOps& DefaultFileOps();

// Replaces (or creates) `fileName` with `bytes`.
TReplaceResult ReplaceFile(const std::string& fileName, std::span<const std::uint8_t> bytes,
                           TFileOps& ops = DefaultFileOps());

}  // namespace bmf
