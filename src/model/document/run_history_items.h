// The history items that change a story's structure, and the inserters that create them.
//
// Each item stores the indexes of its change, performs it in its redo step and reverses it in its
// undo step, and tells the story's structure listener what happened. An item owns what it takes
// out of the story, exactly while it is out: the runs it deleted, the run a join removed, the
// paragraph an undone insertion took back. Items that notify insertions and removals take a
// notification id at their first redo and pass the same id on every later undo and redo.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/history.h"

namespace qw {

class SimpleDocumentModel;
class SimpleParagraph;
class SimplePieceTable;
class TextRunBase;

class RichEditHistoryItem : public HistoryItem {
 public:
  explicit RichEditHistoryItem(SimplePieceTable* piece_table);
  SimplePieceTable* PieceTable() const;
  SimpleDocumentModel* DocumentModel() const;

 protected:
  int32_t NextNotificationId() const;
};

class ParagraphBaseHistoryItem : public RichEditHistoryItem {
 public:
  using RichEditHistoryItem::RichEditHistoryItem;
  int32_t ParagraphIndex() const { return paragraph_index_; }
  void SetParagraphIndex(int32_t value) { paragraph_index_ = value; }
  int32_t SectionIndex() const { return section_index_; }
  void SetSectionIndex(int32_t value) { section_index_ = value; }

 private:
  int32_t paragraph_index_ = -1;
  int32_t section_index_ = -1;
};

class TextRunBaseHistoryItem : public ParagraphBaseHistoryItem {
 public:
  using ParagraphBaseHistoryItem::ParagraphBaseHistoryItem;
  int32_t RunIndex() const { return run_index_; }
  void SetRunIndex(int32_t value) { run_index_ = value; }

 private:
  int32_t run_index_ = -1;
};

class TextRunInsertedBaseHistoryItem : public TextRunBaseHistoryItem {
 public:
  using TextRunBaseHistoryItem::TextRunBaseHistoryItem;
  int32_t StartIndex() const { return start_index_; }
  void SetStartIndex(int32_t value) { start_index_ = value; }
  bool ForceVisible() const { return force_visible_; }
  void SetForceVisible(bool value) { force_visible_ = value; }

 protected:
  // The new run takes the formatting of the nearest text run before it in its paragraph, or
  // else after it (separator runs skipped).
  void ApplyNeighbourFormatting(TextRunBase& run) const;
  int32_t notification_id_ = 0;

 private:
  int32_t start_index_ = -1;
  bool force_visible_ = false;
};

class TextRunInsertedHistoryItem : public TextRunInsertedBaseHistoryItem {
 public:
  using TextRunInsertedBaseHistoryItem::TextRunInsertedBaseHistoryItem;
  int32_t NewLength() const { return new_length_; }
  void SetNewLength(int32_t value) { new_length_ = value; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t new_length_ = -1;
};

// Typing: text appended to the run that the previous insertion created.
class TextRunAppendTextHistoryItem : public TextRunBaseHistoryItem {
 public:
  using TextRunBaseHistoryItem::TextRunBaseHistoryItem;
  void SetTextLength(int32_t value) { text_length_ = value; }
  void SetLogPosition(int32_t value) { log_position_ = value; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t text_length_ = 0;
  int32_t log_position_ = 0;
  // The insertion this item extends; the history owns it and keeps it at least as long as this.
  TextRunInsertedHistoryItem* extended_item_ = nullptr;
};

// A one-character mark run (paragraph mark, field marks, separator).
class MarkRunInsertedHistoryItemBase : public TextRunInsertedBaseHistoryItem {
 public:
  using TextRunInsertedBaseHistoryItem::TextRunInsertedBaseHistoryItem;

 protected:
  virtual std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const = 0;
  virtual void AfterInsert(TextRunBase&) {}
  void RedoCore() override;
  void UndoCore() override;
};

template <typename RunKind>
class MarkRunInsertedHistoryItem : public MarkRunInsertedHistoryItemBase {
 public:
  using MarkRunInsertedHistoryItemBase::MarkRunInsertedHistoryItemBase;

 protected:
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const override {
    return std::make_unique<RunKind>(paragraph, StartIndex());
  }
};

class SeparatorTextRun;

// Also remembers the separator as the story's last inserted separator run.
class SeparatorRunInsertedHistoryItem : public MarkRunInsertedHistoryItemBase {
 public:
  using MarkRunInsertedHistoryItemBase::MarkRunInsertedHistoryItemBase;

 protected:
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const override;
  void AfterInsert(TextRunBase& run) override;
};

class TextRunSplitHistoryItem : public TextRunBaseHistoryItem {
 public:
  using TextRunBaseHistoryItem::TextRunBaseHistoryItem;
  void SetSplitOffset(int32_t value) { split_offset_ = value; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t split_offset_ = -1;
};

class TextRunsJoinedHistoryItem : public TextRunBaseHistoryItem {
 public:
  using TextRunBaseHistoryItem::TextRunBaseHistoryItem;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t split_offset_ = -1;
  // The second run, kept with its own kind and formatting while it is joined away.
  std::unique_ptr<TextRunBase> joined_run_;
};

class SimpleTextRunsDeletedHistoryItem : public TextRunBaseHistoryItem {
 public:
  using TextRunBaseHistoryItem::TextRunBaseHistoryItem;
  ~SimpleTextRunsDeletedHistoryItem() override;
  void SetDeletedRunCount(int32_t value) { deleted_run_count_ = value; }
  int32_t DeletedLength() const { return deleted_length_; }

 protected:
  virtual void BeforeRunsDeleted() {}
  virtual void AfterRunsRestored() {}
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t deleted_run_count_ = -1;
  int32_t deleted_length_ = 0;
  std::vector<std::unique_ptr<TextRunBase>> deleted_runs_;  // last deleted first
  std::vector<int32_t> notification_ids_;
};

// A paragraph mark inserted at LogPosition (its mark run at ParagraphMarkRunIndex) cuts the
// paragraph at ParagraphIndex in two: the new paragraph before it takes the runs up to the mark.
class ParagraphInsertedHistoryItem : public ParagraphBaseHistoryItem {
 public:
  using ParagraphBaseHistoryItem::ParagraphBaseHistoryItem;
  ~ParagraphInsertedHistoryItem() override;
  void SetLogPosition(int32_t value) { log_position_ = value; }
  void SetParagraphMarkRunIndex(int32_t value) { paragraph_mark_run_index_ = value; }
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t log_position_ = -1;
  int32_t paragraph_mark_run_index_ = -1;
  int32_t notification_id_ = 0;
  std::unique_ptr<SimpleParagraph> new_paragraph_;  // owned while outside the tree
  SimpleParagraph* inserted_ = nullptr;
};

// Inserters: how one kind of object enters a story at a position.
class ObjectInserter {
 public:
  explicit ObjectInserter(SimplePieceTable& piece_table) : piece_table_(&piece_table) {}
  virtual ~ObjectInserter() = default;

  SimplePieceTable& PieceTable() const { return *piece_table_; }
  int32_t TextLength() const { return text_length_; }
  void SetTextLength(int32_t value) { text_length_ = value; }

  virtual bool CanMerge(int32_t) { return false; }
  virtual void Merge(int32_t, int32_t) {}
  virtual void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                             bool force_visible) = 0;

 private:
  SimplePieceTable* piece_table_;
  int32_t text_length_ = 0;
};

class TextInserter : public ObjectInserter {
 public:
  using ObjectInserter::ObjectInserter;
  // Exactly at the end of the text the same story inserted last.
  bool CanMerge(int32_t log_position) override;
  void Merge(int32_t log_position, int32_t paragraph_index) override;
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;
};

class ParagraphInserter : public ObjectInserter {
 public:
  using ObjectInserter::ObjectInserter;
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;
};

template <typename Item>
class MarkRunInserter : public ObjectInserter {
 public:
  using ObjectInserter::ObjectInserter;
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;
};

}  // namespace qw
