/*
 * Replaces a document's whole content and turns plain text into paragraphs and runs.
 * BeginSetContent opens an update in set-content mode, switches to an empty history and clears the
 * model; the caller then fills it; EndSetContent finishes every story, optionally updates fields,
 * switches the history back and applies one change over the main story. The two calls must be
 * paired, because the mode and the open update last from one to the other. Plain text reaches
 * SetTextCore, which tries a bulk insert and otherwise inserts line by line through an
 * InputPosition.
 */
#include "model/document/text_manipulator_helper.h"

#include <algorithm>
#include <limits>

#include "base/exception.h"
#include "model/core/custom_internal_api.h"
#include "model/core/plain_text_lines.h"
#include "model/core/run_base.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_stories.h"
#include "model/document/document_table_defaults.h"
#include "model/document/model_tiers.h"
#include "model/document/spell_check_state.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/input_position.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"
#include "model/story_fields/piece_table_fields.h"

namespace qw {
namespace {

// Plain text gets the plain paragraph defaults while it is inserted; the usual ones come back on
// every way out.
class PlainTextParagraphSettingsScope {
 public:
  // The switch takes no document, so the plain defaults are not tied to the model being filled
  // while this object lives.
  PlainTextParagraphSettingsScope() { TextManipulatorHelper::SetPlainTextParagraphSettings(); }
  ~PlainTextParagraphSettingsScope() { TextManipulatorHelper::RestoreDefaultParagraphSettings(); }
  // A copy would restore the usual defaults when it died, while the original scope was still open.
  PlainTextParagraphSettingsScope(const PlainTextParagraphSettingsScope&) = delete;
  PlainTextParagraphSettingsScope& operator=(const PlainTextParagraphSettingsScope&) = delete;
};

// Runs inside the fill, so the defaults are written after the old content is cleared and before
// any text goes in. It changes the document's defaults, not single runs.
void ApplyFont(DocumentModel& document_model, const PlainTextFontOptions& font) {
  CharacterProperties& defaults = document_model.DefaultCharacterProperties();
  if (!font.font_name.empty()) defaults.SetFontName(font.font_name);
  if (font.double_font_size > 0) defaults.SetDoubleFontSize(font.double_font_size);
}

void ReplaceWithPlainText(DocumentModel& document_model, std::u16string_view text,
                          DocumentModelChangeType change_type, NoBreakSpaces no_break_spaces) {
  SetContent(document_model, change_type, [&] {
    PieceTable& main = *document_model.MainPieceTable();
    if (!document_model.DocumentCapabilities().ParagraphsAllowed())
      TextManipulatorHelper::SetTextCore(main, ReplaceLineBreaksWithSpaces(text), no_break_spaces);
    else
      TextManipulatorHelper::SetTextCore(main, text, no_break_spaces);
  });
}

}  // namespace

void BeginSetContent(DocumentModel& document_model) {
  // Only nested set-content mode is refused; an ordinary outer update may already be open. The
  // deferred changes are tested for null before the mode is read, and the throw comes before
  // anything has changed.
  if (document_model.IsUpdateLocked() && document_model.DeferredChanges() &&
      document_model.DeferredChanges()->IsSetContentMode())
    ThrowInternalException();
  // Taken before the update begins, which forgets it.
  const bool emptied = document_model.TakeEmptiedContent();
  for (CustomPieceTable* story : document_model.GetPieceTables(true))
    AsPieceTable(story)->OnBeginSetContent();
  document_model.BeginUpdate();
  // The mode is stored in the deferred changes, which the check above allows to be missing, so
  // BeginUpdate has to come first.
  document_model.DeferredChanges()->SetIsSetContentMode(true);
  if (CustomInternalAPI* internal_api = document_model.InternalAPI()) internal_api->ClearAnchors();
  // Switched before the clear, so that removing the old content also runs under the empty history.
  document_model.SwitchToEmptyHistory(true);
  // Only the clear is skipped for a model that EmptyContent has just emptied; the active story is
  // still reset and both cleared events are still raised.
  if (!emptied) document_model.ClearDocument();
  document_model.SetActivePieceTable(document_model.MainPieceTable());
  document_model.Events().RaiseInnerDocumentCleared();
  document_model.Events().RaiseDocumentCleared();
}

void EndSetContent(DocumentModel& document_model, DocumentModelChangeType change_type,
                   bool update_fields, const FieldUpdateOnLoadOptions* options) {
  // A document that allows no fields keeps only their results, whatever the reader brought (the
  // same rule as saving, where Hidden allows none either).
  const bool fields_allowed = document_model.DocumentCapabilities().FieldsAllowed();
  // Every story of the full model is a PieceTable: its CreatePieceTable makes no other kind.
  for (CustomPieceTable* story : document_model.GetPieceTables(true)) {
    PieceTable& piece_table = *AsPieceTable(story);
    // The predicate answers false for every field. This comes before OnEndSetContent, so that the
    // charset splits and the mark intervals work on the runs that remain.
    if (!fields_allowed)
      piece_table.FieldOperations().ProcessFieldsRecursive(nullptr,
                                                           [](const Field&) { return false; });
    piece_table.OnEndSetContent();
  }
  document_model.TableDefaults().ResetAllTablesConditionalStyles();
  if (update_fields) {
    BeginFieldsUpdate(document_model);
    // Leaves the field bracket even when the update throws, so that notifications are not left
    // suppressed.
    Finally end_update([&document_model] { EndFieldsUpdate(document_model); });
    document_model.Stories().UpdateFields(UpdateFieldOperationType::Load, options);
  }
  // Comes after the field update, so that the calculated results belong to the undo baseline as
  // well.
  document_model.SwitchToNormalHistory(true);
  PieceTable& main = *document_model.MainPieceTable();
  // The count is read here because charset splits and field updates may have changed it. With 5
  // runs the change covers indexes 0 to 4.
  document_model.ApplyChanges(main, change_type, 0, main.Runs().Count() - 1);
  // Turned off while the update is still open, since the flag lives in its deferred changes. If it
  // stayed on, a later BeginSetContent inside the same outer update would throw.
  document_model.DeferredChanges()->SetIsSetContentMode(false);
  document_model.EndUpdate();
}

// Only requests the forced update; OnEndSetContent carries it out once the story has its final
// runs.
void PieceTable::OnBeginSetContent() { marks_->SetShouldForceUpdateIntervals(); }

void PieceTable::OnEndSetContent() {
  // Paragraphs set in bulk told no one: numbers counted before are stale.
  numbering_->ResetNumberingListCounters();
  // From the last run back, a split moves only runs already checked.
  for (int32_t i = Runs().Count() - 1; i >= 0; --i) SplitTextRunByCharset(i);
  // Has to follow the loop above: a split adds a run and shifts the indexes of those after it.
  marks_->UpdateIntervals();
  SpellCheckerManager().Initialize();
}

// The note is made after SetContent returns, because the update begun inside it would forget an
// earlier one.
void EmptyContent(DocumentModel& document_model, DocumentModelChangeType change_type) {
  SetContent(document_model, change_type, [] {});
  document_model.NoteEmptiedContent();
}

// The model is marked first, so that the clear and the cleared events already see it as an export
// copy.
void BeginSetContentForExport(DocumentModel& document_model) {
  document_model.SetModelForExport(true);
  BeginSetContent(document_model);
}

void EndSetContentForExport(DocumentModel& document_model, DocumentModelChangeType change_type) {
  EndSetContent(document_model, change_type);
}

// Needs an open update, because the deferred changes are used without a null check.
void BeginFieldsUpdate(DocumentModel& document_model) {
  document_model.DeferredChanges()->SetIsSetContentMode(false);
  document_model.Flags().SetSuppressFieldsChangeNotification(true);
}

// Turns set-content mode on whatever it was before, so it may only close a BeginFieldsUpdate that
// was called in that mode.
void EndFieldsUpdate(DocumentModel& document_model) {
  document_model.Flags().SetSuppressFieldsChangeNotification(false);
  document_model.DeferredChanges()->SetIsSetContentMode(true);
}

// The document is cleared before the text is read, so the view must not point into storage that
// the clear releases.
void TextManipulatorHelper::SetText(PieceTable& piece_table, std::u16string_view text,
                                    const PlainTextFontOptions& font) {
  DocumentModel& document_model = *piece_table.DocumentModel();
  SetContent(document_model, DocumentModelChangeType::LoadNewDocument, [&] {
    ApplyFont(document_model, font);
    SetTextCore(piece_table, text);
  });
}

void TextManipulatorHelper::SetTextLines(PieceTable& piece_table,
                                         const std::vector<std::u16string>& lines,
                                         const PlainTextFontOptions& font) {
  DocumentModel& document_model = *piece_table.DocumentModel();
  SetContent(document_model, DocumentModelChangeType::LoadNewDocument, [&] {
    ApplyFont(document_model, font);
    SetTextLinesCore(piece_table, lines);
  });
}

// The colour is set on each run's own character properties, so character styles and the document
// defaults stay as they are.
void TextManipulatorHelper::SetTextForeColor(SimplePieceTable& piece_table, AlphaColor color) {
  DocumentModelUpdateScope update(*piece_table.DocumentModel());
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i)
    piece_table.Run(i)->CharacterProperties().SetForeColor(color);
}

std::vector<std::u16string> TextManipulatorHelper::GetPlainTextLines(std::u16string_view text) {
  // The qualifier is needed: without it the name would find this member and call itself without
  // end.
  return qw::GetPlainTextLines(text);
}

void TextManipulatorHelper::InsertTextLine(PieceTable& piece_table, InputPosition& position,
                                           std::u16string_view text) {
  if (text.empty()) return;
  piece_table.InsertTextCoreNoResetMergeNoApplyFormatting(position, text, false);
}

void TextManipulatorHelper::SetPlainTextParagraphSettings() {
  ParagraphFormattingInfo::SetPlainTextParagraphSettings();
}

void TextManipulatorHelper::RestoreDefaultParagraphSettings() {
  ParagraphFormattingInfo::RestoreDefaultParagraphSettings();
}

namespace {

// Plain text is inserted through a position at the story's start that has the formatting and
// style of the story's first run.
void TakeFirstRunFormatting(PieceTable& piece_table, InputPosition& position) {
  // Read without a check, so the story must hold at least one run.
  const TextRunBase& first_run = *piece_table.Run(0);
  position.CharacterFormatting().CopyFrom(first_run.CharacterProperties().Info());
  position.SetCharacterStyleIndex(first_run.CharacterStyleIndex());
}

}  // namespace

void TextManipulatorHelper::SetTextLinesCore(PieceTable& piece_table,
                                             const std::vector<std::u16string>& lines) {
  // Returns early because lines.back() below needs an element.
  if (lines.empty()) return;
  InputPosition position(&piece_table);
  TakeFirstRunFormatting(piece_table, position);
  // The lines "a", "", "b" give "a", a paragraph break, a second break, then "b": the empty line
  // adds a paragraph but no text run.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    InsertTextLine(piece_table, position, lines[i]);
    piece_table.InsertParagraphCoreNoInheritParagraphRunStyle(position);
  }
  if (!lines.back().empty())
    piece_table.InsertTextCoreNoResetMergeNoApplyFormatting(position, lines.back(), false);
}

// Each line goes in as it is found, as SetTextLinesCore would insert the list of them: a large
// text is not copied line by line first. Text read from a file keeps U+001D as the character it
// was (a save gives the file back); elsewhere it starts a paragraph.
void TextManipulatorHelper::SetTextCore(PieceTable& piece_table, std::u16string_view text,
                                        NoBreakSpaces no_break_spaces) {
  // Declared outside the block because text may view it until the function ends. The copy is made
  // only when a U+001D is found.
  std::u16string with_breaks;
  if (no_break_spaces == NoBreakSpaces::ToSpaces &&
      text.find(u'\u001D') != std::u16string_view::npos) {
    with_breaks.assign(text);
    std::replace(with_breaks.begin(), with_breaks.end(), u'\u001D', u'\r');
    text = with_breaks;
  }
  // Room for every paragraph and run at once: a line is a paragraph mark after the first, and a
  // text run unless it is empty.
  int64_t lines = 0;
  int64_t texts = 0;
  // No-break spaces can be kept for counting, since turning them into spaces changes neither the
  // number of lines nor which are empty.
  ForEachPlainTextLine(text, NoBreakSpaces::Keep, [&](std::u16string_view line) {
    ++lines;
    if (!line.empty()) ++texts;
  });
  // Counts are 64-bit and capped here, so that the casts below cannot overflow.
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  // For "a\n\nb" there are 3 lines and 2 texts, so this asks for 2 paragraphs and the next line
  // for 4 runs.
  piece_table.Paragraphs().Reserve(static_cast<int32_t>(std::min(lines - 1, kMost)));
  piece_table.Runs().Reserve(static_cast<int32_t>(std::min(lines - 1 + texts, kMost)));
  // The fallback inserts the whole text again from the story's start, so a false result must mean
  // that nothing was inserted.
  if (piece_table.InsertPlainTextLinesInBulk(text, no_break_spaces)) return;
  InputPosition position(&piece_table);
  TakeFirstRunFormatting(piece_table, position);
  bool first = true;
  ForEachPlainTextLine(text, no_break_spaces, [&](std::u16string_view line) {
    // The break goes before each line but the first, because the callback cannot tell which line
    // is the last. The result equals a break after each line but the last.
    if (!first) piece_table.InsertParagraphCoreNoInheritParagraphRunStyle(position);
    first = false;
    InsertTextLine(piece_table, position, line);
  });
}

void SetDocumentPlainText(DocumentModel& document_model, std::u16string_view text,
                          DocumentModelChangeType change_type, NoBreakSpaces no_break_spaces) {
  if (change_type != DocumentModelChangeType::LoadNewDocument) {
    ReplaceWithPlainText(document_model, text, change_type, no_break_spaces);
    return;
  }
  // Opened before BeginSetContent and closed after EndSetContent, so the plain defaults also hold
  // during the clear and the final processing. Other change types keep the usual defaults.
  PlainTextParagraphSettingsScope plain_paragraphs;
  ReplaceWithPlainText(document_model, text, change_type, no_break_spaces);
}

}  // namespace qw
