// Paragraphs of a story: the simple tier (style, numbering reference, cached merged formatting)
// and the full tier, with the index trees that hold them (16 children per node).
#pragma once

#include <cstdint>

#include "model/core/document_model_change_actions.h"
#include "model/core/paragraph_index_tree.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"

namespace qw {

class SimplePieceTable;

class SimpleParagraph : public CustomParagraph,
                        public IParagraphPropertiesContainer,
                        public IObtainAffectedRangeListener {
 public:
  explicit SimpleParagraph(SimplePieceTable* piece_table);
  ~SimpleParagraph() override;

  SimplePieceTable* PieceTable() const;
  qw::ParagraphProperties& ParagraphProperties() const { return *paragraph_properties_; }

  // The resolved paragraph formatting, kept as an index into the merged-formatting cache.
  const ParagraphFormattingInfo& MergedParagraphFormatting() const;
  MergedParagraphProperties GetMergedParagraphProperties() const;
  virtual MergedParagraphProperties GetParentMergedParagraphProperties() const;
  // What the paragraph's runs complete their own formatting with: the document defaults.
  virtual MergedCharacterProperties GetMergedCharacterProperties() const;

#define QW_DECLARE_PARAGRAPH_VALUE(Name, Type, Param, Flag, Kind) \
  Type Name() const { return MergedParagraphFormatting().Name(); }
  QW_PARAGRAPH_VALUES(QW_DECLARE_PARAGRAPH_VALUE)
#undef QW_DECLARE_PARAGRAPH_VALUE

  CustomPieceTable* GetPieceTable() override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem()
      override;
  void OnParagraphPropertiesChanged() override { merged_paragraph_formatting_cache_index_ = -1; }
  // A change of the paragraph's properties affects its runs.
  void NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override;

  int32_t ParagraphStyleIndex() const { return paragraph_style_index_; }
  // Through the history: one undo item, nothing when unchanged.
  void SetParagraphStyleIndex(int32_t value);
  // Used by the history item that changes the style: no equality test, forgets the cached
  // formatting and asks for relayout of the paragraph's runs.
  void SetParagraphStyleIndexCore(int32_t value);
  int32_t GetListLevelIndex() const override { return list_level_index_; }
  virtual int32_t GetNumberingListIndex() const { return numbering_list_index_; }
  int32_t GetOwnNumberingListIndex() const { return numbering_list_index_; }
  int32_t GetOwnListLevelIndex() const { return list_level_index_; }
  bool IsInNonStyleList() const { return numbering_list_index_ >= 0; }

  int32_t MergedParagraphFormattingCacheIndex() const {
    return merged_paragraph_formatting_cache_index_;
  }
  // Paragraph and All forget the merged paragraph formatting; Character and All reset the runs'.
  void ResetCachedIndices(ResetFormattingCacheType type);
  // Without history: the style and the cached merged formatting of `paragraph`.
  void InheritStyleAndFormattingFromCore(const SimpleParagraph& paragraph);

 private:
  std::unique_ptr<qw::ParagraphProperties> paragraph_properties_;
  int32_t paragraph_style_index_ = 0;
  int32_t list_level_index_ = 0;
  mutable int32_t merged_paragraph_formatting_cache_index_ = -1;
  int32_t numbering_list_index_ = -1;
};

class ChangeParagraphStyleIndexHistoryItem : public HistoryItem {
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

// The undo item of a change to a paragraph's properties, which finds the paragraph by index.
class ParagraphPropertiesChangedHistoryItem : public IndexChangedHistoryItemCore {
 public:
  ParagraphPropertiesChangedHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index);
  IndexBasedObject* GetObject() override;

 private:
  int32_t paragraph_index_;
};

class SimpleParagraphCollection : public CustomParagraphCollection {
 public:
  SimpleParagraphCollection() : CustomParagraphCollection(16) {}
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
// defaults. Table cells come with their subsystem.
class Paragraph : public SimpleParagraph {
 public:
  using SimpleParagraph::SimpleParagraph;
  MergedParagraphProperties GetParentMergedParagraphProperties() const override;
  MergedCharacterProperties GetMergedCharacterProperties() const override;
};

class ParagraphCollection : public SimpleParagraphCollection {
 public:
  Paragraph* GetItem(int32_t index) const {
    return static_cast<Paragraph*>(SimpleParagraphCollection::GetItem(index));
  }
  Paragraph* operator[](int32_t index) const { return GetItem(index); }
};

}  // namespace qw
