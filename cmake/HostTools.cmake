# Programs the build runs while it builds (converters and generators of ours). They are targets of the
# native build. A cross build cannot run what it compiles, so it runs the native build's: tools/build.sh
# builds them there before any cross build and hands their folder over as ZELMO_HOST_TOOLS_DIR. The tools
# are thus compiled once per clone, with the rest of the native build, not once more in a project of
# their own.
#
#   zelmo_host_tool(<name> <command var> <depends var>)
#
# sets <command var> to the tool's path for a custom command's COMMAND and <depends var> to what that
# command must list in DEPENDS. Each tool's folder holds a CMakeLists.txt that only adds the executable
# and links it to the portable libraries it needs.

# Every tool, as name=folder (relative to the source tree).
set(ZELMO_HOST_TOOLS zelmo_formconv=toolkit/formconv zelmo_busy_animation=app/busy-animation)
set(ZELMO_HOST_TOOLS_DIR "" CACHE PATH "A cross build's host tools: the native build's host-tools folder")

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

  if(NOT ZELMO_HOST_TOOLS_DIR)
    message(FATAL_ERROR "A cross build runs the native build's tools: configure it with "
                        "-DZELMO_HOST_TOOLS_DIR=<native build>/host-tools (tools/build.sh does)")
  endif()
  # The file itself is the dependency: when the native build remakes a tool, what it made is made again.
  set(tool ${ZELMO_HOST_TOOLS_DIR}/${name}/${name}${CMAKE_HOST_EXECUTABLE_SUFFIX})
  set(${var} ${tool} PARENT_SCOPE)
  set(${dep} ${tool} PARENT_SCOPE)
endfunction()

# zelmo_add_host_tools_target(): in the native build, the target `host_tools` that makes every tool, which
# tools/build.sh builds before a cross build. Called once every library a tool links is defined.
function(zelmo_add_host_tools_target)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  add_custom_target(host_tools)
  foreach(entry ${ZELMO_HOST_TOOLS})
    string(REGEX REPLACE "=.*" "" name ${entry})
    zelmo_host_tool(${name} tool tool_target)
    add_dependencies(host_tools ${tool_target})
  endforeach()
endfunction()
