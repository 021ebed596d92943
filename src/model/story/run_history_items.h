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
#include <utility>
#include <vector>

#include "model/core/history.h"

namespace qw {

class SimpleDocumentModel;
class SimpleParagraph;
class SimplePieceTable;
class TextRunBase;

// The base of the items that work on a simple piece table: it keeps the story typed, so that the
// items reach its paragraphs and runs without a cast.
class RichEditHistoryItem : public HistoryItem {
 public:
  explicit RichEditHistoryItem(SimplePieceTable* piece_table);
  SimplePieceTable* PieceTable() const { return piece_table_; }
  SimpleDocumentModel* DocumentModel() const;

 protected:
  int32_t NextNotificationId() const;

 private:
  SimplePieceTable* const piece_table_;  // not owned
};

// Items that find their paragraph again by index; -1 for items that work on the story's end.
class ParagraphBaseHistoryItem : public RichEditHistoryItem {
 public:
  ParagraphBaseHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index)
      : RichEditHistoryItem(piece_table), paragraph_index_(paragraph_index) {}
  int32_t ParagraphIndex() const { return paragraph_index_; }

 private:
  const int32_t paragraph_index_;
};

class TextRunBaseHistoryItem : public ParagraphBaseHistoryItem {
 public:
  TextRunBaseHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index, int32_t run_index)
      : ParagraphBaseHistoryItem(piece_table, paragraph_index), run_index_(run_index) {}
  int32_t RunIndex() const { return run_index_; }

 protected:
  // The item's paragraph, when it exists and the runs `firstRun` .. `lastRun` lie in it; throws
  // otherwise. Items may be built from outside data, so their indexes are not taken on trust.
  SimpleParagraph& CheckedParagraph(int32_t first_run, int32_t last_run) const;

 private:
  const int32_t run_index_;
};

// Where a new run goes: its paragraph, its index among the story's runs, and where its text
// starts in the text buffer. A forced-visible run shows even where its kind is usually hidden.
struct InsertedRunPlace {
  int32_t paragraph_index = -1;
  int32_t run_index = -1;
  int32_t start_index = -1;
  bool force_visible = false;
};

class TextRunInsertedBaseHistoryItem : public TextRunBaseHistoryItem {
 public:
  TextRunInsertedBaseHistoryItem(SimplePieceTable* piece_table, const InsertedRunPlace& place)
      : TextRunBaseHistoryItem(piece_table, place.paragraph_index, place.run_index),
        start_index_(place.start_index),
        force_visible_(place.force_visible) {}
  int32_t StartIndex() const { return start_index_; }
  bool ForceVisible() const { return force_visible_; }

 protected:
  // The new run takes the formatting of the nearest text run before it in its paragraph, or
  // else after it (separator runs skipped).
  void ApplyNeighbourFormatting(TextRunBase& run) const;
  // Tell the story that the run at the item's index came or went with `length` characters; the
  // first announcement draws the item's notification id. A removal also ends history merging.
  void AnnounceRunInserted(int32_t length);
  void AnnounceRunRemoved(int32_t length);
  int32_t notification_id_ = 0;

 private:
  const int32_t start_index_;
  const bool force_visible_;
};

class TextRunInsertedHistoryItem : public TextRunInsertedBaseHistoryItem {
 public:
  TextRunInsertedHistoryItem(SimplePieceTable* piece_table, const InsertedRunPlace& place,
                             int32_t new_length)
      : TextRunInsertedBaseHistoryItem(piece_table, place), new_length_(new_length) {}
  int32_t NewLength() const { return new_length_; }
  // Typing appended to the run this item inserted grows it (and shrinks it on undo).
  void SetNewLength(int32_t value) { new_length_ = value; }
  // Plain text in its paragraph; kinds of run that reach further say so.
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::InParagraphs; }

 protected:
  // The run made over the inserted characters on every redo; kinds of text run override it.
  virtual std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const;
  // Before the run is taken out again on undo.
  virtual void BeforeUndo(TextRunBase&) {}
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t new_length_;
};

// Typing: text appended to the run that the previous insertion created.
class TextRunAppendTextHistoryItem : public TextRunBaseHistoryItem {
 public:
  TextRunAppendTextHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index,
                               int32_t run_index, int32_t text_length, int32_t log_position)
      : TextRunBaseHistoryItem(piece_table, paragraph_index, run_index),
        text_length_(text_length),
        log_position_(log_position) {}
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::InParagraphs; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  const int32_t text_length_;
  const int32_t log_position_;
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

template <typename RunType>
class MarkRunInsertedHistoryItem : public MarkRunInsertedHistoryItemBase {
 public:
  using MarkRunInsertedHistoryItemBase::MarkRunInsertedHistoryItemBase;

 protected:
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const override {
    return std::make_unique<RunType>(paragraph, StartIndex());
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
  TextRunSplitHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index, int32_t run_index,
                          int32_t split_offset)
      : TextRunBaseHistoryItem(piece_table, paragraph_index, run_index),
        split_offset_(split_offset) {}
  int32_t SplitOffset() const { return split_offset_; }
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::InParagraphs; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  const int32_t split_offset_;
};

class TextRunsJoinedHistoryItem : public TextRunBaseHistoryItem {
 public:
  using TextRunBaseHistoryItem::TextRunBaseHistoryItem;
  // The first run's length before the join; -1 until the first redo.
  int32_t SplitOffset() const { return split_offset_; }
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::InParagraphs; }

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
  SimpleTextRunsDeletedHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index,
                                   int32_t run_index, int32_t deleted_run_count);
  ~SimpleTextRunsDeletedHistoryItem() override;
  // Plain text runs change their paragraph only; marks, objects and notes reach further.
  HistoryLayoutChange LayoutChange() const override {
    return plain_text_ ? HistoryLayoutChange::InParagraphs : HistoryLayoutChange::WholeDocument;
  }

 protected:
  virtual void BeforeRunsDeleted() {}
  virtual void AfterRunsRestored() {}
  void RedoCore() override;
  void UndoCore() override;

 private:
  const int32_t deleted_run_count_;
  int32_t deleted_length_ = 0;
  std::vector<std::unique_ptr<TextRunBase>> deleted_runs_;  // last deleted first
  std::vector<int32_t> notification_ids_;
  bool plain_text_ = false;  // every deleted run is plain text; known from the first redo on
};

// A paragraph mark inserted at LogPosition (its mark run at ParagraphMarkRunIndex) cuts the
// paragraph at ParagraphIndex in two: the new paragraph before it takes the runs up to the mark.
class ParagraphInsertedBaseHistoryItem : public ParagraphBaseHistoryItem {
 public:
  ParagraphInsertedBaseHistoryItem(SimplePieceTable* piece_table, int32_t paragraph_index,
                                   int32_t log_position, int32_t paragraph_mark_run_index);
  ~ParagraphInsertedBaseHistoryItem() override;
  void Execute() override;
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::ToStoryEnd; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  const int32_t log_position_;
  const int32_t paragraph_mark_run_index_;
  int32_t notification_id_ = 0;
  std::unique_ptr<SimpleParagraph> new_paragraph_;  // owned while outside the tree
  SimpleParagraph* inserted_ = nullptr;
};

// Inserters: how one kind of object enters a story at a position. The story appends the
// object's characters to its buffer, asks CanMerge, and then either has the inserter lengthen the
// run it inserted last (Merge) or insert a new run (PerformInsert).
class ObjectInserter {
 public:
  virtual ~ObjectInserter() = default;

  int32_t TextLength() const { return text_length_; }
  void SetTextLength(int32_t value) { text_length_ = value; }

  virtual bool CanMerge(int32_t) { return false; }
  // Only typing extends a run; any other inserter asked to raises the internal error.
  virtual void Merge(int32_t log_position, int32_t paragraph_index);
  virtual void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                             bool force_visible) = 0;

 protected:
  // Where the new run goes when its characters are the last `length` of the story's buffer.
  static InsertedRunPlace PlaceAtBufferEnd(const SimplePieceTable& piece_table,
                                           const SimpleParagraph& paragraph, int32_t run_index,
                                           int32_t length, bool force_visible);
  // The step every insertion ends with: the undo item `Item` for the run at `place` (`args`
  // follow the place in its constructor) goes into the story's history and runs. The history
  // owns the item that is answered.
  template <typename Item, typename... Args>
  static Item& ExecuteRunInsertion(SimplePieceTable& piece_table, const InsertedRunPlace& place,
                                   Args&&... args) {
    auto item = std::make_unique<Item>(&piece_table, place, std::forward<Args>(args)...);
    Item& added = *item;
    AddAndExecute(piece_table, std::move(item));
    return added;
  }
  static void AddAndExecute(SimplePieceTable& piece_table, std::unique_ptr<HistoryItem> item);

 private:
  int32_t text_length_ = 0;
};

class SimplePieceTableObjectInserter : public ObjectInserter {
 public:
  explicit SimplePieceTableObjectInserter(SimplePieceTable& piece_table)
      : piece_table_(&piece_table) {}
  SimplePieceTable& PieceTable() const { return *piece_table_; }
  SimpleDocumentModel& DocumentModel() const;

 private:
  SimplePieceTable* piece_table_;
};

class SimpleTextInserter : public SimplePieceTableObjectInserter {
 public:
  using SimplePieceTableObjectInserter::SimplePieceTableObjectInserter;
  // Exactly at the end of the text the same story inserted last.
  bool CanMerge(int32_t log_position) override;
  void Merge(int32_t log_position, int32_t paragraph_index) override;
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;

 protected:
  // Inserts a run of the typed characters through the undo item `Item`; typing at its end then
  // grows it.
  template <typename Item>
  void InsertTextRun(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) {
    ExecuteRunInsertion<Item>(
        PieceTable(),
        PlaceAtBufferEnd(PieceTable(), paragraph, run_index, TextLength(), force_visible),
        TextLength());
    SetLastInsertedLogPosition(log_position + TextLength());
  }

 private:
  void SetLastInsertedLogPosition(int32_t log_position);
};

class ParagraphInserter : public SimplePieceTableObjectInserter {
 public:
  using SimplePieceTableObjectInserter::SimplePieceTableObjectInserter;
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;
};

template <typename Item>
class MarkRunInserter : public SimplePieceTableObjectInserter {
 public:
  using SimplePieceTableObjectInserter::SimplePieceTableObjectInserter;
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;
};

using SeparatorTextRunInserter = MarkRunInserter<SeparatorRunInsertedHistoryItem>;

}  // namespace qw
