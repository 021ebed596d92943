// The driver's step loop: the document it starts from, the weighted choice of a step, the
// history steps, and which stories a step may work in.
#include "random_editing_driver.h"

#include <algorithm>
#include <any>
#include <array>
#include <exception>

#include "base/utf.h"
#include "model/core/history.h"
#include "model/document/field_document_variables.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/document/text_manipulator_helper.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/fields/field_calculator_service.h"
#include "model/formatting/styles.h"
#include "model/marks/custom_mark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "platform/images/picture.h"
#include "random_editing_impl.h"

namespace qw::random_editing {

// Reads up to two bytes, high byte first, and reduces them to the range below the bound: the bytes
// 1 and 44 make 300, which with a bound of 70 gives 20. One remaining byte is used alone, and once
// the input has run out the answer is always 0, so a short input still gives a complete,
// repeatable run. The bound must not be 0.
uint32_t ByteChoices::Below(uint32_t bound) {
  uint32_t value = 0;
  for (int i = 0; i < 2 && next_ < bytes_.size(); ++i) value = value << 8 | bytes_[next_++];
  return value % bound;
}

std::string Number(int64_t value) { return std::to_string(value); }

namespace {

std::vector<uint8_t> SmallPng() {
  Bitmap bitmap = Bitmap::Create(2, 2, PixelFormat::Rgb24);
  bitmap.Row(0)[0] = 200;
  return EncodePng(bitmap);
}

}  // namespace

using StepKind = RandomEditingDriver::Impl::StepKind;

RandomEditingDriver::Impl::Impl(ChoiceSource& choices)
    : choices_(choices), intervals_(*model_.MainPieceTable()) {
  SetDocumentPlainText(model_, u"abc\r\ndefg\r\nhi", DocumentModelChangeType::LoadNewDocument);
  image_ = model_.CreateImage(SmallPng());
  // The length may be 0 and at most reaches the document's end. With an end of 11 and a start of
  // 4, Pick(8) gives a length from 0 to 7.
  for (int i = 0; i < 6; ++i) {
    const int32_t start = AnyPosition();
    intervals_.Add(start, start + Pick(Story().DocumentEndLogPosition() - start + 1));
  }
  // The values 0 to 3 tell the marks apart even when several land on one position.
  for (int i = 0; i < 4; ++i) {
    Story().Marks().CustomMarks().Add(std::make_unique<CustomMark>(
        DocumentModelPosition::FromLogPosition(&Story(), AnyPosition()), std::any(i)));
  }
  for (int i = 0; i < 2; ++i) AddBookmark();
  model_.CharacterStyles().Add(std::make_unique<CharacterStyle>(&model_, nullptr, u"Strong"));
  model_.ParagraphStyles().Add(std::make_unique<ParagraphStyle>(&model_, nullptr, u"Heading"));
  // A list for the numbering steps, and the variables DOCVARIABLE fields read.
  model_.Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<AbstractNumberingList>(model_.Numbering()));
  // The 0 is the index of the abstract list added just before, so the two additions cannot change
  // places.
  model_.Numbering().AddNumberingListUsingHistory(
      std::make_unique<NumberingList>(model_.Numbering(), 0));
  model_.Variables().Add(u"name", std::u16string(u"value"));
  model_.Variables().Add(u"other", std::u16string(u"second"));
  AddFieldServices(model_);
  Section& first_section = *model_.Sections().GetItem(0);
  first_section.Headers().Add(RichEditHeaderFooterType::Odd);
  first_section.Footers().Add(RichEditHeaderFooterType::Odd);
  DocumentModel::PieceTableOf(*first_section.Headers().GetObject(RichEditHeaderFooterType::Odd))
      .InsertText(0, u"head");
  DocumentModel::PieceTableOf(*first_section.Footers().GetObject(RichEditHeaderFooterType::Odd))
      .InsertText(0, u"foot");
  // Comes after all the setup, so that no undo can go back beyond the starting document.
  model_.History().Clear();
  model_.SetModified(false);
  // Entry 0 of both lists stands for the starting document, at history position 0. ClearHistory
  // sets them up again in the same way.
  states_.push_back(Take());
  modifies_.push_back(false);
}

std::u16string RandomEditingDriver::Impl::Text() const {
  std::u16string text;
  for (int32_t i = 0; i < Story().Runs().Count(); ++i)
    text += Story().Run(i)->GetRawText(Story().TextBuffer());
  return text;
}

// Gives a length of at least 1 for a position up to the document's end. One choice in eight takes
// everything to the end, the others at most 8. The end position itself counts: from 5 with an end
// of 10, to_end is 6.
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
  // One to three letters, but up to six UTF-16 units, since the last letter of the table takes
  // two. Lengths must be taken from the string and not from the number of letters.
  for (int32_t n = 1 + Pick(3); n > 0; --n)
    text += kLetters[Below(static_cast<uint32_t>(kLetters.size()))];
  return text;
}

// Collects the stories a step can reach besides the main one: headers and footers of all sections,
// then notes and text boxes in the order of their runs. Only runs of the main story are searched,
// so a box anchored in a header is not found. The pointers belong to the document as it is now,
// which is why AnyStory asks for a new list each time.
std::vector<PieceTable*> RandomEditingDriver::Impl::OtherStories() const {
  std::vector<PieceTable*> stories;
  for (int32_t s = 0; s < model_.Sections().Count(); ++s) {
    const Section& section = *model_.Sections().GetItem(s);
    for (int kind = 0; kind < kRichEditHeaderFooterTypeCount; ++kind) {
      const auto type = static_cast<RichEditHeaderFooterType>(kind);
      for (SectionHeaderFooterBase* object :
           {static_cast<SectionHeaderFooterBase*>(section.Headers().GetObject(type)),
            static_cast<SectionHeaderFooterBase*>(section.Footers().GetObject(type))}) {
        if (!object) continue;
        PieceTable* story = &DocumentModel::PieceTableOf(*object);
        // Several sections can lead to the same header or footer; listing it once keeps it from
        // being chosen more often than the others.
        if (std::find(stories.begin(), stories.end(), story) == stories.end())
          stories.push_back(story);
      }
    }
  }
  for (int32_t i = 0; i < Story().Runs().Count(); ++i) {
    if (const auto* reference = dynamic_cast<const FootNoteRunBase*>(Story().Run(i))) {
      // A reference with index -1 has no note to ask for.
      if (reference->NoteIndex() >= 0)
        stories.push_back(&DocumentModel::PieceTableOf(*reference->Note()));
    } else if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(Story().Run(i))) {
      // Not every floating object holds a text box; for others the pointer is null.
      if (TextBoxContentType* box = anchor->Content().TextBox())
        stories.push_back(&box->PieceTable());
    }
  }
  return stories;
}

PieceTable& RandomEditingDriver::Impl::AnyStory() {
  const std::vector<PieceTable*> others = OtherStories();
  // Two choices in three stay in the main story. When there is no other story, no choice is drawn
  // at all, so the source's next value goes to whatever asks next.
  if (others.empty() || Below(3) != 0) return Story();
  return *others[static_cast<size_t>(Pick(static_cast<int32_t>(others.size())))];
}

std::string RandomEditingDriver::Impl::StoryName(const PieceTable& story) const {
  // The main story is told apart by its address before the content type is looked at; what is
  // neither header, footer nor note is taken for a text box.
  if (&story == &Story()) return "the main story";
  const ContentTypeBase& kind = *story.ContentType();
  if (kind.IsHeaderFooter()) return kind.IsHeader() ? "a header" : "a footer";
  if (kind.IsNote()) return kind.IsFootNote() ? "a footnote" : "an endnote";
  return "a text box";
}

// Runs one step and returns an empty string when all is well, otherwise a description of the
// fault. The position and snapshot from before the step are kept for the checks, which go from the
// story's structure over the expected text to the comparison with the recorded history.
std::string RandomEditingDriver::Impl::Step() {
  const int32_t position_before = HistoryPosition();
  const Snapshot before = Take();
  previous_typing_ = this_typing_;
  this_typing_ = {};
  // Reset for each step, so the text is compared only when the step itself has said what it must
  // be.
  expected_text_.reset();
  StepKind kind;
  try {
    kind = ChooseAndRun();
  } catch (const std::exception& e) {
    return "the step threw: " + std::string(e.what());
  }
  // The structure is checked first, because the later checks read the story and rely on it being
  // whole.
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
  // Save points and history clears are not in the list above, so the earlier typing is not taken
  // up again after them, even though the document looks the same.
  if (may_be_empty && HistoryPosition() == position_before && Take() == before)
    this_typing_ = previous_typing_;
  return fault;
}

StepKind RandomEditingDriver::Impl::ChooseAndRun() {
  struct Weighted {
    uint32_t weight;
    StepKind (Impl::*run)();
  };
  // Weights are relative, and the order counts too: changing either makes the same sequence of
  // choices lead to different steps. Type comes first, so a choice of 0 means typing.
  static constexpr std::array kSteps = {
      Weighted{14, &Impl::Type},
      Weighted{5, &Impl::Enter},
      Weighted{8, &Impl::Delete},
      Weighted{3, &Impl::DeleteBack},
      Weighted{4, &Impl::Replace},
      Weighted{5, &Impl::FormatRuns},
      Weighted{4, &Impl::FormatRange},
      Weighted{3, &Impl::FormatParagraph},
      Weighted{3, &Impl::FormatSection},
      Weighted{2, &Impl::FormatSectionsInRange},
      Weighted{4, &Impl::StyleRuns},
      Weighted{3, &Impl::StyleParagraph},
      Weighted{3, &Impl::SetCharacterProperty},
      Weighted{3, &Impl::SetParagraphProperty},
      Weighted{1, &Impl::CreateStyle},
      Weighted{2, &Impl::ChangeStyle},
      Weighted{1, &Impl::DeleteStyle},
      Weighted{6, &Impl::TypeInOtherStory},
      Weighted{3, &Impl::DeleteInOtherStory},
      Weighted{2, &Impl::ChangeHeaderFooter},
      Weighted{2, &Impl::ToggleHistory},
      Weighted{3, &Impl::ChangeCase},
      Weighted{1, &Impl::ColourText},
      Weighted{2, &Impl::InsertPicture},
      Weighted{2, &Impl::ScalePicture},
      Weighted{1, &Impl::InsertCustomObject},
      Weighted{1, &Impl::InsertSeparator},
      Weighted{1, &Impl::InsertParagraphs},
      Weighted{2, &Impl::ReplaceWithLines},
      Weighted{1, &Impl::ReplaceWithPicture},
      Weighted{3, &Impl::InsertSection},
      Weighted{2, &Impl::SplitRun},
      Weighted{2, &Impl::JoinRuns},
      Weighted{1, &Impl::DeleteRunUnsafely},
      Weighted{2, &Impl::InsertLines},
      Weighted{4, &Impl::MoveSelection},
      Weighted{3, &Impl::InsertField},
      Weighted{3, &Impl::InsertCodeField},
      Weighted{2, &Impl::UpdateFields},
      Weighted{1, &Impl::RemoveField},
      Weighted{2, &Impl::ToggleField},
      Weighted{1, &Impl::DeleteFieldKeepingResult},
      Weighted{2, &Impl::AddBookmark},
      Weighted{1, &Impl::DeleteBookmark},
      Weighted{2, &Impl::ApplyPermission},
      Weighted{1, &Impl::RemovePermission},
      Weighted{1, &Impl::ToggleProtection},
      Weighted{1, &Impl::InsertAnchor},
      Weighted{1, &Impl::ArrangeAnchors},
      Weighted{2, &Impl::InsertTextBox},
      Weighted{2, &Impl::InsertNote},
      Weighted{4, &Impl::AddToList},
      Weighted{1, &Impl::RemoveFromList},
      Weighted{1, &Impl::RestartNumbering},
      Weighted{1, &Impl::CreateList},
      Weighted{2, &Impl::InsertTable},
      Weighted{3, &Impl::EditTableStructure},
      Weighted{4, &Impl::DeleteOverStructure},
      Weighted{2, &Impl::CopyAndPaste},
      Weighted{3, &Impl::SavePoint},
      Weighted{1, &Impl::ClearHistory},
      Weighted{14, &Impl::Undo},
      Weighted{8, &Impl::Redo},
  };
  uint32_t total = 0;
  for (const Weighted& w : kSteps) total += w.weight;
  uint32_t choice = Below(total);
  // Takes off the weights in turn until the choice falls inside one. A choice of 20 passes Type
  // (14, leaving 6) and Enter (5, leaving 1) and lands in Delete.
  for (const Weighted& w : kSteps) {
    if (choice < w.weight) return (this->*w.run)();
    choice -= w.weight;
  }
  return Undo();
}

StepKind RandomEditingDriver::Impl::SavePoint() {
  last_step_ = "save point";
  model_.SetModified(false);
  // Remembers which history position counts as unmodified; ClearHistory moves it to 0.
  saved_position_ = HistoryPosition();
  return StepKind::SavePoint;
}

// Forgets every step: the document stays as it is and counts as unmodified from here.
StepKind RandomEditingDriver::Impl::ClearHistory() {
  const bool smart = Below(2) == 0;
  // Taken before the clear, so that Step can tell if clearing the history touched the text.
  expected_text_ = Text();
  last_step_ = smart ? "smart clear of the history" : "clear of the history";
  if (smart)
    model_.History().SmartClear();
  else
    model_.History().Clear();
  // Positions count from 0 again after the clear, so the records shrink to the one state that can
  // still be reached.
  states_.assign(1, Take());
  modifies_.assign(1, false);
  saved_position_ = 0;
  return StepKind::HistoryCleared;
}

StepKind RandomEditingDriver::Impl::Undo() {
  last_step_ = "undo";
  // Called without asking if there is a step to undo; Step accepts an undo, and likewise a redo,
  // that changes nothing.
  model_.Undo();
  return StepKind::Undo;
}

StepKind RandomEditingDriver::Impl::Redo() {
  last_step_ = "redo";
  model_.Redo();
  return StepKind::Redo;
}

StepKind RandomEditingDriver::Impl::EditInOneStep(const Edit& edit) {
  DocumentModelUpdateScope update(model_);
  // Declared after the update scope and therefore closed before it, so the edit is already a
  // single history step when the update ends. The same order holds when the edit throws.
  HistoryTransaction transaction(&model_.History());
  edit();
  return StepKind::Edit;
}

// Runs an edit the model has to reject. The caller must have set last_step_, as the outcome is
// appended to it. The text is recorded first, so Step also notices a refusal that came only after
// part of the change was made.
StepKind RandomEditingDriver::Impl::Refused(const Edit& edit) {
  expected_text_ = Text();
  last_step_ += ", refused";
  try {
    edit();
  } catch (const Exception& e) {
    last_step_ += std::string(": ") + e.what();
    return StepKind::Unchanged;
  }
  // Stands outside the try block, so the handler above cannot mistake it for the expected refusal.
  throw Exception(u"an edit that must be refused was made");
}

RandomEditingDriver::RandomEditingDriver(ChoiceSource& choices)
    : impl_(std::make_unique<Impl>(choices)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
RandomEditingDriver::~RandomEditingDriver() = default;

std::string RandomEditingDriver::Step() { return impl_->Step(); }

const std::string& RandomEditingDriver::LastStep() const { return impl_->LastStep(); }

std::string RandomEditingDriver::DescribeState() const { return impl_->DescribeState(); }

}  // namespace qw::random_editing
