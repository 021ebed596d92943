# AddressSanitizer and UndefinedBehaviorSanitizer for the test build (scripts/test.sh turns them on).
if(QW_SANITIZE)
  set(_qw_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_qw_san})
  add_link_options(${_qw_san})
endif()
