#include "random_editing_driver.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/followed_intervals.h"
#include "model/document/model_dump.h"
#include "model/document/section_headers_footers.h"
#include "model/document/text_manipulator_helper.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/editing/run_character_style_modifiers.h"
#include "model/editing/run_inserters.h"
#include "model/formatting/styles.h"
#include "model/marks/custom_mark.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/inline_custom_object_run.h"
#include "model/story/inline_picture_run.h"
#include "model/story/office_image.h"
#include "model/story/selection.h"
#include "model/story/text_run_case_history_items.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_invariants.h"
#include "platform/images/picture.h"

namespace qw::random_editing {

uint32_t ByteChoices::Below(uint32_t bound) {
  uint32_t value = 0;
  for (int i = 0; i < 2 && next_ < bytes_.size(); ++i) value = value << 8 | bytes_[next_++];
  return value % bound;
}

namespace {

using testing_dump::DumpFormatting;
using testing_dump::DumpIntervals;
using testing_dump::DumpWithStructure;
using testing_dump::IntervalFaults;
using testing_dump::PositionFault;

// What undo and redo must give back: the story with its structure and sections, the formatting
// of runs, paragraphs and sections, and the intervals. `Modified` is checked apart, as it
// depends on where the save point is rather than on the content.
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
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

std::string Describe(const Snapshot& s) {
  return Utf16ToUtf8(s.structure) + "\n  " + Utf16ToUtf8(s.formatting) + "\n  " +
         Utf16ToUtf8(s.intervals) + "\n  pictures" + s.pictures + "\n  header / footer " +
         Utf16ToUtf8(s.header_footer) + "\n  marks " + Utf16ToUtf8(s.marks) + "\n  fields" +
         s.fields + "\n  bookmarks " + Utf16ToUtf8(s.bookmarks) + "\n  permissions " +
         Utf16ToUtf8(s.permissions) + "\n  tables" + s.tables;
}

std::string Number(int64_t value) { return std::to_string(value); }

// The scales of every picture and the z-order of every anchored object of the story, in run
// order.
std::string DumpPictures(const PieceTable& story) {
  std::string out;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const auto* picture = dynamic_cast<const InlinePictureRun*>(story.Run(i));
    if (picture)
      out += " " + std::to_string(picture->ScaleX()) + "x" + std::to_string(picture->ScaleY());
    if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(story.Run(i)))
      out += " z" + std::to_string(anchor->FloatingObjectProperties().ZOrder());
  }
  return out;
}

// Each field of the story in collection order: its marks, parent, flags and link target.
std::string DumpFields(const PieceTable& story) {
  std::string out;
  const FieldCollection& fields = story.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const Field& field = *fields.GetItem(i);
    out += " [" + std::to_string(field.Code().Start()) + "," + std::to_string(field.Code().End()) +
           "," + std::to_string(field.Result().End()) + "^" +
           std::to_string(field.Parent() ? field.Parent()->Index() : -1) +
           (field.IsCodeView() ? " code" : "") + (field.Locked() ? " locked" : "") +
           (field.DisableUpdate() ? " fixed" : "") + " " +
           Utf16ToUtf8(story.GetHyperlinkInfo(field).NavigateUri()) + "]";
  }
  return out;
}

// Each table of the story in collection order: its nesting level and its rows' cell paragraph
// ranges with their vertical merges.
std::string DumpTables(PieceTable& story) {
  std::string out;
  if (!FindStoryTables(story)) return out;
  TablesOf(story).ForEach([&out](Table& table) {
    out += " T" + std::to_string(table.NestedLevel()) + ":";
    table.ForEachRow([&out](TableRow& row) {
      out += "[";
      row.ForEachCell([&out](TableCell& cell) {
        out += std::to_string(cell.StartParagraphIndex()) + "-" +
               std::to_string(cell.EndParagraphIndex()) + "v" +
               std::to_string(static_cast<int>(cell.VerticalMerging())) + " ";
      });
      out += "]";
    });
  });
  return out;
}

// An object from outside the document; the story cannot place such objects yet.
class SmallObject final : public IInlineCustomObject {
 public:
  Size GetOriginalSize(const SimpleDocumentModel&) const override { return {10, 10}; }
};

// A story's runs as they hold their text, with each paragraph's run range and position.
std::u16string DumpStory(const PieceTable& story) {
  std::u16string out;
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    out += story.Run(i)->GetRawText(story.TextBuffer()) + u"|";
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
    const SimpleParagraph& paragraph = *story.Paragraphs()[p];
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

std::u16string DumpMarks(const CustomMarkCollection& marks) {
  std::u16string out;
  for (int32_t i = 0; i < marks.Count(); ++i)
    out += testing_dump::DumpPosition(marks.GetItem(i)->Position()) + u" ";
  return out;
}

// Sets the top margin of every section it is given.
class TopMarginModifier final : public SectionPropertyModifierBase {
 public:
  explicit TopMarginModifier(int32_t value) : value_(value) {}
  void ModifySection(CustomSection& section, int32_t) override {
    static_cast<Section&>(section).Margins().SetTop(value_);
  }

 private:
  int32_t value_;
};

// Bolds or unbolds the runs it is given.
class BoldModifier final : public RunPropertyModifierBase {
 public:
  explicit BoldModifier(bool value) : value_(value) {}
  void ModifyTextRun(RunBase& run, int32_t) override {
    AsTextRun(run).CharacterProperties().SetFontBold(value_);
  }

 private:
  bool value_;
};

// Sets the left indent of the paragraphs it is given.
class LeftIndentModifier final : public ParagraphPropertyModifierBase {
 public:
  explicit LeftIndentModifier(int32_t value) : value_(value) {}
  void ModifyParagraph(Paragraph& paragraph, int32_t) override {
    paragraph.ParagraphProperties().SetLeftIndent(value_);
  }

 private:
  int32_t value_;
};

std::vector<uint8_t> SmallPng() {
  Bitmap bitmap = Bitmap::Create(2, 2, PixelFormat::Rgb24);
  bitmap.Row(0)[0] = 200;
  return EncodePng(bitmap);
}

}  // namespace

class RandomEditingDriver::Impl {
 public:
  explicit Impl(ChoiceSource& choices);
  std::string Step();
  const std::string& LastStep() const { return last_step_; }
  std::string DescribeState() const { return Describe(Take()); }

 private:
  enum class StepKind { Edit, Undo, Redo, SavePoint, Unchanged, HistoryCleared };
  using Edit = std::function<void()>;

  PieceTable& Story() const { return *model_.MainPieceTable(); }
  qw::Selection& TheSelection() const { return static_cast<qw::Selection&>(model_.Selection()); }
  int32_t HistoryPosition() const { return model_.History().CurrentIndex() + 1; }
  uint32_t Below(uint32_t bound) { return choices_.Below(bound); }
  int32_t Pick(int32_t count) { return static_cast<int32_t>(Below(static_cast<uint32_t>(count))); }
  // A log position where text may go: from the story's start up to its final mark.
  int32_t AnyPosition() { return Pick(Story().DocumentEndLogPosition() + 1); }
  // A length from `position`, mostly short, sometimes to the story's end and past its final mark.
  int32_t AnyLength(int32_t position);
  std::u16string AnyText();
  // The whole story one character per log position: runs as they hold their text, marks as
  // their characters.
  std::u16string Text() const;

  // Chooses a step, names it in last_step_ and does it.
  StepKind ChooseAndRun();
  StepKind Type();
  StepKind Enter();
  StepKind Delete();
  StepKind DeleteBack();
  StepKind Replace();
  StepKind FormatRuns();
  StepKind FormatRange();
  StepKind FormatParagraph();
  StepKind FormatSection();
  StepKind FormatSectionsInRange();
  StepKind StyleRuns();
  StepKind StyleParagraph();
  StepKind TypeInHeaderOrFooter();
  StepKind DeleteInHeaderOrFooter();
  StepKind ToggleHistory();
  StepKind ChangeCase();
  StepKind ColourText();
  StepKind InsertPicture();
  StepKind ScalePicture();
  StepKind InsertCustomObject();
  StepKind InsertSeparator();
  StepKind InsertParagraphs();
  StepKind ReplaceWithLines();
  StepKind ReplaceWithPicture();
  StepKind InsertSection();
  StepKind SplitRun();
  StepKind JoinRuns();
  StepKind InsertLines();
  StepKind MoveSelection();
  StepKind InsertField();
  StepKind RemoveField();
  StepKind ToggleField();
  StepKind DeleteFieldKeepingResult();
  StepKind AddBookmark();
  StepKind DeleteBookmark();
  // Permissions of two users that meet and overlap, so that typing at their ends, merging and
  // cutting them are all reached.
  StepKind ApplyPermission();
  StepKind RemovePermission();
  RangePermissionInfo AnyPermissionInfo();
  StepKind InsertAnchor();
  StepKind ArrangeAnchors();
  StepKind InsertNoteReference();
  // A table of up to three rows of up to three cells at any position, nested in a cell there.
  StepKind InsertTable();
  // Deletions over the structures of the story, with the fields rules and without: a field
  // whole or cut, a section whole, a table whole, some of its rows, or a range from before a
  // table into it or from inside it to after it.
  StepKind DeleteOverStructure();
  // The log range of a field, a section or some rows of a table, widened at random; empty when
  // the story holds none.
  std::optional<std::pair<int32_t, int32_t>> AnyFieldRange();
  std::optional<std::pair<int32_t, int32_t>> AnySectionRange();
  std::optional<std::pair<int32_t, int32_t>> AnyTableRange();
  // Deletions cannot take a field's marks apart from the field yet: a range that holds a mark
  // is left alone (the step is named, and changes nothing).
  bool HoldsFieldMark(int32_t position, int32_t length) const;
  // The text once a range holding no field mark is deleted, `inserted` having gone in right after
  // it first: exactly a field's visible result takes the whole field (unless something was
  // inserted); the part a field hides stays.
  std::u16string TextAfterDeleting(int32_t position, int32_t length,
                                   std::u16string_view inserted = {}) const;
  // Tables keep the marks of their cells and of the paragraph before them, which the text a
  // deletion leaves does not model.
  bool HoldsTables() const { return FindStoryTables(Story()) && TablesOf(Story()).Count() > 0; }
  StepKind SavePoint();
  StepKind ClearHistory();
  StepKind Undo();
  StepKind Redo();
  // Runs an edit in one update and one undo step.
  StepKind EditInOneStep(const Edit& edit);

  Snapshot Take() const;
  std::string CheckStory() const;
  std::optional<std::string> CellRangeFault(const Table& table) const;
  std::string CheckAfter(StepKind kind, int32_t position_before, const Snapshot& before);
  std::string CheckEdit(int32_t position_before, const Snapshot& before, const Snapshot& now);
  std::string Expect(const Snapshot& expected, const Snapshot& now, const char* what) const;

  ChoiceSource& choices_;
  std::unique_ptr<qw::DocumentModel> model_holder_ = qw::DocumentModel::Create();
  qw::DocumentModel& model_ = *model_holder_;
  testing_dump::FollowedIntervals intervals_;
  std::unique_ptr<OfficeImageReference> image_;
  // The first section's header and footer, owned by the model.
  std::array<PieceTable*, 2> header_footer_ = {};
  // states_[k] is the state at history position k (k undo steps from the start).
  std::vector<Snapshot> states_;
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

RandomEditingDriver::Impl::Impl(ChoiceSource& choices)
    : choices_(choices), intervals_(*model_.MainPieceTable()) {
  SetDocumentPlainText(model_, u"abc\r\ndefg\r\nhi", DocumentModelChangeType::LoadNewDocument);
  image_ = model_.CreateImage(SmallPng());
  for (int i = 0; i < 6; ++i) {
    const int32_t start = AnyPosition();
    intervals_.Add(start, start + Pick(Story().DocumentEndLogPosition() - start + 1));
  }
  for (int i = 0; i < 4; ++i) {
    Story().CustomMarks().Add(std::make_unique<CustomMark>(
        DocumentModelPosition::FromLogPosition(&Story(), AnyPosition()), std::any(i)));
  }
  for (int i = 0; i < 2; ++i) AddBookmark();
  model_.CharacterStyles().Add(std::make_unique<CharacterStyle>(&model_, nullptr, u"Strong"));
  model_.ParagraphStyles().Add(std::make_unique<ParagraphStyle>(&model_, nullptr, u"Heading"));
  Section& first_section = *model_.Sections().GetItem(0);
  first_section.Headers().Add(RichEditHeaderFooterType::Odd);
  first_section.Footers().Add(RichEditHeaderFooterType::Odd);
  header_footer_ = {&qw::DocumentModel::PieceTableOf(
                        *first_section.Headers().GetObject(RichEditHeaderFooterType::Odd)),
                    &qw::DocumentModel::PieceTableOf(
                        *first_section.Footers().GetObject(RichEditHeaderFooterType::Odd))};
  header_footer_[0]->InsertText(0, u"head");
  header_footer_[1]->InsertText(0, u"foot");
  model_.History().Clear();
  model_.SetModified(false);
  states_.push_back(Take());
}

std::u16string RandomEditingDriver::Impl::TextAfterDeleting(int32_t position, int32_t length,
                                                            std::u16string_view inserted) const {
  std::u16string text = Text().insert(static_cast<size_t>(position + length), inserted);
  if (length <= 0) return text;
  const bool keep_fields = !inserted.empty();
  const PieceTable& story = Story();
  const RunInfo range = story.FindRunInfo(position, length);
  const Field* field = story.FindFieldByRunIndex(range.Start().RunIndex());
  if (!keep_fields && field && field == story.FindFieldByRunIndex(range.End().RunIndex()) &&
      !field->IsCodeView() && field->Result().End() > field->Result().Start() &&
      position == story.GetRunLogPosition(field->Result().Start()) &&
      position + length == story.GetRunLogPosition(field->Result().End())) {
    const int32_t first = story.GetRunLogPosition(field->FirstRunIndex());
    const int32_t end = story.GetRunLogPosition(field->LastRunIndex()) + 1;
    return text.erase(static_cast<size_t>(first), static_cast<size_t>(end - first));
  }
  // A run is hidden when its field shows the other part, or when its field lies in the part its
  // own parent hides.
  const auto hidden = [&story](int32_t run_index) {
    const Field* f = story.FindFieldByRunIndex(run_index);
    if (!f) return false;
    if (const Field* parent = f->Parent())
      if (parent->IsCodeView() ? parent->Result().Contains(*f) : parent->Code().Contains(*f))
        return true;
    return f->IsCodeView() ? f->Result().Contains(run_index) : f->Code().Contains(run_index);
  };
  for (int32_t p = position + length - 1; p >= position; --p) {
    const RunInfo at = story.FindRunInfo(p, 1);
    if (!hidden(at.Start().RunIndex())) text.erase(static_cast<size_t>(p), 1);
  }
  return text;
}

std::u16string RandomEditingDriver::Impl::Text() const {
  std::u16string text;
  for (int32_t i = 0; i < Story().Runs().Count(); ++i)
    text += Story().Run(i)->GetRawText(Story().TextBuffer());
  return text;
}

int32_t RandomEditingDriver::Impl::AnyLength(int32_t position) {
  const int32_t to_end = Story().DocumentEndLogPosition() - position + 1;
  if (Below(8) == 0) return to_end;
  return 1 + Pick(std::min(to_end, 8));
}

std::u16string RandomEditingDriver::Impl::AnyText() {
  // Letters with and without case, a digit, a space, and a letter outside the basic plane.
  static constexpr std::array<std::u16string_view, 9> kLetters = {
      u"a", u"b", u"X", u"Y", u" ", u"1", u"\u00E9", u"\u00DF", u"\U00010428"};
  std::u16string text;
  for (int32_t n = 1 + Pick(3); n > 0; --n)
    text += kLetters[Below(static_cast<uint32_t>(kLetters.size()))];
  return text;
}

std::string RandomEditingDriver::Impl::Step() {
  const int32_t position_before = HistoryPosition();
  const Snapshot before = Take();
  previous_typing_ = this_typing_;
  this_typing_ = {};
  expected_text_.reset();
  StepKind kind;
  try {
    kind = ChooseAndRun();
  } catch (const std::exception& e) {
    return "the step threw: " + std::string(e.what());
  }
  if (std::string fault = CheckStory(); !fault.empty())
    return fault + "\nbefore the step\n  " + Describe(before) + "\nafter it\n  " + Describe(Take());
  if (expected_text_ && Text() != *expected_text_)
    return "the text is \"" + Utf16ToUtf8(Text()) + "\" instead of \"" +
           Utf16ToUtf8(*expected_text_) + "\"";
  std::string fault = CheckAfter(kind, position_before, before);
  // A step that changed nothing leaves the typing before it open to go on, also one that left
  // the story alone on purpose (a deletion the driver skips).
  const bool may_be_empty = kind == StepKind::Edit || kind == StepKind::Undo ||
                            kind == StepKind::Redo || kind == StepKind::Unchanged;
  if (may_be_empty && HistoryPosition() == position_before && Take() == before)
    this_typing_ = previous_typing_;
  return fault;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ChooseAndRun() {
  struct Weighted {
    uint32_t weight;
    StepKind (Impl::*run)();
  };
  static constexpr std::array<Weighted, 46> kSteps = {{
      {14, &Impl::Type},
      {5, &Impl::Enter},
      {8, &Impl::Delete},
      {3, &Impl::DeleteBack},
      {4, &Impl::Replace},
      {5, &Impl::FormatRuns},
      {4, &Impl::FormatRange},
      {3, &Impl::FormatParagraph},
      {3, &Impl::FormatSection},
      {2, &Impl::FormatSectionsInRange},
      {4, &Impl::StyleRuns},
      {3, &Impl::StyleParagraph},
      {4, &Impl::TypeInHeaderOrFooter},
      {2, &Impl::DeleteInHeaderOrFooter},
      {2, &Impl::ToggleHistory},
      {3, &Impl::ChangeCase},
      {1, &Impl::ColourText},
      {2, &Impl::InsertPicture},
      {2, &Impl::ScalePicture},
      {1, &Impl::InsertCustomObject},
      {1, &Impl::InsertSeparator},
      {1, &Impl::InsertParagraphs},
      {2, &Impl::ReplaceWithLines},
      {1, &Impl::ReplaceWithPicture},
      {3, &Impl::InsertSection},
      {2, &Impl::SplitRun},
      {2, &Impl::JoinRuns},
      {2, &Impl::InsertLines},
      {4, &Impl::MoveSelection},
      {4, &Impl::InsertField},
      {1, &Impl::RemoveField},
      {2, &Impl::ToggleField},
      {1, &Impl::DeleteFieldKeepingResult},
      {2, &Impl::AddBookmark},
      {1, &Impl::DeleteBookmark},
      {2, &Impl::ApplyPermission},
      {1, &Impl::RemovePermission},
      {1, &Impl::InsertAnchor},
      {1, &Impl::ArrangeAnchors},
      {1, &Impl::InsertNoteReference},
      {2, &Impl::InsertTable},
      {4, &Impl::DeleteOverStructure},
      {3, &Impl::SavePoint},
      {1, &Impl::ClearHistory},
      {14, &Impl::Undo},
      {8, &Impl::Redo},
  }};
  uint32_t total = 0;
  for (const Weighted& w : kSteps) total += w.weight;
  uint32_t choice = Below(total);
  for (const Weighted& w : kSteps) {
    if (choice < w.weight) return (this->*w.run)();
    choice -= w.weight;
  }
  return Undo();
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::Type() {
  const bool go_on = previous_typing_.story == &Story() &&
                     previous_typing_.end <= Story().DocumentEndLogPosition() && Below(3) != 0;
  const int32_t position = go_on ? previous_typing_.end : AnyPosition();
  const std::u16string text = AnyText();
  last_step_ = "type \"" + Utf16ToUtf8(text) + "\" at " + Number(position);
  expected_text_ = Text().insert(static_cast<size_t>(position), text);
  Story().InsertText(position, text);
  this_typing_ = {&Story(), position, position + static_cast<int32_t>(text.size())};
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::Enter() {
  const int32_t position = AnyPosition();
  last_step_ = "paragraph at " + Number(position);
  Story().InsertParagraph(position);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::Delete() {
  const int32_t position = AnyPosition();
  const int32_t length = AnyLength(position);
  last_step_ = "delete " + Number(length) + " at " + Number(position);
  if (HoldsFieldMark(position, length)) return StepKind::Unchanged;
  // The story's final mark always stays; short of it, the range goes as the fields allow.
  if (position + length <= Story().DocumentEndLogPosition() && !HoldsTables())
    expected_text_ = TextAfterDeleting(position, length);
  Story().DeleteContent(position, length);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::DeleteBack() {
  const int32_t position = AnyPosition();
  const int32_t length = AnyLength(position);
  last_step_ = "backspace " + Number(length) + " at " + Number(position);
  if (HoldsFieldMark(position, length)) return StepKind::Unchanged;
  Story().DeleteBackContent(position, length, false);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::Replace() {
  const int32_t position = AnyPosition();
  const int32_t length = Pick(std::min(Story().DocumentEndLogPosition() - position, 6) + 1);
  const std::u16string text = AnyText();
  last_step_ = "replace " + Number(length) + " at " + Number(position) + " with \"" +
               Utf16ToUtf8(text) + "\"";
  if (HoldsFieldMark(position, length)) return StepKind::Unchanged;
  // The new text goes in after the range before the range goes, so a field whose result is
  // replaced keeps its marks.
  if (!HoldsTables()) expected_text_ = TextAfterDeleting(position, length, text);
  std::u16string typed = Text();
  typed.insert(static_cast<size_t>(position + length), text);
  Story().ReplaceText(position, length, text);
  // Replacing nothing is typing, and may extend the typing before it; so is a replacement whose
  // range the tables kept whole (the new text goes in after the range).
  if (length == 0 || Text() == typed) {
    const int32_t end = position + length + static_cast<int32_t>(text.size());
    this_typing_ = {&Story(), end - static_cast<int32_t>(text.size()), end};
  }
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::FormatRuns() {
  const int32_t first = Pick(Story().Runs().Count());
  const int32_t last = std::min(first + Pick(3), Story().Runs().Count() - 1);
  const uint32_t what = Below(4);
  expected_text_ = Text();
  last_step_ = "format runs " + Number(first) + "-" + Number(last) + " way " + Number(what);
  return EditInOneStep([this, first, last, what] {
    for (int32_t i = first; i <= last; ++i) {
      CharacterProperties& properties = Story().Run(i)->CharacterProperties();
      switch (what) {
        case 0:
          properties.SetFontBold(!properties.FontBold());
          break;
        case 1:
          properties.SetFontItalic(!properties.FontItalic());
          break;
        case 2:
          properties.SetDoubleFontSize(properties.DoubleFontSize() == 24 ? 30 : 24);
          break;
        default:
          properties.SetAllCaps(!properties.AllCaps());
          break;
      }
    }
  });
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::FormatParagraph() {
  const int32_t index = Pick(Story().Paragraphs().Count());
  const int32_t value = Pick(4);
  expected_text_ = Text();
  last_step_ = "format paragraph " + Number(index) + " with " + Number(value);
  return EditInOneStep([this, index, value] {
    ParagraphProperties& properties = Story().Paragraphs()[index]->ParagraphProperties();
    properties.SetLeftIndent(value * 360);
    properties.SetAlignment(static_cast<ParagraphAlignment>(value));
  });
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::FormatSection() {
  const int32_t index = Pick(model_.Sections().Count());
  const int32_t value = 1 + Pick(3);
  expected_text_ = Text();
  last_step_ = "format section " + Number(index) + " with " + Number(value);
  return EditInOneStep([this, index, value] {
    Section& section = *model_.Sections().GetItem(index);
    section.Margins().SetLeft(value * 720);
    section.Columns().SetColumnCount(value);
    section.Page().SetLandscape(value == 2);
  });
}

// Formatting through the range walks: runs cut at the range's edges and joined again, a
// character style given to runs or to whole paragraphs, a paragraph value to every paragraph.
RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::FormatRange() {
  const int32_t position = Pick(Story().DocumentEndLogPosition() + 1);
  const int32_t length = 1 + Pick(std::min(Story().DocumentEndLogPosition() - position + 1, 12));
  const uint32_t way = Below(4);
  const int32_t style = Pick(model_.CharacterStyles().Count());
  const bool on = Below(2) == 0;
  expected_text_ = Text();
  last_step_ = "range formatting way " + Number(way) + " over " + Number(length) + " at " +
               Number(position) + " style " + Number(style) + (on ? " on" : " off");
  return EditInOneStep([this, position, length, way, style, on] {
    switch (way) {
      case 0: {
        BoldModifier bold(on);
        Story().ApplyCharacterFormatting(position, length, bold);
        break;
      }
      case 1:
        Story().ApplyCharacterStyle(position, length, style, on);
        break;
      case 2:
        Story().ApplyParagraphStyle(position, length, style);
        break;
      default: {
        LeftIndentModifier indent(on ? 720 : 0);
        Story().ApplyParagraphFormatting(position, length, indent);
        break;
      }
    }
  });
}

// A section command over a range of the main text, or given inside the header (which formats
// the header's own section).
RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::FormatSectionsInRange() {
  const int32_t position = AnyPosition();
  const int32_t length = AnyLength(position);
  const int32_t value = 360 * (1 + Pick(3));
  const bool from_header = Below(2) == 0;
  expected_text_ = Text();
  last_step_ = "top margin " + Number(value) + " over " + Number(length) + " at " +
               Number(position) + (from_header ? " from the header" : "");
  return EditInOneStep([this, position, length, value, from_header] {
    TopMarginModifier modifier(value);
    PieceTable& story = from_header ? *header_footer_[0] : Story();
    story.ApplySectionFormatting(position, length, modifier);
  });
}

// Gives runs another character style: directly, through the modifier that keeps the old
// style's look, or through the one that drops the run's own formatting.
RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::StyleRuns() {
  const int32_t position = Pick(Story().DocumentEndLogPosition() + 1);
  const int32_t length = 1 + Pick(std::min(Story().DocumentEndLogPosition() - position + 1, 6));
  const int32_t style = Pick(model_.CharacterStyles().Count());
  const uint32_t way = Below(3);
  expected_text_ = Text();
  last_step_ = "character style " + Number(style) + " over " + Number(length) + " at " +
               Number(position) + " way " + Number(way);
  return EditInOneStep([this, position, length, style, way] {
    const RunInfo runs = Story().FindRunInfo(position, length);
    if (way == 0) {
      for (int32_t i = runs.Start().RunIndex(); i <= runs.End().RunIndex(); ++i)
        Story().Run(i)->SetCharacterStyleIndex(style);
      return;
    }
    std::unique_ptr<RunCharacterStyleModifier> modifier =
        way == 1 ? RunCharacterStyleModifier::CreateRunCharacterStyleKeepOldStyleProperties(
                       style, false, CharacterFormattingOptions())
                 : std::make_unique<RunCharacterStyleModifier>(style, true);
    Story().ModifyRunsInParagraphs(runs, *modifier);
  });
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::StyleParagraph() {
  const int32_t index = Pick(Story().Paragraphs().Count());
  const int32_t style = Pick(model_.ParagraphStyles().Count());
  expected_text_ = Text();
  last_step_ = "paragraph style " + Number(style) + " on paragraph " + Number(index);
  return EditInOneStep(
      [this, index, style] { Story().Paragraphs()[index]->SetParagraphStyleIndex(style); });
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::TypeInHeaderOrFooter() {
  const uint32_t which = Below(2);
  PieceTable& story = *header_footer_[which];
  const bool go_on = previous_typing_.story == &story &&
                     previous_typing_.end <= story.DocumentEndLogPosition() && Below(3) != 0;
  const int32_t position = go_on ? previous_typing_.end : Pick(story.DocumentEndLogPosition() + 1);
  const std::u16string text = AnyText();
  const bool with_paragraph = Below(4) == 0;
  expected_text_ = Text();
  last_step_ = "type \"" + Utf16ToUtf8(text) + "\" in the " + (which == 0 ? "header" : "footer") +
               " at " + Number(position) + (with_paragraph ? " with a paragraph" : "");
  if (with_paragraph) {
    story.InsertPlainText(position, text + u"\r\n");
    return StepKind::Edit;
  }
  story.InsertText(position, text);
  this_typing_ = {&story, position, position + static_cast<int32_t>(text.size())};
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::DeleteInHeaderOrFooter() {
  const uint32_t which = Below(2);
  PieceTable& story = *header_footer_[which];
  const int32_t position = Pick(story.DocumentEndLogPosition() + 1);
  const int32_t length = 1 + Pick(story.DocumentEndLogPosition() - position + 1);
  expected_text_ = Text();
  last_step_ = "delete " + Number(length) + " in the " + (which == 0 ? "header" : "footer") +
               " at " + Number(position);
  story.DeleteContent(position, length);
  return StepKind::Edit;
}

// Nothing is recorded while the history is off, and nothing changes: the steps before stay.
RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ToggleHistory() {
  expected_text_ = Text();
  last_step_ = "history off and on";
  model_.History().DisableHistory();
  model_.History().EnableHistory();
  this_typing_ = previous_typing_;
  return StepKind::Unchanged;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ChangeCase() {
  const int32_t first = Pick(Story().Runs().Count());
  const int32_t last = std::min(first + Pick(3), Story().Runs().Count() - 1);
  const uint32_t way = Below(3);
  last_step_ = "change case of runs " + Number(first) + "-" + Number(last) + " way " + Number(way);
  return EditInOneStep([this, first, last, way] {
    for (int32_t i = first; i <= last; ++i) {
      if (!dynamic_cast<TextRun*>(Story().Run(i))) continue;
      std::unique_ptr<HistoryItem> item;
      if (way == 0) item = std::make_unique<TextRunMakeUpperCaseHistoryItem>(&Story(), i);
      if (way == 1) item = std::make_unique<TextRunMakeLowerCaseHistoryItem>(&Story(), i);
      if (way == 2) item = std::make_unique<TextRunToggleCaseHistoryItem>(&Story(), i);
      model_.AddHistoryItem(std::move(item))->Execute();
    }
  });
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ColourText() {
  static constexpr std::array<uint32_t, 3> kColours = {0xFFFF0000u, 0xFF00FF00u, 0xFF000000u};
  const uint32_t colour = kColours[Below(static_cast<uint32_t>(kColours.size()))];
  expected_text_ = Text();
  last_step_ = "colour every run " + Number(colour);
  TextManipulatorHelper::SetTextForeColor(Story(), colour);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertPicture() {
  const int32_t position = AnyPosition();
  last_step_ = "picture at " + Number(position);
  InsertInlinePicture(Story(), position, *image_);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ScalePicture() {
  const int32_t index = Pick(Story().Runs().Count());
  auto* picture = dynamic_cast<InlinePictureRun*>(Story().Run(index));
  if (!picture) {
    last_step_ = "nothing: run " + Number(index) + " is no picture";
    return StepKind::Edit;
  }
  const float scale = static_cast<float>(25 * (1 + Pick(8)));
  expected_text_ = Text();
  last_step_ = "scale picture " + Number(index) + " to " + Number(static_cast<int64_t>(scale));
  return EditInOneStep([picture, scale] {
    picture->SetScaleX(scale);
    picture->SetScaleY(scale / 2);
  });
}

// Refused with "Not implemented" as long as custom objects cannot be placed: the story and the
// history stay as they were.
RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertCustomObject() {
  const int32_t position = AnyPosition();
  expected_text_ = Text();
  last_step_ = "custom object at " + Number(position) + ", refused";
  SmallObject object;
  try {
    PieceTableInsertInlineCustomObjectAtLogPositionCommand(Story(), position, object, 100, 100,
                                                           false)
        .Execute();
  } catch (const Exception&) {
    return StepKind::Edit;
  }
  throw Exception(u"a custom object was placed");
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertSeparator() {
  const int32_t position = AnyPosition();
  last_step_ = "separator at " + Number(position);
  Story().InsertSeparator(position);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertAnchor() {
  const int32_t position = AnyPosition();
  last_step_ = "anchor at " + Number(position);
  InsertFloatingObjectAnchor(Story(), position);
  return StepKind::Edit;
}

// Gives one anchored object a z-order, at times a far one, or renumbers them all.
RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ArrangeAnchors() {
  const int32_t index = Pick(Story().Runs().Count());
  auto* anchor = dynamic_cast<FloatingObjectAnchorRun*>(Story().Run(index));
  expected_text_ = Text();
  if (!anchor || Below(3) == 0) {
    last_step_ = "normalize z-orders";
    return EditInOneStep([this] { model_.NormalizeZOrder(); });
  }
  static constexpr int32_t kZOrders[] = {-5, 0, 3, 7, std::numeric_limits<int32_t>::max()};
  const int32_t z_order = kZOrders[Pick(5)];
  last_step_ = "z-order " + Number(z_order) + " for run " + Number(index);
  return EditInOneStep(
      [anchor, z_order] { anchor->FloatingObjectProperties().SetZOrder(z_order); });
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertNoteReference() {
  const int32_t position = AnyPosition();
  last_step_ = "note reference at " + Number(position);
  return EditInOneStep([this, position] {
    InsertFootNoteRun(Story(), Story().FindParagraphIndex(position), position, -1);
  });
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertParagraphs() {
  const int32_t position = AnyPosition();
  const int32_t count = 1 + Pick(3);
  last_step_ = Number(count) + " paragraphs at " + Number(position);
  Story().InsertParagraphs(position, count);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ReplaceWithLines() {
  const int32_t position = AnyPosition();
  const int32_t length = Pick(std::min(Story().DocumentEndLogPosition() - position, 6) + 1);
  const std::u16string text = AnyText() + u"\r\n" + AnyText();
  last_step_ = "replace " + Number(length) + " at " + Number(position) + " with lines \"" +
               Utf16ToUtf8(text) + "\"";
  if (HoldsFieldMark(position, length)) return StepKind::Unchanged;
  Story().ReplaceTextWithMultilineText(position, length, text);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ReplaceWithPicture() {
  const int32_t position = AnyPosition();
  const int32_t length = Pick(std::min(Story().DocumentEndLogPosition() - position, 6) + 1);
  last_step_ = "replace " + Number(length) + " at " + Number(position) + " with a picture";
  if (HoldsFieldMark(position, length)) return StepKind::Unchanged;
  Story().ReplaceTextWithPicture(position, length, *image_);
  return StepKind::Edit;
}

bool RandomEditingDriver::Impl::HoldsFieldMark(int32_t position, int32_t length) const {
  if (Story().Fields().Count() == 0 || length <= 0) return false;
  const RunInfo runs = Story().FindRunInfo(position, length);
  for (int32_t i = runs.Start().RunIndex(); i <= runs.End().RunIndex(); ++i) {
    const TextRunBase* run = Story().Run(i);
    if (dynamic_cast<const FieldCodeStartRun*>(run) || dynamic_cast<const FieldCodeEndRun*>(run) ||
        dynamic_cast<const FieldResultEndRun*>(run))
      return true;
  }
  return false;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertField() {
  const int32_t position = AnyPosition();
  const int32_t length = Pick(std::min(Story().DocumentEndLogPosition() - position, 6) + 1);
  const uint32_t how = Below(3);
  last_step_ = "field " + Number(how) + " over " + Number(length) + " at " + Number(position);
  try {
    if (how == 0) {
      Story().CreateField(position, length);
    } else if (how == 1) {
      Story().CreateFieldWithResult(position, position + length / 2, length - length / 2);
    } else {
      HyperlinkInfo info;
      info.SetNavigateUri(u"http://example.com/" + Utf8ToUtf16(Number(position)));
      Story().CreateHyperlink(position, length, info);
    }
  } catch (const RichEditException&) {
    // The range would cut a field partly: refused before anything changed, and checked as an
    // edit that changed nothing, so typing before it may go on.
    return StepKind::Edit;
  }
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::RemoveField() {
  if (Story().Fields().Count() == 0) return Enter();
  const int32_t index = Pick(Story().Fields().Count());
  last_step_ = "remove field " + Number(index);
  Story().RemoveField(*Story().Fields().GetItem(index));
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ToggleField() {
  if (Story().Fields().Count() == 0) return InsertField();
  const int32_t index = Pick(Story().Fields().Count());
  const uint32_t what = Below(3);
  last_step_ = "toggle field " + Number(index) + " way " + Number(what);
  expected_text_ = Text();
  // Showing codes alone does not modify the document; with the update flag it does, as one step.
  return EditInOneStep([this, index, what] {
    Field& field = *Story().Fields().GetItem(index);
    field.SetDisableUpdate(!field.DisableUpdate());
    if (what == 0) Story().ToggleFieldCodes(field);
    if (what == 1) Story().ToggleFieldLocked(field);
    if (what == 2) Story().ToggleAllFieldCodes(!field.IsCodeView());
  });
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::DeleteFieldKeepingResult() {
  if (Story().Fields().Count() == 0) return InsertField();
  const int32_t index = Pick(Story().Fields().Count());
  last_step_ = "delete field " + Number(index) + " keeping its result";
  Field& field = *Story().Fields().GetItem(index);
  try {
    if (Story().IsHyperlinkField(field))
      Story().DeleteHyperlink(field);
    else
      Story().DeleteFieldWithoutResult(field);
  } catch (const RichEditException& e) {
    // A code that holds a paragraph mark cannot go without its paragraph. Checked as an edit
    // that changed nothing, so typing before it may go on.
    last_step_ += std::string(" refused: ") + e.what();
    return StepKind::Edit;
  }
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertSection() {
  const int32_t position = AnyPosition();
  last_step_ = "section at " + Number(position);
  Story().InsertSectionParagraph(position);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::SplitRun() {
  const int32_t index = Pick(Story().Runs().Count());
  TextRunBase& run = *Story().Run(index);
  if (!dynamic_cast<TextRun*>(&run) || run.Length() < 2) {
    last_step_ = "nothing: run " + Number(index) + " cannot split";
    return StepKind::Edit;
  }
  const int32_t offset = 1 + Pick(run.Length() - 1);
  expected_text_ = Text();
  last_step_ = "split run " + Number(index) + " at " + Number(offset);
  Story().SplitTextRun(run.Paragraph()->Index(), index, offset);
  return StepKind::Edit;
}

// Any two neighbouring runs: the story joins those that one run can stand for, as a split leaves
// them, and refuses the others without a change or an undo step.
RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::JoinRuns() {
  if (Story().Runs().Count() < 2) {
    last_step_ = "nothing: one run cannot join";
    return StepKind::Edit;
  }
  const int32_t index = Pick(Story().Runs().Count() - 1);
  TextRunBase& first = *Story().Run(index);
  const bool joinable = first.CanJoinWith(Story().Run(index + 1));
  expected_text_ = Text();
  last_step_ = "join runs " + Number(index) + " and " + Number(index + 1);
  if (joinable) {
    Story().JoinTextRuns(first.Paragraph()->Index(), index);
    return StepKind::Edit;
  }
  last_step_ += ", refused";
  try {
    Story().JoinTextRuns(first.Paragraph()->Index(), index);
  } catch (const Exception&) {
    return StepKind::Edit;
  }
  throw Exception(u"runs that cannot join were joined");
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertLines() {
  const int32_t position = AnyPosition();
  const std::u16string text = AnyText() + u"\r\n" + AnyText() + u"\r";
  last_step_ = "lines \"" + Utf16ToUtf8(text) + "\" at " + Number(position);
  Story().InsertPlainText(position, text);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::MoveSelection() {
  const int32_t start = AnyPosition();
  const int32_t end = AnyPosition();
  expected_text_ = Text();
  last_step_ = "select " + Number(start) + "-" + Number(end);
  TheSelection().SetStart(start);
  TheSelection().SetEnd(end);
  // A caret put back where the typing ended lets it go on.
  if (previous_typing_.story == &Story() && start == end && end == previous_typing_.end)
    this_typing_ = previous_typing_;
  return StepKind::Unchanged;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::InsertTable() {
  const int32_t position = AnyPosition();
  const int32_t rows = 1 + Pick(3);
  const int32_t cells = 1 + Pick(3);
  last_step_ = "table " + Number(rows) + "x" + Number(cells) + " at " + Number(position);
  qw::InsertTable(Story(), position, rows, cells);
  return StepKind::Edit;
}

std::optional<std::pair<int32_t, int32_t>> RandomEditingDriver::Impl::AnyFieldRange() {
  const FieldCollection& fields = Story().Fields();
  if (fields.Count() == 0) return std::nullopt;
  const Field& field = *fields.GetItem(Pick(fields.Count()));
  const int32_t first = Story().GetRunLogPosition(field.FirstRunIndex());
  const int32_t end = Story().GetRunLogPosition(field.LastRunIndex()) + 1;
  const int32_t result = Story().GetRunLogPosition(field.Result().Start());
  const int32_t result_end = Story().GetRunLogPosition(field.Result().End());
  switch (Below(4)) {
    case 0:  // the field whole, and a little around it
      return std::pair{first - Pick(2), end + Pick(2)};
    case 1:  // exactly its result
      return std::pair{result, result_end};
    case 2:  // from before it into its result
      return std::pair{first - Pick(3), result + Pick(result_end - result + 1)};
    default:  // from inside it to after it
      return std::pair{first + 1 + Pick(end - first), end + Pick(3)};
  }
}

std::optional<std::pair<int32_t, int32_t>> RandomEditingDriver::Impl::AnySectionRange() {
  const SectionCollection& sections = model_.Sections();
  const Section& section = *sections.GetItem(Pick(sections.Count()));
  const int32_t first = Story().Paragraphs()[section.FirstParagraphIndex()]->LogPosition();
  const int32_t end = Story().Paragraphs()[section.LastParagraphIndex()]->EndLogPosition() + 1;
  return std::pair{first - Pick(2), end + Pick(2)};
}

std::optional<std::pair<int32_t, int32_t>> RandomEditingDriver::Impl::AnyTableRange() {
  if (!FindStoryTables(Story()) || TablesOf(Story()).Count() == 0) return std::nullopt;
  const TableCollection& tables = TablesOf(Story());
  Table& table = *tables.GetTable(Pick(tables.Count()));
  if (table.Rows().Count() == 0) return std::nullopt;
  const int32_t first_row = Pick(table.Rows().Count());
  const int32_t last_row = first_row + Pick(table.Rows().Count() - first_row);
  const TableRow& top = *table.Rows().GetItem(first_row);
  const TableRow& bottom = *table.Rows().GetItem(last_row);
  const auto start_of = [this](int32_t paragraph) {
    return Story().Paragraphs()[paragraph]->LogPosition();
  };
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
      return std::pair{table_start - 1 - Pick(3), table_start + Pick(table_end - table_start)};
    default:  // from inside the table to after it
      return std::pair{table_start + Pick(table_end - table_start), table_end + 1 + Pick(3)};
  }
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::DeleteOverStructure() {
  const uint32_t what = Below(3);
  const std::optional<std::pair<int32_t, int32_t>> range = what == 0   ? AnyFieldRange()
                                                           : what == 1 ? AnySectionRange()
                                                                       : AnyTableRange();
  if (!range) return what == 0 ? InsertField() : InsertTable();
  const int32_t last = Story().DocumentEndLogPosition() + 1;
  const int32_t start = std::clamp(range->first, 0, last - 1);
  const int32_t end = std::clamp(range->second, start + 1, last);
  DeleteContentOptions options;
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

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::SavePoint() {
  last_step_ = "save point";
  model_.SetModified(false);
  saved_position_ = HistoryPosition();
  return StepKind::SavePoint;
}

// Forgets every step: the document stays as it is and counts as unmodified from here.
RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ClearHistory() {
  const bool smart = Below(2) == 0;
  expected_text_ = Text();
  last_step_ = smart ? "smart clear of the history" : "clear of the history";
  if (smart)
    model_.History().SmartClear();
  else
    model_.History().Clear();
  states_.assign(1, Take());
  saved_position_ = 0;
  return StepKind::HistoryCleared;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::AddBookmark() {
  const int32_t position = AnyPosition();
  const int32_t length = Pick(Story().DocumentEndLogPosition() - position + 1);
  // Few names, so that name resolution gives taken ones a suffix.
  const std::u16string name = Below(2) ? u"mark" : u"Mark";
  last_step_ =
      "bookmark " + Utf16ToUtf8(name) + " over " + Number(length) + " at " + Number(position);
  expected_text_ = Text();
  Story().CreateBookmark(position, length, name);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::DeleteBookmark() {
  const int32_t count = Story().Bookmarks().Count();
  last_step_ = "delete a bookmark of " + Number(count);
  if (count == 0) return StepKind::Unchanged;
  const int32_t index = Pick(count);
  last_step_ += ": " + Number(index);
  expected_text_ = Text();
  Story().DeleteBookmark(index);
  return StepKind::Edit;
}

RangePermissionInfo RandomEditingDriver::Impl::AnyPermissionInfo() {
  RangePermissionInfo info;
  if (Below(2)) {
    info.SetUserName(u"anna");
  } else {
    info.SetGroup(u"Everyone");
  }
  return info;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::ApplyPermission() {
  const int32_t start = AnyPosition();
  const int32_t end = start + Pick(Story().DocumentEndLogPosition() - start + 1);
  const RangePermissionInfo info = AnyPermissionInfo();
  last_step_ = "permit " + Utf16ToUtf8(info.UserName() + info.Group()) + " " + Number(start) + "-" +
               Number(end);
  expected_text_ = Text();
  Story().ApplyDocumentPermission(start, end, info);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::RemovePermission() {
  const int32_t start = AnyPosition();
  const int32_t end = start + Pick(Story().DocumentEndLogPosition() - start + 1);
  const RangePermissionInfo info = AnyPermissionInfo();
  last_step_ = "forbid " + Utf16ToUtf8(info.UserName() + info.Group()) + " " + Number(start) + "-" +
               Number(end);
  expected_text_ = Text();
  Story().RemoveDocumentPermission(start, end, info);
  return StepKind::Edit;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::Undo() {
  last_step_ = "undo";
  model_.Undo();
  return StepKind::Undo;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::Redo() {
  last_step_ = "redo";
  model_.Redo();
  return StepKind::Redo;
}

RandomEditingDriver::Impl::StepKind RandomEditingDriver::Impl::EditInOneStep(const Edit& edit) {
  DocumentModelUpdateScope update(model_);
  HistoryTransaction transaction(&model_.History());
  edit();
  return StepKind::Edit;
}

Snapshot RandomEditingDriver::Impl::Take() const {
  return {.structure = DumpWithStructure(model_),
          .formatting = DumpFormatting(model_),
          .intervals = DumpIntervals(intervals_.Collection()),
          .pictures = DumpPictures(Story()),
          .header_footer = DumpStory(*header_footer_[0]) + u" / " + DumpStory(*header_footer_[1]),
          .marks = DumpMarks(Story().CustomMarks()),
          .fields = DumpFields(Story()),
          .bookmarks = DumpBookmarks(Story().Bookmarks()),
          .permissions = DumpPermissions(Story().RangePermissions()),
          .tables = DumpTables(Story())};
}

// Cells cover the story's paragraphs one after another, row by row, each at least one.
std::optional<std::string> RandomEditingDriver::Impl::CellRangeFault(const Table& table) const {
  int32_t next = -1;
  for (int32_t r = 0; r < table.Rows().Count(); ++r) {
    const TableRow& row = *table.Rows().GetItem(r);
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      const TableCell& cell = *row.GetCell(c);
      const int32_t start = cell.StartParagraphIndex();
      const int32_t end = cell.EndParagraphIndex();
      const std::string where = " at row " + Number(r) + ", cell " + Number(c);
      if (start > end || start < 0 || end >= Story().Paragraphs().Count())
        return "cell paragraphs " + Number(start) + "-" + Number(end) + where;
      if (next >= 0 && start != next) return "a gap or overlap before the cell" + where;
      next = end + 1;
    }
  }
  if (next < 0) return "a table without cells";
  return std::nullopt;
}

std::string RandomEditingDriver::Impl::CheckStory() const {
  try {
    Story().CheckInvariants();
    header_footer_[0]->CheckInvariants();
    header_footer_[1]->CheckInvariants();
  } catch (const std::exception& e) {
    return std::string("the story disagrees with itself: ") + e.what();
  }
  const std::pair<const char*, const DocumentIntervalCollection*> collections[] = {
      {"intervals", &intervals_.Collection()},
      {"bookmarks", &Story().Bookmarks()},
      {"permissions", &Story().RangePermissions()}};
  for (const auto& [name, intervals] : collections) {
    if (std::u16string fault = IntervalFaults(*intervals); !fault.empty())
      return std::string(name) + ": " + Utf16ToUtf8(fault);
  }
  if (FindStoryTables(Story())) {
    for (int32_t i = 0; i < TablesOf(Story()).Count(); ++i) {
      const Table& table = *TablesOf(Story()).GetTable(i);
      if (std::optional<std::string> fault = CheckTableInvariants(table))
        return "table " + Number(i) + ": " + *fault;
      if (std::optional<std::string> fault = CellRangeFault(table))
        return "table " + Number(i) + ": " + *fault;
    }
  }
  const CustomMarkCollection& marks = Story().CustomMarks();
  for (int32_t i = 0; i < marks.Count(); ++i) {
    if (std::u16string fault = PositionFault(marks.GetItem(i)->Position()); !fault.empty())
      return "custom mark " + Number(i) + ": " + Utf16ToUtf8(fault);
  }
  const RunInfo& selected = TheSelection().Interval();
  for (const DocumentModelPosition* end : {&selected.Start(), &selected.End()}) {
    if (std::u16string fault = PositionFault(*end); !fault.empty())
      return "the selection end " + Utf16ToUtf8(testing_dump::DumpPosition(*end)) + ": " +
             Utf16ToUtf8(fault);
  }
  return "";
}

std::string RandomEditingDriver::Impl::Expect(const Snapshot& expected, const Snapshot& now,
                                              const char* what) const {
  if (now == expected) return "";
  return std::string(what) + " gave\n  " + Describe(now) + "\ninstead of\n  " + Describe(expected);
}

std::string RandomEditingDriver::Impl::CheckAfter(StepKind kind, int32_t position_before,
                                                  const Snapshot& before) {
  const Snapshot now = Take();
  const int32_t position = HistoryPosition();
  std::string fault;
  switch (kind) {
    case StepKind::Undo:
      if (position_before == 0) {
        fault = Expect(before, now, "undo with nothing to undo");
      } else if (position != position_before - 1) {
        fault = "undo went from step " + Number(position_before) + " to " + Number(position);
      } else {
        fault = Expect(states_[static_cast<size_t>(position)], now, "undo");
      }
      break;
    case StepKind::Redo:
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
      if (position != position_before) fault = "a step without an edit was recorded";
      if (fault.empty()) fault = Expect(before, now, last_step_.c_str());
      break;
    case StepKind::Edit:
      fault = CheckEdit(position_before, before, now);
      break;
    case StepKind::HistoryCleared:
      if (position != 0 || model_.History().CanRedo()) fault = "the history kept steps";
      if (fault.empty()) fault = Expect(before, now, last_step_.c_str());
      break;
  }
  if (!fault.empty()) return fault;
  const bool modified = HistoryPosition() != saved_position_;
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
    states_.resize(static_cast<size_t>(position));
    states_.push_back(now);
    if (saved_position_ >= position) saved_position_ = -1;
    if (model_.History().CanRedo()) return "a new step left something to redo";
    return "";
  }
  if (position != position_before)
    return "one edit made " + Number(position - position_before) + " undo steps";
  if (now == before) return "";
  const bool types_on = this_typing_.story && this_typing_.story == previous_typing_.story &&
                        this_typing_.start == previous_typing_.end;
  if (!types_on || position == 0) return "an edit changed the document without history";
  if (saved_position_ == position) return "typing extended the step of the save point";
  if (model_.History().CanRedo()) return "typing extended a step with something to redo";
  states_[static_cast<size_t>(position)] = now;
  return "";
}

RandomEditingDriver::RandomEditingDriver(ChoiceSource& choices)
    : impl_(std::make_unique<Impl>(choices)) {}

RandomEditingDriver::~RandomEditingDriver() = default;

std::string RandomEditingDriver::Step() { return impl_->Step(); }

const std::string& RandomEditingDriver::LastStep() const { return impl_->LastStep(); }

std::string RandomEditingDriver::DescribeState() const { return impl_->DescribeState(); }

}  // namespace qw::random_editing
