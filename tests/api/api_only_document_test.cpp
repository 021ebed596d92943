// A document built, edited and saved as a program would do it, through nothing but the document
// object and the objects it hands out: text and paragraphs, formatting through the update
// brackets, defaults, find and replace, deletions, the selection and the caret, range
// permissions, protection and an encryption password. What it saves is read back by our own
// readers (into a new document object) and, for DOCX, by python-docx and msoffcrypto-tool,
// readers we did not write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/character_properties.h"
#include "api/paragraph_properties.h"
#include "api/paragraphs.h"
#include "api/range_permissions.h"
#include "api/selections.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "base/stream.h"
#include "base/utf.h"
#include "model/fields/outside_tool.h"
#include "support/run_tool.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;
using testing_support::kPython;
using testing_support::Lines;

// The text the build leaves, paragraph by paragraph.
constexpr std::u16string_view kTitle = u"Quarterly report";
// What remains after Build has deleted one word from the middle of the sentence and typed the last
// sentence at the caret; a change to either step must be made here too.
constexpr std::u16string_view kSales =
    u"Sales rose in the north and fell in the south. Costs held.";
constexpr std::u16string_view kTable = u"Item\tAmount\t12.50";
// Build appends this sentence with a placeholder in both places and replaces the two together, so
// the phrase "the board" occurs twice in it.
constexpr std::u16string_view kSigned = u"Reviewed by the board and approved by the board.";
// Paragraphs are parted by "\r\n" and nothing follows the last one, because the whole text is
// compared with GetText over the document's range: four paragraphs, three breaks.
const std::u16string kText = std::u16string(kTitle) + u"\r\n" + std::u16string(kSales) + u"\r\n" +
                             std::u16string(kTable) + u"\r\n" + std::u16string(kSigned);
// The python-docx test spells this name out in its expected lines, so the two must be changed
// together.
constexpr std::u16string_view kEditor = u"alice@example.com";
constexpr std::u16string_view kPassword = u"open sesame";

// Gives the front match of FindAll, or null when there is none. The callers here pass the result
// straight on, so the text they look for has to be in the document at that very step of the build.
DocumentRangePtr First(IRichEditDocument& api, std::u16string_view text) {
  const std::vector<DocumentRangePtr> found = api.FindAll(text, {}, nullptr);
  return found.empty() ? nullptr : found.front();
}

// The index counts from 0 over the paragraphs as they are now. Deleting a paragraph moves the
// later ones up, so the same index can mean another paragraph before and after.
DocumentRangePtr ParagraphRange(IRichEditDocument& api, int32_t index) {
  return api.Paragraphs()->GetItem(index)->Range();
}

// Runs `write` between the begin and end calls, handing back the same properties object that was
// opened. ExpectTheBuild uses it for reading as well, with callbacks that set nothing.
void Characters(IRichEditDocument& api, const DocumentRangePtr& range,
                const std::function<void(IRichEditCharacterProperties&)>& write) {
  const auto properties = api.BeginUpdateCharacters(range);
  write(*properties);
  api.EndUpdateCharacters(properties);
}

// The same bracket for paragraph properties. The range need not come from a paragraph: Build
// passes the selected title text and so centres the title's paragraph.
void Paragraphs(IRichEditDocument& api, const DocumentRangePtr& range,
                const std::function<void(IRichEditParagraphProperties&)>& write) {
  const auto properties = api.BeginUpdateParagraphs(range);
  write(*properties);
  api.EndUpdateParagraphs(properties);
}

// Builds the document in an empty document object. Lengths are given in points.
void Build(IRichEditDocument& api) {
  // Has to come before any length is set: the 8.0 below is meant as 8 points, which the DOCX test
  // then finds as 160 twips.
  api.SetUnit(RichEditDocumentUnit::Point);
  // Set as document defaults and not on the text, so ordinary runs carry no font size of their
  // own: the DOCX shows 22 half points in its defaults and no size on the runs that only follow
  // them.
  api.DefaultCharacterProperties()->SetFontName(u"Liberation Serif");
  api.DefaultCharacterProperties()->SetFontSize(11.0f);
  api.DefaultParagraphProperties()->SetSpacingAfter(8.0f);

  // Four AppendParagraph calls part five pieces of text, so there are five paragraphs, 0 to 4,
  // until the draft note is deleted.
  api.AppendText(kTitle);
  api.AppendParagraph();
  api.AppendText(u"Sales rose sharply in the north and fell in the south.");
  api.AppendParagraph();
  api.AppendText(u"Draft note: remove me.");
  api.AppendParagraph();
  api.AppendSingleLineText(u"Item\tAmount\t12.50");
  api.AppendParagraph();
  api.AppendText(u"Reviewed by TBD and approved by TBD.");

  // Deletions: a word, then a whole paragraph with its mark.
  api.Delete(First(api, u"sharply "));
  // Index 2 is still the draft note here. Once it is gone the tabbed line moves from 3 to 2 and
  // the signed line from 4 to 3, and the indexes used further down count on that.
  api.Delete(ParagraphRange(api, 2));
  // The count returned is the number of replacements, one for each placeholder. It must run before
  // the permissions are made, as they look for the new words.
  EXPECT_EQ(api.ReplaceAll(u"TBD", u"the board", {}), 2);

  // Typing at the caret, put at the end of the second paragraph.
  const DocumentRangePtr sales = First(api, u"south.");
  // The match includes the full stop, so its end lies between the stop and the paragraph mark. The
  // text typed there stays in the second paragraph and brings its own leading space.
  api.SetCaretPosition(sales->End());
  EXPECT_EQ(api.CaretPosition()->ToInt(), sales->End()->ToInt());
  // Placing the caret leaves a selection of no length.
  EXPECT_EQ(api.Selection()->Length(), 0);
  api.InsertText(api.CaretPosition(), u" Costs held.");

  // The title through the selection.
  api.SetSelection(First(api, kTitle));
  // The title opens the document, so the span starts at 0 and covers its 16 characters.
  EXPECT_EQ(SpanOf(api.Selection()), (Span{0, static_cast<int32_t>(kTitle.size())}));
  // The size is in points; the package stores half points, so 16 is read back there as 32.
  Characters(api, api.Selection(), [](IRichEditCharacterProperties& title) {
    title.SetBold(true);
    title.SetFontSize(16.0f);
  });
  Paragraphs(api, api.Selection(), [](IRichEditParagraphProperties& title) {
    title.SetAlignment(ParagraphAlignment::Center);
  });

  // Two words selected at once, each made italic; the caret the cleared selection leaves is
  // replaced by the first.
  api.Selections()->Clear();
  // A failed ASSERT leaves Build alone and not the test that called it, which is why each test
  // asks HasFatalFailure before it goes on.
  ASSERT_EQ(api.Selections()->Count(), 1);
  EXPECT_EQ(SpanOf(api.Selection()), (Span{0, 0}));
  api.Selections()->Add(First(api, u"north"));
  api.Selections()->Add(First(api, u"south"));
  // Two and not three: the empty selection left at 0 did not stay beside the added ones.
  ASSERT_EQ(api.Selections()->Count(), 2);
  // Each selection gets its own update bracket, so only the two words turn italic and the text
  // between them stays plain.
  for (int32_t i = 0; i < api.Selections()->Count(); ++i)
    Characters(api, api.Selections()->GetItem(i),
               [](IRichEditCharacterProperties& word) { word.SetItalic(true); });

  // The indent type decides how the 18 points are stored: as a first line indent of 360 twips,
  // with no hanging indent, next to the left indent of 720.
  Paragraphs(api, ParagraphRange(api, 1), [](IRichEditParagraphProperties& sales_paragraph) {
    sales_paragraph.SetLeftIndent(36.0f);
    sales_paragraph.SetFirstLineIndentType(ParagraphFirstLineIndent::Indented);
    sales_paragraph.SetFirstLineIndent(18.0f);
    sales_paragraph.SetSpacingBefore(6.0f);
    sales_paragraph.SetSpacingAfter(12.0f);
    sales_paragraph.SetLineSpacingMultiplier(1.5f);
  });
  // The tab bracket sits inside the paragraph bracket: tabs are created, filled in, added and
  // handed back through EndUpdateTabs before the paragraph properties are closed. The first tab
  // sets no leader and is saved with "none".
  Paragraphs(api, ParagraphRange(api, 2), [](IRichEditParagraphProperties& table) {
    const TabInfoCollectionPtr tabs = table.BeginUpdateTabs(true);
    const TabInfoPtr amount = tabs->CreateNew();
    amount->SetAlignment(TabAlignmentType::Right);
    amount->SetPosition(216.0f);
    tabs->Add(amount);
    const TabInfoPtr price = tabs->CreateNew();
    price->SetAlignment(TabAlignmentType::Decimal);
    price->SetLeader(TabLeaderType::Dots);
    price->SetPosition(288.0f);
    tabs->Add(price);
    table.EndUpdateTabs(tabs);
  });

  // The board may edit its name in the protected document; a permission for nobody is dropped.
  const auto permissions = api.BeginUpdateRangePermissions();
  // Takes the front one of the two places where the phrase now stands.
  const RangePermissionPtr board = permissions->CreateRangePermission(First(api, u"the board"));
  board->SetUserName(std::u16string(kEditor));
  permissions->Add(board);
  // Covers text that comes before the board's, though it is added after it, so the order read back
  // cannot be the order of adding.
  const RangePermissionPtr everyone = permissions->CreateRangePermission(First(api, u"12.50"));
  everyone->SetGroup(u"Everyone");
  permissions->Add(everyone);
  permissions->Add(permissions->CreateRangePermission(First(api, u"Item")));
  api.EndUpdateRangePermissions(permissions);
  // Separate from the encryption password: the saved package is marked read-only with enforcement
  // on, yet it still loads without any password.
  api.Protect(u"keep out");
}

// What a format holds of the build besides its text.
struct Holds {
  // Our readers take a spacing of 1.5 lines as the one-and-a-half rule, not as the multiplier.
  ParagraphLineSpacing one_and_a_half = ParagraphLineSpacing::Sesquialteral;
  // When false, ExpectTheBuild stops after the text and the paragraph count, so the two flags
  // below are not looked at either.
  bool formatting = true;
  bool permissions = true;
  bool protection = true;
};

// Reads the build back through a document object; lengths in points.
void ExpectTheBuild(IRichEditDocument& api, const Holds& holds) {
  // The unit is set on the object being read too, since the expected lengths below are plain
  // numbers in points.
  api.SetUnit(RichEditDocumentUnit::Point);
  EXPECT_EQ(api.GetText(api.Range()), kText);
  // Guards the paragraph indexes used below. On failure only this function is left, so the loop
  // over the saved forms still goes on to its next case.
  ASSERT_EQ(api.Paragraphs()->Count(), 4);
  if (!holds.formatting) return;

  // The update bracket is used only to read here: the callback compares values and sets none.
  Characters(api, First(api, kTitle), [](IRichEditCharacterProperties& title) {
    EXPECT_EQ(title.Bold(), true);
    EXPECT_EQ(title.FontSize(), 16.0f);
  });
  for (const std::u16string_view word : {u"north", u"south"})
    Characters(api, First(api, word), [](IRichEditCharacterProperties& italic) {
      EXPECT_EQ(italic.Italic(), true);
      // An unset property reads as no value and not as false, so this also catches a reader that
      // writes an explicit "not bold" on the word.
      EXPECT_EQ(italic.Bold(), std::nullopt);
    });
  // The text between the two italic words, to show that the first italic ends where its word ends
  // and the second does not start early.
  Characters(api, First(api, u" and fell in the "),
             [](IRichEditCharacterProperties& plain) { EXPECT_EQ(plain.Italic(), std::nullopt); });
  // The sentence typed at the caret follows an italic word and a plain full stop and must have
  // taken over no formatting.
  Characters(api, First(api, u"Costs held"), [](IRichEditCharacterProperties& typed) {
    EXPECT_EQ(typed.Bold(), std::nullopt);
    EXPECT_EQ(typed.Italic(), std::nullopt);
  });
  EXPECT_EQ(api.DefaultCharacterProperties()->FontName(), u"Liberation Serif");
  EXPECT_EQ(api.DefaultCharacterProperties()->FontSize(), 11.0f);
  EXPECT_EQ(api.DefaultParagraphProperties()->SpacingAfter(), 8.0f);

  Paragraphs(api, ParagraphRange(api, 0), [](IRichEditParagraphProperties& title) {
    EXPECT_EQ(title.Alignment(), ParagraphAlignment::Center);
  });
  // No alignment is expected as a set value: centring the title must not have reached the next
  // paragraph.
  Paragraphs(api, ParagraphRange(api, 1), [&](IRichEditParagraphProperties& sales) {
    EXPECT_EQ(sales.Alignment(), std::nullopt);
    EXPECT_EQ(sales.LeftIndent(), 36.0f);
    EXPECT_EQ(sales.FirstLineIndentType(), ParagraphFirstLineIndent::Indented);
    EXPECT_EQ(sales.FirstLineIndent(), 18.0f);
    EXPECT_EQ(sales.SpacingBefore(), 6.0f);
    EXPECT_EQ(sales.SpacingAfter(), 12.0f);
    // The document as built reports the multiplier rule, a loaded one the one-and-a-half rule. The
    // number 1.5 is compared only under the multiplier rule.
    EXPECT_EQ(sales.LineSpacingRule(), holds.one_and_a_half);
    if (holds.one_and_a_half == ParagraphLineSpacing::Multiple) {
      EXPECT_EQ(sales.LineSpacingMultiplier(), 1.5f);
    }
  });
  Paragraphs(api, ParagraphRange(api, 2), [](IRichEditParagraphProperties& table) {
    const TabInfoCollectionPtr tabs = table.BeginUpdateTabs(true);
    // Leaves only this callback when it fails, before the two indexes below are used.
    ASSERT_EQ(tabs->Count(), 2);
    EXPECT_EQ(tabs->GetItem(0)->Alignment(), TabAlignmentType::Right);
    EXPECT_EQ(tabs->GetItem(0)->Position(), 216.0f);
    EXPECT_EQ(tabs->GetItem(1)->Alignment(), TabAlignmentType::Decimal);
    EXPECT_EQ(tabs->GetItem(1)->Leader(), TabLeaderType::Dots);
    EXPECT_EQ(tabs->GetItem(1)->Position(), 288.0f);
    table.EndUpdateTabs(tabs);
  });

  if (holds.permissions) {
    const auto permissions = api.BeginUpdateRangePermissions();
    // In the order of the text.
    ASSERT_EQ(permissions->Count(), 2);
    // The amount stands in the third paragraph and the board in the fourth, so the group's
    // permission comes first although Build added it second.
    EXPECT_EQ(permissions->GetItem(0)->Group(), u"Everyone");
    // A permission names either a user or a group; the other name is empty, not absent.
    EXPECT_EQ(permissions->GetItem(0)->UserName(), u"");
    EXPECT_EQ(api.GetText(permissions->GetItem(0)->Range()), u"12.50");
    EXPECT_EQ(permissions->GetItem(1)->UserName(), kEditor);
    EXPECT_EQ(permissions->GetItem(1)->Group(), u"");
    EXPECT_EQ(api.GetText(permissions->GetItem(1)->Range()), u"the board");
    // Cancelled and not ended, because the collection was opened only to be read and nothing in it
    // is to be applied.
    api.CancelUpdateRangePermissions(permissions);
  }
  if (holds.protection) {
    EXPECT_TRUE(api.IsDocumentProtected());
  }
}

// Gives each test a folder of its own under the system's temporary folder for the files it saves,
// made before the test body and removed with everything in it afterwards.
class DocumentApiOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's files. Tests
    // within one process share the name, one after the other, as TearDown clears it between them.
    folder_ = fs::temp_directory_path() / ("qw_api_only_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The document object takes file names in UTF-16, while the command line of the outside tools
  // takes the narrow string that Path gives for the same file.
  std::u16string File(const std::string& name) const {
    return Utf8ToUtf16((folder_ / name).string());
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

TEST_F(DocumentApiOnly, WhatItSavesInEveryFormOurReadersReadBack) {
  ApiDocument built;
  IRichEditDocument& api = built.Api();
  Build(api);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // Checked in memory before anything is saved, so a fault in building is told apart from one in
  // writing or reading. Only here is the spacing still the multiplier.
  ExpectTheBuild(api, {.one_and_a_half = ParagraphLineSpacing::Multiple});

  // All forms are taken from the one built document before any is loaded: three files, a stream, a
  // byte array and a string.
  api.SaveDocument(File("saved.docx"), RichEditDocumentFormat::OpenXml);
  api.SaveDocument(File("saved.rtf"), RichEditDocumentFormat::Rtf);
  api.SaveDocument(File("saved.txt"), RichEditDocumentFormat::PlainText);
  MemoryStream docx_stream;
  api.SaveDocument(docx_stream, RichEditDocumentFormat::OpenXml);
  const std::vector<uint8_t> docx_bytes = api.OpenXmlBytes();
  const std::u16string rtf_text = api.RtfText();

  // A way to load one saved form into an empty document, and what that form can be expected to
  // keep. Empty braces stand for all of it, with 1.5 lines read as one-and-a-half.
  struct Case {
    const char* name;
    std::function<void(IRichEditDocument&)> load;
    Holds holds;
  };
  const std::vector<Case> cases = {
      {"DOCX file",
       [&](IRichEditDocument& to) {
         to.LoadDocument(File("saved.docx"), RichEditDocumentFormat::OpenXml);
       },
       {}},
      {"DOCX stream",
       [&](IRichEditDocument& to) {
         // A second stream made from the written data, so reading does not depend on where the
         // writing stream stopped.
         MemoryStream stream(docx_stream.Data());
         to.LoadDocument(stream, RichEditDocumentFormat::OpenXml);
       },
       {}},
      {"OpenXmlBytes", [&](IRichEditDocument& to) { to.SetOpenXmlBytes(docx_bytes); }, {}},
      {"RTF file",
       [&](IRichEditDocument& to) {
         // No format is named here, so loading has to find out by itself that the file is RTF.
         to.LoadDocument(File("saved.rtf"), RichEditDocumentFormat::Undefined);
       },
       {}},
      {"RtfText", [&](IRichEditDocument& to) { to.SetRtfText(rtf_text); }, {}},
      {"plain text file",
       [&](IRichEditDocument& to) {
         to.LoadDocument(File("saved.txt"), RichEditDocumentFormat::PlainText);
       },
       {.formatting = false, .permissions = false, .protection = false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each case, so nothing a previous form loaded can make a later one pass.
    ApiDocument loaded;
    c.load(loaded.Api());
    ExpectTheBuild(loaded.Api(), c.holds);
  }
}

// What python-docx finds in the package: the paragraphs' text with their w:jc, w:ind,
// w:spacing and w:tabs, the runs (neighbours of equal formatting joined) with w:b, w:i and w:sz,
// the text each w:permStart opens with its editor, the defaults and the protection.
constexpr const char* kReadBackScript = R"(
import sys
import docx
from docx.oxml.ns import qn

document = docx.Document(sys.argv[1])
body = document.element.body

def val(parent, tag, attribute='w:val'):
    if parent is None:
        return '-'
    element = parent.find(qn(tag))
    if element is None:
        return '-'
    value = element.get(qn(attribute))
    return '-' if value is None else value

def on(parent, tag):
    if parent is None or parent.find(qn(tag)) is None:
        return '-'
    value = val(parent, tag)
    return '0' if value in ('0', 'false', 'off') else '1'

def attributes(parent, tag, names):
    return '/'.join(val(parent, tag, 'w:' + name) for name in names)

for number, paragraph in enumerate(document.paragraphs):
    properties = paragraph._p.pPr
    tabs = []
    if properties is not None and properties.find(qn('w:tabs')) is not None:
        for tab in properties.find(qn('w:tabs')).findall(qn('w:tab')):
            tabs.append('%s@%s.%s' % (tab.get(qn('w:val')), tab.get(qn('w:pos')),
                                      tab.get(qn('w:leader')) or '-'))
    print('paragraph %d jc=%s ind=%s spacing=%s tabs=%s: %s' % (
        number, val(properties, 'w:jc'),
        attributes(properties, 'w:ind', ('left', 'firstLine', 'hanging')),
        attributes(properties, 'w:spacing', ('before', 'after', 'line', 'lineRule')),
        ','.join(tabs) or '-', paragraph.text))
    runs = []
    for run in paragraph.runs:
        properties = run._r.rPr
        key = 'b=%s i=%s sz=%s' % (on(properties, 'w:b'), on(properties, 'w:i'),
                                   val(properties, 'w:sz'))
        if runs and runs[-1][0] == key:
            runs[-1][1] += run.text
        elif run.text:
            runs.append([key, run.text])
    for key, text in runs:
        print('  run %s: %s' % (key, text))

open_permissions = {}
for node in body.iter():
    if node.tag == qn('w:permStart'):
        open_permissions[node.get(qn('w:id'))] = [
            node.get(qn('w:ed')) or '-', node.get(qn('w:edGrp')) or '-', '']
    elif node.tag == qn('w:permEnd'):
        ed, group, text = open_permissions.pop(node.get(qn('w:id')))
        print('permission ed=%s edGrp=%s: %s' % (ed, group, text))
    elif node.tag in (qn('w:t'), qn('w:tab')) and node.getparent().tag == qn('w:r'):
        for opened in open_permissions.values():
            opened[2] += '\t' if node.tag == qn('w:tab') else (node.text or '')

defaults = document.styles.element.find(qn('w:docDefaults'))
run_defaults = defaults.find(qn('w:rPrDefault')).find(qn('w:rPr'))
paragraph_defaults = defaults.find(qn('w:pPrDefault')).find(qn('w:pPr'))
print('defaults font=%s sz=%s after=%s' % (val(run_defaults, 'w:rFonts', 'w:ascii'),
                                           val(run_defaults, 'w:sz'),
                                           val(paragraph_defaults, 'w:spacing', 'w:after')))
protection = document.settings.element.find(qn('w:documentProtection'))
print('protection edit=%s enforcement=%s' % (
    protection.get(qn('w:edit')), protection.get(qn('w:enforcement'))))
)";

// Takes one module name or several parted by commas. Python ends with a code other than 0 if any
// import fails, so a single missing module gives false.
bool PythonHas(const std::string& modules) {
  return qw::testing::RunTool({kPython, "-c", "import " + modules}).exit_code == 0;
}

TEST_F(DocumentApiOnly, PythonDocxReadsTheTextFormattingAndPermissionsItWrote) {
  if (!PythonHas("docx")) GTEST_SKIP() << "python3-docx is not installed";
  ApiDocument built;
  Build(built.Api());
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  built.Api().SaveDocument(File("saved.docx"), RichEditDocumentFormat::OpenXml);
  // With "-c" the script is itself an argument of Python, and the file's path after it becomes
  // sys.argv[1].
  const qw::testing::ToolResult read =
      qw::testing::RunTool({kPython, "-c", kReadBackScript, Path("saved.docx")});
  ASSERT_EQ(read.exit_code, 0) << read.output;
  // Twips: 36 pt = 720, 18 pt = 360, 6 pt = 120, 12 pt = 240, 216 pt = 4320, 288 pt = 5760,
  // 8 pt = 160; a multiplier of 1.5 is 360 in 240ths of a line. Sizes in half points.
  const std::vector<std::string> expected = {
      "paragraph 0 jc=center ind=-/-/- spacing=-/-/-/- tabs=-: Quarterly report",
      "  run b=1 i=- sz=32: Quarterly report",
      "paragraph 1 jc=- ind=720/360/- spacing=120/240/360/auto tabs=-: "
      "Sales rose in the north and fell in the south. Costs held.",
      "  run b=- i=- sz=-: Sales rose in the ",
      "  run b=- i=1 sz=-: north",
      "  run b=- i=- sz=-:  and fell in the ",
      "  run b=- i=1 sz=-: south",
      "  run b=- i=- sz=-: . Costs held.",
      "paragraph 2 jc=- ind=-/-/- spacing=-/-/-/- tabs=right@4320.none,decimal@5760.dot: "
      "Item\tAmount\t12.50",
      "  run b=- i=- sz=-: Item\tAmount\t12.50",
      "paragraph 3 jc=- ind=-/-/- spacing=-/-/-/- tabs=-: "
      "Reviewed by the board and approved by the board.",
      "  run b=- i=- sz=-: Reviewed by the board and approved by the board.",
      "permission ed=- edGrp=everyone: 12.50",
      "permission ed=alice@example.com edGrp=-: the board",
      "defaults font=Liberation Serif sz=22 after=160",
      "protection edit=readOnly enforcement=1",
  };
  // The whole output is compared, so a run, tab or permission too many fails as well as a missing
  // one. A dash stands for a property that is absent: the ordinary paragraphs must not repeat the
  // default spacing of 8 points as their own.
  EXPECT_EQ(Lines(read.output), expected) << read.output;
}

// The password makes the saved DOCX an encrypted package that opens with that password alone;
// without one the package is a plain one again.
TEST_F(DocumentApiOnly, AnEncryptionPasswordLocksTheSavedPackageUntilItIsCleared) {
  ApiDocument built;
  IRichEditDocument& api = built.Api();
  Build(api);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The password belongs to the document object and takes effect when it is saved, so the same
  // object can write a locked package and then an open one.
  api.SetEncryptionPassword(kPassword);
  EXPECT_TRUE(api.HasEncryptionPassword());
  api.SaveDocument(File("locked.docx"), RichEditDocumentFormat::OpenXml);
  api.SetEncryptionPassword(u"");
  EXPECT_FALSE(api.HasEncryptionPassword());
  api.SaveDocument(File("open.docx"), RichEditDocumentFormat::OpenXml);

  {
    ApiDocument opened;
    // Set before loading, since the load itself needs it to decrypt the package.
    opened.Api().SetEncryptionPassword(kPassword);
    opened.Api().LoadDocument(File("locked.docx"), RichEditDocumentFormat::OpenXml);
    ExpectTheBuild(opened.Api(), {});
  }
  {
    // Starts with some text, so that it can be seen below whether the refused load touched it.
    ApiDocument wrong(u"kept");
    wrong.Api().SetEncryptionPassword(u"wrong");
    EXPECT_THROW(wrong.Api().LoadDocument(File("locked.docx"), RichEditDocumentFormat::OpenXml),
                 Exception);
    // A load that throws must leave the former content in place.
    EXPECT_EQ(wrong.Api().Text(), u"kept");
  }
  {
    ApiDocument plain;
    // Loaded with no password set at all, which works only if the second save was not encrypted.
    plain.Api().LoadDocument(File("open.docx"), RichEditDocumentFormat::OpenXml);
    ExpectTheBuild(plain.Api(), {});
  }

  // Placed after the checks that need no Python, so those have run even where the modules are
  // missing and the rest is skipped.
  if (!PythonHas("msoffcrypto, docx"))
    GTEST_SKIP() << "python3-msoffcrypto-tool or python3-docx is not installed";
  // Prints five lines. The locked file is opened anew for each password, so the failed try starts
  // from a file object of its own. For the open package an exception is the expected answer, as
  // the tool takes only encrypted files here; python-docx then reads it directly.
  constexpr const char* kScript = R"(
import io, sys
import docx, msoffcrypto

def text(stream):
    return '|'.join(p.text for p in docx.Document(stream).paragraphs)

locked, password, plain = sys.argv[1:4]
with open(locked, 'rb') as f:
    office = msoffcrypto.OfficeFile(f)
    print('locked encrypted=%s' % office.is_encrypted())
    decrypted = io.BytesIO()
    office.load_key(password=password)
    office.decrypt(decrypted)
    print('locked: ' + text(decrypted))
with open(locked, 'rb') as f:
    office = msoffcrypto.OfficeFile(f)
    try:
        office.load_key(password='wrong')
        office.decrypt(io.BytesIO())
        print('wrong password opened it')
    except Exception:
        print('wrong password refused')
with open(plain, 'rb') as f:
    try:
        msoffcrypto.OfficeFile(f).is_encrypted()
        print('plain: taken for an encrypted file')
    except Exception:
        print('plain: not an encrypted file')
print('plain: ' + text(plain))
)";
  // The order has to match the script's unpacking of sys.argv: locked file, password, open file.
  // The password goes over as UTF-8.
  const qw::testing::ToolResult read = qw::testing::RunTool(
      {kPython, "-c", kScript, Path("locked.docx"), Utf16ToUtf8(kPassword), Path("open.docx")});
  ASSERT_EQ(read.exit_code, 0) << read.output;
  const std::string text = Utf16ToUtf8(kText);
  std::string paragraphs;
  // Turns the document's text into the form the script prints, with "|" between paragraphs:
  // "report\r\nSales" becomes "report|Sales". Going byte by byte is fine, since "\r" and "\n" are
  // never part of a longer UTF-8 sequence.
  for (const char c : text) {
    if (c == '\n') continue;
    paragraphs += c == '\r' ? '|' : c;
  }
  // Both packages must give the same paragraphs, so encrypting changes nothing in the content, and
  // the wrong password must be refused by the outside tool too.
  EXPECT_EQ(Lines(read.output),
            (std::vector<std::string>{"locked encrypted=True", "locked: " + paragraphs,
                                      "wrong password refused", "plain: not an encrypted file",
                                      "plain: " + paragraphs}))
      << read.output;
}

}  // namespace
}  // namespace qw
