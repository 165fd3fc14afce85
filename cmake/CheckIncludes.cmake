# Script (cmake -P) that fails when a file of a library includes a header of a library listed after it in
# ZELMO_LAYERS, or a header by a relative path, naming each such include; otherwise it touches the stamp
# file (see Layers.cmake).
#   -DLIBRARY=<name> -DROOT=<source root> -DFILES=<file|...> -DSTAMP=<file>
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake)

list(FIND ZELMO_LAYERS_NAMES ${LIBRARY} own)
string(REPLACE "|" ";" files "${FILES}")
set(found "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include[ \t]*[\"<]([^\">]*)")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    # Every include names its header from the source root: a relative one ("../x.h") would take its
    # library from wherever the including file stands, past the layer check below.
    if(header MATCHES "(^|/)\\.\\.?/")
      file(RELATIVE_PATH name ${ROOT} ${file})
      string(APPEND found "\n  ${name} includes ${header} (a relative path: name it from the source root)")
      continue()
    endif()
    zelmo_layer_of(${header} owner)
    if(owner)
      list(GET owner 0 library)
      list(GET owner 1 position)
      if(position GREATER own)
        file(RELATIVE_PATH name ${ROOT} ${file})
        string(APPEND found "\n  ${name} includes ${header} (${library})")
      endif()
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${LIBRARY} may not include the libraries listed after it in ZELMO_LAYERS "
                      "(cmake/LayerOrder.cmake), nor a header by a relative path:${found}")
endif()
file(TOUCH ${STAMP})
