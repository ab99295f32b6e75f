# The install's record for `uninstall`, included by the first and the last install rule.
#
#   ZELBAR_RECORD begin   notes which of ZELBAR_INSTALL_FOLDERS (relative to the prefix,
#                         or absolute) and their parents are missing before anything is
#                         installed
#   ZELBAR_RECORD end     writes the record: the install's root, every file installed
#                         and every folder above them that was missing at the beginning
#
# The record goes to the file that the environment variable ZELBAR_INSTALL_MANIFEST
# names, else to ZELBAR_DEFAULT_MANIFEST; one line each, "root PATH", "file PATH",
# "folder PATH", so any name but one with a line break fits. A new install into the same
# root keeps the folders an earlier one created: they are still the install's own.

# Run inside cmake_install.cmake, which sets no policies of its own.
cmake_policy(VERSION 3.16)

get_filename_component(_zelbar_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

if(ZELBAR_RECORD STREQUAL "begin")
  set(ZELBAR_MISSING_FOLDERS "")
  foreach(_zelbar_folder IN LISTS ZELBAR_INSTALL_FOLDERS)
    if(IS_ABSOLUTE "${_zelbar_folder}")
      set(_zelbar_folder "$ENV{DESTDIR}${_zelbar_folder}")
    else()
      set(_zelbar_folder "${_zelbar_root}/${_zelbar_folder}")
    endif()
    get_filename_component(_zelbar_folder "${_zelbar_folder}" ABSOLUTE)
    # The folder and each parent, up to the first that exists.
    while(NOT EXISTS "${_zelbar_folder}")
      list(APPEND ZELBAR_MISSING_FOLDERS "${_zelbar_folder}")
      get_filename_component(_zelbar_parent "${_zelbar_folder}" DIRECTORY)
      if(_zelbar_parent STREQUAL "" OR _zelbar_parent STREQUAL _zelbar_folder)
        break()
      endif()
      set(_zelbar_folder "${_zelbar_parent}")
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES ZELBAR_MISSING_FOLDERS)
  return()
endif()

# CPack installs into a staging folder of its own: no record of that.
if(_zelbar_root MATCHES "/_CPack_Packages/")
  return()
endif()

set(_zelbar_manifest "$ENV{ZELBAR_INSTALL_MANIFEST}")
if(_zelbar_manifest STREQUAL "")
  set(_zelbar_manifest "${ZELBAR_DEFAULT_MANIFEST}")
endif()

set(_zelbar_created "")
foreach(_zelbar_folder IN LISTS ZELBAR_MISSING_FOLDERS)
  if(IS_DIRECTORY "${_zelbar_folder}")
    list(APPEND _zelbar_created "${_zelbar_folder}")
  endif()
endforeach()
if(EXISTS "${_zelbar_manifest}")
  file(STRINGS "${_zelbar_manifest}" _zelbar_old)
  if("root ${_zelbar_root}" IN_LIST _zelbar_old)
    foreach(_zelbar_line IN LISTS _zelbar_old)
      if(_zelbar_line MATCHES "^folder (.*)$")
        if(IS_DIRECTORY "${CMAKE_MATCH_1}")
          list(APPEND _zelbar_created "${CMAKE_MATCH_1}")
        endif()
      endif()
    endforeach()
  endif()
endif()
list(REMOVE_DUPLICATES _zelbar_created)

set(_zelbar_text "root ${_zelbar_root}\n")
foreach(_zelbar_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  string(APPEND _zelbar_text "file ${_zelbar_file}\n")
endforeach()
foreach(_zelbar_folder IN LISTS _zelbar_created)
  string(APPEND _zelbar_text "folder ${_zelbar_folder}\n")
endforeach()
file(WRITE "${_zelbar_manifest}" "${_zelbar_text}")
