# qw_add_library(<name> SOURCES ... [DEPS ...])
#   One library per source folder: qw_<name>, headers included as "base/utf.h" and so on. Static,
#   or shared with QW_SHARED_LIBS (see the option). A folder whose code is all in headers (or still
#   to come) is an interface library.
function(qw_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    if(QW_SHARED_LIBS)
      add_library(qw_${name} SHARED ${ARG_SOURCES})
    else()
      add_library(qw_${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(qw_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(qw_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(qw_${name} INTERFACE)
    target_include_directories(qw_${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(qw_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qw_add_folder_library(<name> [EXCEPT <stem>...] [DEPS ...]): qw_add_library over every .cpp in
# the calling folder but those of the stems named. Folders that several people fill at once use it,
# so that adding a file never touches this list.
function(qw_add_folder_library name)
  cmake_parse_arguments(ARG "" "" "EXCEPT;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(stem IN LISTS ARG_EXCEPT)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp")
  endforeach()
  qw_add_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()

# qw_add_folder_part(<name> FILES <stem>... [DEPS ...]): one of the libraries of a folder split
#   along its dependencies, each part on the ones below it: the .cpp and .h of each stem named (a
#   header without a .cpp is named too, so that its lines count in its part). The folder's top
#   library is qw_add_folder_library(... EXCEPT <the parts' stems>), and a new file joins it.
function(qw_add_folder_part name)
  cmake_parse_arguments(ARG "" "" "FILES;DEPS" ${ARGN})
  set(sources)
  foreach(stem IN LISTS ARG_FILES)
    set(found FALSE)
    foreach(ext IN ITEMS cpp h)
      if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${stem}.${ext}")
        list(APPEND sources "${CMAKE_CURRENT_SOURCE_DIR}/${stem}.${ext}")
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "qw_add_folder_part(${name}): no ${stem}.cpp or ${stem}.h here")
    endif()
  endforeach()
  qw_add_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()

# qw_register_test_suites(<exe> <prefix> [<Suite>=<N> ...]): one CTest test per GoogleTest suite
#   of <exe>, named "<prefix><Suite>", found when CTest starts (as gtest_discover_tests' PRE_TEST
#   mode does). A sanitized process costs far more to start than most tests take, so each suite
#   shares one. A suite given as <Suite>=<N> runs as N tests "<prefix><Suite>/<i>", each a
#   GoogleTest shard of it, so that a suite of long tests does not hold up the whole run.
function(qw_register_test_suites exe prefix)
  set(QW_EXE_NAME ${exe})
  set(QW_PREFIX ${prefix})
  set(QW_SHARDED_SUITES "${ARGN}")
  set(QW_EXE_FILE "$<TARGET_FILE:${exe}>")
  set(QW_LIST_FILE "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.txt")
  set(QW_WORKING_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/QwTestSuites.cmake.in"
    "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake.in" @ONLY)
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake"
    INPUT "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake.in")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
    "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake")
endfunction()

# qw_use_test_paths(<target>): QW_SOURCE_DIR, QW_CORPUS_DIR and QW_BINARY_DIR for the target's
#   files (tests/support/test_paths.h, given to each file ahead of its own text). The folders are
#   compiled into qw_test_paths alone: were they definitions on every test file's command line, no
#   two clones would share a compiled test file in the compiler cache. The header is named relative
#   to the include path, so the command holds no folder of the checkout either.
function(qw_use_test_paths target)
  if(NOT TARGET qw_test_paths)
    configure_file("${PROJECT_SOURCE_DIR}/cmake/test_paths.cpp.in"
      "${CMAKE_BINARY_DIR}/generated/test_paths.cpp" @ONLY)
    add_library(qw_test_paths STATIC "${CMAKE_BINARY_DIR}/generated/test_paths.cpp")
    target_include_directories(qw_test_paths PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  endif()
  target_link_libraries(${target} PRIVATE qw_test_paths)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_options(${target} PRIVATE "SHELL:-include support/test_paths.h")
endfunction()

# qw_add_test(<library> SOURCES ... [LIBS ...] [SHARDS <Suite>=<N> ...])
#   One GoogleTest executable per library, registered with CTest one test per suite as
#   "<library>.<Suite>" (<library> is the target name without "qw_", folders joined by "_"); a
#   suite under SHARDS as N shards (see qw_register_test_suites).
function(qw_add_test library)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SHARDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  set(exe qw_${library}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
  # GCC 12 with optimisation reports array bounds and uninitialised members inside the standard
  # library's inlined vector and string code of test tables (false positives of its inliner):
  # visible, not fatal, where the tests are built optimised.
  target_compile_options(${exe} PRIVATE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-error=array-bounds;-Wno-error=maybe-uninitialized>)
  qw_use_test_paths(${exe})
  qw_register_test_suites(${exe} "${library}." ${ARG_SHARDS})
endfunction()

# qw_add_fuzz_target(<name> SOURCES ... LIBS ...)
#   The target's source defines LLVMFuzzerTestOneInput. GCC builds a replay driver that runs saved
#   inputs (fuzz/corpus/<name>/*) under CTest; with QW_BUILD_FUZZ and clang, a libFuzzer binary too.
function(qw_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name}_replay ${ARG_SOURCES} "${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp")
  target_link_libraries(fuzz_${name}_replay PRIVATE ${ARG_LIBS})
  target_include_directories(fuzz_${name}_replay PRIVATE "${CMAKE_SOURCE_DIR}/src")
  set(corpus "${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}")
  if(EXISTS "${corpus}")
    add_test(NAME fuzz.${name}.Replay COMMAND fuzz_${name}_replay "${corpus}")
  endif()
  if(QW_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
    target_include_directories(fuzz_${name} PRIVATE "${CMAKE_SOURCE_DIR}/src")
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()

# qw_add_bench(<name> SOURCES ... LIBS ...): a Google Benchmark program.
function(qw_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/bench")
endfunction()

# qw_add_tool(<name> SOURCES ... LIBS ...): a measuring tool in bench/ (not installed).
function(qw_add_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/bench")
endfunction()

# qw_add_folder_test(<library> LIBS ... [SHARDS ...]): qw_add_test over every .cpp in the calling
#   folder.
function(qw_add_folder_test library)
  cmake_parse_arguments(ARG "" "" "LIBS;SHARDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  qw_add_test(${library} SOURCES ${sources} LIBS ${ARG_LIBS} SHARDS ${ARG_SHARDS})
endfunction()
