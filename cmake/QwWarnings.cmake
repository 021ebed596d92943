# Warnings are errors everywhere in our own code.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
# GCC 12 reports -Wrestrict inside std::basic_string at -O2 and above for code that only appends
# strings (a known false positive of its inliner); keep it visible but not fatal.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-error=restrict)
endif()
