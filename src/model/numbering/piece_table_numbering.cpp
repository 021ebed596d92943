// The numbering of paragraphs on a story: lists given and taken away with undo, what a paragraph
// break does to a list item, and the indent a paragraph keeps when its number goes.
#include "model/numbering/numbering_piece_table.h"

#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/numbering_list.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// Runs `body` inside the model's update and one history transaction, closing both on failure.
template <typename F>
void InUpdateTransaction(DocumentModel& model, F&& body) {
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

void RequireInList(const Paragraph& paragraph) {
  if (!paragraph.IsInList()) ThrowArgumentExceptionForIntegerValue(u"paragraph", paragraph.Index());
}

bool IsEmptyParagraph(const Paragraph& paragraph) { return paragraph.Length() <= 1; }

}  // namespace

ParagraphListHistoryItemBase::ParagraphListHistoryItemBase(qw::PieceTable& piece_table,
                                                           int32_t paragraph_index,
                                                           int32_t numbering_list_index,
                                                           int32_t list_level_index)
    : ParagraphBaseHistoryItem(&piece_table, paragraph_index),
      story_(&piece_table),
      numbering_list_index_(numbering_list_index),
      list_level_index_(list_level_index) {}

qw::DocumentModel* ParagraphListHistoryItemBase::DocumentModel() const {
  return story_->DocumentModel();
}

void AddParagraphToListHistoryItem::RedoCore() {
  Paragraph& paragraph = *PieceTable()->Paragraphs()[ParagraphIndex()];
  old_own_numbering_list_index_ = paragraph.GetOwnNumberingListIndex();
  old_own_list_level_index_ = paragraph.GetOwnListLevelIndex();
  paragraph.SetNumberingListIndex(numbering_list_index_);
  paragraph.SetListLevelIndex(list_level_index_);
  PieceTable()->ResetNumberingListCounters();
  DocumentModel()->Numbering().NotifyNumberingListParagraphAddedCore(numbering_list_index_);
  DocumentModel()->Numbering().NotifyNumberingListParagraphRemovedCore(
      old_own_numbering_list_index_);
}

void AddParagraphToListHistoryItem::UndoCore() {
  Paragraph& paragraph = *PieceTable()->Paragraphs()[ParagraphIndex()];
  paragraph.ResetNumberingListIndex(old_own_numbering_list_index_);
  paragraph.SetListLevelIndex(old_own_list_level_index_);
  PieceTable()->ResetNumberingListCounters();
  DocumentModel()->Numbering().NotifyNumberingListParagraphRemovedCore(numbering_list_index_);
  DocumentModel()->Numbering().NotifyNumberingListParagraphAddedCore(old_own_numbering_list_index_);
}

void RemoveParagraphFromListHistoryItem::RedoCore() {
  Paragraph& paragraph = *PieceTable()->Paragraphs()[ParagraphIndex()];
  numbering_list_index_ = paragraph.GetOwnNumberingListIndex();
  list_level_index_ = paragraph.GetOwnListLevelIndex();
  paragraph.ResetNumberingListIndex(paragraph.IsInNonStyleList() ? -1 : -2);
  paragraph.ResetListLevelIndex();
  PieceTable()->ResetNumberingListCounters();
  DocumentModel()->Numbering().NotifyNumberingListParagraphRemovedCore(numbering_list_index_);
}

void RemoveParagraphFromListHistoryItem::UndoCore() {
  Paragraph& paragraph = *PieceTable()->Paragraphs()[ParagraphIndex()];
  paragraph.SetNumberingListIndex(numbering_list_index_);
  paragraph.SetListLevelIndex(list_level_index_);
  PieceTable()->ResetNumberingListCounters();
  DocumentModel()->Numbering().NotifyNumberingListParagraphAddedCore(numbering_list_index_);
}

void PieceTable::AddParagraphToList(int32_t paragraph_index, int32_t numbering_list_index,
                                    int32_t list_level_index) {
  // Refused before anything is recorded: a step that failed on undo would block every step
  // before it. A number switched off (-2) or left to the style (-1) keeps whatever level it is
  // given, as only an own list reads the paragraph's own level.
  CheckListIndex(paragraph_index, static_cast<size_t>(Paragraphs().Count()));
  if (numbering_list_index < -2)
    ThrowArgumentExceptionForIntegerValue(u"numberingListIndex", numbering_list_index);
  if (numbering_list_index >= 0) {
    CheckListIndex(numbering_list_index,
                   static_cast<size_t>(document_model_->Numbering().NumberingLists().Count()));
    if (!IsNumberingListLevelIndexValid(*Paragraphs()[paragraph_index], numbering_list_index,
                                        list_level_index))
      ThrowArgumentExceptionForIntegerValue(u"listLevelIndex", list_level_index);
  }
  InUpdateTransaction(*document_model_, [&] {
    document_model_
        ->AddHistoryItem(std::make_unique<AddParagraphToListHistoryItem>(
            *this, paragraph_index, numbering_list_index, list_level_index))
        ->Execute();
  });
}

void PieceTable::RemoveParagraphFromList(int32_t paragraph_index) {
  InUpdateTransaction(*document_model_, [&] {
    document_model_
        ->AddHistoryItem(
            std::make_unique<RemoveParagraphFromListHistoryItem>(*this, paragraph_index))
        ->Execute();
  });
}

void PieceTable::AddNumberingListToParagraph(Paragraph& paragraph, int32_t numbering_list_index,
                                             int32_t list_level_index) {
  InUpdateTransaction(*document_model_, [&] {
    AddParagraphToList(paragraph.Index(), numbering_list_index, list_level_index);
    document_model_->InvalidateDocumentLayout();
  });
}

void PieceTable::RemoveNumberingFromParagraph(Paragraph& paragraph) {
  RequireInList(paragraph);
  InUpdateTransaction(*document_model_, [&] {
    if (paragraph.IsInNonStyleList()) {
      RemoveParagraphFromList(paragraph.Index());
    } else {
      // The style's number goes: the indent it gave stays as the paragraph's own.
      if (paragraph.GetOwnNumberingListIndex() == -1)
        paragraph.ParagraphProperties().SetLeftIndent(paragraph.LeftIndent());
      AddNumberingListToParagraph(paragraph, -2, 0);
    }
    document_model_->InvalidateDocumentLayout();
  });
}

void PieceTable::DeleteNumerationFromParagraph(Paragraph& paragraph) {
  RequireInList(paragraph);
  InUpdateTransaction(*document_model_, [&] {
    WriteParagraphLeftIndent(paragraph);
    RemoveNumberingFromParagraph(paragraph);
  });
}

void PieceTable::WriteParagraphLeftIndent(Paragraph& paragraph) {
  const NumberingList& list =
      *document_model_->Numbering().NumberingLists()[paragraph.GetNumberingListIndex()];
  const int32_t original =
      list.Levels()[paragraph.GetListLevelIndex()].ListLevelProperties().OriginalLeftIndent();
  int32_t left_indent = paragraph.LeftIndent() - original;
  if (NumberingListHelper::GetListType(list) == NumberingType::MultiLevel &&
      paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging)
    left_indent = paragraph.LeftIndent() - paragraph.FirstLineIndent();
  ParagraphProperties& properties = paragraph.ParagraphProperties();
  properties.SetLeftIndent(std::max(left_indent, 0));
  properties.SetFirstLineIndentType(ParagraphFirstLineIndent::None);
  properties.SetFirstLineIndent(0);
}

void PieceTable::DeleteNumerationFromParagraphAndChangeParagraphStyle(Paragraph& paragraph,
                                                                      int32_t style_index) {
  InUpdateTransaction(*document_model_, [&] {
    paragraph.ResetRunsCharacterFormatting();
    paragraph.SetParagraphStyleIndex(style_index);
    if (paragraph.IsInList()) RemoveNumberingFromParagraph(paragraph);
    if (paragraph.GetOwnNumberingListIndex() != -2) return;
    paragraph.ResetNumberingListIndex(-1);
    paragraph.ParagraphProperties().ResetUse(
        static_cast<uint32_t>(UsedParagraphFormattingOption::UseLeftIndent) |
        static_cast<uint32_t>(UsedParagraphFormattingOption::UseFirstLineIndent));
  });
}

void PieceTable::ApplyNumberingToInsertedParagraph(int32_t paragraph_index) {
  Paragraph& inserted = *Paragraphs()[paragraph_index];
  Paragraph& next = *Paragraphs()[paragraph_index + 1];
  if (!next.IsInList()) {
    if (next.GetOwnNumberingListIndex() == -2)
      AddParagraphToList(paragraph_index, -2, next.GetOwnListLevelIndex());
    return;
  }
  InUpdateTransaction(*document_model_, [&] {
    AddParagraphToList(paragraph_index, next.GetOwnNumberingListIndex(),
                       next.GetOwnListLevelIndex());
    if (!IsEmptyParagraph(inserted) || !IsEmptyParagraph(next)) {
      Formatting().CopyCharacterPropertiesToParagraphMark(next, inserted);
      return;
    }
    // Enter on an empty list item ends the list.
    if (next.IsInNonStyleList()) {
      const int32_t style = ParagraphStyleCollection::kDefaultItemIndex;
      DeleteNumerationFromParagraphAndChangeParagraphStyle(inserted, style);
      DeleteNumerationFromParagraphAndChangeParagraphStyle(next, style);
    } else {
      RemoveParagraphFromList(paragraph_index + 1);
      RemoveParagraphFromList(paragraph_index);
    }
  });
}

bool PieceTable::IsValidNumberingListIndex(int32_t index) { return index >= 0 || index == -2; }

bool PieceTable::IsNumberingListLevelIndexValid(const Paragraph& paragraph,
                                                int32_t numbering_list_index,
                                                int32_t list_level_index) const {
  if (list_level_index < 0) return false;
  int32_t list_index = numbering_list_index;
  if (list_index < 0) {
    const ParagraphStyleCollection& styles = document_model_->ParagraphStyles();
    const int32_t style = paragraph.ParagraphStyleIndex();
    list_index =
        style >= 0 && style < styles.Count() ? styles.GetItem(style)->GetNumberingListIndex() : -1;
  }
  if (list_index < 0) return numbering_list_index == -2;
  const NumberingListCollection& lists = document_model_->Numbering().NumberingLists();
  if (list_index >= lists.Count()) return false;
  return list_level_index < lists[list_index]->Levels().Count();
}

void PieceTable::ApplyListLevelIndexToParagraph(Paragraph&, int32_t) {
  ThrowNotImplementedException();
}

}  // namespace qw
