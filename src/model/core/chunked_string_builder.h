// The text buffer of every story, and a collector of large texts for readers and writers.
//
// Characters are stored in chunks of at most kMaxChunkSize UTF-16 code units, so position p lies
// in chunk p / kMaxChunkSize at offset p % kMaxChunkSize. Only the last chunk grows: it starts
// without storage and doubles its capacity on demand up to kMaxChunkSize, so an empty story (and
// a document has many: every note, header and text box) costs no text storage, while a long text
// is copied at most once more than it is appended.
//
// Invariant (checked by CheckInvariant): there is always at least one chunk, and every chunk but
// the last is full. Every operation keeps it, including AppendExistingBuffersUnsafe.
//
// Positions are the caller's responsibility: Chars, SetChar and ToString(start, length) do not
// check them in release builds (the piece table keeps them within Length()).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class ChunkedStringBuilder {
 public:
  static constexpr int32_t kMaxChunkSize = 32768;

  ChunkedStringBuilder();
  explicit ChunkedStringBuilder(std::u16string_view value);

  // Not copyable and not movable: a moved-from builder would have no chunk. Text moves between
  // builders with AppendExistingBuffersUnsafe.
  ChunkedStringBuilder(const ChunkedStringBuilder&) = delete;
  ChunkedStringBuilder& operator=(const ChunkedStringBuilder&) = delete;

  int32_t Length() const { return total_length_; }
  int32_t ChunkCount() const { return static_cast<int32_t>(chunks_.size()); }
  int32_t ChunkLength(int32_t index) const { return chunks_[static_cast<size_t>(index)].length; }
  // The characters the chunks have room for, used or not.
  int64_t Capacity() const;

  ChunkedStringBuilder& Append(std::u16string_view value) {
    AppendChars(value.data(), static_cast<int64_t>(value.size()));
    return *this;
  }
  // The slice of `count` characters from `startIndex`; nothing for a count of 0 or less.
  ChunkedStringBuilder& Append(std::u16string_view value, int32_t start_index, int32_t count);
  ChunkedStringBuilder& Append(char16_t c) {
    Chunk& last = chunks_.back();
    if (last.length == last.capacity) {
      AppendChars(&c, 1);
    } else {
      CheckRoom(1);
      last.buffer[last.length++] = c;
      ++total_length_;
    }
    return *this;
  }
  // Decimal digits, with "-" for negative values.
  ChunkedStringBuilder& Append(uint8_t value);
  ChunkedStringBuilder& Append(int32_t value);
  ChunkedStringBuilder& Append(int64_t value);
  // Shortest general form with at most 15 significant digits and "." as the decimal separator,
  // whatever the locale: this text ends up in files. A float is widened first, so 0.1f appends
  // "0.100000001490116".
  ChunkedStringBuilder& Append(double value);
  ChunkedStringBuilder& Append(float value) { return Append(static_cast<double>(value)); }

  // Appends "\r\n", after `value` when given.
  ChunkedStringBuilder& AppendLine() { return Append(std::u16string_view(u"\r\n")); }
  ChunkedStringBuilder& AppendLine(std::u16string_view value) { return Append(value).AppendLine(); }

  char16_t Chars(int32_t index) const {
    assert(index >= 0 && index < total_length_);
    auto i = static_cast<uint32_t>(index);
    return chunks_[i / kMaxChunkSize].buffer[i % kMaxChunkSize];
  }
  void SetChar(int32_t index, char16_t c) {
    assert(index >= 0 && index < total_length_);
    auto i = static_cast<uint32_t>(index);
    chunks_[i / kMaxChunkSize].buffer[i % kMaxChunkSize] = c;
  }

  // The characters from `start_index` on, at most `length`, as far as their chunk goes: a long
  // range is read chunk by chunk without a copy. Empty for a length of 0 or less.
  std::u16string_view ChunkSpan(int32_t start_index, int32_t length) const {
    if (length <= 0) return {};
    assert(start_index >= 0 && static_cast<int64_t>(start_index) + length <= total_length_);
    const auto i = static_cast<uint32_t>(start_index);
    const Chunk& chunk = chunks_[i / kMaxChunkSize];
    const int32_t offset = static_cast<int32_t>(i % kMaxChunkSize);
    return {chunk.buffer.get() + offset,
            static_cast<size_t>(std::min(length, chunk.length - offset))};
  }
  std::u16string ToString() const;
  // `length` characters from `startIndex`; empty for a length of 0 or less.
  std::u16string ToString(int32_t start_index, int32_t length) const;

  // The whole text in a Windows code page (1200 and 1201 for UTF-16 little and big endian,
  // 65001 for UTF-8). Characters without bytes in the code page become its substitute.
  // Raises ArgumentException for a code page that is not supported.
  std::vector<uint8_t> GetBytes(int32_t code_page) const;

  // Back to one empty chunk (the first one is kept).
  void Clear();

  // Moves the other builder's text to the end of this one and leaves the other empty. Its chunks
  // are taken over without copying when this builder's text ends on a chunk boundary; otherwise
  // the text is copied, so that the chunk invariant still holds.
  void AppendExistingBuffersUnsafe(ChunkedStringBuilder* other);

  // Throws qw::Exception when the chunk invariant does not hold (for tests and fuzzers).
  void CheckInvariant() const;

 private:
  struct Chunk {
    std::unique_ptr<char16_t[]> buffer;
    int32_t capacity = 0;
    int32_t length = 0;
  };

  // Room for at least `count` more characters in the last chunk, which must not be full.
  void Reserve(Chunk& chunk, int32_t count);
  void AppendChars(const char16_t* data, int64_t count);
  void AppendAscii(std::string_view text);
  // Positions are 32-bit: refuse text that would not fit.
  void CheckRoom(int64_t count) const;

  std::vector<Chunk> chunks_;
  int32_t total_length_ = 0;
};

}  // namespace qw
