/*
 * Copies the API's merge options into the model's own options object and runs mail merges with
 * them. Each run, whatever its destination, goes through MergeDocumentInto, which empties the
 * target, lends it the template's file name and lets the merge helper fill it from the source. The
 * stream and file variants first build a temporary model that asks the source for its document
 * variables, merge into that and save it afterwards.
 */
#include "api/mail_merge_options.h"

#include <filesystem>
#include <optional>

#include "base/finally.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "model/core/control_event_args.h"
#include "model/core/display_options.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/field_document_variables.h"
#include "model/fields/mail_merge_helper.h"

namespace qw {

std::unique_ptr<MailMergeOptions> CreateInternalMailMergeOptions(
    const IRichEditMailMergeOptions& options) {
  // The values are read through the interface, so an options object of any class will do. The data
  // source is passed on as a bare pointer and must live until the merge is over.
  auto result = std::make_unique<MailMergeOptions>();
  result->SetMergeMode(options.MergeMode());
  result->SetDataSource(options.DataSource());
  result->SetCopyTemplateStyles(options.CopyTemplateStyles());
  result->SetHeaderFooterLinkToPrevious(options.HeaderFooterLinkToPrevious());
  result->SetMergeRecords(options.MergeRecords());
  return result;
}

std::unique_ptr<MailMergeOptions> NativeMailMergeOptions::GetInternalMailMergeOptions() const {
  return CreateInternalMailMergeOptions(*this);
}

void MergeDocumentInto(DocumentModel& source, const IRichEditMailMergeOptions& options,
                       DocumentModel& target) {
  const std::unique_ptr<MailMergeOptions> internal = CreateInternalMailMergeOptions(options);
  target.BeginUpdate();
  const Finally end_update([&] { target.EndUpdate(); });
  InternalAPIOf(target).CreateNewDocument();
  DocumentSaveOptions& save_options = target.Options().DocumentSaveOptions();
  // The merged fields see the template's file name while they are worked out.
  save_options.SetCurrentFileName(source.Options().DocumentSaveOptions().CurrentFileName());
  // The guards run in reverse order, also when the merge raises: the lent file name is forgotten
  // first, and then the target's update ends.
  const Finally forget_name([&] { save_options.ResetCurrentFileName(); });
  MailMergeHelper(nullptr, source, *internal).ExecuteMailMerge(target);
}

namespace {

// A new model of the source's kind that takes the source's document variables while its fields
// are worked out.
class MergeTarget {
 public:
  explicit MergeTarget(DocumentModel& source) : source_(source), model_(source.CreateNew()) {
    AddDocumentFormatServices(*model_);
    token_ = model_->Events().CalculateDocumentVariable().Add(
        [this](DocumentModel*, CalculateDocumentVariableEventArgs& args) {
          // Every variable is marked as handled, also one the source has no value for, so the
          // source's answer is final.
          args.SetValue(
              source_.Variables().GetVariableValue(args.VariableName(), args.Arguments()));
          args.SetHandled(true);
        });
  }
  // The handler goes while the model still lives: the body of the destructor runs before the
  // members are destroyed.
  ~MergeTarget() { model_->Events().CalculateDocumentVariable().Remove(token_); }
  // The handler holds this object's address, so a copy would leave it pointing at the first
  // object.
  MergeTarget(const MergeTarget&) = delete;
  MergeTarget& operator=(const MergeTarget&) = delete;

  DocumentModel& Model() const { return *model_; }

 private:
  // Not owned: the source must outlive this object, since the handler reads its variables during
  // the merge.
  DocumentModel& source_;
  std::unique_ptr<DocumentModel> model_;
  EventToken token_;
};

}  // namespace

void MergeDocumentToStream(DocumentModel& source, const IRichEditMailMergeOptions& options,
                           Stream& stream, RichEditDocumentFormat format) {
  // Const and still usable as a merge target: constness does not reach through the pointer to the
  // model.
  const MergeTarget target(source);
  MergeDocumentInto(source, options, target.Model());
  SaveDocument(target.Model(), stream, format, std::u16string());
}

void MergeDocumentToFile(DocumentModel& source, const IRichEditMailMergeOptions& options,
                         const std::u16string& file_name, RichEditDocumentFormat format) {
  const MergeTarget target(source);
  MergeDocumentInto(source, options, target.Model());
  SaveDocument(target.Model(), std::filesystem::path(Utf16ToUtf8(file_name)), format);
}

}  // namespace qw
