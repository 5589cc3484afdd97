# Run by cmake --install and cpack: the menu entry starts the program where this install puts it
# (/usr/games/zintaro for the Debian package). Each destination gets its own copy in the build folder,
# so that installs into two places at once do not write each other's.
set(ZINTARO_PROGRAM "${CMAKE_INSTALL_PREFIX}/${ZINTARO_GAMES_DIR}/zintaro")
string(SHA1 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${ZINTARO_DESKTOP_ENTRIES}/${destination}/${ZINTARO_DESKTOP_NAME}")
configure_file("${ZINTARO_DESKTOP_TEMPLATE}" "${entry}")
file(INSTALL "${entry}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZINTARO_APPLICATIONS_DIR}")
