// Which state of a file the document was read from or last written as, so that a save can
// tell that another program has replaced or rewritten the file since.
#pragma once

#include <sys/types.h>

#include <QString>
#include <ctime>

namespace bmf {

// What tells one state of a file from another without reading it: a replace from outside
// (a new inode), a write in place (size, modification time). Exists false: no such file.
struct TFileIdentity {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    friend bool operator==(const TFileIdentity& a, const TFileIdentity& b) {
        return a.Exists == b.Exists && a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
               a.Modified.tv_sec == b.Modified.tv_sec && a.Modified.tv_nsec == b.Modified.tv_nsec;
    }
};

// The file's identity now, through links.
TFileIdentity IdentifyFile(const QString& fileName);

}  // namespace bmf
