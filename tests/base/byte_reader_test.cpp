#include "base/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace qw {
namespace {

constexpr std::array<uint8_t, 8> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
constexpr size_t kHuge = std::numeric_limits<size_t>::max();

TEST(ByteReader, ReadsNumbersInEitherByteOrder) {
  ByteReader le(kBytes);
  EXPECT_EQ(le.U8(), 0x01);
  EXPECT_EQ(le.U16(), 0x0302);
  EXPECT_EQ(le.U32(), 0x07060504u);
  EXPECT_EQ(le.I8(), static_cast<int8_t>(0x88));
  EXPECT_TRUE(le.AtEnd());
  EXPECT_EQ(le.U64At(0), 0x8807060504030201u);
  EXPECT_EQ(le.I16At(6), static_cast<int16_t>(0x8807));
  EXPECT_EQ(le.I64At(0), static_cast<int64_t>(0x8807060504030201u));

  ByteReader be(kBytes, ByteOrder::BigEndian);
  EXPECT_EQ(be.U16(), 0x0102);
  EXPECT_EQ(be.U32(), 0x03040506u);
  EXPECT_EQ(be.I16(), static_cast<int16_t>(0x0788));
  EXPECT_EQ(be.U64At(0), 0x0102030405060788u);
  EXPECT_EQ(be.I32At(4), 0x05060788);
  be.SetOrder(ByteOrder::LittleEndian);
  EXPECT_EQ(be.U16At(0), 0x0201);
  EXPECT_TRUE(le.Ok() && be.Ok());
}

TEST(ByteReader, ReadsFloatsByTheirBits) {
  const std::array<uint8_t, 12> bytes = {0x00, 0x00, 0x80, 0x3F,                           // 1.0f
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0};  // -2.5
  ByteReader r(bytes);
  EXPECT_EQ(r.F32(), 1.0f);
  EXPECT_EQ(r.F64(), -2.5);
  EXPECT_TRUE(r.Ok());
}

// Every width is read at the last offset where it fits, one past it, and at offsets where an
// offset plus the width wraps around: the first succeeds, the others give 0 and fail.
TEST(ByteReader, ReadsUpToTheExactEndAndNotOnePast) {
  for (size_t width : {1u, 2u, 4u, 8u}) {
    SCOPED_TRACE(width);
    ByteReader r(kBytes);
    auto read_at = [&](size_t offset) -> uint64_t {
      switch (width) {
        case 1:
          return r.U8At(offset);
        case 2:
          return r.U16At(offset);
        case 4:
          return r.U32At(offset);
        default:
          return r.U64At(offset);
      }
    };
    EXPECT_NE(read_at(kBytes.size() - width), 0u);
    EXPECT_TRUE(r.Ok());
    for (size_t offset : {kBytes.size() - width + 1, kBytes.size(), kHuge, kHuge - width + 1,
                          kHuge - width - 1, kHuge - 1}) {
      EXPECT_EQ(read_at(offset), 0u) << offset;
      EXPECT_TRUE(r.Failed()) << offset;
    }
  }
}

// A short read leaves the cursor where it was and the error set; later reads that fit still
// read their bytes, so a caller reads a run of fields and checks once.
TEST(ByteReader, AShortReadFailsOnceAndTheErrorStays) {
  ByteReader r{std::span(kBytes).first(6)};
  EXPECT_EQ(r.U32(), 0x04030201u);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.Position(), 4u);
  EXPECT_EQ(r.U16(), 0x0605);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.U8(), 0);
  EXPECT_FALSE(r.Ok());
}

TEST(ByteReader, SeeksAndSkipsWithinTheDataOnly) {
  ByteReader r(kBytes);
  EXPECT_TRUE(r.Seek(kBytes.size()));
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(r.Seek(2));
  EXPECT_TRUE(r.Skip(6));
  EXPECT_TRUE(r.Seek(3));
  EXPECT_EQ(r.Remaining(), 5u);
  EXPECT_TRUE(r.Ok());
  for (size_t bad : {kBytes.size() + 1, kHuge}) {
    EXPECT_FALSE(r.Seek(bad));
    EXPECT_EQ(r.Position(), 3u);
  }
  for (size_t bad : {size_t{6}, kHuge, kHuge - 2}) {
    EXPECT_FALSE(r.Skip(bad));
    EXPECT_EQ(r.Position(), 3u);
  }
  EXPECT_TRUE(r.Failed());
}

TEST(ByteReader, ProbesDoNotFail) {
  ByteReader r(kBytes);
  r.Skip(5);
  EXPECT_TRUE(r.Has(3));
  EXPECT_FALSE(r.Has(4));
  EXPECT_FALSE(r.Has(kHuge));
  EXPECT_TRUE(r.Contains(8, 0));
  EXPECT_TRUE(r.Contains(0, 8));
  EXPECT_FALSE(r.Contains(9, 0));
  EXPECT_FALSE(r.Contains(1, kHuge));
  EXPECT_FALSE(r.Contains(kHuge, 2));
  EXPECT_TRUE(r.Ok());
}

TEST(ByteReader, ReadsBytesAsViewsAndCopies) {
  ByteReader r(kBytes);
  const std::span<const uint8_t> view = r.Bytes(3);
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(view.data(), kBytes.data());
  EXPECT_EQ(r.ReadVector(2), (std::vector<uint8_t>{0x04, 0x05}));
  std::array<uint8_t, 3> into{};
  EXPECT_TRUE(r.ReadInto(into));
  EXPECT_EQ(into, (std::array<uint8_t, 3>{0x06, 0x07, 0x88}));
  EXPECT_EQ(r.BytesAt(6, 2).size(), 2u);
  EXPECT_TRUE(r.Ok());

  // Short: nothing is allocated for a count the data cannot hold, and `out` is zeroed.
  r.Seek(6);
  EXPECT_TRUE(r.ReadVector(kHuge).empty());
  EXPECT_TRUE(r.Bytes(3).empty());
  EXPECT_TRUE(r.BytesAt(kHuge, 2).empty());
  into.fill(0xAA);
  EXPECT_FALSE(r.ReadInto(into));
  EXPECT_EQ(into, (std::array<uint8_t, 3>{}));
  EXPECT_EQ(r.Position(), 6u);
  EXPECT_TRUE(r.Failed());
}

// A child reads its range with offsets of its own, cannot see past it, and keeps the parent's
// byte order; its failures stay its own.
TEST(ByteReader, AChildReadsItsRangeOnly) {
  ByteReader r(kBytes, ByteOrder::BigEndian);
  ByteReader child = r.SubReaderAt(2, 4);
  EXPECT_EQ(child.Size(), 4u);
  EXPECT_EQ(child.U16(), 0x0304);
  EXPECT_EQ(child.U32At(0), 0x03040506u);
  EXPECT_EQ(child.U32At(1), 0u);
  EXPECT_TRUE(child.Failed());
  EXPECT_TRUE(r.Ok());

  ByteReader at_end = r.SubReaderAt(kBytes.size(), 0);  // an empty range at the very end
  EXPECT_TRUE(at_end.Ok() && at_end.AtEnd());
  ByteReader whole = r.SubReaderAt(0, kBytes.size());
  EXPECT_EQ(whole.Size(), kBytes.size());
  EXPECT_TRUE(r.Ok());

  r.Skip(5);
  ByteReader next = r.SubReader(3);
  EXPECT_EQ(next.U8At(2), 0x88);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.Ok());
}

TEST(ByteReader, AChildOutOfBoundsIsEmptyAndFailsTheParent) {
  struct Case {
    size_t offset;
    size_t length;
  };
  for (const Case& c : {Case{0, 9}, Case{8, 1}, Case{9, 0}, Case{1, kHuge}, Case{kHuge, 1},
                        Case{kHuge - 3, 4}, Case{4, kHuge - 3}}) {
    ByteReader r(kBytes);
    ByteReader child = r.SubReaderAt(c.offset, c.length);
    EXPECT_TRUE(r.Failed()) << c.offset << "+" << c.length;
    EXPECT_TRUE(child.Failed());
    EXPECT_EQ(child.Size(), 0u);
    EXPECT_EQ(child.U8(), 0);
  }
  ByteReader r(kBytes);
  r.Skip(4);
  EXPECT_EQ(r.SubReader(5).Size(), 0u);
  EXPECT_EQ(r.Position(), 4u);
  EXPECT_TRUE(r.Failed());
}

void ThrowShort() { throw std::out_of_range("short"); }

// A format that refuses short data throws from the handler at the failing call, also through a
// child and through Fail().
TEST(ByteReader, AHandlerThrowsAtTheFirstFailure) {
  ByteReader r(kBytes, ByteOrder::LittleEndian, &ThrowShort);
  EXPECT_EQ(r.U64(), 0x8807060504030201u);
  EXPECT_THROW(r.U8(), std::out_of_range);
  EXPECT_THROW(r.Seek(kHuge), std::out_of_range);
  EXPECT_THROW(r.SubReaderAt(4, 5), std::out_of_range);
  ByteReader child = r.SubReaderAt(0, 2);
  EXPECT_THROW(child.U32(), std::out_of_range);
  ByteReader fresh(kBytes, ByteOrder::LittleEndian, &ThrowShort);
  EXPECT_THROW(fresh.Fail(), std::out_of_range);
  EXPECT_TRUE(fresh.Failed());
}

TEST(ByteReader, AnEmptyReaderReadsNothing) {
  ByteReader r;
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(r.Bytes(0).empty());
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.I32(), 0);
  EXPECT_TRUE(r.Failed());
}

}  // namespace
}  // namespace qw
