/*
 * Gives the rulers their shared link to the document: it finds the caret's section and paragraph,
 * sizes the markers, converts between pixels and layout units, and runs the commands a drop asks
 * for. IsCaretLayoutChanged compares the caret's page, column and paragraph with the remembered
 * ones to tell whether the ruler is out of date. SetViewInfo installs a new view info and then
 * calculates it, while the replaced one is kept for a handler that may still be using it. The
 * mouse controller is made on first use and has to be taken down through ShutDownMouse in a fixed
 * order.
 */
#include "control/ruler/ruler_control_base.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "base/rounding.h"
#include "commands/formatting/column_size_commands.h"
#include "commands/tables/table_drag_commands.h"
#include "control/input/input_timer.h"
#include "control/ruler/column_hot_zones.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_mouse_controller.h"
#include "control/ruler/ruler_view_info.h"
#include "layout/boxes/document_layout.h"
#include "model/core/custom_piece_table.h"
#include "model/core/paragraph_base.h"
#include "model/core/run_base.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "view/core/page_view_info_generator.h"

namespace qw {

// Rounds the edges, not the size, so rectangles that share an edge still share it afterwards. For
// x 0.4 and width 1.2 the right edge is 1.6 and becomes 2, where rounding the width alone would
// give 1. Ties go to the even number, and the sums are made in double to avoid float error.
Rect RoundRect(const RectF& r) {
  return {RoundHalfEvenToInt32(r.x), RoundHalfEvenToInt32(r.y),
          RoundHalfEvenToInt32(static_cast<double>(r.x) + r.width),
          RoundHalfEvenToInt32(static_cast<double>(r.y) + r.height)};
}

// The scale factor is applied and rounded in pixels first, and the whole number of pixels is then
// converted.
int32_t RulerPainterBase::ScaledPixels(int32_t pixels) const {
  return ruler_.PixelsToLayoutUnitsY(
      RoundHalfEvenToInt32(static_cast<double>(pixels) * ruler_.ScaleFactor()));
}

RulerControlBase::RulerControlBase(DocumentModel& document_model)
    : document_model_(document_model) {}

CustomDocumentModel& RulerControlBase::GetCustomDocumentModel() const { return document_model_; }

qw::DocumentSettings& RulerControlBase::DocumentSettings() const {
  return document_model_.DocumentSettings();
}

RulerControlBase::~RulerControlBase() = default;

// ---- What a drop asks for

namespace {

std::unique_ptr<ChangeColumnSizeCommand> MakeSectionCommand(RulerSectionCommand kind,
                                                            IRichEditControl& control,
                                                            SectionProperties& section,
                                                            int32_t column_index, int32_t value) {
  // There is no default label, so a compiler that checks enum switches can point out a kind added
  // later. A value outside the enumeration falls through to null, which the caller tests for.
  switch (kind) {
    case RulerSectionCommand::MoveColumn:
      return std::make_unique<MoveColumnCommand>(control, section, column_index, value);
    case RulerSectionCommand::ChangeWidthEqualWidthColumnsByLeft:
      return std::make_unique<ChangeWidthEqualWidthColumnsByLeftCommand>(control, section,
                                                                         column_index, value);
    case RulerSectionCommand::ChangeColumnSizeByLeft:
      return std::make_unique<ChangeColumnSizeByLeftCommand>(control, section, column_index, value);
    case RulerSectionCommand::ChangeWidthEqualWidthColumnsByRight:
      return std::make_unique<ChangeWidthEqualWidthColumnsByRightCommand>(control, section,
                                                                          column_index, value);
    case RulerSectionCommand::ChangeColumnWidth:
      return std::make_unique<ChangeColumnWidthCommand>(control, section, column_index, value);
    case RulerSectionCommand::ChangeSectionHeightByTop:
      return std::make_unique<ChangeSectionHeightByTopCommand>(control, section, column_index,
                                                               value);
    case RulerSectionCommand::ChangeSectionHeightByBottom:
      return std::make_unique<ChangeSectionHeightByBottomCommand>(control, section, column_index,
                                                                  value);
  }
  return nullptr;
}

}  // namespace

void RulerControlBase::RunSectionCommand(RulerSectionCommand command, SectionProperties& section,
                                         int32_t column_index, int32_t value, bool preview) {
  IRichEditControl* control = GetRichEditControl();
  if (control == nullptr) return;
  std::unique_ptr<ChangeColumnSizeCommand> made =
      MakeSectionCommand(command, *control, section, column_index, value);
  if (made == nullptr) return;
  // A preview never executes the command; the caller's section goes to GetNewSection instead. A
  // real drop goes through Execute.
  if (preview) {
    made->GetNewSection(section);
  } else {
    made->Execute();
  }
}

// The 0 is a filler width: the command is asked whether it can run and is then dropped without
// executing.
bool RulerControlBase::CanChangeVirtualColumnRight(const VirtualTableColumn& column) const {
  IRichEditControl* control = GetRichEditControl();
  if (control == nullptr) return false;
  // The command reads the column and keeps it unchanged until it executes.
  ChangeTableVirtualColumnRightCommand command(*control, const_cast<VirtualTableColumn&>(column),
                                               0);
  return command.CanExecute();
}

void RulerControlBase::ChangeVirtualColumnRight(const VirtualTableColumn& column, int32_t value) {
  IRichEditControl* control = GetRichEditControl();
  if (control == nullptr) return;
  ChangeTableVirtualColumnRightCommand command(*control, const_cast<VirtualTableColumn&>(column),
                                               value);
  command.Execute();
}

// ---- The mouse

RulerMouseController& RulerControlBase::MouseController() {
  // Made on first use, not in the constructor. The owner comes first because the handler is given
  // a reference to it.
  if (mouse_controller_ == nullptr) {
    mouse_owner_ = std::make_unique<RulerMouseOwner>(*this);
    if (IsHorizontal()) {
      mouse_controller_ = std::make_unique<HorizontalRulerMouseHandler>(*this, *mouse_owner_);
    } else {
      mouse_controller_ = std::make_unique<VerticalRulerMouseHandler>(*this, *mouse_owner_);
    }
  }
  return *mouse_controller_;
}

// Neither the interval nor the callback is passed on, so a timer made here never calls `on_tick`.
std::unique_ptr<IInputTimer> RulerControlBase::CreateMouseTimer(int32_t /*interval_milliseconds*/,
                                                                std::function<void()> /*on_tick*/) {
  return std::make_unique<IdleInputTimer>();
}

// Takes things down in reverse: a drag in progress is abandoned while its controller still exists,
// then the controller goes, and last the owner it was given. The member is tested directly, since
// MouseController would create a controller just to destroy it. A second call does nothing.
void RulerControlBase::ShutDownMouse() {
  if (mouse_controller_ == nullptr) return;
  if (auto* drag = dynamic_cast<DragAndDropMouseHandlerState*>(mouse_controller_->State())) {
    drag->Abandon();
  }
  mouse_controller_.reset();
  mouse_owner_.reset();
}

bool RulerControlBase::IsCaretLayoutChanged() {
  // Leaves before the rebuild request is read, so a request made while the caret has no layout
  // waits for a later call.
  if (!UpdateCaretPosition(DocumentLayoutDetailsLevel::Column)) return false;
  // Each test stores what it saw; the ones after the first change are not made.
  auto changed = [](int32_t& remembered, int32_t current) {
    if (remembered == current) return false;
    remembered = current;
    return true;
  };
  const PageViewInfo* page = CaretPageViewInfo();
  // Reads and clears the request in one step. It has to happen before the page test, whose early
  // return would otherwise leave the request set and cause a second rebuild.
  const bool requested = std::exchange(rebuild_requested_, false);
  // No page is remembered as -1, so gaining or losing the caret's page counts as a change.
  if (changed(page_index_, page ? page->Index() : -1)) return true;
  if (!IsHorizontal()) return requested;
  // Column and paragraph matter to the horizontal ruler alone. The chain stops at the first
  // change: if the page and the paragraph change together, one call reports the page and the next
  // one the paragraph. The request stands last so that it cannot keep the new values from being
  // stored.
  return changed(column_index_, CaretColumnIndex()) ||
         changed(paragraph_index_, GetSelectionParagraphIndex()) || requested;
}

int32_t RulerControlBase::GetSelectionParagraphIndex() const {
  const Selection* selection = document_model_.Selections().Full();
  CustomPieceTable* story = document_model_.ActivePieceTable();
  if (!selection || !story) return -1;
  const int32_t index = story->FindParagraphIndex(selection->End());
  // A selection that stops exactly at a paragraph's start has not entered it, so the paragraph
  // before counts. With paragraphs starting at 0, 10 and 20, a selection from 3 to 10 gives
  // paragraph 0, while a bare caret at 10 gives 1. The test for an index above 0 keeps the result
  // from turning negative.
  if (selection->Length() > 0 && index > 0 &&
      selection->End() == story->Paragraphs().GetItemBase(index)->LogPosition()) {
    return index - 1;
  }
  return index;
}

int32_t RulerControlBase::GetParagraphIndex() const {
  const Selection* selection = document_model_.Selections().Full();
  CustomPieceTable* story = document_model_.ActivePieceTable();
  if (!selection || !story) return -1;
  const int32_t end = selection->VirtualEnd();
  const int32_t index = story->FindParagraphIndex(end);
  // Unlike GetSelectionParagraphIndex, this works from the virtual end and steps back just for an
  // end that lies after the start. With a paragraph starting at 10, a selection from 3 to 10 steps
  // back, but one dragged backwards from 15 to 10 stays in that paragraph.
  if (index >= 0 && end > selection->Start() &&
      end == story->Paragraphs().GetItemBase(index)->LogPosition()) {
    return std::max(0, index - 1);
  }
  return index;
}

namespace {

// The model's section at `index`; null outside the list.
Section* SectionOrNull(const DocumentModel& model, int32_t index) {
  if (index < 0 || index >= model.Sections().Count()) return nullptr;
  return model.Sections().GetItem(index);
}

// The model's own section behind a layout's section pointer; null when it is not one of them.
Section* FindSection(const DocumentModel& model, const CustomSection* section) {
  // Matches by address instead of casting the layout's pointer, so a section that is not in this
  // model's list gives null.
  for (int32_t i = 0; section != nullptr && i < model.Sections().Count(); ++i) {
    if (model.Sections().GetItem(i) == section) return model.Sections().GetItem(i);
  }
  return nullptr;
}

}  // namespace

// Picks the section by where the caret's story lives. The main story uses the caret's paragraph, a
// text box uses the paragraph of its anchor, and the other stories use the active section. When no
// section is found, the first one stands in, so null is returned just for a model without
// sections.
Section* RulerControlBase::GetSection() {
  DocumentModel& model = document_model_;
  CustomPieceTable* story = model.ActivePieceTable();
  Section* section = nullptr;
  if (story != nullptr && story->IsMain()) {
    section = SectionOrNull(model, model.LookupSectionIndexByParagraphIndex(GetParagraphIndex()));
  } else if (story != nullptr && story->ContentType()->IsTextBox()) {
    // The cast depends on the IsTextBox test in the branch condition.
    const auto* text_box = static_cast<const TextBoxContentType*>(story->ContentType());
    const FloatingObjectAnchorRun* anchor = text_box->AnchorRun();
    const CustomPieceTable* anchor_story = anchor != nullptr ? anchor->PieceTable() : nullptr;
    if (anchor_story != nullptr && anchor_story->IsMain() && anchor->Paragraph() != nullptr) {
      section = SectionOrNull(
          model, model.LookupSectionIndexByParagraphIndex(anchor->Paragraph()->Index()));
    } else if (UpdateCaretPosition(DocumentLayoutDetailsLevel::PageArea)) {
      // The anchor gives no main-story paragraph to look a section up by, so the laid-out page
      // area holding the caret decides. The area's pointer still has to be matched to one of the
      // model's sections.
      const PageArea* area = CaretPageArea();
      section = FindSection(model, area != nullptr ? area->Section() : nullptr);
    }
  } else {
    section = model.Selections().ActiveSection();
  }
  return section != nullptr ? section : SectionOrNull(model, 0);
}

// Builds a separate properties object from the section, owned by the caller; null when GetSection
// finds none.
std::unique_ptr<SectionProperties> RulerControlBase::CreateSectionProperties() {
  Section* section = GetSection();
  return section != nullptr ? std::make_unique<SectionProperties>(*section) : nullptr;
}

Size RulerControlBase::GetElementImageSize(const RulerHotZone& hot_zone) const {
  auto scaled = [this](int32_t pixels) {
    return RoundHalfEvenToInt32(static_cast<double>(pixels) * ScaleFactor());
  };
  const std::type_info& kind = typeid(hot_zone);
  // The cast accepts every kind of tab through its base class, whereas the typeid tests below
  // match the exact class. A new class derived from an indent marker would therefore need its own
  // entry.
  if (dynamic_cast<const TabHotZone*>(&hot_zone)) {
    // The glyph is twice as wide as high; its height follows the band.
    const RulerViewInfoBase* view_info = ViewInfo();
    const int32_t band = view_info ? view_info->ClientBounds().Height() : 0;
    // Two fifths of the band's height, but at least 6 scaled pixels. At scale 1 with one layout
    // unit per pixel, a band of 50 gives a glyph of 40 by 20, while a band of 10 gives 4, which is
    // raised to 6 for a glyph of 12 by 6. Without a view info the minimum applies.
    const int32_t a =
        std::max(scaled(6), LayoutUnitsToPixelsX(RoundHalfEvenToInt32(2.0 * band / 5)));
    return {2 * a, a};
  }
  if (kind == typeid(LeftIndentHotZone) || kind == typeid(RightIndentHotZone) ||
      kind == typeid(FirstLineIndentHotZone)) {
    return {scaled(9), scaled(11)};
  }
  if (kind == typeid(LeftBottomHotZone)) return {scaled(9), scaled(6)};
  if (kind == typeid(TableLeftBorderHotZone) || kind == typeid(TableHotZone)) {
    return {scaled(7), scaled(12)};
  }
  // An empty size means the kind has no measure here; CalculateHotZoneSize puts a square in its
  // place.
  return {};
}

Size RulerControlBase::CalculateHotZoneSize(const RulerHotZone& hot_zone) const {
  Size pixels = GetElementImageSize(hot_zone);
  // Keeps a zone from having no area: a kind without a size gets a square of 16 scaled pixels. The
  // test is made in pixels, before the conversion to layout units.
  if (pixels.cx <= 0 || pixels.cy <= 0) {
    const int32_t side = RoundHalfEvenToInt32(16.0 * ScaleFactor());
    pixels = {side, side};
  }
  return {PixelsToLayoutUnitsX(pixels.cx), PixelsToLayoutUnitsY(pixels.cy)};
}

// A square in the corner whose side is the client rectangle's height, so it grows with the ruler.
Rect RulerControlBase::CalculateTabTypeToggleBackgroundBounds() const {
  const int32_t side = ClientRectangle().Height();
  return {0, 0, side, side};
}

Size RulerControlBase::GetTabTypeToggleActiveAreaSize() const {
  const int32_t side = RoundHalfEvenToInt32(14.0 * ScaleFactor());
  return {side, side};
}

Rect RulerControlBase::LayoutUnitsToPixels(const Rect& value) const {
  return document_model_.LayoutUnitConverter().LayoutUnitsToPixels(value, DpiX(), DpiY());
}

// Converts the far edges as well and subtracts, so that position plus size agrees with the
// converted edge. Nothing is rounded to whole pixels here.
RectF RulerControlBase::LayoutUnitsToPixels(const RectF& value) const {
  const auto& converter = document_model_.LayoutUnitConverter();
  const float left = converter.LayoutUnitsToPixelsF(value.x, DpiX());
  const float top = converter.LayoutUnitsToPixelsF(value.y, DpiY());
  return {left, top, converter.LayoutUnitsToPixelsF(value.x + value.width, DpiX()) - left,
          converter.LayoutUnitsToPixelsF(value.y + value.height, DpiY()) - top};
}

Rect RulerControlBase::PixelsToLayoutUnits(const Rect& value) const {
  return document_model_.LayoutUnitConverter().PixelsToLayoutUnits(value, DpiX(), DpiY());
}

Point RulerControlBase::PixelsToLayoutUnits(Point value) const {
  return document_model_.LayoutUnitConverter().PixelsToLayoutUnits(value, DpiX(), DpiY());
}

// The single-value conversions come in pairs because the horizontal and vertical resolutions may
// differ; a width needs the X form and a height the Y form.
int32_t RulerControlBase::LayoutUnitsToPixelsX(int32_t value) const {
  return document_model_.LayoutUnitConverter().LayoutUnitsToPixels(value, DpiX());
}

int32_t RulerControlBase::LayoutUnitsToPixelsY(int32_t value) const {
  return document_model_.LayoutUnitConverter().LayoutUnitsToPixels(value, DpiY());
}

int32_t RulerControlBase::PixelsToLayoutUnitsX(int32_t value) const {
  return document_model_.LayoutUnitConverter().PixelsToLayoutUnits(value, DpiX());
}

int32_t RulerControlBase::PixelsToLayoutUnitsY(int32_t value) const {
  return document_model_.LayoutUnitConverter().PixelsToLayoutUnits(value, DpiY());
}

void RulerControlBase::ReplaceViewInfo(std::unique_ptr<RulerViewInfoBase> view_info) {
  if (view_info_ && view_info_ != view_info) {
    // Replacing A by B and then B by C leaves B in the list and drops A, unless A is pinned. A
    // drag that makes a new view info with each preview therefore holds on to a bounded number of
    // them.
    dirty_view_infos_.push_back(std::move(view_info_));
    // Older previews go: only the pinned view info and the one just replaced (which the running
    // handler may still use) stay.
    const RulerViewInfoBase* just_replaced = dirty_view_infos_.back().get();
    std::erase_if(dirty_view_infos_, [&](const std::unique_ptr<RulerViewInfoBase>& item) {
      return item.get() != just_replaced && item.get() != pinned_;
    });
  }
  view_info_ = std::move(view_info);
}

void RulerControlBase::SetViewInfo(std::unique_ptr<RulerViewInfoBase> view_info) {
  // The raw pointer is taken before ownership moves away. The new view info is installed before it
  // is calculated because code run meanwhile, such as the tab glyph size, reads the control's
  // current view info and must find this one. Passing null leaves the ruler without a view info.
  RulerViewInfoBase* installed = view_info.get();
  ReplaceViewInfo(std::move(view_info));
  if (installed) installed->Calculate();
}

// Drops the replaced view infos, including the latest one, so it must not run while a handler
// still uses that one. The pinned one stays in the list until a later clean-up finds it no longer
// pinned.
void RulerControlBase::ClearDirtyViewInfos() {
  std::erase_if(dirty_view_infos_, [&](const std::unique_ptr<RulerViewInfoBase>& item) {
    return item.get() != pinned_;
  });
}

// Counts the replaced view infos still held plus the current one, if there is one.
int32_t RulerControlBase::LiveViewInfoCount() const {
  return static_cast<int32_t>(dirty_view_infos_.size()) + (view_info_ ? 1 : 0);
}

}  // namespace qw
