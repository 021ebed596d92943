/*
 * Supplies the concrete parts of the editing control and keeps its two rulers in step with the
 * layout. The Create methods make the inner control, options and views, and the typed accessors
 * cast back to those same classes, so each pair has to agree. Once Started has subscribed, every
 * UpdateUI event runs UpdateRulers, which rebuilds the rulers whose caret layout changed. A
 * rebuild that alters a ruler's thickness has the control lay itself out again, since the view
 * gets the room the rulers leave.
 */
#include "control/window/rich_edit_control.h"

#include "base/finally.h"
#include "commands/formatting/numbering_list_commands.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/search/find_replace_commands.h"
#include "commands/structure/object_layout_commands.h"
#include "commands/structure/show_form_commands.h"
#include "commands/structure/style_dialog_commands.h"
#include "commands/tables/table_dialog_commands.h"
#include "control/dialogs/qt/qt_dialog_forms.h"
#include "control/input/control_keyboard_controller.h"
#include "control/ruler/ruler_view_info.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/control_document_servers.h"
#include "control/window/merge_records_command.h"
#include "control/window/ruler_controls.h"
#include "model/core/ruler_options.h"
#include "view/core/rich_edit_view.h"
#include "view/draft/draft_view.h"
#include "view/print_layout/print_layout_view.h"
#include "view/simple/simple_view.h"

namespace qw {

RichEditViewRepository::RichEditViewRepository(IRichEditControl& control)
    : RichEditCustomViewRepository(control) {
  // Called from this constructor because virtual calls made while the base is being built would
  // not reach this class's CreateViews.
  Initialize();
}

void RichEditViewRepository::CreateViews() {
  // The order fixes the indexes: PrintLayout, Simple and Draft cast the views at 0, 1 and 2
  // without a check, so a view put in between would be taken for the wrong class.
  AddView(RichEditView::Create<PrintLayoutView>(RichEditControl()));
  AddView(RichEditView::Create<SimpleView>(RichEditControl()));
  AddView(RichEditView::Create<DraftView>(RichEditControl()));
}

PrintLayoutView& RichEditViewRepository::PrintLayout() const {
  return static_cast<PrintLayoutView&>(*Views(0));
}

SimpleView& RichEditViewRepository::Simple() const { return static_cast<SimpleView&>(*Views(1)); }

DraftView& RichEditViewRepository::Draft() const { return static_cast<DraftView&>(*Views(2)); }

void RichEditViewRepository::SetSimple(const SimpleView& value) { Simple().Assign(value); }

void RichEditViewRepository::SetDraft(const DraftView& value) {
  Draft().SetPadding(value.Padding().Value());
}

// The requests are given a reference to the forms, so the forms are made first; the order of the
// member declarations decides this, not the order written here.
RichEditControl::RichEditControl(QWidget* parent)
    : RichEditControlBase(parent),
      dialog_forms_(std::make_unique<QtDialogForms>(this)),
      dialog_requests_(std::make_unique<RichEditDialogRequests>(*this, *dialog_forms_)) {}

std::unique_ptr<RichEditControl> RichEditControl::Create(QWidget* parent) {
  // The base's Make is used because the constructor is protected, and the base is a friend that
  // can reach it.
  return Make<RichEditControl>(parent);
}

// Both callbacks capture this and ask the control when they are called, so a dialog gets the unit
// in force at that moment, not the one at the start.
void RichEditControl::Started() {
  // Page Setup shows its lengths in the unit the control measures in.
  dialog_forms_->length_unit = [this] { return DocumentServer().MeasurementUnit(); };
  // The rulers follow the caret: a new page, column or paragraph rebuilds them.
  if (InnerRichEditControl* inner = GetInnerControl()) {
    update_ui_token_ =
        inner->UpdateUI().Add([this](IRichEditControl*, const EventArgs&) { UpdateRulers(); });
  }
}

RichEditControl::~RichEditControl() {
  // The handler captures this and uses the rulers, so it comes off the event before they are
  // destroyed. Without a token nothing was subscribed.
  if (InnerRichEditControl* inner = GetInnerControl(); inner && update_ui_token_)
    inner->UpdateUI().Remove(*update_ui_token_);
}

RichEditControlOptions* RichEditControl::Options() const {
  InnerRichEditControl* inner = GetInnerControl();
  // The unchecked cast rests on CreateOptions, which makes this class; an override that makes
  // another breaks it. Null while there is no inner control.
  return inner != nullptr ? static_cast<RichEditControlOptions*>(&inner->Options()) : nullptr;
}

RichEditViewRepository* RichEditControl::ViewRepository() const {
  InnerRichEditControl* inner = GetInnerControl();
  // The same bargain with CreateViewRepository: the cast is right as long as that method makes a
  // RichEditViewRepository.
  return inner != nullptr ? static_cast<RichEditViewRepository*>(inner->Views()) : nullptr;
}

const std::vector<RichEditCommandClass>& RichEditControl::ControlCommandClasses() {
  using Id = RichEditCommandId;
  // Built on the first call and shared by all controls. The order matters, as ShowEditStyleForm is
  // listed twice: moving the last row ahead of ShowEditStyleFormCommand would change which of the
  // two is made.
  static const std::vector<RichEditCommandClass> kClasses = {
      RichEditCommandClass::Of<ReplaceForwardCommand>(Id::ReplaceForward, "ReplaceForwardCommand"),
      RichEditCommandClass::Of<ReplaceAllForwardCommand>(Id::ReplaceAllForward,
                                                         "ReplaceAllForwardCommand"),
      RichEditCommandClass::Of<ShowFontFormCommand>(Id::ShowFontForm, "ShowFontFormCommand"),
      RichEditCommandClass::Of<ShowParagraphFormCommand>(Id::ShowParagraphForm,
                                                         "ShowParagraphFormCommand"),
      RichEditCommandClass::Of<ShowSymbolFormCommand>(Id::ShowSymbolForm, "ShowSymbolFormCommand"),
      RichEditCommandClass::Of<ShowNumberingListFormCommand>(Id::ShowNumberingListForm,
                                                             "ShowNumberingListFormCommand"),
      RichEditCommandClass::Of<SetPortraitPageOrientationCommand>(
          Id::SetPortraitPageOrientation, "SetPortraitPageOrientationCommand"),
      RichEditCommandClass::Of<SetLandscapePageOrientationCommand>(
          Id::SetLandscapePageOrientation, "SetLandscapePageOrientationCommand"),
      RichEditCommandClass::Of<ChangeSectionPaperKindCommand>(Id::ChangeSectionPaperKind,
                                                              "ChangeSectionPaperKindCommand"),
      RichEditCommandClass::Of<ShowInsertTableCellsFormCommand>(Id::ShowInsertTableCellsForm,
                                                                "ShowInsertTableCellsFormCommand"),
      RichEditCommandClass::Of<ShowDeleteTableCellsFormCommand>(Id::ShowDeleteTableCellsForm,
                                                                "ShowDeleteTableCellsFormCommand"),
      RichEditCommandClass::Of<ShowSplitTableCellsFormCommand>(Id::ShowSplitTableCellsForm,
                                                               "ShowSplitTableCellsFormCommand"),
      RichEditCommandClass::Of<ShowSplitTableCellsFormMenuCommand>(
          Id::ShowSplitTableCellsFormMenuItem, "ShowSplitTableCellsFormMenuCommand"),
      RichEditCommandClass::Of<ShowDeleteTableCellsFormMenuCommand>(
          Id::ShowDeleteTableCellsFormMenuItem, "ShowDeleteTableCellsFormMenuCommand"),
      RichEditCommandClass::Of<ShowLineNumberingFormCommand>(Id::ShowLineNumberingForm,
                                                             "ShowLineNumberingFormCommand"),
      RichEditCommandClass::Of<ShowPageSetupFormCommand>(Id::ShowPageSetupForm,
                                                         "ShowPageSetupFormCommand"),
      RichEditCommandClass::Of<ShowColumnsSetupFormCommand>(Id::ShowColumnsSetupForm,
                                                            "ShowColumnsSetupFormCommand"),
      RichEditCommandClass::Of<ShowTablePropertiesFormCommand>(Id::ShowTablePropertiesForm,
                                                               "ShowTablePropertiesFormCommand"),
      RichEditCommandClass::Of<ShowTablePropertiesFormMenuCommand>(
          Id::ShowTablePropertiesFormMenuItem, "ShowTablePropertiesFormMenuCommand"),
      RichEditCommandClass::Of<ShowPageMarginsSetupFormCommand>(Id::ShowPageMarginsSetupForm,
                                                                "ShowPageMarginsSetupFormCommand"),
      RichEditCommandClass::Of<ShowPagePaperSetupFormCommand>(Id::ShowPagePaperSetupForm,
                                                              "ShowPagePaperSetupFormCommand"),
      RichEditCommandClass::Of<ShowEditStyleFormCommand>(Id::ShowEditStyleForm,
                                                         "ShowEditStyleFormCommand"),
      RichEditCommandClass::Of<ShowFloatingObjectLayoutOptionsFormCommand>(
          Id::ShowFloatingObjectLayoutOptionsForm, "ShowFloatingObjectLayoutOptionsFormCommand"),
      RichEditCommandClass::Of<ShowTOCFormCommand>(Id::ShowTOCForm, "ShowTOCFormCommand"),
      RichEditCommandClass::Of<ShowMergeDatabaseRecordsFormCommand>(
          Id::ShowMergeDatabaseRecordsForm, "ShowMergeDatabaseRecordsFormCommand"),
      // Registered last under the edit-style identifier: the table makes this one for it.
      RichEditCommandClass::Of<ShowTableStyleFormCommand>(Id::ShowEditStyleForm,
                                                          "ShowTableStyleFormCommand"),
  };
  return kClasses;
}

std::unique_ptr<InnerRichEditControl> RichEditControl::CreateInnerControl() {
  auto inner = std::make_unique<InnerRichEditControl>(*this);
  for (const RichEditCommandClass& command_class : ControlCommandClasses())
    inner->RegisterCommand(command_class);
  // Registered after the control's own classes, so a dialog class is the later registration
  // wherever both lists use one identifier.
  for (const RichEditCommandClass& command_class : ControlDialogCommandClasses())
    inner->RegisterCommand(command_class);
  return inner;
}

std::unique_ptr<RichEditControlOptionsBase> RichEditControl::CreateOptions(
    IRichEditDocumentServer& document_server) {
  return std::make_unique<RichEditControlOptions>(&document_server);
}

std::unique_ptr<RichEditCustomViewRepository> RichEditControl::CreateViewRepository() {
  return std::make_unique<RichEditViewRepository>(*this);
}

std::shared_ptr<InternalRichEditDocumentServer> RichEditControl::CreateInternalDocumentServer() {
  return RichEditInternalDocumentServer::Create();
}

// ---- Rulers

IRulerControl* RichEditControl::CreateHorizontalRuler() {
  // The control owns the ruler; the pointer returned is good until this method is called again or
  // the control is destroyed.
  horizontal_ruler_ = std::make_unique<HorizontalRulerControl>(*this);
  return horizontal_ruler_.get();
}

IRulerControl* RichEditControl::CreateVerticalRuler() {
  vertical_ruler_ = std::make_unique<VerticalRulerControl>(*this);
  // The horizontal ruler's corner square lies over the vertical ruler's top.
  if (horizontal_ruler_) horizontal_ruler_->raise();
  return vertical_ruler_.get();
}

// A ruler that is absent or hidden counts as 0, so LayoutRulers takes no room from the view for
// it.
int32_t RichEditControl::GetHorizontalRulerHeight() const {
  return horizontal_ruler_ && horizontal_ruler_->IsVisible()
             ? horizontal_ruler_->GetHeightInPixels()
             : 0;
}

int32_t RichEditControl::GetVerticalRulerWidth() const {
  return vertical_ruler_ && vertical_ruler_->IsVisible() ? vertical_ruler_->GetWidthInPixels() : 0;
}

void RichEditControl::LayoutRulers() {
  // A reference to the base's rectangle: moving its top and left below is how the view's area is
  // handed back.
  Rect& client = LayoutClientBounds();
  const int32_t h = GetHorizontalRulerHeight();
  const int32_t w = GetVerticalRulerWidth();
  // Both start at the client area's corner; the view gets what is left.
  if (horizontal_ruler_) horizontal_ruler_->setGeometry(client.left, client.top, client.Width(), h);
  if (vertical_ruler_) vertical_ruler_->setGeometry(client.left, client.top, w, client.Height());
  // Moved only after both rulers are placed, since they share the untouched corner. For a client
  // area from 0,0 to 800,600 with h = 25 and w = 30, the horizontal ruler is 800 by 25, the
  // vertical one 30 by 600, and the view keeps 30,25 to 800,600.
  client.top += h;
  client.left += w;
}

bool RichEditControl::CalculateHorizontalRulerVisibility() const {
  const RichEditControlOptions* options = Options();
  // No options, which means no inner control yet, counts as hidden. The last argument is the
  // view's own default, which decides for Auto.
  return options != nullptr &&
         IsRulerShown(options->HorizontalRuler().Visibility(), ViewHost().ActiveView(),
                      &RichEditView::ShowHorizontalRulerByDefault);
}

bool RichEditControl::CalculateVerticalRulerVisibility() const {
  const RichEditControlOptions* options = Options();
  // Uses the vertical option and the view's vertical default, so either ruler can be shown without
  // the other.
  return options != nullptr &&
         IsRulerShown(options->VerticalRuler().Visibility(), ViewHost().ActiveView(),
                      &RichEditView::ShowVerticalRulerByDefault);
}

// The whole update is in the virtual visibility method, so overriding that one also governs the
// calls from UpdateRulers and Refresh.
void RichEditControl::UpdateHorizontalRuler() { UpdateHorizontalRulerVisibility(); }

void RichEditControl::UpdateVerticalRuler() { UpdateVerticalRulerVisibility(); }

void RichEditControl::UpdateHorizontalRulerVisibility() {
  if (!horizontal_ruler_) return;
  const bool visible = CalculateHorizontalRulerVisibility();
  // Set before any new layout below, because the ruler's height counts only while it is visible.
  horizontal_ruler_->setVisible(visible);
  if (!visible) return;
  // Taken before Reset and compared after it: going from 25 to 30 pixels calls for a new layout,
  // staying at 25 does not.
  const int32_t thickness = horizontal_ruler_->GetRulerSizeInPixels();
  // After a change the rulers follow at the next UpdateUI, on the new layout.
  if (!ModelChangePending()) horizontal_ruler_->Reset();
  if (thickness != horizontal_ruler_->GetRulerSizeInPixels()) RelayoutForRulers();
}

void RichEditControl::UpdateVerticalRulerVisibility() {
  if (!vertical_ruler_) return;
  const bool visible = CalculateVerticalRulerVisibility();
  vertical_ruler_->setVisible(visible);
  if (!visible) return;
  const int32_t thickness = vertical_ruler_->GetRulerSizeInPixels();
  // With a change pending Reset is skipped, the thickness stays equal and no new layout follows
  // from here.
  if (!ModelChangePending()) vertical_ruler_->Reset();
  if (thickness != vertical_ruler_->GetRulerSizeInPixels()) RelayoutForRulers();
}

void RichEditControl::RelayoutForRulers() {
  // A rebuilt view info changed a ruler's thickness: the view gets its new room, once.
  if (relayout_for_rulers_) return;
  // While this is set, a ruler update reached from inside the layout returns at the check above
  // instead of starting another layout.
  relayout_for_rulers_ = true;
  RecalculateLayout(false);
  relayout_for_rulers_ = false;
}

void RichEditControl::UpdateRulersVisibility() {
  UpdateHorizontalRuler();
  UpdateVerticalRuler();
}

void RichEditControl::RaiseBeforeExport(RichEditDocumentFormat format, std::u16string& target) {
  // The target is passed by reference, so what the handler writes reaches the caller; with no
  // handler it stays as given.
  if (on_before_export_) on_before_export_(*this, format, target);
}

void RichEditControl::UpdateRulers() {
  // A ruler without view info has to be built whatever the caret did, and the caret test is
  // skipped for it. A ruler not yet made asks for nothing.
  const auto changed = [](CustomRichEditRulerControl* ruler) {
    return ruler != nullptr && (ruler->ViewInfo() == nullptr || ruler->IsCaretLayoutChanged());
  };
  bool horizontal = false;
  bool vertical = false;
  {
    // Both rulers test the caret's place: with the layout held for both, it is found once and
    // the worker hands the token over once.
    RichEditView* view = ViewHost().ActiveView();
    if (view != nullptr) view->SuspendFormatting();
    // Resumes at the end of the block, also when a caret test throws, so each suspension is
    // matched on the same view even if the active view changes.
    Finally resume([view] {
      if (view != nullptr) view->ResumeFormatting();
    });
    // Both answers are taken before either ruler is rebuilt, so a new layout caused by the
    // horizontal one cannot alter the test of the vertical one.
    horizontal = changed(horizontal_ruler_.get());
    vertical = changed(vertical_ruler_.get());
  }
  // Rebuilt without the layout held: a new thickness lays the view out again, and that waits
  // for the visible pages.
  if (horizontal) UpdateHorizontalRuler();
  if (vertical) UpdateVerticalRuler();
}

void RichEditControl::Refresh(RefreshAction action) {
  RichEditControlBase::Refresh(action);
  // Under a window update lock the rulers are left alone, though the base has already had its
  // refresh.
  if (IsWindowUpdateLocked()) return;
  // The view info is made once the caret has a place in the layout.
  for (CustomRichEditRulerControl* ruler :
       {static_cast<CustomRichEditRulerControl*>(horizontal_ruler_.get()),
        static_cast<CustomRichEditRulerControl*>(vertical_ruler_.get())}) {
    if (ruler == nullptr || !ruler->IsVisible()) continue;
    // Missing or unready view info leads to a full update whatever the action is. A ready one is
    // kept, and repainted for Transforms alone; other actions leave the ruler to UpdateRulers.
    if (ruler->ViewInfo() == nullptr || !ruler->ViewInfo()->IsReady()) {
      if (ruler->IsHorizontal()) {
        UpdateHorizontalRuler();
      } else {
        UpdateVerticalRuler();
      }
    } else if (action == RefreshAction::Transforms) {
      ruler->update();
    }
  }
}

void RichEditControl::UpdateViewPainters(RichEditView& view) {
  RichEditControlBase::UpdateViewPainters(view);
  // Visibility is not asked: a hidden ruler gets its new painter as well and has it when it is
  // shown later.
  if (horizontal_ruler_) horizontal_ruler_->RecreatePainter();
  if (vertical_ruler_) vertical_ruler_->RecreatePainter();
}

std::unique_ptr<RichEditKeyboardController> RichEditControl::NewKeyboardController(
    IKeyboardControllerOwner& owner) {
  // A new controller for each call, bound to the given owner and handed over to the caller.
  return std::make_unique<RichEditControlKeyboardController>(owner);
}

}  // namespace qw
