// The inserters of the full story: each places one new run at a log position as an undoable
// change. Typing grows the run it inserted last; a page number, a note reference, a symbol, an
// anchor or a section mark is always a run of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "model/core/custom_document_model.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/section_inserter.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/run_history_items.h"

namespace qw {

class DocumentModel;
class PieceTable;

// Runs `action` inside the model's update; the update ends also when it raises.
template <typename Action>
decltype(auto) InModelUpdate(CustomDocumentModel& model, Action&& action);

class TextInserter : public SimpleTextInserter {
 public:
  using SimpleTextInserter::SimpleTextInserter;
  // Not after a page number or a note reference: typed text starts a run of its own there.
  bool CanMerge(int32_t log_position) override;
};

// Each symbol is a run of its own.
class FieldSymbolResultInserter final : public TextInserter {
 public:
  using TextInserter::TextInserter;
  bool CanMerge(int32_t) override { return false; }
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;
};

class PieceTableObjectInserter : public ObjectInserter {
 public:
  explicit PieceTableObjectInserter(qw::PieceTable& piece_table) : piece_table_(&piece_table) {}
  qw::PieceTable& PieceTable() const { return *piece_table_; }
  qw::DocumentModel& DocumentModel() const;

 private:
  qw::PieceTable* piece_table_;  // not owned
};

class LayoutDependentTextInserter : public PieceTableObjectInserter {
 public:
  using PieceTableObjectInserter::PieceTableObjectInserter;
  // Owned: a new one frees the one it replaces.
  qw::FieldResultFormatting* FieldResultFormatting() const {
    return field_result_formatting_.get();
  }
  void SetFieldResultFormatting(std::unique_ptr<qw::FieldResultFormatting> value) {
    field_result_formatting_ = std::move(value);
  }
  bool CanMerge(int32_t) override { return false; }
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;
  void InsertRun(SimpleParagraph& paragraph, int32_t run_index, int32_t start_index, int32_t length,
                 bool force_visible);

 protected:
  virtual std::unique_ptr<LayoutDependentTextRunInsertedHistoryItem> CreateHistoryItem(
      const InsertedRunPlace& place, int32_t length);
  virtual void InitializeHistoryItem(LayoutDependentTextRunInsertedHistoryItem& item);

 private:
  std::unique_ptr<qw::FieldResultFormatting> field_result_formatting_;
};

class FootNoteRunInserterBase : public LayoutDependentTextInserter {
 public:
  using LayoutDependentTextInserter::LayoutDependentTextInserter;
  int32_t NoteIndex() const { return note_index_; }
  void SetNoteIndex(int32_t value) { note_index_ = value; }

 protected:
  void InitializeHistoryItem(LayoutDependentTextRunInsertedHistoryItem& item) override;

 private:
  int32_t note_index_ = -1;
};

// Inserts a reference of one kind (FootNoteRun or EndNoteRun).
template <typename NoteRun>
class NoteRunInserter final : public FootNoteRunInserterBase {
 public:
  using FootNoteRunInserterBase::FootNoteRunInserterBase;

 protected:
  std::unique_ptr<LayoutDependentTextRunInsertedHistoryItem> CreateHistoryItem(
      const InsertedRunPlace& place, int32_t length) override {
    return std::make_unique<NoteRunInsertedHistoryItem<NoteRun>>(&PieceTable(), place, length);
  }
};

using FootNoteRunInserter = NoteRunInserter<FootNoteRun>;
using EndNoteRunInserter = NoteRunInserter<EndNoteRun>;

class FloatingObjectAnchorInserter final : public PieceTableObjectInserter {
 public:
  explicit FloatingObjectAnchorInserter(qw::PieceTable& piece_table)
      : PieceTableObjectInserter(piece_table) {
    SetTextLength(1);
  }
  bool CanMerge(int32_t) override { return false; }
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;
  // Records the new run and its index as the story's last inserted anchor.
  void InsertAnchorRun(SimpleParagraph& paragraph, int32_t run_index, int32_t start_index,
                       bool force_visible);
};

std::unique_ptr<FootNoteRunInserter> CreateFootNoteRunInserter(PieceTable& piece_table);
std::unique_ptr<EndNoteRunInserter> CreateEndNoteRunInserter(PieceTable& piece_table);
std::unique_ptr<FloatingObjectAnchorInserter> CreateFloatingObjectAnchorInserter(
    PieceTable& piece_table);
std::unique_ptr<FieldSymbolResultInserter> CreateFieldSymbolResultInserter(PieceTable& piece_table);
std::unique_ptr<SectionInserter> CreateSectionInserter(PieceTable& piece_table);

// Story operations. The Core forms work inside an update the caller holds; each appends the run's
// characters to the text buffer and answers the new run.
LayoutDependentTextRun* InsertLayoutDependentTextRun(PieceTable& piece_table,
                                                     int32_t paragraph_index, int32_t log_position,
                                                     const FieldResultFormatting& formatting);
FootNoteRunBase* InsertFootNoteRunCore(PieceTable& piece_table, int32_t paragraph_index,
                                       int32_t log_position,
                                       const FieldResultFormatting& formatting, int32_t note_index,
                                       FootNoteRunInserterBase& inserter);
// A note index other than -1 must name an existing note of the kind ("noteIndex" error before
// anything changes); inside a note story the reference gets -1 whatever it is given.
FootNoteRunBase* InsertFootNoteRun(PieceTable& piece_table, int32_t paragraph_index,
                                   int32_t log_position, int32_t note_index);
FootNoteRunBase* InsertEndNoteRun(PieceTable& piece_table, int32_t paragraph_index,
                                  int32_t log_position, int32_t note_index);
int32_t InsertInsertFieldSymbolResultCore(PieceTable& piece_table, int32_t paragraph_index,
                                          int32_t log_position, char16_t symbol,
                                          bool force_visible);
// Copies every run and paragraph of `source` into the copy manager's target story, from its
// start; the target's last paragraph mark stays its own.
void CopyStoryContent(const PieceTable& source, SimpleDocumentModelCopyManager& manager);
// A whole story (a text box's, a note's) into the empty story `target`, whose last paragraph
// mark stays its own. The copy library installs its full copy, tables, fields and bookmarks
// included, with SetStoryCopier at start-up; until then runs and paragraphs are copied.
using StoryCopier =
    std::function<void(PieceTable& source, PieceTable& target, FormattingCopyOptions options)>;
void SetStoryCopier(StoryCopier copier);
void CopyStory(PieceTable& source, PieceTable& target, FormattingCopyOptions options);

template <typename Action>
decltype(auto) InModelUpdate(CustomDocumentModel& model, Action&& action) {
  struct Bracket {
    CustomDocumentModel& model;
    bool ended = false;
    ~Bracket() {
      if (!ended) model.EndUpdate();
    }
  };
  model.BeginUpdate();
  Bracket bracket{model};
  if constexpr (std::is_void_v<decltype(action())>) {
    action();
    bracket.ended = true;
    model.EndUpdate();
  } else {
    auto result = action();
    bracket.ended = true;
    model.EndUpdate();
    return result;
  }
}

}  // namespace qw
