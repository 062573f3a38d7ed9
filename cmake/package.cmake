# The Debian package: `cpack -G DEB` in the build folder writes
# markleaf_<version>_<arch>.deb, its dependencies derived from the linked
# libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME "markleaf")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Markleaf developers")
set(CPACK_PACKAGE_CONTACT "The Markleaf developers <packages@markleaf.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "annotate a screenshot and save the framed picture")
set(CPACK_PACKAGE_DESCRIPTION
    "Markleaf captures a region of the screen (or takes a pasted or opened image),\n"
    "lays it in a locked frame and lets you draw over it with freehand strokes,\n"
    "arrows, text, boxes, the highlighter and more, then saves the framed area\n"
    "as JPEG, PNG or WebP or copies it to the clipboard.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://markleaf.net/tools/markleaf/")
# The capture goes through the desktop's screenshot portal (its back end
# comes with the desktop) or one of these tools; the stamps are colour emoji.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "xdg-desktop-portal | gnome-screenshot | spectacle | maim, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "grim, slurp")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
