# Third-party dependencies: zlib (Debian's mingw package, the host's natively), and OpenSSL and libjpeg built by tools/setup.sh
# into the machine's dependency cache.
set(ZELMO_DEPS_CACHE "$ENV{ZELMO_DEPS_CACHE}")
if(NOT ZELMO_DEPS_CACHE)
  set(ZELMO_DEPS_CACHE /var/cache/zelmo-deps)
endif()

if(WIN32)
  # The pinned versions tools/setup.sh built; the cache folders are named without the epoch.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/dependencies.txt)
  file(STRINGS ${PROJECT_SOURCE_DIR}/tools/dependencies.txt pins REGEX "^[A-Z_]+_VERSION=")
  foreach(pin IN LISTS pins)
    string(REGEX REPLACE "^([A-Z_]+)=([0-9]+:)?(.*)$" "\\1;\\3" pin "${pin}")
    list(GET pin 0 key)
    list(GET pin 1 value)
    set(ZELMO_${key} "${value}")
  endforeach()
  set(ZELMO_OPENSSL_DIR ${ZELMO_DEPS_CACHE}/openssl-${ZELMO_OPENSSL_VERSION}-${ZELMO_TRIPLE})
  set(ZELMO_LIBJPEG_DIR ${ZELMO_DEPS_CACHE}/libjpeg-${ZELMO_LIBJPEG_VERSION}-${ZELMO_TRIPLE})
  foreach(dir ${ZELMO_OPENSSL_DIR} ${ZELMO_LIBJPEG_DIR})
    if(NOT EXISTS ${dir}/.done)
      message(FATAL_ERROR "${dir} is missing: run tools/setup.sh first")
    endif()
  endforeach()
  file(GLOB ZELMO_OPENSSL_DLLS ${ZELMO_OPENSSL_DIR}/bin/*.dll)

  add_library(zelmo_jpeg STATIC IMPORTED GLOBAL)
  set_target_properties(zelmo_jpeg PROPERTIES
    IMPORTED_LOCATION ${ZELMO_LIBJPEG_DIR}/lib/libjpeg.a
    INTERFACE_INCLUDE_DIRECTORIES ${ZELMO_LIBJPEG_DIR}/include)
endif()
# zlib: Debian's mingw package in the Windows builds, linked statically like the C++ runtime (no
# zlib1.dll to ship beside the programs, nor to load at start-up), the host's zlib natively.
find_package(ZLIB REQUIRED)
if(WIN32)
  find_library(ZELMO_ZLIB_STATIC NAMES libz.a REQUIRED NO_CACHE)
  foreach(location IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_DEBUG)
    set_property(TARGET ZLIB::ZLIB PROPERTY ${location} ${ZELMO_ZLIB_STATIC})
  endforeach()
endif()

# Copies the OpenSSL DLLs beside a program, where it loads them at run time by file name.
function(zelmo_stage_openssl target)
  if(WIN32)
    foreach(dll ${ZELMO_OPENSSL_DLLS})
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll} $<TARGET_FILE_DIR:${target}>)
    endforeach()
  endif()
endfunction()
