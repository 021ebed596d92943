// The DOCX writer: package layout, the markup of text and properties, and round trips through
// our reader.
#include "formats/docx/export/exporter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/culture.h"
#include "base/exception.h"
#include "base/secret_text.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/crypto/ole_crypto_container.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "formats/docx/import/docx_test_package.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/core/unit_converters.h"
#include "model/core/web_settings.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/document/text_manipulator_helper.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/field_calculator_service.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/range_permission_properties.h"
#include "model/formatting/section_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_general_settings.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/images/office_image.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_default_lists.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/images/picture.h"
#include "platform/zip/zip_reader.h"
#include "support/run_tool.h"

namespace qw::docx {
namespace {

namespace fs = std::filesystem;

// Fixture for the writer's tests. Each test gets a fresh model, fills it through Load or the
// model's own setters, and saves it to a package in memory. The static helpers then read entries
// back out of that package, so that expectations are written against the markup itself.
class DocxExport : public ::testing::Test {
 protected:
  // The formats are registered for the tests that load or save through LoadDocument and
  // SaveDocument; Save below calls the writer directly. The fixed clock makes anything taken from
  // the current time the same in every run.
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
    RegisterOpenXmlExportFormat();
    SetCurrentClock(std::make_shared<FixedClock>(std::chrono::system_clock::time_point{}));
  }
  // Formats and clock are set outside the fixture object, so they have to be taken back here or
  // they would reach the tests that follow.
  void TearDown() override {
    SetCurrentClock(nullptr);
    UnregisterOpenXmlExportFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }

  // Replaces the whole document with plain text. A carriage return in the text ends a paragraph,
  // so "a\rb\rc" gives three.
  void Load(std::u16string_view text) {
    SetDocumentPlainText(*model_, text, DocumentModelChangeType::LoadNewDocument);
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  // Runs the writer on the current model with default options unless a test passes its own. The
  // model is not reset, so a test may change it and save again to compare two packages.
  std::vector<uint8_t> Save(std::shared_ptr<OpenXmlDocumentExporterOptions> options = nullptr) {
    if (!options) options = std::make_shared<OpenXmlDocumentExporterOptions>();
    Exporter exporter(*model_, options);
    MemoryStream stream;
    exporter.Export(stream);
    return stream.TakeData();
  }
  // Names come in the order of the package's entries, which several tests compare as a whole, not
  // only as a set.
  static std::vector<std::string> EntryNames(const std::vector<uint8_t>& package) {
    ZipReader zip(package);
    std::vector<std::string> names;
    for (const ZipEntryInfo& entry : zip.Entries()) names.push_back(entry.name);
    return names;
  }
  // An entry that does not exist gives an empty string, the same as an empty entry. A search in it
  // finds nothing, so tests for absent markup should first be sure that the part is there.
  static std::string Part(const std::vector<uint8_t>& package, std::string_view name) {
    ZipReader zip(package);
    const std::optional<int32_t> index = zip.FindEntry(name);
    if (!index) return {};
    const std::vector<uint8_t> bytes = zip.ReadEntry(*index);
    return std::string(bytes.begin(), bytes.end());
  }
  // The body's markup without the section properties at its end.
  static std::string Body(const std::vector<uint8_t>& package) {
    // The search for the section properties runs from the end, because a document of several
    // sections has such elements inside paragraphs too; only the last one belongs to the body. The
    // 8 is the length of "<w:body>". Both marks must be present for the cut to make sense.
    const std::string document = Part(package, "word/document.xml");
    const size_t start = document.find("<w:body>") + 8;
    const size_t end = document.rfind("<w:sectPr>");
    return document.substr(start, end - start);
  }

  // Tables of cases that need a clean start replace this model in their loop; references taken
  // from the old one end with it.
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(DocxExport, APlainDocumentHasThePartsInTheirOrder) {
  Load(u"Hello");
  const std::vector<uint8_t> package = Save();
  EXPECT_EQ(EntryNames(package),
            (std::vector<std::string>{"word/document.xml", "word/styles.xml", "word/numbering.xml",
                                      "word/settings.xml", "_rels/.rels", "[Content_Types].xml",
                                      "word/_rels/document.xml.rels"}));
  const std::string relations = Part(package, "word/_rels/document.xml.rels");
  // The ids are looked up by name because the document part refers to these parts through them.
  for (const char* id : {"RelStyle1", "RelNum1", "RelSettings1"})
    EXPECT_NE(relations.find(id), std::string::npos) << id;
  EXPECT_EQ(Body(package), "<w:p><w:r><w:t>Hello</w:t></w:r></w:p>");
}

// What decides the package's entries besides the content, as a table: web settings only with a
// margin, and pictures in the word folder when asked.
TEST_F(DocxExport, PackageEntriesFollowTheSettingsAndOptions) {
  // One change to the model or options, the entry it should or should not bring, and the
  // relationship that has to come and go with that entry.
  struct Case {
    const char* name;
    std::function<void(DocumentModel&, OpenXmlDocumentExporterOptions&)> change;
    const char* entry;
    bool present;
    const char* relation;
  };
  // Returns the change as a function that holds its own copies of the margins, since the arguments
  // are gone by the time the loop calls it. All four margins are set, so the zero case does not
  // depend on the defaults.
  const auto margins = [](int32_t left, int32_t top) {
    return [left, top](DocumentModel& model, OpenXmlDocumentExporterOptions&) {
      model.WebSettings().SetLeftMargin(left);
      model.WebSettings().SetTopMargin(top);
      model.WebSettings().SetRightMargin(0);
      model.WebSettings().SetBottomMargin(0);
      // A paragraph with properties of its own, whose "pPr" names the division.
      model.MainPieceTable()->Paragraphs()[0]->ParagraphProperties().SetAlignment(
          ParagraphAlignment::Center);
    };
  };
  // The folder is an option of the writer while the picture belongs to the model, which is why the
  // change receives both.
  const auto picture = [](bool word_folder) {
    return [word_folder](DocumentModel& model, OpenXmlDocumentExporterOptions& options) {
      options.SetAlternateImageFolder(word_folder);
      InsertInlinePicture(
          *model.MainPieceTable(), 0,
          OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))));
    };
  };
  const Case cases[] = {
      {"web settings with zero margins", margins(0, 0), "word/webSettings.xml", false,
       "RelWebSettings1"},
      {"web settings with a margin", margins(0, 1440), "word/webSettings.xml", true,
       "Id=\"RelWebSettings1\""},
      {"pictures in the media folder", picture(false), "media/image1.png", true,
       "Target=\"/media/image1.png\""},
      {"pictures in the word folder", picture(true), "word/media/image1.png", true,
       "Target=\"/word/media/image1.png\""},
  };
  for (const Case& c : cases) {
    // A new model for each case, or the margins and pictures of one case would still be there in
    // the next.
    model_ = DocumentModel::Create();
    Load(u"x");
    auto options = std::make_shared<OpenXmlDocumentExporterOptions>();
    c.change(*model_, *options);
    const std::vector<uint8_t> package = Save(options);
    const std::vector<std::string> names = EntryNames(package);
    EXPECT_EQ(std::find(names.begin(), names.end(), c.entry) != names.end(), c.present) << c.name;
    const std::string relations = Part(package, "word/_rels/document.xml.rels");
    // The entry and its relationship must agree: a part without a relationship is never found by a
    // reader, and a relationship without a part points nowhere. The absent case searches for the
    // bare id, so that no spelling of it slips through.
    EXPECT_EQ(relations.find(c.relation) != std::string::npos, c.present) << c.name << relations;
    // The paragraph names the web settings' division exactly when the part is written.
    if (std::string_view(c.entry) == "word/webSettings.xml") {
      EXPECT_EQ(Body(package).find("<w:divId") != std::string::npos, c.present) << c.name;
    }
  }
}

// Text of one run, as a table: what the run holds and the markup of its paragraph.
TEST_F(DocxExport, RunTextBecomesTextTabsAndBreaks) {
  struct Case {
    std::u16string text;
    std::string body;
  };
  // Space is marked as preserved only where XML readers might drop it: at either end of a text or
  // where two spaces meet. Some literals are split in two because a hexadecimal escape takes every
  // hexadecimal digit after it; "\x0Bb" in one piece would be read as the single character 0xBB.
  const Case cases[] = {
      {u"a\tb", "<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r></w:p>"},
      {u"\x0C", "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"},
      {u"a\x0B"
       u"b\x0E",
       "<w:p><w:r><w:t>a</w:t><w:br w:type=\"textWrapping\"/><w:t>b</w:t>"
       "<w:br w:type=\"column\"/></w:r></w:p>"},
      {u" lead", "<w:p><w:r><w:t xml:space=\"preserve\"> lead</w:t></w:r></w:p>"},
      {u"trail ", "<w:p><w:r><w:t xml:space=\"preserve\">trail </w:t></w:r></w:p>"},
      {u"two  in", "<w:p><w:r><w:t xml:space=\"preserve\">two  in</w:t></w:r></w:p>"},
      {u"one in", "<w:p><w:r><w:t>one in</w:t></w:r></w:p>"},
      {u"a\x01\x02"
       u"b",
       "<w:p><w:r><w:t>ab</w:t></w:r></w:p>"},
      {u"opt\x1Fion", "<w:p><w:r><w:t>opt</w:t><w:softHyphen/><w:t>ion</w:t></w:r></w:p>"},
      {u"<&>", "<w:p><w:r><w:t>&lt;&amp;&gt;</w:t></w:r></w:p>"},
      // An unpaired surrogate and U+FFFF cannot be written: they go, the save goes on.
      {u"x\xD800y\xFFFF", "<w:p><w:r><w:t>xy</w:t></w:r></w:p>"},
  };
  for (const Case& c : cases) {
    Load(u"");
    // The text is inserted into an empty document instead of being loaded, so that the plain text
    // loader has no part in what becomes of the control characters.
    Main().InsertText(0, c.text);
    EXPECT_EQ(Body(Save()), c.body) << Utf16ToUtf8(c.text);
  }
}

// Character properties set on a run, as a table: the setter and the run's "rPr". The font, size,
// weight and slant are written for complex scripts as well: the run has one of each for all text.
TEST_F(DocxExport, RunPropertiesWriteWhatIsSetOnTheRunForEveryScript) {
  struct Case {
    const char* name;
    std::function<void(CharacterProperties&)> set;
    std::string rpr;
  };
  // Setting a property to its off value still has to write it, since it may override a style: bold
  // off becomes an explicit 0, while the case that sets nothing writes no properties at all.
  // Colours lose their alpha byte, 0xFF123456 becoming "123456", and the empty colour 0 is written
  // as "auto". Sizes are held in half points, so 21 stands for 10.5 points. Font names end at 31
  // characters: 32 lose one, 31 stay whole.
  const Case cases[] = {
      {"none", [](CharacterProperties&) {}, ""},
      {"bold off", [](CharacterProperties& p) { p.SetFontBold(false); },
       "<w:rPr><w:b w:val=\"0\"/><w:bCs w:val=\"0\"/></w:rPr>"},
      {"strike none", [](CharacterProperties& p) { p.SetFontStrikeoutType(StrikeoutType::None); },
       "<w:rPr><w:strike w:val=\"0\"/></w:rPr>"},
      {"double strike",
       [](CharacterProperties& p) { p.SetFontStrikeoutType(StrikeoutType::Double); },
       "<w:rPr><w:dstrike w:val=\"1\"/></w:rPr>"},
      {"words",
       [](CharacterProperties& p) {
         // A single underline restricted to words has a value of its own in the markup.
         p.SetFontUnderlineType(UnderlineType::Single);
         p.SetUnderlineWordsOnly(true);
       },
       "<w:rPr><w:u w:val=\"words\"/></w:rPr>"},
      {"double words",
       [](CharacterProperties& p) {
         // There is no such value for a double underline, so the double line wins and the
         // restriction to words is not written.
         p.SetFontUnderlineType(UnderlineType::Double);
         p.SetUnderlineWordsOnly(true);
       },
       "<w:rPr><w:u w:val=\"double\"/></w:rPr>"},
      {"underline colour only", [](CharacterProperties& p) { p.SetUnderlineColor(0xFF123456); },
       "<w:rPr><w:u w:color=\"123456\"/></w:rPr>"},
      {"size 10.5", [](CharacterProperties& p) { p.SetDoubleFontSize(21); },
       "<w:rPr><w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/></w:rPr>"},
      {"colour empty", [](CharacterProperties& p) { p.SetForeColor(0); },
       "<w:rPr><w:color w:val=\"auto\"/></w:rPr>"},
      {"red", [](CharacterProperties& p) { p.SetForeColor(0xFFFF0000); },
       "<w:rPr><w:color w:val=\"FF0000\"/></w:rPr>"},
      {"hidden", [](CharacterProperties& p) { p.SetHidden(true); },
       "<w:rPr><w:vanish w:val=\"1\"/></w:rPr>"},
      {"font 32", [](CharacterProperties& p) { p.SetFontName(std::u16string(32, u'F')); },
       "<w:rPr><w:rFonts w:ascii=\"" + std::string(31, 'F') + "\" w:hAnsi=\"" +
           std::string(31, 'F') + "\" w:cs=\"" + std::string(31, 'F') + "\"/></w:rPr>"},
      {"font 31", [](CharacterProperties& p) { p.SetFontName(std::u16string(31, u'F')); },
       "<w:rPr><w:rFonts w:ascii=\"" + std::string(31, 'F') + "\" w:hAnsi=\"" +
           std::string(31, 'F') + "\" w:cs=\"" + std::string(31, 'F') + "\"/></w:rPr>"},
      {"font with a control", [](CharacterProperties& p) { p.SetFontName(u"A\x01rial"); },
       "<w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/></w:rPr>"},
      {"order",
       [](CharacterProperties& p) {
         // The setters run in nearly the reverse of the written order, which shows that the order
         // of the elements comes from the writer and not from the calls.
         p.SetScript(CharacterFormattingScript::Superscript);
         p.SetDoubleFontSize(24);
         p.SetFontItalic(true);
         p.SetFontBold(true);
       },
       "<w:rPr><w:b w:val=\"1\"/><w:bCs w:val=\"1\"/><w:i w:val=\"1\"/><w:iCs w:val=\"1\"/>"
       "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:vertAlign w:val=\"superscript\"/></w:rPr>"},
  };
  for (const Case& c : cases) {
    Load(u"x");
    // The document is the single letter "x", so run 0 is the text run that the properties belong
    // to; the cast depends on that.
    c.set(static_cast<TextRunBase&>(*Main().Runs().GetItem(0)).CharacterProperties());
    EXPECT_EQ(Body(Save()), "<w:p><w:r>" + c.rpr + "<w:t>x</w:t></w:r></w:p>") << c.name;
  }
}

// Paragraph properties set on a paragraph, as a table: the setter and the paragraph's "pPr".
TEST_F(DocxExport, ParagraphPropertiesWriteWhatIsSetOnTheParagraph) {
  struct Case {
    const char* name;
    std::function<void(ParagraphProperties&)> set;
    std::string ppr;
  };
  // The width of 20 twips is one point, and the markup counts in eighths of a point, hence "w:sz"
  // 8 in the first case.
  BorderInfo bottom;
  bottom.style = BorderLineStyle::Single;
  bottom.width = 20;
  bottom.color = 0xFF0000FF;
  const Case cases[] = {
      {"bottom border", [&](ParagraphProperties& p) { p.SetBottomBorder(bottom); },
       "<w:pPr><w:pBdr><w:bottom w:val=\"single\" w:sz=\"8\" w:space=\"0\" w:shadow=\"0\" "
       "w:frame=\"0\" w:color=\"0000FF\"/></w:pBdr></w:pPr>"},
      {"first line none",
       [](ParagraphProperties& p) {
         // No first line indent is itself a setting, so it is written as 0 beside the left indent
         // and can override a style's.
         p.SetFirstLineIndentType(ParagraphFirstLineIndent::None);
         p.SetLeftIndent(720);
       },
       "<w:pPr><w:ind w:firstLine=\"0\" w:left=\"720\"/></w:pPr>"},
      {"multiple 1.15",
       [](ParagraphProperties& p) {
         // Line spacing by a multiple is written in 240ths of a line: 1.15 * 240 = 276.
         p.SetLineSpacingType(ParagraphLineSpacing::Multiple);
         p.SetLineSpacing(1.15f);
       },
       "<w:pPr><w:spacing w:lineRule=\"auto\" w:line=\"276\"/></w:pPr>"},
      {"double",
       [](ParagraphProperties& p) {
         // For double spacing the type alone decides: 2 * 240 = 480 is written, and the value 7
         // set beside it must not be used.
         p.SetLineSpacingType(ParagraphLineSpacing::Double);
         p.SetLineSpacing(7.0f);
       },
       "<w:pPr><w:spacing w:lineRule=\"auto\" w:line=\"480\"/></w:pPr>"},
      {"outline 1", [](ParagraphProperties& p) { p.SetOutlineLevel(1); },
       "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr>"},
      // Body text set on purpose overrides a heading style's level.
      {"outline 0", [](ParagraphProperties& p) { p.SetOutlineLevel(0); },
       "<w:pPr><w:outlineLvl w:val=\"9\"/></w:pPr>"},
      {"page break before", [](ParagraphProperties& p) { p.SetPageBreakBefore(true); },
       "<w:pPr><w:pageBreakBefore w:val=\"1\"/></w:pPr>"},
      {"no page break before", [](ParagraphProperties& p) { p.SetPageBreakBefore(false); },
       "<w:pPr><w:pageBreakBefore w:val=\"0\"/></w:pPr>"},
      {"justify", [](ParagraphProperties& p) { p.SetAlignment(ParagraphAlignment::Justify); },
       "<w:pPr><w:jc w:val=\"both\"/></w:pPr>"},
      // The direction stands between the hyphenation switch and the spacing, as the schema
      // orders them.
      {"right to left",
       [](ParagraphProperties& p) {
         // Set in another order than the one expected in the markup, so the writer's own order is
         // what the case checks.
         p.SetSpacingAfter(20);
         p.SetSuppressHyphenation(true);
         p.SetRightToLeft(true);
       },
       "<w:pPr><w:suppressAutoHyphens w:val=\"1\"/><w:bidi w:val=\"1\"/>"
       "<w:spacing w:after=\"20\"/></w:pPr>"},
      {"left to right set on purpose", [](ParagraphProperties& p) { p.SetRightToLeft(false); },
       "<w:pPr><w:bidi w:val=\"0\"/></w:pPr>"},
  };
  for (const Case& c : cases) {
    Load(u"x");
    // Only the first paragraph's own properties are changed; the style it uses writes its values
    // to the styles part, which is not looked at here.
    c.set(Main().Paragraphs().GetItem(0)->ParagraphProperties());
    EXPECT_EQ(Body(Save()), "<w:p>" + c.ppr + "<w:r><w:t>x</w:t></w:r></w:p>") << c.name;
  }
}

// Tab stops beyond the largest position the schema takes are written at it, deleted ones as
// "clear"; a section's paper source follows its margins; page numbers in upper Roman continue
// without a start and restart with one.
TEST_F(DocxExport, TabStopsPaperSourcesAndPageNumbersAsTable) {
  // Each case changes the first paragraph or the first section and lists fragments that must and
  // must not appear in the document part.
  struct Case {
    const char* name;
    std::function<void(Paragraph&, Section&)> set;
    std::vector<std::string> written;
    std::vector<std::string> not_written;
  };
  const Case cases[] = {
      {"tab past the largest position and a deleted one",
       [](Paragraph& p, Section&) {
         // The stop at 40000 twips lies beyond the limit of 31680, which is 22 inches, and is
         // moved to it instead of being dropped. The deleted stop must still be written, because
         // it cancels one that a style may supply.
         TabFormattingInfo tabs;
         tabs.Add(TabInfo(40000));
         TabInfo deleted(720);
         deleted.deleted = true;
         tabs.Add(deleted);
         p.SetOwnTabs(tabs);
       },
       {"w:pos=\"31680\"", "<w:tab w:val=\"clear\" w:pos=\"720\""},
       {}},
      {"paper source right after the margins",
       [](Paragraph&, Section& s) { s.GeneralSettings().SetFirstPagePaperSource(2); },
       {"w:gutter=\"0\"/><w:paperSrc w:first=\"2\"/>"},
       {}},
      {"upper Roman continuing",
       [](Paragraph&, Section& s) {
         // Only the format is set here; the numbering continues from the section before, so a
         // written start would restart it.
         s.PageNumbering().SetNumberingFormat(NumberingFormat::UpperRoman);
       },
       {"<w:pgNumType w:fmt=\"upperRoman\"/>"},
       {"w:start="}},
      {"upper Roman from 1",
       [](Paragraph&, Section& s) {
         // A start of 1 has to be written although it is the usual first number: without it the
         // section would go on counting from the previous one.
         s.PageNumbering().SetNumberingFormat(NumberingFormat::UpperRoman);
         s.PageNumbering().SetContinueNumbering(false);
         s.PageNumbering().SetFirstPageNumber(1);
       },
       {"<w:pgNumType w:fmt=\"upperRoman\" w:start=\"1\"/>"},
       {}},
  };
  for (const Case& c : cases) {
    Load(u"x");
    c.set(*Main().Paragraphs().GetItem(0), *model_->Sections().GetItem(0));
    const std::string document = Part(Save(), "word/document.xml");
    for (const std::string& expected : c.written)
      EXPECT_NE(document.find(expected), std::string::npos) << c.name << ": " << document;
    for (const std::string& absent : c.not_written)
      EXPECT_EQ(document.find(absent), std::string::npos) << c.name << ": " << document;
  }
}

// An alignment overrides the offset in other readers: one the frame does not set (the new
// frame's vertical one here) is not written, so that the offsets keep the frame where it is.
TEST_F(DocxExport, AParagraphFrameWritesOnlyTheAlignmentsSetOnIt) {
  Load(u"x");
  Paragraph& paragraph = *Main().Paragraphs().GetItem(0);
  // The frame has to be created before it can be filled through the pointer below.
  paragraph.CreateFrameProperties();
  paragraph.FrameProperties()->SetWidth(2000);
  paragraph.FrameProperties()->SetX(100);
  paragraph.FrameProperties()->SetY(300);
  // Setting the horizontal alignment does not clear the horizontal offset: both are written. The
  // missing "w:yAlign" in the expected markup is the point of the test.
  paragraph.FrameProperties()->SetHorizontalPositionAlignment(
      ParagraphFrameHorizontalPositionAlignment::Center);
  EXPECT_EQ(Body(Save()),
            "<w:p><w:pPr><w:framePr w:w=\"2000\" w:x=\"100\" w:xAlign=\"center\" "
            "w:y=\"300\"/></w:pPr>"
            "<w:r><w:t>x</w:t></w:r></w:p>");
}

TEST_F(DocxExport, SectionsCloseInTheirLastParagraphAndAtTheBodysEndEachWithItsPageSize) {
  Load(u"abc");
  // The second position counts the paragraph mark put in by the first call: "abc" becomes a, mark,
  // b, c, and position 3 lies between b and c. Each letter ends up in a section of its own.
  Main().InsertSectionParagraph(1);
  Main().InsertSectionParagraph(3);
  ASSERT_EQ(model_->Sections().Count(), 3);
  // The flag alone does not exchange width and height, so the size expected below stays 12240 by
  // 15840 with only the orientation added.
  model_->Sections().GetItem(1)->Page().SetLandscape(true);
  const std::string document = Part(Save(), "word/document.xml");
  // Ends in the middle of the margins element, so the fragment fixes the order and the size but
  // does not depend on the margins' values.
  const std::string plain_section =
      "<w:sectPr><w:type w:val=\"nextPage\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
      "<w:pgMar w:left=\"";
  // Two paragraphs carry a section's end, the body one more; the second one differs only in
  // being landscape.
  size_t count = 0;
  for (size_t at = document.find("<w:sectPr>"); at != std::string::npos;
       at = document.find("<w:sectPr>", at + 1))
    ++count;
  EXPECT_EQ(count, 3u);
  // The first section closes inside the properties of its last paragraph, directly after the
  // paragraph's opening tags.
  EXPECT_NE(document.find("<w:p><w:pPr>" + plain_section), std::string::npos);
  EXPECT_NE(document.find("<w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"landscape\"/>"),
            std::string::npos);
  // The last section is found directly after a closed paragraph, as a child of the body.
  EXPECT_NE(document.find("</w:p>" + plain_section), std::string::npos);
  // Page numbering and columns were left alone, so nothing is written for them.
  EXPECT_EQ(document.find("<w:pgNumType"), std::string::npos);
  EXPECT_EQ(document.find("<w:cols"), std::string::npos);
}

// Every section writes its page size, Letter too: readers that take another paper for a section
// without one (A4, in many) would show another page. The paper code goes with a kind other than
// the default Letter.
TEST_F(DocxExport, EverySectionWritesItsPageSizeAndAPaperCodeOtherThanLetter) {
  const DocumentModelUnitConverter& units = model_->UnitConverter();
  struct Case {
    const char* name;
    std::function<void(SectionPage&)> set;
    std::string written;
  };
  const Case cases[] = {
      {"Letter portrait", [](SectionPage&) {}, "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"},
      {"Letter landscape",
       [&](SectionPage& page) {
         // Width and height are exchanged here by hand, since the landscape flag does not do it.
         page.SetWidth(units.TwipsToModelUnits(15840));
         page.SetHeight(units.TwipsToModelUnits(12240));
         page.SetLandscape(true);
       },
       "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"},
      {"A4",
       [&](SectionPage& page) {
         page.SetWidth(units.TwipsToModelUnits(11907));
         page.SetHeight(units.TwipsToModelUnits(16839));
         page.SetPaperKind(RichEditPaperKind::A4);
       },
       "<w:pgSz w:w=\"11907\" w:h=\"16839\" w:code=\"9\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model_ = DocumentModel::Create();
    Load(u"a");
    c.set(model_->Sections().GetItem(0)->Page());
    const std::string document = Part(Save(), "word/document.xml");
    // The size is searched for together with its neighbours on both sides, which also proves that
    // nothing else, such as a second size, stands between the section type and the margins.
    EXPECT_NE(document.find("<w:type w:val=\"nextPage\"/>" + c.written + "<w:pgMar "),
              std::string::npos)
        << document;
  }
}

// Another reader finds the Letter page's size (python-docx gives None for a section without one).
TEST_F(DocxExport, AnotherReaderFindsTheSizeOfALetterPage) {
  Load(u"a");
  // The process id in the name keeps test runs that go on at the same time from using each other's
  // file.
  const fs::path file =
      fs::temp_directory_path() / ("docx_page_size_" + std::to_string(getpid()) + ".docx");
  {
    // The inner block closes the output file before the other program opens it; otherwise part of
    // the package could still be in the stream's buffer.
    const std::vector<uint8_t> package = Save();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(package.data()),
              static_cast<std::streamsize>(package.size()));
  }
  // The script prints the size only if there is one, so a missing size shows as "None" in the
  // output and not as a Python error.
  const qw::testing::ToolResult read = qw::testing::RunTool(
      {"/usr/bin/python3", "-c",
       "import sys, docx; s = docx.Document(sys.argv[1]).sections[0]; "
       "print(s.page_width and s.page_width.twips, s.page_height and s.page_height.twips, "
       "s.orientation)",
       file.string()});
  // Removed before the checks, so the file does not stay behind when one of them fails.
  fs::remove(file);
  EXPECT_EQ(read.exit_code, 0) << read.output;
  // Letter paper in twips: 8.5 * 1440 = 12240 and 11 * 1440 = 15840.
  EXPECT_EQ(read.output, "12240 15840 PORTRAIT (0)\n");
}

// A HYPERLINK field read from a file is a link once the fields are brought up to date on load,
// as in the program; a reader alone keeps it a field. A link to a bookmark only, and one whose
// result is empty (it then shows its address) or has no separator, stay fields with their code,
// which is written back, and the RTF reader makes the same of them.
TEST_F(DocxExport, HyperlinkFieldsAreLinksAfterLoadingAsInRtfAndWriteTheirCodeBack) {
  // The fixture does not register this reader, so the test does it here and takes it back on its
  // last line. The fatal assertions sit in a lambda and leave only that lambda, so the last line
  // is still reached when one fails.
  RegisterRtfImportFileFormat();
  // The same field once as DOCX and once as RTF markup, followed by what either reader must make
  // of it: the code's text, the result's text and the link's two targets.
  struct Case {
    const char* name;
    std::string docx;
    std::string rtf;
    std::u16string code;
    std::u16string result;
    std::u16string uri;
    std::u16string anchor;
  };
  auto run = [](const std::string& content) { return "<w:r>" + content + "</w:r>"; };
  auto mark = [&](const char* type) {
    return run(std::string("<w:fldChar w:fldCharType=\"") + type + "\"/>");
  };
  // The space is marked as preserved because the first case has two spaces in its code, which must
  // come back unchanged.
  auto code = [&](const char* text) {
    return run(std::string("<w:instrText xml:space=\"preserve\">") + text + "</w:instrText>");
  };
  const std::string text = run("<w:t>to here</w:t>");
  // The backslash of the "\l" switch is itself escaped in RTF, so the C++ literal needs four there
  // and two for DOCX. In the second and third case the markup has no result text, and the address
  // from the code is expected in its place.
  const Case cases[] = {
      {"a bookmark only",
       "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"here\"/>" + mark("begin") +
           code("HYPERLINK  \\l \"here\"") + mark("separate") + text + mark("end") +
           "<w:bookmarkEnd w:id=\"0\"/></w:p>",
       "{\\*\\bkmkstart here}{\\field{\\*\\fldinst HYPERLINK  \\\\l \"here\"}{\\fldrslt to "
       "here}}{\\*\\bkmkend here}",
       u"HYPERLINK  \\l \"here\"", u"to here", u"", u"here"},
      {"an empty result",
       "<w:p>" + mark("begin") + code("HYPERLINK \"http://example.com/\"") + mark("separate") +
           mark("end") + "</w:p>",
       "{\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}{\\fldrslt }}",
       u"HYPERLINK \"http://example.com/\"", u"http://example.com/", u"http://example.com/", u""},
      {"no separator",
       "<w:p>" + mark("begin") + code("HYPERLINK \"http://example.com/\"") + mark("end") + "</w:p>",
       "{\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}}",
       u"HYPERLINK \"http://example.com/\"", u"http://example.com/", u"http://example.com/", u""},
  };
  // The field services have to be on the model before the file is loaded, because the fields are
  // brought up to date during the load; with the format services alone no link would be expected.
  auto load = [](const std::vector<uint8_t>& bytes, RichEditDocumentFormat format) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    AddFieldServices(*model);
    MemoryStream stream(bytes);
    LoadDocument(*model, stream, format, u"");
    return model;
  };
  // Joins the text of the runs from the first up to but not including the end.
  auto text_of = [](const PieceTable& story, int32_t first, int32_t end) {
    std::u16string runs;
    for (int32_t r = first; r < end; ++r) runs += story.Run(r)->GetPlainText(story.TextBuffer());
    return runs;
  };
  auto check = [&](DocumentModel& model, const Case& c) {
    const PieceTable& story = *model.MainPieceTable();
    ASSERT_EQ(story.Fields().Count(), 1);
    const Field& field = *story.Fields().GetItem(0);
    // The code's range begins with the run that opens the field, which is skipped to compare the
    // code's text alone.
    EXPECT_EQ(text_of(story, field.Code().Start() + 1, field.Code().End()), c.code);
    EXPECT_EQ(text_of(story, field.Result().Start(), field.Result().End()), c.result);
    // The link is looked up by the field's index. No entry means that the field was not made a
    // link, and going on would read through a null pointer.
    const HyperlinkInfo* link = story.HyperlinkInfos().TryGetHyperlinkInfo(0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->navigate_uri, c.uri);
    EXPECT_EQ(link->anchor, c.anchor);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto from_docx = load(testing::MakeDocx(c.docx), RichEditDocumentFormat::OpenXml);
    check(*from_docx, c);
    const std::string rtf = "{\\rtf1\\ansi\\pard " + c.rtf + "\\par}";
    check(*load(std::vector<uint8_t>(rtf.begin(), rtf.end()), RichEditDocumentFormat::Rtf), c);

    // The model read from DOCX is saved and loaded once more with the same check, so a field whose
    // code was lost on writing fails in the second pass.
    MemoryStream saved;
    SaveDocument(*from_docx, saved, RichEditDocumentFormat::OpenXml, u"");
    const std::vector<uint8_t> package = saved.TakeData();
    // The link must be written as a field with its code, not only as text with an address.
    EXPECT_NE(Part(package, "word/document.xml").find("<w:instrText"), std::string::npos);
    check(*load(package, RichEditDocumentFormat::OpenXml), c);
  }
  UnregisterRtfImportFileFormat();
}

// Notes restart "eachPage" or "eachSect" in the schema, unlike line numbers.
TEST_F(DocxExport, NoteRestartsAreWrittenAsTheSchemaSpellsThem) {
  // The footnotes and the endnotes get different restarts, so a writer that took one for the other
  // would be caught.
  Load(u"abc");
  model_->Sections().GetItem(0)->FootNote().SetNumberingRestartType(
      RichEditLineNumberingRestart::NewSection);
  model_->Sections().GetItem(0)->EndNote().SetNumberingRestartType(
      RichEditLineNumberingRestart::NewPage);
  const std::string document = Part(Save(), "word/document.xml");
  EXPECT_NE(document.find("<w:footnotePr><w:numRestart w:val=\"eachSect\"/></w:footnotePr>"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("<w:numRestart w:val=\"eachPage\"/>"), std::string::npos);
  // Read back, the restarts are what they were.
  auto second = DocumentModel::Create();
  // A model made by a test needs the format services added before LoadDocument; the fixture does
  // not do this for it.
  AddDocumentFormatServices(*second);
  MemoryStream again(Save());
  LoadDocument(*second, again, RichEditDocumentFormat::OpenXml, u"");
  EXPECT_EQ(second->Sections().GetItem(0)->FootNote().NumberingRestartType(),
            RichEditLineNumberingRestart::NewSection);
  EXPECT_EQ(second->Sections().GetItem(0)->EndNote().NumberingRestartType(),
            RichEditLineNumberingRestart::NewPage);
}

TEST_F(DocxExport, RangePermissionsGetIdsFromZeroAndWrittenGroups) {
  // Two ranges apart from each other, one with a known group and one with a user and a group of
  // the document's own.
  Load(u"abcdef");
  RangePermissionInfo editors;
  editors.SetGroup(u"Editors");
  RangePermissionInfo custom;
  custom.SetUserName(u"ann");
  custom.SetGroup(u"Team");
  Main().Marks().ApplyDocumentPermission(0, 2, editors);
  Main().Marks().ApplyDocumentPermission(3, 5, custom);
  const std::string body = Body(Save());
  // The known group is written in the schema's spelling, "Editors" becoming "editors", while the
  // unknown "Team" goes out as it is. Start and end of a range are paired by the id alone, so both
  // have to carry the same one.
  EXPECT_NE(body.find("<w:permStart w:id=\"0\" w:edGrp=\"editors\"/>"), std::string::npos) << body;
  EXPECT_NE(body.find("<w:permStart w:id=\"1\" w:ed=\"ann\" w:edGrp=\"Team\"/>"),
            std::string::npos);
  EXPECT_NE(body.find("<w:permEnd w:id=\"0\"/>"), std::string::npos);
  EXPECT_NE(body.find("<w:permEnd w:id=\"1\"/>"), std::string::npos);
}

TEST_F(DocxExport, LongBookmarkNamesAreShortenedUniquely) {
  Load(u"abcdefgh");
  const std::u16string forty(40, u'b');
  // Shortening must not produce a name the document already has (the reader keeps only one).
  Main().Marks().CreateBookmark(0, 1, forty.substr(0, 39) + u"2");
  // Names are cut to 40 characters. The first of these becomes forty letters b. The second would
  // be the same, so its last letter gives way to a number: ending in 2 is taken by the bookmark
  // above, so it gets 3, and the third gets 4. The name of exactly 40 letters c is not touched.
  Main().Marks().CreateBookmark(1, 1, forty + u"AAAAA");
  Main().Marks().CreateBookmark(2, 1, forty + u"BBBBB");
  Main().Marks().CreateBookmark(3, 1, forty + u"CCCCC");
  Main().Marks().CreateBookmark(4, 1, std::u16string(40, u'c'));
  const std::string body = Body(Save());
  const std::string b39(39, 'b');
  for (const std::string& name :
       {b39 + "2", std::string(40, 'b'), b39 + "3", b39 + "4", std::string(40, 'c')})
    EXPECT_NE(body.find("w:name=\"" + name + "\""), std::string::npos) << name;
  // Nothing of the part beyond the limit may be left anywhere in the body.
  EXPECT_EQ(body.find("AAAAA"), std::string::npos);
}

TEST_F(DocxExport, FirstPageHeadersOfThreeSectionsGetPartsOfTheirOwn) {
  Load(u"abc");
  // As the first call adds a paragraph mark, the positions 1 and 3 split "abc" into three sections
  // of one letter each.
  Main().InsertSectionParagraph(1);
  Main().InsertSectionParagraph(3);
  for (int32_t i = 0; i < 3; ++i) {
    Section& section = *model_->Sections().GetItem(i);
    section.Headers().Add(RichEditHeaderFooterType::First);
    // The header's text is a story of its own, so it is filled through its own piece table and not
    // through the body's.
    DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::First))
        .InsertText(0, u"h");
  }
  model_->Sections().GetItem(0)->Footers().Add(RichEditHeaderFooterType::Odd);
  const std::vector<uint8_t> package = Save();
  const std::vector<std::string> names = EntryNames(package);
  // Headers and footers are numbered apart from each other and come in the order of their
  // sections, so the first section's footer stands between the first and the second header. All of
  // them precede the document part that refers to them.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
            (std::vector<std::string>{"word/header1.xml", "word/footer1.xml", "word/header2.xml",
                                      "word/header3.xml", "word/document.xml"}));
  const std::string relations = Part(package, "word/_rels/document.xml.rels");
  for (const char* id : {"RelHdr1", "RelHdr2", "RelHdr3", "RelFtr1"})
    EXPECT_NE(relations.find(id), std::string::npos) << id;
  // A header without pictures has no relationships of its own.
  EXPECT_EQ(Part(package, "word/_rels/header1.xml.rels"), "");
  // The relationships namespace is declared where it is first used.
  EXPECT_NE(Part(package, "word/document.xml")
                .find("<w:headerReference w:type=\"first\" xmlns:r=\"" +
                      std::string(kOfficeRelationshipsNamespace) + "\" r:id=\"RelHdr1\"/>"),
            std::string::npos);
  EXPECT_NE(Part(package, "word/header2.xml").find("<w:t>h</w:t>"), std::string::npos);
}

TEST_F(DocxExport, SettingsWriteTheirFiveChildrenAndEscapedVariables) {
  // A document with nothing set, so the five elements below are what the writer puts out for the
  // defaults; the search from the opening to the closing tag allows no sixth.
  Load(u"x");
  const std::string settings = Part(Save(), "word/settings.xml");
  EXPECT_NE(settings.find("<w:settings xmlns:w=\"" + std::string(kWordProcessingMLNamespace) +
                          "\"><w:displayBackgroundShape w:val=\"0\"/><w:defaultTabStop "
                          "w:val=\"720\"/><w:autoHyphenation w:val=\"0\"/>"
                          "<w:evenAndOddHeaders w:val=\"0\"/><w:clrSchemeMapping/></w:settings>"),
            std::string::npos)
      << settings;
  // A character that XML would not keep is written as its code between underscores. Text that
  // already looks like such a code has its first underscore escaped as "_x005F_", or reading would
  // turn it into a letter. "_xyz_" has no hexadecimal digits and stays. An empty value becomes a
  // word of its own.
  EXPECT_EQ(EscapeVariableValue(u"a\nb"), u"a_x000A_b");
  EXPECT_EQ(EscapeVariableValue(u"_x0041_"), u"_x005F_x0041_");
  EXPECT_EQ(EscapeVariableValue(u"_xyz_"), u"_xyz_");
  EXPECT_EQ(EscapeVariableValue(u""), u"(empty)");
}

TEST_F(DocxExport, ListsGoToTheNumberingPartAndParagraphsReferToThem) {
  Load(u"a\rb\rc");
  // Adds the default lists to the model; the tests then address them by index, with the multilevel
  // one at 2.
  DefaultNumberingListHelper::InsertNumberingLists(model_->Numbering(), model_->UnitConverter(),
                                                   720);
  ASSERT_EQ(model_->Numbering().NumberingLists().Count(), 3);
  Main().Numbering().AddParagraphToList(0, 2, 1);  // the multilevel list, second level
  // Arguments are the paragraph, the list and the level, all counted from zero. In the markup the
  // level stays as it is but the list's id counts from one, so list 2 becomes "w:numId" 3 and list
  // 0 becomes 1.
  Main().Numbering().AddParagraphToList(1, 0, 0);
  const std::vector<uint8_t> package = Save();
  const std::string body = Body(package);
  EXPECT_NE(body.find("<w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"3\"/></w:numPr>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<w:numId w:val=\"1\"/>"), std::string::npos);
  const std::string numbering = Part(package, "word/numbering.xml");
  // A list appears twice in this part: as an abstract definition numbered from zero, and as a
  // numbered instance counted from one that points to it. That is why instance 3 refers to
  // definition 2.
  for (const char* expected :
       {"<w:abstractNum w:abstractNumId=\"0\">", "<w:abstractNum w:abstractNumId=\"2\">",
        "<w:multiLevelType w:val=\"multilevel\"/>",
        "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"2\"/></w:num>",
        "<w:lvlText w:val=\"%1.%2.\"/>", "<w:numFmt w:val=\"bullet\"/>"})
    EXPECT_NE(numbering.find(expected), std::string::npos) << expected;
  // Placeholders move up by one and lose their ":s", because the model counts levels from zero and
  // the markup from one.
  EXPECT_EQ(LevelTextFromDisplayFormat(u"%0:s.%1:s"), u"%1.%2");
  // A doubled percent sign becomes a single one, "%2:s" becomes "%3", and a lone sign at the end
  // is kept.
  EXPECT_EQ(LevelTextFromDisplayFormat(u"100%% %2:s%"), u"100% %3%");
}

// A paragraph on a level that shows no number keeps its list: the level's counter goes on, so
// the labels after it depend on it.
TEST_F(DocxExport, AParagraphOnALevelWithoutNumberKeepsItsList) {
  Load(u"a\rb");
  DefaultNumberingListHelper::InsertNumberingLists(model_->Numbering(), model_->UnitConverter(),
                                                   720);
  // Changes the second level of the multilevel list, the same list and level that the paragraph is
  // put on below.
  model_->Numbering().AbstractNumberingLists()[2]->Levels()[1].ListLevelProperties().SetFormat(
      NumberingFormat::None);
  Main().Numbering().AddParagraphToList(0, 2, 1);
  // Makes sure that the case is the intended one: the model reports the paragraph as not in a
  // list, and the writer must still write the reference, so it cannot go by that answer.
  ASSERT_FALSE(Main().Paragraphs().GetItem(0)->IsInList());
  EXPECT_NE(Body(Save()).find("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"3\"/>"),
            std::string::npos)
      << Body(Save());
}

TEST_F(DocxExport, TablesWriteTheirPropertiesSpansAndMerges) {
  Load(u"x");
  Table* table = InsertTable(Main(), 0, 3, 3);
  ASSERT_NE(table, nullptr);
  // Merges the three cells of the first row into one, then the first cells of the second and third
  // rows.
  MergeTableCellsHorizontally(Main(), *table->Rows().GetItem(0)->Cells().GetItem(0), 3);
  MergeTableCellsVertically(Main(), *table->Rows().GetItem(1)->Cells().GetItem(0), 2);
  const std::string body = Body(Save());
  EXPECT_NE(body.find("<w:tbl><w:tblPr>"), std::string::npos) << body;
  EXPECT_NE(body.find("<w:tblGrid/>"), std::string::npos);
  // The first row is one cell over three columns; the first column's lower cells are merged.
  EXPECT_NE(body.find("<w:gridSpan w:val=\"3\"/>"), std::string::npos) << body;
  // A vertical merge keeps a cell in every row it covers: the top one restarts the merge and the
  // one below continues it.
  EXPECT_NE(body.find("<w:vMerge w:val=\"restart\"/>"), std::string::npos);
  EXPECT_NE(body.find("<w:vMerge w:val=\"continue\"/>"), std::string::npos);
  // The look of the first row and the first column (0x20, 0x80) without column banding (0x400).
  EXPECT_NE(body.find("<w:tblPr><w:tblLook w:val=\"04A0\"/></w:tblPr>"), std::string::npos);
  // The merges must not swallow a row, so there are still three.
  size_t rows = 0;
  for (size_t at = body.find("<w:tr>"); at != std::string::npos; at = body.find("<w:tr>", at + 1))
    ++rows;
  EXPECT_EQ(rows, 3u);
}

// Other readers take column widths from the grid: cells that give their widths in length units
// get a grid of those widths (a spanning cell shares what its columns lack); a cell of automatic
// width leaves the grid empty.
class DocxTableGrid : public DocxExport, public ::testing::WithParamInterface<bool> {};

TEST_P(DocxTableGrid, HoldsTheColumnWidthsTheCellsGive) {
  // The parameter tells whether the middle column of the table is given an automatic width.
  const bool automatic = GetParam();
  Load(u"x");
  Table* table = InsertTable(Main(), 0, 2, 3);
  ASSERT_NE(table, nullptr);
  table->ForEachRow([&](TableRow& row) {
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      PreferredWidth& width = row.GetCell(c)->Properties().PreferredWidth();
      // With the parameter set, only the cell in column 1 becomes automatic; one such cell is
      // enough to leave the grid empty. The widths grow by column to 1000, 2000 and 3000, so
      // exchanged columns would show.
      width.SetType(automatic && c == 1 ? WidthUnitType::Auto : WidthUnitType::ModelUnits);
      width.SetValue(1000 * (c + 1));
    }
  });
  // The second row's first two cells become one of 3000.
  MergeTableCellsHorizontally(Main(), *table->Rows().GetItem(1)->Cells().GetItem(0), 2);
  // Set by hand so that the merged cell agrees with the 1000 and 2000 of the columns it covers.
  // The grid must then come out as 1000, 2000 and 3000, the spanning cell neither widening nor
  // adding a column.
  table->Rows().GetItem(1)->Cells().GetItem(0)->Properties().PreferredWidth().SetValue(3000);
  const std::string body = Body(Save());
  EXPECT_NE(body.find(automatic ? "<w:tblGrid/>"
                                : "<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/>"
                                  "<w:gridCol w:w=\"3000\"/></w:tblGrid>"),
            std::string::npos)
      << body;
}

// Runs the test twice, without and with the automatic column.
INSTANTIATE_TEST_SUITE_P(Widths, DocxTableGrid, ::testing::Bool());

// Word keeps the widths its autofit found only in the grid when the cells' widths are automatic:
// a cell of automatic, nil or zero width read from a file takes its grid columns, so the grid
// and the cells' widths are written again (an empty grid has other programs share the page out
// equally). A width of its own stays.
TEST_F(DocxExport, CellsWithoutAWidthKeepTheGridTheFileGave) {
  // Pairs of a cell's width as read and the grid expected after saving. The file's own grid is
  // always 2000 and 3000; only in the last case do the cells' 1500 replace it.
  const std::pair<const char*, const char*> cases[] = {
      {"<w:tcW w:w=\"0\" w:type=\"auto\"/>", "<w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/>"},
      {"<w:tcW w:w=\"0\" w:type=\"dxa\"/>", "<w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/>"},
      {"<w:tcW w:w=\"0\" w:type=\"nil\"/>", "<w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/>"},
      {"", "<w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/>"},
      {"<w:tcW w:w=\"1500\" w:type=\"dxa\"/>",
       "<w:gridCol w:w=\"1500\"/><w:gridCol w:w=\"1500\"/>"},
  };
  for (const auto& [width, grid] : cases) {
    // Each case loads into a new model, which therefore needs its format services again.
    model_ = DocumentModel::Create();
    AddDocumentFormatServices(*model_);
    // Both cells of the row get the same markup, so two different columns in the result can come
    // only from the file's grid.
    const std::string cell = std::string("<w:tc><w:tcPr>") + width + "</w:tcPr><w:p/></w:tc>";
    MemoryStream in(
        testing::MakeDocx("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>"
                          "<w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr>" +
                          cell + cell + "</w:tr></w:tbl><w:p/>"));
    LoadDocument(*model_, in, RichEditDocumentFormat::OpenXml, u"");
    const std::string body = Body(Save());
    // The opening and closing tags are part of the search, so a grid with an extra column does not
    // pass.
    EXPECT_NE(body.find(std::string("<w:tblGrid>") + grid + "</w:tblGrid>"), std::string::npos)
        << width << "\n"
        << body;
  }
}

// A floating table is written with its position and comes back floating.
TEST_F(DocxExport, AFloatingTableStaysFloating) {
  Load(u"x");
  Table* table = InsertTable(Main(), 0, 1, 1);
  ASSERT_NE(table, nullptr);
  TableFloatingPosition& position = table->TableProperties().FloatingPosition();
  // Wrapping text around is what makes the table float; the anchors and positions below only say
  // where.
  position.SetTextWrapping(TextWrapping::Around);
  position.SetHorizontalAnchor(HorizontalAnchorTypes::Page);
  position.SetVerticalAnchor(VerticalAnchorTypes::Paragraph);
  position.SetTableHorizontalPosition(1000);
  position.SetTableVerticalPosition(500);
  position.SetLeftFromText(180);
  const std::vector<uint8_t> package = Save();
  // The paragraph anchor is called "text" in the markup, while the page anchor keeps its name.
  EXPECT_NE(Body(package).find("<w:tblpPr w:leftFromText=\"180\" w:vertAnchor=\"text\" "
                               "w:horzAnchor=\"page\" w:tblpX=\"1000\" w:tblpY=\"500\"/>"),
            std::string::npos)
      << Body(package);
  // Reads the same bytes that were checked above into a second model, so that writer and reader
  // are tested on one package.
  auto second = DocumentModel::Create();
  AddDocumentFormatServices(*second);
  MemoryStream again(package);
  LoadDocument(*second, again, RichEditDocumentFormat::OpenXml, u"");
  TableCollection& tables = TablesOf(*second->MainPieceTable());
  ASSERT_EQ(tables.Count(), 1);
  const TableFloatingPositionInfo& read =
      tables.GetTable(0)->TableProperties().FloatingPosition().Info();
  EXPECT_EQ(read.text_wrapping, TextWrapping::Around);
  EXPECT_EQ(read.table_horizontal_position, 1000);
  EXPECT_EQ(read.horizontal_anchor, HorizontalAnchorTypes::Page);
}

TEST_F(DocxExport, ARowsExceptionsToItsTablesPropertiesComeBack) {
  Load(u"x");
  Table* table = InsertTable(Main(), 0, 2, 2);
  ASSERT_NE(table, nullptr);
  // The exception belongs to the second row only; the first row and the table itself serve as the
  // controls further down.
  TableProperties& exception = table->Rows().GetItem(1)->TablePropertiesException();
  exception.CellSpacing().SetType(WidthUnitType::ModelUnits);
  exception.CellSpacing().SetValue(40);
  const std::vector<uint8_t> package = Save();
  const std::string body = Body(package);
  // The exception has to be the first child of its row.
  EXPECT_NE(body.find("<w:tr><w:tblPrEx><w:tblCellSpacing w:w=\"40\" w:type=\"dxa\"/>"),
            std::string::npos)
      << body;
  auto second = DocumentModel::Create();
  AddDocumentFormatServices(*second);
  MemoryStream again(package);
  LoadDocument(*second, again, RichEditDocumentFormat::OpenXml, u"");
  TableCollection& tables = TablesOf(*second->MainPieceTable());
  ASSERT_EQ(tables.Count(), 1);
  const Table* read = tables.GetTable(0);
  ASSERT_NE(read, nullptr);
  const TableProperties& first_row = read->Rows().GetItem(0)->TablePropertiesException();
  const TableProperties& second_row = read->Rows().GetItem(1)->TablePropertiesException();
  // The row without an exception must not pick up its neighbour's; whether a property is set is
  // asked apart from its value.
  EXPECT_FALSE(first_row.UseCellSpacing());
  ASSERT_TRUE(second_row.UseCellSpacing());
  EXPECT_EQ(second_row.CellSpacing().Value(), 40);
  // The table's own properties are not touched by the row's.
  EXPECT_FALSE(read->TableProperties().UseCellSpacing());
}

// The layout goes into the attribute the schema names ("type"), so a fixed table stays fixed.
TEST_F(DocxExport, AFixedTableLayoutComesBack) {
  Load(u"x");
  Table* table = InsertTable(Main(), 0, 1, 2);
  ASSERT_NE(table, nullptr);
  table->TableProperties().SetTableLayout(RichEditTableLayoutType::Fixed);
  const std::vector<uint8_t> package = Save();
  // The markup is checked as well as the round trip, since a writer and a reader that shared a
  // wrong attribute name would still agree with each other.
  EXPECT_NE(Body(package).find("<w:tblLayout w:type=\"fixed\"/>"), std::string::npos)
      << Body(package);
  auto second = DocumentModel::Create();
  AddDocumentFormatServices(*second);
  MemoryStream again(package);
  LoadDocument(*second, again, RichEditDocumentFormat::OpenXml, u"");
  TableCollection& tables = TablesOf(*second->MainPieceTable());
  ASSERT_EQ(tables.Count(), 1);
  EXPECT_EQ(tables.GetTable(0)->TableLayout(), RichEditTableLayoutType::Fixed);
}

// One picture shown twice in the body and once in a header: stored once per part, one
// relationship in each part's relationships; JPEG, PNG, JPEG give the Defaults in that order.
TEST_F(DocxExport, PicturesAreStoredOncePerPartWithTheirContentTypes) {
  Load(u"abc");
  const auto png = OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24)));
  const auto jpeg =
      OfficeImage::CreateImage(EncodeJpeg(Bitmap::Create(2, 2, PixelFormat::Rgb24), 90));
  // The run's image is used again for the third picture and for the header, so all three places
  // show the same image object.
  InlinePictureRun* first = InsertInlinePicture(Main(), 0, jpeg);
  InsertInlinePicture(Main(), 1, png);
  // Shares the first picture's file and relationship, so the body adds two image files for its
  // three pictures.
  InsertInlinePicture(Main(), 2, first->Image());
  Section& section = *model_->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  // The header is a part with relationships of its own and cannot use the body's, so the same
  // image is stored a third time, as image3.
  InsertInlinePicture(
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd)), 0,
      first->Image());
  const std::vector<uint8_t> package = Save();
  // The last section's header is written with the section's properties, after the body.
  EXPECT_EQ(EntryNames(package),
            (std::vector<std::string>{"media/image1.jpg", "media/image2.png", "media/image3.jpg",
                                      "word/header1.xml", "word/_rels/header1.xml.rels",
                                      "word/document.xml", "word/styles.xml", "word/numbering.xml",
                                      "word/settings.xml", "_rels/.rels", "[Content_Types].xml",
                                      "word/_rels/document.xml.rels"}));
  // Sizes in the drawing are in units of 914400 to the inch: 2 / 96 of an inch gives 19050.
  const std::string body = Body(package);
  EXPECT_NE(body.find("<wp:docPr id=\"2\" name=\"Picture 2\"/>"), std::string::npos) << body;
  // 2 pixels at 96 dpi are 30 twips.
  EXPECT_NE(body.find("<wp:extent cx=\"19050\" cy=\"19050\"/>"), std::string::npos);
  EXPECT_NE(body.find("r:embed=\"Relimage1\""), std::string::npos);
  EXPECT_NE(body.find("r:embed=\"Relimage2\""), std::string::npos);
  EXPECT_NE(body.find("<a:noFill/>"), std::string::npos);
  EXPECT_EQ(body.find("effectExtent"), std::string::npos);
  const std::string relations = Part(package, "word/_rels/document.xml.rels");
  EXPECT_NE(relations.find("Id=\"Relimage1\""), std::string::npos);
  EXPECT_NE(relations.find("Id=\"Relimage2\""), std::string::npos);
  // The third file belongs to the header alone and must not appear among the body's relationships.
  EXPECT_EQ(relations.find("Id=\"Relimage3\""), std::string::npos);
  EXPECT_NE(Part(package, "word/_rels/header1.xml.rels").find("Target=\"/media/image3.jpg\""),
            std::string::npos);
  const std::string types = Part(package, "[Content_Types].xml");
  // The order of the extensions follows the first use of each format, JPEG before PNG.
  const size_t jpg = types.find("Extension=\"jpg\"");
  const size_t png_type = types.find("Extension=\"png\"");
  ASSERT_NE(jpg, std::string::npos);
  ASSERT_NE(png_type, std::string::npos);
  EXPECT_LT(jpg, png_type);
}

// A text box read from a VML shape is written as a WordprocessingShape with its VML fallback; a
// VML shape that does not say otherwise is outlined black, 0.75 point, and keeps that weight.
TEST_F(DocxExport, TextBoxesAreShapesWithAVmlFallbackAndTheirDefaultOutline) {
  // The shape says nothing about its outline or its wrapping distances, so what is found for them
  // below comes from the defaults.
  const std::string body =
      "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
      "style=\"position:absolute;width:144pt;height:72pt;z-index:251658240;"
      "mso-position-horizontal-relative:text;mso-position-vertical-relative:text\" "
      "fillcolor=\"#FF0000\"><v:textbox inset=\"0.1in,0.05in,0.1in,0.05in\"><w:txbxContent><w:p>"
      "<w:r><w:t>boxed</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>"
      "</w:p>";
  AddDocumentFormatServices(*model_);
  MemoryStream in(testing::MakeDocx(body));
  LoadDocument(*model_, in, RichEditDocumentFormat::OpenXml, u"");
  const std::string written = Body(Save());
  // The drawing stands in the choice and the VML in the fallback; the text is cut between them so
  // that each list of markup is searched for in its own half.
  const size_t choice = written.find("<mc:Choice Requires=\"wps\"><w:drawing>");
  const size_t fallback = written.find("<mc:Fallback><w:pict>");
  ASSERT_NE(choice, std::string::npos) << written;
  ASSERT_NE(fallback, std::string::npos) << written;
  EXPECT_LT(choice, fallback);
  const std::string shape = written.substr(choice, fallback - choice);
  const std::string vml = written.substr(fallback);
  // The insets are given in units of 914400 to the inch: 0.1 inch is 91440 and 0.05 inch is 45720.
  for (const char* markup :
       {"<wp:docPr id=\"1\" name=\"Text Box 1\"/>", "<a:solidFill><a:srgbClr val=\"FF0000\"/>",
        "<wps:txbx><w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p></w:txbxContent>",
        "<wps:bodyPr lIns=\"91440\" tIns=\"45720\" rIns=\"91440\" bIns=\"45720\"/>"})
    EXPECT_NE(shape.find(markup), std::string::npos) << markup << "\n" << shape;
  // The fallback's insets are whole millimetres, so 0.1 inch, which is 2.54 mm, becomes 3 mm, and
  // 0.05 inch becomes 1 mm. The shape refers to its type by the id written just before it.
  for (const char* markup :
       {"<v:shapetype id=\"2\" path=\"m,l,21600r21600,l21600,xe\"/>",
        "<v:shape type=\"#2\" id=\"Text Box 1\" style=\"position:absolute;width:144pt;"
        "height:72pt;z-index:251658240;mso-wrap-distance-left:0pt;mso-wrap-distance-top:0pt;"
        "mso-wrap-distance-right:0pt;mso-wrap-distance-bottom:0pt;margin-left:0pt;"
        "margin-top:0pt;mso-position-horizontal:absolute;mso-position-horizontal-relative:text;"
        "mso-position-vertical:absolute;mso-position-vertical-relative:text\" "
        "fillcolor=\"#FF0000\" strokecolor=\"#000000\" strokeweight=\"0.75pt\">",
        "<v:textbox inset=\"3mm,1mm,3mm,1mm\"><w:txbxContent><w:p><w:r><w:t>boxed</w:t>"})
    EXPECT_NE(vml.find(markup), std::string::npos) << markup << "\n" << vml;
  // Read back: one text box holding its text once.
  auto second = DocumentModel::Create();
  AddDocumentFormatServices(*second);
  MemoryStream again(Save());
  LoadDocument(*second, again, RichEditDocumentFormat::OpenXml, u"");
  int boxes = 0;
  for (int32_t i = 0; i < second->MainPieceTable()->Runs().Count(); ++i) {
    const auto* anchor =
        dynamic_cast<const FloatingObjectAnchorRun*>(second->MainPieceTable()->Run(i));
    // The document may hold other runs and anchors; only those with a text box count.
    if (!anchor || !anchor->Content().TextBox()) continue;
    ++boxes;
    const PieceTable& story = anchor->Content().TextBox()->PieceTable();
    EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()), u"boxed");
    EXPECT_EQ(anchor->Shape().FillColor(), 0xFFFF0000u);
    // 0.1 inch is 144 twips. The exact value shows that the margin was read from the drawing,
    // because the 3 mm of the fallback would give about 170.
    EXPECT_EQ(static_cast<const TextBoxFloatingObjectContent&>(anchor->Content())
                  .TextBoxProperties()
                  .LeftMargin(),
              second->UnitConverter().TwipsToModelUnits(144));
  }
  // A reader that took both the choice and the fallback would find two boxes.
  EXPECT_EQ(boxes, 1);
}

// Sizes in the VML fallback's style as points with a full stop whatever the culture, as a table:
// the style read and what the fallback writes for it.
TEST_F(DocxExport, VmlStyleValuesInPoints) {
  // Czech writes a decimal comma, so any number formatted by the culture would show up as "72,05".
  const ScopedCulture culture("cs-CZ");
  // Other units become points: 0.05 inch * 72 is 3.6, and 2.54 cm is one inch, or 72 points.
  const std::pair<const char*, const char*> cases[] = {
      {"width:72.05pt;height:36pt", "width:72.05pt;height:36pt;"},
      {"width:72.5pt;height:0.05in", "width:72.5pt;height:3.6pt;"},
      {"width:1in;height:2.54cm", "width:72pt;height:72pt;"},
  };
  for (const auto& [style, expected] : cases) {
    model_ = DocumentModel::Create();
    AddDocumentFormatServices(*model_);
    const std::string body =
        std::string(
            "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
            "style=\"position:absolute;") +
        style +
        "\"><v:textbox><w:txbxContent><w:p><w:r><w:t>t</w:t></w:r></w:p>"
        "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
    MemoryStream in(testing::MakeDocx(body));
    LoadDocument(*model_, in, RichEditDocumentFormat::OpenXml, u"");
    const std::string written = Body(Save());
    const size_t fallback = written.find("<mc:Fallback>");
    ASSERT_NE(fallback, std::string::npos) << style << "\n" << written;
    // The search starts at the fallback so that a match in the drawing before it cannot satisfy
    // the test.
    EXPECT_NE(written.find(expected, fallback), std::string::npos) << style << "\n"
                                                                   << written.substr(fallback);
  }
}

TEST(DocxVmlNumbers, SevenSignificantDigitsAndAFullStop) {
  // The first two values are computed in single precision, where 1441 / 20 is slightly off 72.05;
  // rounding to seven digits removes the error. Zeros at the end and a full stop without digits
  // after it are not written.
  const std::pair<double, const char*> cases[] = {
      {1441 / 20.0f, "72.05"},
      {1 / 20.0f, "0.05"},
      {72.5, "72.5"},
      {12345 / 100.0, "123.45"},
      {0, "0"},
      {144, "144"},
      {-36.25, "-36.25"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatVmlNumber(value), text) << value;
}

// Style names as written, as a table: the name in the model, the options, and the markup.
TEST_F(DocxExport, TableStylesWriteTheirRegionsForEveryScriptAndReadBack) {
  Load(u"x");
  TableStyleCollection& styles = TableStylesOf(*model_);
  const int32_t index = styles.Add(std::make_unique<TableStyle>(model_.get(), nullptr, u"Banded"));
  TableStyle& style = *styles.GetItem(index);
  using C = RichEditConditionalTableStyleFormattingType;
  // Creates the region's formatting if the style has none yet, so only the first row gets an
  // entry.
  TableConditionalStyle& first_row = style.ConditionalStyleProperties().GetStyleSafe(C::FirstRow);
  first_row.CharacterProperties().SetFontBold(true);
  first_row.TableCellProperties().SetBackgroundColor(0xFF336699U);
  const std::vector<uint8_t> package = Save();
  const std::string part = Part(package, "word/styles.xml");
  // Later searches start at this position, so that the same markup in an earlier style is not
  // mistaken for the region's.
  const size_t region = part.find("<w:tblStylePr w:type=\"firstRow\">");
  ASSERT_NE(region, std::string::npos);
  EXPECT_NE(part.find("<w:rPr><w:b w:val=\"1\"/><w:bCs w:val=\"1\"/></w:rPr>", region),
            std::string::npos);
  EXPECT_NE(part.find("w:fill=\"336699\"", region), std::string::npos);
  // Only the region the style has is written.
  EXPECT_EQ(part.find("w:type=\"lastRow\""), std::string::npos);

  const auto loaded = DocumentModel::Create();
  AddDocumentFormatServices(*loaded);
  MemoryStream stream(package);
  LoadDocument(*loaded, stream, RichEditDocumentFormat::OpenXml, u"");
  TableStyleCollection& read = TableStylesOf(*loaded);
  const int32_t read_index = read.GetStyleIndexByName(u"Banded");
  ASSERT_GE(read_index, 0);
  // Plain lookup this time, which may give null: creating the region here would hide that the
  // reader lost it.
  TableConditionalStyle* condition =
      read.GetItem(read_index)->ConditionalStyleProperties().GetItem(C::FirstRow);
  ASSERT_NE(condition, nullptr);
  EXPECT_TRUE(condition->CharacterProperties().FontBold());
  EXPECT_EQ(condition->TableCellProperties().BackgroundColor(), 0xFF336699U);
}

TEST_F(DocxExport, AParagraphsDirectionComesBackForTheParagraphAndItsStyle) {
  // The three paragraphs are right to left by their own setting, not at all, and through their
  // style.
  Load(u"one\rtwo\rthree");
  ParagraphStyleCollection& styles = model_->ParagraphStyles();
  const int32_t index =
      styles.Add(std::make_unique<ParagraphStyle>(model_.get(), styles.GetItem(0), u"Backwards"));
  styles.GetItem(index)->ParagraphProperties().SetRightToLeft(true);
  Main().Paragraphs().GetItem(0)->ParagraphProperties().SetRightToLeft(true);
  Main().Paragraphs().GetItem(2)->SetParagraphStyleIndex(index);
  const std::vector<uint8_t> package = Save();
  const auto loaded = DocumentModel::Create();
  AddDocumentFormatServices(*loaded);
  MemoryStream stream(package);
  LoadDocument(*loaded, stream, RichEditDocumentFormat::OpenXml, u"");
  const ParagraphCollection& paragraphs = loaded->MainPieceTable()->Paragraphs();
  ASSERT_EQ(paragraphs.Count(), 3);
  EXPECT_TRUE(paragraphs.GetItem(0)->RightToLeft());
  EXPECT_FALSE(paragraphs.GetItem(1)->RightToLeft());
  EXPECT_TRUE(paragraphs.GetItem(2)->RightToLeft());
  // The third paragraph must get its direction from the style alone; a reader that copied it onto
  // the paragraph would pass the checks above but not this one.
  EXPECT_FALSE(paragraphs.GetItem(2)->ParagraphProperties().Uses(paragraph_value::kRightToLeft));
}

TEST_F(DocxExport, AParagraphStyleKeepsItsFrame) {
  Load(u"x");
  ParagraphStyleCollection& styles = model_->ParagraphStyles();
  const int32_t index =
      styles.Add(std::make_unique<ParagraphStyle>(model_.get(), styles.GetItem(0), u"Framed"));
  // A style has no frame until one is created; after loading, a null pointer would mean that the
  // frame was lost.
  FrameProperties& frame = styles.GetItem(index)->CreateFrameProperties();
  frame.SetWidth(model_->UnitConverter().TwipsToModelUnits(1440));
  const std::vector<uint8_t> package = Save();
  const std::string part = Part(package, "word/styles.xml");
  const size_t style = part.find("<w:name w:val=\"Framed\"/>");
  ASSERT_NE(style, std::string::npos);
  // The frame is searched for after the style's name, because that is where the style's properties
  // follow it.
  EXPECT_NE(part.find("<w:framePr w:w=\"1440\"", style), std::string::npos);
  const auto loaded = DocumentModel::Create();
  AddDocumentFormatServices(*loaded);
  MemoryStream stream(package);
  LoadDocument(*loaded, stream, RichEditDocumentFormat::OpenXml, u"");
  ParagraphStyleCollection& read = loaded->ParagraphStyles();
  const FrameProperties* read_frame =
      read.GetItem(read.GetStyleIndexByName(u"Framed"))->FrameProperties();
  ASSERT_NE(read_frame, nullptr);
  EXPECT_EQ(read_frame->Width(), loaded->UnitConverter().TwipsToModelUnits(1440));
}

TEST_F(DocxExport, StyleNamesCarryTheirAliases) {
  struct Case {
    std::u16string name;
    bool options_on;
    std::string markup;
  };
  // With the options on, a name is split at its commas: the first part that is not empty becomes
  // the name and the others its aliases. ",Quote," thus has no alias at all, which the following
  // "w:basedOn" proves, and the space in "A, B" stays in the alias. With the options off the name
  // is written whole, commas included.
  const Case cases[] = {
      {u"Heading 1,H1,h1", true, "<w:name w:val=\"Heading 1\"/><w:aliases w:val=\"H1,h1\"/>"},
      {u",Quote,", true, "<w:name w:val=\"Quote\"/><w:basedOn"},
      {u"A, B", true, "<w:name w:val=\"A\"/><w:aliases w:val=\" B\"/>"},
      {u"Heading 1,H1", false, "<w:name w:val=\"Heading 1,H1\"/>"},
      {u"Bad\x01Name", true, "<w:name w:val=\"BadName\"/>"},
  };
  for (const Case& c : cases) {
    Load(u"x");
    ParagraphStyleCollection& styles = model_->ParagraphStyles();
    styles.Add(std::make_unique<ParagraphStyle>(model_.get(), styles.GetItem(0), c.name));
    auto options = std::make_shared<OpenXmlDocumentExporterOptions>();
    // One flag drives both options, so the table covers them together on or together off.
    options->SetAllowAlternateStyleNames(c.options_on);
    options->SetLimitStyleNameTo253Chars(c.options_on);
    Exporter exporter(*model_, options);
    const std::vector<uint8_t> package = exporter.ExportPackage();
    EXPECT_NE(Part(package, "word/styles.xml").find(c.markup), std::string::npos)
        << Utf16ToUtf8(c.name);
  }
}

TEST_F(DocxExport, DocumentProtectionWritesItsHashOnlyWhenThereIsOne) {
  Load(u"x");
  // A reference into the model, so the changes made after the first save are seen by the second.
  DocumentProtectionProperties& protection = model_->Protection().ProtectionProperties();
  protection.SetEnforceProtection(true);
  protection.SetProtectionType(DocumentProtectionType::ReadOnly);
  EXPECT_NE(Part(Save(), "word/settings.xml")
                .find("<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\"/>"),
            std::string::npos);
  // The bytes 1, 2 and 3 are "AQID" in Base64. The iteration count of 0 is written as 1, and since
  // no salt was set, no attribute for it may appear.
  protection.SetPasswordHash({1, 2, 3});
  protection.SetHashIterationCount(0);
  const std::string settings = Part(Save(), "word/settings.xml");
  EXPECT_NE(settings.find("w:cryptSpinCount=\"1\" w:hash=\"AQID\"/>"), std::string::npos)
      << settings;
  EXPECT_EQ(settings.find("w:salt"), std::string::npos);
}

// The model's DOCX content goes through the registered writer and comes back equal.
TEST_F(DocxExport, OpenXmlBytesGiveTheDocumentBack) {
  AddDocumentFormatServices(*model_);
  // Loaded after the services were added; the bytes are then produced through the model's own
  // interface and not by the fixture's Save.
  Load(u"first\rsecond");
  const std::vector<uint8_t> bytes = InternalAPIOf(*model_).OpenXmlBytes();
  ASSERT_FALSE(bytes.empty());
  const auto other = DocumentModel::Create();
  AddDocumentFormatServices(*other);
  InternalAPIOf(*other).SetOpenXmlBytes(bytes);
  const PieceTable& main = *other->MainPieceTable();
  // Both texts are taken up to each document's own end, so text added or lost at the end is
  // noticed too.
  EXPECT_EQ(main.GetPlainText(0, main.DocumentEndLogPosition()),
            Main().GetPlainText(0, Main().DocumentEndLogPosition()));
  EXPECT_EQ(main.Paragraphs().Count(), 2);
}

TEST(DocxEffectExtent, RotatedFramesTakeRoomBeyondTheirExtent) {
  struct Case {
    int32_t degrees;
    std::array<int64_t, 2> extent;
  };
  // The result is the room needed on each side, first across and then down. At 90 degrees the
  // frame is 1000000 wide and 2000000 high: nothing more across, and (2000000 - 1000000) / 2 =
  // 500000 down. At 45 degrees both sides measure 3000000 * 0.70711 = 2121320, which leaves 60660
  // and 560660. Angles are passed in 60000ths of a degree.
  for (const Case& c : {Case{0, {0, 0}}, Case{90, {0, 500000}}, Case{45, {60660, 560660}},
                        Case{-90, {0, 500000}}, Case{270, {0, 500000}}})
    EXPECT_EQ(EffectExtent(2000000, 1000000, c.degrees * 60000), c.extent) << c.degrees;
}

TEST_F(DocxExport, APasswordEncryptsThePackageAndOurReaderOpensIt) {
  Load(u"secret text");
  // The password on the model is all that makes the writer encrypt; no option is needed.
  model_->EncryptionProperties().SetPassword(u"pass");
  const std::vector<uint8_t> bytes = Save();
  MemoryStream encrypted(bytes);
  // The same stream goes on to Decrypt, which works because the check leaves it at its start.
  ASSERT_TRUE(OLECryptoContainer::IsOurStream(encrypted));
  SecretText password(u"pass");
  // With no query and no attempts the given password has to do; nobody can be asked for another.
  const std::optional<std::vector<uint8_t>> package =
      OLECryptoContainer::Decrypt(encrypted, password, nullptr, 0);
  ASSERT_TRUE(package);
  EXPECT_EQ(EntryNames(*package).front(), "word/document.xml");

  struct Attempt {
    std::u16string password;
    bool opens;
  };
  // The right password, a wrong one, and none at all, which must fail as well.
  for (const Attempt& attempt :
       {Attempt{u"pass", true}, Attempt{u"wrong", false}, Attempt{u"", false}}) {
    const auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    // When loading, the model's password is the one tried on the file, so it has to be set before
    // LoadDocument.
    model->EncryptionProperties().SetPassword(attempt.password);
    MemoryStream stream(bytes);
    if (attempt.opens) {
      // The format is left undefined, so the load must recognise the encrypted container from its
      // bytes.
      ASSERT_NO_THROW(LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u""));
      const PieceTable& main = *model->MainPieceTable();
      EXPECT_EQ(main.GetPlainText(0, 11), u"secret text");
    } else {
      EXPECT_THROW(LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u""), Exception);
    }
  }
}

}  // namespace
}  // namespace qw::docx
