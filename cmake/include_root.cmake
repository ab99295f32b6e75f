# Include roots: a target's users see only the headers it names, under the same
# "folder/header.h" paths the sources use. A root is a folder in the build tree holding
# one symbolic link per named header, so nothing else of the source tree (internal
# headers, test headers) is reachable through it.
#
#   zelbar_include_root(TARGET SCOPE PATH...)
#
# PATHs are relative to the project root (model/model.h); SCOPE is PUBLIC, PRIVATE or
# INTERFACE as for target_include_directories. One root per target, named after it.
function(zelbar_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  # Made afresh at each configure, so a header taken off the list is gone from the root.
  # The root holds links to files only, so removing it never touches the sources.
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "zelbar_include_root(${target}): ${path} does not exist")
    endif()
    get_filename_component(folder ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
endfunction()
