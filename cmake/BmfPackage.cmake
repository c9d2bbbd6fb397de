# The Debian package, made by `cpack -G DEB` in the build folder from what `cmake --install`
# installs. Debian's own triggers refresh the menu, MIME and icon caches, so the package has
# no maintainer scripts.
set(CPACK_PACKAGE_NAME ${BMF_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BMF_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and info-text editor for BMF bitmap fonts")
set(CPACK_PACKAGE_DESCRIPTION
    "bmf_zarn opens a BMF bitmap font and draws a line of text with it on
black, each font pixel magnified to a square of 1 to 32 screen pixels.
Its text box holds the font's info text, which a double click saves back
into the font.

bmf-tool is the same font core on the command line: it shows what a font
file holds, draws text with a font into a PNG file, writes a font back
with a new info text and checks font files.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BMF_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only the binary package: a source package would copy the whole source tree, build folders too.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
