// What the sub-document's insert and append operations insert: plain text (line breaks become
// paragraphs), a single line, RTF text pasted through the RTF paste command, a stream in any
// registered format, or a copy of an API range. Each inserter wraps its insertion in one model
// update; the append mode adds a paragraph at the story's end first, inserts after it, and takes
// the mark before it away again, so that the story keeps one final mark carrying the inserted
// last paragraph's formatting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/document_api.h"

namespace qw {

class DocumentModel;
class PieceTable;
class PieceTablePasteTextContentConvertedToDocumentModelCommandBase;

class DocumentContentInserter {
 public:
  explicit DocumentContentInserter(bool reset_merging = false) : reset_merging_(reset_merging) {}
  virtual ~DocumentContentInserter() = default;
  DocumentContentInserter(const DocumentContentInserter&) = delete;
  DocumentContentInserter& operator=(const DocumentContentInserter&) = delete;

  bool Append() const { return append_; }
  void SetAppend(bool value) { append_ = value; }
  // Whether anything was inserted; the position is already clamped to the story.
  bool InsertContent(PieceTable& piece_table, int32_t log_position);
  // The story's last run and paragraph take the formatting of the ones before them.
  void CopyFormatting(PieceTable& piece_table) const;

 protected:
  virtual bool CanInsertContent() const = 0;
  virtual bool InsertContentCore(PieceTable& piece_table, int32_t log_position) = 0;

 private:
  bool append_ = false;
  bool reset_merging_;
};

class DocumentTextContentInserter final : public DocumentContentInserter {
 public:
  explicit DocumentTextContentInserter(std::u16string text, bool reset_merging = false)
      : DocumentContentInserter(reset_merging), text_(std::move(text)) {}

 protected:
  bool CanInsertContent() const override { return !text_.empty(); }
  bool InsertContentCore(PieceTable& piece_table, int32_t log_position) override;

 private:
  std::u16string text_;
};

class DocumentSingleLineTextContentInserter final : public DocumentContentInserter {
 public:
  explicit DocumentSingleLineTextContentInserter(std::u16string text) : text_(std::move(text)) {}

 protected:
  bool CanInsertContent() const override { return !text_.empty(); }
  bool InsertContentCore(PieceTable& piece_table, int32_t log_position) override;

 private:
  std::u16string text_;
};

class FormattedDocumentContentInserter : public DocumentContentInserter {
 public:
  FormattedDocumentContentInserter(std::u16string text, RichEditInsertOptions insert_options)
      : text_(std::move(text)), insert_options_(insert_options) {}

 protected:
  bool CanInsertContent() const override { return !text_.empty(); }
  bool InsertContentCore(PieceTable& piece_table, int32_t log_position) override;
  virtual std::unique_ptr<PieceTablePasteTextContentConvertedToDocumentModelCommandBase>
  CreatePasteCommand(PieceTable& piece_table, RichEditInsertOptions insert_options) const = 0;

 private:
  std::u16string text_;
  RichEditInsertOptions insert_options_;
};

class DocumentRtfTextContentInserter final : public FormattedDocumentContentInserter {
 public:
  using FormattedDocumentContentInserter::FormattedDocumentContentInserter;

 protected:
  std::unique_ptr<PieceTablePasteTextContentConvertedToDocumentModelCommandBase> CreatePasteCommand(
      PieceTable& piece_table, RichEditInsertOptions insert_options) const override;
};

class DocumentModelContentInserter : public DocumentContentInserter {
 public:
  explicit DocumentModelContentInserter(RichEditInsertOptions insert_options)
      : insert_options_(insert_options) {}
  RichEditInsertOptions InsertOptions() const { return insert_options_; }

 protected:
  bool CanInsertContent() const override { return true; }
  bool InsertContentCore(PieceTable& piece_table, int32_t log_position) override;
  virtual bool CopyLastParagraph() const = 0;
  // The model to insert; null for nothing.
  virtual std::unique_ptr<DocumentModel> CreateSourceModel(DocumentModel& target) = 0;

 private:
  RichEditInsertOptions insert_options_;
};

// Reads the stream into a new model of the target's kind. The target's listeners of BeforeImport
// hear the import, and linked content resolves through the target's URI service.
class DocumentStreamContentInserter final : public DocumentModelContentInserter {
 public:
  DocumentStreamContentInserter(Stream& stream, RichEditDocumentFormat format,
                                std::u16string source_uri, RichEditInsertOptions insert_options)
      : DocumentModelContentInserter(insert_options),
        stream_(stream),
        format_(format),
        source_uri_(std::move(source_uri)) {}

 protected:
  bool CopyLastParagraph() const override { return true; }
  std::unique_ptr<DocumentModel> CreateSourceModel(DocumentModel& target) override;

 private:
  Stream& stream_;  // not owned
  RichEditDocumentFormat format_;
  std::u16string source_uri_;
};

class DocumentRangeContentInserter final : public DocumentModelContentInserter {
 public:
  DocumentRangeContentInserter(DocumentRangePtr source_range, RichEditInsertOptions insert_options)
      : DocumentModelContentInserter(insert_options), source_range_(std::move(source_range)) {}

 protected:
  bool CopyLastParagraph() const override { return false; }
  std::unique_ptr<DocumentModel> CreateSourceModel(DocumentModel& target) override;

 private:
  DocumentRangePtr source_range_;
};

}  // namespace qw
