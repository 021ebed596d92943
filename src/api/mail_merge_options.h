// The options of a mail merge through the document API, and the merge runs the document object
// hands to its document server: this document's records merged into another document's model,
// or into a new model that is then written to a stream or a file.
#pragma once

#include <memory>
#include <string>

#include "model/core/document_format.h"
#include "model/core/mail_merge.h"

namespace qw {

class DocumentModel;
class Stream;

class IRichEditMailMergeOptions {
 public:
  virtual ~IRichEditMailMergeOptions() = default;
  virtual bool CopyTemplateStyles() const = 0;
  // Not owned: the source outlives the merge.
  virtual IMailMergeDataSource* DataSource() const = 0;
  virtual bool HeaderFooterLinkToPrevious() const = 0;
  virtual RichEditMergeMode MergeMode() const = 0;
  virtual RichEditMergeRecords MergeRecords() const = 0;
  virtual void SetCopyTemplateStyles(bool value) = 0;
  virtual void SetDataSource(IMailMergeDataSource* value) = 0;
  virtual void SetHeaderFooterLinkToPrevious(bool value) = 0;
  virtual void SetMergeMode(RichEditMergeMode value) = 0;
  virtual void SetMergeRecords(RichEditMergeRecords value) = 0;
};

// Each accessor reads or writes its value and nothing else.
class NativeMailMergeOptions final : public IRichEditMailMergeOptions {
 public:
  bool CopyTemplateStyles() const override { return copy_template_styles_; }
  IMailMergeDataSource* DataSource() const override { return data_source_; }
  bool HeaderFooterLinkToPrevious() const override { return header_footer_link_to_previous_; }
  RichEditMergeMode MergeMode() const override { return merge_mode_; }
  RichEditMergeRecords MergeRecords() const override { return merge_records_; }
  void SetCopyTemplateStyles(bool value) override { copy_template_styles_ = value; }
  void SetDataSource(IMailMergeDataSource* value) override { data_source_ = value; }
  void SetHeaderFooterLinkToPrevious(bool value) override {
    header_footer_link_to_previous_ = value;
  }
  void SetMergeMode(RichEditMergeMode value) override { merge_mode_ = value; }
  void SetMergeRecords(RichEditMergeRecords value) override { merge_records_ = value; }

  // The model's options of one merge run with these values; the caller owns them.
  std::unique_ptr<MailMergeOptions> GetInternalMailMergeOptions() const;

 private:
  IMailMergeDataSource* data_source_ = nullptr;
  RichEditMergeMode merge_mode_ = RichEditMergeMode::NewParagraph;
  bool copy_template_styles_ = false;
  bool header_footer_link_to_previous_ = true;
  RichEditMergeRecords merge_records_ = RichEditMergeRecords::All;
};

// The model's options of one merge run with the values of any API options object.
std::unique_ptr<MailMergeOptions> CreateInternalMailMergeOptions(
    const IRichEditMailMergeOptions& options);

// The source merged into the target model, whose content is replaced first (inside one update
// of the target; the source keeps its content and history). Failures pass on.
void MergeDocumentInto(DocumentModel& source, const IRichEditMailMergeOptions& options,
                       DocumentModel& target);
// The merge into a new model of the source's kind, written in the format to the stream.
void MergeDocumentToStream(DocumentModel& source, const IRichEditMailMergeOptions& options,
                           Stream& stream, RichEditDocumentFormat format);
// The same written to a file only when complete: a failed merge or export leaves the old file.
void MergeDocumentToFile(DocumentModel& source, const IRichEditMailMergeOptions& options,
                         const std::u16string& file_name, RichEditDocumentFormat format);

}  // namespace qw
