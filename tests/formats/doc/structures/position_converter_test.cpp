// The converter from file positions to the log positions of the story being filled, and the
// position tables of bookmarks.
#include "formats/doc/structures/position_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/bookmark_tables.h"
#include "formats/doc/structures/break_descriptors.h"

namespace qw::doc {
namespace {

TEST(DocPositionConverter, CollectsAndMapsTheRangesPositions) {
  PositionConverter converter;
  converter.BeginInit();
  const std::vector<int32_t> collected = {5, 5, 9, 3};
  converter.AppendPositions(collected);
  converter.AppendPositions(collected);
  converter.EndInit();
  EXPECT_EQ(converter.OriginalPositions(), (std::vector<int32_t>{3, 5, 9}));
  // Outside BeginInit and EndInit nothing is added.
  converter.AppendPositions(collected);
  EXPECT_EQ(converter.OriginalPositions().size(), 3u);

  PositionConverter story;
  story.BeginInit();
  const std::vector<int32_t> positions = {3, 12, 15, 25};
  story.AppendPositions(positions);
  story.EndInit();
  story.BeginEmbeddedContent(10, 20);
  story.AdvanceNext(0, 10, 1);
  story.AdvanceNext(1, 13, 4);
  int32_t log = -1;
  // 12 fell on text that gave nothing: the next object's position, unless refused.
  EXPECT_TRUE(story.TryConvert(12, false, log));
  EXPECT_EQ(log, 1);
  EXPECT_FALSE(story.TryConvert(12, true, log));
  EXPECT_TRUE(story.TryConvert(15, true, log));
  EXPECT_EQ(log, 3);
  EXPECT_TRUE(story.ContainsPosition(20));
  EXPECT_FALSE(story.ContainsPosition(25));
  // A nested range without positions maps nothing; closing it returns to the outer one.
  story.BeginEmbeddedContent(16, 20);
  story.AdvanceNext(0, 16, 4);
  EXPECT_FALSE(story.TryConvert(15, false, log));
  story.EndEmbeddedContent();
  EXPECT_TRUE(story.TryConvert(15, true, log));
}

TEST(DocBookmarkTables, ReadWhatTheyWrite) {
  DocBookmarkFirstTable starts;
  DocBookmarkFirstDescriptor column;
  column.bookmark_limit_descriptor_index = 1;
  column.first_column_index = 2;
  column.limit_column_index = 3;
  column.column = true;
  starts.AddEntry(10, DocBookmarkFirstDescriptor{});
  starts.AddEntry(20, column);
  starts.Finish(99);
  ByteWriter writer;
  starts.Write(writer, 2);
  ASSERT_EQ(writer.Data().size(), 3 * 4 + 2 * 4u);
  ByteReader reader(writer.Data());
  const DocBookmarkFirstTable read =
      DocBookmarkFirstTable::FromStream(reader, 0, static_cast<int32_t>(writer.Data().size()), 2);
  EXPECT_EQ(read.character_positions, (std::vector<int32_t>{10, 20, 99}));
  ASSERT_EQ(read.bookmark_first_descriptors.size(), 2u);
  EXPECT_TRUE(read.bookmark_first_descriptors[1].column);
  EXPECT_EQ(read.bookmark_first_descriptors[1].limit_column_index, 3);
  // A table reaching past the stream is empty; one of only the final position writes nothing.
  ByteReader short_reader(writer.Data());
  EXPECT_TRUE(
      DocBookmarkFirstTable::FromStream(short_reader, 4, 100, 2).character_positions.empty());
  DocBookmarkLimTable ends;
  ends.Finish(99);
  ByteWriter nothing;
  ends.Write(nothing);
  EXPECT_TRUE(nothing.Data().empty());
}

TEST(DocBreakDescriptors, TablesOfTextBoxStarts) {
  BreakDescriptorTable written;
  written.AddEntry(0);
  written.AddEntry(40);
  written.Finish(90);
  ByteWriter writer;
  written.Write(writer);
  ASSERT_EQ(writer.Data().size(), 30u);
  // Read back (24 bytes: three positions, two descriptors), the closing descriptor is left over.
  ByteReader reader(writer.Data());
  const BreakDescriptorTable read = BreakDescriptorTable::FromStream(reader, 0, 24);
  EXPECT_EQ(read.character_positions, (std::vector<int32_t>{0, 40, 90}));
  ASSERT_EQ(read.break_descriptors.size(), 2u);
  EXPECT_EQ(read.break_descriptors[0].index, 0);
  EXPECT_EQ(read.break_descriptors[1].index, 1);
  EXPECT_EQ(written.break_descriptors[2].index, -1);
  ByteReader none(writer.Data());
  EXPECT_TRUE(BreakDescriptorTable::FromStream(none, 0, 0).character_positions.empty());
}

}  // namespace
}  // namespace qw::doc
