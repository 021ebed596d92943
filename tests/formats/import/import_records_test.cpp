/*
 * Tests the records that importers fill while reading and then apply to the document: bookmarks,
 * permission ranges, fields and floating pictures, along with the per-story record that holds
 * their lists, stacks and insert position. The fixture gives most tests a story of one short text,
 * so positions can be counted by hand. Bookmarks and permissions are validated against that story
 * before use, while a floating picture writes itself into it and moves the position on. The
 * shading colour rule is tested by itself, without a document.
 */
#include "formats/import/import_records.h"

#include <gtest/gtest.h>

#include "base/utf.h"
#include "formats/import/floating_object_import_info.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/images/office_image.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

class ImportRecordsTest : public ::testing::Test {
 protected:
  ImportRecordsTest() {
    model_->BeginUpdate();
    Story().InsertTextCore(0, 0, u"Hello world", false);  // the story ends at 11
    model_->EndUpdate();
  }
  PieceTable& Story() { return *model_->MainPieceTable(); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(ImportRecordsTest, BookmarkValidationOrdersClampsAndRefusesTakenNames) {
  // Ends given in the wrong order are swapped, not refused: 10 and 4 become 4 to 10.
  ImportBookmarkInfo reversed;
  reversed.SetName(u"B");
  reversed.SetStart(10);
  reversed.SetEnd(4);
  ASSERT_TRUE(reversed.Validate(Story()));
  EXPECT_EQ(reversed.Start(), 4);
  EXPECT_EQ(reversed.End(), 10);

  // An end far past the story is pulled back to one position behind the document's end, and the
  // bookmark is kept.
  ImportBookmarkInfo past_end;
  past_end.SetName(u"C");
  past_end.SetStart(2);
  past_end.SetEnd(500);
  ASSERT_TRUE(past_end.Validate(Story()));
  EXPECT_EQ(past_end.End(), Story().DocumentEndLogPosition() + 1);

  ImportBookmarkInfo unnamed;
  unnamed.SetStart(1);
  unnamed.SetEnd(2);
  EXPECT_FALSE(unnamed.Validate(Story()));

  // The end is never set. Such a bookmark is refused, and its start must come back unchanged, not
  // swapped with the missing end.
  ImportBookmarkInfo open;
  open.SetName(u"D");
  open.SetStart(3);
  EXPECT_FALSE(open.Validate(Story()));
  EXPECT_EQ(open.Start(), 3);

  // This one stands in the model itself, so the names below clash with a finished bookmark and not
  // with another import record.
  Story().Marks().CreateBookmark(0, 2, u"Taken");
  ImportBookmarkInfo taken;
  taken.SetName(u"Taken");
  taken.SetStart(0);
  taken.SetEnd(1);
  EXPECT_FALSE(taken.Validate(Story()));
  // Taken whatever its case, as the model compares names.
  for (const char16_t* name : {u"taken", u"TAKEN", u"tAkEn"}) {
    ImportBookmarkInfo other_case;
    other_case.SetName(name);
    other_case.SetStart(0);
    other_case.SetEnd(1);
    EXPECT_FALSE(other_case.Validate(Story())) << Utf16ToUtf8(name);
  }
}

// Unlike a bookmark, a permission is never turned round: 5 to 1 is refused, as are the empty range
// 5 to 5 and a negative start. An end past the story, 900, is still accepted.
TEST_F(ImportRecordsTest, PermissionNeedsUserOrGroupAndAForwardRange) {
  struct Case {
    const char16_t* user;
    const char16_t* group;
    int32_t start;
    int32_t end;
    bool valid;
  };
  const Case cases[] = {
      {u"", u"", 1, 5, false},     {u"ann", u"", 1, 5, true},  {u"", u"Everyone", 1, 5, true},
      {u"ann", u"", 5, 5, false},  {u"ann", u"", 5, 1, false}, {u"ann", u"", -1, 5, false},
      {u"ann", u"", 2, 900, true},
  };
  for (const Case& c : cases) {
    ImportRangePermissionInfo info;
    info.PermissionInfo().SetUserName(c.user);
    info.PermissionInfo().SetGroup(c.group);
    info.SetStart(c.start);
    info.SetEnd(c.end);
    EXPECT_EQ(info.Validate(Story()), c.valid) << c.start << ".." << c.end;
  }
}

TEST_F(ImportRecordsTest, PieceTableInfoHoldsRecordsByExactNameAndReturnsEveryValue) {
  ImportPieceTableInfo info(&Story());
  // "a" and "A" are separate keys here, though the model refuses bookmark names that differ only
  // in case; this list compares exactly, and only the second "a" below throws.
  for (const char16_t* name : {u"a", u"A", u"zeta", u"_Toc1", u"b"}) {
    auto bookmark = std::make_unique<ImportBookmarkInfo>();
    bookmark->SetName(name);
    info.Bookmarks().Add(name, std::move(bookmark));
  }
  EXPECT_THROW(info.Bookmarks().Add(u"a", std::make_unique<ImportBookmarkInfo>()), ListIndexError);
  ASSERT_EQ(info.Bookmarks().Values().size(), 5u);
  // Values come in the order they were added. Sorted by character code, entry 1 would be _Toc1.
  EXPECT_EQ(info.Bookmarks().Values()[1]->Name(), u"A");
  EXPECT_EQ(info.Bookmarks().GetItem(u"missing"), nullptr);
  const ImportBookmarkInfo* found = info.Bookmarks().TryGetValue(u"zeta");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name(), u"zeta");
  // Replaces the record under an existing key, so the count stays 5 and the new record has no name
  // yet. The pointer in found refers to the replaced record and is not read again.
  info.Bookmarks().AddOrSetValue(u"zeta", std::make_unique<ImportBookmarkInfo>());
  EXPECT_EQ(info.Bookmarks().Count(), 5);
  EXPECT_TRUE(info.Bookmarks().GetItem(u"zeta")->Name().empty());

  EXPECT_EQ(info.Position().PieceTable(), &Story());
  EXPECT_EQ(info.Position().ParagraphStyleIndex(), 0);
  EXPECT_FALSE(info.Position().IsContainsParagraphFrame());
  info.FieldInfoStack().Push(std::make_unique<ImportFieldInfo>(&Story()));
  info.FieldInfoStack().Push(std::make_unique<ImportFieldInfo>(&Story()));
  ImportFieldInfo* top = info.FieldInfoStack().Peek();
  // Peek only lends the top record, whereas Extract hands over its ownership and shortens the
  // stack from 2 to 1.
  std::unique_ptr<ImportFieldInfo> extracted = info.FieldInfoStack().Extract();
  EXPECT_EQ(extracted.get(), top);
  EXPECT_EQ(info.FieldInfoStack().Count(), 1);
}

TEST(ShadingBackColor, FollowsThePatternsShade) {
  struct Case {
    uint32_t fill;
    uint32_t pattern_color;
    ShadingPattern pattern;
    uint32_t expected;
  };
  // With no colours given, a percentage mixes black into white and drops the fraction: 25 % gives
  // 255 x 0.75 = 191 (BF), 50 % gives 127 (7F), 5 % on a white fill gives 242 (F2). Colours with a
  // zero alpha byte count as not given, even 00FFFFFF. Solid takes the pattern colour, or black
  // without one. Clear, Nil, crosses and stripes return the fill untouched, as does 25 % over a
  // coloured fill without a pattern colour.
  const Case cases[] = {
      {0, 0, ShadingPattern::Pct25, 0xFFBFBFBF},
      {0x00FFFFFF, 0x00FFFFFF, ShadingPattern::Pct50, 0xFF7F7F7F},
      {0xFFFFFFFF, 0, ShadingPattern::Pct5, 0xFFF2F2F2},
      {0, 0, ShadingPattern::Solid, 0xFF000000},
      {0xFF112233, 0xFF445566, ShadingPattern::Solid, 0xFF445566},
      {0xFF112233, 0, ShadingPattern::Clear, 0xFF112233},
      {0xFF112233, 0xFF445566, ShadingPattern::Nil, 0xFF112233},
      {0xFF112233, 0xFF445566, ShadingPattern::DiagCross, 0xFF112233},
      {0xFF112233, 0, ShadingPattern::HorzStripe, 0xFF112233},
      {0, 0, ShadingPattern::ThinVertStripe, 0},
      {0xFF112233, 0, ShadingPattern::Pct25, 0xFF112233},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalculateShadingBackColor(c.fill, c.pattern_color, c.pattern), c.expected)
        << static_cast<int>(c.pattern);
  }
}

TEST_F(ImportRecordsTest, SettingTheSameFieldKeepsItAndAnotherCountsAsUsed) {
  ImportFieldInfo info(&Story());
  Field* own = info.Field();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Index(), -1);
  // Setting the field it already holds must not free it; a setter that deleted the old field first
  // would leave a dangling pointer, which the read of PieceTable below would touch.
  info.SetField(own);
  info.SetField(own);
  EXPECT_EQ(info.Field(), own);
  EXPECT_FALSE(info.IsFieldUsed());
  EXPECT_EQ(own->PieceTable(), &Story());  // still alive: read under the address sanitizer

  // This field lives on the stack and goes before info does, so info must not delete it: a field
  // that counts as used is no longer the record's to free.
  Field other(&Story());
  info.SetField(&other);
  EXPECT_EQ(info.Field(), &other);
  EXPECT_TRUE(info.IsFieldUsed());
}

TEST_F(ImportRecordsTest, FloatingPictureIsInsertedWithItsPropertiesAndName) {
  ImportPieceTableInfo story_info(&Story());
  ImportInputPosition& position = story_info.Position();
  position.SetLogPosition(5);

  // Everything but the image is filled in, so the refusal below can only come from the missing
  // picture, and the position must not move.
  FloatingObjectImportInfo info(&Story());
  EXPECT_EQ(info.Width(), FloatingObjectImportInfo::kNotGiven);
  info.SetIsFloatingObject(true);
  info.SetName(u"Picture 1");
  info.SetShapeType(75);
  info.FloatingObjectProperties().SetLockAspectRatio(true);
  // Without a picture nothing is inserted.
  EXPECT_FALSE(info.InsertFloatingObject(position));
  EXPECT_EQ(position.LogPosition(), 5);

  FloatingObjectImportInfo picture(&Story());
  picture.SetIsFloatingObject(true);
  picture.SetName(u"Picture 2");
  picture.FloatingObjectProperties().SetLockAspectRatio(true);
  auto image = OfficeImage::CreateImage(EncodePng(Bitmap::Create(3, 2, PixelFormat::Rgba32)));
  picture.SetImage(std::make_unique<OfficeImageReference>(&model_->ImageCache(), image));
  const int32_t runs_before = Story().Runs().Count();
  model_->BeginUpdate();
  ASSERT_TRUE(picture.InsertFloatingObject(position));
  model_->EndUpdate();
  EXPECT_EQ(position.LogPosition(), 6);
  // Position 5 lies between "Hello" and " world", so the text run splits in two around the anchor,
  // which becomes run 1 and takes one position.
  ASSERT_EQ(Story().Runs().Count(), runs_before + 2);  // the run split, then the anchor
  auto* anchor = dynamic_cast<FloatingObjectAnchorRun*>(Story().Run(1));
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->Name(), u"Picture 2");
  EXPECT_TRUE(anchor->LockAspectRatio());
  ASSERT_NE(anchor->PictureContent(), nullptr);
  EXPECT_EQ(anchor->PictureContent()->Image().SizeInPixels(), (Size{3, 2}));
}

}  // namespace
}  // namespace qw
