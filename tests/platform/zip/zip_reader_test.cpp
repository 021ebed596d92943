/*
 * Checks the ZIP reader on archives built in memory: what it lists and reads back, what it
 * refuses, and when. Structure and limits are checked as the reader is made, so those refusals
 * come from the constructor, while damaged data shows only when its entry is read. The limit tests
 * share one archive and change a single limit each, after showing that the defaults accept it.
 */
#include "platform/zip/zip_reader.h"

#include <gtest/gtest.h>

#include "base/stream.h"
#include "support/zip_test_archive.h"

namespace qw {
namespace {

using testing::MakeZip;

std::string Bytes(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

TEST(ZipReader, ListsAndReadsEntriesInArchiveOrder) {
  const auto zip = MakeZip({{"[Content_Types].xml", "<Types/>"},
                            {"word\\document.xml", std::string(5000, 'x')},
                            {"empty.bin", "", true}});
  MemoryStream stream(zip);
  stream.SetPosition(7);  // Open reads from the start whatever the position
  auto reader = ZipReader::Open(stream);
  ASSERT_EQ(reader->EntryCount(), 3);
  EXPECT_EQ(reader->Entry(1).name, "word\\document.xml");
  EXPECT_EQ(reader->Entry(1).size, 5000u);
  EXPECT_LT(reader->Entry(1).compressed_size, 5000u);
  EXPECT_EQ(Bytes(reader->ReadEntry(0)), "<Types/>");
  EXPECT_EQ(Bytes(reader->ReadEntry(1)), std::string(5000, 'x'));
  EXPECT_TRUE(reader->ReadEntry(2).empty());
  // A lookup takes either slash for the other but heeds case, while Entry gives the name as it was
  // stored.
  EXPECT_EQ(reader->FindEntry("word/document.xml"), 1);
  EXPECT_EQ(reader->FindEntry("word\\document.xml"), 1);
  EXPECT_EQ(reader->FindEntry("Word/document.xml"), std::nullopt);
  EXPECT_THROW((void)reader->Entry(3), ListIndexError);
}

TEST(ZipReader, RefusesWhatIsNoArchiveOrDamaged) {
  EXPECT_THROW(ZipReader(std::vector<uint8_t>{}), ZipException);
  EXPECT_THROW(ZipReader(std::vector<uint8_t>{'P', 'K', 3, 4, 0, 0}), ZipException);
  // A stored entry whose data was changed after writing fails its checksum when read.
  auto zip = MakeZip({{"a.txt", "hello world", true}});
  // Stored data stands in the archive as it is, so the text can be found there and its offset used
  // on the bytes.
  const std::string text = Bytes(zip);
  zip[text.find("hello")] = 'J';
  ZipReader reader(zip);
  EXPECT_THROW((void)reader.ReadEntry(0), ZipException);
}

struct LimitCase {
  const char* name;
  ZipLimits limits;
};

class ZipLimitsTest : public ::testing::TestWithParam<LimitCase> {};

// 3 MiB of zeros with a letter every 64 bytes: deflate packs it about 44:1.
std::string SparseLetters() {
  std::string text(3 << 20, '0');
  uint32_t x = 1;
  for (size_t i = 0; i < text.size(); i += 64) {
    // A fixed seed gives the same letters on every run. The first x is 1103527590, whose upper
    // half is 16838; modulo 26 that leaves 16, the letter Q.
    x = x * 1103515245u + 12345u;
    text[i] = static_cast<char>('A' + (x >> 16) % 26);
  }
  return text;
}

TEST_P(ZipLimitsTest, ArchivePastALimitIsRefusedBeforeExtraction) {
  const auto zip = MakeZip({{"a", "1"}, {"b", "2"}, {"big", SparseLetters()}});
  EXPECT_NO_THROW(ZipReader(zip, ZipLimits{}));
  EXPECT_THROW(ZipReader(zip, GetParam().limits), ZipException);
}

// Each limit is just passed: three entries against 2, two bytes over 3 MiB from the small entries,
// and about 44:1 against 20. The names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Limits, ZipLimitsTest,
                         ::testing::Values(LimitCase{"EntryCount", {.max_entry_count = 2}},
                                           LimitCase{"TotalSize",
                                                     {.max_total_uncompressed_size = 3 << 20}},
                                           LimitCase{"Ratio", {.max_compression_ratio = 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZipReader, SmallEntriesAreNotHeldToTheRatio) {
  const auto zip = MakeZip({{"zeros", std::string(1 << 20, '\0')}});
  // 1 MiB of zeros packs far beyond 2:1 and passes only for being under the default minimum size;
  // a minimum of 0 brings it under the ratio check.
  EXPECT_NO_THROW(ZipReader(zip, ZipLimits{.max_compression_ratio = 2}));
  EXPECT_THROW(ZipReader(zip, ZipLimits{.max_compression_ratio = 2, .ratio_check_minimum_size = 0}),
               ZipException);
}

}  // namespace
}  // namespace qw
