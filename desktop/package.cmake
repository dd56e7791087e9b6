# The Debian package CPack builds from the installed files: run cpack in
# the build folder. Its libraries are found by dpkg-shlibdeps; the daemon
# is recommended, since the saver also runs without it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "${VELMORA_AUTHOR_NAME}")
set(CPACK_PACKAGE_CONTACT "${VELMORA_AUTHOR_EMAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clock screen saver with a figure that strikes the hours")
set(CPACK_PACKAGE_DESCRIPTION "Velmora covers the screen with a figure rising behind a large round dial
whose hands are rows of shiny balls. The figure strikes the hours, chimes
at the half hour and the quarters, moves its mouth with every stroke and
now and then turns its head.

It runs on its own (velmora /s, for xss-lock or xautolock) or as a hack of
XScreenSaver, on every monitor, and has a small options dialog.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_AUTHOR_NAME} <${VELMORA_AUTHOR_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELMORA_AUTHOR_WEB}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Only what the desktop needs goes into the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
