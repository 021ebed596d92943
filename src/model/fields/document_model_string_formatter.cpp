// The text keywords of the general switch applied to a whole story: the characters change case
// where they lie in the text buffer, one UTF-16 unit at a time.
#include <unicode/uchar.h>

#include <memory>
#include <string>
#include <variant>

#include "model/core/chunked_string_builder.h"
#include "model/fields/general_field_formatter.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

using CulturePtr = std::shared_ptr<const Culture>;

// Upper-cases the first character of each word (a run of letters and digits) in story order,
// or of the first word only.
void CapitalizeWords(SimplePieceTable& piece_table, bool first_word_only) {
  ChunkedStringBuilder& buffer = piece_table.TextBuffer();
  bool in_word = false;
  for (int32_t r = 0; r < piece_table.Runs().Count(); ++r) {
    const TextRunBase& run = *piece_table.Run(r);
    for (int32_t k = 0; k < run.Length(); ++k) {
      const int32_t index = run.StartIndex() + k;
      const char16_t c = buffer.Chars(index);
      const bool letter_or_digit = u_isalnum(c);
      if (letter_or_digit && !in_word) {
        buffer.SetChar(index, static_cast<char16_t>(u_toupper(c)));
        if (first_word_only) return;
      }
      in_word = letter_or_digit;
    }
  }
}

void ChangeCase(SimplePieceTable& piece_table, bool upper) {
  ChunkedStringBuilder& buffer = piece_table.TextBuffer();
  for (int32_t i = 0; i < buffer.Length(); ++i) {
    const char16_t c = buffer.Chars(i);
    // Surrogate halves map to themselves here; a pair is never cut.
    buffer.SetChar(i, static_cast<char16_t>(upper ? u_toupper(c) : u_tolower(c)));
  }
}

// The story is changed in place; the handler's text says nothing.
FormatKeywordHandler OnStory(void (*change)(SimplePieceTable&, bool), bool argument) {
  return [change, argument](const FormatKeywordValue& value, const CulturePtr&) {
    change(*std::get<SimplePieceTable*>(value), argument);
    return std::u16string();
  };
}

}  // namespace

const FormatKeywordTable& GeneralDocumentModelStringFormatter::Table() {
  static const FormatKeywordTable kTable = CreateStringFormatKeywordsTable();
  return kTable;
}

FormatKeywordTable GeneralDocumentModelStringFormatter::CreateStringFormatKeywordsTable() {
  FormatKeywordTable table;
  table.Add(u"caps", OnStory(CapitalizeWords, false));
  table.Add(u"firstcap", OnStory(CapitalizeWords, true));
  table.Add(u"lower", OnStory(ChangeCase, false));
  table.Add(u"upper", OnStory(ChangeCase, true));
  return table;
}

}  // namespace qw
