/*
 * Gives an AI assistant the selected text of the active piece table and writes its answer back.
 * Reading and writing both take the normalized ends of the current selection, so the selection at
 * the time of ApplyAIResult decides where the answer goes, not the one the text was read from.
 */
#include "control/window/rich_edit_ai_text_control.h"

#include <array>

#include "control/server/inner_rich_edit_control.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_model_position.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/visible_text_filter.h"

namespace qw {

const AICommandList& RichEditAITextControl::GetAICommands() {
  // The list is a member returned by reference: the next call empties and refills it, so a caller
  // that needs it longer must copy it. The handler's changes last for one request.
  commands_.clear();
  PopulateAICommands(commands_);
  if (on_get_ai_commands_) on_get_ai_commands_(commands_);
  return commands_;
}

void RichEditAITextControl::PopulateAICommands(AICommandList& list) {
  static const std::array<const char16_t*, 25> kRows = {
      u"EXPAND",
      u"SHORTEN",
      u"SUMMARIZE",
      u"EXPLAIN",
      u"CHANGETONE.PROFESSIONAL",
      u"CHANGETONE.CASUAL",
      u"CHANGETONE.STRAIGHTFORWARD",
      u"CHANGETONE.CONFIDENT",
      u"CHANGETONE.FRIENDLY",
      u"PROOFREAD",
      u"CHANGESTYLE.FORMAL",
      u"CHANGESTYLE.INFORMAL",
      u"CHANGESTYLE.TECHNICAL",
      u"CHANGESTYLE.BUSINESS",
      u"CHANGESTYLE.CREATIVE",
      u"CHANGESTYLE.JOURNALISTIC",
      u"CHANGESTYLE.ACADEMIC",
      u"CHANGESTYLE.PERSUASIVE",
      u"CHANGESTYLE.NARRATIVE",
      u"CHANGESTYLE.EXPOSITORY",
      u"CHANGESTYLE.DESCRIPTIVE",
      u"CHANGESTYLE.CONVERSATIONAL",
      u"TRANSLATE.ENGLISH",
      u"TRANSLATE.GERMAN",
      u"TRANSLATE.FRENCH",
  };
  for (const char16_t* id : kRows) list.push_back({id, true});
}

bool RichEditAITextControl::CanEditText() {
  if (!inner_control_.IsEditable()) return false;
  return AsPieceTable(*inner_control_.GetSimpleDocumentModel().ActivePieceTable())
      .Marks()
      .CanEditSelection();
}

std::u16string RichEditAITextControl::GetSelectedText() {
  SimpleDocumentModel& model = inner_control_.GetSimpleDocumentModel();
  const Selection& selection = *inner_control_.Selections().Full();
  // Normalized, so a selection made backwards from 9 to 4 still gives 4 and 9.
  const int32_t start = selection.NormalizedStart();
  const int32_t end = selection.NormalizedEnd();
  if (end <= start) return {};
  // What the user sees selected: no hidden text, no field codes.
  PieceTable& story = AsPieceTable(*model.ActivePieceTable());
  const IVisibleTextFilter& filter = story.GetVisibleTextFilter();
  return story.GetFilteredPlainText(DocumentModelPosition::FromLogPosition(&story, start),
                                    DocumentModelPosition::FromLogPosition(&story, end),
                                    [&filter](int32_t run) { return filter.IsRunVisible(run); });
}

void RichEditAITextControl::ApplyAIResult(const std::u16string& text, AIResultPlacement placement) {
  // Tested before anything is touched, so another placement leaves the selection as it is too.
  if (placement != AIResultPlacement::Before && placement != AIResultPlacement::After &&
      placement != AIResultPlacement::Replace)
    return;
  SimpleDocumentModel& model = inner_control_.GetSimpleDocumentModel();
  PieceTable& story = AsPieceTable(*model.ActivePieceTable());
  const Selection& selection = *inner_control_.Selections().Full();
  const int32_t start = selection.NormalizedStart();
  const int32_t end = selection.NormalizedEnd();
  // With 4 to 9 selected, After inserts at 9, Before and Replace at 4.
  const int32_t position = placement == AIResultPlacement::After ? end : start;
  {
    DocumentModelUpdateScope update(model);
    // Replace removes 9 - 4 = 5 positions in that case; with an empty selection it removes none
    // and is a plain insertion.
    const int32_t replaced = placement == AIResultPlacement::Replace ? end - start : 0;
    story.ReplaceText(position, replaced, text);
  }
  // The block above has closed its update, so the text change is complete before the selection
  // moves.
  inner_control_.DeselectAll();
  DocumentModelUpdateScope update(model);
  Selection& caret = *inner_control_.Selections().Full();
  // Equal ends make a bare caret, and it stands in front of the inserted text, not behind it.
  caret.SetStart(position);
  caret.SetEnd(position);
}

}  // namespace qw
