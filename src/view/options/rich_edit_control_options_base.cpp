#include "view/options/rich_edit_control_options_base.h"

#include "formats/startup/document_format_options.h"
#include "model/core/display_options.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "view/options/rich_edit_document_server.h"

namespace qw {

namespace {

// The actions of a group's options, in the order of the options' enumeration (each has the
// option's name).
using Action = RichEditOptionsAction;
constexpr Action kMarkVisibilityActions[] = {Action::ParagraphMark, Action::Space,
                                             Action::HiddenText,    Action::ShowHiddenText,
                                             Action::TabCharacter,  Action::Separator};

// An option outside its enumeration reports the first action.
template <typename Option, size_t kCount>
RichEditOptionsAction ActionOf(Option option, const RichEditOptionsAction (&actions)[kCount]) {
  const auto index = static_cast<size_t>(option);
  return actions[index < kCount ? index : 0];
}

// Copies into a model-held group; nothing when there is none.
template <typename Group>
void AssignInto(Group* target, const Group& value) {
  if (target != nullptr) target->Assign(value);
}

template <typename Group>
void AssignFrom(Group* target, const Group* source) {
  if (target != nullptr && source != nullptr) target->Assign(*source);
}

template <typename Group>
Group* Held(DocumentModel* model, Group& (DocumentOptions::*getter)() const) {
  return model != nullptr ? &(model->Options().*getter)() : nullptr;
}

}  // namespace

RichEditControlOptionsBase::RichEditControlOptionsBase(IRichEditDocumentServer* document_server)
    : document_server_(document_server),
      vertical_ruler_(std::make_unique<VerticalRulerOptions>()),
      horizontal_ruler_(std::make_unique<HorizontalRulerOptions>()),
      hyperlinks_(std::make_unique<HyperlinkOptions>()),
      import_(std::make_unique<RichEditDocumentImportOptions>()),
      export_(std::make_unique<RichEditDocumentExportOptions>()) {
  SubscribeInnerOptions();
}

RichEditControlOptionsBase::~RichEditControlOptionsBase() { UnsubscribeInnerOptions(); }

DocumentModel* RichEditControlOptionsBase::Model() const {
  return document_server_ != nullptr ? &document_server_->GetDocumentModel() : nullptr;
}

// A group the model holds: its getter, and the setter that copies into it.
#define QW_MODEL_HELD_GROUP(Type, Name, ModelGetter)     \
  Type* RichEditControlOptionsBase::Name() const {       \
    return Held(Model(), &DocumentOptions::ModelGetter); \
  }                                                      \
  void RichEditControlOptionsBase::Set##Name(const Type& value) { AssignInto(Name(), value); }

QW_MODEL_HELD_GROUP(AuthenticationOptions, Authentication, AuthenticationOptions)
QW_MODEL_HELD_GROUP(AutoCorrectOptions, AutoCorrect, AutoCorrectOptions)
QW_MODEL_HELD_GROUP(RichEditBehaviorOptions, Behavior, BehaviorOptions)
QW_MODEL_HELD_GROUP(BookmarkOptions, Bookmarks, BookmarkOptions)
QW_MODEL_HELD_GROUP(CopyPasteOptions, CopyPaste, CopyPasteOptions)
QW_MODEL_HELD_GROUP(qw::DocumentSaveOptions, DocumentSaveOptions, DocumentSaveOptions)
QW_MODEL_HELD_GROUP(FieldOptions, Fields, FieldOptions)
QW_MODEL_HELD_GROUP(RichEditLayoutOptions, Layout, LayoutOptions)
QW_MODEL_HELD_GROUP(RichEditMailMergeOptions, MailMerge, MailMergeOptions)
QW_MODEL_HELD_GROUP(PrintingOptions, Printing, PrintingOptions)
QW_MODEL_HELD_GROUP(RangePermissionOptions, RangePermissions, RangePermissionOptions)
QW_MODEL_HELD_GROUP(DocumentSearchOptions, Search, SearchOptions)
QW_MODEL_HELD_GROUP(SpellCheckerOptions, SpellChecker, SpellCheckerOptions)
QW_MODEL_HELD_GROUP(qw::TableOptions, TableOptions, TableOptions)

#undef QW_MODEL_HELD_GROUP

// Made by the model's simple tier, so not one of its options object's.
FormattingMarkVisibilityOptions* RichEditControlOptionsBase::FormattingMarkVisibility() const {
  DocumentModel* model = Model();
  return model != nullptr ? &model->FormattingMarkVisibilityOptions() : nullptr;
}
void RichEditControlOptionsBase::SetFormattingMarkVisibility(
    const FormattingMarkVisibilityOptions& value) {
  AssignInto(FormattingMarkVisibility(), value);
}

DocumentCapabilitiesOptions* RichEditControlOptionsBase::DocumentCapabilities() const {
  DocumentModel* model = Model();
  // The model makes its capabilities as this class (SimpleDocumentModel's factory).
  return model != nullptr
             ? &static_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities())
             : nullptr;
}
void RichEditControlOptionsBase::SetDocumentCapabilities(const DocumentCapabilitiesOptions& value) {
  AssignInto(DocumentCapabilities(), value);
}

void RichEditControlOptionsBase::SetImport(const RichEditDocumentImportOptions& value) {
  import_->Assign(value);
}

void RichEditControlOptionsBase::SetExport(const RichEditDocumentExportOptions& value) {
  export_->Assign(value);
}

RichEditDocumentFormats RichEditControlOptionsBase::DocumentFormats() const {
  RichEditDocumentFormats formats;
  for (RichEditDocumentFormat format :
       {RichEditDocumentFormat::PlainText, RichEditDocumentFormat::Rtf,
        RichEditDocumentFormat::Html, RichEditDocumentFormat::OpenXml, RichEditDocumentFormat::Doc})
    if (import_->GetOptions(format) != nullptr && export_->GetOptions(format) != nullptr)
      formats |= RichEditDocumentFormats{format};
  return formats;
}

bool RichEditControlOptionsBase::ShowHiddenText() const {
  const FormattingMarkVisibilityOptions* marks = FormattingMarkVisibility();
  return marks != nullptr && marks->ShowHiddenText();
}

void RichEditControlOptionsBase::SetShowHiddenText(bool value) {
  FormattingMarkVisibilityOptions* marks = FormattingMarkVisibility();
  if (marks == nullptr || marks->ShowHiddenText() == value) return;
  // The marks' own change comes back through the subscription; both leave as one event.
  Locked([this, marks, value] {
    marks->SetShowHiddenText(value);
    DoChanged(RichEditOptionsAction::ShowHiddenText);
  });
}

void RichEditControlOptionsBase::Assign(const RichEditControlOptionsBase& source) {
  Locked([this, &source] {
    SetShowHiddenText(source.ShowHiddenText());
    AssignFrom(Authentication(), source.Authentication());
    AssignFrom(AutoCorrect(), source.AutoCorrect());
    AssignFrom(Behavior(), source.Behavior());
    AssignFrom(Bookmarks(), source.Bookmarks());
    AssignFrom(CopyPaste(), source.CopyPaste());
    AssignFrom(DocumentCapabilities(), source.DocumentCapabilities());
    AssignFrom(DocumentSaveOptions(), source.DocumentSaveOptions());
    export_->Assign(*source.export_);
    AssignFrom(Fields(), source.Fields());
    AssignFrom(FormattingMarkVisibility(), source.FormattingMarkVisibility());
    horizontal_ruler_->Assign(*source.horizontal_ruler_);
    hyperlinks_->Assign(*source.hyperlinks_);
    import_->Assign(*source.import_);
    AssignFrom(Layout(), source.Layout());
    AssignFrom(MailMerge(), source.MailMerge());
    AssignFrom(Printing(), source.Printing());
    AssignFrom(RangePermissions(), source.RangePermissions());
    AssignFrom(Search(), source.Search());
    AssignFrom(SpellChecker(), source.SpellChecker());
    AssignFrom(TableOptions(), source.TableOptions());
    vertical_ruler_->Assign(*source.vertical_ruler_);
  });
}

void RichEditControlOptionsBase::Subscribe(RichEditNotificationOptions* group) {
  if (group == nullptr) return;
  const EventToken token = group->Changed().Add(
      [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        DoChanged(args.Actions());
      });
  unsubscribers_.emplace_back([group, token] { group->Changed().Remove(token); });
}

void RichEditControlOptionsBase::Subscribe(FormattingMarkVisibilityOptions* group) {
  if (group == nullptr) return;
  const EventToken token = group->Changed().Add([this](FormattingMarkVisibilityOption option) {
    DoChanged(ActionOf(option, kMarkVisibilityActions));
  });
  unsubscribers_.emplace_back([group, token] { group->Changed().Remove(token); });
}

// CopyPaste, DocumentSaveOptions, AutoCorrect and TableOptions are left out on purpose: their
// changes are not this object's.
void RichEditControlOptionsBase::SubscribeInnerOptions() {
  Subscribe(Fields());
  Subscribe(MailMerge());
  Subscribe(DocumentCapabilities());
  Subscribe(Behavior());
  Subscribe(Bookmarks());
  Subscribe(Search());
  Subscribe(FormattingMarkVisibility());
  Subscribe(hyperlinks_.get());
  Subscribe(vertical_ruler_.get());
  Subscribe(horizontal_ruler_.get());
  Subscribe(Authentication());
  Subscribe(Layout());
  Subscribe(Printing());
  Subscribe(RangePermissions());
  Subscribe(SpellChecker());
}

void RichEditControlOptionsBase::UnsubscribeInnerOptions() {
  for (auto& unsubscribe : unsubscribers_) unsubscribe();
  unsubscribers_.clear();
}

}  // namespace qw
