# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files before it packs them: a
# game installed beside the other programs moves to the folder Debian keeps games in.
# The art is found through the path from the game's folder to the prefix, which is
# the same from bin/ and games/.
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(CPACK_ZELBAR_GAMESDIR STREQUAL "bin" AND EXISTS "${staged}/bin/zelbar")
  file(MAKE_DIRECTORY "${staged}/games")
  file(RENAME "${staged}/bin/zelbar" "${staged}/games/zelbar")
endif()
