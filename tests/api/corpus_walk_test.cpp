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
#include "api/styles.h"
#include "api/tables.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/document/section_collection.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/outside_tool.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/tables/story_tables.h"
#include "support/run_tool.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using testing::ApiDocument;

// Walks one story and calls itself for the text boxes in it, while the caller walks headers and
// footers separately. A fatal assertion leaves only the current call, so the caller goes on; such
// assertions also require the function to return void. The location text grows with each level, so
// a failure names the path to its story.
void WalkStory(IRichEditSubDocument& story, const std::string& where, int32_t depth = 0) {
  const auto paragraphs = story.Paragraphs();
  for (int32_t i = 0; i < paragraphs->Count(); ++i) {
    const ParagraphPtr paragraph = paragraphs->GetItem(i);
    ASSERT_EQ(paragraph->Index(), i) << where;
    (void)paragraph->Alignment();
    (void)paragraph->LeftIndent();
    (void)paragraph->LineSpacing();
    // The level is read only for paragraphs that are in a list.
    if (paragraph->IsInList()) (void)paragraph->ListLevel();
    // A paragraph's range includes its mark, so even an empty paragraph has a length of at least
    // 1.
    ASSERT_GT(paragraph->Range()->Length(), 0) << where << " paragraph " << i;
  }
  const auto bookmarks = story.Bookmarks();
  for (int32_t i = 0; i < bookmarks->Count(); ++i) {
    const BookmarkPtr bookmark = bookmarks->GetItem(i);
    // Asks only that the name finds some bookmark, not that it finds this very one.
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
    // The whole field spans its code and its result, so it can never be shorter than the two
    // together. Anything it holds besides them only makes it longer.
    ASSERT_GE(length, field->CodeRange()->Length() + field->ResultRange()->Length()) << where;
    if (const FieldPtr parent = field->Parent()) {
      // Strictly greater, because the parent contains the nested field and has something of its
      // own around it.
      ASSERT_GT(parent->Range()->Length(), length) << where;
    }
  }
  const auto images = story.Images();
  // Read once, as it is both the loop's bound and the first index past the end, which is tried
  // below.
  const int32_t image_count = images->Count();
  for (int32_t i = 0; i < image_count; ++i) {
    const DocumentImagePtr image = images->GetItem(i);
    ASSERT_NE(image, nullptr) << where << " image " << i;
    (void)image->ScaleX();
    (void)image->Size();
  }
  // An index equal to the count gives null and does not raise.
  ASSERT_EQ(images->GetItem(image_count), nullptr) << where;
  const auto shapes = story.Shapes();
  for (int32_t i = 0; i < shapes->Count(); ++i) {
    const ShapePtr shape = shapes->GetItem(i);
    ASSERT_NE(shape, nullptr) << where << " shape " << i;
    (void)shape->Offset();
    (void)shape->TextWrapping();
    (void)shape->RotationAngle();
    (void)shape->Line()->Thickness();
    // Limits the descent: the walk starts at depth 0 and goes into text boxes from depths 0 to 3,
    // so the deepest story visited is at depth 4. A shape without a text box gives null and is
    // passed over.
    if (const auto text_box = shape->TextBox(); text_box && depth < 4)
      WalkStory(*text_box->Document(), where + " text box", depth + 1);
  }
  const auto tables = story.Tables();
  for (int32_t t = 0; t < tables->Count(); ++t) {
    const TablePtr table = tables->GetItem(t);
    int32_t cells = 0;
    // The cells are counted before the assertion, which leaves only the callback when it fails.
    // The count is therefore right even if a cell is wrong.
    table->ForEachCell([&](const TableCellPtr& cell, int32_t, int32_t) {
      ++cells;
      // A cell's range is one position longer than its content: content of length 2 means a range
      // of 3.
      ASSERT_EQ(cell->Range()->Length(), cell->ContentRange()->Length() + 1) << where;
      (void)cell->PreferredWidth();
      (void)cell->LeftPadding();
    });
    // A table without a single cell would pass the callback's checks unseen, so the count is
    // tested on its own.
    ASSERT_GT(cells, 0) << where << " table " << t;
    (void)table->Range();
    (void)table->PreferredWidth();
    // Level 0 is a table directly in the story. Any deeper one must name the cell it stands in.
    if (table->NestingLevel() > 0) {
      ASSERT_NE(table->ParentCell(), nullptr) << where;
    }
  }
}

// Every style of the three collections with its parent, link and formatting.
void WalkStyles(IRichEditDocument& api, const std::string& where) {
  const auto paragraph_styles = api.ParagraphStyles();
  for (int32_t i = 0; i < paragraph_styles->Count(); ++i) {
    const auto style = paragraph_styles->GetItem(i);
    // Only the style itself must exist. Its parent and its linked style are read and dropped, so
    // null is accepted for them.
    ASSERT_NE(style, nullptr) << where;
    (void)style->Parent();
    (void)style->LinkedStyle();
    (void)style->NextStyle();
    (void)style->ParagraphProperties()->Alignment();
    (void)style->CharacterProperties()->FontSize();
  }
  const auto character_styles = api.CharacterStyles();
  for (int32_t i = 0; i < character_styles->Count(); ++i) {
    const auto style = character_styles->GetItem(i);
    ASSERT_NE(style, nullptr) << where;
    (void)style->Parent();
    (void)style->LinkedStyle();
    (void)style->Bold();
  }
  // Table styles are read for the properties of the table and of its cells, which the other two
  // collections do not have.
  const auto table_styles = api.TableStyles();
  for (int32_t i = 0; i < table_styles->Count(); ++i) {
    const auto style = table_styles->GetItem(i);
    ASSERT_NE(style, nullptr) << where;
    (void)style->Parent();
    (void)style->TableProperties()->LeftPadding();
    (void)style->TableCellProperties()->VerticalAlignment();
  }
}

TEST(DocumentApiCorpusWalk, EveryOpenedFileWalksWithoutError) {
  int32_t walked = 0;
  for (const char* folder : {"docx", "rtf"}) {
    std::vector<fs::path> files;
    // Takes only regular files directly in the folder and does not go into subfolders.
    for (const auto& entry : fs::directory_iterator(fs::path(QW_CORPUS_DIR) / folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
    // The order of a directory listing is unspecified. Sorting makes runs visit the files in the
    // same order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      ApiDocument doc;
      IRichEditDocument& api = doc.Api();
      // The folder decides the format, not the file's extension. The name is made a string because
      // comparing the bare pointers would not compare the letters.
      const RichEditDocumentFormat format = std::string(folder) == "docx"
                                                ? RichEditDocumentFormat::OpenXml
                                                : RichEditDocumentFormat::Rtf;
      // Only the load is inside the try block. An exception raised by the walk itself is not
      // caught here and fails the test.
      try {
        api.LoadDocument(Utf8ToUtf16(file.string()), format);
      } catch (const Exception&) {
        continue;  // not one our readers open
      }
      const std::string where = file.filename().string();
      // Empties the history after the load, so that an undo step found at the end can only come
      // from the walk.
      doc.Model().History().Clear();
      SCOPED_TRACE(where);
      // The counts are compared with the model's for the main story. A fatal failure in this body
      // ends the whole test, not just the current file.
      ASSERT_EQ(api.Paragraphs()->Count(), doc.Story().Paragraphs().Count());
      WalkStory(api, where);
      ASSERT_EQ(api.Bookmarks()->Count(), doc.Story().Marks().Bookmarks().Count());
      ASSERT_EQ(api.Fields()->Count(), doc.Story().Fields().Count());
      const int32_t api_tables = api.Tables()->Count();
      // The walk also counts nested tables here, as the later test picks out the top-level ones by
      // their nesting level.
      ASSERT_EQ(api_tables, TablesOf(doc.Story()).Count());

      const auto sections = api.Sections();
      ASSERT_EQ(sections->Count(), doc.Model().Sections().Count());
      // Adds up the paragraphs section by section. Sections of 3 and 5 paragraphs must give the
      // document's 8, so a paragraph that is missed or counted twice at a section's border shows
      // up.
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
          // Asking first keeps the walk to the headers and footers that the file has.
          if (section->HasHeader(type)) {
            const auto header = section->BeginUpdateHeader(type);
            WalkStory(*header, where + " header");
            // Reached even when the walk of the header stops at a failed assertion, since that
            // returns here. Each begin thus keeps its end.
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
      WalkStyles(api, where);
      const auto lists = api.NumberingLists();
      for (int32_t l = 0; l < lists->Count(); ++l) EXPECT_EQ(lists->GetItem(l)->Index(), l);
      // Checked after the headers, footers and styles, so an update left open anywhere in the walk
      // is found, and for the file that caused it.
      EXPECT_FALSE(doc.Model().IsUpdateLocked());
      EXPECT_FALSE(doc.Model().History().CanUndo());
      ++walked;
    }
  }
  // Files that do not open are skipped silently, so without this floor a broken reader or an empty
  // corpus would pass. At least 101 files must have been walked.
  EXPECT_GT(walked, 100);
}

// For each file: the body's paragraphs outside tables and text boxes, its top-level tables and
// its hyperlinks (elements and HYPERLINK fields), as python-docx's element tree shows them.
constexpr const char* kCountScript = R"(
import sys
import docx
from docx.oxml.ns import qn

FALLBACK = '{http://schemas.openxmlformats.org/markup-compatibility/2006}Fallback'
for name in sys.argv[1:]:
    try:
        document = docx.Document(name)
    except Exception:
        print('%s unreadable' % name)
        continue
    body = document.element.body
    # Content python-docx does not see as body: chunks of other formats, bodies after the first.
    if body.find('.//' + qn('w:altChunk')) is not None or len(
            document.element.findall(qn('w:body'))) > 1:
        print('%s skipped' % name)
        continue
    def outside(node, stops):
        parent = node.getparent()
        while parent is not None and parent is not body:
            if parent.tag in stops:
                return False
            parent = parent.getparent()
        return True
    boxes = {qn('w:txbxContent'), FALLBACK}
    paragraphs = sum(1 for p in body.iter(qn('w:p')) if outside(p, boxes | {qn('w:tbl')}))
    # A story ends with a paragraph: an empty one or one that ends with a table gets one more.
    blocks = [block for block in body.iter(qn('w:p'), qn('w:tbl'))
              if outside(block, boxes | {qn('w:tbl')})]
    if not blocks or blocks[-1].tag == qn('w:tbl'):
        paragraphs += 1
    tables = sum(1 for t in body.iter(qn('w:tbl')) if outside(t, boxes | {qn('w:tbl')}))
    # HYPERLINK fields and hyperlink elements, an element inside a HYPERLINK field's result being
    # that field's.
    links = 0
    fields = []
    for node in body.iter():
        if not outside(node, boxes):
            continue
        if node.tag == qn('w:fldSimple'):
            links += (node.get(qn('w:instr')) or '').strip().upper().startswith('HYPERLINK')
        elif node.tag == qn('w:fldChar'):
            kind = node.get(qn('w:fldCharType'))
            if kind == 'begin':
                fields.append('')
            elif kind == 'end' and fields:
                links += fields.pop().strip().upper().startswith('HYPERLINK')
        elif node.tag == qn('w:instrText') and fields:
            fields[-1] += node.text or ''
        elif node.tag == qn('w:hyperlink'):
            if not any(code.strip().upper().startswith('HYPERLINK') for code in fields):
                links += 1
    print('%s %d %d %d' % (name, paragraphs, tables, links))
)";

TEST(DocumentApiCorpusWalk, DocxCountsAgreeWithPythonDocxEveryHyperlinkFieldALink) {
  // A missing Python module skips the test and does not fail it.
  if (qw::testing::RunTool({testing_support::kPython, "-c", "import docx"}).exit_code != 0)
    GTEST_SKIP() << "python3-docx is not installed";
  // With "-c" Python puts that switch first in its argument list and everything after the script
  // behind it, so the script sees exactly the file paths. One process counts all the files.
  std::vector<std::string> command = {testing_support::kPython, "-c", kCountScript};
  for (const auto& entry : fs::directory_iterator(fs::path(QW_CORPUS_DIR) / "docx"))
    if (entry.is_regular_file()) command.push_back(entry.path().string());
  // The first three entries are the interpreter, the switch and the script and must stay in place,
  // so only the paths are sorted.
  std::sort(command.begin() + 3, command.end());
  const qw::testing::ToolResult counted = qw::testing::RunTool(command);
  ASSERT_EQ(counted.exit_code, 0) << counted.output;
  int32_t compared = 0;
  for (const std::string& line : testing_support::Lines(counted.output)) {
    // The fields are split off from the right because a path may contain spaces. For "a b.docx 12
    // 3 4" the spaces found are at 13, 11 and 8, which leaves "a b.docx" as the file and 12, 3 and
    // 4 as the counts.
    const size_t last = line.rfind(' ');
    const size_t middle = line.rfind(' ', last - 1);
    const size_t first = line.rfind(' ', middle - 1);
    // Must come before the numbers are parsed, as the conversion throws on a word. The endings are
    // tested by themselves because a line such as "a.docx unreadable" still yields a space for the
    // first split.
    if (line.ends_with(" unreadable") || line.ends_with(" skipped") || first == std::string::npos)
      continue;
    const std::string file = line.substr(0, first);
    const int32_t paragraphs = std::stoi(line.substr(first + 1, middle - first - 1));
    const int32_t tables = std::stoi(line.substr(middle + 1, last - middle - 1));
    const int32_t hyperlinks = std::stoi(line.substr(last + 1));
    // With the field services, as the program's documents have them: a HYPERLINK field becomes
    // a link when the fields are brought up to date on load.
    ApiDocument doc;
    AddFieldServices(doc.Model());
    IRichEditDocument& api = doc.Api();
    try {
      api.LoadDocument(Utf8ToUtf16(file), RichEditDocumentFormat::OpenXml);
    } catch (const Exception&) {
      continue;  // not one our readers open
    }
    SCOPED_TRACE(fs::path(file).filename().string());
    const auto all = api.Paragraphs();
    const auto all_tables = api.Tables();
    // Counts the paragraphs whose start lies in no table cell; each comparison adds 1 when it is
    // true. The script does the same by leaving out paragraphs below a table element.
    int32_t outside_tables = 0;
    for (int32_t i = 0; i < all->Count(); ++i)
      outside_tables += all_tables->GetTableCell(all->GetItem(i)->Range()->Start()) == nullptr;
    // The collection also holds nested tables, while the script counts only those outside another
    // table, so only level 0 is compared.
    int32_t top_level = 0;
    for (int32_t t = 0; t < all_tables->Count(); ++t)
      top_level += all_tables->GetItem(t)->NestingLevel() == 0;
    // These three do not stop the test, so one file can report several differences and the files
    // after it are still compared.
    EXPECT_EQ(outside_tables, paragraphs);
    EXPECT_EQ(top_level, tables);
    // Both sides count links inside tables and leave out those in text boxes, which are stories of
    // their own.
    EXPECT_EQ(api.Hyperlinks()->Count(), hyperlinks);
    ++compared;
  }
  // Files skipped by either side are not compared, so this floor keeps the test from passing on
  // too few of them.
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace qw
