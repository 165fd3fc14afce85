# Unity batches whose files cannot change each other's meaning. Files compiled in one unit share one
# namespace scope: a file-local helper of one (kFadeInterval, Registry(), Html()) is an overload or a
# redefinition of another's of the same name, and a call could take the other file's without a word, so a
# library or a test would do something other than its source says. tools/unity-batches.py groups each
# target's C++ sources so that no two in a unit declare one name of their own, meet the other's helper in a
# header the other reaches, see a using-directive of the other they lack, or leave a macro changed; a build
# step checks the units again whenever a source changes, and fails naming both files and the name when an
# edit made two of a unit clash (reconfiguring batches them apart). A source marked
# SKIP_UNITY_BUILD_INCLUSION (with the reason beside it) compiles alone.
set(ZELMO_UNITY_BATCHES_SCRIPT ${PROJECT_SOURCE_DIR}/tools/unity-batches.py)

# The path of <source>, as <target> lists it, in <out>: relative to the target's folder made absolute; a
# generator expression as it stands.
function(zelmo_source_path target source out)
  if(NOT source MATCHES "\\$<")
    get_target_property(dir ${target} SOURCE_DIR)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
  endif()
  set(${out} ${source} PARENT_SCOPE)
endfunction()

# The C++ sources of <target> that may share a unit, in <out>.
function(zelmo_unity_sources target out)
  get_target_property(listed ${target} SOURCES)
  set(sources)
  foreach(source IN LISTS listed)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "\\$<")
      continue()
    endif()
    zelmo_source_path(${target} ${source} source)
    get_source_file_property(alone ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    # A generated source (a form's code) does not exist yet to be read: it compiles on its own.
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
    if(NOT alone AND NOT generated)
      list(APPEND sources ${source})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Puts the sources of <target> into the unity batches listed in <batches>, and lists in <units> the unity
# sources CMake writes for them.
function(zelmo_use_batches target batches units)
  file(STRINGS ${batches} lines)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(index 0)
  set(batched)
  set(unit_sources)
  foreach(line ${lines})
    string(REPLACE "|" ";" files "${line}")
    set_source_files_properties(${files} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${target}_${index})
    list(APPEND batched ${files})
    list(APPEND unit_sources ${binary_dir}/CMakeFiles/${target}.dir/Unity/unity_${target}_${index}_cxx.cxx)
    math(EXPR index "${index} + 1")
  endforeach()
  # A unit includes its files in the target's source order, and that order matters: a using-directive
  # reaches the files after it. So the batched files come first, each batch in the order it was written.
  get_target_property(listed ${target} SOURCES)
  set(others)
  foreach(source IN LISTS listed)
    zelmo_source_path(${target} ${source} path)
    if(NOT path IN_LIST batched)
      list(APPEND others ${source})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES SOURCES "${batched};${others}" UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(${units} ${unit_sources} PARENT_SCOPE)
endfunction()

# The targets of <dir> and the folders below it.
function(zelmo_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    zelmo_targets_below(${folder} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# zelmo_batch_every_target()
# batches the sources of every program and library of the tree, called once all are made (a source is
# marked to compile alone after its target is made): test code (ZELMO_TEST_CODE) in batches of
# ZELMO_TEST_UNITY_BATCH files, the rest in batches of ZELMO_UNITY_BATCH (0: no limit); a target with
# batches of fewer than 2 files compiles file by file. One run of the script groups every target's files,
# reading each header once.
function(zelmo_batch_every_target)
  set(folder ${CMAKE_BINARY_DIR}/unity-batches)
  file(MAKE_DIRECTORY ${folder})
  zelmo_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(manifest)
  set(batched)
  set(batched_sources)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${dir} ours)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$" OR NOT ours)
      continue()
    endif()
    get_target_property(test_code ${target} ZELMO_TEST_CODE)
    if(test_code)
      set(size ${ZELMO_TEST_UNITY_BATCH})
    else()
      set(size ${ZELMO_UNITY_BATCH})
    endif()
    zelmo_unity_sources(${target} sources)
    list(LENGTH sources count)
    if(size EQUAL 0)
      set(size ${count})
    endif()
    if(size LESS 2 OR count LESS 2)
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
      continue()
    endif()
    string(JOIN "|" line ${size} ${folder}/${target}.batches ${sources})
    string(APPEND manifest "${line}\n")
    list(APPEND batched ${target})
    list(APPEND batched_sources ${sources})
  endforeach()
  file(WRITE ${folder}/targets ${manifest})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${ZELMO_UNITY_BATCHES_SCRIPT} group ${folder}/targets
                  COMMAND_ERROR_IS_FATAL ANY)
  set(units)
  foreach(target IN LISTS batched)
    zelmo_use_batches(${target} ${folder}/${target}.batches target_units)
    list(APPEND units ${target_units})
  endforeach()
  # One check of every unit, beside the compiles, as the compiler reads it: the files CMake's unity source
  # includes, in its order. One run reads each header once, where a run per target cost a second each. A
  # clash it finds fails the build.
  set(stamp ${folder}/checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${ZELMO_UNITY_BATCHES_SCRIPT} check ${stamp} ${units}
    DEPENDS ${batched_sources} ${units} ${ZELMO_UNITY_BATCHES_SCRIPT}
            ${PROJECT_SOURCE_DIR}/tools/check-code-shape.py
    COMMENT "Checking that no two sources of a unity batch share a file-local name"
    VERBATIM)
  add_custom_target(unity_batches_checked ALL DEPENDS ${stamp})
endfunction()
