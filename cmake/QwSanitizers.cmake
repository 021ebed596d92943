# AddressSanitizer and UndefinedBehaviorSanitizer for the test build (scripts/test.sh turns them on).
if(QW_SANITIZE)
  set(_qw_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_qw_san})
  add_link_options(${_qw_san})
  # The sanitizers' check sites each carry static data with pointers in it; linked as PIE, every
  # pointer also needs a dynamic relocation, a third of each test executable's size.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# ThreadSanitizer cannot share a process with AddressSanitizer: its own build folder, where only the
# tests of code that threads share are built and run.
if(QW_TSAN)
  if(QW_SANITIZE)
    message(FATAL_ERROR "QW_TSAN and QW_SANITIZE exclude each other: configure a separate build")
  endif()
  set(_qw_tsan -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${_qw_tsan})
  add_link_options(${_qw_tsan})
endif()

# A fuzzing build instruments every library, so that the fuzzer sees coverage of the readers and
# not only of the small target that calls them. Without AddressSanitizer (and QW_SANITIZE off), a
# build shows what the fuzzer's own instrumentation costs: for measuring, it finds fewer faults.
option(QW_FUZZ_ADDRESS "Build the libFuzzer targets with AddressSanitizer" ON)
if(QW_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The standard library's containers and strings are left without coverage (the list says why).
  # ccache does not read the list: its copy is named by its content, so that a changed list
  # compiles anew. The copy is named relative to the build tree's root, where Ninja compiles: an
  # absolute name is not rewritten by the compiler cache's base folder, and no two clones would
  # share a compiled file.
  set(_qw_cov_list "${CMAKE_SOURCE_DIR}/cmake/fuzz_coverage_ignorelist.txt")
  file(MD5 "${_qw_cov_list}" _qw_cov_hash)
  set(_qw_cov_name "fuzz_coverage_ignorelist-${_qw_cov_hash}.txt")
  configure_file("${_qw_cov_list}" "${CMAKE_BINARY_DIR}/${_qw_cov_name}" COPYONLY)
  add_compile_options(-fsanitize-coverage-ignorelist=${_qw_cov_name})
  # Without -use_value_profile (scripts/fuzz.sh leaves it off) libFuzzer reads nothing of what an
  # indirect call reports, and every virtual call of the engine reported it.
  add_compile_options(-fno-sanitize-coverage=indirect-calls)
  # The values a comparison saw guide the fuzzer where the input decides them: in the readers and
  # writers (qw_fuzz_compare_in_formats puts them back there). Everywhere else (the model, layout,
  # the base classes) they compare sizes, indexes and pointers, and their hooks were a quarter of an
  # RTF input's time.
  add_compile_options(-fno-sanitize-coverage=trace-cmp)
  set(QW_FUZZ_COMPARE_FORMATS ON)
  if(QW_FUZZ_ADDRESS)
    add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address)
  else()
    add_compile_options(-fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
  endif()
endif()

# Gives the libraries of the formats' folders (formats/...) the comparison hooks back; called once
# every library folder is added.
function(qw_fuzz_compare_in_formats)
  if(NOT QW_FUZZ_COMPARE_FORMATS)
    return()
  endif()
  foreach(dir IN LISTS ARGN)
    if(dir MATCHES "^formats/" AND EXISTS "${CMAKE_SOURCE_DIR}/src/${dir}/CMakeLists.txt")
      get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}/src/${dir}" PROPERTY BUILDSYSTEM_TARGETS)
      foreach(target IN LISTS targets)
        target_compile_options(${target} PRIVATE -fsanitize-coverage=trace-cmp)
      endforeach()
    endif()
  endforeach()
endfunction()
