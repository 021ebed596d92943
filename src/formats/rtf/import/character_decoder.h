// Turning RTF text bytes into characters. Text bytes of a run (raw or written as \'hh) are
// collected and decoded together at the next point where the text is interrupted, so that a
// double-byte character may be split over escapes and raw bytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct UConverter;

namespace qw::rtf {

class Importer;

// One converter per code page, for every read on a thread: reset before each use instead of
// reopened.
class CodePageConverters {
 public:
  CodePageConverters();
  ~CodePageConverters();
  CodePageConverters(const CodePageConverters&) = delete;
  CodePageConverters& operator=(const CodePageConverters&) = delete;

  // Decodes `bytes`; with `keep_incomplete`, the bytes of a character cut off at the end are not
  // decoded but returned in `pending` (the caller holds them for the next run). Bytes that are no
  // character of the code page become U+FFFD; a code page without a converter decodes as the
  // system's ANSI code page.
  // The characters replace what `text` held.
  void Decode(int32_t code_page, const uint8_t* bytes, size_t count, bool keep_incomplete,
              size_t* pending, std::u16string& text);
  // A string for decoded text whose storage served before; given back once the text is handed on.
  std::u16string TakeTextBuffer() { return std::move(text_buffer_); }
  void GiveBackTextBuffer(std::u16string text);

 private:
  UConverter* Converter(int32_t code_page);
  std::map<int32_t, UConverter*> converters_;
  std::u16string text_buffer_;
};

class CharacterDecoder {
 public:
  explicit CharacterDecoder(int32_t code_page) : code_page_(code_page) {}
  virtual ~CharacterDecoder() = default;
  CharacterDecoder(const CharacterDecoder&) = delete;
  CharacterDecoder& operator=(const CharacterDecoder&) = delete;

  int32_t CodePage() const { return code_page_; }
  virtual void ProcessChar(Importer& importer, uint8_t byte) = 0;
  // Takes bytes from the start of a run of `count` (at least one) as ProcessChar would one by one,
  // and stops after the first that handed text on (which may have replaced this decoder's owner):
  // how many it took.
  virtual size_t ProcessChars(Importer& importer, const uint8_t* bytes, size_t count) {
    (void)count;
    ProcessChar(importer, bytes[0]);
    return 1;
  }
  virtual void Flush(Importer& importer) = 0;
  // Whether it is an empty code-page decoder of `code_page`: one that may serve again as new.
  virtual bool IsEmptyOf(int32_t) const { return false; }

 private:
  int32_t code_page_;
};

// Collects up to 4096 bytes and hands the decoded run to the destination.
class CodePageCharacterDecoder : public CharacterDecoder {
 public:
  static constexpr size_t kCapacity = 4096;
  static constexpr size_t kInitialCapacity = 64;
  using CharacterDecoder::CharacterDecoder;
  void ProcessChar(Importer& importer, uint8_t byte) override;
  size_t ProcessChars(Importer& importer, const uint8_t* bytes, size_t count) override;
  void Flush(Importer& importer) override;
  bool IsEmptyOf(int32_t code_page) const override {
    return bytes_.empty() && CodePage() == code_page;
  }
  size_t Count() const { return bytes_.size(); }

 private:
  void Decode(Importer& importer, bool keep_incomplete);
  std::vector<uint8_t> bytes_;
};

// Hands every byte on as the character of that value (hexadecimal picture data), in runs of up
// to 4096.
class EmptyCharacterDecoder : public CharacterDecoder {
 public:
  static constexpr size_t kCapacity = 4096;
  using CharacterDecoder::CharacterDecoder;
  void ProcessChar(Importer& importer, uint8_t byte) override;
  size_t ProcessChars(Importer& importer, const uint8_t* bytes, size_t count) override;
  void Flush(Importer& importer) override;

 private:
  std::u16string text_;
};

// Drops every byte: the text of a skipped group.
class SkipCharacterDecoder : public CharacterDecoder {
 public:
  using CharacterDecoder::CharacterDecoder;
  void ProcessChar(Importer&, uint8_t) override {}
  size_t ProcessChars(Importer&, const uint8_t*, size_t count) override { return count; }
  void Flush(Importer&) override {}
};

}  // namespace qw::rtf
