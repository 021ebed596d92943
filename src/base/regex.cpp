/*
 * Compiles a UTF-16 pattern into a PCRE2 code object and runs matches and substitutions with it.
 * The constructor builds everything that lasts: the compiled code, a match context carrying the
 * caller's limits, and a copy of the group names. Match and Replace only read these and keep their
 * working data local to the call. PCRE2 failures are turned into RegexError, except for "no
 * match", which is an ordinary empty result.
 */
#include "base/regex.h"

#include <pcre2.h>

#include "base/utf.h"

namespace qw {
namespace {

// The buffer size is passed in code units, not bytes. A negative length means PCRE2 gave no
// complete message, so the bare number is reported instead.
std::string ErrorText(int code) {
  PCRE2_UCHAR16 buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
  if (length < 0) return "regular expression error " + std::to_string(code);
  return Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length)));
}

PCRE2_SPTR16 Units(std::u16string_view s) { return reinterpret_cast<PCRE2_SPTR16>(s.data()); }

// One shared failed group, so that lookups can return a reference even when there is nothing to
// refer to.
const RegexGroup& NoGroup() {
  static const RegexGroup kGroup;
  return kGroup;
}

}  // namespace

// Owns the PCRE2 objects. The constructor of Regex may throw once this exists; the destructor then
// frees whatever was already made, and both free functions accept null.
struct Regex::Impl {
  pcre2_code_16* code = nullptr;
  pcre2_match_context_16* context = nullptr;
  std::vector<std::pair<std::u16string, size_t>> names;

  ~Impl() {
    pcre2_match_context_free_16(context);
    pcre2_code_free_16(code);
  }
};

const std::u16string& RegexMatch::Value() const { return Group(size_t{0}).value; }

const RegexGroup& RegexMatch::Group(size_t number) const {
  return number < groups_.size() ? groups_[number] : NoGroup();
}

// Names are searched in table order and the first equal one decides, even if its group took no
// part in the match.
const RegexGroup& RegexMatch::Group(std::u16string_view name) const {
  for (const auto& [group_name, number] : names_)
    if (group_name == name) return Group(number);
  return NoGroup();
}

Regex::Regex(std::u16string_view pattern, RegexOptions options) : impl_(std::make_unique<Impl>()) {
  // Text may hold unpaired surrogates (it is the user's document): match around them instead of
  // refusing the whole subject.
  uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (options.ignore_case) flags |= PCRE2_CASELESS;
  if (options.multiline) flags |= PCRE2_MULTILINE;
  if (options.unicode_classes) flags |= PCRE2_UCP;
  int error = 0;
  PCRE2_SIZE offset = 0;
  // Lines of a document end in a paragraph mark (CR) as well as in LF or CRLF.
  pcre2_compile_context_16* compile_context = pcre2_compile_context_create_16(nullptr);
  if (compile_context == nullptr) throw std::bad_alloc();
  pcre2_set_newline_16(compile_context, PCRE2_NEWLINE_ANYCRLF);
  impl_->code =
      pcre2_compile_16(Units(pattern), pattern.size(), flags, &error, &offset, compile_context);
  // Needed only while compiling, so it is freed before the error check can throw.
  pcre2_compile_context_free_16(compile_context);
  if (impl_->code == nullptr)
    throw RegexError(ErrorText(error) + " at offset " + std::to_string(offset));
  // The JIT honours the match and heap limits too; without it (unsupported CPU) the
  // interpreter runs.
  pcre2_jit_compile_16(impl_->code, PCRE2_JIT_COMPLETE);

  impl_->context = pcre2_match_context_create_16(nullptr);
  if (impl_->context == nullptr) throw std::bad_alloc();
  pcre2_set_match_limit_16(impl_->context, options.match_limit);
  pcre2_set_depth_limit_16(impl_->context, options.depth_limit);
  pcre2_set_heap_limit_16(impl_->context, options.heap_limit_kib);

  uint32_t name_count = 0, entry_size = 0;
  PCRE2_SPTR16 table = nullptr;
  pcre2_pattern_info_16(impl_->code, PCRE2_INFO_NAMECOUNT, &name_count);
  pcre2_pattern_info_16(impl_->code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info_16(impl_->code, PCRE2_INFO_NAMETABLE, &table);
  for (uint32_t i = 0; i < name_count; ++i) {
    // Entries have a fixed stride counted in code units: the group number, then the
    // zero-terminated name. With "ab" as the longest name the stride is 4, and the second entry
    // starts at unit 4.
    PCRE2_SPTR16 entry = table + static_cast<size_t>(i) * entry_size;
    const auto* name = reinterpret_cast<const char16_t*>(entry + 1);
    impl_->names.emplace_back(std::u16string(name), static_cast<size_t>(entry[0]));
  }
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

RegexMatch Regex::Match(std::u16string_view text, size_t start) const {
  RegexMatch result;
  // Answered here, because PCRE2 reports an offset past the end as an error, which would throw.
  if (start > text.size()) return result;
  std::unique_ptr<pcre2_match_data_16, decltype(&pcre2_match_data_free_16)> data(
      pcre2_match_data_create_from_pattern_16(impl_->code, nullptr), &pcre2_match_data_free_16);
  if (!data) throw std::bad_alloc();
  const int rc =
      pcre2_match_16(impl_->code, Units(text), text.size(), start, 0, data.get(), impl_->context);
  if (rc == PCRE2_ERROR_NOMATCH) return result;
  if (rc < 0) throw RegexError(ErrorText(rc));

  const uint32_t pairs = pcre2_get_ovector_count_16(data.get());
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data.get());
  result.groups_.resize(pairs);
  for (uint32_t i = 0; i < pairs; ++i) {
    const PCRE2_SIZE begin = ovector[2 * i], end = ovector[2 * i + 1];
    // A group that took no part keeps its defaults (success false, index -1). The end can precede
    // the start when \K is used inside a lookahead.
    if (begin == PCRE2_UNSET || end < begin) continue;
    RegexGroup& group = result.groups_[i];
    group.success = true;
    group.index = static_cast<int32_t>(begin);
    group.length = static_cast<int32_t>(end - begin);
    // Copied, so the result stays valid after the text is gone.
    group.value = std::u16string(text.substr(begin, end - begin));
  }
  result.names_ = impl_->names;
  return result;
}

std::u16string Regex::Replace(std::u16string_view text, std::u16string_view replacement,
                              bool all) const {
  // OVERFLOW_LENGTH makes a too small buffer report the size it needs; UNSET_EMPTY inserts nothing
  // for a group that did not take part, instead of failing.
  uint32_t flags = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY;
  if (all) flags |= PCRE2_SUBSTITUTE_GLOBAL;
  // A first guess: 5 units of text and 3 of replacement give 24.
  std::u16string out(text.size() + replacement.size() + 16, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = out.size();
    const int rc = pcre2_substitute_16(impl_->code, Units(text), text.size(), 0, flags, nullptr,
                                       impl_->context, Units(replacement), replacement.size(),
                                       reinterpret_cast<PCRE2_UCHAR16*>(out.data()), &length);
    if (rc == PCRE2_ERROR_NOMEMORY && attempt == 0) {
      out.assign(length, u'\0');  // the length needed, then once more
      continue;
    }
    if (rc < 0) throw RegexError(ErrorText(rc));
    // On success the length leaves out the terminating zero, so this trims the buffer to the text
    // itself.
    out.resize(length);
    return out;
  }
  throw RegexError("replacement result does not fit");
}

}  // namespace qw
