// File names are bytes, which need not be valid UTF-8. These carry them through text (the
// UTF-16 strings of an argument parser or a dialog) and back without losing a byte, and
// show them in messages.
#pragma once

#include <string>
#include <string_view>

namespace bmf {

// The name as UTF-16: valid UTF-8 decoded, each byte of an invalid sequence as the lone
// surrogate U+DC80..U+DCFF, which no valid text contains.
std::u16string FileNameToUtf16(std::string_view bytes);

// The inverse: UTF-16 back to bytes, the lone surrogates U+DC80..U+DCFF as the byte they
// stand for; any other lone surrogate becomes U+FFFD.
std::string FileNameFromUtf16(std::u16string_view text);

// The name for a message line: valid UTF-8 as it is, control characters, backslashes and
// the bytes of invalid sequences as \xNN, so that no name can garble a terminal.
std::string PrintableFileName(std::string_view bytes);

// The name without its folder and its last extension: "fonts/My font.bdf" is "My font".
std::string_view FileStem(std::string_view path);

// A word a shell reads back as it is: in single quotes unless it holds only characters
// that a shell takes literally (for the options a command prints to be run again).
std::string ShellWord(const std::string& word);

}  // namespace bmf
