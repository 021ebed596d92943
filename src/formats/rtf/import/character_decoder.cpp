#include "formats/rtf/import/character_decoder.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <string>

#include "base/code_page.h"
#include "formats/rtf/import/destination_base.h"
#include "formats/rtf/import/importer.h"

namespace qw::rtf {
namespace {

UConverter* OpenConverter(int32_t code_page) {
  const std::string number = std::to_string(code_page);
  std::vector<std::string> names;
  if (code_page == 65001) names.push_back("UTF-8");
  if (code_page == 10000) names.push_back("macintosh");
  names.push_back("windows-" + number);
  names.push_back("cp" + number);
  names.push_back("ibm-" + number);
  for (const std::string& name : names) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status) || !converter) continue;
    ucnv_setFallback(converter, false);
    return converter;
  }
  return nullptr;
}

}  // namespace

CodePageConverters::CodePageConverters() = default;

CodePageConverters::~CodePageConverters() {
  for (auto& entry : converters_)
    if (entry.second) ucnv_close(entry.second);
}

UConverter* CodePageConverters::Converter(int32_t code_page) {
  // Files name code pages by number: a bound keeps a file from opening converters without end.
  if (code_page <= 0 || code_page > 65535) code_page = SystemAnsiCodePage();
  auto found = converters_.find(code_page);
  if (found == converters_.end()) {
    UConverter* converter = OpenConverter(code_page);
    if (!converter && code_page != SystemAnsiCodePage()) return Converter(SystemAnsiCodePage());
    found = converters_.emplace(code_page, converter).first;
  }
  return found->second;
}

void CodePageConverters::GiveBackTextBuffer(std::u16string text) {
  // A run is at most a full decoder's bytes: a buffer larger than that came from elsewhere.
  if (text.capacity() <= 2 * CodePageCharacterDecoder::kCapacity + 1)
    text_buffer_ = std::move(text);
}

void CodePageConverters::Decode(int32_t code_page, const uint8_t* bytes, size_t count,
                                bool keep_incomplete, size_t* pending, std::u16string& text) {
  if (pending) *pending = 0;
  text.clear();
  if (code_page == kSymbolCodePage) {
    // The symbol character set: each byte names a glyph of a symbol font.
    text.resize(count);
    for (size_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(0xF000 + bytes[i]);
    return;
  }
  UConverter* converter = Converter(code_page);
  if (!converter) {
    text.assign(bytes, bytes + count);
    return;
  }
  ucnv_reset(converter);
  text.resize(count * 2 + 1);
  UChar* target = text.data();
  const char* source = reinterpret_cast<const char*>(bytes);
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(converter, &target, text.data() + text.size(), &source, source + count, nullptr,
                 !keep_incomplete, &status);
  if (U_FAILURE(status)) {
    ucnv_reset(converter);
    text.clear();
    return;
  }
  text.resize(static_cast<size_t>(target - text.data()));
  if (keep_incomplete && pending) {
    UErrorCode count_status = U_ZERO_ERROR;
    const int32_t left = ucnv_toUCountPending(converter, &count_status);
    if (U_SUCCESS(count_status) && left > 0) *pending = static_cast<size_t>(left);
  }
  ucnv_reset(converter);
}

void CodePageCharacterDecoder::ProcessChar(Importer& importer, uint8_t byte) {
  // Most runs are a few words: the buffer grows with the run and is kept for the next one, rather
  // than taking the whole capacity for each run of every group.
  if (bytes_.capacity() == 0) bytes_.reserve(kInitialCapacity);
  bytes_.push_back(byte);
  // Decoding hands the text on, which may replace this decoder's owner: it comes last.
  if (bytes_.size() >= kCapacity) Decode(importer, true);
}

size_t CodePageCharacterDecoder::ProcessChars(Importer& importer, const uint8_t* bytes,
                                              size_t count) {
  if (bytes_.capacity() == 0) bytes_.reserve(kInitialCapacity);
  // The buffer is never full here: a full one is decoded at once.
  const size_t taken = std::min(count, kCapacity - bytes_.size());
  bytes_.insert(bytes_.end(), bytes, bytes + taken);
  if (bytes_.size() >= kCapacity) Decode(importer, true);
  return taken;
}

void CodePageCharacterDecoder::Flush(Importer& importer) {
  if (!bytes_.empty()) Decode(importer, false);
}

void CodePageCharacterDecoder::Decode(Importer& importer, bool keep_incomplete) {
  size_t pending = 0;
  CodePageConverters& converters = importer.Converters();
  std::u16string text = converters.TakeTextBuffer();
  converters.Decode(CodePage(), bytes_.data(), bytes_.size(), keep_incomplete, &pending, text);
  // The lead byte of a character cut by the full buffer waits for its trail byte.
  bytes_.erase(bytes_.begin(), bytes_.end() - static_cast<std::ptrdiff_t>(pending));
  // The buffer is settled before the destination sees the text, and not touched after: the
  // destination may replace the formatting info that owns this decoder.
  importer.DeliverText(text);
  converters.GiveBackTextBuffer(std::move(text));
}

void EmptyCharacterDecoder::ProcessChar(Importer& importer, uint8_t byte) {
  if (text_.size() >= kCapacity) Flush(importer);
  if (text_.capacity() == 0) text_.reserve(kCapacity);
  text_.push_back(static_cast<char16_t>(byte));
}

size_t EmptyCharacterDecoder::ProcessChars(Importer& importer, const uint8_t* bytes, size_t count) {
  // A full run goes first, and the byte that found it full is all this call takes.
  if (text_.size() >= kCapacity) {
    ProcessChar(importer, bytes[0]);
    return 1;
  }
  if (text_.capacity() == 0) text_.reserve(kCapacity);
  const size_t taken = std::min(count, kCapacity - text_.size());
  text_.append(bytes, bytes + taken);
  return taken;
}

void EmptyCharacterDecoder::Flush(Importer& importer) {
  if (text_.empty()) return;
  std::u16string text;
  text.swap(text_);
  importer.DeliverText(text);
}

}  // namespace qw::rtf
