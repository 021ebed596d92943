#include "control/window/ruler_controls.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/ruler_view_info.h"
#include "control/window/rich_edit_control_base.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/ruler_options.h"
#include "model/document/document_model.h"
#include "model/document/section.h"
#include "model/document/section_bounds_calculators.h"
#include "model/story/simple_paragraph.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// The tick-mark font: "Arial" 7 pt at the control's scale (fontconfig gives its metric alias).
QFont CreateTickMarkFont(float scale) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(7.0 * scale);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace

// ---- CustomRichEditRulerControl

CustomRichEditRulerControl::CustomRichEditRulerControl(RichEditControlBase& control,
                                                       bool horizontal)
    : VCLControl(&control),
      RulerControlBase(*control.GetDocumentModelOrNull()),
      control_(control),
      horizontal_(horizontal),
      tick_mark_font_(CreateTickMarkFont(ScaleFactor())) {
  if (horizontal) {
    orientation_ = std::make_unique<HorizontalOrientation>();
  } else {
    orientation_ = std::make_unique<VerticalOrientation>();
  }
  // Clicks on a ruler leave the focus in the editing control.
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::PreventContextMenu);
  SetLookAndFeel(control.LookAndFeel());
  setGeometry(0, 0, 5, 5);
  // Until a view info sets it: the numbers' height with the margins and paddings around them.
  const QFontMetricsF metrics(tick_mark_font_);
  thickness_ = static_cast<int32_t>(std::ceil(metrics.height())) +
               static_cast<int32_t>(std::lround(14.0 * ScaleFactor()));
}

CustomRichEditRulerControl::~CustomRichEditRulerControl() {
  PinViewInfo(nullptr);
  ClearDirtyViewInfos();
}

RichEditView* CustomRichEditRulerControl::ActiveView() const { return control_.ActiveView(); }

bool CustomRichEditRulerControl::IsVisible() const {
  const RichEditView* view = ActiveView();
  switch (Options().Visibility()) {
    case RichEditRulerVisibility::Visible:
      return true;
    case RichEditRulerVisibility::Hidden:
      return false;
    case RichEditRulerVisibility::Auto:
      break;
  }
  return view != nullptr && ShowByDefault(*view);
}

void CustomRichEditRulerControl::UpdateRuler() {
  // Without a layout there is nothing to show yet.
  if (!UpdateCaretPosition(DocumentLayoutDetailsLevel::Column)) return;
  if (IsVisible()) {
    std::unique_ptr<RulerViewInfoBase> view_info = CreateViewInfo();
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
  if (ViewInfo() != nullptr) {
    painter_->Initialize();
    painter_initialized_ = true;
  }
}

IRichEditControl* CustomRichEditRulerControl::GetRichEditControl() const { return &control_; }

float CustomRichEditRulerControl::ZoomFactor() const {
  const RichEditView* view = ActiveView();
  return (view ? view->ZoomFactor() : 1.0F) * ScaleFactor();
}

float CustomRichEditRulerControl::DpiX() const { return control_.DpiX(); }

float CustomRichEditRulerControl::DpiY() const { return control_.DpiY(); }

Size CustomRichEditRulerControl::MeasureText(std::u16string_view text) const {
  const QFontMetricsF metrics(tick_mark_font_);
  const QString string = QString::fromStdU16String(std::u16string(text));
  const auto width = static_cast<int32_t>(std::ceil(metrics.horizontalAdvance(string)));
  const auto height = static_cast<int32_t>(std::ceil(metrics.height()));
  return {PixelsToLayoutUnitsX(width), PixelsToLayoutUnitsY(height)};
}

const HorizontalRulerOptions& CustomRichEditRulerControl::HorizontalRuler() const {
  static const HorizontalRulerOptions kDefaults;
  const RichEditControlOptionsBase* options = control_.GetOptions();
  return options ? options->HorizontalRuler() : kDefaults;
}

RichEditDocumentUnit CustomRichEditRulerControl::UIUnit() const {
  return control_.MeasurementUnit();
}

bool CustomRichEditRulerControl::UpdateCaretPosition(DocumentLayoutDetailsLevel level) {
  RichEditView* view = ActiveView();
  return view != nullptr && view->CaretPosition().Update(level);
}

PageViewInfo* CustomRichEditRulerControl::CaretPageViewInfo() const {
  const RichEditView* view = ActiveView();
  return view ? view->CaretPosition().GetPageViewInfo() : nullptr;
}

RichEditViewType CustomRichEditRulerControl::ViewType() const {
  return control_.GetActiveViewType();
}

Rect CustomRichEditRulerControl::LayoutPageClientBounds(const SectionProperties& section) const {
  const PageBoundsCalculator calculator(GetDocumentModel().ToDocumentLayoutUnitConverter());
  return calculator.CalculatePageClientBoundsCore(section.PageWidth(), section.PageHeight(),
                                                  section.LeftMargin(), section.TopMargin(),
                                                  section.RightMargin(), section.BottomMargin());
}

Rect CustomRichEditRulerControl::FirstPageClientBounds() const {
  const RichEditView* view = ActiveView();
  PageViewInfo* first = view ? view->PageViewInfos().First() : nullptr;
  return first ? first->ClientBounds() : Rect{};
}

bool CustomRichEditRulerControl::IsEditable() const { return !control_.IsReadOnly(); }

RulerColors CustomRichEditRulerControl::CreateColors() const {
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

std::unique_ptr<SectionProperties> CustomRichEditRulerControl::GetSectionProperties() const {
  DocumentModel& model = GetDocumentModel();
  const CustomPieceTable* story = model.ActivePieceTable();
  Section* section = nullptr;
  if (story != nullptr && story->IsMain()) {
    const int32_t index = model.LookupSectionIndexByParagraphIndex(GetParagraphIndex());
    if (index >= 0 && index < model.Sections().Count()) section = model.Sections().GetItem(index);
  }
  // Headers, footers, notes and text boxes follow the active section.
  if (section == nullptr) section = model.GetActiveSection();
  if (section == nullptr && model.Sections().Count() > 0) section = model.Sections().GetItem(0);
  return section ? std::make_unique<SectionProperties>(*section) : nullptr;
}

TableCellViewInfo* CustomRichEditRulerControl::GetTableCellViewInfo() {
  RichEditView* view = ActiveView();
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
  if (painter_ && IsVisible()) DrawRuler(painter);
}

// ---- HorizontalRulerControl

HorizontalRulerControl::HorizontalRulerControl(RichEditControlBase& control)
    : CustomRichEditRulerControl(control, true) {
  RecreatePainter();
}

std::unique_ptr<RulerViewInfoBase> HorizontalRulerControl::CreateViewInfo() {
  DocumentModel& model = GetDocumentModel();
  CustomPieceTable* story = model.ActivePieceTable();
  std::unique_ptr<SectionProperties> section = GetSectionProperties();
  if (story == nullptr || section == nullptr) return nullptr;
  const bool is_main = story->IsMain();
  const int32_t index = GetParagraphIndex();
  Paragraph* paragraph = nullptr;
  if (index >= 0 && index < story->Paragraphs().Count())
    paragraph = dynamic_cast<Paragraph*>(story->Paragraphs().GetItemBase(index));
  int32_t column_index = 0;
  if (is_main && UpdateCaretPosition(DocumentLayoutDetailsLevel::Column))
    column_index = CaretColumnIndex();
  TableCellViewInfo* cell = GetTableCellViewInfo();
  std::vector<int32_t> positions;
  if (cell != nullptr) {
    const auto& aligned = cell->GetTableViewInfo().GetVerticalBorderPositions().AlignedPosition();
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
  DocumentModel& model = GetDocumentModel();
  const CustomPieceTable* story = model.ActivePieceTable();
  std::unique_ptr<SectionProperties> section = GetSectionProperties();
  if (story == nullptr || section == nullptr) return nullptr;
  TableCellViewInfo* cell = GetTableCellViewInfo();
  std::vector<int32_t> positions;
  if (cell != nullptr) {
    const auto& anchors = cell->GetTableViewInfo().Anchors();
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
  const RichEditControlOptionsBase* options = RichEditControl().GetOptions();
  return options ? static_cast<const RulerOptions&>(options->VerticalRuler()) : kDefaults;
}

bool VerticalRulerControl::ShowByDefault(const RichEditView& view) const {
  return view.ShowVerticalRulerByDefault();
}

Point VerticalRulerControl::ContentOffset() const {
  const Rect view_bounds = RichEditControl().GetViewBoundsInLayoutUnits();
  const PageViewInfo* page = CaretPageViewInfo();
  const int32_t page_top = page ? page->ClientBounds().top : 0;
  return {0, LayoutUnitsToPixelsY(view_bounds.top + page_top) - y()};
}

}  // namespace qw
