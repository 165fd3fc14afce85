# Build check of the resources a Windows program or library must hold: a missing one would only show when
# the program runs (a resource error at start-up), so the build fails at once instead.
set(ZELMO_CHECK_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckResources.cmake)

# zelmo_check_resources(target TYPE:NAME...): after each link of `target` (see CheckResources.cmake for
# the entries). Nothing in the host build, which has no executable resources.
function(zelmo_check_resources target)
  if(NOT WIN32)
    return()
  endif()
  list(JOIN ARGN "," entries)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DWINDRES=${CMAKE_RC_COMPILER} -DFILE=$<TARGET_FILE:${target}>
            -DENTRIES=${entries} -P ${ZELMO_CHECK_RESOURCES_SCRIPT}
    VERBATIM)
endfunction()
