/*
 * Rewrites the characters of one run in place with their case changed, and writes the kept text
 * back on undo. Execute has to run first, because it captures the text that both later steps work
 * from. Redo maps that text afresh, using the run's merged all-caps state at that moment, and the
 * subclasses supply only the mapping of a single code point.
 */
#include "model/story/text_run_case_history_items.h"

#include <unicode/uchar.h>

#include "base/exception.h"
#include "base/utf.h"
#include "model/core/chunked_string_builder.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

size_t Utf16Length(char32_t c) { return c > 0xFFFF ? 2 : 1; }

DocumentModelChangeActions CaseChangeActions() {
  return {DocumentModelChangeAction::Redraw,
          DocumentModelChangeAction::ResetPrimaryLayout,
          DocumentModelChangeAction::ResetSecondaryLayout,
          DocumentModelChangeAction::ResetSelectionLayout,
          DocumentModelChangeAction::RaiseContentChanged,
          DocumentModelChangeAction::RaiseModifiedChanged,
          DocumentModelChangeAction::ResetRuler};
}

}  // namespace

TextRunChangeCaseHistoryItem::TextRunChangeCaseHistoryItem(SimplePieceTable* piece_table,
                                                           int32_t run_index)
    : RichEditHistoryItem(piece_table), run_index_(run_index) {
  if (run_index < 0 || run_index >= piece_table->Runs().Count())
    ThrowArgumentExceptionForIntegerValue(u"runIndex", run_index);
}

void TextRunChangeCaseHistoryItem::Execute() {
  SimplePieceTable& pt = *PieceTable();
  original_text_ = pt.Run(run_index_)->GetPlainText(pt.TextBuffer());
  RedoCore();
}

void TextRunChangeCaseHistoryItem::RedoCore() {
  // An empty run writes nothing and reports no change.
  if (original_text_.empty()) return;
  SimplePieceTable& pt = *PieceTable();
  const bool all_caps = pt.Run(run_index_)->MergedCharacterFormatting().all_caps;
  std::u16string converted;
  converted.reserve(original_text_.size());
  for (size_t i = 0; i < original_text_.size();) {
    int length = 1;
    const char32_t c = CodePointAt(original_text_, i, &length);
    const char32_t mapped = ConvertCase(c, all_caps);
    // The run's length is fixed: a mapping that would change it leaves the character as it is.
    AppendCodePoint(converted, Utf16Length(mapped) == static_cast<size_t>(length) ? mapped : c);
    i += static_cast<size_t>(length);
  }
  WriteText(converted);
}

void TextRunChangeCaseHistoryItem::UndoCore() {
  if (original_text_.empty()) return;
  WriteText(original_text_);
}

void TextRunChangeCaseHistoryItem::WriteText(const std::u16string& text) {
  SimplePieceTable& pt = *PieceTable();
  const TextRunBase* run = pt.Run(run_index_);
  // The smaller of the two lengths bounds the writing, so no character past the run's end is
  // touched: five kept characters against a run of three write three.
  const size_t count = std::min(text.size(), static_cast<size_t>(run->Length()));
  // The test comes before the decrement, so the unsigned index stops at zero and a count of zero
  // writes nothing.
  for (size_t i = count; i-- > 0;)
    pt.TextBuffer().SetChar(run->StartIndex() + static_cast<int32_t>(i), text[i]);
  pt.ApplyChangesCore(CaseChangeActions(), run_index_, run_index_);
}

char32_t TextRunMakeLowerCaseHistoryItem::ConvertCase(char32_t c, bool) const {
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

char32_t TextRunMakeUpperCaseHistoryItem::ConvertCase(char32_t c, bool) const {
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t TextRunToggleCaseHistoryItem::ConvertCase(char32_t c, bool all_caps) const {
  const auto code = static_cast<UChar32>(c);
  // With "aB" the result is "Ab", but in an all-caps run it is "ab": the first letter stays and
  // only the second is lowered.
  if (u_islower(code)) return all_caps ? c : static_cast<char32_t>(u_toupper(code));
  if (u_isupper(code)) return static_cast<char32_t>(u_tolower(code));
  return c;
}

}  // namespace qw
