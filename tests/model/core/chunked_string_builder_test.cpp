#include "model/core/chunked_string_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/culture.h"
#include "base/exception.h"
#include "model/core/chunked_string_builder_writer.h"

namespace qw {
namespace {

constexpr int32_t kChunk = ChunkedStringBuilder::kMaxChunkSize;

// Text whose characters tell their position, so that a misplaced copy shows.
std::u16string Numbered(int32_t length, int32_t from = 0) {
  std::u16string text(static_cast<size_t>(length), u' ');
  for (int32_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(u'A' + (from + i) % 50);
  return text;
}

std::vector<int32_t> ChunkLengths(const ChunkedStringBuilder& b) {
  std::vector<int32_t> lengths;
  for (int32_t i = 0; i < b.ChunkCount(); ++i) lengths.push_back(b.ChunkLength(i));
  return lengths;
}

TEST(ChunkedStringBuilder, SplitsTextIntoFullChunks) {
  struct Case {
    int32_t length;
    std::vector<int32_t> chunks;
  };
  const Case cases[] = {
      {0, {0}},
      {kChunk, {kChunk}},
      {kChunk + 1, {kChunk, 1}},
      {70000, {kChunk, kChunk, 4464}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ChunkedStringBuilder b(Numbered(c.length));
    EXPECT_EQ(ChunkLengths(b), c.chunks);
    EXPECT_EQ(b.Length(), c.length);
    EXPECT_EQ(b.ToString(), Numbered(c.length));
  }
}

TEST(ChunkedStringBuilder, ExtractsRangesAcrossChunkBoundaries) {
  ChunkedStringBuilder b(Numbered(70000));
  const std::u16string all = Numbered(70000);
  struct Case {
    int32_t start, length;
  };
  const Case cases[] = {{32760, 20},     {0, 70000},  {kChunk, 0},      {2 * kChunk, 0}, {0, 0},
                        {kChunk - 1, 1}, {kChunk, 1}, {10, kChunk * 2}, {69999, 1},      {5, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
    EXPECT_EQ(b.ToString(c.start, c.length), all.substr(c.start, std::max(c.length, 0)));
  }
}

// Appends of every kind in random sizes, compared with a plain string after each step.
TEST(ChunkedStringBuilder, KeepsItsInvariantAfterEveryAppend) {
  const unsigned seed = 20261216;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  ChunkedStringBuilder b;
  std::u16string expected;
  for (int step = 0; step < 300; ++step) {
    const int32_t n = static_cast<int32_t>(random() % (step % 10 == 0 ? 40000 : 300));
    const std::u16string piece = Numbered(n + 2, step);
    switch (random() % 4) {
      case 0:
        b.Append(piece);
        expected += piece;
        break;
      case 1:
        b.Append(piece, 1, n);
        expected += piece.substr(1, n);
        break;
      case 2:
        b.Append(piece[0]);
        expected += piece[0];
        break;
      default: {
        ChunkedStringBuilder other(piece);
        b.AppendExistingBuffersUnsafe(&other);
        expected += piece;
        EXPECT_EQ(other.Length(), 0);
        other.CheckInvariant();
      }
    }
    ASSERT_NO_THROW(b.CheckInvariant()) << "step " << step;
    ASSERT_EQ(b.Length(), static_cast<int32_t>(expected.size()));
  }
  EXPECT_EQ(b.ToString(), expected);
  const int32_t middle = b.Length() / 2;
  EXPECT_EQ(b.Chars(middle), expected[middle]);
  b.SetChar(middle, u'#');
  EXPECT_EQ(b.ToString(middle, 1), u"#");
}

TEST(ChunkedStringBuilder, TakesOverTheChunksOfAnotherBuilderAtABoundary) {
  ChunkedStringBuilder b(Numbered(kChunk));
  ChunkedStringBuilder other(Numbered(kChunk + 10, 7));
  b.AppendExistingBuffersUnsafe(&other);
  EXPECT_EQ(ChunkLengths(b), (std::vector<int32_t>{kChunk, kChunk, 10}));
  EXPECT_EQ(b.ToString(), Numbered(kChunk) + Numbered(kChunk + 10, 7));
  EXPECT_EQ(ChunkLengths(other), std::vector<int32_t>{0});
  other.Append(u"reused");
  EXPECT_EQ(other.ToString(), u"reused");
  b.AppendExistingBuffersUnsafe(nullptr);
  b.AppendExistingBuffersUnsafe(&b);
  EXPECT_EQ(b.Length(), 2 * kChunk + 10);
}

// A document holds many stories that stay empty or short (notes, headers, text boxes): their
// buffers must not reserve whole chunks up front.
TEST(ChunkedStringBuilder, ReservesStorageAsTextArrives) {
  EXPECT_EQ(ChunkedStringBuilder().Capacity(), 0);
  for (const int32_t length : {1, 100, 5000, 70000}) {
    SCOPED_TRACE(length);
    ChunkedStringBuilder typed;
    for (const char16_t c : Numbered(length)) typed.Append(c);
    ChunkedStringBuilder pasted(Numbered(length));
    for (const ChunkedStringBuilder* b : {&typed, &pasted}) {
      EXPECT_GE(b->Capacity(), length);
      EXPECT_LT(b->Capacity(), length + kChunk / 4);
      EXPECT_EQ(b->ToString(), Numbered(length));
    }
  }
}

TEST(ChunkedStringBuilder, ClearKeepsOneEmptyChunk) {
  ChunkedStringBuilder b(Numbered(70000));
  b.Clear();
  EXPECT_EQ(ChunkLengths(b), std::vector<int32_t>{0});
  EXPECT_EQ(b.Length(), 0);
  b.Append(u"again");
  EXPECT_EQ(b.ToString(), u"again");
}

TEST(ChunkedStringBuilder, NumbersNeverUseTheLocalesSeparator) {
  ScopedCulture czech("cs-CZ");
  ChunkedStringBuilder b;
  b.Append(2.5).Append(u'|').Append(0.1f).Append(u'|').Append(int32_t{-42}).Append(u'|');
  b.Append(int64_t{-9223372036854775807LL - 1}).Append(u'|').Append(uint8_t{255});
  b.Append(u"xyz", 1, 0).Append(u"xyz", 1, -1).AppendLine(u"!");
  EXPECT_EQ(b.ToString(), u"2.5|0.100000001490116|-42|-9223372036854775808|255!\r\n");
}

TEST(ChunkedStringBuilder, EncodesItsText) {
  ChunkedStringBuilder b(u"a\u00e9\u20ac");
  EXPECT_EQ(b.GetBytes(1200), (std::vector<uint8_t>{'a', 0, 0xE9, 0, 0xAC, 0x20}));
  EXPECT_EQ(b.GetBytes(1201), (std::vector<uint8_t>{0, 'a', 0, 0xE9, 0x20, 0xAC}));
  EXPECT_EQ(b.GetBytes(65001), (std::vector<uint8_t>{'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}));
  EXPECT_EQ(b.GetBytes(1252), (std::vector<uint8_t>{'a', 0xE9, 0x80}));
  EXPECT_THROW(b.GetBytes(-5), ArgumentException);
}

TEST(ChunkedStringBuilderWriter, WritesValuesAndLines) {
  ChunkedStringBuilder b;
  ChunkedStringBuilderWriter w(&b);
  w.Write(u'<');
  w.Write(u"tag");
  w.Write(u"abcdef", 2, 2);
  w.WriteLine();
  w.WriteLine(u"text");
  w.WriteLine(uint64_t{18446744073709551615ULL});
  w.WriteLine(uint32_t{4294967295U});
  w.WriteLine(int64_t{-1});
  w.WriteLine(1.5);
  w.WriteLine(true);
  w.WriteLine(u"xyz", 0, 2);
  w.WriteLineFormat(u"%s=%d", u"n", 3);
  EXPECT_EQ(w.ToString(),
            u"<tagcd\r\ntext\r\n18446744073709551615\r\n4294967295\r\n-1\r\n1.5\r\nTrue\r\n"
            u"xy\r\nn=3\r\n");
  EXPECT_EQ(w.Encoding(), 1200);
  EXPECT_EQ(w.GetStringBuilder(), &b);
}

TEST(ChunkedStringBuilderWriter, RefusesToWriteWhenClosed) {
  ChunkedStringBuilder b(u"kept");
  ChunkedStringBuilderWriter w(&b);
  w.Close();
  w.Flush();
  try {
    w.Write(u"x");
    FAIL() << "wrote to a closed writer";
  } catch (const InvalidOperation& e) {
    EXPECT_EQ(e.Message(), u"writer is closed");
  }
  EXPECT_THROW(w.WriteLine(), InvalidOperation);
  EXPECT_EQ(w.ToString(), u"kept");
}

}  // namespace
}  // namespace qw
