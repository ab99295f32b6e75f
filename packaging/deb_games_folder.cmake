# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files before it packs them: a
# game installed beside the other programs moves to the folder Debian keeps games in.
# The art is found through the path from the game's folder to the prefix, which is
# the same from bin/ and games/.
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(CPACK_ZELBAR_GAMESDIR STREQUAL "bin" AND EXISTS "${staged}/bin/zelbar")
  file(MAKE_DIRECTORY "${staged}/games")
  file(RENAME "${staged}/bin/zelbar" "${staged}/games/zelbar")
endif()
# The Python module moves to the folder Debian's Python packages live in, which the
# interpreter searches whatever its version.
if(CPACK_ZELBAR_PYTHONDIR AND NOT CPACK_ZELBAR_PYTHONDIR STREQUAL "lib/python3/dist-packages")
  file(GLOB modules "${staged}/${CPACK_ZELBAR_PYTHONDIR}/zelbar*.so")
  if(modules)
    file(MAKE_DIRECTORY "${staged}/lib/python3/dist-packages")
    foreach(module ${modules})
      get_filename_component(name "${module}" NAME)
      file(RENAME "${module}" "${staged}/lib/python3/dist-packages/${name}")
    endforeach()
    # The folders left empty behind it go too.
    set(folder "${staged}/${CPACK_ZELBAR_PYTHONDIR}")
    while(NOT folder STREQUAL "${staged}/lib")
      file(GLOB left "${folder}/*")
      if(left)
        break()
      endif()
      file(REMOVE_RECURSE "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endif()
endif()
