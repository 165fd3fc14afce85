# Script (cmake -P) that checks that a Windows program or library holds the named resources. It lists the
# file's resources with the resource compiler (windres -O rc) and fails naming every missing one.
#   -DWINDRES=<windres> -DFILE=<exe or dll> -DENTRIES=<TYPE:NAME,...>
# TYPE is RCDATA, BITMAP, CURSOR, ICON (the named groups), a custom type such as GIF or MyRes, or STRING
# with a string-table id as NAME. Names and types compare without regard to case, as the system finds them.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${WINDRES}" -i "${FILE}" -O rc
                OUTPUT_VARIABLE dump ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0 AND NOT error MATCHES "no resource")
  message(FATAL_ERROR "Cannot list the resources of ${FILE}: ${error}")
endif()

# The dump's comments name each resource: "/* Type: rcdata" (or a quoted custom type) and
# "Name: "TFRMMAIN".  */"; string tables list their entries as "  58910, ...".
string(REPLACE ";" "," dump "${dump}")
string(REGEX MATCHALL "[^\n]*\n" lines "${dump}")
set(found "")
set(type "")
foreach(line IN LISTS lines)
  if(line MATCHES "^/\\* Type: \"?([^\"\n]*)\"?")
    string(TOUPPER "${CMAKE_MATCH_1}" type)
    if(type STREQUAL "GROUP CURSOR")
      set(type CURSOR)
    elseif(type STREQUAL "GROUP ICON")
      set(type ICON)
    elseif(type STREQUAL "CURSOR" OR type STREQUAL "ICON")
      set(type "IMAGE")  # the numbered images inside the groups
    endif()
  endif()
  # Quoted names, or numbers. (One MATCHES per if: a failed one clears what the other captured.)
  if(line MATCHES "Name: \"([^\"]*)\"\\.  \\*/")
    string(TOUPPER "${CMAKE_MATCH_1}" name)
    list(APPEND found "${type}:${name}")
  elseif(line MATCHES "Name: ([0-9]+)\\.  \\*/")
    list(APPEND found "${type}:${CMAKE_MATCH_1}")
  endif()
  if(type STREQUAL "STRINGTABLE" AND line MATCHES "^  ([0-9]+), ")
    list(APPEND found "STRING:${CMAKE_MATCH_1}")
  endif()
endforeach()

string(REPLACE "," ";" ENTRIES "${ENTRIES}")
set(missing "")
foreach(entry IN LISTS ENTRIES)
  string(TOUPPER "${entry}" key)
  if(NOT key IN_LIST found)
    list(APPEND missing "${entry}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "," missing)
  # The list on an indented line of its own: CMake wraps message text at a width that depends on the path.
  message(FATAL_ERROR "${FILE} lacks the resources:\n  ${missing}")
endif()
