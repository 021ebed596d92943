// The driver's object and structure steps: pictures, anchors, text boxes, notes, sections with
// their headers and footers, tables and their structure, deletions over structures, and copy and
// paste.
#include <algorithm>
#include <functional>
#include <limits>

#include "base/exception.h"
#include "base/utf.h"
#include "model/copy/document_model_copy_command.h"
#include "model/copy/insert_converted_content.h"
#include "model/document/document_stories.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_commands.h"
#include "model/document/run_inserters.h"
#include "model/document/safe_document_model_editor.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/editing/copy_fields_operation.h"
#include "model/story/inline_custom_object_run.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_commands.h"
#include "model/tables/table_merge_commands.h"
#include "random_editing_impl.h"

namespace qw::random_editing {

using StepKind = RandomEditingDriver::Impl::StepKind;

namespace {

// An object from outside the document; the story cannot place such objects yet.
class SmallObject final : public IInlineCustomObject {
 public:
  // The size is fixed whatever the document, so the object itself adds nothing random to a step.
  Size GetOriginalSize(const SimpleDocumentModel&) const override { return {10, 10}; }
};

}  // namespace

// Works on the main story only and predicts no text: `expected_text_` is not set here, unlike in
// the steps that leave the characters alone.
StepKind RandomEditingDriver::Impl::InsertPicture() {
  const int32_t position = AnyPosition();
  last_step_ = "picture at " + Number(position);
  InsertInlinePicture(Story(), position, *image_);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::ScalePicture() {
  // The index is drawn over every run, not just over pictures, so the step often meets a run of
  // another kind. The cast then gives null and the step ends before a scale is drawn.
  const int32_t index = Pick(Story().Runs().Count());
  auto* picture = dynamic_cast<InlinePictureRun*>(Story().Run(index));
  if (!picture) {
    last_step_ = "nothing: run " + Number(index) + " is no picture";
    return StepKind::Edit;
  }
  // Pick(8) gives 0 to 7, so the scale runs from 25 to 200 in steps of 25; a pick of 3 gives 100.
  const float scale = static_cast<float>(25 * (1 + Pick(8)));
  // Scaling touches no characters, so the text taken before the edit is also the text expected
  // after it.
  expected_text_ = Text();
  last_step_ = "scale picture " + Number(index) + " to " + Number(static_cast<int64_t>(scale));
  // Both axes are set inside one edit, so a single undo takes back the two changes together. A
  // scale of 100 leaves the picture at 100 by 50; as the scale is never zero, the two axes always
  // differ.
  return EditInOneStep([picture, scale] {
    picture->SetScaleX(scale);
    picture->SetScaleY(scale / 2);
  });
}

// Refused with "Not implemented" as long as custom objects cannot be placed: the story and the
// history stay as they were.
StepKind RandomEditingDriver::Impl::InsertCustomObject() {
  const int32_t position = AnyPosition();
  expected_text_ = Text();
  last_step_ = "custom object at " + Number(position) + ", refused";
  SmallObject object;
  try {
    // The command is built and run inside the try, so an Exception from either counts as the
    // refusal. The handler looks at the type alone, not at the message.
    PieceTableInsertInlineCustomObjectAtLogPositionCommand(Story(), position, object, 100, 100,
                                                           false)
        .Execute();
  } catch (const Exception&) {
    return StepKind::Edit;
  }
  // Reached only when the command returned normally. It stands outside the try, so the handler
  // above cannot swallow it and the failure leaves the step.
  throw Exception(u"a custom object was placed");
}

StepKind RandomEditingDriver::Impl::ReplaceWithPicture() {
  const int32_t position = AnyPosition();
  // The length stops short of the story's final mark and is at most 6. With the mark at 13 and a
  // position of 10 it is 0 to 3; at the mark itself it is 0, which replaces nothing.
  const int32_t length = Pick(std::min(Story().DocumentEndLogPosition() - position, 6) + 1);
  last_step_ = "replace " + Number(length) + " at " + Number(position) + " with a picture";
  // `last_step_` is set before this test, so a step that is given up here still has its name, and
  // Unchanged tells the checks that no edit was made.
  if (HoldsFieldMark(position, length)) return StepKind::Unchanged;
  Story().ReplaceTextWithPicture(position, length, *image_);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::InsertAnchor() {
  const int32_t position = AnyPosition();
  last_step_ = "anchor at " + Number(position);
  InsertFloatingObjectAnchor(Story(), position);
  return StepKind::Edit;
}

// Gives one anchored object a z-order, at times a far one, or renumbers them all.
StepKind RandomEditingDriver::Impl::ArrangeAnchors() {
  // Any run may come up. One that is no anchor leads to the renumbering below, so a z-order is set
  // only when the pick hits an anchor and the one-in-three draw then fails. That draw is not made
  // at all when the cast gives null.
  const int32_t index = Pick(Story().Runs().Count());
  auto* anchor = dynamic_cast<FloatingObjectAnchorRun*>(Story().Run(index));
  expected_text_ = Text();
  if (!anchor || Below(3) == 0) {
    last_step_ = "normalize z-orders";
    return EditInOneStep([this] { model_.Stories().NormalizeZOrder(); });
  }
  // The values cover a negative one, zero and the largest int32_t, above which no further z-order
  // fits. The Pick(5) below must match the number of entries: a value added here without raising
  // it would never be chosen.
  static constexpr int32_t kZOrders[] = {-5, 0, 3, 7, std::numeric_limits<int32_t>::max()};
  const int32_t z_order = kZOrders[Pick(5)];
  last_step_ = "z-order " + Number(z_order) + " for run " + Number(index);
  return EditInOneStep(
      [anchor, z_order] { anchor->FloatingObjectProperties().SetZOrder(z_order); });
}

StepKind RandomEditingDriver::Impl::InsertSection() {
  const int32_t position = AnyPosition();
  if (Below(3) == 0) {
    // The safe editor takes the paragraph as well as the position, so the index is looked up from
    // that same position to keep the two in agreement.
    const int32_t paragraph = Story().FindParagraphIndex(position);
    last_step_ = "section at " + Number(position) + " in paragraph " + Number(paragraph) +
                 " through the safe editor";
    model_.SafeEditor().InsertSectionCore(paragraph, position);
    return StepKind::Edit;
  }
  last_step_ = "section at " + Number(position);
  // A section ends outside every table: a break inside a cell is refused.
  if (Story().GetTableCell(Story().FindParagraph(position)->Index()))
    return Refused([&] { Story().InsertSectionParagraph(position); });
  // Reached only when the paragraph at the position lies in no table cell.
  Story().InsertSectionParagraph(position);
  return StepKind::Edit;
}

// Also the fallback of DeleteOverStructure and EditTableStructure when the story has no table to
// work on, which gives later steps one to find.
StepKind RandomEditingDriver::Impl::InsertTable() {
  const int32_t position = AnyPosition();
  const int32_t rows = 1 + Pick(3);
  const int32_t cells = 1 + Pick(3);
  last_step_ = "table " + Number(rows) + "x" + Number(cells) + " at " + Number(position);
  // The qualifier is needed: inside the class, plain InsertTable names this member, which takes no
  // arguments and hides the free function.
  qw::InsertTable(Story(), position, rows, cells);
  return StepKind::Edit;
}

// Gives a half-open range in log positions and never comes back empty-handed; the optional only
// matches the type of the other range pickers, so that DeleteOverStructure can choose among them.
std::optional<std::pair<int32_t, int32_t>> RandomEditingDriver::Impl::AnySectionRange() {
  const SectionCollection& sections = model_.Sections();
  const Section& section = *sections.GetItem(Pick(sections.Count()));
  const int32_t first = Story().Paragraphs()[section.FirstParagraphIndex()]->LogPosition();
  const int32_t end = Story().Paragraphs()[section.LastParagraphIndex()]->EndLogPosition() + 1;
  // Each end may move out by one position. A section over positions 10 to 19 gives a start of 9 or
  // 10 and an end of 20 or 21. For the first section the start can be -1 and for the last the end
  // can pass the story, so the caller must clamp.
  return std::pair{first - Pick(2), end + Pick(2)};
}

std::optional<std::pair<int32_t, int32_t>> RandomEditingDriver::Impl::AnyTableRange() {
  // The order matters: TablesOf is asked only once FindStoryTables has found something for this
  // story.
  if (!FindStoryTables(Story()) || TablesOf(Story()).Count() == 0) return std::nullopt;
  const TableCollection& tables = TablesOf(Story());
  Table& table = *tables.GetTable(Pick(tables.Count()));
  if (table.Rows().Count() == 0) return std::nullopt;
  const int32_t first_row = Pick(table.Rows().Count());
  // The last row is drawn from the first row onward, so the rows never come in reverse. With 3
  // rows and a first row of 1, Pick(2) gives a last row of 1 or 2.
  const int32_t last_row = first_row + Pick(table.Rows().Count() - first_row);
  const TableRow& top = *table.Rows().GetItem(first_row);
  const TableRow& bottom = *table.Rows().GetItem(last_row);
  const auto start_of = [this](int32_t paragraph) {
    return Story().Paragraphs()[paragraph]->LogPosition();
  };
  // One past the paragraph's last position, so that the ranges built from it are half-open like
  // those of AnySectionRange.
  const auto end_of = [this](int32_t paragraph) {
    return Story().Paragraphs()[paragraph]->EndLogPosition() + 1;
  };
  const int32_t table_start = start_of(table.StartParagraphIndex());
  const int32_t table_end = end_of(table.EndParagraphIndex());
  switch (Below(4)) {
    case 0:  // the table whole
      return std::pair{table_start, table_end};
    case 1:  // whole rows
      return std::pair{start_of(top.FirstCell()->StartParagraphIndex()),
                       end_of(bottom.LastCell()->EndParagraphIndex())};
    case 2:  // from before the table into it
      // For a table over 10 to 19 the start is 7 to 9 and the end 10 to 19. An end of 10 stops
      // right at the table and takes nothing of it. A table at the story's start gives a negative
      // start, left to the caller's clamp.
      return std::pair{table_start - 1 - Pick(3), table_start + Pick(table_end - table_start)};
    default:  // from inside the table to after it
      // For the same table the start is 10 to 19 and the end 21 to 23, so at least one position
      // after the table is asked for; the caller's clamp may cut that off at the story's end.
      return std::pair{table_start + Pick(table_end - table_start), table_end + 1 + Pick(3)};
  }
}

StepKind RandomEditingDriver::Impl::DeleteOverStructure() {
  const uint32_t what = Below(3);
  const std::optional<std::pair<int32_t, int32_t>> range = what == 0   ? AnyFieldRange()
                                                           : what == 1 ? AnySectionRange()
                                                                       : AnyTableRange();
  // Only fields and tables can be missing, as a section range is always found. The step then
  // inserts what it lacked instead of deleting.
  if (!range) return what == 0 ? InsertField() : InsertTable();
  const int32_t last = Story().DocumentEndLogPosition() + 1;
  // `last` is one past the final mark. Clamping the start below it and the end above the start
  // keeps at least one position in the range. With the final mark at 29, a range of -1 to 31
  // becomes 0 to 30, a deletion of 30 that includes the mark.
  const int32_t start = std::clamp(range->first, 0, last - 1);
  const int32_t end = std::clamp(range->second, start + 1, last);
  DeleteContentOptions options;
  // The two options are drawn apart from each other, one time in four each, so they can also be
  // set together.
  options.leave_field_if_result_is_removed = Below(4) == 0;
  options.force_remove_inner_fields = Below(4) == 0;
  last_step_ = "delete " + Number(end - start) + " at " + Number(start) + " over " +
               (what == 0   ? "a field"
                : what == 1 ? "a section"
                            : "a table") +
               (options.leave_field_if_result_is_removed ? ", leaving fields" : "") +
               (options.force_remove_inner_fields ? ", inner fields too" : "");
  Story().DeleteContent(start, end - start, options);
  return StepKind::Edit;
}

// Asks about the main story only; tables in headers, notes or text boxes do not count.
bool RandomEditingDriver::Impl::HoldsTables() const {
  return FindStoryTables(Story()) && TablesOf(Story()).Count() > 0;
}

// A text box with some text, anchored in the main story, as one step.
StepKind RandomEditingDriver::Impl::InsertTextBox() {
  const int32_t position = AnyPosition();
  const std::u16string text = AnyText();
  last_step_ = "text box \"" + Utf16ToUtf8(text) + "\" at " + Number(position);
  // The text is captured by reference, which holds because the edit runs before this method
  // returns.
  return EditInOneStep([this, position, &text] {
    FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Story(), position);
    TextBoxContentType* box = TextBoxContentType::Create(model_);
    box->PieceTable().InsertText(0, text);
    // The box gets its text first and is then wrapped in content whose ownership passes to the
    // anchor run.
    run->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*run, box));
    // The step ends with typing in the box, which typing on at its end may extend.
    this_typing_ = {&box->PieceTable(), 0, static_cast<int32_t>(text.size())};
  });
}

// A footnote or endnote with text and its reference, a reference without a note, a reference
// inside a note story (which has no note of its own), or one to a note that does not exist
// (refused).
StepKind RandomEditingDriver::Impl::InsertNote() {
  const int32_t position = AnyPosition();
  const bool end_note = Below(2) == 0;
  const uint32_t way = Below(5);
  // Position, kind, way and text are drawn up front for every way, even for those that use no
  // text.
  const std::u16string text = AnyText();
  // Looks the paragraph up in the story it is given, so it serves both the main story and a note.
  // Its return type is deduced, so the two insert functions must return the same type.
  const auto insert = [end_note](PieceTable& story, int32_t at, int32_t note_index) {
    const int32_t paragraph = story.FindParagraphIndex(at);
    if (end_note) return InsertEndNoteRun(story, paragraph, at, note_index);
    return InsertFootNoteRun(story, paragraph, at, note_index);
  };
  const char* kind = end_note ? "endnote" : "footnote";
  if (way == 0) {
    last_step_ = std::string(kind) + " reference without a note at " + Number(position);
    return EditInOneStep([&] { insert(Story(), position, -1); });
  }
  if (way == 1) {
    last_step_ = std::string(kind) + " reference to note 42 at " + Number(position);
    // The edit sits inside Refused, so the exception has to come out through EditInOneStep before
    // it is taken as the refusal.
    return Refused([&] { EditInOneStep([&] { insert(Story(), position, 42); }); });
  }
  if (way == 2) {
    std::vector<PieceTable*> notes = OtherStories();
    // OtherStories also lists headers, footers and text boxes, so these are dropped here. If no
    // note is left, the step goes on below and creates one.
    std::erase_if(notes, [](const PieceTable* story) { return !story->ContentType()->IsNote(); });
    if (!notes.empty()) {
      PieceTable& note = *notes[static_cast<size_t>(Pick(static_cast<int32_t>(notes.size())))];
      const int32_t at = AnyPositionIn(note);
      last_step_ = std::string(kind) + " reference inside a note at " + Number(at);
      return EditInOneStep([&] {
        // Index 0 is asked for, yet the run must report -1, the value for a reference without a
        // note; anything else ends the step with an exception.
        if (insert(note, at, 0)->NoteIndex() != -1)
          throw Exception(u"a reference inside a note refers to a note");
      });
    }
  }
  // Read before the note is created, so that the count is the new note's index: with two footnotes
  // there already, the next one is number 2.
  const int32_t index =
      end_note ? model_.Stories().EndNotes().Count() : model_.Stories().FootNotes().Count();
  FootNoteBase* note = end_note ? static_cast<FootNoteBase*>(model_.Stories().CreateEndNote())
                                : static_cast<FootNoteBase*>(model_.Stories().CreateFootNote());
  last_step_ = std::string(kind) + " " + Number(index) + " \"" + Utf16ToUtf8(text) + "\" at " +
               Number(position);
  return EditInOneStep([&] {
    // The note itself was created before this edit began; its text and the reference in the main
    // story go in together here.
    DocumentModel::PieceTableOf(*note).InsertText(0, text);
    insert(Story(), position, index);
  });
}

// Gives a section a header or footer of a kind, takes one away, or links one to the section
// before or unlinks it.
StepKind RandomEditingDriver::Impl::ChangeHeaderFooter() {
  const int32_t index = Pick(model_.Sections().Count());
  Section& section = *model_.Sections().GetItem(index);
  const bool header = Below(2) == 0;
  // The cast gives both branches the common base type, so one reference can stand for headers or
  // footers in the rest of the step.
  SectionHeadersFootersBase& holder =
      header ? static_cast<SectionHeadersFootersBase&>(section.Headers()) : section.Footers();
  const auto type = static_cast<RichEditHeaderFooterType>(Pick(kRichEditHeaderFooterTypeCount));
  const uint32_t way = Below(3);
  expected_text_ = Text();
  last_step_ = std::string(header ? "header" : "footer") + " kind " +
               Number(static_cast<int>(type)) + " of section " + Number(index) + " way " +
               Number(way);
  // A negative index means the section has no such header or footer, so any way then becomes an
  // addition. Removing and linking below are thus reached only where there is one.
  if (way == 0 || holder.GetObjectIndex(type) < 0) {
    const std::u16string text = AnyText();
    last_step_ += ": added with \"" + Utf16ToUtf8(text) + "\"";
    return EditInOneStep([&] {
      // Add comes first, because the story to type into is fetched from the object it puts in
      // place.
      holder.Add(type);
      PieceTable& story = DocumentModel::PieceTableOf(*holder.GetObjectCore(type));
      story.InsertText(0, text);
      this_typing_ = {&story, 0, static_cast<int32_t>(text.size())};
    });
  }
  if (way == 1) {
    last_step_ += ": removed";
    return EditInOneStep([&] { holder.Remove(type); });
  }
  if (!holder.CanLinkToPrevious(type)) {
    last_step_ += ": cannot link";
    return StepKind::Unchanged;
  }
  // Read before the edit, as both the step's name and the direction of the change depend on the
  // state found.
  const bool linked = holder.IsLinkedToPrevious(type);
  last_step_ += linked ? ": unlinked" : ": linked";
  return EditInOneStep([&] {
    if (linked)
      holder.UnlinkFromPrevious(type);
    else
      holder.LinkToPrevious(type);
  });
}

// Rows inserted above or below, columns left or right, cells merged across or down, a table split
// before a row, through the table commands, each one step.
StepKind RandomEditingDriver::Impl::EditTableStructure() {
  if (!HoldsTables()) return InsertTable();
  TableCollection& tables = TablesOf(Story());
  const int32_t table_index = Pick(tables.Count());
  Table& table = *tables.GetTable(table_index);
  const int32_t row_index = Pick(table.Rows().Count());
  TableRow& row = *table.Rows().GetItem(row_index);
  TableCell& cell = *row.GetCell(Pick(row.CellCount()));
  const uint32_t way = Below(7);
  // Rows, columns, merges and splits change the text in ways the simple model does not follow, so
  // no text is predicted.
  expected_text_.reset();
  // The name is put together before a command runs, while the row and the cell still have the
  // places they were picked at.
  last_step_ = "table " + Number(table_index) + " row " + Number(row_index) + " cell " +
               Number(cell.IndexInRow()) + " structure way " + Number(way);
  switch (way) {
    case 0:
      PieceTableInsertTableRowBelowCommand(Story(), row, false).Execute();
      break;
    case 1:
      PieceTableInsertTableRowAboveCommand(Story(), row, false).Execute();
      break;
    case 2:
      PieceTableInsertColumnToTheLeft(Story(), cell, false).Execute();
      break;
    case 3:
      PieceTableInsertColumnToTheRight(Story(), cell, false).Execute();
      break;
    case 4:
      // Merging two cells across needs a right neighbour. In a row of 3, cell 2 has none (2 + 1 >=
      // 3), so the step changes nothing.
      if (cell.IndexInRow() + 1 >= row.CellCount()) return StepKind::Unchanged;
      PieceTableMergeTableCellsHorizontallyCommand(Story(), cell, 2).Execute();
      break;
    case 5:
      // The same rule downward: a cell in the table's last row has no row below to merge with.
      if (row_index + 1 >= table.Rows().Count()) return StepKind::Unchanged;
      PieceTableMergeTableCellsVerticallyCommand(Story(), cell, 2).Execute();
      break;
    // Below(7) gives 0 to 6, so only 6 arrives here.
    default:
      PieceTableSplitTableCommand(Story(), table_index, row_index, false).Execute();
      break;
  }
  return StepKind::Edit;
}

// A range of the main story copied into a new document and pasted back at any position, as one
// step; the paste keeps the source's formatting. Half of the copies in a story with tables take
// a table's range (whole, its rows, or across one of its ends). Separators go along as they are.
StepKind RandomEditingDriver::Impl::CopyAndPaste() {
  int32_t from = AnyPosition();
  // Unlike in ReplaceWithPicture the length is at least 1 and may take in the final mark: with the
  // mark at 20 and a start of 18 it is 1 to 3.
  int32_t length = 1 + Pick(std::min(Story().DocumentEndLogPosition() - from + 1, 12));
  std::optional<std::pair<int32_t, int32_t>> table_range;
  if (HoldsTables() && Below(2) == 0) table_range = AnyTableRange();
  // AnyTableRange can still come back empty for a table without rows; the plain range drawn above
  // then stands.
  if (table_range) {
    const int32_t last = Story().DocumentEndLogPosition() + 1;
    from = std::clamp(table_range->first, 0, last - 1);
    // The end is held at least one past the start, so the length never drops below 1, as in
    // DeleteOverStructure.
    length = std::clamp(table_range->second, from + 1, last) - from;
  }
  // Drawn independently of the source, so the paste may land inside the copied range. The copy is
  // finished in its own document by then, so the paste does not alter what is being read.
  const int32_t to = AnyPosition();
  last_step_ = "copy " + Number(length) + " at " + Number(from) + " to " + Number(to) +
               (table_range ? " over a table" : "");
  const auto copy_and_paste = [&] {
    auto clipboard = DocumentModel::Create();
    DocumentModelCopyOptions options(from, length);
    DocumentModelCopyCommand copy(Story(), *clipboard, options);
    // Set before Execute, here and on the paste, so that both commands run with field updates
    // suppressed.
    copy.SetSuppressFieldsUpdate(true);
    copy.Execute();
    PieceTableInsertContentConvertedToDocumentModelCommand paste(
        Story(), *clipboard, to, RichEditInsertOptions::KeepSourceFormatting, false);
    paste.SetSuppressFieldsUpdate(true);
    paste.Execute();
  };
  return EditInOneStep(copy_and_paste);
}

}  // namespace qw::random_editing
