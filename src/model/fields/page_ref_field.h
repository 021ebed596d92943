// PAGEREF shows the number of the page on which a bookmark begins, as a link to the bookmark with
// "\h". The page is found while fields prepare, so that one update asks the layout once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/fields/calculated_field_base.h"

namespace qw {

class Bookmark;

// Finds bookmarks of another story: a table of contents registers one with the model holding its
// new result, whose PAGEREF fields point into the document.
class IBookmarkResolutionService {
 public:
  virtual ~IBookmarkResolutionService() = default;
  virtual Bookmark* FindBookmark(std::u16string_view name) = 0;
};

class BookmarkResolutionService final : public IBookmarkResolutionService {
 public:
  explicit BookmarkResolutionService(PieceTable& piece_table) : piece_table_(piece_table) {}
  Bookmark* FindBookmark(std::u16string_view name) override;

 private:
  PieceTable& piece_table_;
};

class PageRefField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<PageRefField>();
  }
  std::u16string GetFieldTypeName() const override { return u"PAGEREF"; }
  bool CanPrepare() const override { return true; }
  bool IsPageRefField() const override { return true; }
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;
  void BeforeCalculateFields(PieceTable& source_piece_table, Field& document_field) override;
  // The link of "\h" shows the page in plain digits, whatever the switches ask.
  void ApplyFieldFormatting(CalculatedFieldValue& value,
                            const MailMergeCustomSeparators& separators) const override {
    if (!value.IsDocumentModelValue()) CalculatedFieldBase::ApplyFieldFormatting(value, separators);
  }

  bool CreateHyperlink() const { return create_hyperlink_; }
  bool RelativePosition() const { return relative_position_; }
  const std::u16string& BookmarkName() const { return bookmark_name_; }
  std::u16string GetHyperlinkCode() const;
  std::u16string GetHyperlinkText() const;
  static Bookmark* FindBookmarkByName(PieceTable& source_piece_table, std::u16string_view name);

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table,
                                   MailMergeDataMode mail_merge_data_mode, Field&) override;

 private:
  bool create_hyperlink_ = false;
  bool relative_position_ = false;
  std::u16string bookmark_name_;
  int32_t target_page_number_ = -1;
};

}  // namespace qw
