# The two Debian packages, made by `cpack -G DEB` in the build folder from the two install
# components: bmf-tool (component `tool`: the command line, which needs no display) and
# bmf-zarn (component `window`: the window and what a desktop needs, depending on bmf-tool).
# Debian's own triggers refresh the menu, MIME and icon caches, so neither has maintainer
# scripts.
set(CPACK_PACKAGE_NAME ${BMF_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BMF_PACKAGE_MAINTAINER})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tool window)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE ${BMF_PACKAGE_NAME})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BMF_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The libraries that the programs load when first needed (images/include/bmf/lazy_library.h):
# the binaries do not name them, so dpkg-shlibdeps cannot find them. libwoff1 is the WOFF2
# library that the programs' own module libbmf_woff2.so links.
set(BMF_LOADED_LIBRARIES "zlib1g (>= 1:1.2.0), libspng0 (>= 0.7.3), libfreetype6 (>= 2.6), libwoff1 (>= 1.0.2)")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME ${BMF_TOOL_PACKAGE_NAME})
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS ${BMF_LOADED_LIBRARIES})
set(CPACK_DEBIAN_TOOL_DESCRIPTION
    "command-line tool for BMF bitmap fonts
bmf-tool shows what a BMF font file holds, draws text with a font into a
PNG file, draws a chart of its glyphs, writes a font back with a new info
text and checks font files, many at once on all cores. Its convert command
turns fonts into and out of BDF, a text form and AngelCode BMFont, and
makes fonts from sprite sheets and outline fonts.

It needs no display and no toolkit, so it runs in scripts and containers.
The window that draws and edits fonts is in the package bmf-zarn.")
# Before 1.1.0 the one package bmf-zarn held bmf-tool and its files: they move here.
set(CPACK_DEBIAN_TOOL_PACKAGE_REPLACES "${BMF_PACKAGE_NAME} (<< 1.1.0)")
set(CPACK_DEBIAN_TOOL_PACKAGE_BREAKS "${BMF_PACKAGE_NAME} (<< 1.1.0)")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME ${BMF_PACKAGE_NAME})
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS ${BMF_LOADED_LIBRARIES})
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "viewer and info-text editor for BMF bitmap fonts
bmf_zarn opens a BMF bitmap font and draws a line of text with it on
black, each font pixel magnified to a square of 1 to 32 screen pixels.
Its text box holds the font's info text, which a double click saves back
into the font; its glyph table shows and edits every glyph and the palette.

The same font core on the command line, bmf-tool, is in the package
bmf-tool, which this package depends on.")
# The window's package depends on the tool's of the same version (its documents link there).
set(CPACK_COMPONENT_WINDOW_DEPENDS tool)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

# Only the binary packages: a source package would copy the whole source tree, build folders too.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
