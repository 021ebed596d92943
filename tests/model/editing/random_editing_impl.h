// The random editing driver's inside, shared by the files of its operations (random_editing_*_ops
// .cpp), its snapshot and checks (random_editing_snapshot.cpp) and its step loop
// (random_editing_driver.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/followed_intervals.h"
#include "model/document/piece_table.h"
#include "model/formatting/range_permission_properties.h"
#include "model/images/office_image.h"
#include "model/story/selection.h"
#include "random_editing_driver.h"

namespace qw {
class Table;
}

namespace qw::random_editing {

// What undo and redo must give back: every story with its structure, formatting and intervals,
// the sections with their headers and footers, lists, styles, notes, text boxes, fields,
// bookmarks, permissions, tables and the document's protection. `Modified` is checked apart, as
// it depends on where the save point is rather than on the content.
struct Snapshot {
  std::u16string structure;
  std::u16string formatting;
  std::u16string intervals;
  std::string pictures;
  std::u16string header_footer;
  std::u16string marks;
  std::string fields;
  std::u16string bookmarks;
  std::u16string permissions;
  std::string tables;
  std::string lists;
  std::string styles;
  std::u16string notes;
  std::u16string text_boxes;
  std::string protection;
  // Which fields show their codes: a view state, which alone does not modify the document.
  std::string field_views;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Equal but for the fields shown as codes or as results.
bool SameContent(const Snapshot& a, const Snapshot& b);

std::string Describe(const Snapshot& s);
std::string Number(int64_t value);

class RandomEditingDriver::Impl {
 public:
  enum class StepKind { Edit, Undo, Redo, SavePoint, Unchanged, HistoryCleared };
  using Edit = std::function<void()>;

  explicit Impl(ChoiceSource& choices);
  std::string Step();
  const std::string& LastStep() const { return last_step_; }
  std::string DescribeState() const { return Describe(Take()); }

  // --- choices (random_editing_driver.cpp) ---
  PieceTable& Story() const { return *model_.MainPieceTable(); }
  qw::Selection& TheSelection() const { return static_cast<qw::Selection&>(model_.Selection()); }
  int32_t HistoryPosition() const { return model_.History().CurrentIndex() + 1; }
  uint32_t Below(uint32_t bound) { return choices_.Below(bound); }
  int32_t Pick(int32_t count) { return static_cast<int32_t>(Below(static_cast<uint32_t>(count))); }
  // A log position where text may go: from the story's start up to its final mark.
  int32_t AnyPosition() { return AnyPositionIn(Story()); }
  int32_t AnyPositionIn(const PieceTable& story) {
    return Pick(story.DocumentEndLogPosition() + 1);
  }
  // A length from `position`, mostly short, sometimes to the story's end and past its final mark.
  int32_t AnyLength(int32_t position);
  std::u16string AnyText();
  // The whole story one character per log position: runs as they hold their text, marks as
  // their characters.
  std::u16string Text() const;
  // The stories besides the main one that the document shows: every header and footer a section
  // refers to, the notes the main story refers to and the text boxes of its anchors.
  std::vector<PieceTable*> OtherStories() const;
  // The main story or, one time in three, another story.
  PieceTable& AnyStory();
  std::string StoryName(const PieceTable& story) const;

  // Chooses a step, names it in last_step_ and does it.
  StepKind ChooseAndRun();

  // --- text (random_editing_text_ops.cpp) ---
  StepKind Type();
  StepKind Enter();
  StepKind Delete();
  StepKind DeleteBack();
  StepKind Replace();
  StepKind ReplaceWithLines();
  StepKind InsertLines();
  StepKind InsertParagraphs();
  StepKind InsertSeparator();
  StepKind SplitRun();
  StepKind JoinRuns();
  // A plain text run taken out whole by the unsafe editor, as the deletions do it.
  StepKind DeleteRunUnsafely();
  StepKind ChangeCase();
  StepKind MoveSelection();
  StepKind ToggleHistory();
  // Typing and deleting in a header, footer, note or text box.
  StepKind TypeInOtherStory();
  StepKind DeleteInOtherStory();
  // Deletions cannot take a field's marks apart from the field yet: a range that holds a mark
  // is left alone (the step is named, and changes nothing).
  bool HoldsFieldMark(int32_t position, int32_t length) const;
  // The text once a range holding no field mark is deleted, `inserted` having gone in right after
  // it first: exactly a field's visible result takes the whole field (unless something was
  // inserted); the part a field hides stays.
  std::u16string TextAfterDeleting(int32_t position, int32_t length,
                                   std::u16string_view inserted = {}) const;

  // --- formatting and styles (random_editing_format_ops.cpp) ---
  StepKind FormatRuns();
  StepKind FormatRange();
  StepKind FormatParagraph();
  StepKind FormatSection();
  StepKind FormatSectionsInRange();
  StepKind StyleRuns();
  StepKind StyleParagraph();
  StepKind ColourText();
  // Any character property of runs, any paragraph property of paragraphs, in any story.
  StepKind SetCharacterProperty();
  StepKind SetParagraphProperty();
  // Styles: a new one, one changed (a property, its parent, its name) or one deleted.
  StepKind CreateStyle();
  StepKind ChangeStyle();
  StepKind DeleteStyle();

  // --- objects, sections and tables (random_editing_object_ops.cpp) ---
  StepKind InsertPicture();
  StepKind ScalePicture();
  StepKind InsertCustomObject();
  StepKind ReplaceWithPicture();
  StepKind InsertAnchor();
  StepKind ArrangeAnchors();
  StepKind InsertTextBox();
  StepKind InsertNote();
  // A section break at any position, at times through the safe editor at a paragraph.
  StepKind InsertSection();
  // Headers and footers of every kind for any section: added, removed, linked and unlinked.
  StepKind ChangeHeaderFooter();
  // A table of up to three rows of up to three cells at any position, nested in a cell there.
  StepKind InsertTable();
  // Rows and columns inserted, cells merged and split, tables split, through the table commands.
  StepKind EditTableStructure();
  // Deletions over the structures of the story, with the fields rules and without: a field
  // whole or cut, a section whole, a table whole, some of its rows, or a range from before a
  // table into it or from inside it to after it.
  StepKind DeleteOverStructure();
  std::optional<std::pair<int32_t, int32_t>> AnySectionRange();
  std::optional<std::pair<int32_t, int32_t>> AnyTableRange();
  // Tables keep the marks of their cells and of the paragraph before them, which the text a
  // deletion leaves does not model.
  bool HoldsTables() const;
  // A range copied out of the main story and pasted back at any position.
  StepKind CopyAndPaste();

  // --- fields, bookmarks and permissions (random_editing_field_ops.cpp) ---
  StepKind InsertField();
  // A field with a code the calculator knows (SEQ, IF, DOCVARIABLE, nested), at times updated.
  StepKind InsertCodeField();
  StepKind UpdateFields();
  StepKind RemoveField();
  StepKind ToggleField();
  StepKind DeleteFieldKeepingResult();
  std::optional<std::pair<int32_t, int32_t>> AnyFieldRange();
  StepKind AddBookmark();
  StepKind DeleteBookmark();
  // Permissions of two users that meet and overlap, so that typing at their ends, merging and
  // cutting them are all reached.
  StepKind ApplyPermission();
  StepKind RemovePermission();
  RangePermissionInfo AnyPermissionInfo();
  // Protection enforced without a password or lifted: while it holds, text typed where
  // permissions meet goes to the one the user (who is not "anna") may edit.
  StepKind ToggleProtection();

  // --- numbering (random_editing_list_ops.cpp) ---
  // Paragraphs into a list at a level, their level changed, numbering restarted or removed, and
  // refused list indexes and levels that must change nothing.
  StepKind AddToList();
  StepKind RemoveFromList();
  StepKind RestartNumbering();
  StepKind CreateList();

  // --- history ---
  StepKind SavePoint();
  StepKind ClearHistory();
  StepKind Undo();
  StepKind Redo();
  // Runs an edit in one update and one undo step.
  StepKind EditInOneStep(const Edit& edit);
  // An edit that must be refused with an exception and change nothing.
  StepKind Refused(const Edit& edit);

  // --- snapshot and checks (random_editing_snapshot.cpp) ---
  Snapshot Take() const;
  std::string CheckStory() const;
  std::optional<std::string> CellRangeFault(const Table& table) const;
  std::string CheckAfter(StepKind kind, int32_t position_before, const Snapshot& before);
  std::string CheckEdit(int32_t position_before, const Snapshot& before, const Snapshot& now);
  std::string Expect(const Snapshot& expected, const Snapshot& now, const char* what) const;

 private:
  ChoiceSource& choices_;
  std::unique_ptr<qw::DocumentModel> model_holder_ = qw::DocumentModel::Create();
  qw::DocumentModel& model_ = *model_holder_;
  testing_dump::FollowedIntervals intervals_;
  std::unique_ptr<OfficeImageReference> image_;
  // states_[k] is the state at history position k (k undo steps from the start).
  std::vector<Snapshot> states_;
  // modifies_[k]: whether step k (from position k - 1 to k) modifies the document. Every step
  // does but one that only shows codes or results; a step that does that and records edits
  // whose net effect is nil (a field's result replaced by the same text) cannot be told apart
  // from the outside, so there its newest undo step's own answer is taken.
  std::vector<bool> modifies_;
  int32_t saved_position_ = 0;  // -1 once the save point can no longer be reached
  // Typing of one step: a later step may extend it only by typing on at its end in its story.
  struct Typing {
    const PieceTable* story = nullptr;
    int32_t start = -1;
    int32_t end = -1;
  };
  Typing previous_typing_;
  Typing this_typing_;
  // The plain text that the step must leave, where a simple model of the step knows it.
  std::optional<std::u16string> expected_text_;
  std::string last_step_;
};

}  // namespace qw::random_editing
