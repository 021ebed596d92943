#include "control/window/rich_edit_control.h"

#include "commands/search/find_replace_commands.h"
#include "control/input/control_keyboard_controller.h"
#include "view/draft/draft_view.h"
#include "view/print_layout/print_layout_view.h"
#include "view/simple/simple_view.h"

namespace qw {

RichEditViewRepository::RichEditViewRepository(IRichEditControl& control)
    : RichEditCustomViewRepository(control) {
  Initialize();
}

void RichEditViewRepository::CreateViews() {
  AddView(RichEditView::Create<PrintLayoutView>(RichEditControl()));
  AddView(RichEditView::Create<SimpleView>(RichEditControl()));
  AddView(RichEditView::Create<DraftView>(RichEditControl()));
}

PrintLayoutView& RichEditViewRepository::PrintLayout() const {
  return static_cast<PrintLayoutView&>(*Views(0));
}

SimpleView& RichEditViewRepository::Simple() const { return static_cast<SimpleView&>(*Views(1)); }

DraftView& RichEditViewRepository::Draft() const { return static_cast<DraftView&>(*Views(2)); }

RichEditControl::RichEditControl(QWidget* parent) : RichEditControlBase(parent) { Initialize(); }

RichEditControl::~RichEditControl() = default;

RichEditControlOptions* RichEditControl::Options() const {
  return static_cast<RichEditControlOptions*>(GetOptions());
}

RichEditViewRepository* RichEditControl::ViewRepository() const {
  return static_cast<RichEditViewRepository*>(Views());
}

const std::vector<RichEditCommandClass>& RichEditControl::ControlCommandClasses() {
  using Id = RichEditCommandId;
  static const std::vector<RichEditCommandClass> kClasses = {
      RichEditCommandClass::Of<ReplaceForwardCommand>(Id::ReplaceForward, "ReplaceForwardCommand"),
      RichEditCommandClass::Of<ReplaceAllForwardCommand>(Id::ReplaceAllForward,
                                                         "ReplaceAllForwardCommand"),
      RichEditCommandClass::Placeholder(Id::ShowFontForm, "ShowFontFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowParagraphForm, "ShowParagraphFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowSymbolForm, "ShowSymbolFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowNumberingListForm, "ShowNumberingListFormCommand"),
      RichEditCommandClass::Placeholder(Id::SetPortraitPageOrientation,
                                        "SetPortraitPageOrientationCommand"),
      RichEditCommandClass::Placeholder(Id::SetLandscapePageOrientation,
                                        "SetLandscapePageOrientationCommand"),
      RichEditCommandClass::Placeholder(Id::ChangeSectionPaperKind,
                                        "ChangeSectionPaperKindCommand"),
      RichEditCommandClass::Placeholder(Id::ShowInsertTableCellsForm,
                                        "ShowInsertTableCellsFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowDeleteTableCellsForm,
                                        "ShowDeleteTableCellsFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowSplitTableCellsForm,
                                        "ShowSplitTableCellsFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowSplitTableCellsFormMenuItem,
                                        "ShowSplitTableCellsFormMenuCommand"),
      RichEditCommandClass::Placeholder(Id::ShowDeleteTableCellsFormMenuItem,
                                        "ShowDeleteTableCellsFormMenuCommand"),
      RichEditCommandClass::Placeholder(Id::ShowLineNumberingForm, "ShowLineNumberingFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowPageSetupForm, "ShowPageSetupFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowColumnsSetupForm, "ShowColumnsSetupFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowTablePropertiesForm,
                                        "ShowTablePropertiesFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowTablePropertiesFormMenuItem,
                                        "ShowTablePropertiesFormMenuCommand"),
      RichEditCommandClass::Placeholder(Id::ShowPageMarginsSetupForm,
                                        "ShowPageMarginsSetupFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowPagePaperSetupForm,
                                        "ShowPagePaperSetupFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowEditStyleForm, "ShowEditStyleFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowFloatingObjectLayoutOptionsForm,
                                        "ShowFloatingObjectLayoutOptionsFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowTOCForm, "ShowTOCFormCommand"),
      RichEditCommandClass::Placeholder(Id::ShowMergeDatabaseRecordsForm,
                                        "ShowMergeDatabaseRecordsFormCommand"),
      // Registered last under the edit-style identifier: the table makes this one for it.
      RichEditCommandClass::Placeholder(Id::ShowEditStyleForm, "ShowTableStyleFormCommand"),
  };
  return kClasses;
}

std::unique_ptr<InnerRichEditControl> RichEditControl::CreateInnerControl() {
  auto inner = std::make_unique<InnerRichEditControl>(*this);
  for (const RichEditCommandClass& command_class : ControlCommandClasses())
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

std::unique_ptr<RichEditKeyboardController> RichEditControl::NewKeyboardController(
    IKeyboardControllerOwner& owner) {
  return std::make_unique<RichEditControlKeyboardController>(owner);
}

}  // namespace qw
