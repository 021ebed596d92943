// Paragraphs of a story: the simple tier (style, numbering reference, cached merged formatting)
// and the full tier, with the index trees that hold them (16 children per node).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/custom_table.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/paragraph_index_tree.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_properties.h"
#include "model/story/index_or_object.h"
#include "model/story/paragraph_box_collection.h"
#include "model/story/run_history_items.h"

namespace qw {

class AbstractListLevel;
class AbstractNumberingList;
class CustomTableCell;
class FontInfo;
class ListLevelCollection;
class ParagraphStyle;
class SimplePieceTable;

// What the runs of a paragraph keep of their last character merge, so that runs with the same
// style and properties in one paragraph merge once. The merge result is a value of its own.
class ParagraphMergedCharacterPropertiesCachedResult {
 public:
  int32_t ParagraphStyleIndex() const { return paragraph_style_index_; }
  void SetParagraphStyleIndex(int32_t value) { paragraph_style_index_ = value; }
  const CustomTableCell* TableCell() const { return table_cell_; }
  void SetTableCell(const CustomTableCell* value) { table_cell_ = value; }
  const qw::MergedCharacterProperties* MergedCharacterProperties() const {
    return merged_character_properties_ ? &*merged_character_properties_ : nullptr;
  }
  void SetMergedCharacterProperties(qw::MergedCharacterProperties value) {
    merged_character_properties_.emplace(std::move(value));
  }

 private:
  int32_t paragraph_style_index_ = -1;
  const CustomTableCell* table_cell_ = nullptr;  // not owned
  std::optional<qw::MergedCharacterProperties> merged_character_properties_;
};

class RunMergedCharacterPropertiesCachedResult
    : public ParagraphMergedCharacterPropertiesCachedResult {
 public:
  int32_t CharacterStyleIndex() const { return character_style_index_; }
  void SetCharacterStyleIndex(int32_t value) { character_style_index_ = value; }
  int32_t CharacterPropertiesIndex() const { return character_properties_index_; }
  void SetCharacterPropertiesIndex(int32_t value) { character_properties_index_ = value; }

 private:
  int32_t character_style_index_ = -1;
  int32_t character_properties_index_ = -1;
};

// What a paragraph keeps of its last merge of the paragraph formatting of its parents.
class ParagraphMergedParagraphPropertiesCachedResult {
 public:
  int32_t TableStyleParagraphPropertiesIndex() const {
    return table_style_paragraph_properties_index_;
  }
  void SetTableStyleParagraphPropertiesIndex(int32_t value) {
    table_style_paragraph_properties_index_ = value;
  }
  int32_t OwnListLevelParagraphPropertiesIndex() const {
    return own_list_level_paragraph_properties_index_;
  }
  void SetOwnListLevelParagraphPropertiesIndex(int32_t value) {
    own_list_level_paragraph_properties_index_ = value;
  }
  int32_t ParagraphPropertiesIndex() const { return paragraph_properties_index_; }
  void SetParagraphPropertiesIndex(int32_t value) { paragraph_properties_index_ = value; }
  int32_t ParagraphStyleIndex() const { return paragraph_style_index_; }
  void SetParagraphStyleIndex(int32_t value) { paragraph_style_index_ = value; }
  const qw::MergedParagraphProperties* MergedParagraphProperties() const {
    return merged_paragraph_properties_ ? &*merged_paragraph_properties_ : nullptr;
  }
  void SetMergedParagraphProperties(qw::MergedParagraphProperties value) {
    merged_paragraph_properties_.emplace(std::move(value));
  }

 private:
  int32_t table_style_paragraph_properties_index_ = -1;
  int32_t own_list_level_paragraph_properties_index_ = -1;
  int32_t paragraph_properties_index_ = -1;
  int32_t paragraph_style_index_ = -1;
  std::optional<qw::MergedParagraphProperties> merged_paragraph_properties_;
};

class SimpleParagraph : public CustomParagraph, public ParagraphValueGetters<SimpleParagraph> {
 public:
  explicit SimpleParagraph(SimplePieceTable* piece_table);
  ~SimpleParagraph() override;

  // The lower tier holds the same story, and a simple paragraph is made only for a simple one.
  SimplePieceTable* PieceTable() const;
  // The layout's boxes of the paragraph, made on first use (CreateBoxCollection); null while the
  // layout has not registered how to make them.
  IParagraphBoxCollection* BoxCollection() const;
  // The two paragraphs trade caches: where a paragraph is cut or joined, the part that keeps
  // the other's text takes its boxes.
  void SwapBoxCollection(SimpleParagraph& other) { box_collection_.swap(other.box_collection_); }
  // The paragraph is cut after `length` characters: the boxes of each part go with it. The first
  // part is `other` (a new paragraph before this one), or this one where `head_stays` (the rest
  // going to `other`).
  void HandOverBoxes(int32_t length, SimpleParagraph& other, bool head_stays);
  // `next` (the paragraph after) is joined to this one, or, where `into_next`, this one to it:
  // the boxes of both are kept by the one that stays.
  void JoinBoxes(SimpleParagraph& next, bool into_next);
  // The paragraph's own formatting. The object is made when first asked for: most paragraphs
  // keep the formatting they were made with, and until then hold only its index in the cache.
  qw::ParagraphProperties& ParagraphProperties() const;
  // The index and the record of the paragraph's own formatting, read without making the object.
  int32_t ParagraphPropertiesIndex() const;
  const ParagraphFormattingBase& ParagraphPropertiesInfo() const;

  // The resolved paragraph formatting, kept as an index into the merged-formatting cache.
  const ParagraphFormattingInfo& MergedParagraphFormatting() const;
  MergedParagraphProperties GetMergedParagraphProperties() const;
  virtual MergedParagraphProperties GetParentMergedParagraphProperties() const;
  // What the paragraph's runs complete their own formatting with: the document defaults.
  virtual MergedCharacterProperties GetMergedCharacterProperties() const;

  // The named reads (Alignment(), LeftIndent(), …) read the resolved formatting.
  const ParagraphFormattingInfo& ParagraphValues() const { return MergedParagraphFormatting(); }

  // What the paragraph's property objects ask of the paragraph: a change is undone through the
  // paragraph's index, and it affects the paragraph's runs.
  std::unique_ptr<IndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem(
      const IndexChange& change);
  void OnParagraphPropertiesChanged() { merged_paragraph_formatting_cache_index_ = -1; }
  void NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args);

  int32_t ParagraphStyleIndex() const { return paragraph_style_index_; }
  // Through the history: one undo item, nothing when unchanged.
  void SetParagraphStyleIndex(int32_t value);
  // Used by the history item that changes the style: no equality test, forgets the cached
  // formatting and asks for relayout of the paragraph's runs.
  void SetParagraphStyleIndexCore(int32_t value);
  int32_t GetListLevelIndex() const override { return GetOwnListLevelIndex(); }
  virtual int32_t GetNumberingListIndex() const { return GetOwnNumberingListIndex(); }
  int32_t GetOwnNumberingListIndex() const;
  int32_t GetOwnListLevelIndex() const;
  bool IsInNonStyleList() const { return GetOwnNumberingListIndex() >= 0; }
  // Without history (the numbering undo items use them): each forgets the cached formatting and
  // relays out from the paragraph to the story's end.
  void SetNumberingListIndex(int32_t index);
  void ResetNumberingListIndex(int32_t index) { SetNumberingListIndex(index); }
  void SetListLevelIndex(int32_t index);
  void ResetListLevelIndex() { SetListLevelIndex(-1); }

  int32_t MergedParagraphFormattingCacheIndex() const {
    return merged_paragraph_formatting_cache_index_;
  }
  // Paragraph and All forget the merged paragraph formatting; Character and All reset the runs'.
  void ResetCachedIndices(ResetFormattingCacheType type);
  // Without history: the style, the properties and the own tab stops of `paragraph`; the merged
  // formatting is worked out afresh.
  void InheritStyleAndFormattingFromCore(const SimpleParagraph& paragraph);
  // The style, the properties and the own tab stops, each change recorded for undo; the merged
  // formatting is made anew, since the list is not copied.
  void InheritStyleAndFormattingFrom(const SimpleParagraph& paragraph);

  // Direct run formatting that the paragraph style also defines is removed (no-proof stays).
  void ResetRunsCharacterFormatting();
  // Every run is hidden (also when the paragraph has none).
  bool IsHidden() const;

  // Cached character merges of the paragraph's runs: valid while made for this paragraph's
  // style and table cell; an invalid one is claimed for them.
  bool MatchesSavedStyleState(const ParagraphMergedCharacterPropertiesCachedResult& state) const {
    return state.ParagraphStyleIndex() == paragraph_style_index_;
  }
  void SaveStyleState(ParagraphMergedCharacterPropertiesCachedResult& state) const {
    state.SetParagraphStyleIndex(paragraph_style_index_);
  }
  virtual bool IsMergedCharacterCachedResultValid(
      const ParagraphMergedCharacterPropertiesCachedResult& cached_result) const;
  virtual void StoreMergedCharacterCachedResult(
      ParagraphMergedCharacterPropertiesCachedResult& cached_result) const;
  [[nodiscard]] bool TryUseMergedCharacterCachedResult(
      ParagraphMergedCharacterPropertiesCachedResult& cached_result) const;

  // The simple tier's cache of boxes.
  virtual std::unique_ptr<IParagraphBoxCollection> CreateBoxCollection() const {
    return CreateParagraphBoxCollection(false);
  }
  // Table cells come with their subsystem: no paragraph lies in one yet.
  virtual const CustomTableCell* GetCellCore() const { return nullptr; }
  virtual bool IsInCell() const { return false; }

  // Tab stops: the own ones (undoable), and those in effect over the parents'. The own tab
  // stops' object is made when first asked for: most paragraphs have none, and a paragraph
  // without it has the cache's first (empty) list, where a new object starts.
  TabProperties& Tabs() const;
  std::unique_ptr<TabFormattingInfo> GetOwnTabs() const {
    return std::make_unique<TabFormattingInfo>(OwnTabsInfo());
  }
  void SetOwnTabs(const TabFormattingInfo& tabs) { Tabs().SetTabs(tabs); }
  virtual std::unique_ptr<TabFormattingInfo> GetParentTabs() const;
  std::unique_ptr<TabFormattingInfo> GetTabs() const;

  // Frame properties. Creating, replacing and removing them are undoable, as are their changes.
  qw::FrameProperties* FrameProperties() const;
  // Null removes them; otherwise they are created when absent and take the value's formatting.
  void SetFrameProperties(const qw::FrameProperties* value);
  qw::FrameProperties& CreateFrameProperties();
  void SetDefaultFrameProperties();
  // Null for no frame: the own properties made default say "no frame" over the style's.
  std::unique_ptr<MergedFrameProperties> GetMergedFrameProperties() const;
  // Null in a text box, which cannot hold a frame.
  std::unique_ptr<MergedFrameProperties> GetActualFrameProperties(
      bool ignore_table_floating_position) const;
  bool HasFrameProperties() const { return FrameProperties() != nullptr; }
  bool HasMergedFrameProperties() const { return GetMergedFrameProperties() != nullptr; }
  bool HasParagraphFrame() const;
  // Used by the undo item that puts frame properties in and out: swaps them with `value`.
  void SwapFrameProperties(std::unique_ptr<qw::FrameProperties>& value);

 protected:
  // Null when the style index names no style.
  const ParagraphStyle* Style() const;
  // A paragraph out of the tree keeps no boxes: those of a long paragraph kept for undo would
  // hold memory with every edit that joins it to another.
  void OnLeftTree() override { box_collection_.reset(); }

 private:
  const TabFormattingInfo& OwnTabsInfo() const;
  // Null until the own tab stops are made.
  const TabProperties* OwnTabs() const;
  void RecordFramePropertiesSwap(std::unique_ptr<qw::FrameProperties> value);

  // The property objects (own formatting, tab stops, frame) with the owner they call back, made
  // together on first use; the paragraph itself is no container, which would cost every
  // paragraph the owner's interfaces.
  class OwnProperties;
  OwnProperties& Own() const;

  // First, in the word the tree's fields leave after them.
  int32_t paragraph_style_index_ = 0;
  mutable IndexOrObject<OwnProperties> own_properties_;
  mutable std::unique_ptr<IParagraphBoxCollection> box_collection_;  // made on first use
  mutable int32_t merged_paragraph_formatting_cache_index_ = -1;
  // The own list and level, as the story numbers the pair (SimplePieceTable::ListReferenceId):
  // 0, no list of its own at level 0, for most paragraphs.
  int32_t list_reference_ = 0;
};

class ChangeParagraphStyleIndexHistoryItem : public RichEditHistoryItem {
 public:
  ChangeParagraphStyleIndexHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index,
                                       int32_t old_index, int32_t new_index);

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  int32_t paragraph_index_;
  int32_t old_index_;
  int32_t new_index_;
};

// Puts frame properties into a paragraph, or takes them out; it owns them while they are out.
class ParagraphFramePropertiesSwapHistoryItem : public RichEditHistoryItem {
 public:
  ParagraphFramePropertiesSwapHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index,
                                          std::unique_ptr<FrameProperties> frame_properties);

 protected:
  void UndoCore() override { Swap(); }
  void RedoCore() override { Swap(); }

 private:
  void Swap();

  int32_t paragraph_index_;
  std::unique_ptr<FrameProperties> frame_properties_;
};

// The undo item of a change to a paragraph's properties, which finds the paragraph by index.
class ParagraphParagraphPropertiesChangedHistoryItem : public IndexChangedHistoryItemCore {
 public:
  ParagraphParagraphPropertiesChangedHistoryItem(SimplePieceTable* piece_table,
                                                 int32_t paragraph_index,
                                                 const IndexChange& change);
  IndexBasedObject* GetObject() override;
  SimplePieceTable* PieceTable() const { return piece_table_; }

 private:
  SimplePieceTable* const piece_table_;  // not owned
  const int32_t paragraph_index_;
};

// Paragraphs gathered in story order, not owned.
using SimpleParagraphList = std::vector<SimpleParagraph*>;

class SimpleParagraphCollection : public CustomParagraphCollection {
 public:
  SimpleParagraphCollection() : CustomParagraphCollection(16) {}
  // The story's CreateParagraph fills this collection, and it makes simple paragraphs.
  SimpleParagraph* GetItem(int32_t index) const {
    return static_cast<SimpleParagraph*>(CustomParagraphCollection::GetItem(index));
  }
  SimpleParagraph* operator[](int32_t index) const { return GetItem(index); }
  SimpleParagraph* First() const {
    return static_cast<SimpleParagraph*>(CustomParagraphCollection::First());
  }
  SimpleParagraph* Last() const {
    return static_cast<SimpleParagraph*>(CustomParagraphCollection::Last());
  }
};

// The full paragraph: its formatting is completed by its paragraph style chain, then the document
// defaults. Its table cell is the innermost one that its story's tables place it in.
class Paragraph : public SimpleParagraph {
 public:
  using SimpleParagraph::SimpleParagraph;
  std::unique_ptr<IParagraphBoxCollection> CreateBoxCollection() const override {
    return CreateParagraphBoxCollection(true);
  }
  const CustomTableCell* GetCellCore() const override;
  bool IsInCell() const override { return GetCellCore() != nullptr; }
  // Without a special table style.
  MergedParagraphProperties GetParentMergedParagraphProperties() const override;
  MergedCharacterProperties GetMergedCharacterProperties() const override;
  // The style chain with the list level (an own list above the style, a style's list below it),
  // then, in a table cell, the cell's and the table's (or the special style's) properties, then
  // the document defaults.
  MergedParagraphProperties GetParentMergedWithTableStyleParagraphProperties(
      SpecialTableStyle special) const;
  MergedCharacterProperties GetMergedCharacterProperties(SpecialTableStyle special) const;
  // The style of the table that holds the paragraph, and the cache index of its character
  // properties; -1 outside tables.
  int32_t GetTableStyleIndex() const;
  int32_t GetTableStyleCharacterPropertiesIndex() const;

  // Numbering (numbering_paragraph.cpp). An own list (index 0 or more) or explicitly none (-2)
  // wins; otherwise (-1) the paragraph style's list and level apply.
  int32_t GetNumberingListIndex() const override;
  int32_t GetListLevelIndex() const override;
  // In a list whose level at the paragraph's level has a format other than None.
  bool IsInList() const override;
  // -1 (null) when the paragraph has no list.
  int32_t GetAbstractNumberingListIndex() const;
  const AbstractNumberingList* GetAbstractNumberingList() const;
  // The level of the paragraph's list at its level; null without a list or with a level the list
  // lacks.
  const AbstractListLevel* GetListLevel() const;
  // Null when the paragraph is not in a list.
  const qw::ParagraphProperties* GetListLevelParagraphProperties() const;
  // Only for a list of the paragraph's own.
  const qw::ParagraphProperties* GetOwnListLevelParagraphProperties() const;
  int32_t GetOwnListLevelParagraphPropertiesIndex() const;
  // Empty for separator character 0. Asked only for paragraphs in a list.
  std::u16string GetListLevelSeparator() const;
  // The number before the paragraph, from the story's counters.
  std::u16string GetNumberingListText() const;
  std::u16string GetNumberingListText(std::span<const int32_t> counters) const;
  // The counters as texts in the display pattern; a malformed pattern gives the first text.
  static std::u16string Format(std::u16string_view display_format,
                               std::span<const int32_t> counters, const ListLevelCollection& levels,
                               int32_t language_id, bool display_all_levels_using_arabic_numerals);
  // The level's character properties completed by those of the paragraph mark, without its
  // underline, and for a bullet also without bold and italic.
  MergedCharacterProperties GetNumerationCharacterProperties() const;
  // The font of the number: the document's font cache index of those properties, and its font.
  int32_t GetNumerationFontCacheIndex() const;
  const FontInfo& GetNumerationFontInfo() const;
  // A copy of the tabs of the paragraph's list level; null when it is in no list.
  std::unique_ptr<TabFormattingInfo> GetListLevelTabs() const;
  // The list level's tabs, when it has any, over the style's.
  std::unique_ptr<TabFormattingInfo> GetParentTabs() const override;
  // Whether writers should write the number: the list (the style's when switched off here) is of
  // a kind the document's capabilities allow.
  bool ShouldExportNumbering() const;
  // The target, usually in another document, takes this paragraph's own numbering: -2 stays -2,
  // an own list is carried over (copied there when needed) at the same level. Only when the
  // target document allows every kind of list.
  void CopyNumberingListProperties(Paragraph& target) const;

  // Spacing that gives way between neighbours of one style when the paragraph asks for it.
  int32_t ContextualSpacingBefore() const;
  int32_t ContextualSpacingAfter() const;

  // A cached merge of the parents' paragraph formatting stays valid while it was made for the
  // same style, list-level properties and table style properties; an invalid one is claimed.
  [[nodiscard]] bool TryUseParentMergedCachedResult(
      ParagraphMergedParagraphPropertiesCachedResult& cached_result,
      int32_t table_style_paragraph_properties_index) const;
  // Core takes the list level's index as given; the public member passes the paragraph's own.
  [[nodiscard]] bool TryUseParentMergedCachedResultCore(
      ParagraphMergedParagraphPropertiesCachedResult& cached_result,
      int32_t own_list_level_paragraph_properties_index,
      int32_t table_style_paragraph_properties_index) const;

 private:
  const Paragraph* Neighbour(int32_t delta) const;
};

using ParagraphList = std::vector<Paragraph*>;

class ParagraphCollection : public SimpleParagraphCollection {
 public:
  // The full story's CreateParagraph fills this collection, and it makes Paragraphs.
  Paragraph* GetItem(int32_t index) const {
    return static_cast<Paragraph*>(SimpleParagraphCollection::GetItem(index));
  }
  Paragraph* operator[](int32_t index) const { return GetItem(index); }
};

}  // namespace qw
