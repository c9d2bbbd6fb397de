/*
 * Maps file type bits, already masked out of st_mode, to phrases for messages; other values,
 * regular files and 0 included, give "of unknown type".
 */
#include "bmf/file_type.h"

#include <sys/stat.h>

namespace bmf {

const char* FileTypeName(unsigned fileType) {
    switch (fileType) {
        case S_IFIFO: return "a FIFO";
        case S_IFSOCK: return "a socket";
        case S_IFCHR: return "a character device";
        case S_IFBLK: return "a block device";
        case S_IFDIR: return "a folder";
        case S_IFLNK: return "a symbolic link";
        default: return "of unknown type";
    }
}

}  // namespace bmf
