/*
 * Plays the part of a document reader towards the field import helper: begin, code text, an
 * optional separator, result text and end, in that order and all through one shared insert
 * position. The field that comes out is then checked by run index and by the position reached. A
 * separate test covers the removal of control characters from imported text.
 */
#include "formats/import/field_import_helper.h"

#include <gtest/gtest.h>

#include "formats/import/import_records.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

class FieldImportHelperTest : public ::testing::Test {
 protected:
  PieceTable& Story() { return *model_->MainPieceTable(); }
  // Reads a field as a reader meets it; '|' marks the separator when `separator` is set.
  Field* ReadField(std::u16string_view code, bool separator, std::u16string_view result) {
    auto info = std::make_unique<ImportFieldInfo>(&Story());
    info->SetLocked(true);
    helper_.ProcessFieldBegin(*info, position_);
    Story().InsertTextCore(position_, code, false);
    if (separator) helper_.ProcessFieldSeparator(*info, position_);
    if (!result.empty()) Story().InsertTextCore(position_, result, false);
    Field* field = helper_.ProcessFieldEnd(*info, position_);
    // The record dies when this method returns, while the tests go on reading the field, so the
    // field has to count as used by then.
    EXPECT_TRUE(info->IsFieldUsed());
    return field;
  }

  // Must stay the first member: the initialisers of the helper and the position both ask it for
  // the main piece table.
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  ImportFieldHelper helper_{model_->MainPieceTable()};
  InputPosition position_{model_->MainPieceTable()};
};

TEST_F(FieldImportHelperTest, FieldWithAndWithoutSeparator) {
  model_->BeginUpdate();
  Field* page = ReadField(u"PAGE", true, u"3");
  Field* empty = ReadField(u"DATE", false, u"");
  model_->EndUpdate();
  ASSERT_EQ(Story().Fields().Count(), 2);
  EXPECT_EQ(page->Index(), 0);
  EXPECT_EQ(empty->Index(), 1);
  EXPECT_TRUE(page->Locked());
  // Runs 0 to 4 are the begin mark, PAGE, the code end mark, the 3 and the result end mark; the
  // second field takes runs 5 to 8, having no result text.
  EXPECT_EQ(page->Code().Start(), 0);
  EXPECT_EQ(page->Code().End(), 2);
  EXPECT_EQ(Story().GetRunText(page->Result().Start()), u"3");
  // Without a separator the code end mark comes straight before the (empty) result's end.
  EXPECT_EQ(empty->Result().Start(), empty->Result().End());
  EXPECT_EQ(empty->Code().End() + 1, empty->Result().End());
  EXPECT_EQ(empty->Code().Start(), 5);
  EXPECT_EQ(empty->Code().End(), 7);
  EXPECT_NE(dynamic_cast<FieldCodeEndRun*>(Story().Run(7)), nullptr);
  EXPECT_NE(dynamic_cast<FieldResultEndRun*>(Story().Run(8)), nullptr);
  // Each mark takes one position: 1+4+1+1+1 is 8 for the first field, 1+4+1+1 is 7 for the second.
  EXPECT_EQ(position_.LogPosition(), 15);  // {PAGE}3}{DATE}}
}

TEST(RemoveControlCharacters, KeepsTextFromSpaceOn) {
  EXPECT_EQ(RemoveControlCharacters(u"a\tb"), u"ab");
  // U+001F is the last character dropped and the space after it the first one kept; the no-break
  // space stays as well.
  EXPECT_EQ(RemoveControlCharacters(u"x\r\n\x1F y\u00A0"), u"x y\u00A0");
  EXPECT_EQ(RemoveControlCharacters(u"plain text"), u"plain text");
  EXPECT_EQ(RemoveControlCharacters(u""), u"");
}

}  // namespace
}  // namespace qw
