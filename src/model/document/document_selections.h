// Where the document is being edited: the active story, for a header or footer its section, and
// the selection over the story. The model installs and listens to the selection; this object
// decides which one it is: a normal selection over the active story, or the fixed empty one over
// the main story.
//
// A new or cleared document edits the main story without a section. One object per document
// model, made with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qw {

class CustomPieceTable;
class CustomTableCell;
class DocumentModel;
class Paragraph;
class ParagraphBase;
class Section;
class Selection;
class SimpleSelection;

class DocumentSelections final {
 public:
  // Puts a selection in place on the model and listens to it.
  using SelectionInstaller = std::function<void(std::unique_ptr<SimpleSelection>)>;

  DocumentSelections(DocumentModel& document_model, SelectionInstaller install_selection);
  DocumentSelections(const DocumentSelections&) = delete;
  DocumentSelections& operator=(const DocumentSelections&) = delete;
  ~DocumentSelections();

  // The story being edited; null while the document's objects are freed.
  CustomPieceTable* ActivePieceTable() const { return active_piece_table_; }
  // Without a story, the main story; a header or footer alone means the section it belongs to.
  void SetActivePieceTable(CustomPieceTable* piece_table);
  // The story being edited and, for a header or footer, its section. The main story comes
  // without a section ("section" error) and a header or footer with the section it belongs to
  // ("pieceTable" error); nothing changes on an error. This form runs in one update and relays
  // out the main story; the core form only switches and makes a new selection over the story.
  void SetActivePieceTable(CustomPieceTable* piece_table, qw::Section* section);
  void SetActivePieceTableCore(CustomPieceTable* piece_table, qw::Section* section);
  // Back to the main story without a section, as after a clear; the selection stays.
  void ResetToMainPieceTable();
  // The stories are about to be freed.
  void ForgetActivePieceTable() { active_piece_table_ = nullptr; }

  // Absent, and -1, unless a header or footer is being edited.
  qw::Section* ActiveSection() const;
  int32_t ActiveSectionIndex() const { return active_section_index_; }
  // In a header or footer its section; else the section holding the selection's end, if any.
  qw::Section* ActiveSectionBySelectionEnd() const;

  // A selection over the active story.
  std::unique_ptr<qw::Selection> CreateNormal() const;
  // The selection as this tier makes it, which follows the stories' structure; null while the
  // lower tier's own selection is in place.
  qw::Selection* Full() const;
  void SwitchToNormal();
  void SwitchToEmpty();

  // The selected text the visible-text filter shows; empty for a caret.
  std::u16string SelectedText() const;
  // False when the selection shows anything but text runs.
  bool IsTextSelectedOnly() const;
  // A caret (one item, nothing selected) in the paragraph, its mark included.
  bool IsCursorInParagraph(const Paragraph& paragraph) const;

  // An empty selection resting in the paragraph that closes a table cell right after a nested
  // table: once empty, that paragraph is laid out apart while the caret is in it.
  bool ShouldFormatSpecialEmptyParagraph() const;
  // The paragraph closes `cell` right after a table nested in it.
  static bool ClosesCellAfterInnerTable(const ParagraphBase& paragraph,
                                        const CustomTableCell* cell);
  // That paragraph as its boxes lay it out: with at most its mark.
  static bool IsSpecialEmptyParagraphAfterInnerTable(const ParagraphBase& paragraph,
                                                     const CustomTableCell* cell);
  // At the end of an update that moved the selection: lays the paragraph that closes a cell after
  // a nested table out again when the caret enters it, and when it leaves.
  void FormatSpecialEmptyParagraph();

 private:
  void ApplySpecialParagraphReformat(int32_t run_index);
  // The first run of the paragraph the caret rests in when it closes a cell right after a nested
  // table, else -1.
  int32_t CaretParagraphAfterInnerTableRunIndex() const;

  DocumentModel& document_model_;
  SelectionInstaller install_selection_;
  CustomPieceTable* active_piece_table_ = nullptr;  // not owned
  int32_t active_section_index_ = -1;
  bool is_last_selection_in_empty_special_paragraph_ = false;
  int32_t special_empty_paragraph_run_index_ = -1;
};

}  // namespace qw
