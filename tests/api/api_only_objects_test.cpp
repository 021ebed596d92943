// A document with the objects a program asks of the document API, built, edited and saved
// through nothing but the document object and what it hands out: two sections with their pages,
// columns, line numbering and headers and footers, styles with a parent and a link, a list from
// the numbered template, a table with a merged cell, borders and shading, a hyperlink, a
// bookmark, fields, an inline picture, a text box and a range permission. What it saves as DOCX
// and RTF is read back by our readers through a new document object and, for DOCX, by
// python-docx, a reader we did not write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "api/bookmarks.h"
#include "api/fields.h"
#include "api/hyperlinks.h"
#include "api/images.h"
#include "api/numbering_lists.h"
#include "api/paragraphs.h"
#include "api/range_permissions.h"
#include "api/sections.h"
#include "api/shapes.h"
#include "api/styles.h"
#include "api/table_properties.h"
#include "api/tables.h"
#include "api_test_support.h"
#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/outside_tool.h"
#include "model/images/office_image.h"
#include "support/run_tool.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using testing::ApiDocument;
using testing_support::kPython;
using testing_support::Lines;

constexpr AlphaColor kRed = 0xFFFF0000;
constexpr AlphaColor kShade = 0xFFDDEEFF;

DocumentRangePtr First(IRichEditDocument& api, std::u16string_view text) {
  const std::vector<DocumentRangePtr> found = api.FindAll(text, {}, nullptr);
  return found.empty() ? nullptr : found.front();
}

// The picture of a corpus document, taken through the API of a document that opened it.
std::shared_ptr<OfficeImage> CorpusPicture() {
  ApiDocument source;
  source.Api().LoadDocument(
      Utf8ToUtf16((fs::path(QW_CORPUS_DIR) / "docx" / "mammoth-tiny-picture.docx").string()),
      RichEditDocumentFormat::OpenXml);
  const auto images = source.Api().Images();
  return images->Count() > 0 ? images->GetItem(0)->Image() : nullptr;
}

// The header or footer's story gets the text and a PAGE field after it.
void WithPageField(const std::shared_ptr<IRichEditSubDocument>& story, std::u16string_view text) {
  story->AppendText(text);
  story->Fields()->CreateField(story->Range()->End(), u"PAGE");
  story->Fields()->Update();
}

// Builds the document in an empty document object; lengths in points.
void Build(IRichEditDocument& api) {
  api.SetUnit(RichEditDocumentUnit::Point);
  api.AppendText(u"Report");
  for (const char16_t* item : {u"Plan", u"Build", u"Ship"}) {
    api.AppendParagraph();
    api.AppendText(item);
  }
  api.AppendParagraph();
  api.AppendText(u"Visit the site for details.");
  api.AppendParagraph();
  api.AppendText(u"Dated ");
  api.AppendParagraph();
  api.AppendText(u"Closing words here.");

  // Styles: a paragraph style over Normal with a linked character style.
  const auto paragraph_styles = api.ParagraphStyles();
  const auto heading = paragraph_styles->CreateNew();
  heading->SetName(u"Report Heading");
  heading->SetParent(paragraph_styles->GetItem(u"Normal"));
  paragraph_styles->Add(heading);
  const auto character_styles = api.CharacterStyles();
  const auto heading_char = character_styles->CreateNew();
  heading_char->SetName(u"Report Heading Char");
  character_styles->Add(heading_char);
  heading->SetLinkedStyle(heading_char);
  api.Paragraphs()->GetItem(0)->SetStyle(heading);

  // A three-level list from the numbered template.
  const auto abstract = api.AbstractNumberingLists()->NumberedListTemplate()->CreateNew();
  const auto list = api.NumberingLists()->Add(abstract->Index());
  for (int32_t level = 0; level < 3; ++level)
    api.Paragraphs()->AddParagraphsToList(api.Paragraphs()->GetItem(1 + level)->Range(), list,
                                          level);

  // A hyperlink, a DATE field and a picture after it, a bookmark.
  const HyperlinkPtr link = api.Hyperlinks()->CreateHyperlink(First(api, u"the site"));
  link->SetNavigateUri(u"https://example.com/report");
  api.Fields()->CreateField(First(api, u"Dated ")->End(), u"DATE \\@ \"yyyy\"");
  api.Fields()->Update();
  const std::shared_ptr<OfficeImage> picture = CorpusPicture();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(api.Images()->Insert(api.Paragraphs()->GetItem(5)->Range()->Start(), picture), nullptr);
  api.Bookmarks()->CreateBookmark(First(api, u"Report"), u"Top");

  // The first section: Letter portrait with 1-inch margins, a first-page header and footer and
  // odd ones, each with a PAGE field.
  const SectionPtr first = api.Sections()->GetItem(0);
  first->Page()->SetPaperKind(RichEditPaperKind::Letter);
  first->Page()->SetLandscape(false);
  for (const auto& set : {&IRichEditSectionMargins::SetLeft, &IRichEditSectionMargins::SetRight,
                          &IRichEditSectionMargins::SetTop, &IRichEditSectionMargins::SetBottom})
    (first->Margins().get()->*set)(72.0f);
  first->SetDifferentFirstPage(true);
  WithPageField(first->BeginUpdateHeader(RichEditHeaderFooterType::First), u"Cover ");
  first->EndUpdateHeader();
  WithPageField(first->BeginUpdateHeader(RichEditHeaderFooterType::Odd), u"Page ");
  first->EndUpdateHeader();
  WithPageField(first->BeginUpdateFooter(RichEditHeaderFooterType::First), u"Cover foot ");
  first->EndUpdateFooter();
  WithPageField(first->BeginUpdateFooter(RichEditHeaderFooterType::Odd), u"Foot ");
  first->EndUpdateFooter();

  // The second section from "Closing": A4 landscape, two columns, line numbering.
  const SectionPtr second = api.InsertSection(api.Paragraphs()->GetItem(6)->Range()->Start());
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(api.Sections()->Count(), 2);
  const SectionPtr last = api.Sections()->GetItem(1);
  last->Page()->SetPaperKind(RichEditPaperKind::A4);
  last->Page()->SetLandscape(true);
  last->Columns()->SetColumns(last->Columns()->CreateUniformColumns(*last->Page(), 18.0f, 2));
  last->LineNumbering()->SetCountBy(5);
  last->LineNumbering()->SetDistance(18.0f);

  // A 3 × 4 table before the closing words: a merged cell, borders and shading.
  const TablePtr table = api.Tables()->Add(First(api, u"Closing")->Start(), 3, 4);
  ASSERT_NE(table, nullptr);
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t cell = 0; cell < 4; ++cell)
      api.InsertText(table->Cell(row, cell)->Range()->Start(),
                     u"r" + std::u16string(1, char16_t(u'0' + row)) + u"c" +
                         std::u16string(1, char16_t(u'0' + cell)));
  table->MergeCells(table->Cell(0, 0), table->Cell(0, 1));
  table->SetTableBackgroundColor(kShade);
  const auto bottom = table->Cell(1, 1)->Borders()->Bottom();
  bottom->SetLineStyle(BorderLineStyle::Double);
  bottom->SetLineColor(kRed);
  bottom->SetLineThickness(1.5f);
  table->Borders()->Top()->SetLineStyle(BorderLineStyle::Single);

  // A text box with text, and a permission over "words".
  const ShapePtr box = api.Shapes()->InsertTextBox(First(api, u"here")->Start());
  ASSERT_NE(box, nullptr);
  box->TextBox()->Document()->AppendText(u"Boxed text");
  const auto permissions = api.BeginUpdateRangePermissions();
  const RangePermissionPtr permission = permissions->CreateRangePermission(First(api, u"words"));
  permission->SetUserName(u"alice@example.com");
  permissions->Add(permission);
  api.EndUpdateRangePermissions(permissions);
}

// Edits the build: a row deleted, a cell split, the address changed, the bookmark moved, the
// picture rescaled both ways, the last two steps undone and one of them redone.
void Edit(IRichEditDocument& api, DocumentModel& model) {
  const TablePtr table = api.Tables()->GetItem(0);
  table->Rows()->Delete(2);
  table->Cell(1, 3)->Split(1, 2);
  api.Hyperlinks()->GetItem(0)->SetNavigateUri(u"https://example.org/final");
  const auto bookmarks = api.Bookmarks();
  bookmarks->RemoveBookmark(bookmarks->GetByName(u"Top"));
  bookmarks->CreateBookmark(First(api, u"Closing"), u"Top");
  const DocumentImagePtr image = api.Images()->GetItem(0);
  image->SetScaleX(0.5f);
  image->SetScaleY(0.5f);
  model.History().Undo();
  model.History().Undo();
  model.History().Redo();
}

// What a format keeps of the build.
struct Holds {
  // Our DOCX reader takes the sheet's size but not its paper kind.
  bool paper_kind = true;
};

// Reads the edited build back through a document object; lengths in points.
void ExpectTheBuild(IRichEditDocument& api, const Holds& holds) {
  api.SetUnit(RichEditDocumentUnit::Point);
  const auto sections = api.Sections();
  ASSERT_EQ(sections->Count(), 2);
  const SectionPtr first = sections->GetItem(0);
  if (holds.paper_kind) {
    EXPECT_EQ(first->Page()->PaperKind(), RichEditPaperKind::Letter);
  }
  EXPECT_FALSE(first->Page()->Landscape());
  EXPECT_NEAR(first->Page()->Width(), 612.0f, 0.5f);
  EXPECT_NEAR(first->Page()->Height(), 792.0f, 0.5f);
  EXPECT_FLOAT_EQ(first->Margins()->Left(), 72.0f);
  EXPECT_FLOAT_EQ(first->Margins()->Bottom(), 72.0f);
  EXPECT_TRUE(first->DifferentFirstPage());
  for (const auto type : {RichEditHeaderFooterType::First, RichEditHeaderFooterType::Odd}) {
    EXPECT_TRUE(first->HasHeader(type));
    EXPECT_TRUE(first->HasFooter(type));
  }
  const auto header = first->BeginUpdateHeader(RichEditHeaderFooterType::Odd);
  EXPECT_EQ(header->GetText(header->Range()).substr(0, 5), u"Page ");
  EXPECT_EQ(header->Fields()->Count(), 1);
  first->EndUpdateHeader();
  const SectionPtr second = sections->GetItem(1);
  if (holds.paper_kind) {
    EXPECT_EQ(second->Page()->PaperKind(), RichEditPaperKind::A4);
  }
  EXPECT_TRUE(second->Page()->Landscape());
  // Width and height are the sheet's in either orientation.
  EXPECT_NEAR(second->Page()->Width(), 595.3f, 0.5f);
  EXPECT_NEAR(second->Page()->Height(), 841.9f, 0.5f);
  EXPECT_EQ(second->Columns()->Count(), 2);
  EXPECT_EQ(second->LineNumbering()->CountBy(), 5);

  const auto heading = api.ParagraphStyles()->GetItem(u"Report Heading");
  ASSERT_NE(heading, nullptr);
  ASSERT_NE(heading->Parent(), nullptr);
  EXPECT_EQ(heading->Parent()->Name(), u"Normal");
  ASSERT_NE(heading->LinkedStyle(), nullptr);
  EXPECT_EQ(heading->LinkedStyle()->Name(), u"Report Heading Char");
  const auto paragraphs = api.Paragraphs();
  EXPECT_EQ(paragraphs->GetItem(0)->Style()->Name(), u"Report Heading");
  for (int32_t level = 0; level < 3; ++level) {
    const ParagraphPtr item = paragraphs->GetItem(1 + level);
    EXPECT_TRUE(item->IsInList()) << level;
    EXPECT_EQ(item->ListLevel(), level);
    EXPECT_EQ(item->ListIndex(), paragraphs->GetItem(1)->ListIndex());
  }

  ASSERT_EQ(api.Tables()->Count(), 1);
  const TablePtr table = api.Tables()->GetItem(0);
  ASSERT_EQ(table->Rows()->Count(), 2);
  EXPECT_EQ(table->Rows()->GetItem(0)->Cells()->Count(), 3);
  EXPECT_EQ(table->Cell(0, 0)->ColumnSpan(), 2);
  EXPECT_EQ(table->Rows()->GetItem(1)->Cells()->Count(), 5);
  EXPECT_EQ(api.GetText(table->Cell(0, 0)->ContentRange()).substr(0, 4), u"r0c0");
  EXPECT_EQ(table->Cell(1, 0)->BackgroundColor(), kShade);
  const auto bottom = table->Cell(1, 1)->Borders()->Bottom();
  EXPECT_EQ(bottom->LineStyle(), BorderLineStyle::Double);
  EXPECT_EQ(bottom->LineColor(), kRed);
  EXPECT_FLOAT_EQ(bottom->LineThickness(), 1.5f);

  ASSERT_EQ(api.Hyperlinks()->Count(), 1);
  EXPECT_EQ(api.Hyperlinks()->GetItem(0)->NavigateUri(), u"https://example.org/final");
  EXPECT_EQ(
      api.GetText(api.Hyperlinks()->GetItem(0)->Range()).find(u"the site") != std::u16string::npos,
      true);
  const BookmarkPtr top = api.Bookmarks()->GetByName(u"Top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(api.GetText(top->Range()), u"Closing");
  EXPECT_EQ(api.Bookmarks()->Count(), 1);
  // The hyperlink and the date.
  EXPECT_EQ(api.Fields()->Count(), 2);

  ASSERT_EQ(api.Images()->Count(), 1);
  EXPECT_NEAR(api.Images()->GetItem(0)->ScaleX(), 0.5f, 0.01f);
  EXPECT_NEAR(api.Images()->GetItem(0)->ScaleY(), 1.0f, 0.01f);
  ASSERT_EQ(api.Shapes()->Count(), 1);
  const auto box = api.Shapes()->GetItem(0)->TextBox();
  ASSERT_NE(box, nullptr);
  const auto inner = box->Document();
  EXPECT_EQ(inner->GetText(inner->Range()).substr(0, 10), u"Boxed text");

  const auto permissions = api.BeginUpdateRangePermissions();
  ASSERT_EQ(permissions->Count(), 1);
  EXPECT_EQ(api.GetText(permissions->GetItem(0)->Range()), u"words");
  EXPECT_EQ(permissions->GetItem(0)->UserName(), u"alice@example.com");
  api.CancelUpdateRangePermissions(permissions);
}

// What python-docx finds: the sections' page, columns, line numbering and title page, the
// styles, the list paragraphs, the table's spans, borders and shading, the hyperlink, the
// bookmarks, the field codes and the drawings.
constexpr const char* kReadBackScript = R"(
import sys
import docx
from docx.oxml.ns import qn

document = docx.Document(sys.argv[1])
body = document.element.body

def attr(element, name):
    if element is None:
        return '-'
    value = element.get(qn(name))
    return '-' if value is None else value

for section in body.iter(qn('w:sectPr')):
    size = section.find(qn('w:pgSz'))
    print('section pgSz=%sx%s/%s cols=%s lnNumType=%s titlePg=%s' % (
        attr(size, 'w:w'), attr(size, 'w:h'), attr(size, 'w:orient'),
        attr(section.find(qn('w:cols')), 'w:num'),
        attr(section.find(qn('w:lnNumType')), 'w:countBy'),
        '1' if section.find(qn('w:titlePg')) is not None else '-'))
    for reference in section.findall(qn('w:headerReference')) + section.findall(
            qn('w:footerReference')):
        print('  %s %s' % (reference.tag.split('}')[1], attr(reference, 'w:type')))

style = document.styles['Report Heading']
link = attr(style.element.find(qn('w:link')), 'w:val')
names = {s.style_id: s.name for s in document.styles}
print('style %s basedOn=%s link=%s' % (
    style.name, style.base_style.name if style.base_style is not None else '-',
    names.get(link, link)))

for paragraph in document.paragraphs:
    properties = paragraph._p.pPr
    numbering = properties.find(qn('w:numPr')) if properties is not None else None
    if numbering is not None:
        print('list ilvl=%s: %s' % (attr(numbering.find(qn('w:ilvl')), 'w:val'), paragraph.text))

for table in body.iter(qn('w:tbl')):
    for row in table.findall(qn('w:tr')):
        cells = []
        for cell in row.findall(qn('w:tc')):
            properties = cell.find(qn('w:tcPr'))
            span = attr(properties.find(qn('w:gridSpan')), 'w:val')
            shading = attr(properties.find(qn('w:shd')), 'w:fill')
            borders = properties.find(qn('w:tcBorders'))
            bottom = borders.find(qn('w:bottom')) if borders is not None else None
            cells.append('%s/%s/%s:%s:%s' % (span, shading, attr(bottom, 'w:val'),
                                             attr(bottom, 'w:sz'), attr(bottom, 'w:color')))
        print('row ' + ' '.join(cells))

for link in body.iter(qn('w:hyperlink')):
    target = document.part.rels[link.get(qn('r:id'))].target_ref
    print('hyperlink %s: %s' % (target, ''.join(t.text for t in link.iter(qn('w:t')))))
def codes(element, where):
    open_codes = []
    for node in element.iter():
        if node.tag == qn('w:fldChar'):
            kind = node.get(qn('w:fldCharType'))
            if kind == 'begin':
                open_codes.append('')
            elif kind == 'end' and open_codes:
                print('%s code %s' % (where, open_codes.pop().strip()))
        elif node.tag == qn('w:instrText') and open_codes:
            open_codes[-1] += node.text or ''
        elif node.tag == qn('w:fldSimple'):
            print('%s code %s' % (where, node.get(qn('w:instr')).strip()))

for node in body.iter(qn('w:bookmarkStart')):
    if node.get(qn('w:name')) != '_GoBack':
        print('bookmark %s' % node.get(qn('w:name')))
codes(body, 'body')
first = document.sections[0]
for where, part in (('first header', first.first_page_header), ('header', first.header),
                    ('first footer', first.first_page_footer), ('footer', first.footer)):
    print('%s: %s' % (where, ' '.join(p.text for p in part.paragraphs).strip()))
    codes(part._element, where)
print('drawings inline=%d anchor=%d' % (len(list(body.iter(qn('wp:inline')))),
                                        len(list(body.iter(qn('wp:anchor'))))))
)";

class DocumentApiOnlyObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qw_api_objects_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    // The fields are calculated as the server's documents calculate them.
    AddFieldServices(built_.Model());
    Build(built_.Api());
    ASSERT_FALSE(HasFatalFailure());
    Edit(built_.Api(), built_.Model());
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::u16string File(const std::string& name) const {
    return Utf8ToUtf16((folder_ / name).string());
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
  ApiDocument built_;
};

TEST_F(DocumentApiOnlyObjects, WhatItSavesAsDocxAndRtfOurReadersReadBack) {
  ExpectTheBuild(built_.Api(), {});
  built_.Api().SaveDocument(File("objects.docx"), RichEditDocumentFormat::OpenXml);
  built_.Api().SaveDocument(File("objects.rtf"), RichEditDocumentFormat::Rtf);
  for (const auto& [name, format, holds] :
       {std::tuple{"objects.docx", RichEditDocumentFormat::OpenXml, Holds{.paper_kind = false}},
        std::tuple{"objects.rtf", RichEditDocumentFormat::Rtf, Holds{}}}) {
    SCOPED_TRACE(name);
    ApiDocument loaded;
    AddFieldServices(loaded.Model());
    loaded.Api().LoadDocument(File(name), format);
    ExpectTheBuild(loaded.Api(), holds);
  }
}

TEST_F(DocumentApiOnlyObjects, PythonDocxReadsTheObjectsItWroteAndEveryPageSize) {
  if (qw::testing::RunTool({kPython, "-c", "import docx"}).exit_code != 0)
    GTEST_SKIP() << "python3-docx is not installed";
  built_.Api().SaveDocument(File("objects.docx"), RichEditDocumentFormat::OpenXml);
  const qw::testing::ToolResult read =
      qw::testing::RunTool({kPython, "-c", kReadBackScript, Path("objects.docx")});
  ASSERT_EQ(read.exit_code, 0) << read.output;
  // Twips: A4 across is 16839 × 11907. A border's size is in eighths of a point: 1.5 pt is 12.
  // Every section names its size, a Letter portrait page too; a hyperlink is written as a
  // HYPERLINK field.
  const std::vector<std::string> expected = {
      "section pgSz=12240x15840/- cols=- lnNumType=- titlePg=1",
      "  headerReference first",
      "  headerReference default",
      "  footerReference first",
      "  footerReference default",
      "section pgSz=16839x11907/landscape cols=2 lnNumType=5 titlePg=1",
      "style Report Heading basedOn=Normal link=Report Heading Char",
      "list ilvl=0: Plan",
      "list ilvl=1: Build",
      "list ilvl=2: Ship",
      "row 2/DDEEFF/-:-:- -/DDEEFF/-:-:- 2/DDEEFF/-:-:-",
      "row -/DDEEFF/-:-:- -/DDEEFF/double:12:FF0000 -/DDEEFF/-:-:- -/DDEEFF/-:-:- "
      "-/DDEEFF/-:-:-",
      "bookmark Top",
      "body code HYPERLINK \"https://example.org/final\"",
      "body code DATE \\@ \"yyyy\"",
      // A page number shows as its placeholder until the pages are laid out.
      "first header: Cover #",
      "first header code PAGE",
      "header: Page #",
      "header code PAGE",
      "first footer: Cover foot #",
      "first footer code PAGE",
      "footer: Foot #",
      "footer code PAGE",
      "drawings inline=1 anchor=1",
  };
  EXPECT_EQ(Lines(read.output), expected) << read.output;
}

}  // namespace
}  // namespace qw
