# What `cmake --install` puts where, and the Debian package that `cpack -G DEB` builds from the same rules.
# Only the game is installed: the test programs, the benchmarks and the asset tool stay in the build folder.

install(TARGETS tidewater RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB TIDEWATER_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.bmp ${CMAKE_SOURCE_DIR}/data/*.png
     ${CMAKE_SOURCE_DIR}/data/*.ttf ${CMAKE_SOURCE_DIR}/data/*.wav)
install(FILES ${TIDEWATER_DATA_FILES} DESTINATION ${TIDEWATER_INSTALL_DATADIR})
install(FILES data/LICENSE-fonts.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The menu entry names the executable by its full path, which is known only when installing: `cmake --install
# --prefix` and the Debian package choose the prefix then.
install(CODE "set(TIDEWATER_DESKTOP_IN \"${CMAKE_SOURCE_DIR}/dist/tidewater.desktop.in\")
              set(TIDEWATER_DESKTOP_OUT \"${CMAKE_BINARY_DIR}/tidewater.desktop\")
              set(TIDEWATER_BINDIR \"${CMAKE_INSTALL_BINDIR}\")")
install(SCRIPT dist/desktop_entry.cmake)
install(FILES ${CMAKE_BINARY_DIR}/tidewater.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 64x64 128x128)
  install(FILES dist/icons/${size}/tidewater.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# The project has no public address yet: a release names its own with these two settings (and the package's
# maintainer below).
set(TIDEWATER_APPSTREAM_ID "org.example.tidewater" CACHE STRING "The AppStream component id (reversed domain)")
set(TIDEWATER_SCREENSHOT_URL "https://example.org/tidewater/screenshot.png" CACHE STRING
    "Where software centres fetch the screenshot (docs/screenshot.png)")
configure_file(dist/tidewater.metainfo.xml.in ${TIDEWATER_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TIDEWATER_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian ships manual pages compressed; -n leaves the name and time out, so every build gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT tidewater.6.gz
                   COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/dist/tidewater.6 > tidewater.6.gz
                   DEPENDS dist/tidewater.6 VERBATIM)
add_custom_target(tidewater_manual ALL DEPENDS tidewater.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/tidewater.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME tidewater)
set(CPACK_PACKAGE_VENDOR "The Tidewater developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based fishing and whaling game for a local network")
set(CPACK_PACKAGE_DESCRIPTION
    "Two to five players on a local network each sail a fishing ship on a small
sea: they fish, sell the catch in the ports, buy a bigger ship and harpoons,
and hunt the one whale that wanders the sea. The first player to capture it
wins. One machine hosts the game and the others join it by its address.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(TIDEWATER_MAINTAINER "The Tidewater developers <tidewater@example.org>" CACHE STRING
    "The Debian package's maintainer")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TIDEWATER_MAINTAINER})
# The runtime libraries' packages, read from the executable by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A start-up failure shows its message box through xmessage: started from the menu, there is no terminal to read.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS x11-utils)
include(CPack)
