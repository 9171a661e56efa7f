# The Debian package, built by scripts/package.sh through CPack from what the
# install rules put in place. Its dependencies are read off the binaries by
# dpkg-shlibdeps; what the window needs at run time without linking it (the
# Japanese fonts, the SVG icon loader, Qt's Japanese dialogs, Qt's Wayland
# platform) is recommended.
if(WIN32)
    return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VINTREL_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR ${VINTREL_ORGANISATION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VINTREL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-ipafont-gothic | fonts-noto-cjk, fonts-liberation2, libqt6svg6, qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "source code to HTML converter in Japanese and English")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vintrel turns program source, mainly VBA or Visual Basic code copied from an
editor, into an HTML fragment ready to paste into a web page or an HTML
editor: every line ends in a line break tag, blanks and tabs keep the
indentation, comments can be dark green and lines that start in column 1
bold and dark blue. Copy code, press one button, paste.
.
The package holds the window program and vintrel-convert, the same
conversion as a filter for scripts. Both speak Japanese on a Japanese desktop
and English on any other.")

include(CPack)
