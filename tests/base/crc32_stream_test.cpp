/*
 * Checks a stream wrapper that passes bytes on to an inner stream and keeps two running CRC-32
 * sums, one for bytes written and one for bytes read. The sums follow the order of the calls, not
 * the positions in the stream. The calculation itself is compared with zlib.
 */
#include "base/crc32_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace qw {
namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(Crc32Stream, ChecksumsWhatPassesThrough) {
  MemoryStream inner;
  Crc32Stream stream(inner);
  EXPECT_EQ(stream.WriteCheckSum(), 0u);
  EXPECT_EQ(stream.ReadCheckSum(), 0u);
  stream.Write(Bytes("123456789"));
  EXPECT_EQ(stream.WriteCheckSum(), 0xCBF43926u);
  EXPECT_EQ(stream.WriteCheckSum(), 0xCBF43926u);  // asking again changes nothing
  EXPECT_EQ(inner.Size(), 9);

  MemoryStream pieces_inner;
  Crc32Stream pieces(pieces_inner);
  // Splitting the data, single bytes and an empty write included, must give the same sum as one
  // write.
  pieces.Write(Bytes("1234"));
  pieces.WriteByte('5');
  pieces.Write(Bytes(""));
  pieces.Write(Bytes("6789"));
  EXPECT_EQ(pieces.WriteCheckSum(), 0xCBF43926u);

  stream.SetPosition(0);
  uint8_t buffer[4];
  EXPECT_EQ(stream.Read(buffer), 4u);
  EXPECT_EQ(stream.ReadCheckSum(), Crc32CheckSum::Calculate(Bytes("1234")));
  // Reading four bytes back moved the read sum and left the write sum alone.
  EXPECT_EQ(stream.WriteCheckSum(), 0xCBF43926u);
}

TEST(Crc32Stream, SeekingBackAddsTheNewBytesInsteadOfRecomputing) {
  MemoryStream inner;
  Crc32Stream stream(inner);
  stream.Write(Bytes("abcdef"));
  stream.SetPosition(2);
  stream.Write(Bytes("XY"));
  // The sum covers the bytes in the order written, "abcdef" then "XY", although the inner stream
  // now holds "abXYef".
  EXPECT_EQ(stream.WriteCheckSum(), Crc32CheckSum::Calculate(Bytes("abcdefXY")));
  EXPECT_EQ(std::string(inner.Data().begin(), inner.Data().end()), "abXYef");
  stream.ResetCheckSum();
  EXPECT_EQ(stream.WriteCheckSum(), 0u);
}

TEST(Crc32CheckSum, AgreesWithZlib) {
  std::vector<uint8_t> data(100000);
  // The shifted term changes every 128 bytes, which keeps the data from repeating with a period of
  // 256.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + (i >> 7));
  EXPECT_EQ(Crc32CheckSum::Calculate(data),
            crc32(crc32(0, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
  EXPECT_EQ(Crc32CheckSum::Calculate({}), 0u);
}

}  // namespace
}  // namespace qw
