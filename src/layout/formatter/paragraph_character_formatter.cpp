#include "layout/formatter/paragraph_character_formatter.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <typeinfo>

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/piece_measures.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_info.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "platform/fonts/bidi_levels.h"

namespace qw {

using characters::IsDash;
using characters::IsSpace;

// --- shared by both passes ---

Ref<Box> ParagraphFormatterBase::GetSpaceBoxTemplate(const BoxInfo& box_info) {
  if (box_info.start_pos == box_info.end_pos) return MakeRef<SingleSpaceBox>();
  return MakeRef<SpaceBoxa>();
}

StateContinueFormatResult FormatterStateBase::FormatBox(BoxInfo& box_info, Box* box) {
  ParagraphIteratorBase& iterator = GetIterator();
  bool length_limit = false;
  for (;;) {
    const ParagraphIteratorResult result = iterator.Next();
    box_info.iterator_result = result;
    box_info.box = box;
    if (result != ParagraphIteratorResult::Success) {
      box_info.end_pos = iterator.GetPreviousPosition();
      const StateContinueFormatResult appended = AppendBox(box_info);
      if (appended != StateContinueFormatResult::Success) return appended;
      OnRunFinished(iterator);
      return StateContinueFormatResult::Success;
    }
    if (IsTerminatorChar(iterator.CurrentChar()) || EndsWordBefore(iterator)) break;
    if (MaxTextLengthExceeded(box_info) ||
        (EndsBoxAtLevelChange() && iterator.IsAtBidiLevelChange())) {
      length_limit = true;
      break;
    }
  }
  // Cut by length or by direction: the next box starts as after a run boundary.
  if (length_limit) box_info.iterator_result = ParagraphIteratorResult::RunFinished;
  box_info.end_pos = iterator.GetPreviousPosition();
  return AppendBox(box_info);
}

std::u16string BoxInfoText(PieceTable& piece_table, const BoxInfo& box_info) {
  const auto* run =
      static_cast<const TextRunBase*>(piece_table.Runs()[box_info.start_pos.run_index]);
  return run->GetText(piece_table.TextBuffer(), box_info.start_pos.offset, box_info.end_pos.offset);
}

void MeasureBoxInfoText(BoxMeasurer& measurer, PieceTable& piece_table, BoxInfo& box_info,
                        bool cached) {
  RunBase* run = piece_table.Runs()[box_info.start_pos.run_index];
  if (auto* object = RunAs<InlineObjectRun>(run)) {
    box_info.size = measurer.MeasureRectangularObject(*object);
    return;
  }
  const std::u16string text = BoxInfoText(piece_table, box_info);
  const FontInfo& font = GetRunFontInfo(*run);
  if (cached) {
    measurer.MeasureText(box_info, text, font);
  } else {
    box_info.size = measurer.CreateTextViewInfo(text, font)->GetSize();
  }
}

// --- the states ---

StateContinueFormatResult CharacterFormatterStateBase::AppendBox(BoxInfo& box_info) {
  AppendBoxCore(box_info);
  return StateContinueFormatResult::Success;
}

bool CharacterFormatterStateBase::MeasuredAtOnce(const Box& box,
                                                 const BoxInfo& /*box_info*/) const {
  return !box.IsLayoutDependentTextBox();
}

void CharacterFormatterStateBase::AppendBoxCore(BoxInfo& box_info) {
  const Ref<Box> box = CreateBox(box_info);
  if (box) {
    const bool measured = MeasuredAtOnce(*box, box_info);
    if (measured) MeasureBoxContent(box_info);
    AddBox(*box, box_info, measured);
  }
  SwitchToNextState();
}

void CharacterFormatterStateBase::AddBox(Box& box, BoxInfo& box_info, bool measured) {
  box.SetStartPos(box_info.start_pos);
  box.SetEndPos(box_info.end_pos);
  if (measured) {
    box.SetBounds({0, 0, box_info.size.cx, box_info.size.cy});
  } else if (!box.IsLayoutDependentTextBox()) {
    formatter_.AddTextBoxToQueue(box, box_info);
  }
  formatter_.Boxes().Add(&box);
}

bool CharacterFormatterStateBase::FormatNextBox() {
  BoxInfo box_info;
  box_info.start_pos = GetIterator().GetCurrentPosition();
  return FormatBox(box_info, nullptr) == StateContinueFormatResult::Success;
}

void CharacterFormatterStateBase::AddMarkBox(Ref<Box> box, bool section) {
  BoxInfo box_info;
  box_info.start_pos = box_info.end_pos = GetIterator().GetCurrentPosition();
  box_info.size =
      section ? Measurer().MeasureSectionMark(box_info) : Measurer().MeasureParagraphMark(box_info);
  AddBox(*box, box_info, true);
}

CompleteFormattingResult CharacterFormatterStateBase::FinishParagraph() {
  AddMarkBox(MakeRef<ParagraphMarkBox>(), false);
  return CompleteFormattingResult::Success;
}

CompleteFormattingResult CharacterFormatterStateBase::FinishSection() {
  AddMarkBox(MakeRef<SectionMarkBox>(), true);
  return CompleteFormattingResult::Success;
}

CharacterFormatterState CharacterFormatterStateBase::GetNextState() {
  using S = CharacterFormatterState;
  ParagraphIteratorBase& iterator = GetIterator();
  const RunBase* run = iterator.CurrentRun();
  if (RunIs<InlineObjectRun>(run)) return S::InlineObject;
  if (RunIs<SeparatorTextRun>(run)) return S::Separator;
  if (RunIs<FloatingObjectAnchorRun>(run)) return S::FloatingObject;
  if (RunIs<LayoutDependentTextRun>(run)) return S::LayoutDependentText;
  const char16_t ch = iterator.CurrentChar();
  S next = S::Text;
  switch (ch) {
    case characters::kTab:
      next = S::Tab;
      break;
    case characters::kLineBreak:
      next = S::LineBreak;
      break;
    case characters::kPageBreak:
      next = S::PageBreak;
      break;
    case characters::kColumnBreak:
      next = S::ColumnBreak;
      break;
    case characters::kParagraphMark:
    case characters::kSectionMark:
      if (!RunIs<ParagraphRun>(run)) break;
      if (ch == characters::kParagraphMark) {
        FinishParagraph();
      } else {
        FinishSection();
      }
      return S::Final;
    default:
      if (IsSpace(ch)) {
        next = S::Spaces;
      } else if (IsDash(ch)) {
        next = DashState();
      }
  }
  // A cell cannot break a page or a column: the break shows as a space.
  if ((next == S::PageBreak || next == S::ColumnBreak) && GetParagraph().IsInCell())
    return S::Spaces;
  return next;
}

namespace {

bool IsWordTerminator(char16_t ch) {
  return IsSpace(ch) || IsDash(ch) || ch == characters::kTab || ch == characters::kLineBreak ||
         ch == characters::kPageBreak || ch == characters::kColumnBreak;
}

class CharacterFormatterStartState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return CharacterFormatterState::Start; }
  bool IsTerminatorChar(char16_t) const override { return true; }
  bool FormatNextBox() override {
    SwitchToNextState();
    return true;
  }

 protected:
  Ref<Box> CreateBox(const BoxInfo&) override { return nullptr; }
};

class CharacterFormatterFinalState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return CharacterFormatterState::Final; }
  bool FormattingComplete() const override { return true; }
  bool IsTerminatorChar(char16_t) const override { return true; }
  bool FormatNextBox() override { return false; }

 protected:
  Ref<Box> CreateBox(const BoxInfo&) override { return nullptr; }
};

class CharacterFormatterSpacesState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return CharacterFormatterState::Spaces; }
  bool IsTerminatorChar(char16_t ch) const override { return !IsSpace(ch); }
  void MeasureBoxContent(BoxInfo& box_info) override {
    box_info.size = Measurer().MeasureSpaces(box_info);
  }

 protected:
  Ref<Box> CreateBox(const BoxInfo& box_info) override {
    return ParagraphFormatterBase::GetSpaceBoxTemplate(box_info);
  }
};

class CharacterFormatterTabState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return CharacterFormatterState::Tab; }
  bool IsTerminatorChar(char16_t) const override { return true; }
  void MeasureBoxContent(BoxInfo& box_info) override {
    box_info.size = Measurer().MeasureTab(box_info);
  }

 protected:
  Ref<Box> CreateBox(const BoxInfo&) override { return MakeRef<TabSpaceBox>(); }
};

class CharacterFormatterDashState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return CharacterFormatterState::Dash; }
  bool IsTerminatorChar(char16_t ch) const override { return !IsDash(ch); }

 protected:
  Ref<Box> CreateBox(const BoxInfo&) override { return MakeRef<TextBox>(); }
  bool MeasuredAtOnce(const Box&, const BoxInfo&) const override { return false; }
};

// The first dash of a sequence is a box of its own; the dashes after it form one box.
class CharacterFormatterFirstDashState : public CharacterFormatterDashState {
 public:
  using CharacterFormatterDashState::CharacterFormatterDashState;
  CharacterFormatterState Type() const override { return CharacterFormatterState::FirstDash; }
  CharacterFormatterState DashState() const override { return CharacterFormatterState::Dash; }
  bool IsTerminatorChar(char16_t) const override { return true; }
};

class CharacterFormatterSeparatorState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return CharacterFormatterState::Separator; }
  bool IsTerminatorChar(char16_t ch) const override { return IsWordTerminator(ch); }
  void MeasureBoxContent(BoxInfo& box_info) override {
    MeasureBoxInfoText(Measurer(), Formatter().GetPieceTable(), box_info);
  }

 protected:
  Ref<Box> CreateBox(const BoxInfo&) override { return MakeRef<SeparatorBox>(); }
};

template <typename BoxType, CharacterFormatterState kType>
class CharacterFormatterBreakState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return kType; }
  bool IsTerminatorChar(char16_t) const override { return true; }
  void MeasureBoxContent(BoxInfo& box_info) override {
    switch (kType) {
      case CharacterFormatterState::LineBreak:
        box_info.size = Measurer().MeasureLineBreakMark(box_info);
        break;
      case CharacterFormatterState::PageBreak:
        box_info.size = Measurer().MeasurePageBreakMark(box_info);
        break;
      default:
        box_info.size = Measurer().MeasureColumnBreakMark(box_info);
    }
  }

 protected:
  Ref<Box> CreateBox(const BoxInfo&) override { return MakeRef<BoxType>(); }
};

using CharacterFormatterLineBreak =
    CharacterFormatterBreakState<LineBreakBox, CharacterFormatterState::LineBreak>;
using CharacterFormatterPageBreak =
    CharacterFormatterBreakState<PageBreakBox, CharacterFormatterState::PageBreak>;
using CharacterFormatterColumnBreak =
    CharacterFormatterBreakState<ColumnBreakBox, CharacterFormatterState::ColumnBreak>;

class CharacterFormatterTextState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return CharacterFormatterState::Text; }
  bool IsTerminatorChar(char16_t ch) const override { return IsWordTerminator(ch); }
  bool EndsWordBefore(const ParagraphIteratorBase& iterator) const override {
    return iterator.IsAtIdeographicBreak();
  }
  bool MaxTextLengthExceeded(const BoxInfo& box_info) const override {
    return GetIterator().Offset() - box_info.start_pos.offset > kMaxTextBoxLength;
  }
  bool EndsBoxAtLevelChange() const override { return true; }
  void MeasureBoxContent(BoxInfo& box_info) override {
    MeasureBoxInfoText(Measurer(), Formatter().GetPieceTable(), box_info);
  }

 protected:
  Ref<Box> CreateBox(const BoxInfo&) override {
    if (RunIs<SpecialTextRun>(GetIterator().GetPieceTable().Runs()[GetIterator().RunIndex()]))
      return MakeRef<SpecialTextBox>();
    return MakeRef<TextBox>();
  }
  // Plain text waits for the end of the paragraph, to be measured in one go.
  bool MeasuredAtOnce(const Box& /*box*/, const BoxInfo& box_info) const override {
    return RunIs<SpecialTextRun>(Formatter().GetPieceTable().Runs()[box_info.start_pos.run_index]);
  }
};

class CharacterFormatterInlineObjectState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return CharacterFormatterState::InlineObject; }
  bool IsTerminatorChar(char16_t ch) const override { return IsWordTerminator(ch); }
  void MeasureBoxContent(BoxInfo& box_info) override {
    MeasureBoxInfoText(Measurer(), Formatter().GetPieceTable(), box_info);
  }

 protected:
  Ref<Box> CreateBox(const BoxInfo& box_info) override {
    RunBase* run = Formatter().GetPieceTable().Runs()[box_info.start_pos.run_index];
    if (auto* picture = RunAs<InlinePictureRun>(run))
      return CreateBoxOfClass(picture->GetBoxClassType());
    return CreateBoxOfClass(BoxClassType::InlinePictureBox);
  }
};

class CharacterFormatterLayoutDependentTextState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override {
    return CharacterFormatterState::LayoutDependentText;
  }
  // Dashes belong to a page number's text.
  bool IsTerminatorChar(char16_t ch) const override { return !IsDash(ch) && IsWordTerminator(ch); }

 protected:
  Ref<Box> CreateBox(const BoxInfo&) override { return MakeRef<LayoutDependentTextBox>(); }
};

class CharacterFormatterFloatingObjectState : public CharacterFormatterStateBase {
 public:
  using CharacterFormatterStateBase::CharacterFormatterStateBase;
  CharacterFormatterState Type() const override { return CharacterFormatterState::FloatingObject; }
  bool IsTerminatorChar(char16_t ch) const override { return IsWordTerminator(ch); }
  void MeasureBoxContent(BoxInfo& box_info) override { box_info.size = {0, 0}; }

 protected:
  Ref<Box> CreateBox(const BoxInfo&) override { return MakeRef<FloatingObjectAnchorBox>(); }
};

}  // namespace

// --- the formatter ---

ParagraphCharacterFormatter::ParagraphCharacterFormatter(PieceTable& piece_table,
                                                         BoxMeasurer& measurer)
    : ParagraphFormatterBase(piece_table, measurer) {
  using S = CharacterFormatterState;
  auto& f = *this;
  states_[static_cast<size_t>(S::Start)] = std::make_unique<CharacterFormatterStartState>(f);
  states_[static_cast<size_t>(S::Spaces)] = std::make_unique<CharacterFormatterSpacesState>(f);
  states_[static_cast<size_t>(S::Tab)] = std::make_unique<CharacterFormatterTabState>(f);
  states_[static_cast<size_t>(S::FirstDash)] =
      std::make_unique<CharacterFormatterFirstDashState>(f);
  states_[static_cast<size_t>(S::Dash)] = std::make_unique<CharacterFormatterDashState>(f);
  states_[static_cast<size_t>(S::Separator)] =
      std::make_unique<CharacterFormatterSeparatorState>(f);
  states_[static_cast<size_t>(S::LineBreak)] = std::make_unique<CharacterFormatterLineBreak>(f);
  states_[static_cast<size_t>(S::PageBreak)] = std::make_unique<CharacterFormatterPageBreak>(f);
  states_[static_cast<size_t>(S::ColumnBreak)] = std::make_unique<CharacterFormatterColumnBreak>(f);
  states_[static_cast<size_t>(S::Text)] = std::make_unique<CharacterFormatterTextState>(f);
  states_[static_cast<size_t>(S::InlineObject)] =
      std::make_unique<CharacterFormatterInlineObjectState>(f);
  states_[static_cast<size_t>(S::LayoutDependentText)] =
      std::make_unique<CharacterFormatterLayoutDependentTextState>(f);
  states_[static_cast<size_t>(S::FloatingObject)] =
      std::make_unique<CharacterFormatterFloatingObjectState>(f);
  states_[static_cast<size_t>(S::Final)] = std::make_unique<CharacterFormatterFinalState>(f);
}

ParagraphCharacterFormatter::~ParagraphCharacterFormatter() = default;

ParagraphBoxCollection& ParagraphCharacterFormatter::Boxes() const {
  // A full paragraph keeps the full kind of cache (RegisterParagraphBoxCollections).
  return static_cast<ParagraphBoxCollection&>(*BoxCollectionOf(GetParagraph()));
}

void ParagraphCharacterFormatter::ChangeState(CharacterFormatterState state_type) {
  state_ = states_[static_cast<size_t>(state_type)].get();
}

namespace {

// Shorter paragraphs are measured again whole: keeping their text would cost more than it saves.
constexpr int32_t kMinLengthOfKeptSource = 2048;

// The character each run starts at, counted from the paragraph's start, and the text's length.
std::vector<int32_t> RunStarts(const std::vector<ParagraphBoxSource::Run>& runs) {
  std::vector<int32_t> starts;
  starts.reserve(runs.size() + 1);
  int32_t start = 0;
  for (const ParagraphBoxSource::Run& run : runs) {
    starts.push_back(start);
    start += run.length;
  }
  starts.push_back(start);
  return starts;
}

// The run holding the character.
int32_t RunOf(const std::vector<int32_t>& run_starts, int32_t character) {
  return static_cast<int32_t>(
      std::upper_bound(run_starts.begin(), run_starts.end() - 1, character) - run_starts.begin() -
      1);
}

}  // namespace

size_t CommonPrefix(std::u16string_view a, std::u16string_view b) {
  const size_t count = std::min(a.size(), b.size());
  size_t i = 0;
  for (const size_t block : {size_t{1024}, size_t{32}})
    while (i + block <= count &&
           std::memcmp(a.data() + i, b.data() + i, block * sizeof(char16_t)) == 0)
      i += block;
  while (i < count && a[i] == b[i]) ++i;
  return i;
}

namespace {

// How many characters the two share at their end.
size_t CommonSuffix(std::u16string_view a, std::u16string_view b) {
  const size_t count = std::min(a.size(), b.size());
  size_t i = 0;
  for (const size_t block : {size_t{1024}, size_t{32}})
    while (i + block <= count &&
           std::memcmp(a.data() + a.size() - i - block, b.data() + b.size() - i - block,
                       block * sizeof(char16_t)) == 0)
      i += block;
  while (i < count && a[a.size() - 1 - i] == b[b.size() - 1 - i]) ++i;
  return i;
}

// The buffer's characters of runs first .. last of the story, chunk by chunk.
std::vector<std::u16string_view> TextSpans(PieceTable& piece_table, int32_t first, int32_t last) {
  const ChunkedStringBuilder& buffer = piece_table.TextBuffer();
  std::vector<std::u16string_view> spans;
  for (int32_t i = first; i <= last; ++i) {
    const RunBase& run = *piece_table.Runs()[i];
    for (int32_t at = run.StartIndex(), left = run.Length(); left > 0;) {
      const std::u16string_view span = buffer.ChunkSpan(at, left);
      spans.push_back(span);
      at += static_cast<int32_t>(span.size());
      left -= static_cast<int32_t>(span.size());
    }
  }
  return spans;
}

bool SameMeasure(const ParagraphBoxSource::Run& a, const ParagraphBoxSource::Run& b) {
  return a.formatting == b.formatting && a.font == b.font;
}

// Boxes first .. last - 1 get the positions of their characters in the source's runs; each box
// ends where the next starts.
void PlaceBoxes(BoxCollection& boxes, const ParagraphBoxSource& source,
                const std::vector<int32_t>& run_starts, int32_t first, int32_t last) {
  if (first >= last) return;
  const auto length = static_cast<int32_t>(source.text.size());
  const auto runs = static_cast<int32_t>(run_starts.size()) - 1;
  // The boxes are in text order: the run of each is found from the one before.
  int32_t run = RunOf(run_starts, source.box_starts[static_cast<size_t>(first)]);
  const auto run_of = [&](int32_t character, int32_t from) {
    while (from + 1 < runs && run_starts[static_cast<size_t>(from) + 1] <= character) ++from;
    return from;
  };
  for (int32_t i = first; i < last; ++i) {
    const int32_t start = source.box_starts[static_cast<size_t>(i)];
    const int32_t end = (i + 1 < static_cast<int32_t>(source.box_starts.size())
                             ? source.box_starts[static_cast<size_t>(i) + 1]
                             : length) -
                        1;
    run = run_of(start, run);
    const int32_t end_run = run_of(end, run);
    Box& box = *boxes.GetItem(i);
    box.SetStartPos(FormatterPosition(source.first_run_index + run,
                                      start - run_starts[static_cast<size_t>(run)], 0));
    box.SetEndPos(FormatterPosition(source.first_run_index + end_run,
                                    end - run_starts[static_cast<size_t>(end_run)], 0));
  }
}

}  // namespace

void ParagraphCharacterFormatter::Format(std::unique_ptr<ParagraphCharacterIterator> iterator) {
  iterator_ = std::move(iterator);
  // The pieces the row pass measured stay only where the text they are of is known to be the same.
  std::unique_ptr<PieceMeasures> pieces = Boxes().TakePieceMeasures();
  text_box_infos_.clear();
  text_boxes_.clear();
  const std::unique_ptr<ParagraphBoxSource> kept = Boxes().TakeSource();
  // A source is kept only of text without right-to-left characters: the characters the edit
  // put in tell whether the text still has none, without reading all of a long paragraph.
  std::unique_ptr<ParagraphBoxSource> source = ReadSource(!kept);
  if (source && kept && FormatChangedText(*kept, *source)) {
    // Its text holds no right-to-left character (FormatChangedText looked at the new ones): the
    // final pass of each of its pages need not read the whole paragraph to find that out.
    Boxes().SetKnownRightToLeftText(false);
    if (pieces) {
      MoveKeptPieces(*pieces, RunStarts(kept->runs), RunStarts(source->runs));
      Boxes().SetPieceMeasures(std::move(pieces));
    }
  } else {
    FormatCore();
    // Read without the direction of its text: the character pass has resolved it now.
    if (source && iterator_->CutsAtBidiLevels()) source.reset();
    if (source && source->text.empty()) {
      for (const std::u16string_view span : TextSpans(
               GetPieceTable(), GetParagraph().FirstRunIndex(), GetParagraph().LastRunIndex()))
        source->text += span;
    }
    if (source) {
      source->box_starts.clear();
      if (!AddBoxStarts(*source, RunStarts(source->runs), 0, Boxes().Count(), 0,
                        static_cast<int32_t>(source->text.size()), source->box_starts))
        source.reset();
    }
  }
  MeasureTextBoxes();
  Boxes().SetParagraphStartRunIndex(GetParagraph().FirstRunIndex());
  Boxes().SetSource(std::move(source));
}

std::unique_ptr<ParagraphBoxSource> ParagraphCharacterFormatter::ReadSource(
    bool check_direction) const {
  Paragraph& paragraph = GetParagraph();
  if (paragraph.Length() < kMinLengthOfKeptSource) return nullptr;
  // Boxes cut by direction depend on the text around them: an edit can move every cut.
  if (check_direction && iterator_->CutsAtBidiLevels()) return nullptr;
  PieceTable& piece_table = GetPieceTable();
  const VisibleTextFilterBase& filter = iterator_->VisibleTextFilter();
  auto source = std::make_unique<ParagraphBoxSource>();
  source->first_run_index = paragraph.FirstRunIndex();
  source->in_cell = paragraph.IsInCell();
  source->measurer = &Measurer();
  source->font_cache = &CurrentFontCache(piece_table);
  const int32_t last = paragraph.LastRunIndex();
  // Plain text only: every other kind of run makes boxes of its own kind, measured otherwise.
  for (int32_t i = paragraph.FirstRunIndex(); i <= last; ++i) {
    RunBase& run = *piece_table.Runs()[i];
    const bool plain =
        i == last ? typeid(run) == typeid(ParagraphRun) : typeid(run) == typeid(TextRun);
    if (!plain || run.Length() <= 0 || !filter.IsRunVisible(i)) return nullptr;
    auto& text_run = static_cast<TextRunBase&>(run);
    (void)text_run.MergedCharacterFormatting();
    source->runs.push_back(
        {run.Length(), text_run.MergedCharacterFormattingCacheIndex(), run.FontCacheIndex()});
  }
  return source;
}

bool ParagraphCharacterFormatter::AddBoxStarts(const ParagraphBoxSource& source,
                                               const std::vector<int32_t>& run_starts,
                                               int32_t first, int32_t last, int32_t from,
                                               int32_t to, std::vector<int32_t>& starts) const {
  const ParagraphBoxCollection& boxes = Boxes();
  const auto run_count = static_cast<int32_t>(source.runs.size());
  int32_t next = from;
  for (int32_t i = first; i < last; ++i) {
    const Box& box = *boxes.GetItem(i);
    const int32_t run = box.StartPos().run_index - source.first_run_index;
    const int32_t end_run = box.EndPos().run_index - source.first_run_index;
    if (run < 0 || run >= run_count || end_run != run) return false;
    const int32_t start = run_starts[static_cast<size_t>(run)] + box.StartPos().offset;
    const int32_t end = run_starts[static_cast<size_t>(run)] + box.EndPos().offset;
    if (start != next || end < start || end >= run_starts[static_cast<size_t>(run) + 1])
      return false;
    starts.push_back(start);
    next = end + 1;
  }
  return next == to;
}

bool ParagraphCharacterFormatter::FormatChangedText(ParagraphBoxSource& kept,
                                                    ParagraphBoxSource& source) {
  ParagraphBoxCollection& boxes = Boxes();
  const auto kept_count = static_cast<int32_t>(kept.box_starts.size());
  // Measured otherwise, or in a cell (where breaks are spaces) when it was not.
  if (kept.measurer != source.measurer || kept.font_cache != source.font_cache ||
      kept.in_cell != source.in_cell || kept_count == 0 || boxes.Count() != kept_count)
    return false;
  // The characters as the iterator reads them, the mark's too, compared with those kept.
  const std::vector<std::u16string_view> spans =
      TextSpans(GetPieceTable(), GetParagraph().FirstRunIndex(), GetParagraph().LastRunIndex());
  const std::u16string_view before = kept.text;
  const auto old_length = static_cast<int32_t>(before.size());
  int32_t length = 0;
  for (const std::u16string_view span : spans) length += static_cast<int32_t>(span.size());
  const int32_t shorter = std::min(old_length, length);
  int32_t same_text_start = 0;
  for (const std::u16string_view span : spans) {
    if (same_text_start >= shorter) break;
    const auto same = static_cast<int32_t>(
        CommonPrefix(span, before.substr(static_cast<size_t>(same_text_start))));
    same_text_start += same;
    if (same < static_cast<int32_t>(span.size())) break;
  }
  same_text_start = std::min(same_text_start, shorter);
  // The runs that start the paragraph as before, and the part of the first other one that is
  // measured as before.
  const size_t run_count = std::min(kept.runs.size(), source.runs.size());
  int32_t same_runs_start = 0;
  size_t r = 0;
  for (; r < run_count && kept.runs[r] == source.runs[r]; ++r)
    same_runs_start += kept.runs[r].length;
  if (r < run_count && SameMeasure(kept.runs[r], source.runs[r]))
    same_runs_start += std::min(kept.runs[r].length, source.runs[r].length);
  const int32_t head = std::min(same_text_start, same_runs_start);
  // A box ends at the first character its state does not take: a box is kept where that
  // character too is before the change. The box after the last kept one starts at no dash,
  // which the state after a dash would take otherwise.
  const int32_t first_changed =
      static_cast<int32_t>(std::lower_bound(kept.box_starts.begin(), kept.box_starts.end(), head) -
                           kept.box_starts.begin());
  int32_t kept_head = std::max(first_changed - 1, 0);
  while (kept_head > 0 &&
         IsDash(before[static_cast<size_t>(kept.box_starts[static_cast<size_t>(kept_head)])]))
    --kept_head;
  const int32_t restart = kept_head > 0 ? kept.box_starts[static_cast<size_t>(kept_head)] : 0;
  // The same from the end, not reaching into what the start keeps.
  const int32_t limit = shorter - head;
  int32_t same_text_end = 0;
  for (auto span = spans.rbegin(); span != spans.rend() && same_text_end < limit; ++span) {
    const auto same = static_cast<int32_t>(
        CommonSuffix(*span, before.substr(0, static_cast<size_t>(old_length - same_text_end))));
    same_text_end += same;
    if (same < static_cast<int32_t>(span->size())) break;
  }
  same_text_end = std::min(same_text_end, limit);
  // The text now: the kept one with the characters between what both share replaced.
  const int32_t text_end = std::min(same_text_end, shorter - same_text_start);
  std::u16string middle;
  for (int32_t at = 0, i = 0; i < static_cast<int32_t>(spans.size()); ++i) {
    const auto size = static_cast<int32_t>(spans[static_cast<size_t>(i)].size());
    const int32_t from = std::max(at, same_text_start);
    const int32_t to = std::min(at + size, length - text_end);
    if (from < to)
      middle += spans[static_cast<size_t>(i)].substr(static_cast<size_t>(from - at),
                                                     static_cast<size_t>(to - from));
    at += size;
  }
  // `before` is kept's text, taken over here.
  source.text = std::move(kept.text);
  source.text.replace(static_cast<size_t>(same_text_start),
                      static_cast<size_t>(old_length - text_end - same_text_start), middle);
  const std::u16string& now = source.text;
  // The kept text had no right-to-left character; with none among the new ones either (read
  // with a unit on each side, so that a pair of surrogates is read whole), the paragraph's levels
  // need not be resolved over its whole text.
  const auto new_from = static_cast<size_t>(std::max(0, same_text_start - 1));
  const size_t new_to =
      std::min(now.size(), static_cast<size_t>(same_text_start) + middle.size() + 1);
  if (GetParagraph().RightToLeft() ||
      HasRightToLeftCharacters(std::u16string_view(now).substr(new_from, new_to - new_from)))
    return false;
  iterator_->SetLeftToRightThroughout();
  // A part cut from a paragraph: the kept boxes of its first run count their offsets from it now.
  if (kept.first_run_offset != 0) {
    const auto first_run_end = static_cast<int32_t>(
        std::lower_bound(kept.box_starts.begin(), kept.box_starts.end(), kept.runs.front().length) -
        kept.box_starts.begin());
    boxes.OffsetRunOffsets(0, first_run_end, kept.first_run_index, -kept.first_run_offset);
    kept.first_run_offset = 0;
  }
  int32_t same_runs_end = 0;
  size_t t = 0;
  for (; t < run_count &&
         kept.runs[kept.runs.size() - 1 - t] == source.runs[source.runs.size() - 1 - t];
       ++t)
    same_runs_end += kept.runs[kept.runs.size() - 1 - t].length;
  if (t < run_count &&
      SameMeasure(kept.runs[kept.runs.size() - 1 - t], source.runs[source.runs.size() - 1 - t]))
    same_runs_end += std::min(kept.runs[kept.runs.size() - 1 - t].length,
                              source.runs[source.runs.size() - 1 - t].length);
  // From here on the text and its runs are those of the old text `delta` characters before.
  const int32_t same_from = length - std::min(same_text_end, same_runs_end);
  const int32_t delta = length - old_length;
  unchanged_ = {head, same_from - delta, delta};

  // The boxes from the restart on are made again, after the old ones, until one starts where an
  // old one did, at no dash, in the text both share: from there on the old boxes are those a
  // character pass makes.
  boxes.SetNumberingListBox(nullptr);
  if (GetParagraph().IsInList()) FormatNumberingListBoxes();
  const std::vector<int32_t> run_starts = RunStarts(source.runs);
  const int32_t restart_run = RunOf(run_starts, restart);
  iterator_->SetPosition(source.first_run_index + restart_run,
                         restart - run_starts[static_cast<size_t>(restart_run)]);
  ChangeState(CharacterFormatterState::Start);
  int32_t reused_from = -1;  // the first old box kept at the end
  // Each box moves the iterator on: bounded by the paragraph's length.
  while (!state_->FormattingComplete()) {
    if (state_->Type() != CharacterFormatterState::Start) {
      const int32_t at =
          run_starts[static_cast<size_t>(iterator_->RunIndex() - source.first_run_index)] +
          iterator_->Offset();
      if (at >= same_from && !IsDash(now[static_cast<size_t>(at)])) {
        const auto found = std::lower_bound(kept.box_starts.begin() + kept_head,
                                            kept.box_starts.end(), at - delta);
        if (found != kept.box_starts.end() && *found == at - delta) {
          reused_from = static_cast<int32_t>(found - kept.box_starts.begin());
          break;
        }
      }
    }
    state_->FormatNextBox();
  }
  const int32_t made_to =
      reused_from >= 0 ? kept.box_starts[static_cast<size_t>(reused_from)] + delta : length;
  std::vector<int32_t> made_starts;
  if (!AddBoxStarts(source, run_starts, kept_count, boxes.Count(), restart, made_to, made_starts)) {
    // The boxes made do not meet the kept ones: all are made again.
    boxes.Clear();
    text_box_infos_.clear();
    text_boxes_.clear();
    return false;
  }
  const int32_t made_end = kept_head + boxes.Count() - kept_count;
  const int32_t dropped_end = reused_from >= 0 ? reused_from : kept_count;
  boxes.ReplaceWithLast(kept_head, dropped_end, kept_count);
  // The box starts the same way, in the kept list itself.
  source.box_starts = std::move(kept.box_starts);
  std::vector<int32_t>& starts = source.box_starts;
  for (auto i = static_cast<size_t>(dropped_end); i < starts.size(); ++i) starts[i] += delta;
  starts.erase(starts.begin() + kept_head, starts.begin() + dropped_end);
  starts.insert(starts.begin() + kept_head, made_starts.begin(), made_starts.end());
  // Where the paragraph's first run moved (a part cut from a paragraph starts elsewhere in the
  // story), the boxes kept before the change move with it: their runs are those kept.
  if (source.first_run_index != kept.first_run_index && kept_head > 0) {
    const int32_t moved = source.first_run_index - kept.first_run_index;
    boxes.OffsetRunIndicesFrom(0, moved);
    boxes.OffsetRunIndicesFrom(kept_head, -moved);
  }
  // The kept boxes after the change move with their runs where runs came or went before them,
  // or their run starts elsewhere now.
  const std::vector<int32_t> old_run_starts = RunStarts(kept.runs);
  if (reused_from >= 0) {
    const int32_t at = made_to - delta;
    const int32_t old_run = RunOf(old_run_starts, at);
    const int32_t run = RunOf(run_starts, at + delta);
    if (source.first_run_index + run != kept.first_run_index + old_run ||
        run_starts[static_cast<size_t>(run)] !=
            old_run_starts[static_cast<size_t>(old_run)] + delta) {
      // Boxes in the runs that end the paragraph as before keep their offsets in them: only the
      // runs' indices moved. (A long paragraph has most of its boxes there.)
      const int32_t same_tail_start = run_starts[source.runs.size() - t];
      const auto moved_from = static_cast<int32_t>(
          std::lower_bound(starts.begin() + made_end, starts.end(), same_tail_start) -
          starts.begin());
      const int32_t run_delta = source.first_run_index + static_cast<int32_t>(source.runs.size()) -
                                (kept.first_run_index + static_cast<int32_t>(kept.runs.size()));
      // (The character pass's positions name no box: only the run indices change.) They move
      // by their chunks' bases in the collection, from the first box placed again (placed after
      // the move) on.
      bool placed = false;
      if (run_delta != 0) {
        boxes.OffsetRunIndicesFrom(made_end, run_delta);
        // The boxes placed again, all of one run before and after (the part after the caret of
        // the run the first key at a caret cuts), move their offsets in it by one number.
        const int32_t last = (moved_from < boxes.Count() ? starts[static_cast<size_t>(moved_from)]
                                                         : static_cast<int32_t>(now.size())) -
                             1;
        if (made_end < moved_from && last < run_starts[static_cast<size_t>(run) + 1] &&
            last - delta < old_run_starts[static_cast<size_t>(old_run) + 1] &&
            source.first_run_index + run - (kept.first_run_index + old_run) == run_delta) {
          boxes.OffsetRunOffsets(made_end, moved_from, source.first_run_index + run,
                                 old_run_starts[static_cast<size_t>(old_run)] + delta -
                                     run_starts[static_cast<size_t>(run)]);
          placed = true;
        }
      }
      if (!placed) PlaceBoxes(boxes.InnerCollection(), source, run_starts, made_end, moved_from);
    }
  }
  return true;
}

void ParagraphCharacterFormatter::MoveKeptPieces(PieceMeasures& pieces,
                                                 const std::vector<int32_t>& old_run_starts,
                                                 const std::vector<int32_t>& run_starts) const {
  const auto old_runs = static_cast<int32_t>(old_run_starts.size()) - 1;
  const UnchangedText unchanged = unchanged_;
  pieces.Move([&](int32_t& run, int32_t& first, int32_t& last) {
    if (run < 0 || run >= old_runs) return false;
    const int32_t start = old_run_starts[static_cast<size_t>(run)] + first;
    const int32_t end = old_run_starts[static_cast<size_t>(run)] + last;
    // Before the change the runs start as before.
    if (end < unchanged.head) return true;
    if (start < unchanged.tail) return false;
    const int32_t to = start + unchanged.delta;
    const int32_t to_run = RunOf(run_starts, to);
    if (to_run < 0 || end + unchanged.delta >= run_starts[static_cast<size_t>(to_run) + 1])
      return false;
    run = to_run;
    first = to - run_starts[static_cast<size_t>(to_run)];
    last = first + (end - start);
    return true;
  });
}

void ParagraphCharacterFormatter::FormatCore() {
  BeginParagraph(true, false);
  ChangeState(CharacterFormatterState::Start);
  while (!state_->FormattingComplete()) state_->FormatNextBox();
}

void ParagraphCharacterFormatter::BeginParagraph(bool /*begin_from_paragraph_start*/,
                                                 bool /*paragraph_frame_started*/) {
  Boxes().Clear();
  if (GetParagraph().IsInList()) FormatNumberingListBoxes();
}

void ParagraphCharacterFormatter::AddTextBoxToQueue(Box& box, const BoxInfo& box_info) {
  text_box_infos_.push_back(box_info);
  text_boxes_.push_back(&box);
}

void ParagraphCharacterFormatter::MeasureTextBoxes() {
  BoxMeasurer& measurer = Measurer();
  measurer.BeginTextMeasure();
  struct EndMeasure {
    BoxMeasurer& measurer;
    ~EndMeasure() { measurer.EndTextMeasure(); }
  } end_measure{measurer};
  for (BoxInfo& box_info : text_box_infos_) MeasureBoxInfoText(measurer, GetPieceTable(), box_info);
  for (size_t i = 0; i < text_boxes_.size(); ++i)
    text_boxes_[i]->SetBounds({0, 0, text_box_infos_[i].size.cx, text_box_infos_[i].size.cy});
}

void ParagraphCharacterFormatter::FormatNumberingListBoxes() {
  Paragraph& paragraph = GetParagraph();
  NumberingListBoxInfo box_info;
  const FormatterPosition position(paragraph.FirstRunIndex(), 0, 0);
  box_info.start_pos = box_info.end_pos = position;
  // The number is one piece drawn from the left: in a right-to-left paragraph its text is
  // ordered as the paragraph reads it ("1." shows as ".1").
  const std::u16string number = paragraph.GetNumberingListText();
  const std::u16string text =
      paragraph.RightToLeft() ? VisualTextAtLevel(number, kRightToLeftLevel) : number;
  Measurer().MeasureText(box_info, text, paragraph.GetNumerationFontInfo());
  const std::u16string separator = paragraph.GetListLevelSeparator();
  const Ref<NumberingListBox> box =
      CreateNumberingListBox(separator.empty() ? u'\0' : separator[0], position);
  box->SetNumberingListText(text);
  box->SetStartPos(position);
  box->SetEndPos(position);
  box->SetInitialBounds({0, 0, box_info.size.cx, box_info.size.cy});
  Boxes().SetNumberingListBox(box.Get());
}

Ref<NumberingListBox> ParagraphCharacterFormatter::CreateNumberingListBox(
    char16_t separator_char, const FormatterPosition& position) {
  if (separator_char == u'\0') return MakeRef<NumberingListBox>();
  auto box = MakeRef<NumberingListBoxWithSeparator>();
  box->SetStartPos(position);
  box->SetEndPos(position);
  const Ref<Box> separator = CreateSeparatorBox(separator_char, position);
  box->SetSeparatorBox(separator.Get());
  return box;
}

Ref<Box> ParagraphCharacterFormatter::CreateSeparatorBox(char16_t separator,
                                                         const FormatterPosition& position) {
  // The row pass sizes a tab separator.
  if (separator == characters::kTab) return MakeRef<TabSpaceBox>();
  auto box = MakeRef<SingleSpaceBox>();
  BoxInfo box_info;
  box_info.start_pos = box_info.end_pos = position;
  const Size size = Measurer().MeasureSingleSpace(box_info);
  box->SetBounds({0, 0, size.cx, size.cy});
  return box;
}

}  // namespace qw
