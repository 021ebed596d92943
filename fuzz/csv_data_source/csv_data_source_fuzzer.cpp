// Reads arbitrary bytes as a CSV merge source. A file is either refused with the source's own
// error or read whole: every record then holds no more values than there are field names, and
// walking the records ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/data/csv_data_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<qw::CsvDataSource> source;
  try {
    source =
        qw::CsvDataSource::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const qw::CsvDataSourceError&) {
    return 0;
  }
  const auto fields = static_cast<int32_t>(source->Fields().size());
  if (fields < 1 || static_cast<size_t>(fields) > qw::CsvDataSource::kMaxFieldCount) std::abort();
  int32_t seen = 0;
  for (source->First(); !source->Eof(); source->Next()) {
    if (++seen > source->RecordCount()) std::abort();
    for (int32_t f = 0; f < fields; ++f)
      if (!source->Value(f)) std::abort();
    if (source->Value(fields)) std::abort();
  }
  if (seen != source->RecordCount()) std::abort();
  return 0;
}
