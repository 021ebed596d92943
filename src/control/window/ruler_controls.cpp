/*
 * Implements the horizontal and vertical rulers as child widgets of the editing control.
 * UpdateRuler brings the caret's layout position up to date, has the subclass build a view info
 * from the section, paragraph and table cell at the caret, and schedules a repaint; PaintContent
 * then draws that view info shifted by ContentOffset. Mouse events take the opposite way, through
 * ToRulerPoint and the mouse controller, and are handled only while the caret's column can be
 * found in the layout. The control must have a document model before a ruler is built, and each
 * subclass creates its painter in its own constructor.
 */
#include "control/window/ruler_controls.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/finally.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/structure/show_form_commands.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/ruler_mouse_controller.h"
#include "control/ruler/ruler_view_info.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/control_timer.h"
#include "control/window/mouse_cursors.h"
#include "control/window/rich_edit_control_base.h"
#include "control/window/rich_edit_control_painter.h"
#include "layout/boxes/document_layout.h"
#include "layout/position/document_layout_position.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/ruler_options.h"
#include "model/document/section.h"
#include "model/document/section_bounds_calculators.h"
#include "model/story/simple_paragraph.h"
#include "platform/qt/input_events.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// The tick-mark font: "Arial" 7 pt at the control's scale (fontconfig gives its metric alias).
QFont CreateTickMarkFont(float scale) {
  QFont font(QStringLiteral("Arial"));
  // The size grows with the scale: 7 pt at 1.0, 10.5 pt at 1.5.
  font.setPointSizeF(7.0 * scale);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace

// ---- CustomRichEditRulerControl

CustomRichEditRulerControl::CustomRichEditRulerControl(RichEditControlBase& control,
                                                       bool horizontal)
    : ControlWidget(&control),
      RulerControlBase(*control.DocumentServer().GetDocumentModelOrNull()),
      control_(control),
      horizontal_(horizontal),
      tick_mark_font_(CreateTickMarkFont(1.0F)) {
  // The cursor follows the zone under the pointer without a button held.
  setMouseTracking(true);
  if (horizontal) {
    orientation_ = std::make_unique<HorizontalOrientation>();
  } else {
    orientation_ = std::make_unique<VerticalOrientation>();
  }
  // Clicks on a ruler leave the focus in the editing control.
  setFocusPolicy(Qt::NoFocus);
  // Qt then delivers right clicks to the ruler as plain mouse events and does not pass the menu
  // request on to the editing control.
  setContextMenuPolicy(Qt::PreventContextMenu);
  SetLookAndFeel(control.LookAndFeel());
  setGeometry(0, 0, 5, 5);
  RecreateTickMarkFont();
}

void CustomRichEditRulerControl::RecreateTickMarkFont() {
  tick_mark_font_ = CreateTickMarkFont(ScaleFactor());
  // Until a view info sets it: the numbers' height with the margins and paddings around them.
  const QFontMetricsF metrics(tick_mark_font_);
  // For example, a font height of 11.2 at scale 1.0 gives 12 + 14 = 26 pixels; at scale 1.5 the
  // fixed part alone is 21.
  thickness_ = static_cast<int32_t>(std::ceil(metrics.height())) +
               static_cast<int32_t>(std::lround(14.0 * ScaleFactor()));
}

void CustomRichEditRulerControl::ChangeScale() {
  // The font comes first, because building the view info measures text with it; the painter comes
  // last, because it takes both the font and the sizes of the new view info. UpdateRuler only
  // schedules a paint, so the old painter does not draw the new view info in between.
  RecreateTickMarkFont();
  UpdateRuler();
  RecreatePainter();
}

CustomRichEditRulerControl::~CustomRichEditRulerControl() {
  // Done in this destructor and not left to the base's, where virtual calls would no longer reach
  // the overrides of this class. Those of the horizontal and vertical rulers are already out of
  // reach here.
  ShutDownMouse();
  PinViewInfo(nullptr);
  ClearDirtyViewInfos();
}

// ---- What a drop asks for

void CustomRichEditRulerControl::ShowDialog(RulerDialog dialog) {
  switch (dialog) {
    case RulerDialog::Tabs: {
      ShowTabsFormCommand command(control_);
      command.Execute();
      break;
    }
    case RulerDialog::Paragraph: {
      ShowParagraphFormCommand command(control_);
      command.Execute();
      break;
    }
    case RulerDialog::PageSetup: {
      ShowPageSetupFormCommand command(control_);
      command.Execute();
      break;
    }
  }
}

void CustomRichEditRulerControl::Reset() {
  // While a model change is pending the view info is not rebuilt from the layout; a rebuild is
  // only requested and the ruler repainted.
  if (control_.ModelChangePending()) {
    RequestRebuild();
    update();
    return;
  }
  UpdateRuler();
}

// ---- The mouse

namespace {

MouseButton EngineButton(Qt::MouseButton button) {
  // Whatever is not the right button counts as the left one, so the callers filter out the middle
  // button first.
  return button == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
}

}  // namespace

Point CustomRichEditRulerControl::ToRulerPoint(Point pixels) const {
  // The painter draws the display bounds shifted by the content offset.
  const Point offset = ContentOffset();
  // The inverse of the drawing shift: with a content offset of -30, a click at pixel 70 lies 100
  // pixels into the ruler's content, and that distance is then turned into layout units.
  return {PixelsToLayoutUnitsX(pixels.x - offset.x), PixelsToLayoutUnitsY(pixels.y - offset.y)};
}

std::unique_ptr<IInputTimer> CustomRichEditRulerControl::CreateMouseTimer(
    int32_t interval_milliseconds, std::function<void()> on_tick) {
  return std::make_unique<ControlTimer>(interval_milliseconds, std::move(on_tick));
}

Size CustomRichEditRulerControl::MouseDragSize() const {
  const int32_t distance = QApplication::startDragDistance();
  return {distance, distance};
}

int32_t CustomRichEditRulerControl::DoubleClickTime() const {
  return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void CustomRichEditRulerControl::SetMouseCursor(RichEditCursor cursor) {
  setCursor(ToQCursor(cursor));
}

void CustomRichEditRulerControl::AddKeyboardService(
    const std::shared_ptr<IKeyboardHandlerService>& service) {
  // A click gives the ruler no focus, so keys pressed during its gestures arrive at the editing
  // control; the handler is therefore added to that control's keyboard controller. Without an
  // inner control nothing is registered.
  if (InnerRichEditControl* inner = control_.GetInnerControl())
    inner->KeyboardController().AddHandler(service);
}

void CustomRichEditRulerControl::RemoveKeyboardService(
    const std::shared_ptr<IKeyboardHandlerService>& service) {
  if (InnerRichEditControl* inner = control_.GetInnerControl())
    inner->KeyboardController().RemoveHandler(service);
}

void CustomRichEditRulerControl::DrawReversibleLine(bool vertical, int32_t position,
                                                    const PageViewInfo& page_view_info) {
  if (vertical) {
    control_.Painting().Painter().DrawReversibleVerticalLine(position, page_view_info);
  } else {
    control_.Painting().Painter().DrawReversibleHorizontalLine(position, page_view_info);
  }
  // The painter asks for a repaint only when there is a view painter; this asks in either case. Qt
  // merges repeated requests into one paint.
  control_.update();
}

void CustomRichEditRulerControl::InvalidateRichEditControl() { control_.update(); }

bool CustomRichEditRulerControl::CanHandleMouse() {
  // Not a mere question: it brings the caret position up to date down to the column, which the
  // ruler's hit tests and view info rely on. It is false without an active view or a layout for
  // the caret.
  return UpdateCaretPosition(DocumentLayoutDetailsLevel::Column);
}

void CustomRichEditRulerControl::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                           int32_t x, int32_t y, bool double_click) {
  if (CanHandleMouse()) {
    modifiers_ = qt::ShiftStateFromQt(modifiers);
    if (button != Qt::MiddleButton) {
      // The controller counts clicks itself: a double click arrives as a plain press.
      MouseController().MouseDown(EngineButton(button), qt::ShiftStateFromQt(modifiers, button), x,
                                  y);
    }
    // Set only for a press that was handled, so that a release arriving after the layout is gone
    // can tell whether a drag may be under way.
    if (button == Qt::LeftButton) left_button_pressed_ = true;
    ControlWidget::MouseDown(button, modifiers, x, y, double_click);
  }
  // Runs on both paths, and only after the controller has returned from handling the press.
  ClearDirtyViewInfos();
}

void CustomRichEditRulerControl::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!CanHandleMouse()) return;
  modifiers_ = qt::ShiftStateFromQt(event->modifiers());
  const QPoint p = event->position().toPoint();
  MouseController().MouseMove(qt::ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(),
                              p.y());
  // Kept from the editing control behind the ruler.
  event->accept();
}

void CustomRichEditRulerControl::mouseReleaseEvent(QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  if (CanHandleMouse()) {
    modifiers_ = qt::ShiftStateFromQt(event->modifiers());
    if (event->button() != Qt::MiddleButton) {
      const QPoint p = event->position().toPoint();
      // In a release event Qt's buttons() no longer contains the button let go, so that button is
      // passed by itself.
      MouseController().MouseUp(EngineButton(event->button()),
                                qt::ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(),
                                p.y());
    }
    // The base class gets the release in this branch and the next, so that its own handling of the
    // press, begun in MouseDown, is completed.
    ControlWidget::mouseReleaseEvent(event);
  } else if (left && left_button_pressed_) {
    // The layout went away under a drag: it ends without a drop.
    ControlWidget::mouseReleaseEvent(event);
    if (RulerMouseController* mouse = MouseControllerOrNull()) mouse->CancelDragAndDrop();
  }
  // Cleared on each left release, handled or not, so that a later release without a press of its
  // own is not taken for the end of a drag.
  if (left) left_button_pressed_ = false;
  ClearDirtyViewInfos();
}

void CustomRichEditRulerControl::wheelEvent(QWheelEvent* event) {
  // Taken here, so that it does not scroll the document behind the ruler either.
  event->accept();
}

RichEditView* CustomRichEditRulerControl::ActiveView() const {
  return control_.ViewHost().ActiveView();
}

bool IsRulerShown(RichEditRulerVisibility visibility, const RichEditView* view,
                  const std::function<bool(const RichEditView&)>& shown_by_default) {
  // An explicit setting wins even without a view. Auto leaves the choice to the view's default,
  // and without a view the ruler is not shown.
  switch (visibility) {
    case RichEditRulerVisibility::Visible:
      return true;
    case RichEditRulerVisibility::Hidden:
      return false;
    case RichEditRulerVisibility::Auto:
      break;
  }
  return view != nullptr && shown_by_default(*view);
}

// Says whether the options and the view want the ruler, which is not the same as QWidget's
// isVisible(), the widget's actual state on screen.
bool CustomRichEditRulerControl::IsVisible() const {
  return IsRulerShown(Options().Visibility(), ActiveView(),
                      [this](const RichEditView& view) { return ShowByDefault(view); });
}

void CustomRichEditRulerControl::UpdateRuler() {
  // The view info asks for the caret's place several times (column, table cell, page): with the
  // layout held throughout it is found once, and the worker hands the token over once.
  RichEditView* view = ActiveView();
  if (view != nullptr) view->SuspendFormatting();
  // The lambda keeps its own copy of the pointer, so the view that was suspended is the one
  // resumed, on the early return as well.
  Finally resume([view] {
    if (view != nullptr) view->ResumeFormatting();
  });
  // Without a layout there is nothing to show yet.
  if (!UpdateCaretPosition(DocumentLayoutDetailsLevel::Column)) return;
  if (IsVisible()) {
    std::unique_ptr<RulerViewInfoBase> view_info = CreateViewInfo();
    // When no view info can be made, for want of a story or a section, the previous one stays and
    // goes on being drawn. The same holds while the ruler is hidden, as none is built then.
    if (view_info) {
      SetViewInfo(std::move(view_info));
      if (!painter_initialized_) {
        // The tick images take the sizes of the first view info.
        painter_->Initialize();
        painter_initialized_ = true;
      }
    }
  }
  update();
}

void CustomRichEditRulerControl::RecreatePainter() {
  painter_ = CreatePainter();
  painter_initialized_ = false;
  // A painter takes its sizes from a view info. If there is one, the new painter is ready at once;
  // if not, as in the constructors, the cleared flag makes UpdateRuler initialize it with the
  // first one.
  if (ViewInfo() != nullptr) {
    painter_->Initialize();
    painter_initialized_ = true;
  }
}

IRichEditControl* CustomRichEditRulerControl::GetRichEditControl() const { return &control_; }

float CustomRichEditRulerControl::ZoomFactor() const {
  const RichEditView* view = ActiveView();
  // The view's zoom and the display scale multiply: zoom 1.5 on a control scaled by 2 gives 3.0.
  // Without a view the scale alone counts.
  return (view ? view->ZoomFactor() : 1.0F) * ScaleFactor();
}

float CustomRichEditRulerControl::DpiX() const { return control_.DocumentServer().DpiX(); }

float CustomRichEditRulerControl::DpiY() const { return control_.DocumentServer().DpiY(); }

Size CustomRichEditRulerControl::MeasureText(std::u16string_view text) const {
  const QFontMetricsF metrics(tick_mark_font_);
  const QString string = QString::fromStdU16String(std::u16string(text));
  // Rounded up in pixels before the conversion, so the measured box is not narrower than the text:
  // 12.3 pixels count as 13. The height is the font's and does not depend on the text.
  const auto width = static_cast<int32_t>(std::ceil(metrics.horizontalAdvance(string)));
  const auto height = static_cast<int32_t>(std::ceil(metrics.height()));
  return {PixelsToLayoutUnitsX(width), PixelsToLayoutUnitsY(height)};
}

const HorizontalRulerOptions& CustomRichEditRulerControl::HorizontalRuler() const {
  // The result is a reference, so the fallback must outlive the call; one static set of defaults
  // serves while there is no inner control.
  static const HorizontalRulerOptions kDefaults;
  const InnerRichEditControl* inner = control_.GetInnerControl();
  return inner ? inner->Options().HorizontalRuler() : kDefaults;
}

RichEditDocumentUnit CustomRichEditRulerControl::UIUnit() const {
  return control_.DocumentServer().MeasurementUnit();
}

bool CustomRichEditRulerControl::UpdateCaretPosition(DocumentLayoutDetailsLevel level) {
  RichEditView* view = ActiveView();
  return view != nullptr && view->CaretPosition().Update(level);
}

PageViewInfo* CustomRichEditRulerControl::CaretPageViewInfo() const {
  const RichEditView* view = ActiveView();
  // Reads what the last update of the caret position found and does not update it, so the caller
  // has to have called UpdateCaretPosition before.
  return view ? view->CaretPosition().GetPageViewInfo() : nullptr;
}

RichEditViewType CustomRichEditRulerControl::ViewType() const {
  return control_.ViewHost().ActiveViewType();
}

Rect CustomRichEditRulerControl::LayoutPageClientBounds(const SectionProperties& section) const {
  const PageBoundsCalculator calculator(GetCustomDocumentModel().ToDocumentLayoutUnitConverter());
  // Worked out from the section's page size and margins rather than read from a page already laid
  // out.
  return calculator.CalculatePageClientBoundsCore(section.PageWidth(), section.PageHeight(),
                                                  section.LeftMargin(), section.TopMargin(),
                                                  section.RightMargin(), section.BottomMargin());
}

Rect CustomRichEditRulerControl::FirstPageClientBounds() const {
  const RichEditView* view = ActiveView();
  PageViewInfo* first = view ? view->PageViewInfos().First() : nullptr;
  return first ? first->ClientBounds() : Rect{};
}

std::optional<Rect> CustomRichEditRulerControl::CaretHeaderFooterBounds() const {
  RichEditView* view = ActiveView();
  // The page area is enough to find the page with its header and footer, so the position is not
  // refined further.
  if (view == nullptr || !view->CaretPosition().Update(DocumentLayoutDetailsLevel::PageArea))
    return std::nullopt;
  const Page* page = view->CaretPosition().LayoutPosition().GetPageValue();
  const CustomPieceTable* story = GetCustomDocumentModel().ActivePieceTable();
  if (page == nullptr || story == nullptr) return std::nullopt;
  // The caret is in the header when the header's story is the very object that is active; the
  // footer is tested the same way. For a caret in the main text neither matches and there are no
  // bounds.
  if (const HeaderPageArea* header = page->Header(); header && header->PieceTable() == story)
    return header->Bounds();
  if (const FooterPageArea* footer = page->Footer(); footer && footer->PieceTable() == story)
    return footer->Bounds();
  return std::nullopt;
}

int32_t CustomRichEditRulerControl::CaretColumnIndex() const {
  const RichEditView* view = ActiveView();
  if (view == nullptr) return 0;
  const DocumentLayoutPosition& position = view->CaretPosition().LayoutPosition();
  const PageArea* area = position.GetPageAreaValue();
  const Column* column = position.GetColumn();
  if (!position.IsValid(DocumentLayoutDetailsLevel::Column) || area == nullptr ||
      column == nullptr) {
    return 0;
  }
  // The index is kept from going below 0, so a column the area does not list counts as the first
  // one, like the cases without a position above.
  return std::max(0, area->Columns().IndexOf(column));
}

PageArea* CustomRichEditRulerControl::CaretPageArea() const {
  const RichEditView* view = ActiveView();
  // A text box's text is laid out apart from the page, in an area of its own that always carries
  // the document's first section; a box in a header or footer takes the section of the caret
  // page's header or footer area that shows it.
  return view != nullptr ? SectionPageArea(view->CaretPosition().LayoutPosition()) : nullptr;
}

bool CustomRichEditRulerControl::IsEditable() const { return !control_.IsReadOnly(); }

RulerColors CustomRichEditRulerControl::CreateColors() const {
  // The palette is read when a painter is created, so a changed palette shows once RecreatePainter
  // has run.
  const QPalette& p = palette();
  RulerColors colors;
  colors.control = p.color(QPalette::Window);
  colors.active_area = p.color(QPalette::Base);
  colors.inactive_area = p.color(QPalette::Mid);
  colors.fore = p.color(QPalette::WindowText);
  colors.default_tab = p.color(QPalette::Dark);
  colors.tab_type_toggle_border = p.color(QPalette::Dark);
  return colors;
}

TableCellViewInfo* CustomRichEditRulerControl::GetTableCellViewInfo() {
  RichEditView* view = ActiveView();
  // Goes one step deeper than the column level used elsewhere. Null means either that the layout
  // does not reach that far or that the caret is in no table; the view info then gets no table
  // positions.
  if (view == nullptr || !view->CaretPosition().Update(DocumentLayoutDetailsLevel::TableCell))
    return nullptr;
  return view->CaretPosition().LayoutPosition().TableCell();
}

void CustomRichEditRulerControl::DrawRuler(QPainter& painter) {
  painter_->DrawBackground(painter);
  // Without a page for the caret only the background (and the toggle) shows.
  if (CaretPageViewInfo() == nullptr) return;
  painter_->Draw(painter, ContentOffset());
}

void CustomRichEditRulerControl::PaintContent(painting::ICanvas& /*canvas*/, QPainter& painter) {
  // The canvas is left alone; rulers draw straight on the QPainter.
  if (painter_ && IsVisible()) DrawRuler(painter);
}

// ---- HorizontalRulerControl

HorizontalRulerControl::HorizontalRulerControl(RichEditControlBase& control)
    : CustomRichEditRulerControl(control, true) {
  // Called here and not in the base constructor, because CreatePainter is virtual and pure base
  // construction would not reach this class's version.
  RecreatePainter();
}

std::unique_ptr<RulerViewInfoBase> HorizontalRulerControl::CreateViewInfo() {
  CustomPieceTable* story = GetCustomDocumentModel().ActivePieceTable();
  std::unique_ptr<SectionProperties> section = CreateSectionProperties();
  if (story == nullptr || section == nullptr) return nullptr;
  const bool is_main = story->IsMain();
  const int32_t index = GetParagraphIndex();
  Paragraph* paragraph = nullptr;
  // An index outside the story leaves the paragraph null, and the view info is built all the same.
  if (index >= 0 && index < story->Paragraphs().Count())
    paragraph = dynamic_cast<Paragraph*>(story->Paragraphs().GetItemBase(index));
  int32_t column_index = 0;
  // Columns are looked up for the main text alone; in other stories the index stays 0.
  if (is_main && UpdateCaretPosition(DocumentLayoutDetailsLevel::Column))
    column_index = CaretColumnIndex();
  TableCellViewInfo* cell = GetTableCellViewInfo();
  std::vector<int32_t> positions;
  if (cell != nullptr) {
    const auto& aligned = cell->GetTableViewInfo().GetVerticalBorderPositions().AlignedPosition();
    // The positions are copied so that sorting leaves the table's own collection untouched: {300,
    // 0, 120} becomes {0, 120, 300} for the ruler only.
    positions.assign(aligned.begin(), aligned.end());
    std::sort(positions.begin(), positions.end());
  }
  return std::make_unique<HorizontalRulerViewInfo>(
      *this, std::move(section), paragraph, column_index, is_main, cell, std::move(positions));
}

std::unique_ptr<RulerPainter> HorizontalRulerControl::CreatePainter() {
  return std::make_unique<HorizontalRulerColorBasedPainter>(*this, TickMarkFont(), CreateColors());
}

const RulerOptions& HorizontalRulerControl::Options() const { return HorizontalRuler(); }

bool HorizontalRulerControl::ShowByDefault(const RichEditView& view) const {
  return view.ShowHorizontalRulerByDefault();
}

Point HorizontalRulerControl::ContentOffset() const {
  const RichEditView* view = ActiveView();
  const Rect view_bounds = RichEditControl().GetViewBoundsInLayoutUnits();
  const int32_t invisible = view ? view->GetPhysicalLeftInvisibleWidth() : 0;
  // The view's left edge, less the part scrolled out on the left, in pixels and relative to this
  // widget. If a layout unit were one pixel, a view at 40 with 100 hidden and a ruler at x 20
  // would give 40 - 100 - 20 = -80, so the content starts 80 pixels left of the ruler.
  return {LayoutUnitsToPixelsX(view_bounds.left - invisible) - x(), 0};
}

void HorizontalRulerControl::DrawRuler(QPainter& painter) {
  CustomRichEditRulerControl::DrawRuler(painter);
  // The toggle stays in its corner however the document scrolls.
  static_cast<HorizontalRulerPainter&>(CurrentPainter()).DrawTabTypeToggle(painter);
}

// ---- VerticalRulerControl

VerticalRulerControl::VerticalRulerControl(RichEditControlBase& control)
    : CustomRichEditRulerControl(control, false) {
  RecreatePainter();
}

std::unique_ptr<RulerViewInfoBase> VerticalRulerControl::CreateViewInfo() {
  const CustomPieceTable* story = GetCustomDocumentModel().ActivePieceTable();
  std::unique_ptr<SectionProperties> section = CreateSectionProperties();
  if (story == nullptr || section == nullptr) return nullptr;
  TableCellViewInfo* cell = GetTableCellViewInfo();
  std::vector<int32_t> positions;
  if (cell != nullptr) {
    const auto& anchors = cell->GetTableViewInfo().Anchors();
    // Starts at 1 to leave out the first anchor: anchors at 0, 200 and 450 give the positions 200
    // and 450, and a single anchor gives none.
    for (int32_t i = 1; i < anchors.Count(); ++i)
      positions.push_back(anchors.GetItem(i)->VerticalPosition());
    std::sort(positions.begin(), positions.end());
  }
  return std::make_unique<VerticalRulerViewInfo>(*this, std::move(section), story->IsMain(),
                                                 std::move(positions), cell);
}

std::unique_ptr<RulerPainter> VerticalRulerControl::CreatePainter() {
  return std::make_unique<VerticalRulerColorBasedPainter>(*this, TickMarkFont(), CreateColors());
}

const RulerOptions& VerticalRulerControl::Options() const {
  static const VerticalRulerOptions kDefaults;
  const InnerRichEditControl* inner = RichEditControl().GetInnerControl();
  // The cast gives both branches the common base type; the fallback is static because a reference
  // to it is returned.
  return inner ? static_cast<const RulerOptions&>(inner->Options().VerticalRuler()) : kDefaults;
}

bool VerticalRulerControl::ShowByDefault(const RichEditView& view) const {
  return view.ShowVerticalRulerByDefault();
}

Point VerticalRulerControl::ContentOffset() const {
  const Rect view_bounds = RichEditControl().GetViewBoundsInLayoutUnits();
  const PageViewInfo* page = CaretPageViewInfo();
  const int32_t page_top = page ? page->ClientBounds().top : 0;
  // The ruler follows the page that holds the caret. With one pixel to a unit, a view at 10, a
  // page content top of 500 and a ruler at y 30 give 10 + 500 - 30 = 480. Without such a page the
  // view's own top is used.
  return {0, LayoutUnitsToPixelsY(view_bounds.top + page_top) - y()};
}

}  // namespace qw
