// The numbering of one story's paragraphs: lists given and taken away with undo, what a paragraph
// break does to a list item, the story's counter cache and the number texts worked out
// beforehand. The story owns one and hands it out as Numbering().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "model/story/run_history_items.h"

namespace qw {

class INumberingDocument;
class NumberingListCalculatorCache;
class Paragraph;
class PieceTableFormatting;
class SimpleParagraph;
class SimplePieceTable;

// Number texts by paragraph, kept by a story.
using PreCalculatedNumberingListTextMap = std::unordered_map<const Paragraph*, std::u16string>;

// Owned by its story's piece table, whose lifetime it shares.
class PieceTableNumbering {
 public:
  PieceTableNumbering(SimplePieceTable& piece_table, INumberingDocument& document,
                      PieceTableFormatting& formatting);
  ~PieceTableNumbering();
  PieceTableNumbering(const PieceTableNumbering&) = delete;
  PieceTableNumbering& operator=(const PieceTableNumbering&) = delete;

  SimplePieceTable& PieceTable() const { return piece_table_; }
  INumberingDocument& Document() const { return document_; }

  // The counters of the story's list paragraphs (numbering_counters.h), made on first use;
  // paragraph insertion, removal and merging and numbering changes reset them.
  qw::NumberingListCalculatorCache& NumberingListCalculatorCache();
  void ResetNumberingListCounters();
  // Number texts worked out beforehand (by copying and export), read before any counting; absent
  // unless set. Setting another map frees the one before.
  PreCalculatedNumberingListTextMap* PreCalculatedNumberingListTexts() const {
    return pre_calculated_numbering_list_texts_.get();
  }
  void SetPreCalculatedNumberingListTexts(std::unique_ptr<PreCalculatedNumberingListTextMap> texts);

  // Each change is one undo step; removing the number of a paragraph that is not in a list raises
  // the "paragraph" error. AddParagraphToList refuses before recording anything: a paragraph or
  // list that does not exist with the list-index error, a list index below -2
  // ("numberingListIndex") and a level outside an own list ("listLevelIndex"); its undo gives back
  // the list and level the paragraph had.
  void AddParagraphToList(int32_t paragraph_index, int32_t numbering_list_index,
                          int32_t list_level_index);
  void RemoveParagraphFromList(int32_t paragraph_index);
  void AddNumberingListToParagraph(SimpleParagraph& paragraph, int32_t numbering_list_index,
                                   int32_t list_level_index);
  // A number that came from the style is switched off (-2) and its indent kept as the paragraph's.
  void RemoveNumberingFromParagraph(SimpleParagraph& paragraph);
  void DeleteNumerationFromParagraph(SimpleParagraph& paragraph);
  // The indent the text had beside its number, without the number's hanging part.
  void WriteParagraphLeftIndent(SimpleParagraph& paragraph);
  void DeleteNumerationFromParagraphAndChangeParagraphStyle(SimpleParagraph& paragraph,
                                                            int32_t style_index);
  // After a paragraph break split a list item into `paragraph_index` and the one after it: the new
  // paragraph continues the list, and a break on an empty item ends the list for both.
  void ApplyNumberingToInsertedParagraph(int32_t paragraph_index);
  static bool IsValidNumberingListIndex(int32_t index);
  bool IsNumberingListLevelIndexValid(const SimpleParagraph& paragraph,
                                      int32_t numbering_list_index, int32_t list_level_index) const;
  // Not supported: raises the not-implemented error.
  void ApplyListLevelIndexToParagraph(SimpleParagraph& paragraph, int32_t list_level_index);

 private:
  SimplePieceTable& piece_table_;
  INumberingDocument& document_;
  PieceTableFormatting& formatting_;  // the same story's
  std::unique_ptr<qw::NumberingListCalculatorCache> numbering_list_calculator_cache_;
  std::unique_ptr<PreCalculatedNumberingListTextMap> pre_calculated_numbering_list_texts_;
};

// The undo items that put a paragraph into a numbering list and take it out: the list and level
// it is given or had. Both find their paragraph by index and tell the lists, so that a list knows
// whether paragraphs still use it.
class ParagraphListHistoryItemBase : public ParagraphBaseHistoryItem {
 public:
  ParagraphListHistoryItemBase(PieceTableNumbering& numbering, int32_t paragraph_index,
                               int32_t numbering_list_index, int32_t list_level_index);
  PieceTableNumbering& Numbering() const { return numbering_; }

 protected:
  SimpleParagraph& TargetParagraph() const;

  int32_t numbering_list_index_;
  int32_t list_level_index_;

 private:
  PieceTableNumbering& numbering_;  // not owned; of the same story as the base
};

class AddParagraphToListHistoryItem : public ParagraphListHistoryItemBase {
 public:
  AddParagraphToListHistoryItem(PieceTableNumbering& numbering, int32_t paragraph_index,
                                int32_t numbering_list_index, int32_t list_level_index)
      : ParagraphListHistoryItemBase(numbering, paragraph_index, numbering_list_index,
                                     list_level_index) {}

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  // What the paragraph had before, given back by undo: undoing a level change (Tab on a list
  // item) keeps the item's number.
  int32_t old_own_numbering_list_index_ = -1;
  int32_t old_own_list_level_index_ = -1;
};

class RemoveParagraphFromListHistoryItem : public ParagraphListHistoryItemBase {
 public:
  RemoveParagraphFromListHistoryItem(PieceTableNumbering& numbering, int32_t paragraph_index)
      : ParagraphListHistoryItemBase(numbering, paragraph_index, -1, -1) {}

 protected:
  void UndoCore() override;
  void RedoCore() override;
};

}  // namespace qw
