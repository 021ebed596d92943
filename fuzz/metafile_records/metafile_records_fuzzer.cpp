// Walks any bytes as a metafile (WMF, placeable WMF, EMF) and sizes it as a document picture.
// Nothing may read outside the data, loop without end or allocate by a size in the data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/images/office_image.h"
#include "platform/metafile/metafile_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  size_t records = 0;
  qw::WalkMetafileRecords(bytes, [&](uint32_t, std::span<const uint8_t> record) {
    records += record.size() > 0 ? 1 : 0;
    return true;
  });
  try {
    if (auto image = qw::MetafileHelper::CreateMetafile(bytes, 8, 0, 0)) {
      (void)image->SizeInPixels();
      (void)image->SizeInTwips();
      (void)image->SizeInHundredthsOfMillimeter();
      qw::MetafilePhysicalDimensionCalculator calculator;
      (void)calculator.Calculate(*image, bytes);
    }
  } catch (const qw::Exception&) {
  }
  return 0;
}
