# Delay-loaded system libraries: the Windows builds link the system libraries that start-up does not use
# (file dialogs, printing, certificates, sound, sockets, the shell, OLE) so that each DLL loads on the first
# call into it instead of with the program. Every DLL a program imports is loaded and initialised before
# WinMain runs; under Wine these (with the DLLs they import in turn) cost the translator some 20 ms of
# start-up, for calls most runs make late or never.
#
# A delay-load import library holds, for each function, a stub that loads the DLL, looks the function up
# (mingw-w64's __delayLoadHelper2) and patches the call slot. dlltool's x86-64 stub keeps the four integer
# argument registers across that but not xmm0-3: a library whose functions take floating-point arguments
# cannot be delay-loaded this way (none of these has one). A DLL that is missing at that first call
# raises the delay-load exception (ERROR_MOD_NOT_FOUND) instead of keeping the program from starting; on
# Windows these DLLs are always present, so nothing catches it. Only functions go through the stubs; data
# would stay an ordinary import (none of these libraries exports any: ws2_32's in6addr_any is static data
# of its import library, linked from the ordinary library behind the delay-load one).
#
# As a module: delayed::<lib> for each library of ZELMO_DELAY_LOADED, linked instead of <lib>, and
# zelmo_check_delay_loaded(). As a script (cmake -P), the build steps below.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# Script mode 1 (-DIMPORT_LIBRARY -DOUTPUT -DDEF -DDLL -DNM -DDLLTOOL -DSTDCALL=ON|OFF): writes the
# delay-load import library OUTPUT for DLL, exporting every function the toolchain's import library
# IMPORT_LIBRARY does, through a module-definition file DEF made from the library's __imp_ symbols.
if(CMAKE_SCRIPT_MODE_FILE AND DEF)
  execute_process(COMMAND ${NM} ${IMPORT_LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot list the symbols of ${IMPORT_LIBRARY}")
  endif()
  # i686 names carry the C prefix "_" and stdcall's "@<bytes>": __imp__socket@12 is "socket@12" in the
  # definitions, which dlltool --kill-at imports as "socket" and links as _socket@12.
  set(c "")
  if(STDCALL)
    set(c "_")
  endif()
  string(REGEX MATCHALL " I __imp_${c}[^\n]+" imports "${symbols}")
  list(TRANSFORM imports REPLACE "^ I __imp_${c}" "")
  string(REGEX MATCHALL " T ${c}[^\n]+" stubs "${symbols}")
  list(TRANSFORM stubs REPLACE "^ T ${c}" "")
  # Functions only: an import slot without a call stub is data, which a delay-load stub cannot stand for.
  # It stays with the ordinary import library, and the test of zelmo_check_delay_loaded names the DLL.
  set(functions "")
  foreach(name IN LISTS imports)
    if(name IN_LIST stubs)
      list(APPEND functions ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES functions)
  list(SORT functions)
  if(NOT functions)
    message(FATAL_ERROR "${IMPORT_LIBRARY} imports no function from ${DLL}")
  endif()
  list(JOIN functions "\n" exports)
  file(WRITE ${DEF} "LIBRARY \"${DLL}\"\nEXPORTS\n${exports}\n")
  set(kill_at "")
  if(STDCALL)
    set(kill_at --kill-at)
  endif()
  file(REMOVE ${OUTPUT})
  execute_process(COMMAND ${DLLTOOL} ${kill_at} --input-def ${DEF} --dllname ${DLL} --output-delaylib ${OUTPUT}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dlltool could not write ${OUTPUT}")
  endif()
  return()
endif()

# Script mode 2 (-DOBJDUMP -DFILE -DDELAYED=<dll,...>): fails when the program FILE imports one of the
# delay-loaded DLLs the ordinary way, which happens when a target links the library itself or a call
# reaches the ordinary import library; the DLL would then load at start-up again.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot read the headers of ${FILE}")
  endif()
  # The ordinary import tables, up to the delay-load ones where objdump lists those too.
  string(FIND "${headers}" "The Import Tables" start)
  if(start LESS 0)
    message(FATAL_ERROR "${FILE} has no import tables")
  endif()
  string(SUBSTRING "${headers}" ${start} -1 headers)
  string(FIND "${headers}" "Delay Import" end)
  if(end GREATER_EQUAL 0)
    string(SUBSTRING "${headers}" 0 ${end} headers)
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" names "${headers}")
  list(TRANSFORM names REPLACE "^DLL Name: " "")
  list(TRANSFORM names TOLOWER)
  string(REPLACE "," ";" DELAYED "${DELAYED}")
  set(found "")
  foreach(dll IN LISTS DELAYED)
    string(TOLOWER "${dll}" dll)
    if(dll IN_LIST names)
      list(APPEND found ${dll})
    endif()
  endforeach()
  if(found)
    list(JOIN found "," found)
    message(FATAL_ERROR "${FILE} loads at start-up the DLLs it should load on first use:\n  ${found}")
  endif()
  return()
endif()

# zelmo_check_delay_loaded(<program>): a test that fails when the program imports one of the delay-loaded
# DLLs the ordinary way (nothing in the host build).
set(ZELMO_DELAY_LOAD_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(zelmo_check_delay_loaded target)
  if(NOT WIN32)
    return()
  endif()
  list(JOIN ZELMO_DELAY_LOADED_DLLS "," dlls)
  add_test(NAME ${ZELMO_TEST_PREFIX}${target}_delay_loaded
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DFILE=$<TARGET_FILE:${target}> -DDELAYED=${dlls}
            -P ${ZELMO_DELAY_LOAD_SCRIPT})
endfunction()

# The libraries start-up does not call. (msimg32 stays an ordinary import: the main window's first paint
# calls it.) The common controls load when a control first needs their window classes or an image list
# its system list (toolkit/graphics/CommonControls.h): the DLL registers its twenty-odd window classes as
# it loads, 3 to 8 ms under Wine, which the translator paid before its window showed.
set(ZELMO_DELAY_LOADED comdlg32 winspool crypt32 winmm ws2_32 mswsock shell32 ole32 comctl32)
set(ZELMO_DELAY_LOADED_DLLS "")
if(NOT WIN32)
  return()
endif()

set(stdcall OFF)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(stdcall ON)
endif()
foreach(lib IN LISTS ZELMO_DELAY_LOADED)
  # The toolchain's own import library, which names its DLL (winspool's is WINSPOOL.DRV).
  find_library(ZELMO_${lib}_IMPORT_LIBRARY NAMES ${lib} REQUIRED NO_CACHE)
  set(implib ${ZELMO_${lib}_IMPORT_LIBRARY})
  execute_process(COMMAND ${CMAKE_DLLTOOL} --identify ${implib} OUTPUT_VARIABLE dll
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND ZELMO_DELAY_LOADED_DLLS ${dll})
  set(out ${CMAKE_BINARY_DIR}/delay-load/libdelayed_${lib}.a)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIMPORT_LIBRARY=${implib} -DOUTPUT=${out} -DDEF=${CMAKE_BINARY_DIR}/delay-load/${lib}.def
            -DDLL=${dll} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DSTDCALL=${stdcall}
            -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${implib} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Making the delay-load import library of ${dll}"
    VERBATIM)
  add_custom_target(delayed_${lib}_import_library DEPENDS ${out})
  # The ordinary import library after the delay-load one brings only what the latter lacks: the static
  # helpers and data some import libraries carry.
  add_library(delayed_${lib} INTERFACE)
  target_link_libraries(delayed_${lib} INTERFACE ${out} ${lib})
  add_dependencies(delayed_${lib} delayed_${lib}_import_library)
  add_library(delayed::${lib} ALIAS delayed_${lib})
endforeach()
