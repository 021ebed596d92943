// The arguments of the events that the editing control and the document model publish to the
// program: page formatting, shortcuts, hyperlink clicks, mail merge and document variables.
//
// Handlers receive the arguments by reference and may set the writable ones (Handled, Allow,
// TargetDocument ...). Mail-merge arguments create their API documents only when a handler asks
// for one, once per argument object, and never without a model.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/document_container.h"
#include "model/core/events.h"
#include "model/core/field_tokens.h"
#include "model/core/value.h"
#include "platform/input/keys.h"

namespace qw {

class IRichEditControl;
class IRichEditMergeFieldName;
// The command identifiers; the commands define the members.
enum class RichEditCommandId : uint16_t;

class PageFormattedEventArgs : public EventArgs {
 public:
  explicit PageFormattedEventArgs(int32_t page_index) : page_index_(page_index) {}
  int32_t PageIndex() const { return page_index_; }

 private:
  int32_t page_index_;
};

// A shortcut is about to run a command; it runs only when, after the event, Allow still holds and
// no handler set Handled.
class RichEditShortCutEventArgs : public EventArgs {
 public:
  RichEditShortCutEventArgs(RichEditCommandId command, uint16_t key_data, bool alt_gr,
                            ShiftState shift)
      : alt_gr_(alt_gr), command_(command), key_data_(key_data), shift_(shift) {}

  bool Allow() const { return allow_; }
  void SetAllow(bool value) { allow_ = value; }
  bool AltGr() const { return alt_gr_; }
  RichEditCommandId Command() const { return command_; }
  uint16_t KeyData() const { return key_data_; }
  bool Handled() const { return handled_; }
  void SetHandled(bool value) { handled_ = value; }
  ShiftState Shift() const { return shift_; }
  void SetShift(ShiftState value) { shift_ = value; }

 private:
  bool allow_ = true;
  bool alt_gr_;
  RichEditCommandId command_;
  uint16_t key_data_;
  bool handled_ = false;
  ShiftState shift_;
};

class RichEditHyperlinkClickEventArgs : public EventArgs {
 public:
  RichEditHyperlinkClickEventArgs(std::shared_ptr<IRichEditHyperlink> hyperlink,
                                  ShortCut modifier_keys)
      : hyperlink_(std::move(hyperlink)), modifier_keys_(modifier_keys) {}

  bool Handled() const { return handled_; }
  void SetHandled(bool value) { handled_ = value; }
  const std::shared_ptr<IRichEditHyperlink>& Hyperlink() const { return hyperlink_; }
  ShortCut ModifierKeys() const { return modifier_keys_; }
  bool Control() const { return (modifier_keys_ & kShortCutCtrl) != 0; }
  bool Alt() const { return (modifier_keys_ & kShortCutAlt) != 0; }
  bool Shift() const { return (modifier_keys_ & kShortCutShift) != 0; }

 private:
  bool handled_ = false;
  std::shared_ptr<IRichEditHyperlink> hyperlink_;
  ShortCut modifier_keys_;
};

using MergeFieldNameList = std::vector<std::shared_ptr<IRichEditMergeFieldName>>;

class CustomizeMergeFieldsEventArgs : public EventArgs {
 public:
  explicit CustomizeMergeFieldsEventArgs(MergeFieldNameList merge_fields_names)
      : merge_fields_names_(std::move(merge_fields_names)) {}
  const MergeFieldNameList& MergeFieldsNames() const { return merge_fields_names_; }
  // The handler may replace the whole list.
  void SetMergeFieldsNames(MergeFieldNameList value) { merge_fields_names_ = std::move(value); }

 private:
  MergeFieldNameList merge_fields_names_;
};

// The API document of one model, made on first request by the document server and kept until
// Clear. Without a model (or a server) there is no document and nothing is made.
class LazyDocument {
 public:
  LazyDocument(IInnerRichEditDocumentContainerOwner* owner, DocumentModel* document_model)
      : owner_(owner), document_model_(document_model) {}
  std::shared_ptr<IRichEditDocument> Get();
  // Releases the container; the model stays with its owner.
  void Clear() { container_.reset(); }

 private:
  IInnerRichEditDocumentContainerOwner* owner_;
  DocumentModel* document_model_;
  std::shared_ptr<IRichEditDocumentContainer> container_;
};

class MailMergeCustomEventArgs : public CancelEventArgs {
 public:
  // The owner and the model outlive the arguments.
  MailMergeCustomEventArgs(IInnerRichEditDocumentContainerOwner* owner,
                           DocumentModel* document_model)
      : CancelEventArgs(false), document_(owner, document_model) {}

  const std::u16string& OperationDescription() const { return operation_description_; }
  void SetOperationDescription(const std::u16string& value) { operation_description_ = value; }
  std::shared_ptr<IRichEditDocument> Document() { return document_.Get(); }
  void Clear() { document_.Clear(); }

 private:
  std::u16string operation_description_;
  LazyDocument document_;
};

class MailMergeStartedEventArgs : public MailMergeCustomEventArgs {
 public:
  using MailMergeCustomEventArgs::MailMergeCustomEventArgs;
};

class MailMergeFinishedEventArgs : public MailMergeCustomEventArgs {
 public:
  using MailMergeCustomEventArgs::MailMergeCustomEventArgs;
};

class MailMergeGetTargetDocumentEventArgs : public EventArgs {
 public:
  const std::shared_ptr<IRichEditDocument>& TargetDocument() const { return target_document_; }
  // The handler supplies the document to merge into.
  void SetTargetDocument(std::shared_ptr<IRichEditDocument> value) {
    target_document_ = std::move(value);
  }

 private:
  std::shared_ptr<IRichEditDocument> target_document_;
};

class MailMergeRecordCustomEventArgs : public CancelEventArgs {
 public:
  // The owner and both models outlive the arguments.
  MailMergeRecordCustomEventArgs(IInnerRichEditDocumentContainerOwner* owner,
                                 DocumentModel* target_model, DocumentModel* record_model)
      : CancelEventArgs(false),
        document_(owner, target_model),
        record_document_(owner, record_model) {}

  std::shared_ptr<IRichEditDocument> Document() { return document_.Get(); }
  std::shared_ptr<IRichEditDocument> RecordDocument() { return record_document_.Get(); }
  void Clear() {
    document_.Clear();
    record_document_.Clear();
  }

 private:
  LazyDocument document_;
  LazyDocument record_document_;
};

class MailMergeRecordStartedEventArgs : public MailMergeRecordCustomEventArgs {
 public:
  using MailMergeRecordCustomEventArgs::MailMergeRecordCustomEventArgs;
};

class MailMergeRecordFinishedEventArgs : public MailMergeRecordCustomEventArgs {
 public:
  using MailMergeRecordCustomEventArgs::MailMergeRecordCustomEventArgs;
};

// A DOCVARIABLE field asks the program for a variable's value.
class CalculateDocumentVariableEventArgs : public EventArgs {
 public:
  // The arguments are the field's, shared for the time of the event.
  CalculateDocumentVariableEventArgs(std::u16string variable_name, ArgumentList arguments)
      : variable_name_(std::move(variable_name)), arguments_(std::move(arguments)) {}

  const std::u16string& VariableName() const { return variable_name_; }
  const ArgumentList& Arguments() const { return arguments_; }
  const qw::Value& Value() const { return value_; }
  void SetValue(qw::Value value) { value_ = std::move(value); }
  bool Handled() const { return handled_; }
  void SetHandled(bool value) { handled_ = value; }
  bool KeepLastParagraph() const { return keep_last_paragraph_; }
  void SetKeepLastParagraph(bool value) { keep_last_paragraph_ = value; }

 private:
  std::u16string variable_name_;
  ArgumentList arguments_;
  qw::Value value_;
  bool handled_ = false;
  bool keep_last_paragraph_ = false;
};

// The control's events, the control first as their sender. Shortcut and close-query events have one
// handler, the others any number.
using PageFormattedEvent = MulticastEvent<IRichEditControl*, const PageFormattedEventArgs&>;
using DocumentLayoutInvalidatedEvent =
    MulticastEvent<IRichEditControl*, const PageFormattedEventArgs&>;
using RichEditShortCutEvent = std::function<void(IRichEditControl*, RichEditShortCutEventArgs&)>;
using RichEditHyperlinkClickEvent =
    MulticastEvent<IRichEditControl*, RichEditHyperlinkClickEventArgs&>;
using CloseQueryEvent = std::function<void(IRichEditControl*, bool& can_close)>;
using CustomizeMergeFieldsEvent = MulticastEvent<IRichEditControl*, CustomizeMergeFieldsEventArgs&>;
using MailMergeStartedEvent = MulticastEvent<IRichEditControl*, MailMergeStartedEventArgs&>;
using MailMergeFinishedEvent = MulticastEvent<IRichEditControl*, MailMergeFinishedEventArgs&>;
using MailMergeGetTargetDocumentEvent =
    MulticastEvent<IRichEditControl*, MailMergeGetTargetDocumentEventArgs&>;
using MailMergeRecordStartedEvent =
    MulticastEvent<IRichEditControl*, MailMergeRecordStartedEventArgs&>;
using MailMergeRecordFinishedEvent =
    MulticastEvent<IRichEditControl*, MailMergeRecordFinishedEventArgs&>;
using CalculateDocumentVariableEvent =
    MulticastEvent<IRichEditControl*, CalculateDocumentVariableEventArgs&>;

}  // namespace qw
