// Page setup: the page setup dialog (opened on its margins or its paper page), the ribbon's paper
// size and margins galleries, portrait and landscape, the paper-kind drop-down, and the columns
// and line-numbering dialogs. All of them change the sections the selection touches; the page
// setup and columns dialogs may also apply to the whole document. A dialog opens on what the
// selected sections share (a value they differ on is left empty) and what the user accepts is
// one undo step; a cancelled dialog changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/core/command_texts.h"
#include "commands/core/view_commands.h"
#include "commands/formatting/section_commands.h"
#include "model/core/api_enums.h"
#include "model/formatting/section_infos.h"
#include "model/ui_values/ui_property_records.h"
#include "view/options/dialog_requests.h"

namespace qw {

class DialogRequestHandlers;

// The show-dialog steps the section dialogs share: the state carries the selected sections'
// value, the dialog is asked with it and the accepted value runs the section change.
template <typename T>
class ShowSectionFormCommandBase : public ChangeSectionFormattingCommandBase<T> {
 public:
  using State = ValueBasedCommandUIState<T>;
  using ChangeSectionFormattingCommandBase<T>::ChangeSectionFormattingCommandBase;
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override {
    return std::make_unique<State>();
  }
  // Raises the internal error when the accepted value arrives for a state that carries none.
  void ForceExecute(ICommandUIState& state) override;

 protected:
  // The section rule, hidden without dialogs when the command opens one; then the selected
  // sections' value.
  void UpdateUIStateCore(ICommandUIState& state) override;
  // False for the galleries, which change the sections without a dialog.
  virtual bool OpensForm() const { return true; }
  std::unique_ptr<SectionPropertyModifier<T>> CreateSectionModifier(
      const ICommandUIState& state) override;
  virtual std::unique_ptr<MergedSectionPropertyModifier<T>> CreateModifier(const T& value) = 0;
  // The selected sections' value: the sections from the first item's start to the last one's end
  // merged (the line-numbering merge keeps the last section's value).
  virtual T GetCurrentValue();
  virtual void ShowForm(DialogRequestHandlers& dialogs, const T& value,
                        std::function<void(const T&)> callback) = 0;
  // The selection's items, or the main story's whole text where `apply_type` says the whole
  // document (whatever story is being edited).
  void ModifyForApplyType(SectionPropertiesApplyType apply_type, ICommandUIState& state);
  // Which sections the dialog may apply to, from the sections of the last item's ends.
  void CalculateApplyTypes(SectionPropertiesApplyType& apply_type,
                           SectionPropertiesApplyTypes& available) const;

 private:
  bool applying_ = false;
};

// The page setup dialog, opened on the tab asked for.
struct PageSetupRequest {
  PageSetupInfo info;
  PageSetupFormCallback callback;
  PageSetupFormInitialTabPage initial_tab_page = PageSetupFormInitialTabPage::Margins;
};

class ShowPageSetupFormCommandBase : public ShowSectionFormCommandBase<PageSetupInfo> {
 public:
  using ShowSectionFormCommandBase::ShowSectionFormCommandBase;
  bool ShowsModalDialog() const override { return true; }
  virtual PageSetupFormInitialTabPage GetInitialTabPage() const {
    return PageSetupFormInitialTabPage::Margins;
  }

 protected:
  void ModifyDocumentModelCore(ICommandUIState& state) override;
  std::unique_ptr<MergedSectionPropertyModifier<PageSetupInfo>> CreateModifier(
      const PageSetupInfo& value) override;
  PageSetupInfo GetCurrentValue() override;
  void ShowForm(DialogRequestHandlers& dialogs, const PageSetupInfo& value,
                std::function<void(const PageSetupInfo&)> callback) override;
  // The state of a fresh read for the galleries; null when the state is hidden or disabled.
  std::unique_ptr<State> ReadGalleryState();
};

class ShowPageSetupFormCommand final
    : public CommandWithTexts<ShowPageSetupFormCommandBase,
                              CommandStringId::RichEditCommandShowPageSetupFormDescription,
                              CommandStringId::RichEditCommandShowPageSetupFormMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowPageSetupForm; }
  std::u16string GetImageName() const override { return u"Setup\\PageSetup.png"; }
};

class ShowPageMarginsSetupFormCommand final
    : public CommandWithTexts<ShowPageSetupFormCommandBase,
                              CommandStringId::RichEditCommandShowPageMarginsSetupFormDescription,
                              CommandStringId::RichEditCommandShowPageMarginsSetupFormMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowPageMarginsSetupForm; }
  std::u16string GetImageName() const override { return u"Pages\\PageMargins.png"; }
};

class ShowPagePaperSetupFormCommand final
    : public CommandWithTexts<ShowPageSetupFormCommandBase,
                              CommandStringId::RichEditCommandShowPagePaperSetupFormDescription,
                              CommandStringId::RichEditCommandShowPagePaperSetupFormMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowPagePaperSetupForm; }
  std::u16string GetImageName() const override { return u"Pages\\PaperSize.png"; }
  PageSetupFormInitialTabPage GetInitialTabPage() const override {
    return PageSetupFormInitialTabPage::Paper;
  }
};

// The paper size gallery: reads the selected sections' paper kind and applies a chosen one with
// its size (turned for a landscape page) to the sections the last read found. Executing it does
// nothing.
class ProcessPaperSizeGalleryCommand final
    : public CommandWithTexts<
          ShowPageSetupFormCommandBase,
          CommandStringId::RichEditCommandShowPagePaperSetupFormDescription,
          CommandStringId::RichEditCommandChangeSectionPagePaperKindMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  std::u16string GetImageName() const override { return u"Pages\\PaperSize.png"; }
  void ForceExecute(ICommandUIState& /*state*/) override {}
  // Custom when the sections differ, or when the command may not run.
  RichEditPaperKind GetCurrentPaperKind();
  // Custom keeps the sections' sizes. Nothing without a preceding read.
  void SetPaperKind(RichEditPaperKind kind);

 protected:
  bool OpensForm() const override { return false; }

 private:
  std::unique_ptr<State> page_setup_info_;
};

// The margins gallery, in inches as (top, bottom, left, right); a landscape page's margins are
// read and written turned a quarter, so that the presets describe the page as the user sees it.
class ProcessPageMarginsGalleryCommand final
    : public CommandWithTexts<ShowPageSetupFormCommandBase,
                              CommandStringId::RichEditCommandShowPageMarginsSetupFormDescription,
                              CommandStringId::RichEditCommandPageMarginsGalleryCaption> {
 public:
  using Margins = std::array<float, 4>;
  using CommandWithTexts::CommandWithTexts;
  std::u16string GetImageName() const override { return u"Pages\\PageMargins.png"; }
  void ForceExecute(ICommandUIState& /*state*/) override {}
  // Two decimals; 0 for a margin the sections differ on, all four 0 when the command may not run.
  Margins GetCurrentMargins();
  // Nothing without a preceding read.
  void SetMargins(const Margins& margins);

 protected:
  bool OpensForm() const override { return false; }

 private:
  std::unique_ptr<State> page_setup_info_;
};

// Portrait or landscape for every selected section: the page turns, the margins stay. Checked
// when every selected section already has it.
class SetPageOrientationCommandBase : public ToggleChangeSectionFormattingCommandBase<bool> {
 public:
  using ToggleChangeSectionFormattingCommandBase::ToggleChangeSectionFormattingCommandBase;
  virtual bool Landscape() const = 0;

 protected:
  std::unique_ptr<SectionPropertyModifier<bool>> CreateSectionModifier(
      const ICommandUIState& state) override;
  bool MatchesCheckedValue(const bool& value) const override { return value == Landscape(); }
};

class SetPortraitPageOrientationCommand final
    : public CommandWithTexts<
          SetPageOrientationCommandBase,
          CommandStringId::RichEditCommandSetPortraitPageOrientationDescription,
          CommandStringId::RichEditCommandSetPortraitPageOrientationMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SetPortraitPageOrientation; }
  std::u16string GetImageName() const override { return u"Pages\\PageOrientationPortrait.png"; }
  bool Landscape() const override { return false; }
};

class SetLandscapePageOrientationCommand final
    : public CommandWithTexts<
          SetPageOrientationCommandBase,
          CommandStringId::RichEditCommandSetLandscapePageOrientationDescription,
          CommandStringId::RichEditCommandSetLandscapePageOrientationMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::SetLandscapePageOrientation; }
  std::u16string GetImageName() const override { return u"Pages\\PageOrientationLandscape.png"; }
  bool Landscape() const override { return true; }
};

// The paper-kind drop-down: it carries the caption and the state (enabled and visible by the
// section rule, never checked); choosing a size goes through the paper size gallery, so running
// it raises "Not implemented".
class ChangeSectionPaperKindCommand final
    : public CommandWithTexts<
          ToggleChangeSectionFormattingCommandBase<RichEditPaperKind>,
          CommandStringId::RichEditCommandChangeSectionPagePaperKindDescription,
          CommandStringId::RichEditCommandChangeSectionPagePaperKindMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ChangeSectionPaperKind; }
  RichEditPaperKind PaperKind() const { return paper_kind_; }
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override {
    return std::make_unique<ValueBasedCommandUIState<RichEditPaperKind>>(paper_kind_);
  }
  void ForceExecute(ICommandUIState& state) override;
  // The kinds the drop-down offers: Letter, Legal, Folio, A4, B5, Executive, A5, A6.
  static const std::vector<RichEditPaperKind>& DefaultPaperKindList();
  // Every kind from 1 to 118 but the two reserved ones; the page setup dialog offers these.
  static const std::vector<RichEditPaperKind>& FullPaperKindList();

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  std::unique_ptr<SectionPropertyModifier<RichEditPaperKind>> CreateSectionModifier(
      const ICommandUIState& state) override;
  bool MatchesCheckedValue(const RichEditPaperKind& value) const override {
    return value == paper_kind_;
  }

 private:
  RichEditPaperKind paper_kind_ = RichEditPaperKind::Letter;
};

// The columns dialog's record: the columns it opens on, as the dialog or a handler of its
// form-showing event leaves them.
class ColumnsSetupFormControllerParameters : public FormControllerParameters {
 public:
  ColumnsSetupFormControllerParameters(IRichEditControl& control, const ColumnsInfoUI& info)
      : FormControllerParameters(control), columns_info_(info) {}
  ColumnsInfoUI& ColumnsInfo() { return columns_info_; }
  const ColumnsInfoUI& ColumnsInfo() const { return columns_info_; }

 private:
  ColumnsInfoUI columns_info_;
};
using ColumnsSetupFormShowingEventArgs = FormShowingEventArgs<ColumnsSetupFormControllerParameters>;
using ColumnsSetupFormCallback = std::function<void(const ColumnsInfoUI&)>;

// The columns dialog over the section's columns; the callback gets the accepted columns.
struct ColumnsSetupRequest {
  ColumnsInfoUI columns_info;
  ColumnsSetupFormCallback callback;
};

class ShowColumnsSetupFormCommand final
    : public CommandWithTexts<ShowSectionFormCommandBase<ColumnsInfoUI>,
                              CommandStringId::RichEditCommandShowColumnsSetupFormDescription,
                              CommandStringId::RichEditCommandShowColumnsSetupFormMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowColumnsSetupForm; }
  std::u16string GetImageName() const override { return u"Format\\Columns.png"; }
  bool ShowsModalDialog() const override { return true; }

 protected:
  void ModifyDocumentModelCore(ICommandUIState& state) override;
  std::unique_ptr<MergedSectionPropertyModifier<ColumnsInfoUI>> CreateModifier(
      const ColumnsInfoUI& value) override;
  ColumnsInfoUI GetCurrentValue() override;
  void ShowForm(DialogRequestHandlers& dialogs, const ColumnsInfoUI& value,
                std::function<void(const ColumnsInfoUI&)> callback) override;
};

struct LineNumberingRequest {
  LineNumberingInfo info;
  LineNumberingFormCallback callback;
};

class ShowLineNumberingFormCommand final
    : public CommandWithTexts<ShowSectionFormCommandBase<LineNumberingInfo>,
                              CommandStringId::RichEditCommandShowLineNumberingFormDescription,
                              CommandStringId::RichEditCommandShowLineNumberingFormMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowLineNumberingForm; }

 protected:
  std::unique_ptr<MergedSectionPropertyModifier<LineNumberingInfo>> CreateModifier(
      const LineNumberingInfo& value) override;
  void ShowForm(DialogRequestHandlers& dialogs, const LineNumberingInfo& value,
                std::function<void(const LineNumberingInfo&)> callback) override;
};

extern template class ChangeSectionFormattingCommandBase<PageSetupInfo>;
extern template class ChangeSectionFormattingCommandBase<ColumnsInfoUI>;
extern template class ChangeSectionFormattingCommandBase<LineNumberingInfo>;
extern template class ChangeSectionFormattingCommandBase<bool>;
extern template class ToggleChangeSectionFormattingCommandBase<bool>;
extern template class ChangeSectionFormattingCommandBase<RichEditPaperKind>;
extern template class ToggleChangeSectionFormattingCommandBase<RichEditPaperKind>;
extern template class ShowSectionFormCommandBase<PageSetupInfo>;
extern template class ShowSectionFormCommandBase<ColumnsInfoUI>;
extern template class ShowSectionFormCommandBase<LineNumberingInfo>;

}  // namespace qw
