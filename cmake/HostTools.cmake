# Programs the build runs while it builds (converters and generators of ours). The native build makes them
# as targets of the tree. A cross build cannot run what it compiles, so it configures cmake/host as a
# project of its own for the machine that builds: one project for every tool, compiling the portable
# libraries they need once with the host's compiler.
#
#   zelmo_host_tool(<name> <command var> <depends var>)
#
# sets <command var> to the tool's path for a custom command's COMMAND and <depends var> to what that
# command must list in DEPENDS. Each tool's folder holds a CMakeLists.txt that only adds the executable
# and links it to the portable libraries by their names in the tree (toolkit_classes, codecs_gif), which
# the host project defines alike.
include(ExternalProject)

# Every tool, as name=folder (relative to the source tree).
set(ZELMO_HOST_TOOLS zelmo_formconv=toolkit/formconv zelmo_busy_animation=app/busy-animation)

function(zelmo_host_tool name var dep)
  set(folder)
  foreach(entry ${ZELMO_HOST_TOOLS})
    if(entry MATCHES "^${name}=(.+)$")
      set(folder ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT folder)
    message(FATAL_ERROR "zelmo_host_tool: ${name} is not listed in ZELMO_HOST_TOOLS")
  endif()

  if(NOT CMAKE_CROSSCOMPILING)
    if(NOT TARGET ${name})
      add_subdirectory(${PROJECT_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/host-tools/${name})
    endif()
    set(${var} $<TARGET_FILE:${name}> PARENT_SCOPE)
    set(${dep} ${name} PARENT_SCOPE)
    return()
  endif()

  set(dir ${CMAKE_BINARY_DIR}/host-tools)
  if(NOT TARGET zelmo_host_tools)
    # Every cross build of a clone builds its host tools in one folder (tools/build.sh names it), so
    # they are compiled once, not once per target; each build's step takes the folder's lock.
    set(ZELMO_HOST_TOOLS_BUILD ${dir}/build CACHE PATH "The host project's build folder")
    find_program(ZELMO_HOST_CXX NAMES clang++ c++ g++ REQUIRED)
    set(folders)
    set(products)
    foreach(entry ${ZELMO_HOST_TOOLS})
      string(REPLACE "=" ";" entry ${entry})
      list(GET entry 0 tool)
      list(GET entry 1 tool_folder)
      list(APPEND folders ${tool_folder})
      list(APPEND products ${ZELMO_HOST_TOOLS_BUILD}/bin/${tool}${CMAKE_HOST_EXECUTABLE_SUFFIX})
    endforeach()
    list(JOIN folders "|" folders)
    set(args -DCMAKE_CXX_COMPILER=${ZELMO_HOST_CXX} -DCMAKE_BUILD_TYPE=Release -DZELMO_HOST_TOOL_DIRS=${folders})
    if(CCACHE_PROGRAM)
      list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM})
    endif()
    ExternalProject_Add(zelmo_host_tools
      SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host
      BINARY_DIR ${ZELMO_HOST_TOOLS_BUILD}
      PREFIX ${dir}
      CMAKE_ARGS ${args}
      BUILD_COMMAND flock ${ZELMO_HOST_TOOLS_BUILD}.lock ${CMAKE_COMMAND} --build ${ZELMO_HOST_TOOLS_BUILD}
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${products}
      INSTALL_COMMAND "")
  endif()
  set(tool ${ZELMO_HOST_TOOLS_BUILD}/bin/${name}${CMAKE_HOST_EXECUTABLE_SUFFIX})
  set(${var} ${tool} PARENT_SCOPE)
  set(${dep} ${tool} zelmo_host_tools PARENT_SCOPE)
endfunction()
