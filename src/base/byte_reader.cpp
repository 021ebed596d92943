/*
 * Moves a cursor over borrowed bytes, with each move, byte read and child reader passing Check
 * before anything changes. Spans returned are views, so the data must outlive them. A child has
 * its own cursor and error flag: a failure inside it later does not mark the parent.
 */
#include "base/byte_reader.h"

#include <algorithm>

namespace qw {

void ByteReader::Fail() {
  // The flag is set before the handler runs, so the reader stays failed even if the handler
  // throws.
  failed_ = true;
  if (on_failure_ != nullptr) on_failure_();
}

bool ByteReader::Check(size_t offset, size_t count) {
  if (Contains(offset, count)) return true;
  Fail();
  return false;
}

bool ByteReader::Seek(size_t position) {
  // A count of 0 makes the position just past the last byte valid.
  if (!Check(position, 0)) return false;
  position_ = position;
  return true;
}

bool ByteReader::Skip(size_t count) {
  if (!Check(position_, count)) return false;
  position_ += count;
  return true;
}

std::span<const uint8_t> ByteReader::Bytes(size_t count) {
  if (!Check(position_, count)) return {};
  const std::span<const uint8_t> bytes = bytes_.subspan(position_, count);
  position_ += count;
  return bytes;
}

std::span<const uint8_t> ByteReader::BytesAt(size_t offset, size_t count) {
  if (!Check(offset, count)) return {};
  return bytes_.subspan(offset, count);
}

bool ByteReader::ReadInto(std::span<uint8_t> out) {
  const std::span<const uint8_t> bytes = Bytes(out.size());
  // A failed read gives an empty span, so differing sizes mean failure; an empty `out` succeeds.
  if (bytes.size() != out.size()) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return true;
}

std::vector<uint8_t> ByteReader::ReadVector(size_t count) {
  const std::span<const uint8_t> bytes = Bytes(count);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

ByteReader ByteReader::SubReader(size_t count) {
  if (!Check(position_, count)) return FailedChild();
  ByteReader child = Child(bytes_.subspan(position_, count));
  position_ += count;
  return child;
}

ByteReader ByteReader::SubReaderAt(size_t offset, size_t length) {
  if (!Check(offset, length)) return FailedChild();
  return Child(bytes_.subspan(offset, length));
}

ByteReader ByteReader::FailedChild() const {
  // The parent's handler has already run for this failure; the child does not run it again.
  ByteReader child(std::span<const uint8_t>(), order_, on_failure_);
  child.failed_ = true;
  return child;
}

}  // namespace qw
