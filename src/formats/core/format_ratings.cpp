/*
 * Rates how surely a stream holds an RTF, DOC or Open XML document. The RTF and DOC ratings only
 * compare the first bytes with a signature, while the Open XML rating reads the rest of the stream
 * into memory and counts telling entry names through libzip. Detection starts wherever the stream
 * stands, and that position is put back for the next rating.
 */
#include "formats/core/format_ratings.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/stream.h"

namespace qw {
namespace {

constexpr uint8_t kRtfSignature[] = {'{', '\\', 'r', 't', 'f'};
constexpr uint8_t kCompoundFileSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint8_t kZipSignature[] = {'P', 'K'};

// Entries beyond this count are not looked at: a real package has a few dozen, and a hostile
// directory of millions must not make detection slow.
constexpr zip_int64_t kMaxInspectedEntries = 100000;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// The part must be given in lower case, because only the name is folded.
bool ContainsIgnoringCase(std::string name, std::string_view part) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name.find(part) != std::string::npos;
}

int32_t CountPackageEntries(std::vector<uint8_t>& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, so the bytes must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    return 0;
  }
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!archive) {
    // libzip takes over the source only when opening succeeds, so after a failure it is still
    // freed here.
    zip_source_free(source);
    return 0;
  }
  const zip_int64_t entries = std::min(zip_get_num_entries(archive.get(), 0), kMaxInspectedEntries);
  int32_t count = 0;
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!name) continue;
    // One entry counts once even when both parts match: "_rels/.rels", "word/document.xml" and
    // "word/_rels/document.xml.rels" give 3.
    if (ContainsIgnoringCase(name, ".rels") || ContainsIgnoringCase(name, "document.xml")) ++count;
  }
  return count;
}

}  // namespace

ImportStreamPosition::ImportStreamPosition(Stream* stream)
    : stream_(stream), position_(stream ? stream->Position() : 0) {}

bool ImportStreamPosition::HasData() const { return stream_ && stream_->Size() != 0; }

bool ImportStreamPosition::StartsWith(std::span<const uint8_t> signature) const {
  // Zero-filled so that after a short read the missing bytes cannot match; no signature here
  // contains a zero.
  std::array<uint8_t, 8> buffer{};
  if (!stream_ || signature.size() > buffer.size()) return false;
  const int64_t position = stream_->Position();
  stream_->Read(buffer);
  stream_->SetPosition(position);
  return std::equal(signature.begin(), signature.end(), buffer.begin());
}

void ImportStreamPosition::Restore() const {
  if (stream_) stream_->SetPosition(position_);
}

int32_t CalculateRtfFormatRating(Stream& stream) {
  return ImportStreamPosition(&stream).StartsWith(kRtfSignature) ? kFormatRatingCertain : 0;
}

int32_t CalculateDocFormatRating(Stream& stream) {
  return ImportStreamPosition(&stream).StartsWith(kCompoundFileSignature) ? kFormatRatingCertain
                                                                          : 0;
}

int32_t CalculateOpenXmlFormatRating(Stream& stream) {
  const ImportStreamPosition start(&stream);
  if (!start.StartsWith(kZipSignature)) return 0;
  // The destructor puts the position back on return and also when reading or counting throws.
  struct RestoreOnExit {
    const ImportStreamPosition& start;
    ~RestoreOnExit() { start.Restore(); }
  } restore{start};
  std::vector<uint8_t> bytes = stream.ReadToEnd();
  return CountPackageEntries(bytes);
}

}  // namespace qw
