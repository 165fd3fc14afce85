# The tree's libraries from the bottom up: a library may include the headers of the libraries listed before
# it and of itself, never of one listed after it. The order is a topological order of the link graph (each
# library links only libraries listed before it); libraries that do not link each other take the order the
# tree gives them (json below xml, the network library below the Unicode controls).
#
# Each entry is <library>=<path>[,<path>...], paths from the source root: a folder ("net/core/") claims its
# files and everything below it, a file stem ("skins/core/SkinUtils.") the files it begins. A file belongs
# to the library whose path matches it longest, so the skin core's base keeps its files in the core's
# folder. Libraries still to come are listed already, and an empty folder costs nothing: a new library
# gets its check by being listed (zelmo_add_library refuses one that is not).
set(ZELMO_LAYERS
  toolkit_base=toolkit/base/
  toolkit_platform=toolkit/platform/
  toolkit_rtl=toolkit/rtl/
  toolkit_classes=toolkit/classes/
  toolkit_imaging=toolkit/imaging/
  toolkit_graphics=toolkit/graphics/
  toolkit_controls=toolkit/controls/
  json=json/
  xml=xml/
  net_core=net/core/
  net_tls=net/tls/
  net_http=net/http/
  unicode_controls=unicode_controls/
  skins_core_base=skins/core/SkinUtils.,skins/core/ZlibStream.,skins/core/SkinColors.,skins/core/win32/SkinGraphics.
  codecs_gif=codecs/gif/
  codecs_png=codecs/png/
  richtext_model=richtext/model/
  richtext_formats=richtext/formats/
  richtext_layout=richtext/layout/
  richtext_editing=richtext/editing/
  richtext_tables=richtext/tables/
  skins_core=skins/core/
  skins_controls=skins/controls/
  skins_forms=skins/forms/
  app_core=app/)

# zelmo_layer_of(<path> <var>): sets <var> to "<library>;<position>" of the library a file belongs to (path
# from the source root), or to "" for a file of no library (tests/support/, system headers).
function(zelmo_layer_of path var)
  set(result "")
  set(longest 0)
  set(position 0)
  foreach(entry IN LISTS ZELMO_LAYERS)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 library)
    list(GET entry 1 claims)
    string(REPLACE "," ";" claims "${claims}")
    foreach(claim IN LISTS claims)
      string(LENGTH "${claim}" length)
      string(FIND "${path}" "${claim}" at)
      if(at EQUAL 0 AND length GREATER longest)
        set(result "${library};${position}")
        set(longest ${length})
      endif()
    endforeach()
    math(EXPR position "${position} + 1")
  endforeach()
  set(${var} "${result}" PARENT_SCOPE)
endfunction()

set(ZELMO_LAYER_ORDER_FILE ${CMAKE_CURRENT_LIST_FILE})
set(ZELMO_LAYERS_NAMES ${ZELMO_LAYERS})
list(TRANSFORM ZELMO_LAYERS_NAMES REPLACE "=.*" "")
