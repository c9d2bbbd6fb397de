// The system's reason for an errno value, worded to sit inside a message line: lower case
// ("no such file or directory"), as every message of the font core and bmf-tool is.
#pragma once

#include <string>

namespace bmf {

// strerror's text with its first letter in lower case (unless the first word is an
// acronym); thread-safe.
std::string ErrnoText(int error);

}  // namespace bmf
