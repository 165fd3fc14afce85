# One-way layers (the toolkit's, the network library's): a layer's library links only the layers below it, but
# the include path (the source root) finds every header, so a header of a higher layer would still compile
# into a lower one. This check closes that hole: it reads the #include lines of a layer's sources and headers
# and fails the build on one that names a header of a layer above. It runs as a build step that depends on
# those files, so it runs again whenever one of them changes (a check at configure time would miss an edited
# file), and it is cheap beside a compile. It sees direct includes only, which suffices: every layer is
# checked.
set(ZELMO_CHECK_INCLUDES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

# zelmo_check_includes(<target> DIRS <dir>... FORBID <prefix>...): every build of <target> (and, for an
# INTERFACE library, of each target that links it) first checks that no source or header in the DIRS,
# their win32/ and their native/ subfolders includes a header whose path starts with one of the FORBID
# prefixes ("toolkit/rtl/"). Both platforms' subfolders are read in every build.
function(zelmo_check_includes target)
  cmake_parse_arguments(C "" "" "DIRS;FORBID" ${ARGN})
  set(files)
  foreach(dir ${C_DIRS})
    get_filename_component(dir ${dir} ABSOLUTE)
    foreach(sub "" /win32 /native)
      file(GLOB found CONFIGURE_DEPENDS ${dir}${sub}/*.h ${dir}${sub}/*.cpp ${dir}${sub}/*.c)
      list(APPEND files ${found})
    endforeach()
  endforeach()
  # Lists pass to the script joined by "|": a ";" would split the command's argument.
  string(REPLACE ";" "|" file_list "${files}")
  string(REPLACE ";" "|" forbid_list "${C_FORBID}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DROOT=${PROJECT_SOURCE_DIR} -DFILES=${file_list}
            -DFORBID=${forbid_list} -DSTAMP=${stamp} -P ${ZELMO_CHECK_INCLUDES_SCRIPT}
    DEPENDS ${files} ${ZELMO_CHECK_INCLUDES_SCRIPT}
    COMMENT "Checking that ${target} includes no higher layer"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
