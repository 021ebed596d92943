#include "layout/formatter/paragraph_character_formatter.h"

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_info.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"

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
    if (MaxTextLengthExceeded(box_info)) {
      length_limit = true;
      break;
    }
  }
  // Cut by length: the next box starts as after a run boundary.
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

void ParagraphCharacterFormatter::Format(std::unique_ptr<ParagraphCharacterIterator> iterator) {
  iterator_ = std::move(iterator);
  text_box_infos_.clear();
  text_boxes_.clear();
  FormatCore();
  MeasureTextBoxes();
  Boxes().SetParagraphStartRunIndex(GetParagraph().FirstRunIndex());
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
  const std::u16string text = paragraph.GetNumberingListText();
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
