// The numbering of paragraphs on a story: lists given and taken away with undo, what a paragraph
// break does to a list item, and the indent a paragraph keeps when its number goes.
#include "model/numbering/piece_table_numbering.h"

#include <algorithm>
#include <utility>

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/numbering_document.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {
namespace {

// Runs `body` inside the model's update and one history transaction, closing both on failure.
template <typename F>
void InUpdateTransaction(CustomDocumentModel& model, F&& body) {
  // Declared before the transaction opens, so its destructor runs after EndTransaction, both on
  // the normal path and when the body throws. A return inside a body leaves only the lambda, so
  // the transaction is still closed.
  DocumentModelUpdateScope update(model);
  DocumentHistory& history = model.History();
  history.BeginTransaction();
  try {
    body();
  } catch (...) {
    history.EndTransaction();
    throw;
  }
  history.EndTransaction();
}

void RequireInList(const SimpleParagraph& paragraph) {
  if (!paragraph.IsInList()) ThrowArgumentExceptionForIntegerValue(u"paragraph", paragraph.Index());
}

// The limit is 1 rather than 0 because the paragraph mark counts towards the length.
bool IsEmptyParagraph(const SimpleParagraph& paragraph) { return paragraph.Length() <= 1; }

}  // namespace

PieceTableNumbering::PieceTableNumbering(SimplePieceTable& piece_table,
                                         INumberingDocument& document,
                                         PieceTableFormatting& formatting)
    : piece_table_(piece_table), document_(document), formatting_(formatting) {}

// Defined here because the header only forward-declares the counter cache, and unique_ptr needs
// the complete type to delete it.
PieceTableNumbering::~PieceTableNumbering() = default;

NumberingListCalculatorCache& PieceTableNumbering::NumberingListCalculatorCache() {
  // The type is written with qw:: because this method has the same name and hides it inside the
  // class.
  if (!numbering_list_calculator_cache_)
    numbering_list_calculator_cache_ =
        std::make_unique<qw::NumberingListCalculatorCache>(piece_table_, document_.Numbering());
  return *numbering_list_calculator_cache_;
}

void PieceTableNumbering::ResetNumberingListCounters() {
  // The cache is emptied, not destroyed, so a reference handed out earlier stays valid. If nothing
  // has asked for counters yet, there is nothing to reset.
  if (numbering_list_calculator_cache_) numbering_list_calculator_cache_->Clear();
}

void PieceTableNumbering::SetPreCalculatedNumberingListTexts(
    std::unique_ptr<PreCalculatedNumberingListTextMap> texts) {
  if (texts.get() != pre_calculated_numbering_list_texts_.get())
    pre_calculated_numbering_list_texts_ = std::move(texts);
}

ParagraphListHistoryItemBase::ParagraphListHistoryItemBase(PieceTableNumbering& numbering,
                                                           int32_t paragraph_index,
                                                           int32_t numbering_list_index,
                                                           int32_t list_level_index)
    : ParagraphBaseHistoryItem(&numbering.PieceTable(), paragraph_index),
      numbering_list_index_(numbering_list_index),
      list_level_index_(list_level_index),
      numbering_(numbering) {}

SimpleParagraph& ParagraphListHistoryItemBase::TargetParagraph() const {
  // Looked up at each call, so the steps around this one must have restored the same paragraph
  // order before it is undone or redone.
  return *PieceTable()->Paragraphs()[ParagraphIndex()];
}

void AddParagraphToListHistoryItem::RedoCore() {
  SimpleParagraph& paragraph = TargetParagraph();
  // Both old values must be read before the setters below overwrite them. For a change from level
  // 0 to level 1 within list 3, this stores 3 and 0, and undo gives back exactly those.
  old_own_numbering_list_index_ = paragraph.GetOwnNumberingListIndex();
  old_own_list_level_index_ = paragraph.GetOwnListLevelIndex();
  paragraph.SetNumberingListIndex(numbering_list_index_);
  paragraph.SetListLevelIndex(list_level_index_);
  Numbering().ResetNumberingListCounters();
  DocumentNumbering& lists = Numbering().Document().Numbering();
  lists.NotifyNumberingListParagraphAddedCore(numbering_list_index_);
  lists.NotifyNumberingListParagraphRemovedCore(old_own_numbering_list_index_);
}

void AddParagraphToListHistoryItem::UndoCore() {
  SimpleParagraph& paragraph = TargetParagraph();
  // The value given back may be -1 (left to the style) or -2 (switched off) as well as a real
  // list.
  paragraph.ResetNumberingListIndex(old_own_numbering_list_index_);
  paragraph.SetListLevelIndex(old_own_list_level_index_);
  Numbering().ResetNumberingListCounters();
  DocumentNumbering& lists = Numbering().Document().Numbering();
  lists.NotifyNumberingListParagraphRemovedCore(numbering_list_index_);
  lists.NotifyNumberingListParagraphAddedCore(old_own_numbering_list_index_);
}

void RemoveParagraphFromListHistoryItem::RedoCore() {
  SimpleParagraph& paragraph = TargetParagraph();
  // The constructor passes -1 for both fields; the real values are filled in here, before the
  // reset, for UndoCore to put back.
  numbering_list_index_ = paragraph.GetOwnNumberingListIndex();
  list_level_index_ = paragraph.GetOwnListLevelIndex();
  // An own list gives way to -1, so a number from the style can show again. A number that already
  // came from the style would survive -1, so it is switched off with -2.
  paragraph.ResetNumberingListIndex(paragraph.IsInNonStyleList() ? -1 : -2);
  paragraph.ResetListLevelIndex();
  Numbering().ResetNumberingListCounters();
  Numbering().Document().Numbering().NotifyNumberingListParagraphRemovedCore(numbering_list_index_);
}

void RemoveParagraphFromListHistoryItem::UndoCore() {
  SimpleParagraph& paragraph = TargetParagraph();
  paragraph.SetNumberingListIndex(numbering_list_index_);
  paragraph.SetListLevelIndex(list_level_index_);
  Numbering().ResetNumberingListCounters();
  Numbering().Document().Numbering().NotifyNumberingListParagraphAddedCore(numbering_list_index_);
}

void PieceTableNumbering::AddParagraphToList(int32_t paragraph_index, int32_t numbering_list_index,
                                             int32_t list_level_index) {
  // Refused before anything is recorded: a step that failed on undo would block every step
  // before it. A number switched off (-2) or left to the style (-1) keeps whatever level it is
  // given, as only an own list reads the paragraph's own level.
  CheckListIndex(paragraph_index, static_cast<size_t>(piece_table_.Paragraphs().Count()));
  if (numbering_list_index < -2)
    ThrowArgumentExceptionForIntegerValue(u"numberingListIndex", numbering_list_index);
  if (numbering_list_index >= 0) {
    // The list is checked before the level, as a missing list also makes the level check fail and
    // would be reported as a wrong level. With three lists, index 2 passes and 3 is refused.
    CheckListIndex(numbering_list_index,
                   static_cast<size_t>(document_.Numbering().NumberingLists().Count()));
    if (!IsNumberingListLevelIndexValid(*piece_table_.Paragraphs()[paragraph_index],
                                        numbering_list_index, list_level_index))
      ThrowArgumentExceptionForIntegerValue(u"listLevelIndex", list_level_index);
  }
  InUpdateTransaction(*piece_table_.DocumentModel(), [&] {
    piece_table_.DocumentModel()
        ->AddHistoryItem(std::make_unique<AddParagraphToListHistoryItem>(
            *this, paragraph_index, numbering_list_index, list_level_index))
        ->Execute();
  });
}

// Takes the index as given; the test that the paragraph is in a list is made by
// RemoveNumberingFromParagraph.
void PieceTableNumbering::RemoveParagraphFromList(int32_t paragraph_index) {
  InUpdateTransaction(*piece_table_.DocumentModel(), [&] {
    piece_table_.DocumentModel()
        ->AddHistoryItem(
            std::make_unique<RemoveParagraphFromListHistoryItem>(*this, paragraph_index))
        ->Execute();
  });
}

void PieceTableNumbering::AddNumberingListToParagraph(SimpleParagraph& paragraph,
                                                      int32_t numbering_list_index,
                                                      int32_t list_level_index) {
  InUpdateTransaction(*piece_table_.DocumentModel(), [&] {
    // Opens its own update and transaction inside this one, as do the other compound operations
    // below, so both have to nest.
    AddParagraphToList(paragraph.Index(), numbering_list_index, list_level_index);
    document_.InvalidateDocumentLayout();
  });
}

void PieceTableNumbering::RemoveNumberingFromParagraph(SimpleParagraph& paragraph) {
  // Checked before the transaction opens, so a refusal records nothing.
  RequireInList(paragraph);
  InUpdateTransaction(*piece_table_.DocumentModel(), [&] {
    if (paragraph.IsInNonStyleList()) {
      RemoveParagraphFromList(paragraph.Index());
    } else {
      // The style's number goes: the indent it gave stays as the paragraph's own.
      if (paragraph.GetOwnNumberingListIndex() == -1)
        paragraph.ParagraphProperties().SetLeftIndent(paragraph.LeftIndent());
      // Must follow the indent step above, which reads LeftIndent() while the style's number is
      // still in force. The level 0 is only a filler, since -2 names no list.
      AddNumberingListToParagraph(paragraph, -2, 0);
    }
    document_.InvalidateDocumentLayout();
  });
}

void PieceTableNumbering::DeleteNumerationFromParagraph(SimpleParagraph& paragraph) {
  RequireInList(paragraph);
  InUpdateTransaction(*piece_table_.DocumentModel(), [&] {
    // Must come first: it reads the paragraph's list and level, which the removal takes away.
    WriteParagraphLeftIndent(paragraph);
    RemoveNumberingFromParagraph(paragraph);
  });
}

void PieceTableNumbering::WriteParagraphLeftIndent(SimpleParagraph& paragraph) {
  const NumberingList& list =
      *document_.Numbering().NumberingLists()[paragraph.GetNumberingListIndex()];
  const int32_t original =
      list.Levels()[paragraph.GetListLevelIndex()].ListLevelProperties().OriginalLeftIndent();
  // Outside the hanging multilevel case, the level's original indent is taken off: 1000 with an
  // original of 400 gives 600.
  int32_t left_indent = paragraph.LeftIndent() - original;
  // For a hanging multilevel item the hanging part is taken off instead and the original indent
  // plays no role: 1000 with a hanging 300 gives 700.
  if (NumberingListHelper::GetListType(list) == NumberingType::MultiLevel &&
      paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging)
    left_indent = paragraph.LeftIndent() - paragraph.FirstLineIndent();
  ParagraphProperties& properties = paragraph.ParagraphProperties();
  // Written only after all reads above, since they depend on the current indents. A negative
  // result, such as 200 - 400, becomes 0.
  properties.SetLeftIndent(std::max(left_indent, 0));
  properties.SetFirstLineIndentType(ParagraphFirstLineIndent::None);
  properties.SetFirstLineIndent(0);
}

void PieceTableNumbering::DeleteNumerationFromParagraphAndChangeParagraphStyle(
    SimpleParagraph& paragraph, int32_t style_index) {
  InUpdateTransaction(*piece_table_.DocumentModel(), [&] {
    paragraph.ResetRunsCharacterFormatting();
    // The style changes before the list test, so the test and the removal below see a number that
    // the new style brings, not one from the old style.
    paragraph.SetParagraphStyleIndex(style_index);
    if (paragraph.IsInList()) RemoveNumberingFromParagraph(paragraph);
    // Only a switched-off number goes on from here. A paragraph that had an own list, say 4, was
    // left at -1 by the removal and is finished.
    if (paragraph.GetOwnNumberingListIndex() != -2) return;
    // Turns -2 back into -1 and drops the paragraph's own indents, including a left indent just
    // stored by RemoveNumberingFromParagraph, so that number and indents follow the new style.
    paragraph.ResetNumberingListIndex(-1);
    paragraph.ParagraphProperties().ResetUse(
        ParagraphFormattingOptions::Mask(UsedParagraphFormattingOption::UseLeftIndent) |
        ParagraphFormattingOptions::Mask(UsedParagraphFormattingOption::UseFirstLineIndent));
  });
}

void PieceTableNumbering::ApplyNumberingToInsertedParagraph(int32_t paragraph_index) {
  SimpleParagraph& inserted = *piece_table_.Paragraphs()[paragraph_index];
  // The paragraph after the inserted one must exist; its list settings are the pattern for the new
  // one.
  SimpleParagraph& next = *piece_table_.Paragraphs()[paragraph_index + 1];
  if (!next.IsInList()) {
    // A switched-off number is passed on, as otherwise a numbered style could number the new
    // paragraph. With any other setting there is nothing to carry over.
    if (next.GetOwnNumberingListIndex() == -2)
      AddParagraphToList(paragraph_index, -2, next.GetOwnListLevelIndex());
    return;
  }
  InUpdateTransaction(*piece_table_.DocumentModel(), [&] {
    // Copies the own settings, not the effective ones: when the number comes from the style this
    // stores -1, leaving the new paragraph to its style too.
    AddParagraphToList(paragraph_index, next.GetOwnNumberingListIndex(),
                       next.GetOwnListLevelIndex());
    // Text on either side keeps the list going. A break at the end of "abc" leaves only the second
    // paragraph empty, so both remain items.
    if (!IsEmptyParagraph(inserted) || !IsEmptyParagraph(next)) {
      formatting_.CopyCharacterPropertiesToParagraphMark(next, inserted);
      return;
    }
    // Enter on an empty list item ends the list.
    if (next.IsInNonStyleList()) {
      const int32_t style = ParagraphStyleCollection::kDefaultItemIndex;
      // The paragraph has just received the own list, so this call removes it again while setting
      // the default style.
      DeleteNumerationFromParagraphAndChangeParagraphStyle(inserted, style);
      DeleteNumerationFromParagraphAndChangeParagraphStyle(next, style);
    } else {
      // Here the number comes from the style, so each removal stores -2 and the paragraphs keep
      // their style without its number.
      RemoveParagraphFromList(paragraph_index + 1);
      RemoveParagraphFromList(paragraph_index);
    }
  });
}

bool PieceTableNumbering::IsValidNumberingListIndex(int32_t index) {
  // -2 is accepted as an explicit "no number", while -1, which leaves the choice to the style, is
  // not.
  return index >= 0 || index == -2;
}

bool PieceTableNumbering::IsNumberingListLevelIndexValid(const SimpleParagraph& paragraph,
                                                         int32_t numbering_list_index,
                                                         int32_t list_level_index) const {
  if (list_level_index < 0) return false;
  int32_t list_index = numbering_list_index;
  // Without an own list, the level is measured against the list of the paragraph's style. A style
  // index out of range counts as a style without a list.
  if (list_index < 0) {
    const ParagraphStyleCollection& styles = piece_table_.DocumentModel()->ParagraphStyles();
    const int32_t style = paragraph.ParagraphStyleIndex();
    list_index =
        style >= 0 && style < styles.Count() ? styles.GetItem(style)->GetNumberingListIndex() : -1;
  }
  // With no list from either side, -2 accepts any level from 0 up, while -1 is refused.
  if (list_index < 0) return numbering_list_index == -2;
  const NumberingListCollection& lists = document_.Numbering().NumberingLists();
  if (list_index >= lists.Count()) return false;
  // Levels count from 0: in a list with three levels, 2 is the last valid one.
  return list_level_index < lists[list_index]->Levels().Count();
}

void PieceTableNumbering::ApplyListLevelIndexToParagraph(SimpleParagraph&, int32_t) {
  ThrowNotImplementedException();
}

}  // namespace qw
