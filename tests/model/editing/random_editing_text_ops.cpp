// The driver's text steps: typing, paragraphs, deletion and replacement in the main story and in
// the other stories, run splits and joins, case changes, the selection and the history switch.
#include <algorithm>
#include <typeinfo>

#include "base/exception.h"
#include "base/utf.h"
#include "model/core/history.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_run_case_history_items.h"
#include "model/story/text_runs.h"
#include "random_editing_impl.h"

namespace qw::random_editing {

using StepKind = RandomEditingDriver::Impl::StepKind;

std::u16string RandomEditingDriver::Impl::TextAfterDeleting(int32_t position, int32_t length,
                                                            std::u16string_view inserted) const {
  std::u16string text = Text().insert(static_cast<size_t>(position + length), inserted);
  if (length <= 0) return text;
  const bool keep_fields = !inserted.empty();
  const PieceTable& story = Story();
  const RunInfo range = story.FindRunInfo(position, length);
  const Field* field = story.FindFieldByRunIndex(range.Start().RunIndex());
  const auto in_hidden_part = [](const Field& f) {
    const Field* parent = f.Parent();
    return parent &&
           (parent->IsCodeView() ? parent->Result().Contains(f) : parent->Code().Contains(f));
  };
  if (!keep_fields && field && field == story.FindFieldByRunIndex(range.End().RunIndex()) &&
      !field->IsCodeView() && field->Result().End() > field->Result().Start() &&
      position == story.GetRunLogPosition(field->Result().Start()) &&
      position + length == story.GetRunLogPosition(field->Result().End())) {
    const int32_t first = story.GetRunLogPosition(field->FirstRunIndex());
    const int32_t end = story.GetRunLogPosition(field->LastRunIndex()) + 1;
    // The field goes whole, unless it or its parent is hidden and stays: then the deletion takes
    // the whole field's range and leaves what the fields hide, marks included.
    if (!in_hidden_part(*field) && !(field->Parent() && in_hidden_part(*field->Parent())))
      return text.erase(static_cast<size_t>(first), static_cast<size_t>(end - first));
    text = Text();
    position = first;
    length = end - first;
  }
  // A run is hidden when it is a field's mark, when its field shows the other part, or when its
  // field lies in the part its own parent hides.
  const auto hidden = [&story, &in_hidden_part](int32_t run_index) {
    const Field* f = story.FindFieldByRunIndex(run_index);
    if (!f) return false;
    if (run_index == f->Code().Start() || run_index == f->Code().End() ||
        run_index == f->Result().End() || in_hidden_part(*f))
      return true;
    return f->IsCodeView() ? f->Result().Contains(run_index) : f->Code().Contains(run_index);
  };
  for (int32_t p = position + length - 1; p >= position; --p) {
    const RunInfo at = story.FindRunInfo(p, 1);
    if (!hidden(at.Start().RunIndex())) text.erase(static_cast<size_t>(p), 1);
  }
  return text;
}

StepKind RandomEditingDriver::Impl::Type() {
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

StepKind RandomEditingDriver::Impl::Enter() {
  const int32_t position = AnyPosition();
  last_step_ = "paragraph at " + Number(position);
  Story().InsertParagraph(position);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::Delete() {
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

StepKind RandomEditingDriver::Impl::DeleteBack() {
  const int32_t position = AnyPosition();
  const int32_t length = AnyLength(position);
  last_step_ = "backspace " + Number(length) + " at " + Number(position);
  if (HoldsFieldMark(position, length)) return StepKind::Unchanged;
  Story().DeleteBackContent(position, length, false);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::Replace() {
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

StepKind RandomEditingDriver::Impl::ReplaceWithLines() {
  const int32_t position = AnyPosition();
  const int32_t length = Pick(std::min(Story().DocumentEndLogPosition() - position, 6) + 1);
  const std::u16string text = AnyText() + u"\r\n" + AnyText();
  last_step_ = "replace " + Number(length) + " at " + Number(position) + " with lines \"" +
               Utf16ToUtf8(text) + "\"";
  if (HoldsFieldMark(position, length)) return StepKind::Unchanged;
  Story().ReplaceTextWithMultilineText(position, length, text);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::InsertLines() {
  const int32_t position = AnyPosition();
  const std::u16string text = AnyText() + u"\r\n" + AnyText() + u"\r";
  last_step_ = "lines \"" + Utf16ToUtf8(text) + "\" at " + Number(position);
  Story().InsertPlainText(position, text);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::InsertParagraphs() {
  const int32_t position = AnyPosition();
  const int32_t count = 1 + Pick(3);
  last_step_ = Number(count) + " paragraphs at " + Number(position);
  Story().InsertParagraphs(position, count);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::InsertSeparator() {
  const int32_t position = AnyPosition();
  last_step_ = "separator at " + Number(position);
  Story().InsertSeparator(position);
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::SplitRun() {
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

StepKind RandomEditingDriver::Impl::DeleteRunUnsafely() {
  const int32_t index = Pick(Story().Runs().Count());
  TextRunBase& run = *Story().Run(index);
  if (typeid(run) != typeid(TextRun)) {
    last_step_ = "nothing: run " + Number(index) + " is not plain text";
    return StepKind::Edit;
  }
  const int32_t start = Story().GetRunLogPosition(index);
  expected_text_ = Text().erase(static_cast<size_t>(start), static_cast<size_t>(run.Length()));
  last_step_ = "unsafe deletion of run " + Number(index);
  return EditInOneStep([&] { model_.UnsafeEditor().DeleteRuns(Story(), index, 1); });
}

// Any two neighbouring runs: the story joins those that one run can stand for, as a split leaves
// them, and refuses the others without a change or an undo step.
StepKind RandomEditingDriver::Impl::JoinRuns() {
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

StepKind RandomEditingDriver::Impl::ChangeCase() {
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

StepKind RandomEditingDriver::Impl::MoveSelection() {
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

// Nothing is recorded while the history is off, and nothing changes: the steps before stay.
StepKind RandomEditingDriver::Impl::ToggleHistory() {
  expected_text_ = Text();
  last_step_ = "history off and on";
  model_.History().DisableHistory();
  model_.History().EnableHistory();
  this_typing_ = previous_typing_;
  return StepKind::Unchanged;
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

// Typing in a header, footer, note or text box, at times with a paragraph; typing on at the end
// of the typing before it extends it.
StepKind RandomEditingDriver::Impl::TypeInOtherStory() {
  const std::vector<PieceTable*> others = OtherStories();
  if (others.empty()) return Type();
  PieceTable& story = *others[static_cast<size_t>(Pick(static_cast<int32_t>(others.size())))];
  const bool go_on = previous_typing_.story == &story &&
                     previous_typing_.end <= story.DocumentEndLogPosition() && Below(3) != 0;
  const int32_t position = go_on ? previous_typing_.end : AnyPositionIn(story);
  const std::u16string text = AnyText();
  const bool with_paragraph = Below(4) == 0;
  expected_text_ = Text();
  last_step_ = "type \"" + Utf16ToUtf8(text) + "\" in " + StoryName(story) + " at " +
               Number(position) + (with_paragraph ? " with a paragraph" : "");
  if (with_paragraph) {
    story.InsertPlainText(position, text + u"\r\n");
    return StepKind::Edit;
  }
  story.InsertText(position, text);
  this_typing_ = {&story, position, position + static_cast<int32_t>(text.size())};
  return StepKind::Edit;
}

StepKind RandomEditingDriver::Impl::DeleteInOtherStory() {
  const std::vector<PieceTable*> others = OtherStories();
  if (others.empty()) return Delete();
  PieceTable& story = *others[static_cast<size_t>(Pick(static_cast<int32_t>(others.size())))];
  const int32_t position = AnyPositionIn(story);
  const int32_t length = 1 + Pick(story.DocumentEndLogPosition() - position + 1);
  expected_text_ = Text();
  last_step_ = "delete " + Number(length) + " in " + StoryName(story) + " at " + Number(position);
  story.DeleteContent(position, length);
  return StepKind::Edit;
}

}  // namespace qw::random_editing
