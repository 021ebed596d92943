#include "model/fields/page_ref_field.h"

#include "base/utf.h"
#include "model/document/model_tiers.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_updater.h"
#include "model/fields/simple_calculated_fields.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"

namespace qw {

Bookmark* BookmarkResolutionService::FindBookmark(std::u16string_view name) {
  return piece_table_.Marks().Bookmarks().FindByName(name);
}

void PageRefField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  create_hyperlink_ = Switches().GetBool(u"h");
  relative_position_ = Switches().GetBool(u"p");
  bookmark_name_ = Switches().GetArgumentAsString(0);
}

Bookmark* PageRefField::FindBookmarkByName(PieceTable& source_piece_table,
                                           std::u16string_view name) {
  std::shared_ptr<IBookmarkResolutionService> resolution =
      DocumentService<IBookmarkResolutionService>(source_piece_table);
  if (resolution) return resolution->FindBookmark(name);
  return source_piece_table.Marks().Bookmarks().FindByName(name);
}

void PageRefField::BeforeCalculateFields(PieceTable& source_piece_table, Field&) {
  target_page_number_ = -1;
  std::shared_ptr<IDocumentLayoutService> layout =
      DocumentService<IDocumentLayoutService>(source_piece_table);
  if (!layout) return;
  const Bookmark* bookmark = FindBookmarkByName(source_piece_table, bookmark_name_);
  if (!bookmark) return;
  const int32_t page =
      layout->GetPageOrdinal(*AsPieceTable(bookmark->PieceTable()), bookmark->NormalizedStart());
  if (page >= 0) target_page_number_ = page;
}

std::u16string PageRefField::GetHyperlinkCode() const {
  return u"HYPERLINK \\l \"" + bookmark_name_ + u"\"";
}

std::u16string PageRefField::GetHyperlinkText() const {
  return AsciiToUtf16(std::to_string(target_page_number_));
}

CoreValue PageRefField::GetCalculatedValueCore(PieceTable& source_piece_table,
                                               MailMergeDataMode mail_merge_data_mode, Field&) {
  if (target_page_number_ < 0) return CalculatedFieldValue(std::u16string());
  if (!create_hyperlink_) return CalculatedFieldValue(static_cast<double>(target_page_number_));
  std::unique_ptr<CustomDocumentModel> result = CreateResultModel(source_piece_table);
  PieceTable& story = ResultStory(*result);
  const std::u16string code = GetHyperlinkCode();
  const auto code_length = static_cast<int32_t>(code.size());
  story.InsertText(0, code);
  Field* link = story.CreateField(0, code_length);
  story.InsertText(code_length + 2, GetHyperlinkText());
  // The result model needs the calculator to make the link a link.
  AddFieldServices(AsDocumentModel(*result));
  FieldUpdater(story).UpdateField(*link, mail_merge_data_mode);
  return CalculatedFieldValue(std::move(result));
}

}  // namespace qw
