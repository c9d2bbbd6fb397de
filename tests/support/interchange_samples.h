// Texts in the interchange formats as other hands write them, for the codec tests and the
// fuzzers' seeds alike.
#pragma once

#include <string>

namespace bmf::test {

// BDF as bitmap-font editors and converters write it: comments in the header, among the
// properties and between glyphs, SWIDTH, properties of their own, rows with more bytes than
// the box needs and in lower case, glyphs out of order, one glyph unencoded and one whose
// character (U+4E2D) has no byte in the code page, one without SWIDTH.
inline std::string ToolWrittenBdf() {
    return "STARTFONT 2.1\n"
           "COMMENT Exported by some editor\n"
           "FONT -Misc-Fixed-Medium-R-Normal--8-80-75-75-C-60-ISO10646-1\n"
           "SIZE 8 75 75\n"
           "FONTBOUNDINGBOX 6 8 0 -2\n"
           "STARTPROPERTIES 6\n"
           "COMMENT properties follow\n"
           "FONT_ASCENT 6\n"
           "FONT_DESCENT 2\n"
           "COPYRIGHT \"Public domain, \"\"Fixed\"\" \xC2\xA9\"\n"
           "CHARSET_REGISTRY \"ISO10646\"\n"
           "CHARSET_ENCODING \"1\"\n"
           "DEFAULT_CHAR 0\n"
           "ENDPROPERTIES\n"
           "CHARS 5\n"
           "STARTCHAR B\nENCODING 66\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 3 2 1 -1\nBITMAP\nc0ff\na000\nENDCHAR\n"
           "COMMENT between glyphs\n"
           "STARTCHAR A\nENCODING 65\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 10 1 0 4\nBITMAP\nFFC0\nENDCHAR\n"
           "STARTCHAR uni4E2D\nENCODING 20013\nSWIDTH 750 0\nDWIDTH 8 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
           "STARTCHAR unencoded\nENCODING -1\nSWIDTH 750 0\nDWIDTH 8 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
           "STARTCHAR Euro\nENCODING 8364\nDWIDTH 5 0\nBBX 2 1 0 0\nBITMAP\n4\nENDCHAR\n"
           "ENDFONT\n";
}

// The text form as a hand may write it: CR LF, comments, indentation, statements in any
// order and some left out, numbers in hex, UTF-8 for characters of the code page.
inline std::string HandWrittenTextForm() {
    return "# made by hand\r\n"
           "\r\n"
           "bmf-text 1\r\n"
           "  info \"caf\xC3\xA9 \xE2\x82\xAC\"   \r\n"
           "color 1 63 0 0\t\r\n"
           "   # a comment between statements\r\n"
           "glyph 65 width 2 height 1 offset 0 0x7F advance -1  \r\n"
           "1.  \r\n"
           "extra_advance 0x7f\r\n"
           "glyph 0XFF width 1 height 2 offset 0 0 advance 1 hex\r\n"
           "  FF\r\n"
           "0a";
}

}  // namespace bmf::test
