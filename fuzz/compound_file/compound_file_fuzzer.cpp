// Opens arbitrary bytes as a compound file and reads every stream in it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/cfb/compound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const qw::CompoundFileReader reader(std::span<const uint8_t>(data, size));
    for (uint32_t i = 0; i < reader.Entries().size(); ++i) {
      if (reader.Entries()[i].is_storage) continue;
      try {
        (void)reader.ReadStream(i);
      } catch (const qw::CompoundFileException&) {
        // A damaged chain refuses that stream only.
      }
    }
    (void)reader.Find(u"EncryptionInfo");
  } catch (const qw::CompoundFileException&) {
    // Damaged files are refused; that is the expected outcome.
  }
  return 0;
}
