// Names for the kinds of file that are not regular files, for messages.
#pragma once

namespace bmf {

// "a FIFO", "a character device", ... for st_mode's type bits.
const char* FileTypeName(unsigned fileType);

}  // namespace bmf
