// The RTF writer: the header and body it writes for small documents read from RTF.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/rtf/export/exporter.h"
#include "formats/rtf/export/rtf_export_format.h"
#include "formats/rtf/import/art_borders.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/core/border_line_style.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_infos.h"
#include "model/formatting/section_properties.h"
#include "model/images/office_image.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/table_styles.h"
#include "platform/images/picture.h"

namespace qw::rtf {
namespace {

class RtfWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterRtfImportFileFormat();
    RegisterRtfExportFormat();
  }
  void TearDown() override {
    UnregisterRtfExportFormat();
    UnregisterRtfImportFileFormat();
    UnregisterPlainTextFileFormats();
  }

  static std::unique_ptr<DocumentModel> Read(std::string_view rtf) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream in(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocument(*model, in, RichEditDocumentFormat::Rtf, u"");
    return model;
  }
  static std::string Write(DocumentModel& model,
                           std::shared_ptr<RtfDocumentExporterOptions> options = nullptr) {
    if (!options) options = std::make_shared<RtfDocumentExporterOptions>();
    Exporter exporter(model, options);
    return Utf16ToUtf8(exporter.ExportToText());
  }
  static std::string Written(std::string_view rtf) { return Write(*Read(rtf)); }
};

TEST_F(RtfWriter, EmptyDocumentHeader) {
  auto model = DocumentModel::Create();
  const std::string out = Write(*model);
  EXPECT_EQ(out.rfind("{\\rtf1\\deff0{\\fonttbl{\\f0 Calibri;}}{\\colortbl ;", 0), 0u) << out;
  EXPECT_NE(out.find("{\\*\\listoverridetable}"), std::string::npos);
  EXPECT_NE(out.find("{\\stylesheet"), std::string::npos);
  EXPECT_EQ(out.back(), '}');
}

// A run's font, size, bold and italic are said for complex scripts as well (after \rtlch), which
// other readers take for Arabic or Hebrew text; ours skips them.
TEST_F(RtfWriter, BodyPiecesWithCharacterValuesForComplexScriptsToo) {
  struct Case {
    const char* rtf;
    const char* expected;
  };
  const Case cases[] = {
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\pard{\\b Hi}\\par}", "{\\b\\rtlch\\ab\\ltrch\\cf0 Hi}"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\pard Hi\\par}", "\\pard\\plain\\ql"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\colortbl;\\red255\\green0\\blue0;}{\\cf1 x}\\par}",
       "\\red255\\green0\\blue0;}"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\colortbl;\\red255\\green0\\blue0;}{\\cf1 x}\\par}",
       "\\cf2 x}"},  // colour 1 is the blue of the Hyperlink style
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}\\par}",
       "{\\field{\\*\\fldinst{\\cf0 PAGE}}{\\fldrslt{\\cf0 3}}}"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\*\\bkmkstart intro}Hello{\\*\\bkmkend intro}\\par}",
       "{\\*\\bkmkstart intro}{\\cf0 Hello}{\\*\\bkmkend intro}"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\pard\\fi-360\\li720 x\\par}", "\\fi-360\\li720\\lin720"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\pard\\sl-300\\slmult0 x\\par}", "\\sl-300\\slmult0"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\pard\\phpg\\posx720\\absw2000\\wraparound x\\par}",
       "\\posx720"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\fs22 x}\\par}", "\\fs22"},
      // 12 points is written where the document's default size is another one, in text and in
      // styles: other readers give text after \\plain the default group's size.
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\*\\defchp \\fs22}{\\fs24 x}\\par}",
       "\\fs24\\rtlch\\afs24\\ltrch\\cf0 x}"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\*\\defchp \\fs22}{\\stylesheet{\\fs22 Normal;}"
       "{\\s1\\sbasedon0\\fs24 Big;}}\\pard\\s1 x\\par}",
       "\\fs24\\rtlch\\afs24\\ltrch Big;}"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}{\\f1\\fcharset2 Wingdings;}}{\\f1 x}\\par}",
       "\\fcharset2 Wingdings;}"},  // the name read as ANSI text, the set written back
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\*\\docvar {X}{5}}x\\par}", "{\\*\\docvar{X}{5}}"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\footnote x}y\\par}", "y"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\info{\\*\\password 1a2b3c4d}}\\enforceprot1"
       "\\annotprot\\readprot\\protlevel3 x\\par}",
       "{\\info{\\*\\password 1a2b3c4d}}"},
      {"{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\info{\\*\\password 1a2b3c4d}}\\enforceprot1"
       "\\annotprot\\readprot\\protlevel3 x\\par}",
       "\\enforceprot1\\annotprot\\readprot\\protlevel3"},
  };
  for (const Case& c : cases) {
    const std::string out = Written(c.rtf);
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.rtf << "\n" << out;
  }
}

TEST_F(RtfWriter, FinalParagraphMarkOnlyOnRequest) {
  auto model = Read("{\\rtf1{\\fonttbl{\\f0 Calibri;}}a\\par b\\par}");
  const std::string always = Write(*model);
  auto options = std::make_shared<RtfDocumentExporterOptions>();
  options->SetExportFinalParagraphMark(ExportFinalParagraphMark::Never);
  const std::string never = Write(*model, options);
  const auto count = [](const std::string& text) {
    int n = 0;
    for (size_t at = text.find("\\par"); at != std::string::npos; at = text.find("\\par", at + 1))
      n += text.compare(at, 5, "\\pard") != 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count(always), count(never) + 1);
}

TEST_F(RtfWriter, TablesNestedAndPlain) {
  const std::string out = Written(
      "{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell"
      "\\row\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell\\row\\pard\\par}");
  int cells = 0;
  for (size_t at = out.find("\\cell"); at != std::string::npos; at = out.find("\\cell", at + 1))
    cells += out.compare(at, 6, "\\cellx") != 0 ? 1 : 0;
  EXPECT_EQ(cells, 4) << out;
  // Cell edges count from \trleft, which makes up for the default cell margin.
  EXPECT_NE(out.find("\\trleft-108"), std::string::npos) << out;
  EXPECT_NE(out.find("\\cellx892"), std::string::npos) << out;
  EXPECT_NE(out.find("\\cellx1892"), std::string::npos) << out;
  EXPECT_EQ(out.find("\\itap"), std::string::npos);

  const std::string nested = Written(
      "{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\trowd\\cellx3000\\pard\\intbl a\\par"
      "\\pard\\intbl\\itap2 n\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
      "{\\nonesttables\\par}\\pard\\intbl\\itap1 b\\cell\\row\\pard\\par}");
  EXPECT_NE(nested.find("\\itap2"), std::string::npos) << nested;
  EXPECT_NE(nested.find("\\nestcell{\\nonesttables\\par}"), std::string::npos) << nested;
  EXPECT_NE(nested.find("{\\*\\nesttableprops\\trowd"), std::string::npos) << nested;
}

TEST_F(RtfWriter, StylesNumberedWithTheirParentsSayTheirWidowControl) {
  const std::string out = Written(
      "{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\stylesheet{Normal;}{\\s1 Base;}{\\s2\\sbasedon1 Child;}"
      "{\\*\\cs3 Str\\{ong;}}\\pard\\s2 x\\par}");
  // Single spacing and no spacing after are written: \defpap gives the model's 1.15 lines and
  // 10 points after, which readers that take it would give every paragraph of these styles.
  // Widow control is said as well: other readers take a paragraph without it as having none.
  EXPECT_NE(out.find("{\\*\\defpap \\widctlpar\\sl276\\slmult1\\sa200}"), std::string::npos) << out;
  EXPECT_NE(out.find("{\\ql\\widctlpar\\sl240\\slmult1\\sa0 Normal;}"), std::string::npos) << out;
  EXPECT_NE(out.find("{\\s1\\sbasedon0\\ql\\widctlpar\\sl240\\slmult1\\sa0 Base;}"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("{\\s2\\sbasedon1\\ql\\widctlpar\\sl240\\slmult1\\sa0 Child;}"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\\pard\\plain\\s2\\ql\\widctlpar\\sl240\\slmult1\\sa0"), std::string::npos)
      << out;
}

// A reader gives text after \plain the values of its styles where they give one: the writer says
// each value of a run, a mark or a style that \plain's default shares but its styles (or the style
// it is based on) do not, and the document comes back as it was.
TEST_F(RtfWriter, ValuesThatDifferFromTheStylesAreWrittenForEveryScriptAndComeBack) {
  struct Case {
    const char* styles;
    const char* body;
    const char* expected;
  };
  const Case cases[] = {
      {"{\\s1\\sbasedon0\\b Loud;}", "\\pard\\plain\\s1{\\b0 x}\\par",
       "{\\b0\\rtlch\\ab0\\ltrch\\cf0 x}"},
      {"{\\s1\\sbasedon0\\i\\caps\\v\\noproof Loud;}",
       "\\pard\\plain\\s1{\\i0\\caps0\\v0\\noproof0 x}\\par",
       "{\\noproof0\\caps0\\v0\\i0\\rtlch\\ai0\\ltrch\\cf0 x}"},
      {"{\\s1\\sbasedon0\\strike\\super\\ul Loud;}",
       "\\pard\\plain\\s1{\\strike0\\nosupersub\\ulnone x}\\par", "\\strike0\\nosupersub\\ulnone"},
      {"{\\s1\\sbasedon0\\ulw Loud;}", "\\pard\\plain\\s1{\\ulw0\\uld x}\\par", "\\ulw0\\uld"},
      {"{\\s1\\sbasedon0\\f1 Loud;}", "\\pard\\plain\\s1{\\f0 x}\\par",
       "{\\f0\\rtlch\\af0\\ltrch\\cf0 x}"},
      {"{\\s1\\sbasedon0\\fs20 Small;}", "\\pard\\plain\\s1{\\fs24 x}\\par",
       "{\\fs24\\rtlch\\afs24\\ltrch\\cf0 x}"},
      {"{\\s1\\sbasedon0\\cf1 Red;}", "\\pard\\plain\\s1{\\cf1 x}\\cf0\\par", "\\cf0\\par"},
      {"{\\s1\\sbasedon0\\chcbpat1\\ulc1 Marked;}",
       "\\pard\\plain\\s1{\\chcbpat0\\ulc0\\ul x}\\par", "\\ulc0"},
      // The character style of the run counts first.
      {"{\\*\\cs10\\b Strong;}", "\\pard\\plain{\\cs10\\b0 x}\\par",
       "{\\b0\\rtlch\\ab0\\ltrch\\cf0\\cs"},
      // A style based on another says what it does not share with it.
      {"{\\s1\\sbasedon0\\b\\f1\\fs20 Loud;}{\\s2\\sbasedon1\\b0\\f0\\fs24 Quiet;}",
       "\\pard\\plain\\s2 x\\par", "\\b0\\f0\\fs24\\rtlch\\ab0\\af0\\afs24\\ltrch Quiet;}"},
      {"{\\*\\cs10\\b Strong;}{\\*\\cs11\\sbasedon10\\b0 Weak;}", "\\pard\\plain{\\cs11 x}\\par",
       "\\b0\\rtlch\\ab0\\ltrch Weak;}"},
  };
  for (const Case& c : cases) {
    const std::string rtf =
        std::string(
            "{\\rtf1\\deff0{\\fonttbl{\\f0 Calibri;}{\\f1 Arial;}}{\\*\\defchp \\fs24}"
            "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{Normal;}") +
        c.styles + "}" + c.body + "}";
    const auto first = Read(rtf);
    const std::string out = Write(*first);
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.body << "\n" << out;
    const auto second = Read(out);
    const PieceTable& a = *first->MainPieceTable();
    const PieceTable& b = *second->MainPieceTable();
    ASSERT_EQ(a.Runs().Count(), b.Runs().Count()) << c.body;
    for (int32_t i = 0; i < a.Runs().Count(); ++i) {
      const auto& before = *static_cast<const TextRunBase*>(a.Runs()[i]);
      const auto& after = *static_cast<const TextRunBase*>(b.Runs()[i]);
      EXPECT_TRUE(before.MergedCharacterFormatting() == after.MergedCharacterFormatting())
          << c.body << " run " << i << "\n"
          << out;
    }
  }
}

// The document's RTF text, given back, gives the same document.
TEST_F(RtfWriter, ARightToLeftParagraphComesBackAndTheNextStaysLeftToRight) {
  const auto first = Read("{\\rtf1\\pard\\rtlpar\\qr one\\par\\pard two\\par}");
  const std::string out = Write(*first);
  EXPECT_NE(out.find("\\rtlpar"), std::string::npos) << out;
  const auto second = Read(out);
  const ParagraphCollection& paragraphs = second->MainPieceTable()->Paragraphs();
  ASSERT_GE(paragraphs.Count(), 2);
  EXPECT_TRUE(paragraphs.GetItem(0)->RightToLeft());
  EXPECT_EQ(paragraphs.GetItem(0)->Alignment(), ParagraphAlignment::Right);
  EXPECT_FALSE(paragraphs.GetItem(1)->RightToLeft());
  // A paragraph that turns its style's direction off keeps it off; the body repeats a style's
  // words after its \\s, as writers do.
  const auto styled = Read(
      "{\\rtf1{\\stylesheet{Normal;}{\\s1\\rtlpar Backwards;}}"
      "\\pard\\plain\\s1\\ltrpar one\\par\\pard\\plain\\s1\\rtlpar two\\par}");
  ASSERT_GE(styled->MainPieceTable()->Paragraphs().Count(), 2);
  EXPECT_FALSE(styled->MainPieceTable()->Paragraphs().GetItem(0)->RightToLeft());
  EXPECT_TRUE(styled->MainPieceTable()->Paragraphs().GetItem(1)->RightToLeft());
  const std::string styled_out = Write(*styled);
  const auto styled_back = Read(styled_out);
  const ParagraphCollection& back = styled_back->MainPieceTable()->Paragraphs();
  ASSERT_GE(back.Count(), 2);
  EXPECT_FALSE(back.GetItem(0)->RightToLeft()) << styled_out;
  EXPECT_TRUE(back.GetItem(1)->RightToLeft()) << styled_out;
}

TEST_F(RtfWriter, RtfTextComesBackThroughSetRtfText) {
  auto model = Read("{\\rtf1{\\fonttbl{\\f0 Calibri;}}one {\\b bold} word\\par two\\par}");
  InternalAPI& api = InternalAPIOf(*model);
  const std::u16string rtf = api.RtfText();
  auto again = DocumentModel::Create();
  AddDocumentFormatServices(*again);
  InternalAPIOf(*again).SetRtfText(rtf);
  const PieceTable& first = *model->MainPieceTable();
  const PieceTable& second = *again->MainPieceTable();
  ASSERT_EQ(second.Paragraphs().Count(), first.Paragraphs().Count());
  ASSERT_EQ(second.Runs().Count(), first.Runs().Count());
  for (int32_t r = 0; r < first.Runs().Count(); ++r) {
    EXPECT_EQ(second.Run(r)->GetPlainText(second.TextBuffer()),
              first.Run(r)->GetPlainText(first.TextBuffer()));
    EXPECT_EQ(second.Run(r)->MergedCharacterFormatting().font_bold,
              first.Run(r)->MergedCharacterFormatting().font_bold);
  }
  EXPECT_EQ(again->DefaultCharacterProperties().Info().Info().double_font_size,
            model->DefaultCharacterProperties().Info().Info().double_font_size);
}

// A list of one numbered level (override 1) and a second override of the same list.
constexpr std::string_view kListDocument =
    "{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\*\\listtable{\\list{\\listlevel\\levelnfc0"
    "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4{\\leveltext"
    "\\'02\\'01);}{\\levelnumbers\\'01;}}\\listid7}}{\\*\\listoverridetable{\\listoverride"
    "\\listid7\\ls1}{\\listoverride\\listid7\\ls2}}\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 "
    "b\\par\\pard\\ls2 c\\par}";

TEST_F(RtfWriter, ListTablesAndTheParagraphsLists) {
  const std::string out = Written(kListDocument);
  // The shared abstract list once, with its levels; each list once as an override.
  EXPECT_EQ(out.find("{\\list\\listtemplateid-1"), out.rfind("{\\list\\listtemplateid-1")) << out;
  EXPECT_NE(out.find("{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow0"
                     "\\levelstartat1{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("{\\leveltext \\'02\\'01);}{\\levelnumbers\\'01;}"), std::string::npos);
  EXPECT_NE(out.find("{\\listname ;}\\listid7}"), std::string::npos) << out;
  EXPECT_NE(out.find("{\\listoverride\\listid7\\listoverridecount0\\ls1}"), std::string::npos);
  EXPECT_NE(out.find("{\\listoverride\\listid7\\listoverridecount0\\ls2}"), std::string::npos);
  // Paragraphs name their list and level, and keep the number text for older readers.
  EXPECT_NE(out.find("{\\listtext\\pard"), std::string::npos);
  EXPECT_NE(out.find("\\pard\\plain\\ilvl1\\ls1"), std::string::npos) << out;
  EXPECT_NE(out.find("\\pard\\plain\\ilvl0\\ls2"), std::string::npos) << out;
  // The plain-text list form writes no tables.
  auto options = std::make_shared<RtfDocumentExporterOptions>();
  options->SetListExportFormat(RtfNumberingListExportFormat::PlainTextFormat);
  const std::string plain = Write(*Read(kListDocument), options);
  EXPECT_EQ(plain.find("{\\list\\"), std::string::npos);
  EXPECT_NE(plain.find("\\ilvl1\\ls1"), std::string::npos);
}

TEST_F(RtfWriter, ListLevelTextsAndCodes) {
  struct Case {
    const char16_t* display_format;
    const char* text;
    const char* numbers;
  };
  const Case cases[] = {
      {u"%0:s.", "{\\leveltext \\'02\\'00.;}", "{\\levelnumbers\\'01;}"},
      {u"%0:s.%1:s.", "{\\leveltext \\'04\\'00.\\'01.;}", "{\\levelnumbers\\'01\\'03;}"},
      {u"%%%0:s", "{\\leveltext \\'02\\'25\\'00;}", "{\\levelnumbers\\'02;}"},
      // A lone "%" is the character itself.
      {u"%x", "{\\leveltext \\'02\\'25x;}", "{\\levelnumbers;}"},
      {u"{\\%0:s}", "{\\leveltext \\'04\\'7b\\'5c\\'00\\'7d;}", "{\\levelnumbers\\'03;}"},
      {u"\u00B7", "{\\leveltext \\'01\\u183\\'b7;}", "{\\levelnumbers;}"},
  };
  for (const Case& c : cases) {
    auto model = Read(kListDocument);
    model->Numbering()
        .AbstractNumberingLists()[0]
        ->Level(0)
        .ListLevelProperties()
        .SetDisplayFormatString(c.display_format);
    const std::string out = Write(*model);
    EXPECT_NE(out.find(std::string(c.text) + c.numbers), std::string::npos)
        << Utf16ToUtf8(c.display_format) << "\n"
        << out;
  }
  // A level text longer than RTF's length byte is cut.
  auto model = Read(kListDocument);
  model->Numbering()
      .AbstractNumberingLists()[0]
      ->Level(0)
      .ListLevelProperties()
      .SetDisplayFormatString(std::u16string(300, u'a'));
  EXPECT_NE(Write(*model).find("{\\leveltext \\'ff" + std::string(255, 'a') + ";}"),
            std::string::npos);

  const std::pair<NumberingFormat, const char*> formats[] = {
      {NumberingFormat::Chicago, "\\levelnfc0\\levelnfcn0"},
      {NumberingFormat::Bullet, "\\levelnfc23\\levelnfcn23"},
      {NumberingFormat::None, "\\levelnfc8\\levelnfcn8"},
  };
  for (const auto& [format, keywords] : formats) {
    auto model = Read(kListDocument);
    model->Numbering().AbstractNumberingLists()[0]->Level(0).ListLevelProperties().SetFormat(
        format);
    EXPECT_NE(Write(*model).find(std::string("{\\listlevel") + keywords), std::string::npos)
        << keywords;
  }
}

// Written lists read back as they were: numbers, restarts and override levels.
TEST_F(RtfWriter, ListsComeBackThroughRtf) {
  auto model = Read(kListDocument);
  qw::NumberingList& second = *model->Numbering().NumberingLists()[1];
  second.OwnLevels()[1].SetOverrideStart(true);
  second.OwnLevels()[1].SetNewStart(4);
  const std::string out = Write(*model);
  EXPECT_NE(out.find("{\\lfolevel}{\\lfolevel\\listoverridestartat\\levelstartat4}"),
            std::string::npos)
      << out;
  auto again = Read(out);
  ASSERT_EQ(again->Numbering().NumberingLists().Count(), 2);
  const AbstractListLevel& level = again->Numbering().NumberingLists()[1]->Levels()[1];
  EXPECT_TRUE(level.OverrideStart());
  EXPECT_EQ(level.NewStart(), 4);
  const PieceTable& first_main = *model->MainPieceTable();
  const PieceTable& main = *again->MainPieceTable();
  for (int32_t p = 0; p < 3; ++p) {
    EXPECT_EQ(main.Paragraphs()[p]->GetNumberingListText(),
              first_main.Paragraphs()[p]->GetNumberingListText())
        << p;
    EXPECT_EQ(main.Paragraphs()[p]->GetListLevelIndex(),
              first_main.Paragraphs()[p]->GetListLevelIndex());
  }
  EXPECT_EQ(main.Paragraphs()[1]->GetNumberingListText(), u"a)");
  // The tables are written again as they were read.
  const auto tables = [](const std::string& text) {
    const size_t start = text.find("{\\*\\listtable");
    return text.substr(start, text.find("{\\*\\listoverridetable") - start);
  };
  EXPECT_EQ(tables(Write(*again)), tables(out));
  // And the body: the second reading's sections keep the first one's defaults, so no section
  // keywords appear.
  const auto body = [](const std::string& text) { return text.substr(text.find("\\nouicompat")); };
  EXPECT_EQ(body(Write(*again)), body(out));
}

// A table style's table, row and cell words, and its conditional formats in groups of their own.
TEST_F(RtfWriter, TableStylesWithTheirConditions) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{Normal;}"
      "{\\*\\ts11\\tsrowd\\trbrdrt\\brdrs\\brdrw10\\tscellpaddl100\\tscellpaddfl3\\tsvertalc"
      "\\tscellcbpat1\\trhdr Grid;}{\\*\\ts11\\tsrowd\\b\\tscfirstrow Grid;}}"
      "\\trowd\\ts11\\cellx1000\\pard\\intbl a\\cell\\row\\pard\\par}";
  const std::string out = Written(rtf);
  const size_t style = out.find("{\\*\\ts");
  ASSERT_NE(style, std::string::npos) << out;
  const size_t grid = out.find(" Grid;}", style);
  ASSERT_NE(grid, std::string::npos) << out;
  const std::string main_group =
      out.substr(out.rfind("{\\*\\ts", grid), grid - out.rfind("{\\*\\ts", grid));
  for (const char* keyword : {"\\trbrdrt\\brdrs", "\\tscellpaddfl3\\tscellpaddl100", "\\tsvertalc",
                              "\\tscellcbpat", "\\trhdr"})
    EXPECT_NE(main_group.find(keyword), std::string::npos) << keyword << "\n" << main_group;
  const size_t condition = out.find("\\tscfirstrow Grid;}", grid);
  ASSERT_NE(condition, std::string::npos) << out;
  const std::string condition_group =
      out.substr(out.rfind("{\\*\\ts", condition), condition - out.rfind("{\\*\\ts", condition));
  EXPECT_NE(condition_group.find("\\b"), std::string::npos) << condition_group;
  // Written again as read.
  const auto grid_group = [](const std::string& text) {
    const size_t end = text.find(" Grid;}");
    const size_t start = text.rfind("{\\*\\ts", end);
    return text.substr(start, end - start);
  };
  EXPECT_EQ(grid_group(Written(out)), grid_group(out));
}

// A table style's cell formatting is made when something first reads it (the layout, a drag's
// preview): made so, it sets nothing, and the style is written as before; the borders a style
// does set are written and come back.
TEST_F(RtfWriter, ATableStyleWritesOnlyTheCellBordersItSets) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Calibri;}}{\\stylesheet{Normal;}"
      "{\\*\\ts11\\tsrowd\\trbrdrt\\brdrs\\brdrw10 Plain;}"
      "{\\*\\ts12\\tsrowd\\tsbrdrb\\brdrs\\brdrw10 Ruled;}}"
      "\\trowd\\ts11\\cellx1000\\pard\\intbl a\\cell\\row\\pard\\par}";
  std::unique_ptr<DocumentModel> model = Read(rtf);
  const std::string before = Write(*model);
  TableStyleCollection& styles = TableStylesOf(*model);
  for (int32_t i = 0; i < styles.Count(); ++i) styles.GetItem(i)->TableCellProperties();
  const std::string after = Write(*model);
  EXPECT_EQ(after, before);
  const auto group = [](const std::string& text, std::string_view name) {
    const size_t end = text.find(std::string(" ") + std::string(name) + ";}");
    const size_t start = text.rfind("{\\*\\ts", end);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
  };
  EXPECT_EQ(group(after, "Plain").find("\\tsbrdr"), std::string::npos) << group(after, "Plain");
  EXPECT_EQ(group(after, "Table Simple 1").find("\\tsbrdr"), std::string::npos) << after;
  const std::string ruled = group(after, "Ruled");
  EXPECT_NE(ruled.find("\\tsbrdrb\\brdrs"), std::string::npos) << ruled;
  EXPECT_EQ(ruled.find("\\tsbrdrt"), std::string::npos) << ruled;
  EXPECT_EQ(group(Written(after), "Ruled"), ruled);
}

// Floating tables, cell colours and shading, text-box margins, metafile copies, style lists.
TEST_F(RtfWriter, TableAndObjectDetails) {
  struct Case {
    const char* rtf;
    const char* expected;
  };
  const std::string png = [] {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))) {
      text += kDigits[b >> 4];
      text += kDigits[b & 15];
    }
    return text;
  }();
  const std::string head = "{\\rtf1{\\fonttbl{\\f0 Calibri;}}";
  const std::string floating_table =
      head +
      "\\trowd\\tphpg\\tposx0\\tpvpara\\tposy-200\\tposxc\\tdfrmtxtLeft180\\cellx1000"
      "\\pard\\intbl a\\cell\\row}";
  const std::string shaded_cell =
      head +
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\trowd\\clcbpat1"
      "\\clcfpat2\\clshdng5000\\cellx1000\\pard\\intbl a\\cell\\row}";
  const std::string text_box =
      head +
      "a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000"
      "{\\sp{\\sn dxTextLeft}{\\sv 91440}}{\\sp{\\sn WrapText}{\\sv 2}}"
      "{\\shptxt \\pard Inside\\par}}}b}";
  // Sizes relative to the page or margin and offsets in percent are carried.
  const std::string relative_box =
      head +
      "a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000"
      "{\\sp{\\sn sizerelh}{\\sv 1}}{\\sp{\\sn pctHoriz}{\\sv 500}}"
      "{\\sp{\\sn sizerelv}{\\sv 0}}{\\sp{\\sn pctVert}{\\sv 250}}"
      "{\\sp{\\sn pctHorizPos}{\\sv 100}}{\\shptxt \\pard Inside\\par}}}b}";
  const std::string style_list =
      head +
      "{\\stylesheet{Normal;}{\\s1\\ls1\\ilvl2 Listed;}}{\\*\\listtable{\\list{\\listlevel}"
      "\\listid3}}{\\*\\listoverridetable{\\listoverride\\listid3\\ls1}}\\pard\\s1 x\\par}";
  const std::pair<std::string, const char*> cases[] = {
      {floating_table, "\\tphpg\\tposx1\\tposxc\\tpvpara\\tposnegy-200\\tdfrmtxtLeft180"},
      {shaded_cell, "\\clcfpat"},
      {shaded_cell, "\\clshdng5000"},
      {text_box, "{\\sp{\\sn dxTextLeft}{\\sv 91440}}"},
      {text_box, "{\\sp{\\sn WrapText}{\\sv 2}}"},
      {style_list, "\\ls1\\ilvl2 Listed;}"},
      {relative_box,
       "{\\sp{\\sn sizerelh}{\\sv 1}}{\\sp{\\sn pctHoriz}{\\sv 500}}"
       "{\\sp{\\sn sizerelv}{\\sv 0}}{\\sp{\\sn pctVert}{\\sv 250}}"
       "{\\sp{\\sn pctHorizPos}{\\sv 100}}"},
  };
  for (const auto& [rtf, expected] : cases) {
    const std::string out = Written(rtf);
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  }
  // A raster picture gets a WMF copy only when asked.
  const std::string picture = head + "{\\*\\shppict{\\pict\\pngblip " + png + "}}\\par}";
  EXPECT_EQ(Written(picture).find("\\nonshppict"), std::string::npos);
  auto options = std::make_shared<RtfDocumentExporterOptions>();
  options->Compatibility().SetDuplicateObjectAsMetafile(true);
  const std::string copied = Write(*Read(picture), options);
  EXPECT_NE(copied.find("}{\\nonshppict{\\pict\\wmetafile8"), std::string::npos) << copied;
  // And the copy does not come back as a second picture.
  auto again = Read(copied);
  int32_t pictures = 0;
  const PieceTable& main = *again->MainPieceTable();
  for (int32_t r = 0; r < main.Runs().Count(); ++r)
    pictures += dynamic_cast<const InlinePictureRun*>(main.Run(r)) != nullptr ? 1 : 0;
  EXPECT_EQ(pictures, 1);
}

// Words the writer gives for small documents read from RTF: what it must write, and what it must
// leave out.
TEST_F(RtfWriter, HeaderBodyAndKeywordCasesWithComplexScriptValues) {
  struct Case {
    const char* name;
    std::string rtf;
    const char* present;
    const char* absent;
    // What RTF cannot say, set on the model after reading.
    std::function<void(DocumentModel&)> change;
  };
  const auto first_run = [](DocumentModel& model) -> TextRunBase& {
    return *model.MainPieceTable()->Run(0);
  };
  const auto bottom_border = [](int32_t twips) {
    return [twips](DocumentModel& model) {
      BorderInfo border;
      border.style = BorderLineStyle::Single;
      border.width = model.UnitConverter().TwipsToModelUnits(twips);
      model.MainPieceTable()->Paragraphs()[0]->ParagraphProperties().SetBottomBorder(border);
    };
  };
  const std::string head = "{\\rtf1{\\fonttbl{\\f0 Calibri;}";
  const Case cases[] = {
      {"';' in a font name", head + "{\\f1 A\\'3bB;}}{\\f1 x}\\par}", " A\\'3bB;}", nullptr},
      // A Cyrillic font name: code page 1251 carries it.
      {"charset 204", head + "{\\f1\\fcharset204 \\'d8\\'f0\\'e8\\'f4\\'f2;}}{\\f1 x}\\par}",
       "\\fcharset204 \\'d8\\'f0\\'e8\\'f4\\'f2;}", nullptr},
      {"one entry for arial and Arial", head + "{\\f1 arial;}{\\f2 Arial;}}{\\f1 a}{\\f2 b}\\par}",
       "{\\f2 arial;}}", "Arial;"},
      {"docvar once", head + "}{\\*\\docvar {X}{5}}x\\par}", "{\\*\\docvar{X}{5}}", nullptr},
      {"section break", head + "}a\\sect b\\par}", "\\sect", nullptr},
      {"bold italic in the default size", head + "}{\\b\\i x}\\par}",
       "{\\b\\i\\rtlch\\ab\\ai\\ltrch\\cf0 x}", nullptr},
      {"triple spacing", head + "}\\pard\\sl720\\slmult1 x\\par}", "\\sl720\\slmult1", nullptr},
      {"outline level of body text", head + "}\\pard\\outlinelevel9 x\\par}", nullptr,
       "\\outlinelevel"},
      {"half space", head + "}\\trowd\\trgaph108\\cellx1000\\pard\\intbl a\\cell\\row}",
       "\\trgaph108", nullptr},
      {"header rows band from -1",
       head + "}\\trowd\\tbllkhdrrows\\cellx1000\\pard\\intbl a\\cell\\row"
              "\\trowd\\tbllkhdrrows\\cellx1000\\pard\\intbl b\\cell\\row}",
       "\\irow0\\irowband-1", nullptr},
      {"header rows band then 0",
       head + "}\\trowd\\tbllkhdrrows\\cellx1000\\pard\\intbl a\\cell\\row"
              "\\trowd\\tbllkhdrrows\\cellx1000\\pard\\intbl b\\cell\\row}",
       "\\irow1\\irowband0", nullptr},
      {"escaped brace in a style name",
       head + "}{\\stylesheet{Normal;}{\\*\\cs1 Str\\{ong;}}{\\cs1 x}\\par}", "Str\\{ong;}",
       nullptr},
      {"wrap in front",
       head + "}a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000"
              "\\shpbottom1000\\shpwr3\\shpfblwtxt0{\\shptxt \\pard t\\par}}}b}",
       "\\shpwr3\\shpfblwtxt0", nullptr},
      {"default wrap distance",
       head + "}a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000"
              "\\shpbottom1000{\\sp{\\sn dxWrapDistLeft}{\\sv 114305}}"
              "{\\shptxt \\pard t\\par}}}b}",
       nullptr, "dxWrapDistLeft"},
      {"turned a quarter",
       head + "}a{\\shp{\\*\\shpinst\\shpleft1000\\shptop1000\\shpright3000"
              "\\shpbottom2000{\\sp{\\sn rotation}{\\sv 5898240}}"
              "{\\shptxt \\pard t\\par}}}b}",
       "\\shpleft1000\\shptop1000\\shpright3000\\shpbottom2000", nullptr},
      {"half-transparent red blended with white", head + "}x\\par}", "\\red255\\green127\\blue127;",
       nullptr,
       [&](DocumentModel& model) {
         first_run(model).CharacterProperties().SetForeColor(0x80FF0000);
       }},
      {"variables updated always", head + "}{\\*\\docvar {X}{5}}x\\par}",
       "{\\*\\docvar{X}{5}}{\\*\\docvar{__dx_updateDocVarBeforePrint}{always}}", nullptr,
       [](DocumentModel& model) {
         model.DocumentSettings().SetUpdateDocVariablesBeforePrint(
             UpdateDocVariablesBeforePrint::Always);
       }},
      {"variables never updated", head + "}x\\par}",
       "{\\*\\docvar{__dx_updateDocVarBeforePrint}{never}}", nullptr,
       [](DocumentModel& model) {
         model.DocumentSettings().SetUpdateDocVariablesBeforePrint(
             UpdateDocVariablesBeforePrint::Never);
       }},
      // The group number 65535 with permission 1, each with its bytes swapped.
      {"permission for everyone",
       head + "}{\\*\\protstart ffff010000000000}a{\\*\\protend ffff010000000000}\\par}",
       "{\\*\\protstart ffff010000000000}{\\cf0 a}{\\*\\protend ffff010000000000}",
       "\\protusertbl"},
      {"footnotes", head + "}{\\footnote x}y\\par}", "\\fet2", nullptr},
      {"endnotes only", head + "}{\\footnote\\ftnalt x}y\\par}", "\\fet1", nullptr},
      {"no notes", head + "}y\\par}", nullptr, "\\fet"},
      {"Hebrew page numbers as decimal", head + "}x\\par}", "\\pgndec", nullptr,
       [](DocumentModel& model) {
         model.Sections().GetItem(0)->PageNumbering().SetNumberingFormat(NumberingFormat::Hebrew1);
       }},
      {"thick border of 300 twips", head + "}x\\par}", "\\brdrb\\brdrs\\brdrw150\\brdrth", nullptr,
       bottom_border(300)},
      {"thick border of 600 twips", head + "}x\\par}", "\\brdrb\\brdrs\\brdrw255\\brdrth", nullptr,
       bottom_border(600)},
      {"thin border of 255 twips", head + "}x\\par}", "\\brdrb\\brdrs\\brdrw255", "\\brdrth",
       bottom_border(255)},
      {"dashes with small gaps as a plain underline", head + "}x\\par}", "{\\ul\\cf0 x}", nullptr,
       [&](DocumentModel& model) {
         first_run(model).CharacterProperties().SetFontUnderlineType(UnderlineType::DashSmallGap);
       }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DocumentModel> model = Read(c.rtf);
    if (c.change) c.change(*model);
    const std::string out = Write(*model);
    if (c.present) {
      EXPECT_NE(out.find(c.present), std::string::npos) << c.name << "\n" << out;
    }
    if (c.absent) {
      EXPECT_EQ(out.find(c.absent), std::string::npos) << c.name << "\n" << out;
    }
  }
}

// A reader takes RTF's own margins where a section says none (1800 twips left and right, 1440
// top and bottom, 720 for the header, the footer and between columns), and ours are others: a
// section says its margins and its column spacing even when they are our defaults, and reads
// back with them. A new document came out on one-inch margins in other programs.
TEST_F(RtfWriter, SectionsSayTheirMarginsAndColumnSpacingEvenWhenTheyAreOurDefaults) {
  std::unique_ptr<DocumentModel> model = Read("{\\rtf1 a\\par}");
  Section& section = *model->Sections().GetItem(0);
  section.Columns().SetColumnCount(2);
  const MarginsInfo margins = section.Margins().Info();
  const int32_t space = section.Columns().Space();
  const auto twips = [&](int32_t value) {
    return std::to_string(model->UnitConverter().ModelUnitsToTwips(value));
  };
  const std::string out = Write(*model);
  EXPECT_NE(out.find("\\sectd\\marglsxn" + twips(margins.left) + "\\margrsxn" +
                     twips(margins.right) + "\\margtsxn" + twips(margins.top) + "\\margbsxn" +
                     twips(margins.bottom) + "\\headery" + twips(margins.header_offset) +
                     "\\footery" + twips(margins.footer_offset)),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("\\guttersxn"), std::string::npos) << out;
  EXPECT_NE(out.find("\\cols2\\colsx" + twips(space)), std::string::npos) << out;

  std::unique_ptr<DocumentModel> back = Read(out);
  const Section& read = *back->Sections().GetItem(0);
  EXPECT_EQ(read.Margins().Info(), margins);
  EXPECT_EQ(read.Columns().ColumnCount(), 2);
  EXPECT_EQ(read.Columns().Space(), space);
}

// A note's group ends its last paragraph, with no \par before it: other readers took one there
// for one more, empty paragraph, and showed a blank line under every note. An empty last
// paragraph keeps its \par, which readers drop when left empty. Notes come back with their
// paragraphs, their alignment and their text.
TEST_F(RtfWriter, NotesEndTheirLastParagraphWithTheirGroupAndComeBack) {
  // Each paragraph of the first footnote: its alignment and text, with the paragraph mark's.
  const auto note_paragraphs = [](DocumentModel& model) {
    std::vector<std::pair<ParagraphAlignment, std::u16string>> result;
    const PieceTable& note = DocumentModel::PieceTableOf(*model.Stories().FootNotes().GetItem(0));
    for (int32_t i = 0; i < note.Paragraphs().Count(); ++i) {
      const Paragraph& paragraph = *note.Paragraphs()[i];
      std::u16string text;
      for (int32_t run = paragraph.FirstRunIndex(); run <= paragraph.LastRunIndex(); ++run)
        text += note.GetRunPlainText(run);
      result.emplace_back(paragraph.ParagraphProperties().Alignment(), text);
    }
    return result;
  };
  const struct {
    const char* note;
    bool last_par;
  } cases[] = {
      {"{\\super\\chftn} one", false},
      {"{\\super\\chftn} one\\par\\pard\\qr two", false},
      {"{\\super\\chftn} one\\par\\pard\\qc\\par", true},
  };
  for (const auto& [note, last_par] : cases) {
    const std::string rtf =
        std::string("{\\rtf1 a{\\super\\chftn{\\footnote\\pard ") + note + "}} b\\par}";
    std::unique_ptr<DocumentModel> model = Read(rtf);
    const std::string out = Write(*model);
    const size_t start = out.find("{\\footnote");
    ASSERT_NE(start, std::string::npos) << note;
    const size_t end = out.find("}}", start);
    ASSERT_NE(end, std::string::npos) << note;
    EXPECT_EQ(out.substr(start, end - start).ends_with("\\par"), last_par) << note << "\n" << out;
    std::unique_ptr<DocumentModel> back = Read(out);
    EXPECT_EQ(note_paragraphs(*back), note_paragraphs(*model)) << note << "\n" << out;
  }
}

TEST(RtfFontCharsets, FromTheScriptOfTheText) {
  const std::pair<std::u16string_view, int32_t> cases[] = {
      {u"plain", 0},
      {u"caf\u00E9", 0},
      {u"\u041F\u0440\u0438", 204},
      {u"abc \u03B1\u03B2", 161},
      {u"\u05E9\u05DC\u05D5\u05DD", 177},
      {u"\u0633\u0644\u0627\u0645", 178},
      {u"\u0E44\u0E17\u0E22", 222},
      {u"P\u0159\u00EDli\u0161", 238},
      {u"\u0130stanbul \u015F", 162},
      {u"\u0101\u0123\u012B", 186},
      {u"Vi\u1EC7t", 163},
      {u"\u3072\u3089\u304C\u306A\u6F22", 128},
      {u"\uD55C\uAE00", 129},
      {u"\u4E2D\u6587", 134},
      {u"\u7E41\u9AD4\u5B57", 136},
      {u"\uF0B7", 0},
  };
  for (const auto& [text, charset] : cases)
    EXPECT_EQ(WindowsCharsetOfText(text), charset) << Utf16ToUtf8(text);
}

// A font's character set comes from its text: read from the file, it is written again, and text
// of another script in a font gets that script's set.
TEST_F(RtfWriter, FontCharsetsComeBack) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Calibri;}{\\f1\\fcharset204 Times New Roman;}{\\f2 Arial;}"
      "{\\f3 Verdana;}}{\\f1 \\'cf\\'f0\\'e8}{\\f2 a\\u945?}{\\f3 x}\\par}";
  const std::string out = Written(rtf);
  EXPECT_NE(out.find("{\\f1\\fcharset204 Times New Roman;}"), std::string::npos) << out;
  EXPECT_NE(out.find("{\\f2\\fcharset161 Arial;}"), std::string::npos) << out;
  EXPECT_NE(out.find("{\\f3 Verdana;}"), std::string::npos) << out;
  auto again = Read(out);
  const PieceTable& main = *again->MainPieceTable();
  std::u16string text;
  for (int32_t r = 0; r < main.Runs().Count(); ++r)
    text += main.Run(r)->GetPlainText(main.TextBuffer());
  EXPECT_EQ(text.substr(0, 6), u"\u041F\u0440\u0438a\u03B1x");
  // And the second writing has the same font table.
  const auto font_table = [](const std::string& rtf) {
    return rtf.substr(0, rtf.find("{\\colortbl"));
  };
  EXPECT_EQ(font_table(Write(*again)), font_table(out));
}

// Plain letters typed in a symbol font keep their codes, and the private-range codes of the
// font's glyphs keep theirs: read back, the text is the same.
TEST_F(RtfWriter, SymbolFontTextComesBackWithItsCodes) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Calibri;}{\\f1\\fcharset2 Symbol;}}"
      "{\\f1 \\u119?\\u97?\\u32?\\u-3878?\\'61}\\par}";
  const auto text_of = [](DocumentModel& model) {
    const PieceTable& main = *model.MainPieceTable();
    std::u16string text;
    for (int32_t r = 0; r < main.Runs().Count(); ++r)
      text += main.Run(r)->GetPlainText(main.TextBuffer());
    return text.substr(0, 5);
  };
  auto model = Read(rtf);
  ASSERT_EQ(text_of(*model), u"wa \uF0DA\uF061");
  const std::string out = Write(*model);
  EXPECT_NE(out.find("\\u119\\'77"), std::string::npos) << out;
  EXPECT_EQ(text_of(*Read(out)), u"wa \uF0DA\uF061") << out;
}

// Picture sizes and scales: a 200 × 100 PNG at half size, and one wider than the 16-bit goal,
// which goes at half its size and twice its scale.
TEST_F(RtfWriter, PictureSizesAndScales) {
  const auto hex = [](const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : bytes) {
      text += kDigits[b >> 4];
      text += kDigits[b & 15];
    }
    return text;
  };
  const std::string head = "{\\rtf1{\\fonttbl{\\f0 Calibri;}}";
  const std::string half = head + "{\\*\\shppict{\\pict\\pngblip\\picscalex50\\picscaley50 " +
                           hex(EncodePng(Bitmap::Create(200, 100, PixelFormat::Rgb24))) +
                           "}}\\par}";
  EXPECT_NE(Written(half).find("\\picwgoal3000\\pichgoal1500\\picscalex50\\picscaley50"),
            std::string::npos)
      << Written(half).substr(0, 2000);
  // 2,700 pixels are 40,500 twips.
  const std::string wide = head + "{\\*\\shppict{\\pict\\pngblip " +
                           hex(EncodePng(Bitmap::Create(2700, 2, PixelFormat::Rgb24))) + "}}\\par}";
  EXPECT_NE(Written(wide).find("\\picwgoal20250\\pichgoal15\\picscalex200\\picscaley200"),
            std::string::npos);
}

// A metafile goes bare, without the shape-picture group; a GIF goes as PNG.
TEST_F(RtfWriter, PicturesByFormat) {
  const std::string wmf_hex =
      "010009000003"
      "0c0000000000"
      "030000000000"
      "030000000000";
  const std::string wmf = Written(
      "{\\rtf1{\\fonttbl{\\f0 Calibri;}}a{\\pict\\wmetafile8\\picw1000"
      "\\pich500 " +
      wmf_hex + "}b\\par}");
  EXPECT_NE(wmf.find("{\\pict\\wmetafile8"), std::string::npos) << wmf;
  EXPECT_EQ(wmf.find("\\shppict"), std::string::npos) << wmf;

  // A 1 × 1 GIF.
  const std::vector<uint8_t> gif = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
      0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  auto model = Read("{\\rtf1{\\fonttbl{\\f0 Calibri;}}ab\\par}");
  const auto image = OfficeImage::CreateImage(gif);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->RawFormat(), OfficeImageFormat::Gif);
  InsertInlinePicture(*model->MainPieceTable(), 1, image);
  const std::string out = Write(*model);
  const size_t picture = out.find("{\\*\\shppict{\\pict");
  ASSERT_NE(picture, std::string::npos) << out;
  EXPECT_NE(out.find("\\pngblip", picture), std::string::npos) << out;
  // And it reads back as a picture of the same size.
  auto again = Read(out);
  const PieceTable& main = *again->MainPieceTable();
  const InlinePictureRun* run = nullptr;
  for (int32_t r = 0; r < main.Runs().Count() && !run; ++r)
    run = dynamic_cast<const InlinePictureRun*>(main.Run(r));
  ASSERT_TRUE(run);
  EXPECT_EQ(run->Image().Image().SizeInPixels(), (Size{1, 1}));
}

TEST(RtfArtBorders, NumbersAndStylesAgree) {
  EXPECT_EQ(ArtBorderNumberFromStyle(BorderLineStyle::MapleLeaf), 91);
  EXPECT_EQ(ArtBorderStyleFromNumber(91), BorderLineStyle::MapleLeaf);
  EXPECT_EQ(ArtBorderNumberFromStyle(BorderLineStyle::Apples), 1);
  EXPECT_EQ(ArtBorderStyleFromNumber(0), BorderLineStyle::None);
  EXPECT_EQ(ArtBorderStyleFromNumber(165), BorderLineStyle::None);
  for (int32_t n = 1; n <= 164; ++n)
    EXPECT_EQ(ArtBorderNumberFromStyle(ArtBorderStyleFromNumber(n)), n) << n;
}

// A bookmark ending the last words of a text box (where Word leaves its _GoBack mark) lies at
// the end of a run: the save splits nothing there and writes the bookmark in the box.
TEST_F(RtfWriter, TextBoxWithABookmarkAtItsEndIsWritten) {
  const std::string out = Written(
      "{\\rtf1{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard BOX"
      "{\\*\\bkmkstart bm}{\\*\\bkmkend bm}\\par}}}\\par}");
  const size_t box = out.find("BOX");
  ASSERT_NE(box, std::string::npos) << out;
  EXPECT_NE(out.find("{\\*\\bkmkstart bm}", box), std::string::npos) << out;
  EXPECT_NE(out.find("{\\*\\bkmkend bm}", box), std::string::npos) << out;
}

}  // namespace
}  // namespace qw::rtf
