// Every DOCX and RTF file of the corpus that our readers open is walked through the document API:
// paragraphs, sections with their parts and headers and footers, bookmarks, hyperlinks, fields,
// pictures, floating objects with the stories of their text boxes, tables with every cell, and
// numbering lists.
// Nothing may raise, the counts must agree with the model's, and the walk must leave no update
// open and no undo step behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "api/bookmarks.h"
#include "api/fields.h"
#include "api/hyperlinks.h"
#include "api/images.h"
#include "api/numbering_lists.h"
#include "api/paragraphs.h"
#include "api/sections.h"
#include "api/shapes.h"
#include "api/tables.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/document/section_collection.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/tables/story_tables.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using testing::ApiDocument;

void WalkStory(IRichEditSubDocument& story, const std::string& where, int32_t depth = 0) {
  const auto paragraphs = story.Paragraphs();
  for (int32_t i = 0; i < paragraphs->Count(); ++i) {
    const ParagraphPtr paragraph = paragraphs->GetItem(i);
    ASSERT_EQ(paragraph->Index(), i) << where;
    (void)paragraph->Alignment();
    (void)paragraph->LeftIndent();
    (void)paragraph->LineSpacing();
    if (paragraph->IsInList()) (void)paragraph->ListLevel();
    ASSERT_GT(paragraph->Range()->Length(), 0) << where << " paragraph " << i;
  }
  const auto bookmarks = story.Bookmarks();
  for (int32_t i = 0; i < bookmarks->Count(); ++i) {
    const BookmarkPtr bookmark = bookmarks->GetItem(i);
    ASSERT_EQ(bookmarks->GetByName(bookmark->Name()) != nullptr, true) << where;
    (void)bookmark->Range();
  }
  const auto hyperlinks = story.Hyperlinks();
  for (int32_t i = 0; i < hyperlinks->Count(); ++i) {
    const HyperlinkPtr hyperlink = hyperlinks->GetItem(i);
    (void)hyperlink->NavigateUri();
    ASSERT_GT(hyperlink->Range()->Length(), 0) << where << " hyperlink " << i;
  }
  const auto fields = story.Fields();
  for (int32_t i = 0; i < fields->Count(); ++i) {
    const FieldPtr field = fields->GetItem(i);
    const int32_t length = field->Range()->Length();
    ASSERT_GE(length, field->CodeRange()->Length() + field->ResultRange()->Length()) << where;
    if (const FieldPtr parent = field->Parent()) {
      ASSERT_GT(parent->Range()->Length(), length) << where;
    }
  }
  const auto images = story.Images();
  const int32_t image_count = images->Count();
  for (int32_t i = 0; i < image_count; ++i) {
    const DocumentImagePtr image = images->GetItem(i);
    ASSERT_NE(image, nullptr) << where << " image " << i;
    (void)image->ScaleX();
    (void)image->Size();
  }
  ASSERT_EQ(images->GetItem(image_count), nullptr) << where;
  const auto shapes = story.Shapes();
  for (int32_t i = 0; i < shapes->Count(); ++i) {
    const ShapePtr shape = shapes->GetItem(i);
    ASSERT_NE(shape, nullptr) << where << " shape " << i;
    (void)shape->Offset();
    (void)shape->TextWrapping();
    (void)shape->RotationAngle();
    (void)shape->Line()->Thickness();
    if (const auto text_box = shape->TextBox(); text_box && depth < 4)
      WalkStory(*text_box->Document(), where + " text box", depth + 1);
  }
  const auto tables = story.Tables();
  for (int32_t t = 0; t < tables->Count(); ++t) {
    const TablePtr table = tables->GetItem(t);
    int32_t cells = 0;
    table->ForEachCell([&](const TableCellPtr& cell, int32_t, int32_t) {
      ++cells;
      ASSERT_EQ(cell->Range()->Length(), cell->ContentRange()->Length() + 1) << where;
      (void)cell->PreferredWidth();
      (void)cell->LeftPadding();
    });
    ASSERT_GT(cells, 0) << where << " table " << t;
    (void)table->Range();
    (void)table->PreferredWidth();
    if (table->NestingLevel() > 0) {
      ASSERT_NE(table->ParentCell(), nullptr) << where;
    }
  }
}

TEST(DocumentApiCorpusWalk, EveryOpenedFileWalksWithoutError) {
  int32_t walked = 0;
  for (const char* folder : {"docx", "rtf"}) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(QW_CORPUS_DIR) / folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      ApiDocument doc;
      IRichEditDocument& api = doc.Api();
      const RichEditDocumentFormat format = std::string(folder) == "docx"
                                                ? RichEditDocumentFormat::OpenXml
                                                : RichEditDocumentFormat::Rtf;
      try {
        api.LoadDocument(Utf8ToUtf16(file.string()), format);
      } catch (const Exception&) {
        continue;  // not one our readers open
      }
      const std::string where = file.filename().string();
      doc.Model().History().Clear();
      SCOPED_TRACE(where);
      ASSERT_EQ(api.Paragraphs()->Count(), doc.Story().Paragraphs().Count());
      WalkStory(api, where);
      ASSERT_EQ(api.Bookmarks()->Count(), doc.Story().Marks().Bookmarks().Count());
      ASSERT_EQ(api.Fields()->Count(), doc.Story().Fields().Count());
      const int32_t api_tables = api.Tables()->Count();
      ASSERT_EQ(api_tables, TablesOf(doc.Story()).Count());

      const auto sections = api.Sections();
      ASSERT_EQ(sections->Count(), doc.Model().Sections().Count());
      int32_t section_paragraphs = 0;
      for (int32_t s = 0; s < sections->Count(); ++s) {
        const SectionPtr section = sections->GetItem(s);
        (void)section->Margins()->Left();
        (void)section->Page()->Width();
        (void)section->Columns()->GetColumns();
        (void)section->LineNumbering()->CountBy();
        (void)section->PageNumbering()->Start();
        section_paragraphs += section->Paragraphs()->Count();
        for (const auto type : {RichEditHeaderFooterType::First, RichEditHeaderFooterType::Odd,
                                RichEditHeaderFooterType::Even}) {
          if (section->HasHeader(type)) {
            const auto header = section->BeginUpdateHeader(type);
            WalkStory(*header, where + " header");
            section->EndUpdateHeader();
          }
          if (section->HasFooter(type)) {
            const auto footer = section->BeginUpdateFooter(type);
            WalkStory(*footer, where + " footer");
            section->EndUpdateFooter();
          }
        }
      }
      EXPECT_EQ(section_paragraphs, api.Paragraphs()->Count());
      const auto lists = api.NumberingLists();
      for (int32_t l = 0; l < lists->Count(); ++l) EXPECT_EQ(lists->GetItem(l)->Index(), l);
      EXPECT_FALSE(doc.Model().IsUpdateLocked());
      EXPECT_FALSE(doc.Model().History().CanUndo());
      ++walked;
    }
  }
  EXPECT_GT(walked, 100);
}

}  // namespace
}  // namespace qw
