/*
 * Builds small WMF and EMF images in memory and checks kind detection, header reading and the
 * record walk against sizes known from the builder calls. The walk tests go through one helper
 * that collects what the reader reports, so a test compares a list of records and a flag. The
 * damage tests patch single bytes at fixed offsets, so they depend on the exact layout the
 * builders write.
 */
#include "platform/metafile/metafile_reader.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/metafile_builder.h"

namespace qw {
namespace {

using testing::EmfBuilder;
using testing::WmfBuilder;

// Keeps the type and payload size of each record, not the span, so the result doesn't depend on
// the bytes staying alive. The flag carries the walk's own return value.
std::vector<std::pair<uint32_t, size_t>> Walk(const std::vector<uint8_t>& bytes, bool* clean) {
  std::vector<std::pair<uint32_t, size_t>> records;
  *clean = WalkMetafileRecords(bytes, [&](uint32_t type, std::span<const uint8_t> data) {
    records.emplace_back(type, data.size());
    return true;
  });
  return records;
}

TEST(MetafileReader, RecognisesTheThreeKindsAndTheirHeaders) {
  const auto wmf = WmfBuilder().MapMode(8).Bytes();
  const auto placeable = WmfBuilder(1440, 2880, 720).Bytes();
  const auto emf = EmfBuilder(96, 48, 2540, 1270).WindowExtEx(96, 48).Bytes();
  EXPECT_EQ(DetectMetafileKind(wmf), MetafileKind::Wmf);
  EXPECT_EQ(DetectMetafileKind(placeable), MetafileKind::PlaceableWmf);
  EXPECT_EQ(DetectMetafileKind(emf), MetafileKind::Emf);
  EXPECT_EQ(DetectMetafileKind(std::vector<uint8_t>{0x89, 'P', 'N', 'G'}), MetafileKind::None);
  EXPECT_EQ(DetectMetafileKind({}), MetafileKind::None);

  auto header = ReadMetafileHeader(placeable);
  ASSERT_TRUE(header && header->placeable);
  EXPECT_EQ(header->placeable->units_per_inch, 1440);
  EXPECT_EQ(header->placeable->bounding_box.Width(), 2880);
  EXPECT_EQ(header->placeable->bounding_box.Height(), 720);

  header = ReadMetafileHeader(emf);
  ASSERT_TRUE(header);
  // The builder's sizes become inclusive edges, so a frame of 2540 has a width of 2539 and bounds
  // of 96 a width of 95.
  EXPECT_EQ(header->frame.Width(), 2539);
  EXPECT_EQ(header->bounds.Width(), 95);
  // The header record, the one window extent record and the end record.
  EXPECT_EQ(header->record_count, 3u);
  EXPECT_EQ(header->device_width_millimeters, 508);
}

TEST(MetafileReader, WalksRecordsToTheEnd) {
  bool clean = false;
  auto records = Walk(WmfBuilder().MapMode(8).WindowExt(960, 480).Bytes(), &clean);
  EXPECT_TRUE(clean);
  ASSERT_EQ(records.size(), 2u);
  // The size counts parameters only: one 16-bit word here, two for the window extent. The WMF end
  // record isn't reported, whereas the EMF walk below reports its header and end records too.
  EXPECT_EQ(records[0], (std::pair<uint32_t, size_t>{kWmfSetMapMode, 2}));
  EXPECT_EQ(records[1], (std::pair<uint32_t, size_t>{kWmfSetWindowExt, 4}));

  records = Walk(EmfBuilder(10, 10, 100, 100).WindowExtEx(96, 48).Bytes(), &clean);
  EXPECT_TRUE(clean);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].first, kEmrHeader);
  EXPECT_EQ(records[1], (std::pair<uint32_t, size_t>{kEmrSetWindowExtEx, 8}));
  EXPECT_EQ(records[2].first, kEmrEof);
}

TEST(MetafileReader, DamagedRecordsEndTheWalkInsideTheData) {
  // A record claiming more words than there are, one claiming none, and a cut-off file.
  auto wmf = WmfBuilder().MapMode(8).WindowExt(1, 1).Bytes();
  const size_t first_record = 18;
  std::vector<uint8_t> huge = wmf;
  // Little-endian 0x7FFFFFFF words; doubling that to bytes doesn't fit a signed 32-bit integer.
  huge[first_record] = 0xFF;
  huge[first_record + 1] = 0xFF;
  huge[first_record + 2] = 0xFF;
  huge[first_record + 3] = 0x7F;
  bool clean = true;
  EXPECT_TRUE(Walk(huge, &clean).empty());
  EXPECT_FALSE(clean);
  std::vector<uint8_t> zero = wmf;
  std::fill(zero.begin() + first_record, zero.begin() + first_record + 4, 0);
  EXPECT_TRUE(Walk(zero, &clean).empty());
  EXPECT_FALSE(clean);
  // Cuts into the closing record, so both drawing records still arrive and only the flag tells of
  // the damage.
  wmf.resize(wmf.size() - 5);
  EXPECT_EQ(Walk(wmf, &clean).size(), 2u);
  EXPECT_FALSE(clean);

  auto emf = EmfBuilder(10, 10, 100, 100).WindowExtEx(1, 1).Bytes();
  emf[92] = 7;  // the second record's size, no longer a multiple of 4
  EXPECT_EQ(Walk(emf, &clean).size(), 1u);
  EXPECT_FALSE(clean);
}

}  // namespace
}  // namespace qw
