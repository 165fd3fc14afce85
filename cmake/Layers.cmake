# Every library of the tree is made by zelmo_add_library, which also checks its layering: a library links
# only the libraries below it, but the include path (the source root) finds every header, so a header of a
# higher library would still compile into a lower one. The check reads the #include lines of the library's
# sources and headers and fails the build on one that names a header of a library listed after it in
# ZELMO_LAYERS (cmake/LayerOrder.cmake). It runs as a build step that depends on those files, so it runs
# again whenever one of them changes (a check at configure time would miss an edited file), and it is cheap
# beside a compile. It sees direct includes only, which suffices: every library is checked.
include(${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake)
set(ZELMO_CHECK_INCLUDES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

# zelmo_add_library(<name> [DIR <folder>] [EXCLUDE <file>...] [LINKS <lib>...] [WIN32_LINKS <lib>...]
#                   [NATIVE_LINKS <lib>...])
# makes the static library <name> of the *.cpp and *.c files of <folder> (default: the current one) with
# those of its win32/ subfolder in the Windows builds and of native/ in the host build, leaving out the
# files that belong to another library by ZELMO_LAYERS and the EXCLUDE ones (relative to <folder>). Without
# sources it is an INTERFACE library. It links LINKS in every build, WIN32_LINKS in the Windows builds and
# NATIVE_LINKS in the host build (PUBLIC). Every build checks the includes of both platforms' files.
function(zelmo_add_library name)
  cmake_parse_arguments(L "" "DIR" "EXCLUDE;LINKS;WIN32_LINKS;NATIVE_LINKS" ${ARGN})
  list(FIND ZELMO_LAYERS_NAMES ${name} position)
  if(position LESS 0)
    message(FATAL_ERROR "zelmo_add_library: ${name} is not listed in ZELMO_LAYERS (cmake/LayerOrder.cmake)")
  endif()
  if(NOT L_DIR)
    set(L_DIR .)
  endif()
  get_filename_component(dir ${L_DIR} ABSOLUTE)
  if(WIN32)
    set(platform win32)
  else()
    set(platform native)
  endif()

  set(sources)
  set(checked)
  foreach(sub "" /win32 /native)
    file(GLOB found CONFIGURE_DEPENDS ${dir}${sub}/*.h ${dir}${sub}/*.cpp ${dir}${sub}/*.c)
    foreach(file ${found})
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${file})
      file(RELATIVE_PATH local ${dir} ${file})
      zelmo_layer_of(${path} owner)
      if(NOT owner MATCHES "^${name};" OR local IN_LIST L_EXCLUDE)
        continue()
      endif()
      list(APPEND checked ${file})
      if(file MATCHES "\\.(cpp|c)$" AND (sub STREQUAL "" OR sub STREQUAL "/${platform}"))
        list(APPEND sources ${file})
      endif()
    endforeach()
  endforeach()

  set(links ${L_LINKS})
  if(WIN32)
    list(APPEND links ${L_WIN32_LINKS})
  else()
    list(APPEND links ${L_NATIVE_LINKS})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${links})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${links})
  endif()

  # Lists pass to the script joined by "|": a ";" would split the command's argument.
  string(REPLACE ";" "|" file_list "${checked}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${name} -DROOT=${PROJECT_SOURCE_DIR} -DFILES=${file_list} -DSTAMP=${stamp}
            -P ${ZELMO_CHECK_INCLUDES_SCRIPT}
    DEPENDS ${checked} ${ZELMO_CHECK_INCLUDES_SCRIPT} ${ZELMO_LAYER_ORDER_FILE}
    COMMENT "Checking that ${name} includes no higher layer"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()
