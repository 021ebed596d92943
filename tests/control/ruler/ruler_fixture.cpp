/*
 * Drives ruler code in tests by replacing the control's surroundings with settable fields and text
 * logs, while the caret, pages and layout come from a real view. `RulerTest::Open` builds that
 * view first and then one control per direction, each holding a reference to it. `Horizontal` and
 * `Vertical` rebuild their control's view info from the current caret before returning it. Drops
 * and key presses then go through the control, which either records the request or passes it to
 * the base class, as `real_commands` decides.
 */
#include "ruler_fixture.h"

#include "layout/tables/table_view_infos.h"
#include "model/core/unit_converters.h"
#include "model/document/section.h"
#include "model/document/section_bounds_calculators.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"

namespace qw::testing {

namespace {

const char* CommandName(RulerSectionCommand command) {
  switch (command) {
    case RulerSectionCommand::MoveColumn:
      return "MoveColumn";
    case RulerSectionCommand::ChangeWidthEqualWidthColumnsByLeft:
      return "EqualByLeft";
    case RulerSectionCommand::ChangeColumnSizeByLeft:
      return "SizeByLeft";
    case RulerSectionCommand::ChangeWidthEqualWidthColumnsByRight:
      return "EqualByRight";
    case RulerSectionCommand::ChangeColumnWidth:
      return "ColumnWidth";
    case RulerSectionCommand::ChangeSectionHeightByTop:
      return "HeightByTop";
    case RulerSectionCommand::ChangeSectionHeightByBottom:
      return "HeightByBottom";
  }
  return "?";
}

}  // namespace

TestRulerControl::TestRulerControl(ViewFixture& fixture, bool horizontal)
    : RulerControlBase(fixture.Model()), fixture_(fixture), horizontal_(horizontal) {
  if (horizontal) {
    orientation_ = std::make_unique<HorizontalOrientation>();
  } else {
    orientation_ = std::make_unique<VerticalOrientation>();
  }
}

bool TestRulerControl::UpdateCaretPosition(DocumentLayoutDetailsLevel level) {
  // The flag is tested first, so a simulated failure leaves the view's caret position without an
  // update.
  return caret_resolves && fixture_.View().CaretPosition().Update(level);
}

PageViewInfo* TestRulerControl::CaretPageViewInfo() const {
  return caret_resolves ? fixture_.View().CaretPosition().GetPageViewInfo() : nullptr;
}

Rect TestRulerControl::LayoutPageClientBounds(const SectionProperties& section) const {
  const PageBoundsCalculator calculator(GetDocumentModel().ToDocumentLayoutUnitConverter());
  return calculator.CalculatePageClientBoundsCore(section.PageWidth(), section.PageHeight(),
                                                  section.LeftMargin(), section.TopMargin(),
                                                  section.RightMargin(), section.BottomMargin());
}

// A view with no pages gives an empty rectangle instead of a null dereference.
Rect TestRulerControl::FirstPageClientBounds() const {
  PageViewInfo* first = fixture_.View().PageViewInfos().First();
  return first ? first->ClientBounds() : Rect{};
}

// Each logged request is one line, so column 0 with value 25 previews as "preview SizeByLeft 0
// 25". With `real_commands` set, nothing is logged and the margin changes below are skipped.
void TestRulerControl::RunSectionCommand(RulerSectionCommand command, SectionProperties& section,
                                         int32_t column_index, int32_t value, bool preview) {
  if (real_commands) {
    RulerControlBase::RunSectionCommand(command, section, column_index, value, preview);
    return;
  }
  log += std::string(preview ? "preview " : "execute ") + CommandName(command) + " " +
         std::to_string(column_index) + " " + std::to_string(value) + "\n";
  // A stand-in for the section commands: the top margin and the left margin follow the value.
  if (preview && command == RulerSectionCommand::ChangeSectionHeightByTop) {
    // The value is subtracted: a top margin of 400 and a value of 100 leave 300. Only a preview
    // changes the section; an execute request is just logged.
    section.SetTopMargin(section.TopMargin() - value);
  }
  if (preview && (command == RulerSectionCommand::ChangeColumnSizeByLeft ||
                  command == RulerSectionCommand::ChangeWidthEqualWidthColumnsByLeft)) {
    section.SetLeftMargin(section.LeftMargin() - value);
  }
}

void TestRulerControl::ShowDialog(RulerDialog dialog) {
  // Indexed by the enumerator's integer value without a bounds check, so the order here must match
  // `RulerDialog`.
  static constexpr const char* kNames[] = {"tabs", "paragraph", "page setup"};
  log += std::string("dialog ") + kNames[static_cast<int>(dialog)] + "\n";
}

bool TestRulerControl::CanChangeVirtualColumnRight(const VirtualTableColumn& column) const {
  // Without the real commands every column may change, so that the request can reach the log.
  return !real_commands || RulerControlBase::CanChangeVirtualColumnRight(column);
}

void TestRulerControl::ChangeVirtualColumnRight(const VirtualTableColumn& column, int32_t value) {
  if (real_commands) {
    RulerControlBase::ChangeVirtualColumnRight(column, value);
    return;
  }
  log += "virtual column " + std::to_string(value) + "\n";
}

void TestRulerControl::AddKeyboardService(const std::shared_ptr<IKeyboardHandlerService>& service) {
  keyboard.push_back(service);
}

void TestRulerControl::RemoveKeyboardService(
    const std::shared_ptr<IKeyboardHandlerService>& service) {
  // Removes every entry equal to `service`, so one added twice disappears in a single call; an
  // unknown one changes nothing.
  std::erase(keyboard, service);
}

void TestRulerControl::DrawReversibleLine(bool vertical, int32_t position,
                                          const PageViewInfo& /*page_view_info*/) {
  lines.push_back((vertical ? "v " : "h ") + std::to_string(position));
}

bool TestRulerControl::PressKey(uint16_t key) {
  if (keyboard.empty()) return false;
  // This copy keeps the service alive if handling the key removes it from `keyboard`.
  const std::shared_ptr<IKeyboardHandlerService> service = keyboard.back();
  KeyEventArgs args;
  args.key_data = key;
  return service->HandleKeyDown(args);
}

// The shutdown has to run here, while this class's overrides and members still exist; from the
// base destructor, virtual calls would no longer reach them.
TestRulerControl::~TestRulerControl() { ShutDownMouse(); }

void TestRulerControl::Reset() {
  ++resets;
  PinViewInfo(nullptr);
  Rebuild();
}

void TestRulerControl::Rebuild() {
  DocumentModel& model = GetDocumentModel();
  PieceTable& story = *model.MainPieceTable();
  // The section the ruler follows, as the control chooses it for the active story.
  std::unique_ptr<SectionProperties> section = CreateSectionProperties();
  TableCellViewInfo* cell = nullptr;
  // Asks the view directly, so `caret_resolves` has no effect on this lookup. When it fails,
  // `cell` stays null and the ruler gets no table positions.
  if (fixture_.View().CaretPosition().Update(DocumentLayoutDetailsLevel::TableCell)) {
    cell = fixture_.View().CaretPosition().LayoutPosition().TableCell();
  }
  if (horizontal_) {
    const int32_t index = GetParagraphIndex();
    std::vector<int32_t> positions;
    if (cell) {
      const auto& aligned = cell->GetTableViewInfo().GetVerticalBorderPositions().AlignedPosition();
      positions.assign(aligned.begin(), aligned.end());
    }
    SetViewInfo(std::make_unique<HorizontalRulerViewInfo>(
        *this, std::move(section), static_cast<Paragraph*>(story.Paragraphs()[index]), 0,
        main_story, cell, std::move(positions)));
  } else {
    std::vector<int32_t> positions;
    if (cell) {
      const auto& anchors = cell->GetTableViewInfo().Anchors();
      // Starts at 1 to leave out the first anchor: three anchors give two positions.
      for (int32_t i = 1; i < anchors.Count(); ++i) {
        positions.push_back(anchors.GetItem(i)->VerticalPosition());
      }
    }
    SetViewInfo(std::make_unique<VerticalRulerViewInfo>(*this, std::move(section), main_story,
                                                        std::move(positions), cell));
  }
  ClearDirtyViewInfos();
}

void RulerTest::Open(std::u16string_view text, RichEditViewType type) {
  // Both controls refer to the old fixture, so they are destroyed before it is replaced.
  horizontal_.reset();
  vertical_.reset();
  fixture_ = std::make_unique<ViewFixture>(text, type);
  horizontal_ = std::make_unique<TestRulerControl>(*fixture_, true);
  vertical_ = std::make_unique<TestRulerControl>(*fixture_, false);
}

// `build` edits the story of the fixture the controls already refer to; the fixture is kept, so
// those references stay valid.
void RulerTest::Open(std::u16string_view text, const std::function<void(PieceTable&)>& build) {
  Open(text);
  build(fixture_->Story());
  fixture_->SetViewType(RichEditViewType::PrintLayout);
}

// Each call installs a new view info, so call again after changing the model or caret instead of
// keeping an earlier reference. `Open` must have run first.
HorizontalRulerViewInfo& RulerTest::Horizontal() {
  horizontal_->Rebuild();
  return static_cast<HorizontalRulerViewInfo&>(*horizontal_->ViewInfo());
}

VerticalRulerViewInfo& RulerTest::Vertical() {
  vertical_->Rebuild();
  return static_cast<VerticalRulerViewInfo&>(*vertical_->ViewInfo());
}

// An inch is 1440 twips, so 1440 gives 300 and 720 gives 150.
int32_t RulerTest::ToLayout(int32_t twips) const {
  return fixture_->Model().ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
}

}  // namespace qw::testing
