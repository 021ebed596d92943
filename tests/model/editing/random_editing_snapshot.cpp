// The driver's snapshot of the whole model and its checks: what every story holds, what undo
// and redo must give back, and the invariants that every step must leave.
#include <algorithm>
#include <exception>
#include <string>

#include "base/utf.h"
#include "model/core/history.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_dump.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/styles.h"
#include "model/marks/bookmark.h"
#include "model/marks/custom_mark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_invariants.h"
#include "random_editing_impl.h"

namespace qw::random_editing {

using StepKind = RandomEditingDriver::Impl::StepKind;
using testing_dump::DumpFormatting;
using testing_dump::DumpIntervals;
using testing_dump::DumpWithStructure;
using testing_dump::IntervalFaults;
using testing_dump::PositionFault;

// Compares two snapshots with the field views left out: it works on a copy of the first one, gives
// the copy the second one's views, and lets the full equality decide. Any other difference still
// counts. CheckEdit uses this to tell a step that only switched fields between code and result
// from one that changed the document.
bool SameContent(const Snapshot& a, const Snapshot& b) {
  Snapshot a_content = a;
  a_content.field_views = b.field_views;
  return a_content == b;
}

// Joins the parts into one UTF-8 text for the fault messages, converting those held as UTF-16.
// Expect prints two of these under each other, so the fixed order and the labels let a reader line
// the states up.
std::string Describe(const Snapshot& s) {
  return Utf16ToUtf8(s.structure) + "\n  " + Utf16ToUtf8(s.formatting) + "\n  " +
         Utf16ToUtf8(s.intervals) + "\n  pictures" + s.pictures + "\n  header / footer " +
         Utf16ToUtf8(s.header_footer) + "\n  marks " + Utf16ToUtf8(s.marks) + "\n  fields" +
         s.fields + "\n  bookmarks " + Utf16ToUtf8(s.bookmarks) + "\n  permissions " +
         Utf16ToUtf8(s.permissions) + "\n  tables" + s.tables + "\n  lists" + s.lists +
         "\n  styles" + s.styles + "\n  notes" + Utf16ToUtf8(s.notes) + "\n  text boxes" +
         Utf16ToUtf8(s.text_boxes) + "\n  protection " + s.protection + "\n  field views " +
         s.field_views;
}

namespace {

// The scales of every picture and the z-order of every anchored object of the story, in run
// order.
std::string DumpPictures(const PieceTable& story) {
  std::string out;
  // A picture and an anchor are told apart by casting the run, and runs of other kinds add
  // nothing. The entries carry no run index, so a picture that only moves past plain text leaves
  // this part as it was; the change shows in the parts that list the runs.
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const auto* picture = dynamic_cast<const InlinePictureRun*>(story.Run(i));
    if (picture)
      out += " " + std::to_string(picture->ScaleX()) + "x" + std::to_string(picture->ScaleY());
    if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(story.Run(i)))
      out += " z" + std::to_string(anchor->FloatingObjectProperties().ZOrder());
  }
  return out;
}

// Each field of the story in collection order: its marks, parent, flags and link target (what
// it shows is in DumpFieldViews).
std::string DumpFields(const PieceTable& story) {
  std::string out;
  const FieldCollection& fields = story.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const Field& field = *fields.GetItem(i);
    // The three numbers are the run indexes of the field's marks: the start of its code, the end
    // of its code and the end of its result. A field with marks at runs 3, 5 and 8 and no parent
    // begins " [3,5,8^-1", and one nested in the field at index 0 has "^0" instead.
    out += " [" + std::to_string(field.Code().Start()) + "," + std::to_string(field.Code().End()) +
           "," + std::to_string(field.Result().End()) + "^" +
           std::to_string(field.Parent() ? field.Parent()->Index() : -1) +
           (field.Locked() ? " locked" : "") + (field.DisableUpdate() ? " fixed" : "") + " " +
           Utf16ToUtf8(story.GetHyperlinkInfo(field).navigate_uri) + "]";
  }
  return out;
}

// "c" for each field of the story that shows its code, "r" for one that shows its result.
std::string DumpFieldViews(const PieceTable& story) {
  // One letter is written for each field, so the letter's place in the string is the field's
  // index: "rcr" means that only field 1 shows its code. The views are kept apart from DumpFields
  // so that SameContent can ignore them.
  std::string out;
  for (int32_t i = 0; i < story.Fields().Count(); ++i)
    out += story.Fields().GetItem(i)->IsCodeView() ? 'c' : 'r';
  return out;
}

// Each table of the story in collection order: its nesting level, style and properties, and its
// rows' properties and cells with their paragraph ranges, vertical merges and properties.
std::string DumpTables(PieceTable& story) {
  std::string out;
  // A story for which no tables are found gives an empty string, and TablesOf is called only after
  // that check.
  if (!FindStoryTables(story)) return out;
  TablesOf(story).ForEach([&out](Table& table) {
    // Properties and styles are written as indexes, not as values. Undo therefore has to give back
    // the very same index; an entry with equal values at another index counts as a difference.
    out += " T" + std::to_string(table.NestedLevel()) + "s" + std::to_string(table.StyleIndex()) +
           "p" + std::to_string(table.TableProperties().Index()) + ":";
    table.ForEachRow([&out](TableRow& row) {
      out += "[r" + std::to_string(row.Properties().Index()) + " ";
      row.ForEachCell([&out](TableCell& cell) {
        // A cell over paragraphs 2 to 3 with merge value 0, properties 5 and style 1 reads
        // "2-3v0c5s1 ".
        out += std::to_string(cell.StartParagraphIndex()) + "-" +
               std::to_string(cell.EndParagraphIndex()) + "v" +
               std::to_string(static_cast<int>(cell.VerticalMerging())) + "c" +
               std::to_string(cell.Properties().Index()) + "s" + std::to_string(cell.StyleIndex()) +
               " ";
      });
      out += "]";
    });
  });
  return out;
}

// A story's runs as they hold their text, with each paragraph's run range and position.
std::u16string DumpStory(const PieceTable& story) {
  std::u16string out;
  // The bar after each run makes the run borders part of the state: "abc" in one run gives "abc|",
  // and after a split behind the first letter it gives "a|bc|". A split or join that undo does not
  // reverse is found this way, although the text reads the same.
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    out += story.Run(i)->GetRawText(story.TextBuffer()) + u"|";
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
    const SimpleParagraph& paragraph = *story.Paragraphs()[p];
    // A paragraph that holds runs 0 to 2 and starts at position 0 reads " [0-2@0]". The runs and
    // the paragraphs are listed separately, so a wrong range shows even when the text is right.
    out += u" [" + testing_dump::Number(paragraph.FirstRunIndex()) + u"-" +
           testing_dump::Number(paragraph.LastRunIndex()) + u"@" +
           testing_dump::Number(paragraph.LogPosition()) + u"]";
  }
  return out;
}

// Each bookmark's name and ends in full, in collection order.
std::u16string DumpBookmarks(const BookmarkCollection& bookmarks) {
  std::u16string out;
  for (int32_t i = 0; i < bookmarks.Count(); ++i) {
    const Bookmark& bookmark = *bookmarks.GetItem(i);
    out += bookmark.Name() + u"[" + testing_dump::DumpPosition(bookmark.Interval().Start()) + u"," +
           testing_dump::DumpPosition(bookmark.Interval().End()) + u"] ";
  }
  return out;
}

// Each permission's user, group and ends in full, in collection order.
std::u16string DumpPermissions(const RangePermissionCollection& permissions) {
  std::u16string out;
  for (int32_t i = 0; i < permissions.Count(); ++i) {
    const RangePermission& permission = *permissions.GetItem(i);
    out += permission.UserName() + u":" + permission.Group() + u"[" +
           testing_dump::DumpPosition(permission.Interval().Start()) + u"," +
           testing_dump::DumpPosition(permission.Interval().End()) + u"] ";
  }
  return out;
}

// Only the position of each mark is written, in collection order, so a change in that order shows
// as well.
std::u16string DumpMarks(const CustomMarkCollection& marks) {
  std::u16string out;
  for (int32_t i = 0; i < marks.Count(); ++i)
    out += testing_dump::DumpPosition(marks.GetItem(i)->Position()) + u" ";
  return out;
}

// A story's formatting: each run's character properties and style, each paragraph's properties,
// style and own list and level.
std::u16string DumpStoryFormatting(const PieceTable& story) {
  std::u16string out = u" c";
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase& run = *story.Run(i);
    // As with tables, the indexes are compared and not the formatting they lead to. A run with
    // properties 3 and style 1 adds " 3/1"; a paragraph with properties 2, style 0, own list 1 and
    // level 0 adds " 2/0L1.0".
    out += u" " + testing_dump::Number(run.CharacterProperties().Index()) + u"/" +
           testing_dump::Number(run.CharacterStyleIndex());
  }
  out += u" p";
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *story.Paragraphs()[p];
    out += u" " + testing_dump::Number(paragraph.ParagraphProperties().Index()) + u"/" +
           testing_dump::Number(paragraph.ParagraphStyleIndex()) + u"L" +
           testing_dump::Number(paragraph.GetOwnNumberingListIndex()) + u"." +
           testing_dump::Number(paragraph.GetOwnListLevelIndex());
  }
  return out;
}

// Used for the stories held by headers, footers, notes and text boxes. It covers their runs,
// paragraph ranges and formatting, so an edit in one of them shows up in the snapshot of the whole
// model.
std::u16string DumpWholeStory(const PieceTable& story) {
  return DumpStory(story) + DumpStoryFormatting(story);
}

// Every section's headers and footers of each kind: the index it refers to and what it holds.
std::u16string DumpHeadersFooters(const DocumentModel& model) {
  std::u16string out;
  for (int32_t s = 0; s < model.Sections().Count(); ++s) {
    const Section& section = *model.Sections().GetItem(s);
    out += u"\n   section " + testing_dump::Number(s) + u":";
    for (int kind = 0; kind < kRichEditHeaderFooterTypeCount; ++kind) {
      const auto type = static_cast<RichEditHeaderFooterType>(kind);
      // The casts give both pointers the one base type that the braced list needs, so headers and
      // footers go through the same code. For each kind the header comes first, then the footer.
      for (const SectionHeadersFootersBase* holder :
           {static_cast<const SectionHeadersFootersBase*>(&section.Headers()),
            static_cast<const SectionHeadersFootersBase*>(&section.Footers())}) {
        const SectionHeaderFooterBase* object = holder->GetObjectCore(type);
        // The index is written even when there is no object behind it. Two sections that refer to
        // the same header show the same index and the same content, so linking and unlinking can
        // be seen apart from a change of text.
        out += u" " + testing_dump::Number(holder->GetObjectIndex(type));
        if (object) out += u"{" + DumpWholeStory(DocumentModel::PieceTableOf(*object)) + u"}";
      }
    }
  }
  return out;
}

// The lists with their start overrides, and the number each paragraph of the main story shows.
std::string DumpLists(const DocumentModel& model) {
  // Of the abstract lists only the number is recorded; the lists built on them follow in detail.
  std::string out =
      " abstract " + std::to_string(model.Numbering().AbstractNumberingLists().Count());
  const NumberingListCollection& lists = model.Numbering().NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i) {
    const NumberingList& list = *lists[i];
    out += " [" + std::to_string(list.AbstractNumberingListIndex());
    for (int32_t level = 0; level < list.Levels().Count(); ++level) {
      const AbstractListLevel& l = list.Levels()[level];
      // Only levels that override their start are listed. A list on abstract list 2 whose level 0
      // starts at 5 reads " [2 0@5]", and one without overrides reads " [2]".
      if (l.OverrideStart())
        out += " " + std::to_string(level) + "@" + std::to_string(l.NewStart());
    }
    out += "]";
  }
  const PieceTable& main = *model.MainPieceTable();
  out += " shown";
  // The shown numbers depend on the lists, the styles and the paragraphs before, so they can go
  // wrong while every stored index is right. The quotes keep an empty number visible, which leaves
  // one entry for each paragraph.
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p)
    out += " \"" + Utf16ToUtf8(main.Paragraphs()[p]->GetNumberingListText()) + "\"";
  return out;
}

// Writes each style's name, whether it is deleted, and its parent as an index in the same
// collection, with -1 for none. Deleted styles are listed with a flag and keep their place.
// Paragraph styles add their paragraph and character properties and their list and level;
// character styles add only their character properties.
std::string DumpStyles(const StyleCollectionBase& styles) {
  std::string out;
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const StyleBase& style = *styles.GetItemBase(i);
    out += " " + Utf16ToUtf8(style.StyleName()) + (style.Deleted() ? " deleted" : "") + "^" +
           std::to_string(style.Parent() ? styles.IndexOf(style.Parent()) : -1);
    if (const auto* paragraph = dynamic_cast<const ParagraphStyle*>(&style)) {
      out += " p" + std::to_string(paragraph->ParagraphProperties().Index()) + " c" +
             std::to_string(paragraph->CharacterProperties().Index()) + " L" +
             std::to_string(paragraph->GetNumberingListIndex()) + "." +
             std::to_string(paragraph->GetListLevelIndex());
    } else if (const auto* character = dynamic_cast<const CharacterStyle*>(&style)) {
      out += " c" + std::to_string(character->CharacterProperties().Index());
    }
    out += ";";
  }
  return out;
}

// The notes the main story refers to, and the text boxes of its anchors, in run order.
std::u16string DumpNotes(const PieceTable& main) {
  std::u16string out;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const auto* reference = dynamic_cast<const FootNoteRunBase*>(main.Run(i));
    if (!reference) continue;
    // The index is written for each reference, but the note is opened only when the index is not
    // negative, since a reference without a note has no story to dump. A note that two runs refer
    // to is written twice.
    out += u" " + testing_dump::Number(reference->NoteIndex());
    if (reference->NoteIndex() >= 0)
      out += u"{" + DumpWholeStory(DocumentModel::PieceTableOf(*reference->Note())) + u"}";
  }
  return out;
}

std::u16string DumpTextBoxes(const PieceTable& main) {
  std::u16string out;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(main.Run(i));
    if (!anchor) continue;
    // An anchor whose content is not a text box gives null here and adds nothing; its z-order is
    // recorded by DumpPictures.
    if (TextBoxContentType* box = anchor->Content().TextBox())
      out += u" {" + DumpWholeStory(box->PieceTable()) + u"}";
  }
  return out;
}

// Whether protection is enforced, its kind and whether a password guards it.
std::string DumpProtection(const DocumentModel& model) {
  const DocumentProtectionProperties& protection = model.Protection().ProtectionProperties();
  // The password hash itself is not written, only whether there is one.
  return std::string(protection.EnforceProtection() ? "on" : "off") + " type " +
         std::to_string(static_cast<int>(protection.ProtectionType())) +
         (protection.PasswordHash().empty() ? "" : " with a password");
}

}  // namespace

// Reads everything into strings, so a snapshot holds no pointers into the model and stays valid
// while later steps change or delete what it describes. Something missing here cannot be noticed
// by the undo and redo checks. The designated initializers have to follow the order in which
// Snapshot declares its members.
Snapshot RandomEditingDriver::Impl::Take() const {
  return {
      .structure = DumpWithStructure(model_),
      .formatting = DumpFormatting(model_) + DumpStoryFormatting(Story()),
      .intervals = DumpIntervals(intervals_.Collection()),
      .pictures = DumpPictures(Story()),
      .header_footer = DumpHeadersFooters(model_),
      .marks = DumpMarks(Story().Marks().CustomMarks()),
      .fields = DumpFields(Story()),
      .bookmarks = DumpBookmarks(Story().Marks().Bookmarks()),
      .permissions = DumpPermissions(Story().Marks().RangePermissions()),
      .tables = DumpTables(Story()),
      .lists = DumpLists(model_),
      .styles = DumpStyles(model_.CharacterStyles()) + " /" + DumpStyles(model_.ParagraphStyles()),
      .notes = DumpNotes(Story()),
      .text_boxes = DumpTextBoxes(Story()),
      .protection = DumpProtection(model_),
      .field_views = DumpFieldViews(Story())};
}

// Cells cover the story's paragraphs one after another, row by row, each at least one.
std::optional<std::string> RandomEditingDriver::Impl::CellRangeFault(const Table& table) const {
  // Here next is the paragraph at which the following cell has to start, and -1 until a cell has
  // been seen, because a table may begin at any paragraph. After cells 4-4 and 5-6 it is 7: a cell
  // that starts at 8 skips a paragraph, and one that starts at 6 overlaps.
  int32_t next = -1;
  for (int32_t r = 0; r < table.Rows().Count(); ++r) {
    const TableRow& row = *table.Rows().GetItem(r);
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      const TableCell& cell = *row.GetCell(c);
      const int32_t start = cell.StartParagraphIndex();
      const int32_t end = cell.EndParagraphIndex();
      const std::string where = " at row " + Number(r) + ", cell " + Number(c);
      // The range itself is checked before it is compared with the cell before, so next is
      // computed only from a range that lies within the story.
      if (start > end || start < 0 || end >= Story().Paragraphs().Count())
        return "cell paragraphs " + Number(start) + "-" + Number(end) + where;
      if (next >= 0 && start != next) return "a gap or overlap before the cell" + where;
      next = end + 1;
    }
  }
  // A checked cell leaves next at 1 or more, so a negative value here means that the table has no
  // rows or that its rows are empty.
  if (next < 0) return "a table without cells";
  return std::nullopt;
}

// Returns the first fault found, or an empty string when the model is consistent. Unlike
// CheckAfter, it compares with no earlier state: it looks only at whether the present model agrees
// with itself.
std::string RandomEditingDriver::Impl::CheckStory() const {
  try {
    // CheckInvariants reports by throwing, so the exception is turned into a fault text that the
    // driver can report with its seed and step. The stories come first because the checks below
    // read their runs and paragraphs. The other stories get this check only; the ones that follow
    // look at Story().
    Story().CheckInvariants();
    for (PieceTable* story : OtherStories()) story->CheckInvariants();
  } catch (const std::exception& e) {
    return std::string("the story disagrees with itself: ") + e.what();
  }
  // All three collections share a base class, so one loop can check their intervals, and the name
  // beside each one says in the message where the fault lies.
  const std::pair<const char*, const DocumentIntervalCollection*> collections[] = {
      {"intervals", &intervals_.Collection()},
      {"bookmarks", &Story().Marks().Bookmarks()},
      {"permissions", &Story().Marks().RangePermissions()}};
  for (const auto& [name, intervals] : collections) {
    if (std::u16string fault = IntervalFaults(*intervals); !fault.empty())
      return std::string(name) + ": " + Utf16ToUtf8(fault);
  }
  // The permissions stay sorted by start and then end: the searches for the permissions a range
  // meets rely on it, and an undo gives the order back only so.
  const RangePermissionCollection& permissions = Story().Marks().RangePermissions();
  // The loop starts at 1 to compare each permission with the one before, so a collection of none
  // or one passes. Only a result above zero is a fault: two permissions with equal ends may stand
  // in either order.
  for (int32_t i = 1; i < permissions.Count(); ++i) {
    if (CompareDocumentIntervals(*permissions.GetItem(i - 1), *permissions.GetItem(i)) > 0)
      return "permissions " + Number(i - 1) + " and " + Number(i) + " are out of order";
  }
  if (FindStoryTables(Story())) {
    for (int32_t i = 0; i < TablesOf(Story()).Count(); ++i) {
      const Table& table = *TablesOf(Story()).GetTable(i);
      // The table's own structure is checked first, then how its cells lie on the story's
      // paragraphs.
      if (std::optional<std::string> fault = CheckTableInvariants(table))
        return "table " + Number(i) + ": " + *fault;
      if (std::optional<std::string> fault = CellRangeFault(table))
        return "table " + Number(i) + ": " + *fault;
    }
  }
  const CustomMarkCollection& marks = Story().Marks().CustomMarks();
  for (int32_t i = 0; i < marks.Count(); ++i) {
    if (std::u16string fault = PositionFault(marks.GetItem(i)->Position()); !fault.empty())
      return "custom mark " + Number(i) + ": " + Utf16ToUtf8(fault);
  }
  // A position carries a run index besides its place in the text, so an edit that changes the runs
  // has to bring the selection along too. Each end is checked by itself; their order is not.
  const RunInfo& selected = TheSelection().Interval();
  for (const DocumentModelPosition* end : {&selected.Start(), &selected.End()}) {
    if (std::u16string fault = PositionFault(*end); !fault.empty())
      return "the selection end " + Utf16ToUtf8(testing_dump::DumpPosition(*end)) + ": " +
             Utf16ToUtf8(fault);
  }
  return "";
}

// Returns an empty string when the snapshots are equal. Otherwise the message holds both states in
// full, since a random step gives no hint of which part will differ.
std::string RandomEditingDriver::Impl::Expect(const Snapshot& expected, const Snapshot& now,
                                              const char* what) const {
  if (now == expected) return "";
  return std::string(what) + " gave\n  " + Describe(now) + "\ninstead of\n  " + Describe(expected);
}

// Compares the model after a step with what that kind of step must leave. The snapshot states_[k]
// belongs to history position k, with states_[0] the state before any step, and modifies_[k] says
// whether the step from k - 1 to k counts as a modification. An empty result means no fault. For
// an edit, CheckEdit also brings these records up to date, which the check of Modified() at the
// end relies on.
std::string RandomEditingDriver::Impl::CheckAfter(StepKind kind, int32_t position_before,
                                                  const Snapshot& before) {
  const Snapshot now = Take();
  const int32_t position = HistoryPosition();
  std::string fault;
  switch (kind) {
    case StepKind::Undo:
      // Undo at position 0 must do nothing, so the state is compared with the one just before the
      // call.
      if (position_before == 0) {
        fault = Expect(before, now, "undo with nothing to undo");
      } else if (position != position_before - 1) {
        fault = "undo went from step " + Number(position_before) + " to " + Number(position);
      } else {
        // The position has been checked by now, so it is a valid index, and the state must equal
        // the one recorded when the history first stood there.
        fault = Expect(states_[static_cast<size_t>(position)], now, "undo");
      }
      break;
    case StepKind::Redo:
      // The last recorded state is the furthest that redo can reach. With four states, for
      // positions 0 to 3, a redo at position 3 has nowhere to go and must change nothing.
      if (position_before + 1 >= static_cast<int32_t>(states_.size())) {
        fault = Expect(before, now, "redo with nothing to redo");
      } else if (position != position_before + 1) {
        fault = "redo went from step " + Number(position_before) + " to " + Number(position);
      } else {
        fault = Expect(states_[static_cast<size_t>(position)], now, "redo");
      }
      break;
    case StepKind::SavePoint:
    case StepKind::Unchanged:
      // Setting a save point belongs here too: it may change what Modified() answers, but neither
      // the history position nor the content.
      if (position != position_before) fault = "a step without an edit was recorded";
      if (fault.empty()) fault = Expect(before, now, last_step_.c_str());
      break;
    case StepKind::Edit:
      fault = CheckEdit(position_before, before, now);
      break;
    case StepKind::HistoryCleared:
      // Clearing the history takes away the steps in both directions but must leave the document
      // as it was.
      if (position != 0 || model_.History().CanRedo()) fault = "the history kept steps";
      if (fault.empty()) fault = Expect(before, now, last_step_.c_str());
      break;
  }
  if (!fault.empty()) return fault;
  // The document is modified when the save point can no longer be reached, or when a step between
  // it and the present position modifies. With the save point at 2 and the position at 5, steps 3,
  // 4 and 5 are looked at, and the same three with the two swapped. When both are equal the loop
  // does not run and the document counts as unmodified.
  bool modified = saved_position_ < 0;
  for (int32_t k = std::min(saved_position_, position) + 1;
       !modified && k <= std::max(saved_position_, position); ++k)
    modified = modifies_[static_cast<size_t>(k)];
  if (model_.Modified() != modified)
    return "Modified() is " + Number(model_.Modified()) + " at step " + Number(HistoryPosition()) +
           " with the save point at " + Number(saved_position_);
  return "";
}

// An edit is one new undo step, or typing that extends the newest step (never across a save
// point), or nothing at all.
std::string RandomEditingDriver::Impl::CheckEdit(int32_t position_before, const Snapshot& before,
                                                 const Snapshot& now) {
  const int32_t position = HistoryPosition();
  if (position == position_before + 1) {
    // A new step discards whatever could be redone. With six states and the history undone to
    // position 3, an edit leads to position 4: the resize keeps states 0 to 3 and the new one
    // becomes state 4. The same is done to modifies_ below, so that both stay indexed by position.
    states_.resize(static_cast<size_t>(position));
    states_.push_back(now);
    // A step that only switches field views modifies the document only if its history item says
    // so. Every other recorded step counts as modifying, even one that leaves the snapshot
    // unchanged.
    const bool views_only = SameContent(before, now) && before.field_views != now.field_views;
    const HistoryItem& step = *model_.History().Item(model_.History().CurrentIndex());
    modifies_.resize(static_cast<size_t>(position));
    modifies_.push_back(!views_only || step.ChangeModified());
    // A save point at or past the new position belonged to the discarded steps. If it was at 5 and
    // an edit after undoing to 3 makes a new step 4, no undo or redo leads back to it, so it
    // becomes -1 and the document stays modified until it is saved again. A save point at 3 is
    // kept.
    if (saved_position_ >= position) saved_position_ = -1;
    if (model_.History().CanRedo()) return "a new step left something to redo";
    return "";
  }
  // Whatever an edit does inside, the user must be able to undo it in one go, so a jump of two or
  // more steps is a fault, and so is a move backwards.
  if (position != position_before)
    return "one edit made " + Number(position - position_before) + " undo steps";
  // No step and no change is allowed: a random edit may find nothing to do.
  if (now == before) return "";
  // Without a new step, a change is accepted only as typing that goes on in the same story exactly
  // where the typing before it ended. After two characters typed at 4, the end is 6 and only
  // typing at 6 qualifies. A step that records no typing leaves the story null and fails the test.
  const bool types_on = this_typing_.story && this_typing_.story == previous_typing_.story &&
                        this_typing_.start == previous_typing_.end;
  // At position 0 there is no step that the typing could have joined.
  if (!types_on || position == 0) return "an edit changed the document without history";
  // If typing joined the saved step, the position would still equal the save point, and the
  // document would count as unmodified although it holds unsaved text.
  if (saved_position_ == position) return "typing extended the step of the save point";
  // The steps that could be redone were recorded on top of this state, so changing it would leave
  // them without the content they start from.
  if (model_.History().CanRedo()) return "typing extended a step with something to redo";
  // The extended step keeps its position but now ends in the new state, which replaces the
  // recorded one. A later undo still goes back to the state before the whole typing, and redo must
  // bring all of it back at once.
  states_[static_cast<size_t>(position)] = now;
  modifies_[static_cast<size_t>(position)] = true;
  return "";
}

}  // namespace qw::random_editing
