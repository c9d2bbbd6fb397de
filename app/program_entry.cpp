/*
 * Handles the command line around the window's start. InformationRequested finds the options that
 * only print and returns their text for the caller to output; with no result, WindowArguments
 * supplies what the window receives. Both treat "--" as the end of the options, but the first
 * scans for it anywhere while the second drops it only directly after the program name.
 */
#include "program_entry.h"

#include <cstring>

#include "feedback.h"

namespace bmf {

// The -h, -v and "--" described here are matched by hand in InformationRequested, so a change to
// one needs the other. Qt's options are listed for the reader only; nothing here parses them.
std::string ProgramHelp() {
    return "Usage: bmf_zarn [options] [--] [FONT.bmf]\n"
           "Views and edits a BMF bitmap font: draws a line of text with it, shows all its\n"
           "glyphs, paints their pixels with undo, and saves the font with its info text.\n"
           "\n"
           "Options:\n"
           "  -h, --help        Shows this help and exits.\n"
           "  -v, --version     Shows the version and exits.\n"
           "  --                Ends the options; the next argument is the font.\n"
           "\n"
           "Qt's own options work as in every Qt program, among them:\n"
           "  -platform NAME    The window system: xcb, wayland, or offscreen without a display.\n"
           "  -display DISPLAY  The X display to use.\n"
           "  -style STYLE      The widget style (Fusion, Windows).\n"
           "  -reverse          Lays the window out right to left.\n"
           "\n"
           "In the window: \"^\" or Ctrl+O opens a font (or drop a file on the window), the scroll\n"
           "bar sets the magnification (1 to 32), Enter in the text box draws its text, \"+\" and\n"
           "\"-\" change the magnification after a click on the black area, a double click there\n"
           "or Ctrl+S saves the font with the text box's text as its info text, Ctrl+Shift+S\n"
           "saves it as a new file, Ctrl+N starts a new font, Ctrl+I imports one from a PNG\n"
           "sheet, an outline font, a .fnt, a BDF font or a text form. Ctrl+G opens the glyph\n"
           "table, where the left and right buttons paint pixels and its Tools, Glyph and Edit\n"
           "menus name the other tools and their keys; Ctrl+Z undoes, Ctrl+Shift+Z and\n"
           "Ctrl+Y redo, in either window. Right-click the black area for the menu, with Export\n"
           "drawing as PNG (Ctrl+E) and Copy drawing (Ctrl+C); hover it to see which font pixel\n"
           "is drawn where. Drag it with the middle button or Shift+arrow keys to move the\n"
           "drawing, Ctrl+0 brings all of it into view; Ctrl+wheel changes the magnification as\n"
           "\"+\" and \"-\" do.\n";
}

// The std::string comes first so that + joins strings; two bare literals cannot be added.
std::string ProgramVersion() { return std::string("bmf_zarn ") + BMF_VERSION + "\n"; }

// The first match wins, so "-v -h" prints the version. Only whole arguments count: "-hv" matches
// nothing and is left for the window.
std::optional<std::string> InformationRequested(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // What follows is a file name even if it looks like an option: "-- -h" asks for no help.
        if (std::strcmp(argument, "--") == 0) break;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) return ProgramHelp();
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0) return ProgramVersion();
    }
    return std::nullopt;
}

QStringList WindowArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Index 0 is the program name, which stays in the list. Only a "--" at index 1 is dropped,
        // so "bmf_zarn -- --" still passes the second one on as a file name. Qt's own options have
        // to be gone by now, or the "--" would sit further along and be kept.
        if (i == 1 && std::strcmp(argv[i], "--") == 0) continue;
        arguments << FileNameToQString(argv[i]);
    }
    return arguments;
}

}  // namespace bmf
