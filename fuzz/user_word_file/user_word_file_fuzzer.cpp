// The user word file reader on any bytes: it never fails, and what it reads survives a write and
// a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/code_page.h"
#include "spelling/dictionaries/word_list_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::SetSystemAnsiCodePageOverride(1250);
  std::vector<std::u16string> words = qw::ReadUserWordFile({data, size});
  std::vector<uint8_t> written = qw::WriteUserWordFile(words);
  if (qw::ReadUserWordFile(written) != words) std::abort();
  return 0;
}
