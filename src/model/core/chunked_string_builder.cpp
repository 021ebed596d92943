/*
 * Text is appended through AppendChars, which fills the last chunk and opens a new one only for
 * characters that are left over. Numbers are first written as ASCII digits and widened on the way
 * there. Reads copy out of the chunks in order, and GetBytes encodes such a copy of the whole
 * text. The total length is kept beside the chunks, so each operation that changes a chunk's
 * length has to change both, and CheckInvariant compares the two.
 */
#include "model/core/chunked_string_builder.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/float_text.h"
#include "base/format.h"
#include "base/utf.h"

namespace qw {
namespace {

// The storage broke its own rules: a fault of this code, reported to tests and fuzzers.
[[noreturn]] void Inconsistent(const char* what) {
  throw Exception(std::string("Text storage is inconsistent: ") + what);
}

constexpr int32_t kUtf16LittleEndian = 1200;
constexpr int32_t kUtf16BigEndian = 1201;
constexpr int32_t kUtf8 = 65001;
// The first storage a chunk gets: a line of typing without growing.
constexpr int32_t kMinChunkCapacity = 64;

}  // namespace

// Even an empty builder gets a chunk, because appending takes chunks_.back() without asking
// whether there is one.
ChunkedStringBuilder::ChunkedStringBuilder() { chunks_.emplace_back(); }

ChunkedStringBuilder::ChunkedStringBuilder(std::u16string_view value) : ChunkedStringBuilder() {
  Append(value);
}

int64_t ChunkedStringBuilder::Capacity() const {
  int64_t capacity = 0;
  for (const Chunk& chunk : chunks_) capacity += chunk.capacity;
  return capacity;
}

// Doubles from 64 until the characters fit: 60 used plus 10 more need 70, so a capacity of 64
// becomes 128. The caller must keep length plus count within kMaxChunkSize, since the final cap
// would otherwise give a buffer that is too small.
void ChunkedStringBuilder::Reserve(Chunk& chunk, int32_t count) {
  const int32_t needed = chunk.length + count;
  if (needed <= chunk.capacity) return;
  int32_t capacity = std::max(chunk.capacity, kMinChunkCapacity);
  while (capacity < needed) capacity *= 2;
  capacity = std::min(capacity, kMaxChunkSize);
  // Not zeroed: only the used part of a chunk is ever read.
  auto buffer = std::make_unique_for_overwrite<char16_t[]>(static_cast<size_t>(capacity));
  // A chunk that has no buffer yet has length 0, so nothing is read through the null pointer.
  std::copy_n(chunk.buffer.get(), chunk.length, buffer.get());
  chunk.buffer = std::move(buffer);
  chunk.capacity = capacity;
}

// The sum is never formed: the count is compared with the room left, in 64 bits, so that a huge
// count cannot overflow the check itself.
void ChunkedStringBuilder::CheckRoom(int64_t count) const {
  if (count > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(total_length_))
    throw Exception(u"The text is too long: it can hold at most 2,147,483,647 characters");
}

void ChunkedStringBuilder::AppendChars(const char16_t* data, int64_t count) {
  if (count <= 0) return;
  CheckRoom(count);
  total_length_ += static_cast<int32_t>(count);
  // With 32760 characters in the last chunk, appending 20 puts 8 there and 12 in a new chunk. If
  // the last chunk is already full, the first round takes 0 and just opens the next one. Returning
  // before emplace_back means text that ends exactly on a boundary leaves no empty chunk behind
  // it.
  for (;;) {
    Chunk& last = chunks_.back();
    const auto take = static_cast<int32_t>(std::min<int64_t>(count, kMaxChunkSize - last.length));
    Reserve(last, take);
    std::copy_n(data, take, last.buffer.get() + last.length);
    last.length += take;
    data += take;
    count -= take;
    if (count == 0) return;
    chunks_.emplace_back();
  }
}

ChunkedStringBuilder& ChunkedStringBuilder::Append(std::u16string_view value, int32_t start_index,
                                                   int32_t count) {
  if (count <= 0) return *this;
  assert(start_index >= 0 && static_cast<size_t>(start_index) + count <= value.size());
  AppendChars(value.data() + start_index, count);
  return *this;
}

void ChunkedStringBuilder::AppendAscii(std::string_view text) {
  char16_t wide[64];  // numbers only: at most 24 characters
  assert(text.size() <= std::size(wide));
  for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
  AppendChars(wide, static_cast<int64_t>(text.size()));
}

// A byte is appended as a number, not as a character: 65 gives "65", not "A".
ChunkedStringBuilder& ChunkedStringBuilder::Append(uint8_t value) {
  return Append(static_cast<int32_t>(value));
}

ChunkedStringBuilder& ChunkedStringBuilder::Append(int32_t value) {
  return Append(static_cast<int64_t>(value));
}

ChunkedStringBuilder& ChunkedStringBuilder::Append(int64_t value) {
  char buffer[24];
  // The longest value, the smallest int64_t, takes 20 characters with its sign, so the conversion
  // always fits.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendAscii(std::string_view(buffer, result.ptr - buffer));
  return *this;
}

ChunkedStringBuilder& ChunkedStringBuilder::Append(double value) {
  AppendAscii(FloatToAscii(value));
  return *this;
}

std::u16string ChunkedStringBuilder::ToString() const {
  std::u16string result;
  result.reserve(static_cast<size_t>(total_length_));
  for (const Chunk& chunk : chunks_) result.append(chunk.buffer.get(), chunk.length);
  return result;
}

std::u16string ChunkedStringBuilder::ToString(int32_t start_index, int32_t length) const {
  // An empty range is empty wherever it starts, also on a chunk boundary, where the first and
  // last chunk of the range would otherwise be computed in the wrong order.
  if (length <= 0) return {};
  assert(start_index >= 0 && static_cast<int64_t>(start_index) + length <= total_length_);
  std::u16string result;
  result.reserve(static_cast<size_t>(length));
  // Only the first chunk is entered at an offset. For start 32760 and length 20, 8 characters come
  // from chunk 0 and the other 12 from the start of chunk 1.
  auto chunk = static_cast<size_t>(start_index / kMaxChunkSize);
  int32_t offset = start_index % kMaxChunkSize;
  while (length > 0) {
    const Chunk& c = chunks_[chunk++];
    const int32_t take = std::min(length, c.length - offset);
    result.append(c.buffer.get() + offset, static_cast<size_t>(take));
    length -= take;
    offset = 0;
  }
  return result;
}

std::vector<uint8_t> ChunkedStringBuilder::GetBytes(int32_t code_page) const {
  const std::u16string text = ToString();
  if (code_page == kUtf16LittleEndian || code_page == kUtf16BigEndian) {
    // Index of the high byte within each pair: "A" (0x0041) becomes 41 00 for 1200 and 00 41 for
    // 1201. No byte order mark is written.
    const int high = code_page == kUtf16BigEndian ? 0 : 1;
    std::vector<uint8_t> bytes(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
      bytes[2 * i + high] = static_cast<uint8_t>(text[i] >> 8);
      bytes[2 * i + 1 - high] = static_cast<uint8_t>(text[i] & 0xFF);
    }
    return bytes;
  }
  if (code_page == kUtf8) {
    const std::string utf8 = Utf16ToUtf8(text);
    return std::vector<uint8_t>(utf8.begin(), utf8.end());
  }
  EncodedBytes encoded = EncodeCodePage(code_page, text);
  if (!encoded.supported)
    throw ArgumentException(Format(u"Code page %d is not supported", code_page));
  return std::move(encoded.bytes);
}

void ChunkedStringBuilder::Clear() {
  // The kept chunk also keeps its buffer and capacity, so refilling the builder reuses that
  // storage.
  chunks_.resize(1);
  chunks_[0].length = 0;
  total_length_ = 0;
}

void ChunkedStringBuilder::AppendExistingBuffersUnsafe(ChunkedStringBuilder* other) {
  if (!other || other == this || other->total_length_ == 0) return;
  // Checked before anything moves, so a refusal leaves both builders as they were.
  CheckRoom(other->total_length_);
  if (total_length_ == 0) {
    // Swapping, rather than moving, hands the other builder this one's empty chunk, so neither is
    // left without one.
    std::swap(chunks_, other->chunks_);
    total_length_ = other->total_length_;
  } else if (chunks_.back().length == kMaxChunkSize) {
    // All chunks before the join are full here, so the other's partly used last chunk simply
    // becomes the last one of this text.
    for (Chunk& chunk : other->chunks_) chunks_.push_back(std::move(chunk));
    other->chunks_.clear();
    other->chunks_.emplace_back();
    total_length_ += other->total_length_;
  } else {
    // Taking the chunks over would leave a partly used chunk inside the text.
    for (const Chunk& chunk : other->chunks_) AppendChars(chunk.buffer.get(), chunk.length);
  }
  // Until this call the other builder still has its old total length, which the branches above
  // read.
  other->Clear();
}

void ChunkedStringBuilder::CheckInvariant() const {
  if (chunks_.empty()) Inconsistent("no chunk");
  int64_t total = 0;
  for (size_t i = 0; i < chunks_.size(); ++i) {
    const int32_t length = chunks_[i].length;
    if (length < 0 || length > chunks_[i].capacity || chunks_[i].capacity > kMaxChunkSize)
      Inconsistent("chunk length out of range");
    // The last chunk is exempt, as it may be partly used or empty.
    if (i + 1 < chunks_.size() && length != kMaxChunkSize) Inconsistent("inner chunk not full");
    total += length;
  }
  if (total != total_length_) Inconsistent("total length differs from the chunks");
}

}  // namespace qw
