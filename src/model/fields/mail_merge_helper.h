// Runs a mail merge: for every record of the data source the whole template is copied into a
// record document, the record document's fields are updated with that record's values, and the
// filled copy is appended to the target document. The template's merge events are raised on the
// way, each cancelable one able to stop the merge, and the progress is reported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/mail_merge.h"

namespace qw {

class DocumentModel;
class DocumentModelPosition;
class IFieldCalculatorService;
class IInnerRichEditDocumentContainerOwner;
class IMailMergeDataService;
class IProgressIndicationService;
class IUriStreamService;
class MailMergeStartedEventArgs;
class PieceTable;

class MailMergeHelperBase {
 public:
  // Without a progress service the merge reports through the template's own.
  MailMergeHelperBase(IInnerRichEditDocumentContainerOwner* document_server_owner,
                      DocumentModel& source_model, const IMailMergeOptions& options,
                      std::shared_ptr<IProgressIndicationService> progress_indication = nullptr);
  virtual ~MailMergeHelperBase();
  MailMergeHelperBase(const MailMergeHelperBase&) = delete;
  MailMergeHelperBase& operator=(const MailMergeHelperBase&) = delete;

  // Nothing happens without a data service, without a data source or without records. The run's
  // data controller is let go also when the merge fails.
  void ExecuteMailMerge(DocumentModel& target_model);

  virtual std::u16string GetOperationDescription() const { return {}; }
  DocumentModel& GetSourceModel() const { return source_model_; }
  const IMailMergeOptions& GetOptions() const { return options_; }

 protected:
  // Core merges the records; ExecuteMailMerge finds and starts the data service around it.
  virtual void ExecuteMailMergeCore(DocumentModel& target_model,
                                    IMailMergeDataService& data_service);
  virtual bool MergeRecord(DocumentModel& target_model, IMailMergeDataService& data_service,
                           const std::shared_ptr<IFieldCalculatorService>& field_calculator,
                           const std::shared_ptr<IUriStreamService>& uri_streams,
                           bool first_record);
  virtual bool AppendRecord(DocumentModel& target_model, DocumentModel& record_model,
                            IMailMergeDataService& data_service, bool first_record);
  virtual void CopyRecordToTarget(DocumentModel& target_model, DocumentModel& record_model,
                                  IMailMergeDataService& data_service, bool first_record);
  virtual void BeforeUpdateRecordFields(DocumentModel&, IMailMergeDataService&) {}
  virtual void UpdateRecordFields(DocumentModel& record_model, IMailMergeDataService&);
  virtual void InsertRecordSeparator(DocumentModel&, bool, IMailMergeDataService&) {}
  virtual void CopyHeadersFooters(DocumentModel& record_model, DocumentModel& target_model);
  virtual bool ShouldCopyHeadersFooters() const { return false; }
  virtual DocumentModelPosition GetTargetPosition(PieceTable& piece_table) const;
  virtual bool RaiseStarted(IMailMergeDataService& data_service, DocumentModel& target_model) = 0;
  virtual bool RaiseRecordStarted(IMailMergeDataService& data_service, DocumentModel& target_model,
                                  DocumentModel& record_model);
  virtual bool RaiseRecordFinished(IMailMergeDataService& data_service, DocumentModel& target_model,
                                   DocumentModel& record_model);
  virtual void RaiseFinished(IMailMergeDataService& data_service, DocumentModel& target_model);
  virtual void CopyTemplateStyles(DocumentModel& target_model, DocumentModel& source_model);
  virtual void RegisterServices(DocumentModel& record_model,
                                const std::shared_ptr<IMailMergeDataService>& data_service,
                                const std::shared_ptr<IFieldCalculatorService>& field_calculator,
                                const std::shared_ptr<IUriStreamService>& uri_streams);
  virtual void UpdateFields(DocumentModel& model);
  // Core updates every story's fields; UpdateFields opens the model's update around it.
  virtual void UpdateFieldsCore(DocumentModel& model);
  virtual void UpdatePieceTableFields(PieceTable& piece_table);
  virtual bool ShouldFixLastParagraph(PieceTable&) const { return true; }

  IInnerRichEditDocumentContainerOwner* DocumentServerOwner() const {
    return document_server_owner_;
  }
  IProgressIndicationService& ProgressIndication() const { return *progress_indication_; }
  // The whole of one story copied to the end of another, its last paragraph fixed.
  static void CopyStoryToEnd(PieceTable& source, PieceTable& target,
                             const DocumentModelPosition& target_position);

 private:
  IInnerRichEditDocumentContainerOwner* document_server_owner_;
  const IMailMergeOptions& options_;
  DocumentModel& source_model_;
  std::shared_ptr<IProgressIndicationService> progress_indication_;
  // The running merge's data service, shared with the record documents that read it.
  std::shared_ptr<IMailMergeDataService> running_service_;
};

class MailMergeHelper : public MailMergeHelperBase {
 public:
  using MailMergeHelperBase::MailMergeHelperBase;
  ~MailMergeHelper() override;

  std::u16string GetOperationDescription() const override;

 protected:
  bool RaiseStarted(IMailMergeDataService& data_service, DocumentModel& target_model) override;
  void InsertRecordSeparator(DocumentModel& target_model, bool first_record,
                             IMailMergeDataService& data_service) override;
  bool ShouldCopyHeadersFooters() const override {
    return GetOptions().MergeMode() == RichEditMergeMode::NewSection;
  }
  // Only when tables of consecutive records are to join: the template ends with a table and an
  // empty paragraph after it.
  bool ShouldFixLastParagraph(PieceTable& piece_table) const override;

 private:
  std::unique_ptr<MailMergeStartedEventArgs> started_args_;
};

}  // namespace qw
