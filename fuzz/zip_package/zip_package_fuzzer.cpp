// Reads any bytes as a document package: the archive limits, every entry's extraction and the
// package parts. Bad data must end in ZipException, never in a crash, a hang or an allocation
// beyond the limits.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/stream.h"
#include "formats/import/package_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::MemoryStream stream(std::vector<uint8_t>(data, data + size));
  try {
    // Small limits keep the work per input small.
    const qw::ZipLimits limits{.max_entry_count = 64,
                               .max_total_uncompressed_size = 1 << 22,
                               .max_compression_ratio = 200,
                               .ratio_check_minimum_size = 1 << 16};
    qw::PackageFileList files = qw::ReadPackageFiles(stream, limits);
    qw::PackageStreamList owner;
    for (const auto& file : files) (void)file->GetMemoryStream(owner);
  } catch (const qw::ZipException&) {
  }
  return 0;
}
