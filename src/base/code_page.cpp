/*
 * Turns code page numbers into ICU converters and runs text through them in both directions, with
 * tables that map languages and font character sets to those numbers. A conversion opens its own
 * converter, installs a callback that clears the result's complete flag at the first thing it
 * cannot map, converts the whole input in one flushed call and trims the buffer to what was
 * written. The system code page comes from an atomic override first, then from a language guarded
 * by a mutex.
 */
#include "base/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace qw {
namespace {

struct LanguageCodePage {
  // Lower-case primary subtag; the lookup lowers its input before comparing.
  const char* language;
  int32_t code_page;
};

// Windows' ANSI code page per language (the default for the language's main locale).
constexpr LanguageCodePage kLanguageCodePages[] = {
    {"cs", 1250}, {"pl", 1250}, {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250},
    {"ro", 1250}, {"sq", 1250}, {"bs", 1250}, {"ru", 1251}, {"uk", 1251}, {"be", 1251},
    {"bg", 1251}, {"mk", 1251}, {"sr", 1251}, {"kk", 1251}, {"el", 1253}, {"tr", 1254},
    {"az", 1254}, {"he", 1255}, {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"et", 1257},
    {"lv", 1257}, {"lt", 1257}, {"vi", 1258}, {"th", 874},  {"ja", 932},  {"ko", 949},
};

// Touches only A to Z, so the result does not depend on the process locale.
std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The mutex guards the language string, which one thread may replace while another reads it.
struct UiLanguage {
  std::mutex mutex;
  std::string language = "en";
};

UiLanguage& CurrentUiLanguage() {
  static UiLanguage state;
  return state;
}

// 0 stands for "no override". Being atomic, it can be read without taking the language mutex.
std::atomic<int32_t>& Override() {
  static std::atomic<int32_t> value{0};
  return value;
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// ICU knows the Windows code pages under "windows-N" (most), "cpN" or "ibm-N" (the DOS ones).
// Opening an alias reports a *warning* status (U_AMBIGUOUS_ALIAS_WARNING), so only U_FAILURE
// counts.
// Code pages that ICU knows only under their standard names (or whose "windows-N" alias ICU maps
// to a converter that keeps a byte-order mark).
struct NamedCodePage {
  int32_t code_page;
  const char* name;
};
constexpr NamedCodePage kNamedCodePages[] = {
    {65001, "UTF-8"},       {1200, "UTF-16LE"},     {1201, "UTF-16BE"},     {12000, "UTF-32LE"},
    {12001, "UTF-32BE"},    {28591, "ISO-8859-1"},  {20127, "US-ASCII"},    {20932, "EUC-JP"},
    {50220, "ISO-2022-JP"}, {50225, "ISO-2022-KR"}, {50227, "ISO-2022-CN"}, {38598, "ISO-8859-8-I"},
    {20936, "GB2312"},
};

// The table goes first: 65001 gives "UTF-8", while 1250 is not listed and gives "windows-1250".
std::string PreferredName(int32_t code_page) {
  for (const NamedCodePage& entry : kNamedCodePages)
    if (entry.code_page == code_page) return entry.name;
  return "windows-" + std::to_string(code_page);
}

// Tries the names in order and returns the first converter that opens, owned by the caller; null
// when the number is not positive or no name works. For 437 the candidates are "windows-437",
// "cp437" and "ibm-437".
ConverterPtr OpenConverter(int32_t code_page) {
  if (code_page <= 0) return nullptr;
  const std::string number = std::to_string(code_page);
  const std::string names[] = {PreferredName(code_page), "cp" + number, "ibm-" + number};
  for (const std::string& name : names) {
    // A fresh status for each name, since ICU calls do nothing when handed one that already holds
    // a failure.
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || !converter) continue;
    // Best-fit ("fallback") mappings would quietly turn characters into look-alikes.
    ucnv_setFallback(converter.get(), false);
    return converter;
  }
  return nullptr;
}

// ICU calls this for bytes it cannot convert. The context is the address of the result's complete
// flag. Clearing the status lets the conversion go on, with U+FFFD written in place of the bytes.
void U_CALLCONV MarkAndReplaceToUnicode(const void* context, UConverterToUnicodeArgs* args,
                                        const char*, int32_t, UConverterCallbackReason reason,
                                        UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to substitute
  *static_cast<bool*>(const_cast<void*>(context)) = false;
  *status = U_ZERO_ERROR;
  const UChar replacement = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

// The encoding counterpart. It clears the same kind of flag, then leaves the output to ICU's own
// substitute callback; the null context asks for substitution on malformed input as well as on
// unassigned characters.
void U_CALLCONV MarkAndSubstituteFromUnicode(const void* context, UConverterFromUnicodeArgs* args,
                                             const UChar* code_units, int32_t length,
                                             UChar32 code_point, UConverterCallbackReason reason,
                                             UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;
  *static_cast<bool*>(const_cast<void*>(context)) = false;
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, code_units, length, code_point, reason, status);
}

struct CharsetCodePage {
  int32_t charset;
  int32_t code_page;
};

// Neither column repeats a value, so the table can be searched from both sides and a listed pair
// survives the round trip.
constexpr CharsetCodePage kCharsets[] = {
    {0, 1252},   {2, kSymbolCodePage}, {77, 10000}, {128, 932},  {129, 949},  {130, 1361},
    {134, 936},  {136, 950},           {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
    {178, 1256}, {186, 1257},          {204, 1251}, {222, 874},  {238, 1250}, {255, 437},
};

}  // namespace

int32_t CharsetToCodePage(int32_t charset) {
  for (const CharsetCodePage& c : kCharsets)
    if (c.charset == charset) return c.code_page;
  return 0;
}

// A result of 0 is ambiguous: 1252 gives it as a match, and an unlisted page such as 65001 gives
// it as the default.
int32_t CodePageToCharset(int32_t code_page) {
  for (const CharsetCodePage& c : kCharsets)
    if (c.code_page == code_page) return c.charset;
  return 0;
}

// Matches on the primary subtag, with script and region looked at only for languages that need
// them: "ru-RU" becomes "ru" and gives 1251, an unlisted "de" gives 1252.
int32_t AnsiCodePageForLanguage(std::string_view language) {
  const std::string lower = LowerAscii(language);
  // Without a separator the search returns npos, and substr then keeps the whole tag.
  const std::string primary = lower.substr(0, lower.find_first_of("-_"));
  if (primary == "zh") {
    // Traditional Chinese (Taiwan, Hong Kong, Macao, or the Hant script) uses Big5.
    const bool traditional =
        lower.find("hant") != std::string::npos || lower.find("tw") != std::string::npos ||
        lower.find("hk") != std::string::npos || lower.find("mo") != std::string::npos;
    // "zh-TW" gives 950; "zh-CN" and plain "zh" give 936.
    return traditional ? 950 : 936;
  }
  // These script checks must precede the table, which holds just one page per language: "sr-Latn"
  // gives 1250 here, plain "sr" gives 1251 below.
  if (primary == "sr" && lower.find("latn") != std::string::npos) return 1250;
  if (primary == "az" && lower.find("cyrl") != std::string::npos) return 1251;
  for (const LanguageCodePage& entry : kLanguageCodePages)
    if (primary == entry.language) return entry.code_page;
  return 1252;
}

int32_t SystemAnsiCodePage() {
  if (int32_t code_page = Override().load(); code_page != 0) return code_page;
  UiLanguage& state = CurrentUiLanguage();
  std::lock_guard lock(state.mutex);
  // The lookup gets a view of the shared string, so the lock has to last until it returns.
  return AnsiCodePageForLanguage(state.language);
}

void SetUiLanguageForCodePage(std::string_view language) {
  UiLanguage& state = CurrentUiLanguage();
  std::lock_guard lock(state.mutex);
  state.language = std::string(language);
}

void SetSystemAnsiCodePageOverride(int32_t code_page) { Override().store(code_page); }

bool IsCodePageSupported(int32_t code_page) { return OpenConverter(code_page) != nullptr; }

int32_t MaxBytesPerCodeUnit(int32_t code_page) {
  const ConverterPtr converter = OpenConverter(code_page);
  return converter ? ucnv_getMaxCharSize(converter.get()) : 0;
}

DecodedText DecodeCodePage(int32_t code_page, std::span<const uint8_t> bytes) {
  return DecodeCodePage(
      code_page, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

DecodedText DecodeCodePage(int32_t code_page, std::string_view bytes) {
  DecodedText result;
  ConverterPtr converter = OpenConverter(code_page);
  if (!converter) {
    result.supported = false;
    result.complete = false;
    return result;
  }
  UErrorCode status = U_ZERO_ERROR;
  // ICU stores this pointer and passes it to the callback, so the result must stay in place until
  // the conversion is done.
  ucnv_setToUCallBack(converter.get(), MarkAndReplaceToUnicode, &result.complete, nullptr, nullptr,
                      &status);
  // Every byte gives at most two UTF-16 units in the code pages ICU supports (UTF-8: at most one
  // unit per byte).
  result.text.resize(bytes.size() * 2 + 1);
  UChar* target = result.text.data();
  const char* source = bytes.data();
  // Flushing tells ICU that no more input follows, so a sequence cut off at the end is dealt with
  // now instead of being held back for another call.
  ucnv_toUnicode(converter.get(), &target, result.text.data() + result.text.size(), &source,
                 bytes.data() + bytes.size(), nullptr, true, &status);
  // A failure that the callback did not clear discards the partial text; supported stays true,
  // which tells this case from an unknown code page.
  if (U_FAILURE(status)) {
    result.complete = false;
    result.text.clear();
    return result;
  }
  // ICU has moved target just past the last unit written, so the distance from the start is the
  // text's length.
  result.text.resize(static_cast<size_t>(target - result.text.data()));
  return result;
}

EncodedBytes EncodeCodePage(int32_t code_page, std::u16string_view text, CodePageMapping mapping) {
  EncodedBytes result;
  ConverterPtr converter = OpenConverter(code_page);
  if (!converter) {
    result.supported = false;
    result.complete = false;
    return result;
  }
  // OpenConverter switched fallbacks off, so Exact needs no further step.
  if (mapping == CodePageMapping::BestFit) ucnv_setFallback(converter.get(), true);
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(converter.get(), MarkAndSubstituteFromUnicode, &result.complete, nullptr,
                        nullptr, &status);
  // Room for the worst case: five units in UTF-8 reserve 5 * 3 + 8 = 23 bytes. The extra 8 keep
  // the buffer non-empty for empty text.
  const size_t capacity =
      text.size() * static_cast<size_t>(ucnv_getMaxCharSize(converter.get())) + 8;
  result.bytes.resize(capacity);
  char* target = reinterpret_cast<char*>(result.bytes.data());
  const UChar* source = text.data();
  ucnv_fromUnicode(converter.get(), &target, target + capacity, &source, text.data() + text.size(),
                   nullptr, true, &status);
  if (U_FAILURE(status)) {
    result.complete = false;
    result.bytes.clear();
    return result;
  }
  result.bytes.resize(static_cast<size_t>(target - reinterpret_cast<char*>(result.bytes.data())));
  return result;
}

// Does a full exact encoding and drops the bytes. Empty text gives true for a supported code page
// and false for an unsupported one.
bool CanEncodeInCodePage(int32_t code_page, std::u16string_view text) {
  EncodedBytes encoded = EncodeCodePage(code_page, text);
  return encoded.supported && encoded.complete;
}

}  // namespace qw
