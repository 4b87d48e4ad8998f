# Helpers shared by every area's CMakeLists.txt.

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt, in name order,
# so that a new area only needs its own folder.
function(korrin_add_subfolders)
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l ${lists})
    get_filename_component(dir ${l} DIRECTORY)
    # Only the outermost folder with a CMakeLists.txt is added; it adds its own children.
    set(nested FALSE)
    foreach(other ${lists})
      get_filename_component(odir ${other} DIRECTORY)
      if(NOT odir STREQUAL dir)
        string(FIND "${dir}/" "${odir}/" pos)
        if(pos EQUAL 0)
          set(nested TRUE)
        endif()
      endif()
    endforeach()
    if(NOT nested)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Every .cpp file directly in the current folder, so that adding a file needs no edit here.
function(korrin_glob_sources out)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Unity build (KORRIN_UNITY): compiles a target's C++ sources in batches of KORRIN_UNITY_BATCH, in
# their order. A batch file includes its sources by their path below the repository (found through
# -iquote), not by an absolute path as CMake's own unity build writes them: the batch files are then
# the same in every clone, so ccache finds a batch compiled in another clone without running the
# preprocessor (its direct mode hashes the file's text). A source marked SKIP_UNITY_BUILD_INCLUSION
# is compiled alone, and so is one given flags of its own (COMPILE_OPTIONS, COMPILE_DEFINITIONS,
# COMPILE_FLAGS or INCLUDE_DIRECTORIES, as CMake's unity build leaves out): in a batch they would
# be lost, since the batch is compiled with the target's flags only. One with options of its own
# does without the target's precompiled header, which clang refuses when it was made with other
# options (an optimisation level of its own, say). The batching runs when the folder's
# CMakeLists.txt has been read, so that properties set after the target was declared count. BATCH
# gives the target a batch size of its own.
function(korrin_unity name)
  if(NOT KORRIN_UNITY)
    return()
  endif()
  cmake_parse_arguments(A "" "BATCH" "" ${ARGN})
  if(NOT A_BATCH)
    set(A_BATCH ${KORRIN_UNITY_BATCH})
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL korrin_unity_batches [[${name}]] ${A_BATCH})")
endfunction()

function(korrin_unity_batches name size)
  get_target_property(sources ${name} SOURCES)
  set(kept "")
  set(batch "")
  set(count 0)
  set(index 0)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}.unity)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(skip ${source} TARGET_DIRECTORY ${name} SKIP_UNITY_BUILD_INCLUSION)
    foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(own ${source} TARGET_DIRECTORY ${name} ${property})
      if(NOT own STREQUAL "NOTFOUND" AND NOT own STREQUAL "")
        set(skip TRUE)
        if(property MATCHES "^COMPILE_(OPTIONS|FLAGS)$")
          set_source_files_properties(${source} TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
      endif()
    endforeach()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    if(NOT path MATCHES "\\.(cpp|cc|cxx)$" OR skip OR relative MATCHES "^\\.\\.")
      list(APPEND kept ${source})
      continue()
    endif()
    string(APPEND batch "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL size)
      file(CONFIGURE OUTPUT ${folder}/unity_${index}.cpp CONTENT "${batch}")
      list(APPEND kept ${folder}/unity_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(batch "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    file(CONFIGURE OUTPUT ${folder}/unity_${index}.cpp CONTENT "${batch}")
    list(APPEND kept ${folder}/unity_${index}.cpp)
  endif()
  set_property(TARGET ${name} PROPERTY SOURCES ${kept})
  target_compile_options(${name} PRIVATE "SHELL:-iquote ${PROJECT_SOURCE_DIR}")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ spares types of the main file's anonymous namespace from this warning, since no other
    # unit can see them; in a batch every source is an included file, so each test fixture holding
    # a type of its own file's anonymous namespace would be reported although it is still seen by
    # that one unit only.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The libraries whose code the tests and the fuzz targets hardly run: in the instrumented build
# (KORRIN_SANITIZE) they are compiled without optimisation. There the optimiser and the back end
# take more than half of a library's compile time (with the sanitizers' checks to optimise), and a
# build without ccache's help spent half its processor time on the libraries; these took two fifths
# of that. Compiled at -O0 they cost less than half as much, and the tests' processor time rose by a
# twentieth. The libraries the server's frames, its network and the clients run (the world, the game
# server, the physics, the geometry, the console, the protocol) keep the build's optimisation: with
# every library at -O0 the tests' processor time rose by four fifths, and the test stage is bound by
# it. The ThreadSanitizer and release builds compile every library alike.
set(KORRIN_UNOPTIMISED_LIBRARIES
  korrin_ai korrin_aibot korrin_aibotactionplan korrin_aibotbehaviour korrin_aibotbehaviourpattern
  korrin_aiplaninterpreter korrin_aiutils korrin_boneanimation korrin_gamebase korrin_iofile
  korrin_ioresource korrin_matchmaking korrin_menu korrin_objtemplLod korrin_objtemplfx korrin_objtemplportal
  korrin_objtemplqv korrin_ostrel_query korrin_quellar_query korrin_rend korrin_rendmisc korrin_rendnulld
  korrin_scoresystem korrin_spawnsystem korrin_tool korrin_toolterrain korrin_truerandom)

# korrin_library(<target> [SOURCES ...] [DEPS ...] [SYSTEM_DEPS ...])
# Without SOURCES the library is made of every .cpp file of the folder.
function(korrin_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  if(NOT A_SOURCES)
    korrin_glob_sources(A_SOURCES)
  endif()
  if(KORRIN_SHARED_LIBS)
    add_library(${name} SHARED ${A_SOURCES})
    # Compiled as for a static library (no <target>_EXPORTS macro), so that both share the cache.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  set_property(GLOBAL APPEND PROPERTY KORRIN_LIBRARY_NAMES ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${KORRIN_LIBRARY_OPTIONS})
  if(KORRIN_SANITIZE AND name IN_LIST KORRIN_UNOPTIMISED_LIBRARIES)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  korrin_unity(${name})
  if(A_DEPS OR A_SYSTEM_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS} ${A_SYSTEM_DEPS})
  endif()
  # A system library found in this folder is seen everywhere, so that korrin_static_links can name
  # it from the top folder.
  foreach(dep IN LISTS A_SYSTEM_DEPS)
    if(TARGET ${dep})
      get_target_property(imported ${dep} IMPORTED)
      get_target_property(global ${dep} IMPORTED_GLOBAL)
      get_target_property(folder ${dep} SOURCE_DIR)
      if(imported AND NOT global AND folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        set_target_properties(${dep} PROPERTIES IMPORTED_GLOBAL TRUE)
      endif()
    endif()
  endforeach()
  # For the library-order checks (tools/check_library_symbols.py, tools/check_library_includes.py):
  # the library's file, the project libraries it depends on directly and its sources.
  string(JOIN " " deps ${A_DEPS})
  set(sources "")
  foreach(source IN LISTS A_SOURCES)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endif()
    list(APPEND sources "${source}")
  endforeach()
  string(JOIN " " sources ${sources})
  set_property(GLOBAL APPEND PROPERTY KORRIN_LIBRARY_LINES
               "${name}\t$<TARGET_FILE:${name}>\t${deps}\t${sources}")
endfunction()

# Writes <build>/libraries.txt, one line per library of the project: its name, its file, the
# project libraries it names as dependencies and its source files, tab-separated. Called once
# every library is defined.
function(korrin_library_list)
  get_property(lines GLOBAL PROPERTY KORRIN_LIBRARY_LINES)
  string(JOIN "\n" content ${lines})
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/libraries.txt CONTENT "${content}\n")
endfunction()

# korrin_static_links(<program>): in the shared-library build (KORRIN_SHARED_LIBS), <program> holds
# the objects of every project library it needs instead of loading the shared libraries: the
# programs that the tests start hundreds of times (the server, the test client, the program tests) then start without
# the dynamic loader looking up every symbol that one library takes from another (in the
# instrumented build a quarter of a program's start-up, which the test stage pays at every start).
# The objects are the shared libraries' own, so nothing is compiled twice, and all of them are
# linked, as a shared library loads all of its code: the commands and classes that register
# themselves when the program starts are all there. An object library <program> links is taken in
# the same way. Other builds: nothing changes.
function(korrin_static_links name)
  if(NOT KORRIN_SHARED_LIBS OR NOT KORRIN_STATIC_PROGRAMS)
    return()
  endif()
  # The libraries may be declared after the program: the links are rewritten once every folder has
  # been read.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL korrin_static_links_now [[${name}]])")
endfunction()

# The objects are linked with every library's after those of the libraries it depends on, so that
# their static objects are made in the order the dynamic loader made them in the libraries: a
# library's before those of every library that uses it.
function(korrin_static_links_now name)
  set_property(GLOBAL PROPERTY KORRIN_STATIC_SEEN "")
  set_property(GLOBAL PROPERTY KORRIN_STATIC_OBJECTS "")
  set_property(GLOBAL PROPERTY KORRIN_STATIC_KEPT "")
  get_target_property(links ${name} LINK_LIBRARIES)
  foreach(item IN LISTS links)
    korrin_static_visit(${name} ${item})
  endforeach()
  get_property(objects GLOBAL PROPERTY KORRIN_STATIC_OBJECTS)
  get_property(kept GLOBAL PROPERTY KORRIN_STATIC_KEPT)
  foreach(item IN LISTS objects)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${item}>)
    add_dependencies(${name} ${item})
  endforeach()
  set_property(TARGET ${name} PROPERTY LINK_LIBRARIES ${kept})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  # A plug-in it loads binds the operations it leaves undefined from the program, as it bound them
  # from the shared libraries.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# Adds <item> to the objects of korrin_static_links_now's <program> after everything it depends on
# (or to the program's other links, when it is no project library or object library).
function(korrin_static_visit name item)
  get_property(seen GLOBAL PROPERTY KORRIN_STATIC_SEEN)
  if(item IN_LIST seen)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KORRIN_STATIC_SEEN ${item})
  get_property(libraries GLOBAL PROPERTY KORRIN_LIBRARY_NAMES)
  set(objects FALSE)
  if(item IN_LIST libraries)
    set(objects TRUE)
  elseif(TARGET ${item})
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY")
      set(objects TRUE)
      get_target_property(includes ${item} INTERFACE_INCLUDE_DIRECTORIES)
      if(includes)
        target_include_directories(${name} PRIVATE ${includes})
      endif()
    endif()
  endif()
  if(NOT objects)
    set_property(GLOBAL APPEND PROPERTY KORRIN_STATIC_KEPT ${item})
    return()
  endif()
  get_target_property(deps ${item} INTERFACE_LINK_LIBRARIES)
  if(deps)
    foreach(dep IN LISTS deps)
      korrin_static_visit(${name} ${dep})
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY KORRIN_STATIC_OBJECTS ${item})
endfunction()

# korrin_test(<target> [SOURCES ...] [DEPS ...] [LABELS ...] [COST n] [EACH_CASE_ALONE] [WAITING]
#             [ALONE_CASES <Suite.Case> ...] [WAITING_CASES <Suite.Case> ...] [WAITING_SUITES <Suite> ...]
#             [SHARED_SUITES <Suite> ...])
# A GoogleTest executable. Without SOURCES it is made of every .cpp file of the folder. CTest runs
# it as KORRIN_TEST_SHARDS parts (GoogleTest's sharding: each part runs every n-th case in one
# process), named <target>/<part>; starting one process per case cost as much as the cases
# themselves. ALONE_CASES names the few cases that need a process of their own (they depend on or
# leave process-wide state): each is registered as its own CTest test <target>/<Suite.Case>, and
# the parts leave them out. EACH_CASE_ALONE registers every case as its own CTest test instead, for
# programs whose cases need a fresh process each; with it, SHARED_SUITES names the suites whose cases
# can share processes after all, and those run in parts as above. LABELS become CTest labels; a
# program whose tests run threads carries the label "threads", and only such programs are built and
# run by the ThreadSanitizer build (KORRIN_TSAN). CTest starts tests of a higher COST first: programs
# whose cases run the server for many seconds get one, so that a fresh build's run does not end on
# them. Every test takes one slot of the resource "cpus" (RESOURCE_GROUPS; only counted when ctest
# is given a resource file, as tools/test.sh does with four slots per processor). WAITING_CASES (with
# EACH_CASE_ALONE or among the ALONE_CASES) names cases that spend most of their time waiting for a
# time-out of the program they test: they take a slot of the resource "waits" instead (tools/test.sh
# gives that resource a fixed number of slots beside the processors' work, so that they do not crowd
# it out) and start first. WAITING_SUITES (with EACH_CASE_ALONE) does the same for every case of the
# suites it names. WAITING: the parts of a program whose cases mostly wait (on loopback traffic paced
# by the clock) take a "waits" slot too.
set(KORRIN_TEST_SHARDS 4 CACHE STRING "Parts each test program is run in by CTest")
function(korrin_test name)
  cmake_parse_arguments(A "EACH_CASE_ALONE;WAITING" "COST"
    "SOURCES;DEPS;LABELS;ALONE_CASES;WAITING_CASES;WAITING_SUITES;SHARED_SUITES" ${ARGN})
  if(NOT A_COST)
    set(A_COST 0)
  endif()
  if(NOT A_SOURCES)
    korrin_glob_sources(A_SOURCES)
  endif()
  set(register TRUE)
  if(KORRIN_TSAN AND NOT "threads" IN_LIST A_LABELS)
    # Declared so that the folder's own settings still apply, but neither built nor run.
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
    set(register FALSE)
  else()
    add_executable(${name} ${A_SOURCES})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} korrin_test_paths GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ${KORRIN_TEST_DEFINITIONS})
  target_compile_options(${name} PRIVATE ${KORRIN_TEST_OPTIONS})
  korrin_reuse_pch(${name} korrin_test_pch)
  korrin_unity(${name} BATCH ${KORRIN_TEST_UNITY_BATCH})
  if(NOT register)
    return()
  endif()
  if(KORRIN_TSAN)
    add_dependencies(korrin_tsan_tests ${name})
  endif()
  if(A_EACH_CASE_ALONE)
    # The suites that share processes are left out of the cases discovered one by one and run in
    # parts, as a program without EACH_CASE_ALONE.
    set(shared "")
    foreach(suite ${A_SHARED_SUITES})
      string(APPEND shared ":${suite}.*")
    endforeach()
    set(discover_filter "*")
    if(shared)
      string(SUBSTRING "${shared}" 1 -1 shared)
      set(discover_filter "-${shared}")
    endif()
    # An empty value would be lost on the way to the discovered cases and shift the properties after
    # it: the labels are named only when there are some.
    set(labels "")
    if(A_LABELS)
      set(labels LABELS "${A_LABELS}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${discover_filter}"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES TIMEOUT 300 COST ${A_COST} ${labels}
      TEST_LIST ${name}_cases)
    if(shared)
      korrin_test_parts(${name} "${A_COST}" "${A_LABELS}" cpus "GTEST_FILTER=${shared}")
    endif()
    # Read by ctest after the cases were discovered: each case takes a slot of "cpus", or of "waits"
    # when it is one of the WAITING_CASES or of the WAITING_SUITES (ctest adds every RESOURCE_GROUPS
    # given to a test to the ones it has, so each case is given one only).
    set(slots ${CMAKE_CURRENT_BINARY_DIR}/${name}_slots.cmake)
    set(waiting_list "${A_WAITING_CASES}")
    set(waiting_suites "${A_WAITING_SUITES}")
    file(WRITE ${slots}
      "set(waiting \"${waiting_list}\")\n"
      "set(waiting_suites \"${waiting_suites}\")\n"
      "foreach(case IN LISTS ${name}_cases)\n"
      "  list(FIND waiting \"\${case}\" at)\n"
      "  string(REGEX REPLACE \"[.].*\" \"\" suite \"\${case}\")\n"
      "  list(FIND waiting_suites \"\${suite}\" in_suite)\n"
      "  if(at GREATER -1 OR in_suite GREATER -1)\n"
      "    set_tests_properties(\"\${case}\" PROPERTIES RESOURCE_GROUPS waits:1 COST 1000)\n"
      "  else()\n"
      "    set_tests_properties(\"\${case}\" PROPERTIES RESOURCE_GROUPS cpus:1)\n"
      "  endif()\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${slots})
    return()
  endif()
  set(filter "")
  foreach(case ${A_ALONE_CASES})
    add_test(NAME ${name}/${case} COMMAND ${name} --gtest_filter=${case} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    if(case IN_LIST A_WAITING_CASES)
      set_tests_properties(${name}/${case} PROPERTIES TIMEOUT 300 COST 1000 LABELS "${A_LABELS}"
        RESOURCE_GROUPS waits:1)
    else()
      set_tests_properties(${name}/${case} PROPERTIES TIMEOUT 300 COST ${A_COST} LABELS "${A_LABELS}"
        RESOURCE_GROUPS cpus:1)
    endif()
    string(APPEND filter ":${case}")
  endforeach()
  set(environment "")
  if(filter)
    # GoogleTest's negative filter: every case but the ones run alone.
    string(SUBSTRING "${filter}" 1 -1 filter)
    set(environment "GTEST_FILTER=-${filter}")
  endif()
  set(resource cpus)
  if(A_WAITING)
    set(resource waits)
  endif()
  korrin_test_parts(${name} "${A_COST}" "${A_LABELS}" ${resource} "${environment}")
endfunction()

# Registers <name>'s KORRIN_TEST_SHARDS parts <name>/<part>, each taking a slot of <resource> (cpus
# or waits), with the further environment <environment> (a GoogleTest filter, or empty).
function(korrin_test_parts name cost labels resource environment)
  math(EXPR last "${KORRIN_TEST_SHARDS} - 1")
  foreach(part RANGE ${last})
    set(variables ${environment} GTEST_TOTAL_SHARDS=${KORRIN_TEST_SHARDS} GTEST_SHARD_INDEX=${part})
    add_test(NAME ${name}/${part} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}/${part} PROPERTIES TIMEOUT 300 COST ${cost} LABELS "${labels}"
      RESOURCE_GROUPS ${resource}:1 ENVIRONMENT "${variables}")
  endforeach()
endfunction()

# korrin_test_uses_file(<test> <macro> <target>): <test> is built after <target> and sees <macro> as
# the path of <target>'s file below the build folder (korrin_test::binaryPath gives the full path).
# A path relative to the build folder keeps the test's compile flags the same in every clone.
function(korrin_test_uses_file test macro target)
  add_dependencies(${test} ${target})
  target_compile_definitions(${test} PRIVATE
    ${macro}="$<PATH:RELATIVE_PATH,$<TARGET_FILE:${target}>,${PROJECT_BINARY_DIR}>")
endfunction()

# korrin_plugin(<target> FILE <name> SOURCES ... [STAND_IN]): a server-browser plug-in, the module
# "<name>.so" in "MultiplayerServers/" beside korrinsrv, built whenever korrinsrv is built. It is
# compiled with the program's flags against the program's class layouts and leaves undefined what
# the program provides (the front end's operations, the list reads, the allocator): the loader binds
# those from the program, which exports its symbols (korrin_exports_to_plugins). Its own symbols are
# hidden but for the entry points marked KORRIN_PLUGIN_EXPORT, so that plug-ins loaded with global
# binding never take each other's functions. STAND_IN: a test's stand-in plug-in, placed in
# "MultiplayerServers/" of the current build folder and built only for the tests that use it.
function(korrin_plugin name)
  cmake_parse_arguments(A "STAND_IN" "FILE" "SOURCES" ${ARGN})
  if(A_STAND_IN)
    add_library(${name} MODULE EXCLUDE_FROM_ALL ${A_SOURCES})
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/MultiplayerServers)
  else()
    add_library(${name} MODULE ${A_SOURCES})
    set(folder $<TARGET_FILE_DIR:korrinsrv>/MultiplayerServers)
    # A deferred call's arguments are read when it runs: the name is written into it now.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL korrin_plugin_with_program [[${name}]])")
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" OUTPUT_NAME ${A_FILE}
    LIBRARY_OUTPUT_DIRECTORY ${folder} C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_options(${name} PRIVATE LINKER:-z,undefs)
endfunction()

function(korrin_plugin_with_program name)
  if(TARGET korrinsrv)
    add_dependencies(korrinsrv ${name})
  endif()
endfunction()

# korrin_exports_to_plugins(<program> <library> ...): <program> exports its symbols to the plug-ins
# it loads and holds the whole of each <library>, so that every operation the plug-ins bind by name
# is there even when the program itself calls none of it. A static library's objects are linked
# into the program itself: the archive, which other libraries bring in too and so may stand more
# than once in the link, then adds nothing (linked whole at each place, it would define its
# symbols twice).
function(korrin_exports_to_plugins program)
  set_target_properties(${program} PROPERTIES ENABLE_EXPORTS ON)
  target_link_libraries(${program} PRIVATE ${ARGN})
  if(NOT KORRIN_SHARED_LIBS)
    foreach(library ${ARGN})
      target_sources(${program} PRIVATE $<TARGET_OBJECTS:${library}>)
    endforeach()
  endif()
endfunction()

# korrin_bench(<target> SOURCES ... [DEPS ...]): a benchmark, its own code compiled with
# KORRIN_BENCH_OPTIONS. Its program is listed in <build>/bench-targets.txt, which the smoke stage of
# tools/test.sh runs.
function(korrin_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_compile_options(${name} PRIVATE ${KORRIN_BENCH_OPTIONS})
  korrin_reuse_pch(${name} korrin_bench_pch)
  korrin_unity(${name})
  set_property(GLOBAL APPEND PROPERTY KORRIN_BENCH_LINES "$<TARGET_FILE:${name}>")
endfunction()

# korrin_bench_script(<script> [NEEDS <target> ...]): a benchmark written as a shell script of
# bench/, which takes "--smoke" and the build folder; listed in <build>/bench-targets.txt, and run
# by the smoke stage once its targets are built.
function(korrin_bench_script script)
  cmake_parse_arguments(A "" "" "NEEDS" ${ARGN})
  foreach(target ${A_NEEDS})
    if(NOT TARGET ${target})
      return()
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KORRIN_BENCH_LINES "${CMAKE_CURRENT_SOURCE_DIR}/${script}")
endfunction()

# korrin_fuzz(<target> SOURCES ... [DEPS ...] [FLAGS ...]): a libFuzzer target, built only with
# KORRIN_FUZZ. FLAGS are libFuzzer flags the fuzz stage of tools/test.sh runs the target with. The
# target's own code, which hands each input to the libraries, is compiled without optimisation: its
# compile time was nearly all optimiser and back end.
function(korrin_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;FLAGS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_compile_options(${name} PRIVATE ${KORRIN_LIBRARY_OPTIONS} -O0)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  korrin_reuse_pch(${name} korrin_fuzz_pch)
  korrin_unity(${name})
  set_property(GLOBAL APPEND PROPERTY KORRIN_FUZZ_TARGETS ${name})
  string(REPLACE ";" " " flags "${A_FLAGS}")
  string(STRIP "${name} ${flags}" line)
  set_property(GLOBAL APPEND PROPERTY KORRIN_FUZZ_LINES "${line}")
endfunction()

# Standard headers nearly every source includes, GoogleTest and GoogleMock, compiled once for all
# test programs (KORRIN_PCH); they share it, so every test program is compiled with the same flags.
# The libraries have none: their compile time is the instrumented back end, and one measured batch
# took as long with a precompiled header as without.
set(KORRIN_PCH_HEADERS
  <algorithm> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <functional>
  <list> <map> <memory> <new> <set> <sstream> <string> <string_view> <type_traits> <unordered_map>
  <utility> <vector>)
# The tests find the repository's and the build's folders through tests/support/TestPaths.h; only
# its one source is compiled with them, so that no other test's flags or text hold a clone's
# absolute path and a clone at another place reuses the compiled tests from the cache. The old macros are defined
# to a name that stops the compile and says what to use instead.
set(KORRIN_TEST_DEFINITIONS
  KORRIN_SOURCE_DIR=+KORRIN_SOURCE_DIR_was_replaced_by_korrin_test_sourceDir_from_TestPaths_h+
  KORRIN_BINARY_DIR=+KORRIN_BINARY_DIR_was_replaced_by_korrin_test_binaryDir_from_TestPaths_h+)

# The library behind tests/support/TestPaths.h, TestPorts.h, TextPattern.h and SampleCopy.h, linked
# into every test program.
function(korrin_test_support)
  add_library(korrin_test_paths STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.cpp
              ${PROJECT_SOURCE_DIR}/tests/support/TestPorts.cpp ${PROJECT_SOURCE_DIR}/tests/support/TextPattern.cpp
              ${PROJECT_SOURCE_DIR}/tests/support/SampleCopy.cpp)
  set_target_properties(korrin_test_paths PROPERTIES UNITY_BUILD OFF)
  target_include_directories(korrin_test_paths PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  # Only TestPaths.cpp names the clone's folders: the others compile alike in every clone and
  # come from the cache.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/TestPaths.cpp PROPERTIES COMPILE_DEFINITIONS
    "KORRIN_TEST_SOURCE_ROOT=\"${PROJECT_SOURCE_DIR}\";KORRIN_TEST_BINARY_ROOT=\"${PROJECT_BINARY_DIR}\"")
  target_compile_options(korrin_test_paths PRIVATE ${KORRIN_TOOL_OPTIONS})
endfunction()

function(korrin_test_precompiled_headers)
  korrin_pch_carrier(korrin_test_pch "tests'" INCLUDES ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
    LINK GTest::gtest GTest::gmock DEFINITIONS ${KORRIN_TEST_DEFINITIONS} OPTIONS ${KORRIN_TEST_OPTIONS}
    HEADERS ${KORRIN_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h> <filesystem> <fstream> <thread>)
endfunction()

# The fuzz targets' precompiled header (KORRIN_PCH): the standard headers, compiled once with the
# fuzz targets' flags. A fuzz target is one small source whose compile time is nearly all parsing of
# headers.
function(korrin_fuzz_precompiled_headers)
  korrin_pch_carrier(korrin_fuzz_pch "fuzz targets'" INCLUDES ${PROJECT_SOURCE_DIR}/src
    OPTIONS ${KORRIN_LIBRARY_OPTIONS} -O0 HEADERS ${KORRIN_PCH_HEADERS})
endfunction()

# The benchmarks' precompiled header (KORRIN_PCH): the standard headers and Google Benchmark's,
# which take most of a benchmark's compile time in the instrumented builds, where the benchmarks'
# own code is not optimised.
function(korrin_bench_precompiled_headers)
  korrin_pch_carrier(korrin_bench_pch "benchmarks'" INCLUDES ${PROJECT_SOURCE_DIR}/src
    LINK benchmark::benchmark OPTIONS ${KORRIN_BENCH_OPTIONS}
    HEADERS ${KORRIN_PCH_HEADERS} <benchmark/benchmark.h> <chrono> <cmath> <filesystem> <fstream> <random>)
endfunction()

# korrin_pch_carrier(<carrier> <whose> [INCLUDES ...] [LINK ...] [DEFINITIONS ...] [OPTIONS ...]
#                    [HEADERS ...]): with KORRIN_PCH, the program <carrier> that holds the precompiled
# HEADERS which other programs take over with korrin_reuse_pch; a program, so that its header is
# compiled as position-independent executable code like theirs, with their include folders,
# definitions and options.
function(korrin_pch_carrier carrier whose)
  if(NOT KORRIN_PCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "INCLUDES;LINK;DEFINITIONS;OPTIONS;HEADERS" ${ARGN})
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${carrier}.cpp
       CONTENT "// Carries the ${whose} precompiled header.\nint main() { return 0; }\n")
  add_executable(${carrier} EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/${carrier}.cpp)
  target_include_directories(${carrier} PRIVATE ${A_INCLUDES})
  target_link_libraries(${carrier} PRIVATE ${A_LINK})
  target_compile_definitions(${carrier} PRIVATE ${A_DEFINITIONS})
  target_compile_options(${carrier} PRIVATE ${A_OPTIONS})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The header's inputs go into it, so that a copy made in another clone (from the cache) needs
    # none of that clone's files.
    target_compile_options(${carrier} PRIVATE "SHELL:-Xclang -fmodules-embed-all-files")
  endif()
  target_precompile_headers(${carrier} PRIVATE ${A_HEADERS})
endfunction()

# Makes <target> use the precompiled header of <carrier>.
function(korrin_reuse_pch target carrier)
  if(KORRIN_PCH AND TARGET ${carrier})
    target_precompile_headers(${target} REUSE_FROM ${carrier})
  endif()
endfunction()
