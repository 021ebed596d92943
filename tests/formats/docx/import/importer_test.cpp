/*
 * Builds DOCX packages, nearly all in memory, loads them into a fresh DocumentModel and compares
 * what arrives there: text, fields, links, marks, formatting, load options and the messages of
 * refused files. The fixture registers the plain text and OpenXml formats around each of its
 * tests, and a model must be given its format services before a load. Load keeps the error beside
 * the text, while LoadModel lets a failure escape to the test. StoryText and FieldsOf flatten the
 * main story into short strings, so most tests are tables of body XML and expected string, with
 * the case's name printed on a mismatch. A few tests go below LoadDocument and drive Importer,
 * OpenXmlDocumentImporter or Package directly, to set options and budgets or to watch the element
 * loop.
 */
#include "formats/docx/import/importer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/utf.h"
#include "docx_test_package.h"
#include "formats/core/document_content.h"
#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/importer_options.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/crypto/ole_crypto_container.h"
#include "formats/docx/import/importer_options.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/docx/import/package.h"
#include "model/core/custom_internal_api.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_encryption_password.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {
namespace {

using testing::DocumentXml;
using testing::MakeDocx;
using testing::MakeZip;
using testing::PackageRels;

class DocxImport : public ::testing::Test {
 protected:
  // Loads here mostly pass RichEditDocumentFormat::Undefined, so the reader is found among the
  // registered formats. Registration therefore has to come before the first load of a test.
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
  }
  // Takes the formats out again in the reverse order, so that the next test's SetUp starts from
  // the same registry.
  void TearDown() override {
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }
};

// The main story's text with paragraph marks shown as "|"; of a field only its result.
std::u16string StoryText(DocumentModel& model) {
  const PieceTable& main = *model.MainPieceTable();
  // One flag for each run of the story. A field's code runs from its begin mark to its separator,
  // both included, and its result ends with the end mark. With runs a, begin, PAGE, separator, 3,
  // end, x the flags hide runs 1 to 3 and run 5, which leaves "a3x".
  std::vector<bool> hidden(static_cast<size_t>(main.Runs().Count()), false);
  // A field nested in another's code needs no special handling: the outer code range covers its
  // runs, its result included. That is why DATE inside IF leaves nothing in the text.
  for (int32_t f = 0; f < main.Fields().Count(); ++f) {
    const Field& field = *main.Fields().GetItem(f);
    for (int32_t r = field.Code().Start(); r <= field.Code().End(); ++r) {
      hidden[static_cast<size_t>(r)] = true;
    }
    hidden[static_cast<size_t>(field.Result().End())] = true;
  }
  std::u16string text;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    if (hidden[static_cast<size_t>(i)]) continue;
    const std::u16string plain = main.Run(i)->GetPlainText(main.TextBuffer());
    for (size_t c = 0; c < plain.size(); ++c) {
      if (plain[c] == u'\r') {
        text.push_back(u'|');
        // A paragraph mark may read as CR LF. The LF is swallowed with its CR so that the pair
        // gives one "|"; a CR alone gives one as well.
        if (c + 1 < plain.size() && plain[c + 1] == u'\n') ++c;
      } else {
        text.push_back(plain[c]);
      }
    }
  }
  return text;
}

// What a load left behind. Both members are filled whether or not it failed: `error` stays empty
// on success, and `text` shows the model's story even after a refusal.
struct Loaded {
  std::u16string text;
  std::u16string error;
};

Loaded Load(const std::vector<uint8_t>& bytes, std::u16string password = {}) {
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  // The password has to be in the model before the load starts, as the reader has no other way
  // here to learn it. For unencrypted bytes the default empty password is passed along.
  model->EncryptionProperties().SetPassword(password);
  Loaded result;
  // Catches the library's own Exception and keeps its message for comparison. Another kind of
  // exception passes through and fails the test.
  try {
    MemoryStream stream(bytes);
    LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u"");
  } catch (const Exception& e) {
    result.error = e.Message();
  }
  // Read after the try block on purpose: a refused package is expected to leave the model's one
  // empty paragraph, "|", and a table can check that together with the error.
  result.text = StoryText(*model);
  return result;
}

Loaded LoadBody(const std::string& body) { return Load(MakeDocx(body)); }

// Comments are skipped and tracked changes flattened (inserted text kept as plain text, deleted
// text left out): the model says what it did not keep, for the window to tell, and every load
// counts afresh.
TEST_F(DocxImport, WhatTheModelDoesNotKeepIsCounted) {
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  // One model serves all the loads, so counts that were added up instead of restarted would show:
  // after the first case's 2 and 7, the plain document must answer 0 and 0.
  const auto load = [&model](const std::vector<uint8_t>& bytes) {
    MemoryStream stream(bytes);
    LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u"");
    return model->Flags().UnkeptContent();
  };
  // Opened in binary mode because a ZIP archive must reach the reader byte for byte. A file that
  // cannot be opened leaves `features` empty, so the corpus directory has to be in place for this
  // test.
  std::ifstream in(std::filesystem::path(QW_CORPUS_DIR) / "docx" / "tika-testWORD_features.docx",
                   std::ios::binary);
  const std::vector<uint8_t> features((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t comments;
    int32_t tracked_changes;
  };
  // In the "marked" case one insertion and one deletion make the count 2. It stands last because
  // the check after the loop reads the text that this load leaves in the model.
  const Case cases[] = {
      // Two comments; three insertions, two deletions and a move (its two ends).
      {"features", features, 2, 7},
      {"plain", MakeDocx("<w:p><w:r><w:t>plain</w:t></w:r></w:p>"), 0, 0},
      {"marked",
       MakeDocx("<w:p><w:ins><w:r><w:t>in</w:t></w:r></w:ins><w:del><w:r><w:delText>out"
                "</w:delText></w:r></w:del></w:p>"),
       0, 2},
  };
  for (const Case& c : cases) {
    const UnkeptContent unkept = load(c.bytes);
    EXPECT_EQ(unkept.comments, c.comments) << c.name;
    EXPECT_EQ(unkept.tracked_changes, c.tracked_changes) << c.name;
  }
  // Shows that counting and flattening go together: "in" was inserted and stays as plain text,
  // "out" was deleted and is left out.
  EXPECT_EQ(StoryText(*model), u"in|");
}

TEST_F(DocxImport, BodyTextAsTable) {
  // `body` is placed inside w:body, and `text` is what StoryText gives for it, with "|" for each
  // paragraph mark and fields reduced to their results.
  struct Case {
    const char* name;
    std::string body;
    std::u16string text;
  };
  // Expected control characters are U+000B for a line break and U+000C for a page break; a break
  // of unknown type counts as a line break. XML parsing turns CR LF into one LF, hence a single
  // U+000B. That literal is split in two because a \x escape swallows every hex digit after it,
  // and the following "b" is one. Of the three symbols just F0E8 arrives: 1F600 does not fit into
  // 16 bits, and the last one names no font. In the table case each cell ends with a paragraph
  // mark and the empty paragraph adds the final "|".
  const Case cases[] = {
      {"two paragraphs", "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>",
       u"a|b|"},
      {"CR LF under preserve", "<w:p><w:r><w:t xml:space=\"preserve\">a\r\nb</w:t></w:r></w:p>",
       u"a\x000B"
       u"b|"},
      {"blank only kept under preserve",
       "<w:p><w:r><w:t> </w:t><w:t xml:space=\"preserve\"> </w:t></w:r></w:p>", u" |"},
      {"breaks",
       "<w:p><w:r><w:br/><w:br w:type=\"page\"/><w:br w:type=\"bogus\"/><w:cr/></w:r></w:p>",
       u"\x000B\x000C\x000B\x000B|"},
      {"tab and symbol",
       "<w:p><w:r><w:tab/><w:sym w:font=\"Wingdings\" w:char=\"F0E8\"/>"
       "<w:sym w:font=\"X\" w:char=\"1F600\"/><w:sym w:char=\"41\"/></w:r></w:p>",
       u"\t\xF0E8|"},
      {"unknown element skipped with its subtree",
       "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:unknown><w:p><w:r><w:t>x</w:t></w:r></w:p>"
       "</w:unknown>",
       u"a|"},
      {"sdt transparent",
       "<w:sdt><w:sdtPr><w:alias w:val=\"x\"/></w:sdtPr><w:sdtContent><w:p><w:r><w:t>c</w:t>"
       "</w:r></w:p></w:sdtContent></w:sdt>",
       u"c|"},
      {"comment marks leave nothing",
       "<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>a</w:t></w:r><w:commentRangeEnd "
       "w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r></w:p>",
       u"a|"},
      {"table cells as paragraphs",
       "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"100\"/></w:tblGrid><w:tr><w:tc><w:p><w:r>"
       "<w:t>1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></w:tc></w:tr>"
       "</w:tbl><w:p/>",
       u"1|2||"},
      {"simple field result",
       "<w:p><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>3</w:t></w:r></w:fldSimple></w:p>", u"3|"},
      {"complex field result without its code",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText>"
       "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>3</w:t></w:r><w:r>"
       "<w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>x</w:t></w:r></w:p>",
       u"3x|"},
      {"stray separate and end ignored",
       "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/><w:fldChar w:fldCharType=\"separate\"/>"
       "<w:t>a</w:t></w:r></w:p>",
       u"a|"},
      {"inserted and moved-to text kept, deleted and moved-from text dropped",
       "<w:p><w:ins><w:r><w:t>a</w:t></w:r></w:ins><w:del><w:r><w:delText>b</w:delText></w:r>"
       "</w:del><w:moveFrom><w:r><w:t>c</w:t></w:r></w:moveFrom><w:moveTo><w:r><w:t>d</w:t>"
       "</w:r></w:moveTo><w:hyperlink w:anchor=\"x\"><w:del><w:r><w:delText>e</w:delText></w:r>"
       "</w:del></w:hyperlink></w:p>",
       u"ad|"},
      {"ruby keeps its base text",
       "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"center\"/>"
       "</w:rubyPr><w:rt><w:r><w:t>kan</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>\xE6\xBC\xA2"
       "</w:t></w:r></w:rubyBase></w:ruby></w:r><w:r><w:t>b</w:t></w:r></w:p>",
       u"a\u6F22b|"},
      {"hyperlink text",
       "<w:p><w:hyperlink w:anchor=\"x\" w:bogus=\"1\"><w:r><w:t>link</w:t>"
       "</w:r></w:hyperlink></w:p>",
       u"link|"},
  };
  // The error is compared besides the text, so a body that fails to load is told apart from one
  // that is read differently. EXPECT lets the remaining cases run after a mismatch.
  for (const Case& c : cases) {
    const Loaded loaded = LoadBody(c.body);
    EXPECT_EQ(loaded.error, u"") << c.name;
    EXPECT_EQ(loaded.text, c.text) << c.name;
  }

  // Where tab characters are not allowed, a tab is read as a space.
  const std::unique_ptr<DocumentModel> no_tabs = DocumentModel::Create();
  AddDocumentFormatServices(*no_tabs);
  // The capability is switched off on the target model before the load, since the reader consults
  // the model while it reads. The cast is needed because the accessor's declared type does not
  // offer Set.
  static_cast<DocumentCapabilitiesOptions&>(no_tabs->DocumentCapabilities())
      .Set(DocumentCapabilityOption::TabSymbol, DocumentCapability::Disabled);
  MemoryStream stream(MakeDocx("<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r></w:p>"));
  LoadDocument(*no_tabs, stream, RichEditDocumentFormat::Undefined, u"");
  EXPECT_EQ(StoryText(*no_tabs), u"a b|");
}

// The variant for documents that must load: an exception leaves the function and fails the test
// with its message. The caller owns the model and has to hold it for as long as it uses a
// PieceTable, Field or run taken from it.
std::unique_ptr<DocumentModel> LoadModel(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  MemoryStream stream(bytes);
  LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u"");
  return model;
}

// Joins the plain text of runs `first` to `last`, both included. With `last` one below `first` the
// loop does not run and the text is empty, which is how a field without a result comes out as
// "DATE=". Unlike StoryText it keeps CR LF as it stands and hides nothing.
std::u16string RunsText(const PieceTable& story, int32_t first, int32_t last) {
  std::u16string text;
  for (int32_t r = first; r <= last; ++r) text += story.Run(r)->GetPlainText(story.TextBuffer());
  return text;
}

// The story's fields in their order as "code=result" with the index of the parent ("^n").
std::vector<std::u16string> FieldsOf(const PieceTable& story) {
  std::vector<std::u16string> fields;
  for (int32_t f = 0; f < story.Fields().Count(); ++f) {
    const Field& field = *story.Fields().GetItem(f);
    // The +1 and -1 step over the begin mark, the separator and the end mark, which are runs of
    // their own at the edges of the code and result ranges. Marks of a field nested in the code
    // remain in the string as the characters their runs give.
    std::u16string item = RunsText(story, field.Code().Start() + 1, field.Code().End() - 1) + u"=" +
                          RunsText(story, field.Result().Start(), field.Result().End() - 1);
    // The number is the parent's index in the same collection. For DATE inside IF the inner field
    // stands first, so the list reads "DATE=1^1" and then the IF field, which has index 1 and no
    // suffix.
    if (field.Parent() != nullptr)
      item += u"^" + Utf8ToUtf16(std::to_string(field.Parent()->Index()));
    if (field.DisableUpdate()) item += u" (no update)";
    fields.push_back(item);
  }
  return fields;
}

// The marks and the code of a link or a simple field stand in no run of the file: they take no
// run's formatting, not that of the bold run before them nor of the italic one inside.
TEST_F(DocxImport, TheMarksOfALinkOrASimpleFieldTakeNoRunsFormatting) {
  const std::string bold = "<w:r><w:rPr><w:b/></w:rPr><w:t>a</w:t></w:r>";
  const std::string italic = "<w:r><w:rPr><w:i/></w:rPr><w:t>t</w:t></w:r>";
  // Both bodies give one field around the same italic run. The two elements have attributes
  // instead of code runs, so the reader has to make the begin mark, the code, the separator and
  // the end mark itself.
  const std::pair<const char*, std::string> cases[] = {
      {"a link", "<w:hyperlink w:anchor=\"q\">" + italic + "</w:hyperlink>"},
      {"a simple field", "<w:fldSimple w:instr=\"PAGE\">" + italic + "</w:fldSimple>"},
  };
  for (const auto& [name, field] : cases) {
    SCOPED_TRACE(name);
    // The field stands between a bold run and a plain one, which gives formatting that could leak
    // into its marks from the run before as well as from the run inside.
    const std::unique_ptr<DocumentModel> model =
        LoadModel(MakeDocx("<w:p>" + bold + field + "<w:r><w:t>y</w:t></w:r></w:p>"));
    const PieceTable& story = *model->MainPieceTable();
    ASSERT_EQ(story.Fields().Count(), 1);
    const Field& read = *story.Fields().GetItem(0);
    std::vector<int32_t> marks;
    // Gathers the runs that the reader made up: the whole code range with both of its marks, then
    // the end mark, which is the last run of the result range.
    for (int32_t i = read.Code().Start(); i <= read.Code().End(); ++i) marks.push_back(i);
    marks.push_back(read.Result().End());
    for (const int32_t i : marks) {
      const CharacterFormattingInfo& look = story.Run(i)->MergedCharacterFormatting();
      EXPECT_FALSE(look.font_bold) << "run " << i;
      EXPECT_FALSE(look.font_italic) << "run " << i;
    }
    // The counter-check: the run inside the field did receive its italic. Without it the test
    // would also pass if run properties were not read at all.
    EXPECT_TRUE(story.Run(read.Result().Start())->MergedCharacterFormatting().font_italic);
  }
}

// A HYPERLINK field read with the field layer is a link, its result kept; a frozen one too.
TEST_F(DocxImport, HyperlinkFieldsAreLinksAndAFrozenOneToo) {
  // The tail of the field is the same for both cases, so they differ in the begin character alone:
  // with and without w:disableUpdate.
  const std::string rest =
      "<w:r><w:instrText>HYPERLINK \"http://x.org\"</w:instrText></w:r><w:r><w:fldChar "
      "w:fldCharType=\"separate\"/></w:r><w:r><w:t>t</w:t></w:r><w:r><w:fldChar "
      "w:fldCharType=\"end\"/></w:r></w:p>";
  const std::pair<const char*, std::string> cases[] = {
      {"updated", "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>" + rest},
      {"frozen",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\" w:disableUpdate=\"1\"/></w:r>" + rest},
  };
  for (const auto& [name, body] : cases) {
    SCOPED_TRACE(name);
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    // Field services come in addition to the format services here. The other tests in this file
    // load without them, and it is with them that this test expects the HYPERLINK code to be
    // turned into link information.
    AddFieldServices(*model);
    const std::vector<uint8_t> bytes = MakeDocx(body);
    MemoryStream stream(bytes);
    LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u"");
    const PieceTable& story = *model->MainPieceTable();
    ASSERT_EQ(story.Fields().Count(), 1);
    // Link information is looked up by the field's index; null would mean that the field stayed an
    // ordinary one. The ASSERT stops the test before the pointer is used.
    const HyperlinkInfo* link = story.HyperlinkInfos().TryGetHyperlinkInfo(0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->navigate_uri, u"http://x.org");
    const Field& field = *story.Fields().GetItem(0);
    // The result must still be the "t" from the file: recognising the link may replace neither the
    // text nor its place between the marks.
    EXPECT_EQ(RunsText(story, field.Result().Start(), field.Result().End() - 1), u"t");
  }
}

TEST_F(DocxImport, FieldsAsTable) {
  // These helpers wrap content in a run. Each field character, instruction and text gets a run of
  // its own, so one complex field is spread over several runs.
  auto run = [](const std::string& content) { return "<w:r>" + content + "</w:r>"; };
  auto character = [&](const char* type) {
    return run(std::string("<w:fldChar w:fldCharType=\"") + type + "\"/>");
  };
  // xml:space="preserve" keeps the blanks around the instruction. The expected " PAGE =3" depends
  // on it, and makes the complex field equal to the simple one whose w:instr has the same blanks.
  auto code = [&](const char* text) {
    return run(std::string("<w:instrText xml:space=\"preserve\">") + text + "</w:instrText>");
  };
  auto text = [&](const char* value) { return run(std::string("<w:t>") + value + "</w:t>"); };
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::u16string> fields;
    std::u16string text;
  };
  // An empty or absent w:instr makes no field and leaves just the text. A field without a
  // separator gets an empty result, "DATE=". The field over two paragraphs shows the mark between
  // them as CR LF, because the field list is raw text, while the story text beside it shows "|".
  // In the last case the leading separator and end have no open field and are ignored, and the
  // PAGE field that the file does not close is closed by the reader, so it still counts as a field
  // with the result 2.
  const Case cases[] = {
      {"simple field",
       "<w:p><w:fldSimple w:instr=\" PAGE \">" + text("3") + "</w:fldSimple></w:p>",
       {u" PAGE =3"},
       u"3|"},
      {"simple field without instruction",
       "<w:p><w:fldSimple w:instr=\"\">" + text("a") + "</w:fldSimple><w:fldSimple>" + text("b") +
           "</w:fldSimple></w:p>",
       {},
       u"ab|"},
      {"complex field as the simple one",
       "<w:p>" + character("begin") + code(" PAGE ") + character("separate") + text("3") +
           character("end") + text("x") + "</w:p>",
       {u" PAGE =3"},
       u"3x|"},
      {"no separate: empty result",
       "<w:p>" + character("begin") + code("DATE") + character("end") + "</w:p>",
       {u"DATE="},
       u"|"},
      {"DATE nested in IF gets its parent",
       "<w:p>" + character("begin") + code("IF ") + character("begin") + code("DATE") +
           character("separate") + text("1") + character("end") + code(" = 1 a b") +
           character("separate") + text("a") + character("end") + "</w:p>",
       {u"DATE=1^1", u"IF \uFFFFDATE\uFFFF1 = 1 a b=a"},
       u"a|"},
      {"field over two paragraphs",
       "<w:p>" + character("begin") + code("TOC") + character("separate") + text("one") +
           "</w:p><w:p>" + text("two") + character("end") + "</w:p>",
       {u"TOC=one\r\ntwo"},
       u"one|two|"},
      {"field after a bookmark at the body's start",
       "<w:bookmarkStart w:id=\"0\" w:name=\"b\"/><w:p>" + character("begin") + code("TOC") +
           character("separate") + text("one") + "</w:p><w:bookmarkEnd w:id=\"0\"/>",
       {u"TOC=one"},
       u"one|"},
      {"disableUpdate",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\" w:disableUpdate=\"1\"/></w:r>" + code("DATE") +
           character("end") + "</w:p>",
       {u"DATE= (no update)"},
       u"|"},
      {"stray separate and end ignored, open field closed at the end",
       "<w:p>" + character("separate") + character("end") + text("a") + character("begin") +
           code("PAGE") + character("separate") + text("2") + "</w:p>",
       {u"PAGE=2"},
       u"a2|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<DocumentModel> model = LoadModel(MakeDocx(c.body));
    std::vector<std::u16string> fields = FieldsOf(*model->MainPieceTable());
    for (std::u16string& field : fields) {
      // Field marks are control characters in the text. Those below 0x20 become U+FFFF, so the
      // table need not name the exact ones; CR and LF are spared because paragraph marks are
      // checked as they are. In the nested case the inner begin mark and separator show as U+FFFF
      // around DATE.
      for (char16_t& ch : field) {
        if (ch < 0x20 && ch != u'\r' && ch != u'\n') ch = 0xFFFF;
      }
    }
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(StoryText(*model), c.text);
  }
}

TEST_F(DocxImport, HyperlinksByRelationAndAnchor) {
  // Declares rId5 alone. The body also uses rId9, which has no relationship, to show what an
  // unresolved link gives.
  const std::string rels =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "hyperlink\" Target=\"http://example.com/a\" TargetMode=\"External\"/></Relationships>";
  const std::string body =
      "<w:p><w:hyperlink r:id=\"rId5\" w:history=\"1\" w:tooltip=\"tip\"><w:r><w:t>web</w:t>"
      "</w:r></w:hyperlink><w:hyperlink w:anchor=\"here\" w:history=\"0\" w:bogus=\"1\">"
      "<w:r><w:t>inner</w:t></w:r></w:hyperlink><w:hyperlink r:id=\"rId9\"><w:r><w:t>none"
      "</w:t></w:r></w:hyperlink></w:p>";
  // The relationships of word/document.xml must lie in word/_rels/document.xml.rels, as the
  // packaging rules derive the name from the part's own. This is why the package is built with
  // MakeZip and not with MakeDocx.
  const std::unique_ptr<DocumentModel> model =
      LoadModel(MakeZip({{"_rels/.rels", PackageRels("word/document.xml")},
                         {"word/_rels/document.xml.rels", rels},
                         {"word/document.xml", DocumentXml(body)}}));
  const PieceTable& story = *model->MainPieceTable();
  EXPECT_EQ(StoryText(*model), u"webinnernone|");
  ASSERT_EQ(story.Fields().Count(), 3);
  const HyperlinkInfo* web = story.HyperlinkInfos().TryGetHyperlinkInfo(0);
  const HyperlinkInfo* anchor = story.HyperlinkInfos().TryGetHyperlinkInfo(1);
  const HyperlinkInfo* none = story.HyperlinkInfos().TryGetHyperlinkInfo(2);
  // All three hyperlinks become fields with link information, the unresolved one too. The check
  // comes before the pointers are used.
  ASSERT_TRUE(web && anchor && none);
  EXPECT_EQ(web->navigate_uri, u"http://example.com/a");
  EXPECT_EQ(web->tool_tip, u"tip");
  // The flag is the reverse of w:history: "1" on the first link gives not visited, and "0" on the
  // second gives visited.
  EXPECT_FALSE(web->visited);
  EXPECT_EQ(anchor->navigate_uri, u"");
  EXPECT_EQ(anchor->anchor, u"here");
  EXPECT_TRUE(anchor->visited);
  // A relationship id that is not found leaves the address empty; neither the link nor its text
  // "none" is dropped, and the load does not fail.
  EXPECT_EQ(none->navigate_uri, u"");
  const Field& first = *story.Fields().GetItem(0);
  // The code is not in the file but made by the reader from the attributes: the relationship's
  // target in quotes, then the tooltip after the \o switch.
  EXPECT_EQ(RunsText(story, first.Code().Start() + 1, first.Code().End() - 1),
            u"HYPERLINK \"http://example.com/a\" \\o \"tip\"");

  // Hyperlinks not allowed: the text only.
  const std::unique_ptr<DocumentModel> plain = DocumentModel::Create();
  AddDocumentFormatServices(*plain);
  // Set before the load, like the tab capability above. The text must be the same as in the first
  // load, with not a single field made around it.
  static_cast<DocumentCapabilitiesOptions&>(plain->DocumentCapabilities())
      .Set(DocumentCapabilityOption::Hyperlinks, DocumentCapability::Disabled);
  MemoryStream stream(MakeDocx(body));
  LoadDocument(*plain, stream, RichEditDocumentFormat::Undefined, u"");
  EXPECT_EQ(plain->MainPieceTable()->Fields().Count(), 0);
  EXPECT_EQ(StoryText(*plain), u"webinnernone|");
}

TEST_F(DocxImport, BookmarksAndRangePermissions) {
  // Text positions count paragraph marks: ab is at 0 and 1, cd at 2 and 3, ef at 4 and 5, the mark
  // at 6, g at 7 and the last mark at 8. The end of id 2 comes at 2 and its start at 4, which
  // makes it reversed. " whole " loses its blanks, and that is what makes the later "whole" a
  // duplicate name. "open" has no end.
  const std::string body =
      "<w:bookmarkStart w:id=\"1\" w:name=\" whole \"/><w:p><w:r><w:t>ab</w:t></w:r>"
      "<w:bookmarkEnd w:id=\"2\"/><w:r><w:t>cd</w:t></w:r><w:bookmarkStart w:id=\"2\" "
      "w:name=\"reversed\"/><w:bookmarkStart w:id=\"3\" w:name=\"whole\"/><w:bookmarkEnd "
      "w:id=\"3\"/><w:bookmarkStart w:id=\"4\" w:name=\"open\"/><w:permStart w:id=\"7\" "
      "w:edGrp=\"everyone\"/><w:r><w:t>ef</w:t></w:r><w:permEnd w:id=\"7\"/></w:p>"
      "<w:p><w:r><w:t>g</w:t></w:r></w:p><w:bookmarkEnd w:id=\"1\"/>";
  const std::unique_ptr<DocumentModel> model = LoadModel(MakeDocx(body));
  const PieceTable& story = *model->MainPieceTable();
  EXPECT_EQ(StoryText(*model), u"abcdef|g|");
  // The duplicate name and the unfinished bookmark are dropped, the reversed one swapped.
  ASSERT_EQ(story.Marks().Bookmarks().Count(), 2);
  // Collected by name, so that the checks do not depend on the order in which the story keeps its
  // bookmarks.
  std::map<std::u16string, std::pair<int32_t, int32_t>> bookmarks;
  for (int32_t i = 0; i < story.Marks().Bookmarks().Count(); ++i) {
    const Bookmark& bookmark = *story.Marks().Bookmarks().GetItem(i);
    bookmarks[bookmark.Name()] = {bookmark.NormalizedStart(), bookmark.NormalizedEnd()};
  }
  // The end stands after the last paragraph of the body. No paragraph follows that could take it,
  // so it lands at 8, in front of the last mark, and not behind it at 9.
  EXPECT_EQ(bookmarks[u"whole"], std::make_pair(0, 8));
  EXPECT_EQ(bookmarks[u"reversed"], std::make_pair(2, 4));
  ASSERT_EQ(story.Marks().RangePermissions().Count(), 1);
  const RangePermission& permission = *story.Marks().RangePermissions().GetItem(0);
  // The file says "everyone" in lower case; the model holds the group under the name "Everyone".
  EXPECT_EQ(permission.Group(), u"Everyone");
  EXPECT_EQ(permission.NormalizedStart(), 4);
  EXPECT_EQ(permission.NormalizedEnd(), 6);

  // Marks met after a paragraph has closed stand after its mark, in the next paragraph: an empty
  // bookmark in an empty paragraph stays there, and an end between paragraphs takes in the mark.
  const std::unique_ptr<DocumentModel> marks = LoadModel(MakeDocx(
      "<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:p><w:bookmarkStart w:id=\"1\" w:name=\"empty\"/>"
      "<w:bookmarkEnd w:id=\"1\"/></w:p><w:p><w:bookmarkStart w:id=\"2\" w:name=\"mark\"/>"
      "<w:r><w:t>c</w:t></w:r></w:p><w:bookmarkEnd w:id=\"2\"/><w:p><w:r><w:t>d</w:t></w:r>"
      "</w:p>"));
  // Here the positions are ab at 0 and 1, marks at 2 and 3, c at 4, its mark at 5, d at 6 and a
  // mark at 7. The empty bookmark sits at 3, in front of its own paragraph's mark. The second one
  // runs from 4 to 6: its end is met after c's paragraph has closed, and since another paragraph
  // follows, the end moves to that paragraph's start.
  const PieceTable& second = *marks->MainPieceTable();
  EXPECT_EQ(StoryText(*marks), u"ab||c|d|");
  ASSERT_EQ(second.Marks().Bookmarks().Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const Bookmark& bookmark = *second.Marks().Bookmarks().GetItem(i);
    // The expected range is picked by name, because the order of the two bookmarks is not what is
    // being tested.
    EXPECT_EQ(std::make_pair(bookmark.NormalizedStart(), bookmark.NormalizedEnd()),
              bookmark.Name() == u"empty" ? std::make_pair(3, 3) : std::make_pair(4, 6))
        << Utf16ToUtf8(bookmark.Name());
  }
}

TEST_F(DocxImport, EmbeddedChunksInDocumentOrder) {
  auto rels = [](const std::string& items) {
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           items + "</Relationships>";
  };
  // Makes one relationship of the aFChunk type. The target is relative to the folder of the part
  // that owns the relationships, so "chunk.docx" means word/chunk.docx.
  auto chunk = [](const char* id, const char* target) {
    return std::string("<Relationship Id=\"") + id +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "aFChunk\" Target=\"" +
           target + "\"/>";
  };
  // The inner package has a chunk of its own, which is not read.
  const std::vector<uint8_t> inner_package =
      MakeZip({{"_rels/.rels", PackageRels("word/document.xml")},
               {"word/_rels/document.xml.rels", rels(chunk("rIdX", "deeper.txt"))},
               {"word/deeper.txt", "deeper"},
               {"word/document.xml",
                DocumentXml("<w:p><w:r><w:t>inner</w:t></w:r></w:p><w:altChunk r:id=\"rIdX\"/>")}});
  // Two chunks stand between the paragraphs, and a third, rId9, has no relationship and must leave
  // nothing without failing the load.
  const std::string body =
      "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:altChunk r:id=\"rId1\"/><w:p><w:r><w:t>two</w:t>"
      "</w:r></w:p><w:altChunk r:id=\"rId2\"/><w:altChunk r:id=\"rId9\"/>"
      "<w:p><w:r><w:t>three</w:t></w:r></w:p>";
  // A whole package is stored as one entry of another. A std::string may hold zero bytes and
  // MakeZip passes its size along, so the binary content survives the trip.
  const std::vector<uint8_t> package =
      MakeZip({{"_rels/.rels", PackageRels("word/document.xml")},
               {"word/_rels/document.xml.rels",
                rels(chunk("rId1", "chunk.docx") + chunk("rId2", "chunk.unknown"))},
               {"word/chunk.docx", std::string(inner_package.begin(), inner_package.end())},
               {"word/chunk.unknown", "plain"},
               {"word/document.xml", DocumentXml(body)}});
  // Each chunk becomes a paragraph at the place of its altChunk element. "deeper" is absent
  // because the inner package's own chunk is not followed, and the chunk with the unknown
  // extension is read as plain text.
  EXPECT_EQ(StoryText(*LoadModel(package)), u"one|inner|two|plain|three|");

  // A chunk of text after the last paragraph is a paragraph of its own.
  const std::vector<uint8_t> last =
      MakeZip({{"_rels/.rels", PackageRels("word/document.xml")},
               {"word/_rels/document.xml.rels", rels(chunk("rId2", "chunk.unknown"))},
               {"word/chunk.unknown", "plain"},
               {"word/document.xml", DocumentXml("<w:p><w:r><w:t>last</w:t></w:r></w:p>"
                                                 "<w:altChunk r:id=\"rId2\"/>")}});
  EXPECT_EQ(StoryText(*LoadModel(last)), u"last|plain|");
}

// Stands in for the HTML reader: the chunk's bytes, tags and all, become the story's text.
class BytesAsTextImporter final : public DocumentModelImporter {
 public:
  using DocumentModelImporter::DocumentModelImporter;
  // Part of the importer interface that has to be implemented; nothing in this class calls it.
  [[noreturn]] void ThrowInvalidFile() override { throw RichEditException(u"bad"); }

 protected:
  void ImportCore(Stream& stream) override {
    // The buffer is given the stream's full size first, since the bytes are read into it in a
    // single call.
    std::string bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.Read(std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    // The type has to be written with its namespace: inside the class the plain name DocumentModel
    // finds the inherited member function that is called right there. Text put in at position 0
    // stands in front of the model's own paragraph mark.
    static_cast<qw::DocumentModel&>(DocumentModel())
        .MainPieceTable()
        ->InsertText(0, Utf8ToUtf16(bytes));
  }
};

// Carries the format and nothing else, as SetupLoading has to return some options object of the
// HTML kind.
class StandInHtmlOptions final : public DocumentImporterOptions {
 public:
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
};

class StandInHtmlDocumentImporter final : public IDocumentImporter {
 public:
  // The filter is returned by reference, so it is a function-local static that outlives the call;
  // it is built on the first use.
  const FileDialogFilter& Filter() const override {
    static const FileDialogFilter kFilter(u"HTML", {u"html"});
    return kFilter;
  }
  std::unique_ptr<IImporterOptions> SetupLoading() const override {
    return std::make_unique<StandInHtmlOptions>();
  }
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
  // Hands the stream on to the model's internal API instead of reading it here.
  // BytesAsTextImporter is reached through the other half of the format, GetImporter.
  bool LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                    IImporterOptions& options) override {
    static_cast<InternalAPI*>(document_model.InternalAPI())
        ->LoadDocumentHtmlContent(stream, options);
    return true;
  }
};

// The unit that gets registered. It ties the two sides together: GetImporter gives the object that
// fills a model, and GetDocumentImporter the one that offers the file filter, the options and the
// entry point. The classes above are reached through it.
class StandInHtmlFormat final : public ImportFileFormat {
 public:
  static constexpr RichEditDocumentFormat kDocumentFormat = RichEditDocumentFormat::Html;
  RichEditDocumentFormat GetDocumentFormat() const override { return kDocumentFormat; }
  std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel& model, std::shared_ptr<IImporterOptions> options) const override {
    return std::make_unique<BytesAsTextImporter>(model, std::move(options));
  }
  std::shared_ptr<IDocumentImporter> GetDocumentImporter() const override {
    return std::make_shared<StandInHtmlDocumentImporter>();
  }
};

TEST_F(DocxImport, AnHtmlChunkGoesThroughTheRegisteredHtmlReader) {
  const std::string rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
      "2006/relationships\"><Relationship Id=\"rIdH\" Type=\"http://schemas.openxmlformats.org/"
      "officeDocument/2006/relationships/aFChunk\" Target=\"part.html\"/></Relationships>";
  // The same package is loaded twice below, without and with an HTML reader, so a difference in
  // the text can come from the registration alone.
  const std::vector<uint8_t> package =
      MakeZip({{"_rels/.rels", PackageRels("word/document.xml")},
               {"word/_rels/document.xml.rels", rels},
               {"word/part.html", "<b>html</b>"},
               {"word/document.xml", DocumentXml("<w:p><w:r><w:t>one</w:t></w:r></w:p>"
                                                 "<w:altChunk r:id=\"rIdH\"/>"
                                                 "<w:p><w:r><w:t>two</w:t></w:r></w:p>")}});
  // Without an HTML reader the chunk leaves nothing.
  EXPECT_EQ(StoryText(*LoadModel(package)), u"one|two|");
  // The HTML format is registered just around the second load. The text is stored first and
  // compared after the format has been taken out, so the registry is back as SetUp left it when
  // the check runs. The tags in the expected text prove that the registered reader got the chunk's
  // raw bytes.
  ImportFileFormats::RegisterFileFormat<StandInHtmlFormat>();
  const std::u16string text = StoryText(*LoadModel(package));
  ImportFileFormats::UnRegisterFileFormat<StandInHtmlFormat>();
  EXPECT_EQ(text, u"one|<b>html</b>|two|");
}

TEST_F(DocxImport, AlternateContent) {
  // The full stop after the block is there to show that reading goes on in the same run once
  // AlternateContent has ended.
  auto alternate = [](const std::string& branches) {
    return "<w:p><w:r><mc:AlternateContent>" + branches +
           "</mc:AlternateContent><w:t>.</w:t>"
           "</w:r></w:p>";
  };
  struct Case {
    const char* name;
    std::string branches;
    std::u16string text;
  };
  // The reader supports wps and not w14. A Choice is taken if every prefix in its Requires is
  // supported, so "wps w14" falls through to the Fallback. Of two usable Choices the first wins
  // and the second is skipped. Empty branches add no text and do no harm to what follows.
  const Case cases[] = {
      {"supported Choice",
       "<mc:Choice Requires=\"wps\"><w:t>c</w:t></mc:Choice>"
       "<mc:Fallback><w:t>f</w:t></mc:Fallback>",
       u"c.|"},
      {"unsupported Choice",
       "<mc:Choice Requires=\"w14\"><w:t>c</w:t></mc:Choice>"
       "<mc:Fallback><w:t>f</w:t></mc:Fallback>",
       u"f.|"},
      {"two Choices",
       "<mc:Choice Requires=\"wps\"><w:t>1</w:t></mc:Choice><mc:Choice "
       "Requires=\"wps\"><w:t>2</w:t></mc:Choice>",
       u"1.|"},
      {"Requires with two prefixes",
       "<mc:Choice Requires=\"wps w14\"><w:t>c</w:t></mc:Choice>"
       "<mc:Fallback><w:t>f</w:t></mc:Fallback>",
       u"f.|"},
      {"empty branches", "<mc:Choice Requires=\"wps\"/><mc:Fallback/>", u".|"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadBody(alternate(c.branches)).text, c.text) << c.name;
}

TEST_F(DocxImport, RunPropertiesAsTable) {
  using CF = CharacterFormattingInfo;
  // Without a styles part runs are 11 pt Calibri on no background.
  const auto no_back_color = [](const CF& f) {
    // Two values count as no background: 0 and white with a zero alpha byte. Both are fully
    // transparent, while a real colour carries 0xFF in the top byte.
    return f.back_color == 0 || f.back_color == 0x00FFFFFFU;
  };
  struct Case {
    const char* name;
    std::string properties;
    std::function<bool(const CF&)> check;
  };
  // Sizes are in half-points: 22 is 11 pt, and 99999 is cut to 3276, which is 1638 pt. Colours are
  // ARGB, so "000000" becomes 0xFF000000 and stays distinct from 0, the value for "auto". A
  // missing attribute and an unknown one differ: w:u without a value gives no underline, "sparkly"
  // a single one; w:color without a value leaves the red set before it. When an element is
  // repeated the later one decides, but a highlight is not replaced by a shading that follows it.
  const Case cases[] = {
      {"b bare", "<w:b/>", [](const CF& f) { return f.font_bold; }},
      {"b true", "<w:b w:val=\"true\"/>", [](const CF& f) { return f.font_bold; }},
      {"b off after on", "<w:b/><w:b w:val=\"off\"/>", [](const CF& f) { return !f.font_bold; }},
      {"u without val", "<w:u/>",
       [](const CF& f) { return f.font_underline_type == UnderlineType::None; }},
      {"u words", "<w:u w:val=\"words\"/>",
       [](const CF& f) {
         // "words" is no line style of its own in the model. It is split into a single underline
         // and the flag that leaves the blanks between words without a line.
         return f.font_underline_type == UnderlineType::Single && f.underline_words_only;
       }},
      {"u double", "<w:u w:val=\"double\"/>",
       [](const CF& f) { return f.font_underline_type == UnderlineType::Double; }},
      {"u unknown", "<w:u w:val=\"sparkly\"/>",
       [](const CF& f) { return f.font_underline_type == UnderlineType::Single; }},
      {"u colour", "<w:u w:val=\"single\" w:color=\"00FF00\"/>",
       [](const CF& f) { return f.underline_color == 0xFF00FF00U; }},
      {"u colour auto keeps it", "<w:u w:val=\"single\" w:color=\"auto\"/>",
       [](const CF& f) { return f.underline_color == 0; }},
      {"color auto", "<w:color w:val=\"FF0000\"/><w:color w:val=\"auto\"/>",
       [](const CF& f) { return f.fore_color == 0; }},
      {"color without val", "<w:color w:val=\"FF0000\"/><w:color/>",
       [](const CF& f) { return f.fore_color == 0xFFFF0000U; }},
      {"color 000000 is opaque black", "<w:color w:val=\"000000\"/>",
       [](const CF& f) { return f.fore_color == 0xFF000000U; }},
      {"highlight beats a later shd",
       "<w:highlight w:val=\"yellow\"/><w:shd w:val=\"clear\" w:fill=\"FF0000\"/>",
       [](const CF& f) { return f.back_color == 0xFFFFFF00U; }},
      {"shd clear", "<w:shd w:val=\"clear\" w:fill=\"FF0000\"/>",
       [](const CF& f) { return f.back_color == 0xFFFF0000U; }},
      {"shd with a pattern", "<w:shd w:val=\"pct10\" w:fill=\"FF0000\"/>", no_back_color},
      {"highlight none", "<w:highlight w:val=\"none\"/>", no_back_color},
      {"sz 0 ignored", "<w:sz w:val=\"0\"/>", [](const CF& f) { return f.double_font_size == 22; }},
      {"sz 21", "<w:sz w:val=\"21\"/>", [](const CF& f) { return f.double_font_size == 21; }},
      {"sz clamped", "<w:sz w:val=\"99999\"/>",
       [](const CF& f) { return f.double_font_size == 3276; }},
      {"rFonts hAnsi after empty ascii", "<w:rFonts w:ascii=\"\" w:hAnsi=\"Arial\"/>",
       [](const CF& f) { return f.font_name == u"Arial"; }},
      {"rFonts East Asian only", "<w:rFonts w:eastAsia=\"MS Mincho\"/>",
       [](const CF& f) { return f.font_name == u"Calibri"; }},
      {"vertAlign", "<w:vertAlign w:val=\"superscript\"/>",
       [](const CF& f) { return f.script == CharacterFormattingScript::Superscript; }},
      {"vertAlign unknown", "<w:vertAlign w:val=\"sideways\"/>",
       [](const CF& f) { return f.script == CharacterFormattingScript::Normal; }},
      {"noProof", "<w:noProof/>", [](const CF& f) { return f.no_proof; }},
      {"strike then dstrike", "<w:strike/><w:dstrike/>",
       [](const CF& f) { return f.font_strikeout_type == StrikeoutType::Double; }},
      {"rStyle unknown", "<w:rStyle w:val=\"Nope\"/><w:b/>",
       [](const CF& f) { return f.font_bold; }},
  };
  for (const Case& c : cases) {
    const auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    // The properties stand on the first run, and the second has none at all. One load thus checks
    // both the effect and that it ends with its run.
    MemoryStream stream(MakeDocx("<w:p><w:r><w:rPr>" + c.properties +
                                 "</w:rPr><w:t>x</w:t></w:r><w:r><w:t>y</w:t></w:r></w:p>"));
    LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u"");
    const PieceTable& main = *model->MainPieceTable();
    // An ASSERT, because the checks below address runs by number and mean something only if the
    // text arrived as expected.
    ASSERT_EQ(StoryText(*model), u"xy|") << c.name;
    EXPECT_TRUE(c.check(main.Run(0)->MergedCharacterFormatting())) << c.name;
    // The second run starts from the defaults again.
    const CF& next = main.Run(1)->MergedCharacterFormatting();
    EXPECT_TRUE(!next.font_bold && no_back_color(next) &&
                next.font_underline_type == UnderlineType::None)
        << c.name;
  }
}

TEST_F(DocxImport, AParagraphMarkTakesOnlyThePropertiesOfItsOwnRunProperties) {
  const auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  // Three paragraphs, three situations: a bold mark after a plain run, a mark without properties
  // after an italic run, and a mark with its own size in a paragraph that has no runs.
  MemoryStream stream(
      MakeDocx("<w:p><w:pPr><w:rPr><w:b/></w:rPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"
               "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>b</w:t></w:r></w:p>"
               "<w:p><w:pPr><w:rPr><w:sz w:val=\"40\"/></w:rPr></w:pPr></w:p>"));
  LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u"");
  const PieceTable& main = *model->MainPieceTable();
  ASSERT_EQ(StoryText(*model), u"a|b||");
  // Gives the formatting of a paragraph's mark, which is its last run. The return type is spelled
  // out so that the lambda hands back a reference into the model and not a copy.
  auto mark = [&](int32_t p) -> const CharacterFormattingInfo& {
    return main.Run(main.Paragraphs()[p]->LastRunIndex())->MergedCharacterFormatting();
  };
  // The bold mark leaves its run alone; the next paragraph's italic run does not reach it.
  EXPECT_TRUE(mark(0).font_bold);
  EXPECT_FALSE(mark(0).font_italic);
  EXPECT_FALSE(main.Run(0)->MergedCharacterFormatting().font_bold);
  // The second paragraph has no pPr, so this covers two leaks at once: bold from the first
  // paragraph's mark and italic from the run just before.
  EXPECT_FALSE(mark(1).font_bold || mark(1).font_italic);
  // The story's own last mark is the last paragraph's.
  EXPECT_EQ(mark(2).double_font_size, 40);
}

TEST_F(DocxImport, ParagraphProperties) {
  // This model is not loaded into. It supplies the unit converter with which the expected widths
  // and indents are worked out, and it must outlive the table, since some of the checks hold
  // `units` by reference.
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  const auto& units = model->UnitConverter();
  struct Case {
    const char* name;
    std::string properties;
    std::function<bool(const ParagraphProperties&)> check;
  };
  // Alignment names map to fewer values: both Kashida forms and thaiDistribute become Justify, and
  // an unknown one becomes Left even after an earlier "center". Outline levels are shifted by one
  // so that 0 can mean body text: "0" becomes 1, while "9" and "-1" become 0. For shading, "clear"
  // takes the fill, "solid" takes the colour, "solid" with "auto" gives opaque black, and "clear"
  // without a fill gives transparent white.
  const Case cases[] = {
      {"jc both", "<w:jc w:val=\"both\"/>",
       [](const ParagraphProperties& p) { return p.Alignment() == ParagraphAlignment::Justify; }},
      {"line 276", "<w:spacing w:line=\"276\"/>",
       [](const ParagraphProperties& p) {
         // Without a lineRule the value counts in 240ths of a line: 276 / 240 = 1.15, compared
         // with a tolerance because it is a float. At 240 the quotient is 1 and the type becomes
         // Single.
         return p.LineSpacingType() == ParagraphLineSpacing::Multiple &&
                std::abs(p.LineSpacing() - 1.15F) < 1e-6F;
       }},
      {"line 240", "<w:spacing w:line=\"240\"/>",
       [](const ParagraphProperties& p) {
         return p.LineSpacingType() == ParagraphLineSpacing::Single;
       }},
      {"line 0", "<w:spacing w:line=\"0\" w:lineRule=\"exact\"/>",
       [](const ParagraphProperties& p) {
         // A height of 0 is not taken literally although the rule says "exact"; the paragraph
         // falls back to single spacing.
         return p.LineSpacingType() == ParagraphLineSpacing::Single;
       }},
      {"line 300 exact", "<w:spacing w:line=\"300\" w:lineRule=\"exact\"/>",
       [&](const ParagraphProperties& p) {
         return p.LineSpacingType() == ParagraphLineSpacing::Exactly &&
                p.LineSpacing() == static_cast<float>(units.TwipsToModelUnits(300));
       }},
      {"firstLine 0", "<w:ind w:firstLine=\"0\"/>",
       [](const ParagraphProperties& p) {
         // An explicit zero is still a setting: the value is marked as used, so it can override an
         // indent from a style, yet the indent type is None.
         return p.Uses(paragraph_value::kFirstLineIndent) &&
                p.FirstLineIndentType() == ParagraphFirstLineIndent::None &&
                p.FirstLineIndent() == 0;
       }},
      {"hanging wins", "<w:ind w:left=\"720\" w:firstLine=\"360\" w:hanging=\"720\"/>",
       [&](const ParagraphProperties& p) {
         // With both attributes present the hanging indent is kept and firstLine's 360 is dropped.
         // The left indent stays at the full 720.
         return p.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging &&
                p.FirstLineIndent() == units.TwipsToModelUnits(720) &&
                p.LeftIndent() == units.TwipsToModelUnits(720);
       }},
      {"outline 9", "<w:outlineLvl w:val=\"9\"/>",
       [](const ParagraphProperties& p) { return p.OutlineLevel() == 0; }},
      {"outline -1", "<w:outlineLvl w:val=\"-1\"/>",
       [](const ParagraphProperties& p) { return p.OutlineLevel() == 0; }},
      {"outline 0", "<w:outlineLvl w:val=\"0\"/>",
       [](const ParagraphProperties& p) { return p.OutlineLevel() == 1; }},
      {"spacing without auto flags leaves them unset", "<w:spacing w:before=\"100\"/>",
       [](const ParagraphProperties& p) {
         // Uses tells a value that the file gave from one that merely has its default. Just the
         // spacing before was written, so the two auto flags must not count as set.
         return !p.Uses(paragraph_value::kBeforeAutoSpacing) &&
                !p.Uses(paragraph_value::kAfterAutoSpacing) &&
                p.Uses(paragraph_value::kSpacingBefore);
       }},
      {"jc unknown is left", "<w:jc w:val=\"center\"/><w:jc w:val=\"sideways\"/>",
       [](const ParagraphProperties& p) { return p.Alignment() == ParagraphAlignment::Left; }},
      {"jc end", "<w:jc w:val=\"end\"/>",
       [](const ParagraphProperties& p) { return p.Alignment() == ParagraphAlignment::Right; }},
      {"jc lowKashida", "<w:jc w:val=\"lowKashida\"/>",
       [](const ParagraphProperties& p) { return p.Alignment() == ParagraphAlignment::Justify; }},
      {"jc highKashida", "<w:jc w:val=\"highKashida\"/>",
       [](const ParagraphProperties& p) { return p.Alignment() == ParagraphAlignment::Justify; }},
      {"jc thaiDistribute", "<w:jc w:val=\"thaiDistribute\"/>",
       [](const ParagraphProperties& p) { return p.Alignment() == ParagraphAlignment::Justify; }},
      {"bidi", "<w:bidi/>",
       [](const ParagraphProperties& p) {
         return p.Uses(paragraph_value::kRightToLeft) && p.RightToLeft();
       }},
      {"bidi off", "<w:bidi w:val=\"0\"/>",
       [](const ParagraphProperties& p) {
         // Writing the element with "0" differs from leaving it out: here the property is used and
         // false, whereas the "no bidi" case expects it not to be used at all.
         return p.Uses(paragraph_value::kRightToLeft) && !p.RightToLeft();
       }},
      {"no bidi", "<w:jc w:val=\"center\"/>",
       [](const ParagraphProperties& p) { return !p.Uses(paragraph_value::kRightToLeft); }},
      {"supressLineNumbers", "<w:supressLineNumbers/>",
       [](const ParagraphProperties& p) { return p.SuppressLineNumbers(); }},
      {"shd clear without fill", "<w:shd w:val=\"clear\"/>",
       [](const ParagraphProperties& p) { return p.BackColor() == 0x00FFFFFFU; }},
      {"shd solid with a red colour", "<w:shd w:val=\"solid\" w:color=\"FF0000\"/>",
       [](const ParagraphProperties& p) { return p.BackColor() == 0xFFFF0000U; }},
      {"shd solid auto", "<w:shd w:val=\"solid\" w:color=\"auto\"/>",
       [](const ParagraphProperties& p) { return p.BackColor() == 0xFF000000U; }},
      {"shd clear with a fill", "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"00FF00\"/>",
       [](const ParagraphProperties& p) { return p.BackColor() == 0xFF00FF00U; }},
      {"pBdr with an empty top", "<w:pBdr><w:top/></w:pBdr>",
       [](const ParagraphProperties& p) {
         // One w:pBdr sets all four sides, including the three that it does not mention, each to
         // the empty border.
         const BorderInfo empty{BorderLineStyle::None, 0, 0};
         return p.Uses(paragraph_value::kTopBorder) && p.Uses(paragraph_value::kLeftBorder) &&
                p.Uses(paragraph_value::kBottomBorder) && p.Uses(paragraph_value::kRightBorder) &&
                p.TopBorder() == empty && p.RightBorder() == empty;
       }},
      {"pBdr none with sz and space",
       "<w:pBdr><w:top w:val=\"none\" w:sz=\"4\" w:space=\"1\"/></w:pBdr>",
       [&](const ParagraphProperties& p) {
         // w:sz counts eighths of a point, so 4 is 4 x 0.125 = 0.5 pt. The product is formed as a
         // float and then cut to an integer, and the expected value repeats that order so that it
         // rounds alike. w:space is in whole points. Both are kept even though the style is
         // "none".
         return p.TopBorder().style == BorderLineStyle::None &&
                p.TopBorder().width ==
                    static_cast<int32_t>(units.PointsToModelUnitsF(4.0F) * 0.125F) &&
                p.TopBorder().offset == units.PointsToModelUnits(1);
       }},
      {"pBdr single bottom",
       "<w:pBdr><w:bottom w:val=\"single\" w:sz=\"8\" w:color=\"0000FF\" "
       "w:shadow=\"1\"/></w:pBdr>",
       [&](const ParagraphProperties& p) {
         // The side that was given carries colour, opaque alpha and shadow; the top, which was
         // not, still becomes a border of style None.
         return p.BottomBorder().style == BorderLineStyle::Single &&
                p.BottomBorder().color == 0xFF0000FFU && p.BottomBorder().shadow &&
                p.TopBorder().style == BorderLineStyle::None;
       }},
  };
  for (const Case& c : cases) {
    const auto loaded = DocumentModel::Create();
    AddDocumentFormatServices(*loaded);
    // The second paragraph comes without pPr, to reveal properties that outlive the paragraph they
    // were written for.
    MemoryStream stream(MakeDocx("<w:p><w:pPr>" + c.properties +
                                 "</w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t>"
                                 "</w:r></w:p>"));
    LoadDocument(*loaded, stream, RichEditDocumentFormat::Undefined, u"");
    const PieceTable& main = *loaded->MainPieceTable();
    ASSERT_EQ(main.Paragraphs().Count(), 2) << c.name;
    EXPECT_TRUE(c.check(main.Paragraphs()[0]->ParagraphProperties())) << c.name;
    // The next paragraph, without pPr, carries nothing over.
    const ParagraphProperties& next = main.Paragraphs()[1]->ParagraphProperties();
    // Asks whether the values are used and not what they are, because a leaked value that equals
    // the default would otherwise go unnoticed.
    EXPECT_FALSE(
        next.Uses(paragraph_value::kAlignment) || next.Uses(paragraph_value::kLineSpacing) ||
        next.Uses(paragraph_value::kFirstLineIndent) || next.Uses(paragraph_value::kOutlineLevel) ||
        next.Uses(paragraph_value::kSpacingBefore))
        << c.name;
  }
}

TEST_F(DocxImport, TabStopsAndFramesGoToTheirParagraphOnly) {
  const auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  // The first paragraph has four tab elements: a clear and a right stop, both at 720, a centred
  // stop at 2880 and one without a position. The last paragraph has a framePr without attributes,
  // followed by tabs that must still be read.
  MemoryStream stream(
      MakeDocx("<w:p><w:pPr><w:tabs><w:tab w:val=\"clear\" w:pos=\"720\"/><w:tab w:val=\"right\" "
               "w:pos=\"720\" w:leader=\"dot\"/><w:tab w:val=\"center\" w:pos=\"2880\"/><w:tab "
               "w:val=\"left\"/></w:tabs><w:framePr w:hAnchor=\"page\" w:w=\"1440\" "
               "w:xAlign=\"center\" w:wrap=\"around\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"
               "<w:p><w:r><w:t>b</w:t></w:r></w:p>"
               "<w:p><w:pPr><w:framePr/><w:tabs><w:tab w:val=\"decimal\" w:pos=\"100\"/></w:tabs>"
               "</w:pPr><w:r><w:t>c</w:t></w:r></w:p>"));
  LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u"");
  const PieceTable& main = *model->MainPieceTable();
  ASSERT_EQ(StoryText(*model), u"a|b|c|");
  const auto& units = model->UnitConverter();
  // GetOwnTabs answers with an object that the caller owns, and it is held here so that the items
  // can be looked at one by one.
  const std::unique_ptr<TabFormattingInfo> tabs = main.Paragraphs()[0]->GetOwnTabs();
  // The second stop at 720 replaces the cleared one; a stop without a position is dropped.
  ASSERT_EQ(tabs->Count(), 2);
  EXPECT_EQ(tabs->GetItem(0).position, units.TwipsToModelUnits(720));
  EXPECT_EQ(tabs->GetItem(0).alignment, TabAlignmentType::Right);
  EXPECT_EQ(tabs->GetItem(0).leader, TabLeaderType::Dots);
  EXPECT_FALSE(tabs->GetItem(0).deleted);
  EXPECT_EQ(tabs->GetItem(1).alignment, TabAlignmentType::Center);
  const FrameProperties* frame = main.Paragraphs()[0]->FrameProperties();
  ASSERT_NE(frame, nullptr);
  // A frame tells which of its values the file gave. Horizontal anchor and width were written and
  // count as used; the height was not, which is checked further down.
  EXPECT_TRUE(frame->UseHorizontalPositionType() && frame->UseWidth());
  EXPECT_EQ(frame->HorizontalPositionType(), ParagraphFrameHorizontalPositionType::Page);
  EXPECT_EQ(frame->Width(), units.TwipsToModelUnits(1440));
  EXPECT_EQ(frame->HorizontalPositionAlignment(),
            ParagraphFrameHorizontalPositionAlignment::Center);
  EXPECT_EQ(frame->TextWrapType(), ParagraphFrameTextWrapType::Around);
  EXPECT_FALSE(frame->UseHeight());
  // Nothing carries over to the next paragraph; a frame without a known attribute makes none.
  EXPECT_EQ(main.Paragraphs()[1]->GetOwnTabs()->Count(), 0);
  EXPECT_EQ(main.Paragraphs()[1]->FrameProperties(), nullptr);
  EXPECT_EQ(main.Paragraphs()[2]->FrameProperties(), nullptr);
  ASSERT_EQ(main.Paragraphs()[2]->GetOwnTabs()->Count(), 1);
  EXPECT_EQ(main.Paragraphs()[2]->GetOwnTabs()->GetItem(0).alignment, TabAlignmentType::Decimal);

  // A hostile number of stops keeps the first 64.
  std::string many;
  // Each stop has a position of its own, 1 to 5000, so none replaces another and the limit alone
  // brings the count down to 64.
  for (int i = 1; i <= 5000; ++i)
    many += "<w:tab w:val=\"left\" w:pos=\"" + std::to_string(i) + "\"/>";
  const auto crowded = DocumentModel::Create();
  AddDocumentFormatServices(*crowded);
  MemoryStream crowded_stream(
      MakeDocx("<w:p><w:pPr><w:tabs>" + many + "</w:tabs></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"));
  LoadDocument(*crowded, crowded_stream, RichEditDocumentFormat::Undefined, u"");
  EXPECT_EQ(crowded->MainPieceTable()->Paragraphs()[0]->GetOwnTabs()->Count(), 64);
}

TEST_F(DocxImport, IntegersAndOnOffValues) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // Blanks around the number are skipped, and a fraction is cut towards zero: 12.7 gives 12 and
  // -3.9 gives -3. A number too large for 32 bits keeps its low 32 bits: 4294967297 is 2^32 + 1
  // and gives 1. Text without a number gives no value, which is not the same as 0.
  const Case cases[] = {{" 12 ", 12},      {"12.7", 12},          {"-3.9", -3},
                        {"4294967297", 1}, {"abc", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(Importer::ParseWpSTInteger(c.text), c.value) << c.text;
  // "yes" is not among the accepted on/off words. With the default options it fails the whole load
  // and does not count as on or off.
  EXPECT_EQ(LoadBody("<w:p><w:r><w:rPr><w:b w:val=\"yes\"/></w:rPr><w:t>a</w:t></w:r></w:p>").error,
            u"Invalid OpenXml file");
  EXPECT_EQ(
      LoadBody("<w:p><w:r><w:rPr><w:sz w:val=\"abc\"/></w:rPr><w:t>a</w:t></w:r></w:p>").error,
      u"Invalid OpenXml file");
}

// The document's background colour becomes the page colour ("auto" changes nothing); `spr` is a
// separator run.
TEST_F(DocxImport, BackgroundAndSeparators) {
  // Writes the document element itself, because w:background has to stand before w:body and
  // DocumentXml has no room for it there.
  auto load = [](const std::string& background) {
    const std::string xml =
        "<?xml version=\"1.0\"?><w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
        background + "<w:body><w:p><w:r><w:t>a</w:t><w:spr/><w:t>b</w:t></w:r></w:p></w:body>" +
        "</w:document>";
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream stream(
        MakeZip({{"_rels/.rels", PackageRels("word/document.xml")}, {"word/document.xml", xml}}));
    LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u"");
    return model;
  };
  EXPECT_EQ(load("<w:background w:color=\"FF0000\"/>")->DocumentSettings().PageBackColor(),
            0xFFFF0000U);
  // The model is held in a variable since the story examined below belongs to it. The line above
  // needs its model for one expression and can use the temporary.
  const auto plain = load("<w:background w:color=\"auto\"/>");
  EXPECT_EQ(plain->DocumentSettings().PageBackColor(), 0U);
  const PieceTable& story = *plain->MainPieceTable();
  // At least four runs: a, the separator, b and the paragraph mark. The ASSERT protects the access
  // by index that follows.
  ASSERT_GE(story.Runs().Count(), 4);
  EXPECT_EQ(story.Run(1)->Kind(), RunKind::Separator);
  EXPECT_EQ(story.Run(0)->GetPlainText(story.TextBuffer()), u"a");
  EXPECT_EQ(story.Run(2)->GetPlainText(story.TextBuffer()), u"b");
}

// The load options: what a `cr` becomes, and numbers that are no numbers taking their defaults
// instead of failing the load.
// The pull loop: each element opens and closes its destination; a self-closing one is opened
// and closed without being pushed; an element whose handler answers none is skipped with its
// subtree and leaves the stack as it was.
class RecordingDestination final : public ElementDestination {
 public:
  // The log is shared: each child gets a pointer to the same vector, so one list shows the order
  // of events across all levels. The vector must outlive every destination made from it.
  RecordingDestination(Importer& importer, std::vector<std::string>& log, std::string name)
      : ElementDestination(importer), log_(&log), name_(std::move(name)) {}
  // Answers each element with a new recorder named after it. For "none" it answers null, the
  // signal to skip the element and what is inside it.
  DestinationPtr CreateElementDestination(XmlReader& reader) override {
    const std::string name(reader.LocalName());
    if (name == "none") return nullptr;
    return std::make_shared<RecordingDestination>(GetImporter(), *log_, name);
  }
  // Writes down whether this destination is on top of the importer's stack at the moment it is
  // opened. A self-closing element is not pushed, so the depth it reports is that of its parent.
  void ProcessElementOpen(XmlReader&) override {
    log_->push_back("open " + name_ + (GetImporter().PeekDestination() == this ? " pushed" : "") +
                    " depth " + std::to_string(GetImporter().StackDepth()));
  }
  void ProcessElementClose(XmlReader&) override { log_->push_back("close " + name_); }

 protected:
  // The table has nothing in it, because CreateElementDestination above is overridden and chooses
  // the child without a lookup.
  const ElementHandlerTable& GetElementHandlerTable() const override {
    return ElementHandlerTable::Empty();
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

TEST_F(DocxImport, ThePullLoopOpensClosesAndSkips) {
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  // The importer is built directly and fed a bare XML text, so neither a package nor the format
  // registry plays a part.
  Importer importer(*model, std::make_shared<OpenXmlDocumentImporterOptions>());
  std::vector<std::string> log;
  const std::string xml = "<root><a/><b><c>text</c></b><none><p/></none><d/></root>";
  // The reader is given a view of the bytes in `xml`, so that string has to outlive it. One Read
  // moves it onto the root element, where ImportContent expects to start.
  XmlReader reader(std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
  ASSERT_TRUE(reader.Read());
  importer.ImportContent(reader, std::make_shared<RecordingDestination>(importer, log, "root"),
                         "root.xml");
  // The root destination is passed in and not created by the loop, so it has a close line but no
  // open one. It sits at depth 1: a is opened there without being pushed, b goes to 2, c inside it
  // to 3. Nothing is logged for "none" or the p inside it, and d again reports depth 1, which
  // shows that the skipped subtree left the stack alone.
  EXPECT_EQ(log, (std::vector<std::string>{"open a depth 1", "close a", "open b pushed depth 2",
                                           "open c pushed depth 3", "close c", "close b",
                                           "open d depth 1", "close d", "close root"}));
  EXPECT_EQ(importer.StackDepth(), 0u);
}

TEST_F(DocxImport, LoadOptionsAsTable) {
  struct Case {
    const char* name;
    // Changes the options in place before the load. An empty function stands for the defaults.
    std::function<void(OpenXmlDocumentImporterOptions&)> set;
    std::string body;
    std::u16string text;
    std::u16string error;
  };
  const std::string cr = "<w:p><w:r><w:t>a</w:t><w:cr/><w:t>b</w:t></w:r></w:p>";
  const std::string bad_size =
      "<w:p><w:r><w:rPr><w:sz w:val=\"abc\"/></w:rPr><w:t>a</w:t></w:r></w:p>";
  // With an unreadable size the load stops before any text arrives, so "|" is left beside the
  // error; with parse errors ignored the size is passed over and "a" is read. Keeping deleted text
  // also brings back what was moved away, here "c", since both hang on the same switch.
  const Case cases[] = {
      {"cr as a line break", [](OpenXmlDocumentImporterOptions&) {}, cr,
       u"a\x000B"
       u"b|"},
      {"cr as a space",
       [](OpenXmlDocumentImporterOptions& o) {
         o.SetLineBreakSubstitute(LineBreakSubstitute::Space);
       },
       cr, u"a b|"},
      {"cr as a paragraph",
       [](OpenXmlDocumentImporterOptions& o) {
         o.SetLineBreakSubstitute(LineBreakSubstitute::Paragraph);
       },
       cr, u"a|b|"},
      {"a size that is no number fails", [](OpenXmlDocumentImporterOptions&) {}, bad_size, u"|",
       u"Invalid OpenXml file"},
      {"unless parse errors are ignored",
       [](OpenXmlDocumentImporterOptions& o) { o.SetIgnoreParseErrors(true); }, bad_size, u"a|"},
      {"deleted text kept when the options keep it",
       [](OpenXmlDocumentImporterOptions& o) { o.SetIgnoreDeletedText(false); },
       "<w:p><w:del><w:r><w:delText>b</w:delText></w:r></w:del><w:moveFrom><w:r><w:t>c</w:t>"
       "</w:r></w:moveFrom></w:p>",
       u"bc|"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    // Uses the document importer itself instead of LoadDocument, because that is the way to hand
    // over options that the test has changed.
    OpenXmlDocumentImporter importer;
    const std::unique_ptr<IImporterOptions> options = importer.SetupLoading();
    // SetupLoading returns the general interface. The cast checks that the object really is of the
    // DOCX kind, and null ends the test before it is used.
    auto* docx_options = dynamic_cast<OpenXmlDocumentImporterOptions*>(options.get());
    ASSERT_NE(docx_options, nullptr);
    c.set(*docx_options);
    std::u16string error;
    try {
      MemoryStream stream(MakeDocx(c.body));
      // Each case tells how the load went by its error and the text it left.
      static_cast<void>(importer.LoadDocument(*model, stream, *options));
    } catch (const Exception& e) {
      error = e.Message();
    }
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(StoryText(*model), c.text) << c.name;
  }
  // The options copy their switches and reset to the defaults.
  OpenXmlDocumentImporterOptions a;
  a.SetLineBreakSubstitute(LineBreakSubstitute::Paragraph);
  a.SetIgnoreParseErrors(true);
  OpenXmlDocumentImporterOptions b;
  // The copy is checked before the reset, so the later checks show that Reset undid values that
  // had really been there. IgnoreDeletedText was not touched, and its default is true.
  b.CopyFrom(a);
  EXPECT_EQ(b.LineBreakSubstitute(), LineBreakSubstitute::Paragraph);
  EXPECT_TRUE(b.IgnoreParseErrors());
  b.Reset();
  EXPECT_EQ(b.LineBreakSubstitute(), LineBreakSubstitute::None);
  EXPECT_FALSE(b.IgnoreParseErrors());
  EXPECT_TRUE(b.IgnoreDeletedText());
}

TEST(DocxColors, WordprocessingAndWordColorsAsTable) {
  struct Case {
    const char* text;
    uint32_t color;       // ParseColor with default 7
    uint32_t word_color;  // ParseMSWordColor
  };
  // The default 7 is a value that no colour in the table produces, so 7 in the first column means
  // that the text was not understood. The second function has no default and gives 0. It also
  // drops an index in square brackets, as in "#FF0000 [3]", which the first one refuses. Three
  // digits are doubled: "#f0a" is FF00AA. "darkBlue" is known to both, but with different shades.
  const Case cases[] = {
      {"auto", 7, 0},
      {"FF0000", 0xFFFF0000U, 0xFFFF0000U},
      {"000000", 0xFF000000U, 0xFF000000U},
      {"#00FF00", 0xFF00FF00U, 0xFF00FF00U},
      {"#f0a", 0xFFFF00AAU, 0xFFFF00AAU},
      {"#FF0000 [3]", 7, 0xFFFF0000U},
      {"#0000ff[12]", 7, 0xFF0000FFU},
      {"darkBlue", 0xFF00008BU, 0xFF000080U},  // the web colour, the highlight colour
      {"nonsense", 7, 0},
      {"", 7, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Importer::ParseColor(c.text, 7), c.color) << c.text;
    EXPECT_EQ(Importer::ParseMSWordColor(c.text), c.word_color) << c.text;
  }
}

TEST_F(DocxImport, PackageShapes) {
  const std::string body = "<w:p><w:r><w:t>a</w:t></w:r></w:p>";
  struct Case {
    const char* name;
    std::map<std::string, std::string> entries;
    std::u16string text;
    std::u16string error;
  };
  // The message is the same whether the main part is absent or its target leads out of the
  // package: either way there is no stream to read from.
  const std::u16string stream_error = u"'' is not a valid value for 'stream'";
  // Finding the main part: without relationships document.xml at the root is tried, a leading
  // slash counts from the package root, and names match regardless of case and of the slash's
  // direction. Failures are expected to leave the one empty paragraph "|".
  const Case cases[] = {
      {"no package relationships: document.xml at the root",
       {{"document.xml", DocumentXml(body)}},
       u"a|",
       u""},
      {"absolute target",
       {{"_rels/.rels", PackageRels("/word/document.xml")},
        {"word/document.xml", DocumentXml(body)}},
       u"a|",
       u""},
      {"names without case and with backslashes",
       {{"_rels/.rels", PackageRels("word/document.xml")},
        {"Word\\Document.XML", DocumentXml(body)}},
       u"a|",
       u""},
      {"missing main part",
       {{"_rels/.rels", PackageRels("word/document.xml")}, {"word/other.xml", DocumentXml(body)}},
       u"|",
       stream_error},
      {"Strict Open XML",
       {{"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
         "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://purl.oclc.org/"
         "ooxml/officeDocument/relationships/officeDocument\" Target=\"word/document.xml\"/>"
         "</Relationships>"},
        {"word/document.xml", DocumentXml(body)}},
       u"|",
       u"Strict Open XML documents are not currently supported"},
      {"target outside the package",
       {{"_rels/.rels", PackageRels("../word/document.xml")},
        {"word/document.xml", DocumentXml(body)}},
       u"|",
       stream_error},
  };
  for (const Case& c : cases) {
    const Loaded loaded = Load(MakeZip(c.entries));
    EXPECT_EQ(loaded.error, c.error) << c.name;
    EXPECT_EQ(loaded.text, c.text) << c.name;
  }
  // These four bytes are the signature that opens a ZIP entry, with nothing after it: the file
  // looks like an archive but has no directory.
  EXPECT_EQ(Load(std::vector<uint8_t>{'P', 'K', 3, 4}).error, u"Invalid OpenXml file");
  // A part cut off mid-element fails the load with the reason, not as a shortened document; the
  // options may ask to keep what was read before the cut.
  std::string paragraphs;
  for (int i = 0; i < 200; ++i) paragraphs += body;
  // DocumentXml adds 22 characters of closing tags. Cutting 30 from the end takes these and 8
  // more, so the part stops at "<w:p><w:r><w", in the middle of a tag.
  const std::string cut = DocumentXml(paragraphs + "<w:p><w:r><w:t>trunc");
  const std::vector<uint8_t> truncated_package =
      MakeZip({{"_rels/.rels", PackageRels("word/document.xml")},
               {"word/document.xml", cut.substr(0, cut.size() - 30)}});
  EXPECT_EQ(Load(truncated_package).error,
            u"The document's part word/document.xml is damaged: it is not well-formed XML.");
  const std::unique_ptr<DocumentModel> kept = DocumentModel::Create();
  AddDocumentFormatServices(*kept);
  OpenXmlDocumentImporter importer;
  const std::unique_ptr<IImporterOptions> options = importer.SetupLoading();
  // Casting to a reference throws if the options are of another type, so no null check is needed
  // here.
  dynamic_cast<OpenXmlDocumentImporterOptions&>(*options).SetIgnoreParseErrors(true);
  MemoryStream stream(truncated_package);
  static_cast<void>(importer.LoadDocument(*kept, stream, *options));
  const std::u16string text = StoryText(*kept);
  // The 200 whole paragraphs would give 400 characters. The bound of 300 leaves room for text near
  // the cut that the parser may not hand out.
  EXPECT_GT(text.size(), 300U);
  EXPECT_EQ(text.substr(0, 4), u"a|a|");
}

TEST_F(DocxImport, PackageTargetsResolveAsOpcSays) {
  // A relative target starts from the folder given first, and "." and ".." are worked out within
  // it: word/media/.. is word again. A leading slash discards the folder. A path that climbs above
  // the root has no name in the package, so the answer is no value.
  EXPECT_EQ(Package::ResolveTarget("word", "./media/../document.xml"), "word/document.xml");
  EXPECT_EQ(Package::ResolveTarget("word", "/customXml/item1.xml"), "customXml/item1.xml");
  EXPECT_EQ(Package::ResolveTarget("word", "../../etc/passwd"), std::nullopt);
  const std::vector<uint8_t> zip =
      MakeZip({{"_rels/.rels", "x"}, {"word/document.xml", "y"}, {"other.bin", "z"}});
  // Two of the three entries count; other.bin does not, and neither does a.txt in the next check,
  // which brings an archive without package parts to 0.
  EXPECT_EQ(Package::Open(zip)->CountPackageEntries(), 2);
  EXPECT_EQ(Package::Open(MakeZip({{"a.txt", "b"}}))->CountPackageEntries(), 0);
  ZipLimits limits;
  // The three entries unpack to one byte each, 3 in all, which is over the limit of 1. Open
  // answers null for a refused archive and does not throw.
  limits.max_total_uncompressed_size = 1;
  EXPECT_EQ(Package::Open(zip, limits), nullptr);

  // A stream shorter than the smallest package is the format's error, not a read error.
  for (const size_t size : {size_t{0}, size_t{45}}) {
    const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    std::vector<uint8_t> bytes(size, 0);
    // The longer stream begins like a ZIP file, so its first bytes alone do not give it away. The
    // comma makes both assignments part of the if.
    if (size > 1) bytes[0] = 'P', bytes[1] = 'K';
    MemoryStream stream(bytes);
    std::u16string error;
    try {
      // The format is named here, so detection does not come into it and the DOCX reader itself
      // has to refuse the stream.
      LoadDocument(*model, stream, RichEditDocumentFormat::OpenXml, u"");
    } catch (const Exception& e) {
      error = e.Message();
    }
    EXPECT_EQ(error, u"Invalid OpenXml file") << size;
  }
}

// A part whose XML breaks off is never taken as ending there: the load fails with the reason,
// and what the parser could read is all there. A text node beyond libxml2's own 10 MB cap is
// read whole.
TEST_F(DocxImport, APartCutShortFailsTheLoadWithItsReason) {
  const std::string after = "<w:p><w:r><w:t>after</w:t></w:r></w:p>";
  // One character more than ten million, the smallest text that goes over the cap.
  const std::string long_text(10'000'001, 'x');
  const Loaded huge = LoadBody("<w:p><w:r><w:t>" + long_text + "</w:t></w:r></w:p>" + after);
  EXPECT_EQ(huge.error, u"");
  // The 7 extra characters are "|after|": the long paragraph's mark, the second paragraph and its
  // mark. An ASSERT, since taking the tail of a shorter text would throw. Comparing just the tail
  // keeps ten million characters out of a failure message.
  ASSERT_EQ(huge.text.size(), long_text.size() + 7);
  EXPECT_EQ(huge.text.substr(long_text.size()), u"|after|");

  // Content controls are read through: each one is two levels that the reader visits.
  std::string deep;
  // 150 controls of two elements each make 300 levels, over the bound of 256 even before the
  // enclosing document and body are counted.
  for (int i = 0; i < 150; ++i) deep += "<w:sdt><w:sdtContent>";
  deep += after;
  for (int i = 0; i < 150; ++i) deep += "</w:sdtContent></w:sdt>";
  struct Case {
    const char* name;
    std::string document;
    std::u16string error;
  };
  // The paragraphs before and after the deep part are sound, so it is the nesting alone that ends
  // the load. For the DTD case the text is cut at its root element, which drops the XML
  // declaration, and the DOCTYPE is put in front; the offset can be taken from an empty document
  // because both begin alike.
  const Case cases[] = {
      {"nested beyond the depth bound", DocumentXml(after + deep + after),
       u"The document's part word/document.xml nests elements more than 256 deep."},
      {"not well-formed", DocumentXml(after + "<w:p><w:r><w:t>a</w:r></w:p>" + after),
       u"The document's part word/document.xml is damaged: it is not well-formed XML."},
      {"a DTD",
       "<!DOCTYPE w:document []>" + DocumentXml(after).substr(DocumentXml("").find("<w:document")),
       u"The document's part word/document.xml has a DTD: documents with a DTD are not read."},
  };
  for (const Case& c : cases) {
    const Loaded loaded = Load(MakeZip(
        {{"_rels/.rels", PackageRels("word/document.xml")}, {"word/document.xml", c.document}}));
    EXPECT_EQ(loaded.error, c.error) << c.name;
  }
}

// What reading `body` answers with one of the reader's budgets lowered: the refusal, or nothing.
std::u16string ErrorWithBudget(const std::string& body, void (Importer::*lower)(int64_t),
                               int64_t budget) {
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  // The budgets are set on Importer itself, so it is built here and called directly. The setter
  // arrives as a member pointer, which lets one function serve the paragraph and the cell budget,
  // and it has to run before Import.
  Importer importer(*model, std::make_shared<OpenXmlDocumentImporterOptions>());
  (importer.*lower)(budget);
  MemoryStream stream(MakeDocx(body));
  try {
    importer.Import(&stream);
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"";
}

// The DOCX reader keeps the paragraph budget every reader has.
TEST_F(DocxImport, ParagraphsBeyondTheBudgetEndTheRead) {
  const std::string body = "<w:p/><w:p/><w:p/>";
  // Three paragraphs against budgets of 2 and 3: reaching the budget is allowed, and the read ends
  // at the first paragraph beyond it.
  for (const int64_t budget : {int64_t{2}, int64_t{3}}) {
    EXPECT_EQ(ErrorWithBudget(body, &Importer::SetMaxParagraphCount, budget),
              budget == 2 ? u"The document holds more than 2 paragraphs, more than a "
                            u"document can open."
                          : u"");
  }
}

// And the table cell budget: a cell beyond it ends the read, nested or not.
TEST_F(DocxImport, TableCellsBeyondTheBudgetEndTheRead) {
  // Three cells: the first outer one, the one in the table nested inside it, and the second outer
  // one. With a budget of 2 the read is refused, which it would not be if the nested cell were
  // left out of the count.
  const std::string body =
      "<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/></w:tc>"
      "<w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>";
  for (const int64_t budget : {int64_t{2}, int64_t{3}}) {
    EXPECT_EQ(ErrorWithBudget(body, &Importer::SetMaxTableCellCount, budget),
              budget == 2 ? u"The document holds more than 2 table cells, more than a "
                            u"document can open."
                          : u"");
  }
}

// A refused package says why, in the archive's own words.
TEST_F(DocxImport, RefusedPackagesSayWhy) {
  const std::string document = DocumentXml("<w:p><w:r><w:t>text</w:t></w:r></w:p>");
  std::map<std::string, std::string> many = {{"_rels/.rels", PackageRels("word/document.xml")},
                                             {"word/document.xml", document}};
  // With the two real parts this makes 20002 entries. They are empty, so it is their number and
  // not their size that is refused.
  for (int i = 0; i < 20000; ++i) many["f/" + std::to_string(i)] = "";
  // The stored bytes of the part changed behind its checksum.
  std::vector<uint8_t> damaged = MakeZip(
      {{"_rels/.rels", PackageRels("word/document.xml")}, {"word/document.xml", document}}, true);
  // Can be found in the archive because its entries are stored uncompressed; in deflated data the
  // text would not appear as it stands.
  const std::string marker = "<w:t>text";
  const auto at = std::search(damaged.begin(), damaged.end(), marker.begin(), marker.end());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::u16string error;
  };
  // A vector and not an array, since the damaged package is added after its bytes have been
  // changed. In the second case the map holds both names, as its keys differ in case, but inside a
  // package they mean the same part.
  std::vector<Case> cases = {
      {"too many entries", MakeZip(many), u"The archive holds more than 20000 entries."},
      {"two entries of one name",
       MakeZip({{"_rels/.rels", PackageRels("word/document.xml")},
                {"word/document.xml", document},
                {"Word/Document.xml", document}}),
       u"The archive holds two entries named word/document.xml: which one is the document "
       u"cannot be told."},
  };
  // Has to come before the write below: if the marker is not found, `at` is the end of the vector
  // and must not be dereferenced. Five characters on from the marker's start is the first "t" of
  // "text"; turning it into "T" keeps the XML well-formed and the length unchanged, so the
  // checksum alone tells the difference.
  ASSERT_NE(at, damaged.end());
  *(at + 5) = 'T';
  cases.push_back({"a damaged part", damaged, u"The archive is damaged or is not a ZIP archive."});
  for (const Case& c : cases) EXPECT_EQ(Load(c.bytes).error, c.error) << c.name;
}

TEST_F(DocxImport, EncryptedPackagesAskForTheirPassword) {
  const std::vector<uint8_t> plain = MakeDocx("<w:p><w:r><w:t>secret</w:t></w:r></w:p>");
  // Encrypting wraps the whole ZIP in another container, so the bytes no longer begin like a
  // package and the reader has to recognise and open that container first.
  const std::vector<uint8_t> encrypted = OLECryptoContainer::Encrypt(plain, SecretText(u"pw"));
  EXPECT_EQ(Load(encrypted, u"pw").text, u"secret|");
  // A wrong password gives the container's own message, and nothing of the content reaches the
  // model, which keeps its single empty paragraph.
  const Loaded wrong = Load(encrypted, u"nope");
  EXPECT_EQ(wrong.error, Str(StringId::OleCryptoContainerInvalidPassword));
  EXPECT_EQ(wrong.text, u"|");
}

// The content API's DOCX bytes load through the registered reader; a wrong password passes the
// container's error on, and a declined password query ends the load silently.
TEST_F(DocxImport, OpenXmlBytesOfTheContentApi) {
  const std::vector<uint8_t> plain = MakeDocx("<w:p><w:r><w:t>bytes</w:t></w:r></w:p>");
  // Both forms of the same document are shared by the blocks below. Each block has a model of its
  // own, so a password or callback set in one does not reach the next.
  const std::vector<uint8_t> encrypted = OLECryptoContainer::Encrypt(plain, SecretText(u"pw"));
  {
    const auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    InternalAPIOf(*model).SetOpenXmlBytes(plain);
    EXPECT_EQ(StoryText(*model), u"bytes|");
  }
  {
    const auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    model->EncryptionProperties().SetPassword(u"wrong");
    // The type of the exception is checked, not just that one is thrown: the error must come
    // through as the container raised it.
    EXPECT_THROW(InternalAPIOf(*model).SetOpenXmlBytes(encrypted), OLECryptoContainerError);
  }
  {
    const auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    int asked = 0;
    // Returning false means that the user declined. The counter is captured by reference and shows
    // that the question was put once and not repeated after the refusal.
    model->EncryptionPassword().SetOnEncryptionPasswordQuery([&](DocumentModel&, std::u16string&) {
      ++asked;
      return false;
    });
    EXPECT_NO_THROW(InternalAPIOf(*model).SetOpenXmlBytes(encrypted));
    EXPECT_EQ(asked, 1);
  }
  {
    const auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    // The other outcome: the callback writes the password into its argument and returns true, and
    // the load then goes on with it. No password was set on the model beforehand, so the text can
    // appear only if the answer was used.
    model->EncryptionPassword().SetOnEncryptionPasswordQuery(
        [&](DocumentModel&, std::u16string& password) {
          password = u"pw";
          return true;
        });
    InternalAPIOf(*model).SetOpenXmlBytes(encrypted);
    EXPECT_EQ(StoryText(*model), u"bytes|");
  }
}

}  // namespace
}  // namespace qw::docx
