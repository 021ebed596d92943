# AddressSanitizer and UndefinedBehaviorSanitizer for the test build (scripts/test.sh turns them on).
if(QW_SANITIZE)
  set(_qw_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_qw_san})
  add_link_options(${_qw_san})
  # The sanitizers' check sites each carry static data with pointers in it; linked as PIE, every
  # pointer also needs a dynamic relocation, a third of each test executable's size.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# ThreadSanitizer, for the tests of code shared with the background formatter's worker. It cannot
# be combined with AddressSanitizer.
if(QW_SANITIZE_THREAD)
  if(QW_SANITIZE)
    message(FATAL_ERROR "QW_SANITIZE_THREAD and QW_SANITIZE cannot be combined")
  endif()
  set(_qw_tsan -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${_qw_tsan})
  add_link_options(${_qw_tsan})
endif()

# A fuzzing build instruments every library, so that the fuzzer sees coverage of the readers and
# not only of the small target that calls them.
if(QW_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()
