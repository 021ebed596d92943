// The application's handlers of the editing control's events: each is called with the control
// as the sender when the inner control (or the model's mail merge) raises its event of the same
// name; one handler each, none by default. The control owns one and hands it out
// (`control.Handlers().SetOnDocumentLoaded(...)`).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "base/multicast_event.h"
#include "model/core/control_event_args.h"
#include "platform/input/keys.h"

namespace qw {

class CalculateDocumentVariableEventArgs;
class IRichEditControl;
class MailMergeFinishedEventArgs;
class MailMergeGetTargetDocumentEventArgs;
class MailMergeRecordFinishedEventArgs;
class MailMergeRecordStartedEventArgs;
class MailMergeStartedEventArgs;
class RichEditControlBase;

class RichEditControlEvents {
 public:
  using NotifyHandler = std::function<void(RichEditControlBase& sender)>;
  using ClosingHandler = std::function<void(RichEditControlBase& sender, bool& can_close)>;
  using HyperlinkClickHandler =
      std::function<void(RichEditControlBase& sender, RichEditHyperlinkClickEventArgs& args)>;
  template <class Args>
  using ArgsHandler = std::function<void(RichEditControlBase& sender, Args& args)>;
  // The key events of the application: it may clear the key (0) so the control ignores it.
  using KeyHandler = std::function<void(uint16_t& key, ShiftState shift)>;

  const NotifyHandler& OnAfterExport() const { return on_after_export_; }
  void SetOnAfterExport(NotifyHandler value) { on_after_export_ = std::move(value); }
  const NotifyHandler& OnActiveViewChanged() const { return on_active_view_changed_; }
  void SetOnActiveViewChanged(NotifyHandler value) { on_active_view_changed_ = std::move(value); }
  // The handler may refuse by clearing `can_close`.
  const ClosingHandler& OnDocumentClosing() const { return on_document_closing_; }
  void SetOnDocumentClosing(ClosingHandler value) { on_document_closing_ = std::move(value); }
  const NotifyHandler& OnContentChanged() const { return on_content_changed_; }
  void SetOnContentChanged(NotifyHandler value) { on_content_changed_ = std::move(value); }
  const NotifyHandler& OnDocumentLoaded() const { return on_document_loaded_; }
  void SetOnDocumentLoaded(NotifyHandler value) { on_document_loaded_ = std::move(value); }
  const NotifyHandler& OnDocumentProtectionChanged() const {
    return on_document_protection_changed_;
  }
  void SetOnDocumentProtectionChanged(NotifyHandler value) {
    on_document_protection_changed_ = std::move(value);
  }
  const NotifyHandler& OnEmptyDocumentCreated() const { return on_empty_document_created_; }
  void SetOnEmptyDocumentCreated(NotifyHandler value) {
    on_empty_document_created_ = std::move(value);
  }
  // A handler that sets `Handled` keeps the link from being followed.
  const HyperlinkClickHandler& OnHyperlinkClick() const { return on_hyperlink_click_; }
  void SetOnHyperlinkClick(HyperlinkClickHandler value) { on_hyperlink_click_ = std::move(value); }
  const NotifyHandler& OnModifiedChanged() const { return on_modified_changed_; }
  void SetOnModifiedChanged(NotifyHandler value) { on_modified_changed_ = std::move(value); }
  const NotifyHandler& OnPageBackgroundChanged() const { return on_page_background_changed_; }
  void SetOnPageBackgroundChanged(NotifyHandler value) {
    on_page_background_changed_ = std::move(value);
  }
  const NotifyHandler& OnPlainTextChanged() const { return on_plain_text_changed_; }
  void SetOnPlainTextChanged(NotifyHandler value) { on_plain_text_changed_ = std::move(value); }
  const NotifyHandler& OnReadOnlyChanged() const { return on_read_only_changed_; }
  void SetOnReadOnlyChanged(NotifyHandler value) { on_read_only_changed_ = std::move(value); }
  const NotifyHandler& OnSelectionChanged() const { return on_selection_changed_; }
  void SetOnSelectionChanged(NotifyHandler value) { on_selection_changed_ = std::move(value); }
  const NotifyHandler& OnZoomChanged() const { return on_zoom_changed_; }
  void SetOnZoomChanged(NotifyHandler value) { on_zoom_changed_ = std::move(value); }

  // The mail merge's steps, with this document as the merge's template, and the values the
  // document's variables ask for, with the arguments as the merge gives them.
  const ArgsHandler<MailMergeStartedEventArgs>& OnMailMergeStarted() const {
    return on_mail_merge_started_;
  }
  void SetOnMailMergeStarted(ArgsHandler<MailMergeStartedEventArgs> value) {
    on_mail_merge_started_ = std::move(value);
  }
  const ArgsHandler<MailMergeRecordStartedEventArgs>& OnMailMergeRecordStarted() const {
    return on_mail_merge_record_started_;
  }
  void SetOnMailMergeRecordStarted(ArgsHandler<MailMergeRecordStartedEventArgs> value) {
    on_mail_merge_record_started_ = std::move(value);
  }
  const ArgsHandler<MailMergeRecordFinishedEventArgs>& OnMailMergeRecordFinished() const {
    return on_mail_merge_record_finished_;
  }
  void SetOnMailMergeRecordFinished(ArgsHandler<MailMergeRecordFinishedEventArgs> value) {
    on_mail_merge_record_finished_ = std::move(value);
  }
  const ArgsHandler<MailMergeFinishedEventArgs>& OnMailMergeFinished() const {
    return on_mail_merge_finished_;
  }
  void SetOnMailMergeFinished(ArgsHandler<MailMergeFinishedEventArgs> value) {
    on_mail_merge_finished_ = std::move(value);
  }
  const ArgsHandler<MailMergeGetTargetDocumentEventArgs>& OnMailMergeGetTargetDocument() const {
    return on_mail_merge_get_target_document_;
  }
  void SetOnMailMergeGetTargetDocument(ArgsHandler<MailMergeGetTargetDocumentEventArgs> value) {
    on_mail_merge_get_target_document_ = std::move(value);
  }
  const ArgsHandler<CalculateDocumentVariableEventArgs>& OnCalculateDocumentVariable() const {
    return on_calculate_document_variable_;
  }
  void SetOnCalculateDocumentVariable(ArgsHandler<CalculateDocumentVariableEventArgs> value) {
    on_calculate_document_variable_ = std::move(value);
  }

  // The application's key hooks, run before the keyboard controller sees the key.
  const KeyHandler& OnKeyDown() const { return on_key_down_; }
  void SetOnKeyDown(KeyHandler value) { on_key_down_ = std::move(value); }
  const KeyHandler& OnKeyUp() const { return on_key_up_; }
  void SetOnKeyUp(KeyHandler value) { on_key_up_ = std::move(value); }
  // Raised for each shortcut the keyboard finds a command for, after the inner control's own
  // say: a handler may refuse the command (Allow) or take it over (Handled).
  MulticastEvent<IRichEditControl*, RichEditShortCutEventArgs&>& OnShortCut() { return short_cut_; }

 private:
  NotifyHandler on_after_export_;
  NotifyHandler on_active_view_changed_;
  ClosingHandler on_document_closing_;
  NotifyHandler on_content_changed_;
  NotifyHandler on_document_loaded_;
  NotifyHandler on_document_protection_changed_;
  NotifyHandler on_empty_document_created_;
  HyperlinkClickHandler on_hyperlink_click_;
  NotifyHandler on_modified_changed_;
  NotifyHandler on_page_background_changed_;
  NotifyHandler on_plain_text_changed_;
  NotifyHandler on_read_only_changed_;
  NotifyHandler on_selection_changed_;
  NotifyHandler on_zoom_changed_;
  ArgsHandler<MailMergeStartedEventArgs> on_mail_merge_started_;
  ArgsHandler<MailMergeRecordStartedEventArgs> on_mail_merge_record_started_;
  ArgsHandler<MailMergeRecordFinishedEventArgs> on_mail_merge_record_finished_;
  ArgsHandler<MailMergeFinishedEventArgs> on_mail_merge_finished_;
  ArgsHandler<MailMergeGetTargetDocumentEventArgs> on_mail_merge_get_target_document_;
  ArgsHandler<CalculateDocumentVariableEventArgs> on_calculate_document_variable_;
  KeyHandler on_key_down_;
  KeyHandler on_key_up_;
  MulticastEvent<IRichEditControl*, RichEditShortCutEventArgs&> short_cut_;
};

}  // namespace qw
