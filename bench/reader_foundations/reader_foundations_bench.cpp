// CRC-32 beside zlib's crc32 alone; the image cache with distinct and identical pictures (cost per
// insert should stay flat); the metafile walk over 10 MB of records; table building from spans
// with row spans at N and 2N rows (linear).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include "base/crc32_stream.h"
#include "formats/import/tables_import_helper.h"
#include "model/document/document_model.h"
#include "model/images/office_image.h"
#include "model/tables/table.h"
#include "platform/metafile/metafile_reader.h"

namespace qw {
namespace {

std::vector<uint8_t> Data(size_t size) {
  std::vector<uint8_t> data(size);
  // 131 is odd, so the low byte runs through all 256 values before it repeats, and i >> 9 shifts
  // that run by one every 512 bytes: byte 0 is 0, byte 512 is 1.
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  return data;
}

void BM_Crc32Stream(benchmark::State& state) {
  const std::vector<uint8_t> data = Data(1 << 20);
  for (auto _ : state) {
    // Both streams are made anew in each pass, so the checksum starts fresh and nothing written in
    // earlier passes piles up; their construction is part of the measured time.
    MemoryStream inner;
    Crc32Stream stream(inner);
    stream.Write(data);
    benchmark::DoNotOptimize(stream.WriteCheckSum());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_Crc32Stream);

void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<uint8_t> data = Data(1 << 20);
  for (auto _ : state) {
    benchmark::DoNotOptimize(crc32(0, data.data(), static_cast<uInt>(data.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_ZlibCrc32);

// 500 PNGs inserted into one document, distinct (arg 0) or identical (arg 1).
void BM_ImageCacheInsert(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> pngs;
  for (int i = 0; i < 500; ++i) {
    Bitmap bitmap = Bitmap::Create(16, 16, PixelFormat::Rgb24);
    // Two bytes are needed to tell 500 pictures apart: picture 300 gets 44 and 1, while the low
    // byte alone would make it equal to picture 44. Encoding is done here, outside the timed loop.
    bitmap.pixels[0] = static_cast<uint8_t>(state.range(0) ? 0 : i);
    bitmap.pixels[1] = static_cast<uint8_t>(state.range(0) ? 0 : i >> 8);
    pngs.push_back(EncodePng(bitmap));
  }
  for (auto _ : state) {
    auto model = DocumentModel::Create();
    // The references stay alive until the count has been read and, being declared after the model,
    // are destroyed before it.
    std::vector<std::unique_ptr<OfficeImageReference>> references;
    for (const auto& png : pngs) references.push_back(model->CreateImage(png));
    benchmark::DoNotOptimize(model->ImageCache().Count());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 500);
}
BENCHMARK(BM_ImageCacheInsert)->Arg(0)->Arg(1);

void BM_MetafileWalk(benchmark::State& state) {
  // A WMF of 10 MB of SETWINDOWEXT records.
  std::vector<uint8_t> wmf = {1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  while (wmf.size() < 10u << 20) wmf.insert(wmf.end(), {5, 0, 0, 0, 0x0C, 0x02, 48, 0, 96, 0});
  // The loop above stops at the first size of at least 10,485,760 bytes, which is the 18-byte
  // header and 1,048,575 records of 10 bytes. This last record, three words long with function 0,
  // ends the metafile.
  wmf.insert(wmf.end(), {3, 0, 0, 0, 0, 0});
  for (auto _ : state) {
    size_t records = 0;
    WalkMetafileRecords(wmf, [&](uint32_t, std::span<const uint8_t>) {
      ++records;
      return true;
    });
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(wmf.size()));
}
BENCHMARK(BM_MetafileWalk);

class Helper : public TablesImportHelper {
 public:
  using TablesImportHelper::TablesImportHelper;
  // The type is written qw::Table because the base class has a member called Table, which hides
  // the plain name here.
  std::unique_ptr<ImportedTableInfo> CreateTableInfo(qw::Table& table) override {
    return std::make_unique<ImportedTableInfo>(&table);
  }
  TableCell* CreateTableCell(TableRow& row) override {
    return row.AddCell(std::make_unique<TableCell>(&row));
  }
};

// N rows of 20 cells; every tenth row starts a cell spanning three rows in its first column.
void BM_TableFromSpans(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    auto model = DocumentModel::Create();
    Helper helper(model->MainPieceTable());
    helper.CreateTable(nullptr);
    for (int32_t r = 0; r < rows; ++r) {
      helper.CreateNewRow();
      ImportedTableInfo& info = *helper.TableInfo();
      // The column is read from the info again after each cell, so a row starts wherever the
      // helper has put it, and the loop ends only because both branches below move the index on.
      for (int32_t c = info.ColumnIndex(); c < 20; c = info.ColumnIndex()) {
        const int32_t row_span = (r % 10 == 0 && c == 0) ? 3 : 1;
        TableCell* cell = helper.CreateTableCell(*helper.Table()->LastRow());
        if (row_span > 1) cell->SetVerticalMerging(MergingState::Restart);
        if (r == 0) {
          // The first row has no row above it to compare with, so its spans are recorded directly
          // and the column is moved by hand.
          info.AddCellToSpanCollection(row_span, 1);
          info.SetColumnIndex(c + 1);
        } else {
          helper.UpdateFirstRowSpanCollection(row_span, 1);
        }
      }
    }
    benchmark::DoNotOptimize(helper.Table()->Rows().Count());
  }
  state.SetComplexityN(rows);
}
BENCHMARK(BM_TableFromSpans)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
