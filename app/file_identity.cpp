/*
 * Fills a file's identity from a single stat call, without opening the file.
 */
#include "file_identity.h"

#include <sys/stat.h>

#include "feedback.h"

namespace bmf {

TFileIdentity IdentifyFile(const QString& fileName) {
    struct stat info {};
    TFileIdentity identity;
    // Any failure, not only a missing file, returns the defaults, so two failed lookups compare
    // equal.
    if (::stat(FileNameFromQString(fileName).c_str(), &info) != 0) return identity;
    identity.Exists = true;
    identity.Device = info.st_dev;
    identity.Inode = info.st_ino;
    identity.Size = info.st_size;
    identity.Modified = info.st_mtim;
    return identity;
}

}  // namespace bmf
