#include "formats/core/content_signatures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"

namespace qw {
namespace {

using Bytes = std::vector<uint8_t>;

// Enough for a signature, a byte-order mark and the comments or declarations before an HTML tag.
constexpr size_t kPrefixLength = 4096;

constexpr uint8_t kCompoundFileSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint8_t kZipEntry[] = {'P', 'K', 3, 4};
constexpr uint8_t kEmptyZip[] = {'P', 'K', 5, 6};
constexpr uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
// Word 2 and Word 1 for Windows, Word for DOS and Write: versions before Word 97.
constexpr uint8_t kWord2[] = {0xDB, 0xA5};
constexpr uint8_t kWord1[] = {0x9B, 0xA5};
constexpr uint8_t kWordForDos[] = {0x31, 0xBE, 0, 0};
constexpr uint8_t kWrite[] = {0x32, 0xBE, 0, 0};
constexpr uint8_t kWordPerfect[] = {0xFF, 'W', 'P', 'C'};

// Compound file layout: the header's fields and a directory entry's.
constexpr size_t kHeaderLength = 512;
constexpr size_t kSectorShiftOffset = 0x1E;
constexpr size_t kMiniStreamCutoffOffset = 0x38;
constexpr size_t kFirstDirectorySectorOffset = 0x30;
constexpr size_t kHeaderFatSectorsOffset = 0x4C;
constexpr size_t kHeaderFatSectorCount = 109;
constexpr size_t kDirectoryEntryLength = 128;
constexpr size_t kEntryNameLengthOffset = 64;
constexpr size_t kEntryTypeOffset = 66;
constexpr uint8_t kRootEntryType = 5;
constexpr uint64_t kMiniSectorLength = 64;
constexpr size_t kEntryStartSectorOffset = 116;
constexpr size_t kEntrySizeOffset = 120;
constexpr uint32_t kLastRegularSector = 0xFFFFFFFA;
// A directory longer than this is not looked at further: a real one has a few dozen entries, and
// a hostile chain must not make recognition slow.
constexpr int kMaxDirectorySectors = 1024;

// Word's file header: the first bytes of its WordDocument stream.
constexpr uint16_t kWordIdentifier = 0xA5EC;
constexpr uint16_t kWord97FileVersion = 0xC1;
constexpr uint16_t kEncryptedFlag = 0x0100;

Bytes ReadAt(Stream& stream, int64_t offset, size_t length) {
  Bytes bytes(length);
  stream.SetPosition(offset);
  bytes.resize(stream.Read(bytes));
  return bytes;
}

uint16_t Le16(const Bytes& bytes, size_t offset) {
  return offset + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8)
                                    : 0;
}

uint32_t Le32(const Bytes& bytes, size_t offset) {
  return offset + 4 <= bytes.size() ? static_cast<uint32_t>(Le16(bytes, offset)) |
                                          static_cast<uint32_t>(Le16(bytes, offset + 2)) << 16
                                    : 0;
}

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> signature) {
  return bytes.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), bytes.begin());
}

RecognizedContent Refused(RichEditDocumentFormat format, StringId refusal) {
  return {format, refusal};
}

// The streams of a compound file, found through its directory chain.
class CompoundFile {
 public:
  explicit CompoundFile(Stream& stream)
      : stream_(stream), header_(ReadAt(stream, 0, kHeaderLength)) {
    const uint16_t shift = Le16(header_, kSectorShiftOffset);
    sector_length_ = shift == 9 || shift == 12 ? size_t{1} << shift : 0;
  }

  RecognizedContent Recognize() {
    if (sector_length_ == 0) return Refused(RichEditDocumentFormat::Doc, kUnsupported);
    bool encrypted_package = false;
    bool rights_managed = false;
    std::optional<Bytes> word_entry;
    ForEachDirectoryEntry([&](const Bytes& entry) {
      const std::u16string name = EntryName(entry);
      if (entry[kEntryTypeOffset] == kRootEntryType && !root_entry_) root_entry_ = entry;
      if (name == u"EncryptionInfo" || name == u"EncryptedPackage") encrypted_package = true;
      // Rights management keeps the document encrypted in a data space no password opens.
      if (name == u"\u0006DataSpaces" || name == u"\u0009DRMContent") rights_managed = true;
      if (name == u"WordDocument") word_entry = entry;
    });
    if (encrypted_package) return Refused(RichEditDocumentFormat::OpenXml, kEncrypted);
    if (rights_managed)
      return Refused(word_entry ? RichEditDocumentFormat::Doc : RichEditDocumentFormat::OpenXml,
                     kEncrypted);
    if (!word_entry) return Refused(RichEditDocumentFormat::Undefined, kUnsupported);
    return RecognizeWordHeader(*word_entry);
  }

 private:
  static constexpr StringId kUnsupported = StringId::RichEditExceptionUnsupportedFormatException;
  static constexpr StringId kEncrypted = StringId::RichEditExceptionEncryptedFile;

  int64_t SectorOffset(uint32_t sector) const {
    return static_cast<int64_t>(sector + 1) * static_cast<int64_t>(sector_length_);
  }

  // The next sector of a chain; only the FAT sectors the header lists are read (files up to
  // several megabytes): a chain that leaves them ends.
  uint32_t NextSector(uint32_t sector) {
    const size_t per_sector = sector_length_ / 4;
    const size_t fat_index = sector / per_sector;
    if (fat_index >= kHeaderFatSectorCount) return kLastRegularSector + 1;
    const uint32_t fat_sector = Le32(header_, kHeaderFatSectorsOffset + 4 * fat_index);
    if (fat_sector > kLastRegularSector) return kLastRegularSector + 1;
    const Bytes entry = ReadAt(stream_, SectorOffset(fat_sector) + 4 * (sector % per_sector), 4);
    return entry.size() == 4 ? Le32(entry, 0) : kLastRegularSector + 1;
  }

  // Where a stream's first byte is in the file: a small stream lives in the mini stream, whose
  // 64-byte sectors lie along the root entry's chain.
  int64_t StreamOffset(const Bytes& entry) {
    const uint32_t start = Le32(entry, kEntryStartSectorOffset);
    if (Le32(entry, kEntrySizeOffset) >= Le32(header_, kMiniStreamCutoffOffset) || !root_entry_)
      return SectorOffset(start);
    const uint64_t offset = uint64_t{start} * kMiniSectorLength;
    uint32_t sector = Le32(*root_entry_, kEntryStartSectorOffset);
    for (uint64_t skip = offset / sector_length_; skip > 0 && sector <= kLastRegularSector; --skip)
      sector = NextSector(sector);
    return SectorOffset(sector) + static_cast<int64_t>(offset % sector_length_);
  }

  template <typename Visit>
  void ForEachDirectoryEntry(Visit&& visit) {
    uint32_t sector = Le32(header_, kFirstDirectorySectorOffset);
    for (int count = 0; count < kMaxDirectorySectors && sector <= kLastRegularSector; ++count) {
      const Bytes bytes = ReadAt(stream_, SectorOffset(sector), sector_length_);
      for (size_t at = 0; at + kDirectoryEntryLength <= bytes.size(); at += kDirectoryEntryLength)
        visit(Bytes(bytes.begin() + at, bytes.begin() + at + kDirectoryEntryLength));
      sector = NextSector(sector);
    }
  }

  // The name without its terminating null; the stored length counts it, in bytes.
  static std::u16string EntryName(const Bytes& entry) {
    const size_t length = std::min<size_t>(Le16(entry, kEntryNameLengthOffset), 64) / 2;
    std::u16string name;
    for (size_t i = 0; i + 1 < length; ++i)
      name.push_back(static_cast<char16_t>(Le16(entry, 2 * i)));
    return name;
  }

  // Word 97 and later (file version 0xC1 on) unless its header says it is encrypted; earlier
  // versions are refused as such.
  RecognizedContent RecognizeWordHeader(const Bytes& entry) {
    const Bytes fib = ReadAt(stream_, StreamOffset(entry), 12);
    if (Le16(fib, 0) != kWordIdentifier || Le16(fib, 2) < kWord97FileVersion)
      return Refused(RichEditDocumentFormat::Doc, StringId::RichEditExceptionUnsupportedDocVersion);
    if (Le16(fib, 0x0A) & kEncryptedFlag) return Refused(RichEditDocumentFormat::Doc, kEncrypted);
    return Refused(RichEditDocumentFormat::Doc, kUnsupported);
  }

  Stream& stream_;
  Bytes header_;
  std::optional<Bytes> root_entry_;
  size_t sector_length_ = 0;
};

std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// "{\rtf", or a group that opens with a control word ("{\pard" of an RTF fragment).
bool LooksLikeRtf(std::string_view text) {
  return text.size() >= 3 && text[0] == '{' && text[1] == '\\' &&
         std::isalpha(static_cast<unsigned char>(text[2]));
}

// Markup first, and an element only HTML has near the start.
bool LooksLikeHtml(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || text[first] != '<') return false;
  const std::string lower = LowerAscii(text);
  for (std::string_view tag :
       {"<!doctype html", "<html", "<head", "<body", "<title", "<meta ", "<p>", "<p ", "<div",
        "<h1", "<h2", "<h3", "<table", "<script", "<br", "<span", "<a href"}) {
    if (lower.find(tag) != std::string::npos) return true;
  }
  return false;
}

// An XML document: a declaration with its version first, then an element. Word's 2003 XML
// (WordML) says so in its processing instruction or its root element; no reader of it, nor of any
// other XML, exists here.
bool LooksLikeXml(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || !text.substr(first).starts_with("<?xml ")) return false;
  const size_t declaration_end = text.find("?>", first);
  if (declaration_end == std::string_view::npos) return false;
  for (size_t at = text.find('<', declaration_end); at != std::string_view::npos;
       at = text.find('<', at + 1)) {
    if (at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1]))) return true;
  }
  return false;
}

bool LooksLikeWordMl(std::string_view text) {
  return text.find("progid=\"Word.Document\"") != std::string_view::npos ||
         text.find(":wordDocument") != std::string_view::npos;
}

// Markup in UTF-16 (with or without its byte-order mark) has a zero byte beside each ASCII
// character: those characters, narrowed, are what the checks for markup look at. Empty when the
// bytes are no UTF-16 of ASCII.
std::string NarrowUtf16(std::span<const uint8_t> bytes) {
  constexpr uint8_t kLittleMark[] = {0xFF, 0xFE};
  constexpr uint8_t kBigMark[] = {0xFE, 0xFF};
  bool big_endian = false;
  if (StartsWith(bytes, kLittleMark)) {
    bytes = bytes.subspan(2);
  } else if (StartsWith(bytes, kBigMark)) {
    bytes = bytes.subspan(2);
    big_endian = true;
  } else if (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0) {
    big_endian = true;
  } else if (bytes.size() < 2 || bytes[0] == 0 || bytes[1] != 0) {
    return {};
  }
  std::string narrow;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint8_t low = big_endian ? bytes[i + 1] : bytes[i];
    const uint8_t high = big_endian ? bytes[i] : bytes[i + 1];
    // Text beyond ASCII keeps its place, so that tags after it are still found.
    narrow.push_back(high == 0 && low < 0x80 ? static_cast<char>(low) : '?');
  }
  return narrow;
}

[[nodiscard]] std::optional<RecognizedContent> RecognizeMarkup(std::string_view text) {
  if (LooksLikeRtf(text)) return RecognizedContent{RichEditDocumentFormat::Rtf};
  if (LooksLikeXml(text) && LooksLikeWordMl(text)) return RecognizedContent{};
  if (LooksLikeHtml(text)) return RecognizedContent{RichEditDocumentFormat::Html};
  if (LooksLikeXml(text)) return RecognizedContent{};
  return std::nullopt;
}

[[nodiscard]] std::optional<RecognizedContent> RecognizeText(std::span<const uint8_t> prefix) {
  if (StartsWith(prefix, kUtf8Mark)) prefix = prefix.subspan(std::size(kUtf8Mark));
  if (std::optional<RecognizedContent> markup = RecognizeMarkup(AsText(prefix))) return markup;
  const std::string narrow = NarrowUtf16(prefix);
  if (!narrow.empty()) return RecognizeMarkup(narrow);
  return std::nullopt;
}

[[nodiscard]] std::optional<RecognizedContent> Recognize(Stream& stream,
                                                         std::span<const uint8_t> prefix) {
  if (StartsWith(prefix, kZipEntry) || StartsWith(prefix, kEmptyZip))
    return RecognizedContent{RichEditDocumentFormat::OpenXml};
  if (StartsWith(prefix, kCompoundFileSignature)) return CompoundFile(stream).Recognize();
  const std::span<const uint8_t> old_words[] = {kWord2, kWord1, kWordForDos, kWrite};
  for (std::span<const uint8_t> old_word : old_words) {
    if (StartsWith(prefix, old_word))
      return Refused(RichEditDocumentFormat::Undefined,
                     StringId::RichEditExceptionUnsupportedDocVersion);
  }
  if (StartsWith(prefix, kWordPerfect)) return RecognizedContent{};
  return RecognizeText(prefix);
}

}  // namespace

std::optional<RecognizedContent> RecognizeContent(Stream& stream) {
  const int64_t position = stream.Position();
  const Bytes prefix = ReadAt(stream, position, kPrefixLength);
  std::optional<RecognizedContent> recognized = Recognize(stream, prefix);
  stream.SetPosition(position);
  return recognized;
}

}  // namespace qw
