// The editing control an application puts on its window: the base with its concrete classes
// chosen (the inner control with the published keyboard, the options with both scroll bars, the
// three views), the page gaps of the print layout, and the control's extra commands.
//
//   std::unique_ptr<RichEditControl> control = RichEditControl::Create();
//   control->DocumentServer().LoadDocument(u"letter.docx");
//   control->DocumentServer().SaveDocument(u"letter.rtf");
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "control/dialogs/rich_edit_dialog_requests.h"
#include "control/server/server_control_options.h"
#include "control/window/rich_edit_control_base.h"
#include "view/core/rich_edit_view.h"

namespace qw {

class DraftView;
class HorizontalRulerControl;
class PrintLayoutView;
class QtDialogForms;
class SimpleView;
class VerticalRulerControl;

// The views of the control: print layout, simple and draft, at 0, 1 and 2.
class RichEditViewRepository final : public RichEditCustomViewRepository {
 public:
  explicit RichEditViewRepository(IRichEditControl& control);
  PrintLayoutView& PrintLayout() const;
  SimpleView& Simple() const;
  DraftView& Draft() const;
  // Copy the settings of the given view into the repository's own: the simple view's padding and
  // word wrap, the draft view's padding.
  void SetSimple(const SimpleView& value);
  void SetDraft(const DraftView& value);

 protected:
  void CreateViews() override;
};

class RichEditControlOptions final : public RichEditControlCustomOptions {
 public:
  using RichEditControlCustomOptions::RichEditControlCustomOptions;
};

class RichEditControl;

// Before a save writes: the handler may change where it goes (the target URI of the export).
using RichEditControlBeforeExportEvent = std::function<void(
    RichEditControl& sender, RichEditDocumentFormat format, std::u16string& target_uri)>;

class RichEditControl : public RichEditControlBase {
 public:
  // A started control (see RichEditControlBase::Make).
  static std::unique_ptr<RichEditControl> Create(QWidget* parent = nullptr);
  ~RichEditControl() override;

  RichEditControlOptions* Options() const;
  RichEditViewRepository* ViewRepository() const;

  // The gaps around the pages of the print layout, pixels.
  int32_t GetPageBorderLeft() const override { return 19; }
  int32_t GetPageBorderRight() const override { return 19; }
  int32_t GetPageBorderTop() const override { return 17; }
  int32_t GetPageBorderBottom() const override { return 21; }

  // The dialogs the commands ask for: the form-showing events are raised here, and the control's
  // own Qt dialogs answer what no handler answered.
  DialogRequestHandlers* DialogRequests() const override { return dialog_requests_.get(); }
  RichEditDialogRequests& Dialogs() const { return *dialog_requests_; }
  QtDialogForms& DialogForms() const { return *dialog_forms_; }

  // The classes the control adds to the inner control's command table, in their order.
  static const std::vector<RichEditCommandClass>& ControlCommandClasses();

  // ---- The rulers: made with the inner control, placed along the top and the left of the
  // client area, shown as their options and the active view ask.
  HorizontalRulerControl* GetHorizontalRuler() const { return horizontal_ruler_.get(); }
  VerticalRulerControl* GetVerticalRuler() const { return vertical_ruler_.get(); }
  IRulerControl* CreateHorizontalRuler() override;
  IRulerControl* CreateVerticalRuler() override;
  void UpdateRulers() override;
  void UpdateHorizontalRuler() override;
  void UpdateVerticalRuler() override;
  // Whether each ruler is to be shown: Visible and Hidden say so, Auto asks the active view.
  virtual bool CalculateHorizontalRulerVisibility() const;
  virtual bool CalculateVerticalRulerVisibility() const;
  // Shows or hides the ruler as calculated; a shown one is rebuilt from the caret's layout.
  virtual void UpdateHorizontalRulerVisibility();
  virtual void UpdateVerticalRulerVisibility();
  void Refresh(RefreshAction action) override;
  void UpdateViewPainters(RichEditView& view) override;
  const RichEditControlBeforeExportEvent& OnBeforeExport() const { return on_before_export_; }
  void SetOnBeforeExport(RichEditControlBeforeExportEvent value) {
    on_before_export_ = std::move(value);
  }

 protected:
  friend class RichEditControlBase;
  explicit RichEditControl(QWidget* parent = nullptr);
  // The dialogs' length unit and the rulers' subscription to the caret's moves.
  void Started() override;
  std::unique_ptr<InnerRichEditControl> CreateInnerControl() override;
  std::unique_ptr<RichEditControlOptionsBase> CreateOptions(
      IRichEditDocumentServer& document_server) override;
  std::unique_ptr<RichEditCustomViewRepository> CreateViewRepository() override;
  // A RichEditInternalDocumentServer: its documents ask for a password with the dialog and
  // merge with the document API's options, as this control does.
  std::shared_ptr<InternalRichEditDocumentServer> CreateInternalDocumentServer() override;
  std::unique_ptr<RichEditKeyboardController> NewKeyboardController(
      IKeyboardControllerOwner& owner) override;
  int32_t GetVerticalRulerWidth() const override;
  int32_t GetHorizontalRulerHeight() const override;
  void LayoutRulers() override;
  void UpdateRulersVisibility() override;
  void RaiseBeforeExport(RichEditDocumentFormat format, std::u16string& target) override;

 private:
  void RelayoutForRulers();

  // Made before the inner control, which may ask for a dialog while it starts.
  std::unique_ptr<QtDialogForms> dialog_forms_;
  std::unique_ptr<RichEditDialogRequests> dialog_requests_;
  std::unique_ptr<HorizontalRulerControl> horizontal_ruler_;
  std::unique_ptr<VerticalRulerControl> vertical_ruler_;
  bool relayout_for_rulers_ = false;
  std::optional<EventToken> update_ui_token_;
  RichEditControlBeforeExportEvent on_before_export_;
};

}  // namespace qw
