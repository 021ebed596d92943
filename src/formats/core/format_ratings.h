// How the document importers recognise a stream: signatures at the stream's position and a look
// into a ZIP package.
#pragma once

#include <cstdint>
#include <span>

namespace qw {

class Stream;

inline constexpr int32_t kFormatRatingCertain = 0x7FFF;
inline constexpr int32_t kFormatRatingLikely = 0x3FFF;

// A stream and the position at which detection started, to go back to after every rating.
class ImportStreamPosition {
 public:
  explicit ImportStreamPosition(Stream* stream);
  // True when there is a stream and it is not empty.
  bool HasData() const;
  // Compares the signature (at most 8 bytes) with the bytes at the current position without
  // moving it.
  bool StartsWith(std::span<const uint8_t> signature) const;
  void Restore() const;
  Stream* GetStream() const { return stream_; }

 private:
  Stream* stream_;
  int64_t position_;
};

// Certain when the stream starts with "{\rtf".
int32_t CalculateRtfFormatRating(Stream& stream);
// Certain when the stream starts with the compound file signature.
int32_t CalculateDocFormatRating(Stream& stream);
// The number of package entries whose name holds ".rels" or "document.xml" (case ignored) when
// the stream from its position is a ZIP archive; 0 when it is not, also when it merely starts
// with "PK". The stream position is restored in every case.
int32_t CalculateOpenXmlFormatRating(Stream& stream);

}  // namespace qw
