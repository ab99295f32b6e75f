# `cmake --build build --target uninstall`: removes every file of the install recorded
# in the manifest (see install_record.cmake), then each folder that install created,
# deepest first, when it is empty; then the record itself. Files that are already gone
# are passed over; a folder that holds anything else stays.
#
#   cmake -DZELBAR_DEFAULT_MANIFEST=FILE -P uninstall.cmake
# (ZELBAR_INSTALL_MANIFEST in the environment names another record, as for the install)
cmake_policy(VERSION 3.16)

set(manifest "$ENV{ZELBAR_INSTALL_MANIFEST}")
if(manifest STREQUAL "")
  set(manifest "${ZELBAR_DEFAULT_MANIFEST}")
endif()
if(NOT EXISTS "${manifest}")
  message(STATUS "Nothing to uninstall: no install is recorded in ${manifest}")
  return()
endif()

file(STRINGS "${manifest}" lines)
set(folders "")
foreach(line IN LISTS lines)
  if(line MATCHES "^file (.*)$")
    set(path "${CMAKE_MATCH_1}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
      if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
        message(WARNING "Left in place, now a folder: ${path}")
      else()
        message(STATUS "Removing: ${path}")
        file(REMOVE "${path}")
      endif()
    endif()
  elseif(line MATCHES "^folder (.*)$")
    list(APPEND folders "${CMAKE_MATCH_1}")
  endif()
endforeach()

# A folder sorts after its parent; the reverse order empties children first.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB entries LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(entries STREQUAL "")
      message(STATUS "Removing folder: ${folder}")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
file(REMOVE "${manifest}")
