// Documents saved as HTML through the save path: what the page says for paragraphs, runs,
// hyperlinks, bookmarks and notes, the page's form by the options, its encoding, and that outside
// readers accept it and our reader brings the text back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_format.h"
#include "formats/html/import/html_importer.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/uri_office_image.h"
#include "model/fields/uri_stream_service.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/floating_object_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "platform/fonts/symbol_font_characters.h"
#include "platform/metafile/metafile_rasterizer.h"
#include "support/metafile_builder.h"
#include "support/round_trip_support.h"
#include "support/run_tool.h"
#include "support/text_similarity.h"

namespace qw::html {
namespace {

namespace fs = std::filesystem;

class HtmlExport : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
    RegisterRtfImportFileFormat();
    RegisterHtmlImportFileFormat();
    RegisterHtmlExportFormat();
  }
  void TearDown() override {
    UnregisterHtmlExportFormat();
    UnregisterHtmlImportFileFormat();
    UnregisterRtfImportFileFormat();
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }

  // Read through the load path, as a user's document is (a bare model refuses hyperlinks).
  static std::unique_ptr<DocumentModel> RtfText(const std::string& rtf) {
    SetSystemAnsiCodePageOverride(1252);
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream stream(rtf);
    LoadDocument(*model, stream, RichEditDocumentFormat::Rtf, u"");
    return model;
  }
  static std::unique_ptr<DocumentModel> Rtf(std::string_view body) {
    return RtfText(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Calibri;}{\\f1 Times New Roman;}}"
        "{\\*\\defchp\\fs22}" +
        std::string(body) + "}");
  }
  static std::string SaveBytes(DocumentModel& model) {
    HtmlDocumentExporterOptions options;
    return SaveBytes(model, options);
  }
  static std::string SaveBytes(DocumentModel& model, HtmlDocumentExporterOptions& options) {
    MemoryStream stream;
    InternalAPIOf(model).SaveDocumentHtmlContent(stream, options);
    const std::vector<uint8_t> data = stream.TakeData();
    return {data.begin(), data.end()};
  }
  static std::string Inline(DocumentModel& model) {
    HtmlDocumentExporterOptions options;
    options.SetCssPropertiesExportType(CssPropertiesExportType::Inline);
    return SaveBytes(model, options);
  }
  static std::unique_ptr<DocumentModel> ReadBack(const std::string& html) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
    MemoryStream stream(html);
    importer.Import(&stream);
    return model;
  }
};

// A story's text without field codes (the page writes results only), a symbol font's codes as
// the characters they show (as the page writes them).
std::u16string StoryText(const PieceTable& story) {
  std::vector<bool> code(static_cast<size_t>(story.Runs().Count()), false);
  for (int32_t f = 0; f < story.Fields().Count(); ++f) {
    const Field& field = *story.Fields().GetItem(f);
    for (int32_t r = field.Code().Start(); r <= field.Code().End(); ++r)
      code[static_cast<size_t>(r)] = true;
  }
  std::u16string text;
  for (int32_t r = 0; r < story.Runs().Count(); ++r)
    if (!code[static_cast<size_t>(r)])
      text +=
          SymbolFontText(SymbolFontEncodingOf(story.Run(r)->MergedCharacterFormatting().font_name),
                         story.Run(r)->GetPlainText(story.TextBuffer()));
  return text;
}

std::u16string MainText(const DocumentModel& model) { return StoryText(*model.MainPieceTable()); }

// What a page of the document holds: the main text, notes and text boxes; no headers, footers
// or comments.
std::u16string WrittenText(DocumentModel& model) {
  std::u16string text = MainText(model);
  for (CustomPieceTable* story : model.GetPieceTables(false)) {
    const ContentTypeBase* type = story->ContentType();
    if (type == nullptr || type->IsMain() || !(type->IsNote() || type->IsTextBox())) continue;
    text += StoryText(*static_cast<PieceTable*>(story));
  }
  return text;
}

void ExpectContains(const std::string& html, const std::vector<std::string>& parts) {
  for (const std::string& part : parts)
    EXPECT_NE(html.find(part), std::string::npos) << "missing [" << part << "] in\n" << html;
}

void ExpectLacks(const std::string& html, const std::vector<std::string>& parts) {
  for (const std::string& part : parts)
    EXPECT_EQ(html.find(part), std::string::npos) << "unexpected [" << part << "] in\n" << html;
}

TEST_F(HtmlExport, ParagraphAndCharacterDeclarations) {
  auto model =
      Rtf("\\pard\\qj\\li720\\fi-360\\sa160 Justified\\par"
          "\\pard\\sl-240\\slmult0 Exact\\par"
          "\\pard\\sl276\\slmult1 Multiple\\par"
          "\\pard\\tqc\\tx2880\\tqr\\tldot\\tx8640 Tabs\\par"
          "\\pard\\outlinelevel1 Heading\\par"
          "\\pard\\outlinelevel6 Body\\par"
          "\\pard\\f0\\fs22\\b Bold {\\caps caps} {\\sub 2}{\\super 3} after\\par"
          "\\pard\\par");
  const std::string html = Inline(*model);
  ExpectContains(html, {"text-align:justify", "text-indent:-18pt", "margin:0pt 0pt 8pt 36pt",
                        "line-height:12pt;mso-line-height-rule:exactly", "line-height:1.15",
                        "tab-stops:center 144pt right dotted 432pt", "<h2", ">Heading</span></h2>",
                        "font-weight:bold", "text-transform:uppercase", "<sub>2</sub>",
                        "<sup>3</sup>", "<o:p>&nbsp;</o:p>"});
  ExpectLacks(html, {"<h7", "line-height:1;"});
  // Equal neighbouring text stays in one span: "Bold " and " " around the caps run differ.
  EXPECT_NE(html.find(">Bold </span>"), std::string::npos) << html;
}

TEST_F(HtmlExport, DefaultsLeftOutOnRequest) {
  auto model = Rtf("\\pard\\f0\\fs22\\b Bold\\par");
  HtmlDocumentExporterOptions options;
  options.SetCssPropertiesExportType(CssPropertiesExportType::Inline);
  options.SetDefaultCharacterPropertiesExportToCss(false);
  const std::string html = SaveBytes(*model, options);
  ExpectContains(html, {"font-weight:bold", "color:#000000"});
  ExpectLacks(html, {"font-size:11pt", "font-family:Calibri", "font-style:normal"});
}

TEST_F(HtmlExport, HyperlinksBookmarksAndNotes) {
  auto model =
      Rtf("\\pard Go {\\field{\\*\\fldinst HYPERLINK \"http://x.test/?a=1&b=2\"}{\\fldrslt there}} "
          "{\\field{\\*\\fldinst HYPERLINK \\\\l \"bm\"}{\\fldrslt local}} "
          "{\\field{\\*\\fldinst HYPERLINK \"javascript:go()\"}{\\fldrslt js}}\\par"
          "\\pard {\\*\\bkmkstart bm}marked{\\*\\bkmkend bm} text"
          "{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} first note}}"
          " and{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} second note}}\\par");
  const std::string html = Inline(*model);
  ExpectContains(html, {"href=\"http://x.test/?a=1&amp;b=2\"", ">there<", "href=\"#bm\"",
                        "href=\"javascript:go()\"", "<a name=\"bm\">", "href=\"#_ftn0\"",
                        "name=\"_ftn_GoBack0\"", "href=\"#_ftn1\"", "href=\"#_ftn_GoBack0\"",
                        "name=\"_ftn0\"", "[1]", "[2]", "text-decoration:none"});
  // The notes follow the main text.
  EXPECT_LT(html.find("and</span>"), html.find("first note")) << html;
  EXPECT_LT(html.find("first note"), html.find("second note"));
  HtmlDocumentExporterOptions html5;
  html5.SetUseHtml5(true);
  ExpectContains(SaveBytes(*model, html5), {"<a id=\"bm\">"});
}

// An a element cannot hold another: bookmarks meeting a hyperlink move out of it, and one
// bookmark ends where the next starts.
TEST_F(HtmlExport, BookmarksNeverNestInHyperlinksOrEachOther) {
  struct Case {
    const char* body;
    std::vector<std::string> in_order;
  };
  const std::string link = "<a href=\"http://x.test/\"";
  const Case cases[] = {
      // Starting inside: it starts after the hyperlink and keeps the text after it.
      {"a {\\field{\\*\\fldinst HYPERLINK \"http://x.test/\"}{\\fldrslt li{\\*\\bkmkstart in}nk}}"
       " b{\\*\\bkmkend in} c",
       {"a", link, "nk", "</a>", "<a name=\"in\">", "b", "</a>", "c"}},
      // Both ends inside: an empty element after it.
      {"a {\\field{\\*\\fldinst HYPERLINK \"http://x.test/\"}{\\fldrslt l{\\*\\bkmkstart in}i"
       "{\\*\\bkmkend in}nk}} b",
       {link, "link", "</a>", "<a name=\"in\"></a>", "b"}},
      // Ending inside: it ends where the hyperlink starts.
      {"{\\*\\bkmkstart out}a {\\field{\\*\\fldinst HYPERLINK \"http://x.test/\"}{\\fldrslt li"
       "{\\*\\bkmkend out}nk}} b",
       {"<a name=\"out\">", "a", "</a>", link, "link", "</a>", "b"}},
      // Overlapping bookmarks: the first ends where the second starts.
      {"{\\*\\bkmkstart one}a {\\*\\bkmkstart two}b{\\*\\bkmkend one} c{\\*\\bkmkend two} d",
       {"<a name=\"one\">", "a", "</a>", "<a name=\"two\">", "b", "c", "</a>", "d"}},
  };
  for (const Case& c : cases) {
    auto model = Rtf(std::string("\\pard ") + c.body + "\\par");
    const std::string html = Inline(*model);
    const size_t body = html.find("<body");
    size_t at = body;
    for (const std::string& part : c.in_order) {
      const size_t found = html.find(part, at);
      ASSERT_NE(found, std::string::npos) << "[" << part << "] out of order in\n" << html;
      at = found + part.size();
    }
    // Never an a element inside another.
    int depth = 0;
    for (size_t i = body; i < html.size(); ++i) {
      if (html.compare(i, 3, "<a ") == 0 || html.compare(i, 3, "<a>") == 0) {
        EXPECT_EQ(depth, 0) << "nested a in\n" << html;
        ++depth;
      } else if (html.compare(i, 4, "</a>") == 0) {
        --depth;
      }
    }
    EXPECT_EQ(depth, 0) << html;
    const auto back = ReadBack(SaveBytes(*model));
    EXPECT_EQ(back->MainPieceTable()->Marks().Bookmarks().Count(),
              model->MainPieceTable()->Marks().Bookmarks().Count())
        << html;
  }
}

TEST_F(HtmlExport, TextBoxAsADivWithItsStoryAfterItsParagraph) {
  // 2 by 1 inch, 0.1 inch margins, a 1 pt outline, square wrapping, aligned left.
  auto model =
      Rtf("\\pard before{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2880\\shpbottom1440"
          "\\shpwr2\\shpwrk0\\shpfblwtxt0\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}"
          "{\\sp{\\sn posh}{\\sv 1}}{\\sp{\\sn lineWidth}{\\sv 12700}}"
          "{\\sp{\\sn lineColor}{\\sv 255}}{\\sp{\\sn fLine}{\\sv 1}}"
          "{\\sp{\\sn dxTextLeft}{\\sv 91440}}{\\sp{\\sn dxTextRight}{\\sv 91440}}"
          "{\\sp{\\sn dyTextTop}{\\sv 91440}}{\\sp{\\sn dyTextBottom}{\\sv 91440}}"
          "{\\shptxt\\pard box text\\par}}} after\\par");
  const std::string html = Inline(*model);
  ExpectContains(html, {"<div style=\"", "padding:7.19999980926514pt 7.19999980926514pt",
                        "border-style:solid", "border-width:1pt", ">box text<", "float:left"});
  // The size less the margins and twice the outline: 2552 by 1112 twips.
  ExpectContains(html, {"width:127.599998474121pt", "height:55.5999984741211pt"});
  // A p cannot hold the div: the box follows the paragraph it is anchored in.
  EXPECT_LT(html.find("before"), html.find("after"));
  EXPECT_LT(html.find("after"), html.find("</p>"));
  EXPECT_LT(html.find("</p>"), html.find("<div style=\""));
  EXPECT_LT(html.find("<div style=\""), html.find("box text"));
}

TEST_F(HtmlExport, NotesLeftOutWhenTheDocumentAllowsNone) {
  auto model =
      Rtf("\\pard text{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} a note}}\\par");
  auto& capabilities = dynamic_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities());
  capabilities.SetFootNotes(DocumentCapability::Disabled);
  const std::string html = Inline(*model);
  ExpectContains(html, {">text<"});
  ExpectLacks(html, {"_ftn", "a note"});
}

TEST_F(HtmlExport, FloatingObjectsFloatByWrappingAndAlignment) {
  struct Case {
    const char* wrap_and_alignment;
    const char* expected_float;  // empty: no float
  };
  const Case kCases[] = {
      {"\\shpwr2{\\sp{\\sn posh}{\\sv 1}}", "float:left"},
      {"\\shpwr2{\\sp{\\sn posh}{\\sv 3}}", "float:right"},
      {"\\shpwr2{\\sp{\\sn posh}{\\sv 2}}", ""},
      // Tight wrapping follows the shape's outline, which CSS floats cannot.
      {"\\shpwr4{\\sp{\\sn posh}{\\sv 1}}", ""},
  };
  for (const Case& c : kCases) {
    auto model = Rtf(std::string("\\pard before{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2880"
                                 "\\shpbottom1440") +
                     c.wrap_and_alignment +
                     "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt\\pard box\\par}}} after\\par");
    const std::string html = Inline(*model);
    ExpectContains(html, {">box<"});
    if (*c.expected_float)
      ExpectContains(html, {c.expected_float});
    else
      ExpectLacks(html, {"float:"});
  }
}

TEST_F(HtmlExport, PageFormByTheOptions) {
  auto model = Rtf("\\pard\\b Text\\par");
  const std::string xhtml = SaveBytes(*model);
  EXPECT_EQ(xhtml.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"", 0), 0u);
  ExpectContains(
      xhtml, {"xmlns=\"http://www.w3.org/1999/xhtml\"", "xmlns:v=\"urn:schemas-microsoft-com:vml\"",
              "xmlns:o=\"urn:schemas-microsoft-com:office:office\"",
              "content=\"text/html; charset=utf-8\"", "<style", "class=\"cs"});
  ExpectLacks(xhtml, {"bgcolor"});

  HtmlDocumentExporterOptions html5;
  html5.SetUseHtml5(true);
  const std::string page = SaveBytes(*model, html5);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n", 0), 0u);
  ExpectLacks(page, {"xmlns"});

  HtmlDocumentExporterOptions body;
  body.SetExportRootTag(ExportRootTag::Body);
  const std::string fragment = SaveBytes(*model, body);
  EXPECT_EQ(fragment.rfind("<body>", 0), 0u) << fragment;
  EXPECT_LT(fragment.find("<style"), fragment.find("<p"));
  ExpectLacks(fragment, {"<html", "<head", "<meta", "DOCTYPE"});

  const std::string inline_css = Inline(*model);
  ExpectLacks(inline_css, {"<style", "<link", "class="});
  ExpectContains(inline_css, {"style=\"", "font-weight:bold"});

  model->DocumentSettings().SetPageBackColor(0xFF00FF00);
  ExpectContains(SaveBytes(*model), {"bgcolor=\"#00FF00\""});
}

TEST_F(HtmlExport, LinkedStyleSheetAndSideFiles) {
  auto model = Rtf("\\pard\\b Text\\par");
  const fs::path folder =
      fs::temp_directory_path() / ("qw_html_export_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  HtmlDocumentExporterOptions link;
  link.SetCssPropertiesExportType(CssPropertiesExportType::Link);
  link.SetTargetUri(Utf8ToUtf16((folder / "report.html").string()));
  const std::string html = SaveBytes(*model, link);
  ExpectContains(
      html, {"<link href=\"report_files/style", ".css\" rel=\"stylesheet\" type=\"text/css\" />"});
  bool css_written = false;
  for (const auto& entry : fs::directory_iterator(folder / "report_files"))
    css_written |= entry.path().extension() == ".css";
  EXPECT_TRUE(css_written);
  ExpectLacks(html, {"<style"});
  // Without a target nothing may be written beside the page: the declarations go inline.
  link.SetTargetUri(u"");
  const std::string no_target = SaveBytes(*model, link);
  ExpectLacks(no_target, {"<link", "<style"});
  ExpectContains(no_target, {"style=\""});
  fs::remove_all(folder);
}

TEST_F(HtmlExport, EncodingsAndBytes) {
  auto model = Rtf("\\pard caf\\u233?e \\u8364? \\u1080?\\par");
  const std::string utf8 = SaveBytes(*model);
  EXPECT_NE(utf8.substr(0, 3), "\xEF\xBB\xBF");
  ExpectContains(utf8, {"&eacute;", "&euro;", "\xD0\xB8"});
  EXPECT_EQ(SaveBytes(*model), utf8) << "a second save differs";

  HtmlDocumentExporterOptions western;
  western.SetEncoding(1252);
  const std::string page = SaveBytes(*model, western);
  ExpectContains(page, {"charset=windows-1252", "&#1080;"});
  ExpectLacks(page, {"?"});
  EXPECT_EQ(MainText(*ReadBack(page)).find(u"\u0438") != std::u16string::npos, true);
}

TEST_F(HtmlExport, OptionsOfAnotherClassAreRefused) {
  auto model = Rtf("\\pard x\\par");
  HtmlDocumentExporter exporter;
  EXPECT_THROW(exporter.CreateWriter(*model, std::make_shared<RtfDocumentExporterOptions>()),
               Exception);
  EXPECT_THROW(exporter.CreateWriter(*model, nullptr), Exception);
  // The save flow copies other options into HTML options first.
  MemoryStream stream;
  RtfDocumentExporterOptions other;
  EXPECT_TRUE(exporter.SaveDocument(*model, stream, other));
  EXPECT_GT(stream.TakeData().size(), 0u);
}

// Document text that tries to leave its place: element content, attribute values, the style
// element.
constexpr std::string_view kHostile =
    "{\\fonttbl{\\f0 Calibri;}{\\f2 x;\\}</style><script>alert(1)</script>;}}"
    "\\pard\\f2 </p><script>alert(2)</script> ]]> \"q\" 'a' &amp; \\u1?\\u11?\\u55296?z\\par"
    "\\pard {\\field{\\*\\fldinst HYPERLINK \"http://x/\\\\\"><script>3</script>\"}"
    "{\\fldrslt <b>}}{\\*\\bkmkstart a\"b<c}x{\\*\\bkmkend a\"b<c}\\par";

TEST_F(HtmlExport, HostileTextStaysText) {
  auto model = RtfText("{\\rtf1\\ansi" + std::string(kHostile) + "}");
  for (CssPropertiesExportType css :
       {CssPropertiesExportType::Style, CssPropertiesExportType::Inline}) {
    HtmlDocumentExporterOptions options;
    options.SetCssPropertiesExportType(css);
    const std::string html = SaveBytes(*model, options);
    ExpectLacks(html, {"<script", "</style><", "\x01", "\x0B"});
    const std::u16string back = MainText(*ReadBack(html));
    EXPECT_NE(back.find(u"</p><script>alert(2)</script>"), std::u16string::npos)
        << Utf16ToUtf8(back);
  }
}

// xmllint resolves the XHTML DTD through Debian's catalog, never the network.
void ExpectWellFormedXhtml(const std::string& html, const std::string& name) {
  const fs::path file =
      fs::temp_directory_path() / ("qw_html_" + std::to_string(getpid()) + ".html");
  std::ofstream(file, std::ios::binary) << html;
  const testing::ToolResult result =
      testing::RunTool({"xmllint", "--noout", "--nonet", "--loaddtd", file.string()});
  EXPECT_EQ(result.exit_code, 0) << name << ": " << result.output;
  fs::remove(file);
}

TEST_F(HtmlExport, OutsideReadersAcceptThePage) {
  if (!fs::exists("/usr/share/xml/w3c-sgml-lib")) GTEST_SKIP() << "w3c-sgml-lib missing";
  auto model = RtfText("{\\rtf1\\ansi" + std::string(kHostile) + "}");
  for (CssPropertiesExportType css :
       {CssPropertiesExportType::Style, CssPropertiesExportType::Inline}) {
    HtmlDocumentExporterOptions options;
    options.SetCssPropertiesExportType(css);
    ExpectWellFormedXhtml(SaveBytes(*model, options), "hostile");
  }
  for (const char* file :
       {"rtf/tika-testRTF.rtf", "docx/mammoth-footnotes.docx", "docx/pandoc-golden-links.docx"}) {
    auto corpus = DocumentModel::Create();
    AddDocumentFormatServices(*corpus);
    LoadDocument(*corpus, fs::path(QW_CORPUS_DIR) / file, RichEditDocumentFormat::Undefined);
    ExpectWellFormedXhtml(SaveBytes(*corpus), file);
    HtmlDocumentExporterOptions html5;
    html5.SetUseHtml5(true);
    const std::string page = SaveBytes(*corpus, html5);
    const fs::path path =
        fs::temp_directory_path() / ("qw_html5_" + std::to_string(getpid()) + ".html");
    std::ofstream(path, std::ios::binary) << page;
    const testing::ToolResult lint =
        testing::RunTool({"xmllint", "--html", "--noout", path.string()});
    // The office paragraph element is the one thing an HTML parser does not know.
    std::string rest = lint.output;
    for (size_t at; (at = rest.find("Tag o:p invalid")) != std::string::npos;)
      rest.erase(0, at + 15);
    EXPECT_EQ(rest.find("error"), std::string::npos) << file << ": " << lint.output;
    if (fs::exists("/usr/bin/tidy")) {
      const testing::ToolResult tidy =
          testing::RunTool({"tidy", "-q", "-e", "--new-inline-tags", "o:p", path.string()});
      EXPECT_EQ(tidy.output.find("Error"), std::string::npos) << file << ": " << tidy.output;
    }
    if (fs::exists("/usr/lib/python3/dist-packages/html5lib")) {
      const testing::ToolResult parsed = testing::RunTool(
          {"/usr/bin/python3", "-c",
           "import sys, html5lib; html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], 'rb'))",
           path.string()});
      EXPECT_EQ(parsed.exit_code, 0) << file << ": " << parsed.output;
    }
    fs::remove(path);
  }
}

std::u16string ReferenceText(const fs::path& source) {
  const fs::path reference =
      fs::path(QW_CORPUS_DIR) / "reference/txt" / (source.filename().string() + ".txt");
  std::ifstream in(reference, std::ios::binary);
  if (!in) return {};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return Utf8ToUtf16(bytes);
}

// The page without the line breaks and tabs that indent its elements.
std::string Compact(std::string html) {
  std::erase_if(html, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
  return html;
}

// Lists are read by our reader here: the page's structure is what is compared.
TEST_F(HtmlExport, NumberedParagraphsAsNestedLists) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"<p>x</p><ol><li>a<li>b<li>c</ol>",
       {"<ol start=\"1\" style=\"margin-bottom:0;margin-top:0;\"><li", "list-style-type:decimal",
        ">a</span></li><li", ">c</span></li></ol>"}},
      {"<ol><li>a<ol><li>b<li>c</ol><li>d</ol>",
       {">a</span><ol", ">b</span></li><li", ">c</span></li></ol></li><li", ">d</span></li></ol>"}},
      {"<ul><li>a</ul>", {"<ul", "list-style-type:disc", "font-family:Arial", "</li></ul>"}},
      {"<ol start=5><li>a<li>b</ol>", {"start=\"5\"", "value=\"5\""}},
      {"<ol type=A><li>a</ol>", {"list-style-type:upper-latin"}},
      // The second list counts apart: a new list with its start.
      {"<ol><li>a</ol><ol><li>b</ol>", {"</li></ol><ol start=\"1\" style="}},
  };
  for (const auto& [input, parts] : cases) {
    auto model = ReadBack(input);
    const std::string html = Compact(Inline(*model));
    ExpectContains(html, parts);
    // Every list that opens closes.
    for (const char* tag : {"ol", "ul", "li"}) {
      const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1))
          ++n;
        return n;
      };
      EXPECT_EQ(count(std::string("<") + tag + ">") + count(std::string("<") + tag + " "),
                count(std::string("</") + tag + ">"))
          << input << " " << tag << "\n"
          << html;
    }
  }
}

TEST_F(HtmlExport, ListStartingDeepOpensEveryLevelInAnItemWithoutMarker) {
  auto model = ReadBack("<ol><li>a<li>b</ol>");
  PieceTable& story = *model->MainPieceTable();
  Paragraph& paragraph = *story.Paragraphs()[0];
  const int32_t list = paragraph.GetNumberingListIndex();
  story.Numbering().RemoveNumberingFromParagraph(paragraph);
  story.Numbering().AddNumberingListToParagraph(paragraph, list, 2);
  const std::string html = Compact(Inline(*model));
  ExpectContains(html, {"<ol style=\"margin-bottom:0;margin-top:0;\"><li "
                        "style=\"list-style-type:none;\"><ol style=",
                        "</li></ol></li></ol></li><li"});
  // The next item, back at level 0, joins the outer list.
  auto back = ReadBack(html);
  const PieceTable& read = *back->MainPieceTable();
  ASSERT_EQ(read.Paragraphs().Count(), 2);
  EXPECT_TRUE(read.Paragraphs()[0]->IsInList());
  EXPECT_TRUE(read.Paragraphs()[1]->IsInList());
  EXPECT_EQ(read.Paragraphs()[1]->GetListLevelIndex(), 0);
}

size_t CountOf(const std::string& html, const std::string& what) {
  size_t n = 0;
  for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
  return n;
}

// Lists as a browser and a validator want them: a list that nests goes inside an item (one
// without a marker when the list starts deep), a paragraph without a number of its own stays
// in the item it continues, and nothing but items stands in an ol or ul. Read back, the
// paragraphs keep their numbers and their lists.
TEST_F(HtmlExport, ListsNestInsideItemsAndContinuedParagraphsStayInTheirItem) {
  const std::string lists =
      "{\\*\\listtable{\\list\\listtemplateid1"
      "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
      "\\li720\\fi-360}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01.;}"
      "{\\levelnumbers\\'01;}\\li1440\\fi-360}{\\listlevel\\levelnfc2\\levelstartat1"
      "{\\leveltext\\'02\\'02.;}{\\levelnumbers\\'01;}\\li2160\\fi-360}\\listid1}"
      "{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\li720\\fi-360}{\\listlevel\\levelnfc0\\levelstartat1"
      "{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\li1440\\fi-360}\\listid2}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}";
  const std::string item = "\\pard\\ls1\\li720\\fi-360 ";
  struct Case {
    std::string body;
    std::vector<std::string> parts;
    size_t lists;  // ol and ul elements
  };
  const std::vector<Case> cases = {
      {item + "one\\par\\pard\\li720 more of one\\par" + item + "two\\par\\pard after\\par",
       {">one</span><p", ">more of one</span></p></li><li", ">two</span></li></ol><p"},
       1},
      {"\\pard\\ls1\\ilvl2\\li2160\\fi-360 deep\\par" + item + "top\\par",
       {"<li style=\"list-style-type:none;\"><ol", ">deep</span></li></ol></li></ol></li><li"},
       3},
      {item + "one\\par\\pard\\ls2\\ilvl1\\li1440\\fi-360 inner\\par" + item + "two\\par",
       {">one</span><ol", ">inner</span></li></ol></li><li", ">two</span></li></ol>"},
       2},
      {item + "one\\par\\trowd\\cellx2000\\pard\\intbl x\\cell\\row\\pard after\\par",
       {">one</span></li></ol><table", "</table><p"},
       1},
      {item + "one\\par\\trowd\\cellx2000\\pard\\intbl\\li720 x\\cell\\row" + item + "two\\par",
       {"</table></li><li"},
       1},
  };
  for (const Case& c : cases) {
    auto model = Rtf(lists + c.body);
    const std::string html = Compact(Inline(*model));
    ExpectContains(html, c.parts);
    EXPECT_EQ(CountOf(html, "<ol") + CountOf(html, "<ul"), c.lists) << html;
    if (fs::exists("/usr/bin/tidy")) {
      const fs::path path =
          fs::temp_directory_path() / ("qw_html_lists_" + std::to_string(getpid()) + ".html");
      std::ofstream(path, std::ios::binary) << html;
      const testing::ToolResult tidy = testing::RunTool({"tidy", "-q", "-e", path.string()});
      fs::remove(path);
      for (const char* list_error : {"<li>", "<ol>", "<ul>"})
        EXPECT_EQ(tidy.output.find(list_error), std::string::npos) << tidy.output << html;
    }
    auto back = ReadBack(html);
    const PieceTable& one = *model->MainPieceTable();
    const PieceTable& two = *back->MainPieceTable();
    ASSERT_EQ(one.Paragraphs().Count(), two.Paragraphs().Count()) << html;
    for (int32_t i = 0; i < one.Paragraphs().Count(); ++i) {
      const Paragraph& a = *one.Paragraphs()[i];
      const Paragraph& b = *two.Paragraphs()[i];
      EXPECT_EQ(a.IsInList(), b.IsInList()) << html << " " << i;
      if (a.IsInList() && b.IsInList()) {
        EXPECT_EQ(Utf16ToUtf8(a.GetNumberingListText()), Utf16ToUtf8(b.GetNumberingListText()))
            << html << " " << i;
      }
    }
  }
}

// What a browser needs to show the text as the document does: a symbol font's codes as the
// characters they stand for, a right-to-left paragraph's direction (read back as well), and
// no element without text (an empty sup the next write would drop).
TEST_F(HtmlExport, SymbolCharactersDirectionsAndNoEmptyElements) {
  struct Case {
    std::string rtf;
    std::vector<std::string> parts;
    std::vector<std::string> lacks;
  };
  const std::vector<Case> cases = {
      {"\\pard{\\f2 a\\u61623 ?\\'b7}\\par", {">&alpha;&bull;&bull;<"}, {"\xEF\x82\xB7"}},
      {"\\pard{\\f3 \\u61672 ?}\\par", {">\xE2\x9E\x94<"}, {"\xEF\x83\xA8"}},
      {"\\pard\\rtlpar abc\\par\\pard def\\par", {"dir=\"rtl\""}, {}},
      {"\\pard P{\\super  }\\par", {">P</span><span", "<sup>"}, {"<sup></sup>"}},
  };
  for (const Case& c : cases) {
    auto model = RtfText(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Calibri;}{\\f2\\fcharset2 Symbol;}"
        "{\\f3 Wingdings;}}" +
        c.rtf + "}");
    const std::string html = Compact(Inline(*model));
    ExpectContains(html, c.parts);
    ExpectLacks(html, c.lacks);
    auto back = ReadBack(html);
    EXPECT_EQ(Compact(Inline(*back)), html);
  }
  auto back = ReadBack("<p dir=RTL>a</p><p dir=ltr>b</p><ol><li dir=rtl>c</ol>");
  const PieceTable& story = *back->MainPieceTable();
  ASSERT_EQ(story.Paragraphs().Count(), 3);
  EXPECT_TRUE(story.Paragraphs()[0]->MergedParagraphFormatting().right_to_left);
  EXPECT_FALSE(story.Paragraphs()[1]->MergedParagraphFormatting().right_to_left);
  EXPECT_TRUE(story.Paragraphs()[2]->MergedParagraphFormatting().right_to_left);
}

// A number no list-style-type shows ("1.1", "a)", "1st") is the item's text for a browser,
// and our reader makes the same number again from the pattern written beside it, without the
// text; a number the list style shows keeps the style.
TEST_F(HtmlExport, NumbersListStylesCannotShowAreWrittenAsTextAndReadBack) {
  const auto list = [](const std::string& levels) {
    return "{\\*\\listtable{\\list\\listtemplateid1" + levels +
           "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
  };
  const std::string outline = list(
      "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'01\\'00;}{\\levelnumbers\\'01;}}"
      "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'03\\'00.\\'01;}{\\levelnumbers"
      "\\'01\\'03;}}");
  const std::string items =
      "\\pard\\ls1 one\\par\\pard\\ls1\\ilvl1 sub\\par"
      "\\pard\\ls1\\ilvl1 sub\\par\\pard\\ls1 two\\par\\pard\\ls1\\ilvl1 sub\\par";
  struct Case {
    std::string rtf;
    std::vector<std::u16string> labels;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases = {
      {outline + items, {u"1", u"1.1", u"1.2", u"2", u"2.1"}, {">1.1", ">2.1", ">2<"}},
      {list("{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'00);}{\\levelnumbers"
            "\\'01;}}") +
           "\\pard\\ls1 a\\par\\pard\\ls1 b\\par",
       {u"a)", u"b)"},
       {">a)", ">b)"}},
      {list("{\\listlevel\\levelnfc5\\levelstartat1{\\leveltext\\'01\\'00;}{\\levelnumbers"
            "\\'01;}}") +
           "\\pard\\ls1 a\\par\\pard\\ls1 b\\par",
       {u"1st", u"2nd"},
       {">1st", ">2nd"}},
  };
  for (const Case& c : cases) {
    auto model = Rtf(c.rtf);
    for (CssPropertiesExportType css :
         {CssPropertiesExportType::Inline, CssPropertiesExportType::Style}) {
      HtmlDocumentExporterOptions options;
      options.SetCssPropertiesExportType(css);
      const std::string html = Compact(SaveBytes(*model, options));
      ExpectContains(html, c.parts);
      ExpectContains(html, {"list-style-type:none"});
      auto back = ReadBack(html);
      const PieceTable& story = *back->MainPieceTable();
      std::vector<std::u16string> labels;
      for (int32_t i = 0; i < story.Paragraphs().Count(); ++i)
        if (story.Paragraphs()[i]->IsInList())
          labels.push_back(story.Paragraphs()[i]->GetNumberingListText());
      EXPECT_EQ(labels, c.labels) << html;
      EXPECT_EQ(MainText(*back), MainText(*model)) << html;
    }
  }
  // Numbers a list style shows are left to it.
  auto plain = ReadBack("<ol><li>a<ol type=a><li>b</ol></ol>");
  ExpectLacks(Compact(Inline(*plain)), {"list-style-type:none", "--list-level"});
}

TEST_F(HtmlExport, NumberTextOnRequest) {
  auto model = ReadBack("<ol><li>a &amp; b</ol>");
  HtmlDocumentExporterOptions options;
  options.SetHtmlNumberingListExportFormat(HtmlNumberingListExportFormat::PlainTextFormat);
  const std::string html = SaveBytes(*model, options);
  ExpectLacks(html, {"<ol", "<li"});
  ExpectContains(html, {"1.\t", "a &amp; b"});
}

TEST_F(HtmlExport, ListsComeBackThroughHtml) {
  const std::vector<std::string> inputs = {
      "<ol type=a><li>a<ol><li>b<li>c</ol><li>d</ol><p>x</p><ol start=3><li>e<li>f</ol>"
      "<ul><li>g<ul><li>h</ul><li>i</ul>",
      // An item's second paragraph stands outside the list and closes it; the items after
      // the sublist go on counting (2, 3), so the list written again says where it resumes.
      "<ol><li><p>one</p><p>more of one</p><ol><li>sub</li></ol></li><li><p>two</p></li>"
      "<li>three</li></ol>",
      // A bulleted sublist of a numbered list: the outer items go on counting after it.
      "<ol><li>First<li>Second:<ul><li>Fee<li>Fie</ul><li>Third</ol>",
  };
  for (const std::string& input : inputs) {
    auto first = ReadBack(input);
    auto second = ReadBack(SaveBytes(*first));
    const PieceTable& one = *first->MainPieceTable();
    const PieceTable& two = *second->MainPieceTable();
    ASSERT_EQ(MainText(*first), MainText(*second)) << input;
    ASSERT_EQ(one.Paragraphs().Count(), two.Paragraphs().Count()) << input;
    for (int32_t i = 0; i < one.Paragraphs().Count(); ++i) {
      const Paragraph& a = *one.Paragraphs()[i];
      const Paragraph& b = *two.Paragraphs()[i];
      EXPECT_EQ(a.IsInList(), b.IsInList()) << input << " " << i;
      if (!a.IsInList() || !b.IsInList()) continue;
      EXPECT_EQ(a.GetListLevelIndex(), b.GetListLevelIndex()) << input << " " << i;
      EXPECT_EQ(a.GetNumberingListText(), b.GetNumberingListText()) << input << " " << i;
    }
  }
}

TEST_F(HtmlExport, TablesAsTableElements) {
  // A 2 x 2 table whose first column is merged: one td with rowspan 2 and the bottom border of
  // the merge's last cell; the second row has a single td.
  auto merged =
      Rtf("\\trowd\\clvmgf\\clbrdrb\\brdrs\\brdrw10\\cellx2000\\clbrdrt\\brdrs\\brdrw10\\cellx4000"
          "\\pard\\intbl a\\cell b\\cell\\row"
          "\\trowd\\clvmrg\\clbrdrb\\brdrs\\brdrw45\\cellx2000\\cellx4000"
          "\\pard\\intbl \\cell c\\cell\\row\\pard after\\par");
  const std::string html = Inline(*merged);
  ExpectContains(html, {"<table", "border=\"0\"", "cellspacing=\"0\"", "cellpadding=\"0\"",
                        "border-collapse:collapse", "rowspan=\"2\"", "border-bottom:2.3pt",
                        "border-top:1pt #000000 solid", "border-left:none"});
  EXPECT_EQ(CountOf(html, "<tr"), 2u) << html;
  EXPECT_EQ(CountOf(html, "<td"), 3u) << html;
  EXPECT_EQ(CountOf(html, "</table>"), 1u) << html;
}

TEST_F(HtmlExport, ListsCloseAroundTablesAndAtACellsEnd) {
  // The list item before a table of one cell whose text is an ordinary paragraph.
  auto table = Rtf(
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u183 ?;}"
      "\\f0}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
      "\\pard\\ls1 item\\par"
      "\\trowd\\cellx2000\\pard\\intbl\\ls1 in cell\\par\\pard\\intbl x\\cell\\row"
      "\\pard after\\par");
  const std::string html = Inline(*table);
  // Every list that opens closes, also inside the cell.
  EXPECT_EQ(CountOf(html, "<ul") + CountOf(html, "<ol"),
            CountOf(html, "</ul>") + CountOf(html, "</ol>"))
      << html;
  EXPECT_EQ(CountOf(html, "<td"), 1u) << html;
  EXPECT_NE(html.find("</td>"), std::string::npos) << html;
}

// The tables of a story as their shape: per table its nesting level, then per row the cells
// with "^n" for a column span above 1, "+" for the start of a vertical merge and "=" for a
// covered cell, and the text of each cell that is not covered.
std::vector<std::string> TableShapes(DocumentModel& model) {
  PieceTable& story = *model.MainPieceTable();
  std::vector<std::string> shapes;
  TableCollection& tables = TablesOf(story);
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const Table& table = *tables.GetTable(t);
    std::string shape = std::to_string(table.NestedLevel()) + ":";
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow& row = *table.Rows().GetItem(r);
      shape += r > 0 ? ";" : "";
      for (int32_t c = 0; c < row.CellCount(); ++c) {
        const TableCell& cell = *row.GetCell(c);
        shape += c > 0 ? "," : "";
        if (cell.VerticalMerging() == MergingState::Continue) {
          shape += "=";
          continue;
        }
        const Paragraph& first = *story.Paragraphs()[cell.StartParagraphIndex()];
        for (int32_t i = first.FirstRunIndex(); i < first.LastRunIndex(); ++i)
          shape += Utf16ToUtf8(story.Run(i)->GetRawText(story.TextBuffer()));
        if (cell.ColumnSpan() > 1) shape += "^" + std::to_string(cell.ColumnSpan());
        if (cell.VerticalMerging() == MergingState::Restart) shape += "+";
      }
    }
    shapes.push_back(shape);
  }
  return shapes;
}

TEST_F(HtmlExport, TablesComeBackThroughHtml) {
  const std::vector<std::string> inputs = {
      "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table><p>after</p>",
      "<table><tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr></table>",
      "<table><tr><td rowspan=3>a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td></tr>"
      "</table>",
      "<table><tr><td>a<table><tr><td>i</td><td>j</td></tr></table></td><td>b</td></tr>"
      "</table>",
      "<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>",
      "<table border=1 cellspacing=0><caption>c</caption><tr><th>h</th><td>x</td></tr></table>",
  };
  for (const std::string& input : inputs) {
    auto first = ReadBack(input);
    const std::vector<std::string> shapes = TableShapes(*first);
    ASSERT_FALSE(shapes.empty()) << input;
    const std::string html = SaveBytes(*first);
    auto second = ReadBack(html);
    EXPECT_EQ(TableShapes(*second), shapes) << input << "\n" << html;
    EXPECT_EQ(MainText(*second), MainText(*first)) << input;
  }
  // A table of another format, merged cells and all, comes back as the same table.
  auto merged =
      Rtf("\\trowd\\clvmgf\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
          "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl \\cell c\\cell\\row"
          "\\pard after\\par");
  auto back = ReadBack(SaveBytes(*merged));
  EXPECT_EQ(TableShapes(*back), TableShapes(*merged));
}

TEST_F(HtmlExport, PicturesAreWrittenAtTheirShownSizeAndComeBack) {
  // A 50 x 40 pixel PNG shown at 96 x 48 pixels (1440 x 720 twips).
  const std::string png =
      "iVBORw0KGgoAAAANSUhEUgAAADIAAAAoCAIAAAAzED4bAAAAM0lEQVR42u3OAQkAAAjAsPcvrTVEBguwpg5KS0tLS0tL"
      "S0tL"
      "S0tLS0tLS0tLS0tL62NrAdfOyJokRI/eAAAAAElFTkSuQmCC";
  auto first =
      ReadBack("<p>a<img width=96 height=48 src=\"data:image/png;base64," + png + "\">b</p>");
  const std::string html = Inline(*first);
  ExpectContains(html, {"<img", "src=\"data:image/png;base64,", "width=\"96\"", "height=\"48\"",
                        "alt=\"\"", "border-width:0px"});
  auto second = ReadBack(html);
  std::vector<const InlinePictureRun*> pictures;
  const PieceTable& story = *second->MainPieceTable();
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    if (const auto* run = dynamic_cast<const InlinePictureRun*>(story.Run(i)))
      pictures.push_back(run);
  ASSERT_EQ(pictures.size(), 1u) << html;
  EXPECT_EQ(pictures[0]->Image().SizeInPixels(), (Size{50, 40}));
  EXPECT_EQ(pictures[0]->ActualSize(), (Size{1440, 720}));
  EXPECT_EQ(MainText(*second), MainText(*first));
}

TEST_F(HtmlExport, PictureSourcesFollowTheTargetAndTheOptions) {
  const std::string png =
      "iVBORw0KGgoAAAANSUhEUgAAADIAAAAoCAIAAAAzED4bAAAAM0lEQVR42u3OAQkAAAjAsPcvrTVEBguwpg5KS0tLS0tL"
      "S0tLS0tLS0tLS0tLS0tL62NrAdfOyJokRI/eAAAAAElFTkSuQmCC";
  auto model = ReadBack("<p>a<img src=\"data:image/png;base64," + png + "\">b</p>");
  const fs::path folder =
      fs::temp_directory_path() / ("qw_html_pictures_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::u16string target = Utf8ToUtf16((folder / "report.html").string());
  struct Case {
    UriExportType uri;
    bool embed;
    std::string source_start;
  };
  const Case kCases[] = {
      {UriExportType::Relative, false, "src=\"report_files/"},
      {UriExportType::Absolute, false, "src=\"file:///"},
      {UriExportType::Relative, true, "src=\"data:image/png;base64,"},
      // The embedding of the save before is gone again.
      {UriExportType::Relative, false, "src=\"report_files/"},
  };
  for (const Case& c : kCases) {
    HtmlDocumentExporterOptions options;
    options.SetTargetUri(target);
    options.SetUriExportType(c.uri);
    options.SetEmbedImages(c.embed);
    ExpectContains(SaveBytes(*model, options), {c.source_start});
  }
  fs::remove_all(folder);
}

// A 50 x 40 pixel PNG.
constexpr std::string_view kPng50x40 =
    "iVBORw0KGgoAAAANSUhEUgAAADIAAAAoCAIAAAAzED4bAAAAM0lEQVR42u3OAQkAAAjAsPcvrTVEBguwpg5KS0tLS0tL"
    "S0tLS0tLS0tLS0tLS0tL62NrAdfOyJokRI/eAAAAAElFTkSuQmCC";

// An EMF of 1 x 0.5 inch (1440 x 720 twips at its natural size).
std::vector<uint8_t> Emf1440x720() { return qw::testing::EmfBuilder(96, 48, 2540, 1270).Bytes(); }

// Draws nothing but remembers the sizes it was asked for.
class RecordingRasterizer final : public IMetafileRasterizer {
 public:
  std::optional<Bitmap> Draw(std::span<const uint8_t>, painting::Size canvas,
                             painting::Size drawing) override {
    canvases.push_back(canvas);
    drawings.push_back(drawing);
    Bitmap bitmap = Bitmap::Create(canvas.cx, canvas.cy, PixelFormat::Rgb24);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint8_t{255});
    return bitmap;
  }
  std::vector<painting::Size> canvases;
  std::vector<painting::Size> drawings;
};

// The first img element of the page.
std::string FirstImg(const std::string& html) {
  const size_t start = html.find("<img");
  if (start == std::string::npos) return {};
  return html.substr(start, html.find('>', start) - start + 1);
}

std::vector<const InlinePictureRun*> InlinePictures(const DocumentModel& model) {
  std::vector<const InlinePictureRun*> pictures;
  const PieceTable& story = *model.MainPieceTable();
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    if (const auto* run = dynamic_cast<const InlinePictureRun*>(story.Run(i)))
      pictures.push_back(run);
  return pictures;
}

TEST_F(HtmlExport, PictureSizeAttributesFollowTheFormatAndTheOptions) {
  enum class Source : uint8_t { Png, Emf, EmfWithoutRasterizer };
  struct Case {
    Source source;
    int32_t resolution;
    bool always;
    bool keep;
    std::string width;  // empty: no attribute
    std::string height;
    bool png_source;
    painting::Size canvas;  // asked of the rasterizer; (0, 0) for none
  };
  const Case kCases[] = {
      {Source::Png, 96, false, false, "96", "48", true, {}},
      {Source::Png, 150, false, false, "150", "75", true, {}},
      // Metafiles are drawn at their shown size, one column narrower, without size attributes.
      {Source::Emf, 96, false, false, "", "", true, {95, 48}},
      {Source::Emf, 96, true, false, "96", "48", true, {95, 48}},
      {Source::Emf, 150, false, false, "", "", true, {149, 75}},
      // Kept as they are, they state their size.
      {Source::Emf, 96, false, true, "96", "48", false, {}},
      // Without a painting system the metafile goes as it is, at its shown size.
      {Source::EmfWithoutRasterizer, 96, false, false, "96", "48", false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.source) * 1000 + c.resolution + (c.always ? 1 : 0) +
                 (c.keep ? 2 : 0));
    std::unique_ptr<DocumentModel> model;
    if (c.source == Source::Png) {
      model = ReadBack("<p>a<img width=96 height=48 src=\"data:image/png;base64," +
                       std::string(kPng50x40) + "\">b</p>");
    } else {
      model = ReadBack("<p>ab</p>");
      InsertInlinePicture(*model->MainPieceTable(), 1,
                          std::make_shared<OfficeEmfImage>(Emf1440x720()));
    }
    auto rasterizer = std::make_shared<RecordingRasterizer>();
    if (c.source != Source::EmfWithoutRasterizer)
      model->Services()->AddService<IMetafileRasterizer>(rasterizer);
    HtmlDocumentExporterOptions options;
    options.SetOverrideImageResolution(c.resolution);
    options.SetExportImageSize(c.always ? ExportImageSize::Always : ExportImageSize::Auto);
    options.SetKeepExternalImageSize(c.keep);
    const std::string img = FirstImg(SaveBytes(*model, options));
    ASSERT_FALSE(img.empty());
    const auto attribute = [&img](const std::string& name, const std::string& value) {
      if (value.empty()) {
        EXPECT_EQ(img.find(" " + name + "="), std::string::npos) << img;
      } else {
        EXPECT_NE(img.find(" " + name + "=\"" + value + "\""), std::string::npos) << img;
      }
    };
    attribute("width", c.width);
    attribute("height", c.height);
    EXPECT_EQ(img.find("src=\"data:image/png;base64,") != std::string::npos, c.png_source) << img;
    ExpectContains(img, {"alt=\"\"", "border-width:0px"});
    if (c.canvas == painting::Size{}) {
      EXPECT_TRUE(rasterizer->canvases.empty());
    } else {
      ASSERT_EQ(rasterizer->canvases.size(), 1u);
      EXPECT_EQ(rasterizer->canvases[0], c.canvas);
      EXPECT_EQ(rasterizer->drawings[0], (painting::Size{c.canvas.cx + 1, c.canvas.cy}));
    }
  }
}

// Gives one picture for every address and counts the requests.
class OnePictureStreams final : public IUriStreamService {
 public:
  explicit OnePictureStreams(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::vector<uint8_t>> GetStream(std::u16string_view) override { return bytes_; }
  std::optional<std::vector<uint8_t>> GetStream(std::u16string_view, int32_t) override {
    return bytes_;
  }
  std::optional<std::vector<uint8_t>> AsyncGetStream(std::u16string_view, int32_t,
                                                     const UriCancelStatus&) override {
    return bytes_;
  }
  void RegisterProvider(std::shared_ptr<IUriStreamProvider>) override {}
  void UnregisterProvider(const IUriStreamProvider*) override {}
  bool IsAsyncLoadingSupported(std::u16string_view) const override { return false; }

 private:
  std::vector<uint8_t> bytes_;
};

// Fails the drawing it is asked for while `fail` is set.
class FailingRasterizer final : public IMetafileRasterizer {
 public:
  std::optional<Bitmap> Draw(std::span<const uint8_t>, painting::Size canvas,
                             painting::Size) override {
    if (fail) throw Exception(u"the drawing failed");
    Bitmap bitmap = Bitmap::Create(canvas.cx, canvas.cy, PixelFormat::Rgb24);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint8_t{255});
    return bitmap;
  }
  bool fail = true;
};

// A save that embeds its pictures and fails on the way leaves the model's picture addresses as
// they were: the next save writes its pictures beside the page again.
TEST_F(HtmlExport, EmbeddingEndsWithAFailedSave) {
  auto model = ReadBack("<p>ab</p>");
  InsertInlinePicture(*model->MainPieceTable(), 1, std::make_shared<OfficeEmfImage>(Emf1440x720()));
  auto rasterizer = std::make_shared<FailingRasterizer>();
  model->Services()->AddService<IMetafileRasterizer>(rasterizer);
  const fs::path folder =
      fs::temp_directory_path() / ("qw_html_failed_embed_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  HtmlDocumentExporterOptions options;
  options.SetTargetUri(Utf8ToUtf16((folder / "report.html").string()));
  options.SetEmbedImages(true);
  EXPECT_ANY_THROW(SaveBytes(*model, options));
  rasterizer->fail = false;
  options.SetEmbedImages(false);
  ExpectContains(SaveBytes(*model, options), {"src=\"report_files/"});
  fs::remove_all(folder);
}

TEST_F(HtmlExport, FetchedPicturesStateOnlyTheSidesTheirPageAsked) {
  struct Case {
    int32_t target_width;
    int32_t target_height;
    bool width;
    bool height;
  };
  for (const Case c : {Case{96, 0, true, false}, Case{0, 48, false, true}, Case{0, 0, false, false},
                       Case{96, 48, true, true}}) {
    auto model = ReadBack("<p>ab</p>");
    model->Services()->AddService<IMetafileRasterizer>(std::make_shared<RecordingRasterizer>());
    UriImageServices services;
    services.streams = std::make_shared<OnePictureStreams>(Emf1440x720());
    const UriOfficeImage image(&model->ImageCache(), services, {u"http://example.com/a.emf"},
                               c.target_width, c.target_height, false, 1000);
    ASSERT_TRUE(image.IsLoaded());
    InsertInlinePicture(*model->MainPieceTable(), 1, image);
    const std::string img = FirstImg(Inline(*model));
    EXPECT_EQ(img.find(" width=\"96\"") != std::string::npos, c.width) << img;
    EXPECT_EQ(img.find(" height=\"48\"") != std::string::npos, c.height) << img;
  }
}

TEST_F(HtmlExport, PicturesJoinTheSpanOfTextFormattedAlike) {
  const std::string png = "data:image/png;base64," + std::string(kPng50x40);
  // After bold text the bold picture goes into the text's span.
  auto bold = ReadBack("<p>a <b>x<img src=\"" + png + "\"></b></p>");
  EXPECT_NE(Inline(*bold).find("x<img"), std::string::npos) << Inline(*bold);
  // A default-formatted picture after a hyperlink's text has a span of its own.
  auto linked =
      ReadBack("<p>a <a href=\"http://example.com/\">link</a><img src=\"" + png + "\"></p>");
  const std::string html = Inline(*linked);
  EXPECT_NE(html.find("</a></span><span><img"), std::string::npos) << html;
}

TEST_F(HtmlExport, FloatingPicturesAreWrittenInTheirLineAndFloatAgain) {
  auto model = ReadBack("<p>a<img align=right width=96 height=48 src=\"data:image/png;base64," +
                        std::string(kPng50x40) + "\">b</p>");
  const PieceTable& story = *model->MainPieceTable();
  const FloatingObjectAnchorRun* anchor = nullptr;
  for (int32_t i = 0; i < story.Runs().Count() && anchor == nullptr; ++i)
    anchor = dynamic_cast<const FloatingObjectAnchorRun*>(story.Run(i));
  ASSERT_NE(anchor, nullptr);
  const std::string html = Inline(*model);
  // A span frames the picture in its paragraph (a p cannot hold a div).
  const size_t frame = html.find("<span style=\"float:right;display:inline-block;");
  ASSERT_NE(frame, std::string::npos) << html;
  EXPECT_LT(frame, html.find("</p>")) << html;
  const std::string img = FirstImg(html.substr(frame));
  ExpectContains(img,
                 {"src=\"data:image/png;base64,", "width=\"96\"", "height=\"48\"", "float:right"});
  // The picture comes back whole, floating as it did: the img floats too.
  auto back = ReadBack(html);
  EXPECT_TRUE(InlinePictures(*back).empty()) << html;
  const PieceTable& back_story = *back->MainPieceTable();
  const FloatingObjectAnchorRun* back_anchor = nullptr;
  for (int32_t i = 0; i < back_story.Runs().Count() && back_anchor == nullptr; ++i)
    back_anchor = dynamic_cast<const FloatingObjectAnchorRun*>(back_story.Run(i));
  ASSERT_NE(back_anchor, nullptr) << html;
  ASSERT_NE(back_anchor->PictureContent(), nullptr);
  EXPECT_EQ(back_anchor->FloatingObjectProperties().HorizontalPositionAlignment(),
            RichEditShapeHorizontalAlignment::Right);
  EXPECT_EQ(back_anchor->FloatingObjectProperties().ActualSize(),
            anchor->FloatingObjectProperties().ActualSize());
  const OfficeImageReference& picture = back_anchor->PictureContent()->Image();
  EXPECT_EQ(picture.SizeInPixels(), (Size{50, 40}));
  EXPECT_EQ(picture.Image().CalculateCrc32(),
            anchor->PictureContent()->Image().Image().CalculateCrc32());
}

// What a document's main story holds of tables, lists and pictures, for comparing a document
// with what comes back through HTML.
struct StoryStructure {
  // Per table: nesting level, then per row the cells with "^n" for a span and "+"/"=" for the
  // start and the covered cells of a vertical merge.
  std::vector<std::string> tables;
  // Per numbered paragraph: its level and its label as an ol or ul can say it: "bullet" for a
  // bulleted level, the number's letters and digits for a label of one number, "number" for
  // the rest.
  std::vector<std::string> list_items;
  // Per picture, inline or floating: the format, the pixel size and the CRC of the bytes for
  // PNG, JPEG and GIF; "drawn" for the others, which the writer draws into rasters.
  std::vector<std::string> pictures;
};

std::string ListLabel(const DocumentModel& model, const Paragraph& paragraph) {
  const NumberingList& list =
      *model.Numbering().NumberingLists()[paragraph.GetNumberingListIndex()];
  const int32_t level = std::max(0, paragraph.GetListLevelIndex());
  if (list.GetLevelType(level) == NumberingType::Bullet) return "bullet";
  const std::u16string text = paragraph.GetNumberingListText();
  std::string own;
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == u'.' || text[end - 1] == u')')) --end;
  for (size_t i = 0; i < end; ++i) {
    const char16_t c = text[i];
    const bool alphanumeric =
        (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!alphanumeric) return "number";
    own += static_cast<char>(c);
  }
  return own.empty() ? "number" : own;
}

StoryStructure StructureOf(DocumentModel& model) {
  StoryStructure result;
  PieceTable& story = *model.MainPieceTable();
  TableCollection& tables = TablesOf(story);
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const Table& table = *tables.GetTable(t);
    std::string shape = std::to_string(table.NestedLevel()) + ":";
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow& row = *table.Rows().GetItem(r);
      shape += r > 0 ? "|" : "";
      for (int32_t c = 0; c < row.CellCount(); ++c) {
        const TableCell& cell = *row.GetCell(c);
        shape += c > 0 ? "," : "";
        shape += cell.VerticalMerging() == MergingState::Continue  ? "="
                 : cell.VerticalMerging() == MergingState::Restart ? "+"
                                                                   : "c";
        if (cell.ColumnSpan() > 1) shape += "^" + std::to_string(cell.ColumnSpan());
      }
    }
    result.tables.push_back(shape);
  }
  for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
    const Paragraph& paragraph = *story.Paragraphs()[i];
    if (!paragraph.IsInList()) continue;
    result.list_items.push_back(std::to_string(paragraph.GetListLevelIndex()) + " " +
                                ListLabel(model, paragraph));
  }
  const auto describe = [&result](const OfficeImageReference& reference) {
    const OfficeImage& image = reference.Image();
    const OfficeImageFormat format = image.RawFormat();
    if (format != OfficeImageFormat::Png && format != OfficeImageFormat::Jpeg &&
        format != OfficeImageFormat::Gif) {
      result.pictures.push_back("drawn");
      return;
    }
    const Size pixels = image.SizeInPixels();
    result.pictures.push_back(Utf16ToUtf8(OfficeImage::GetExtension(format)) + " " +
                              std::to_string(pixels.cx) + "x" + std::to_string(pixels.cy) + " " +
                              std::to_string(image.CalculateCrc32()));
  };
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    if (const auto* run = dynamic_cast<const InlinePictureRun*>(story.Run(i)))
      describe(run->Image());
    else if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(story.Run(i));
             anchor != nullptr && anchor->PictureContent() != nullptr)
      describe(anchor->PictureContent()->Image());
  }
  return result;
}

// Where two lists first differ, for the failure message.
std::string FirstMismatch(const std::vector<std::string>& back,
                          const std::vector<std::string>& first) {
  const auto [a, b] = std::mismatch(back.begin(), back.end(), first.begin(), first.end());
  if (a == back.end() && b == first.end()) return {};
  return " at " + std::to_string(a - back.begin()) + ": [" + (a == back.end() ? "" : *a) +
         "] instead of [" + (b == first.end() ? "" : *b) + "], " + std::to_string(back.size()) +
         " instead of " + std::to_string(first.size());
}

// What of a corpus file does not come back through HTML ("file:tables", "file:lists",
// "file:pictures"), with why.
const std::map<std::string, std::string> kStructureExceptions = {
    // Labels of several levels ("1.2.1"), numbering overrides and levels an ol cannot say.
    {"docx/poi-Numbering.docx:lists", "level of an item after a deeper one"},
    {"docx/poi-NumberingWOverrides.docx:lists", "numbering override"},
    {"docx/poi-65099.docx:lists", "label of several levels"},
    {"docx/pandoc-enumerated_headings.docx:lists", "label of several levels"},
    {"docx/pandoc-lists_sublist_reset.docx:lists", "label of several levels"},
    {"docx/tika-testWORD_override_list_numbering.docx:lists", "labels of several levels"},
    {"docx/pandoc-golden-lists.docx:lists", "level of a bulleted item"},
    // Bulleted items of text boxes are written in the text box's div and come back in the text
    // (the "[Job Title]" items of the template's box; six items of the chart's boxes).
    {"docx/poi-60316.dotx:lists", "two more bulleted items, from a text box"},
    {"docx/poi-integration-stress010.docx:lists", "six bulleted items gained, from text boxes"},
    // The last item is an empty bulleted paragraph whose mark is hidden: hidden text is not
    // written.
    {"docx/poi-bug59058.docx:lists", "the last bulleted item is hidden"},
    // Pictures of text boxes are written in the text box's div and come back in the text.
    {"docx/tika-testWORD_embedded_pics.docx:pictures", "text box pictures"},
    {"rtf/lo-tika-testWORD_embedded_pics.rtf:pictures", "text box pictures"},
    // A nested table's third row has five cells and five empty grid columns after them, where
    // the rows above span 6, 1, 1, 1, 1. The page says so exactly; reading it, the repair of
    // short rows widens the row's last cell to the next column where another row's cell ends
    // (the reader's rule for rows shorter than the table, as the other formats' readers do),
    // and the grid's then unused column goes: the spans come back as 5, 1, 1, 1, 1.
    {"rtf/lo-tika-testWORD_embedded_pics.rtf:tables", "short row widened to a column boundary"},
};

// The tables, list levels and labels and the pictures of a corpus document come back through
// HTML and our reader. A picture the writer draws (a metafile, a bare bitmap) only has to come
// back as a picture: what it is drawn into is the painting system's.
void ExpectTablesListsAndPicturesCameBack(const std::string& name, DocumentModel& first,
                                          DocumentModel& second) {
  const StoryStructure structure = StructureOf(first);
  // A story without any: notes and text boxes, written after the text, bring theirs back there.
  if (structure.tables.empty() && structure.list_items.empty() && structure.pictures.empty())
    return;
  StoryStructure back = StructureOf(second);
  for (size_t i = 0; i < back.pictures.size() && i < structure.pictures.size(); ++i)
    if (structure.pictures[i] == "drawn") back.pictures[i] = "drawn";
  const auto expect = [&name](const char* aspect, const std::vector<std::string>& got,
                              const std::vector<std::string>& wanted) {
    if (kStructureExceptions.count(name + ":" + aspect) != 0) return;
    EXPECT_EQ(got, wanted) << name << " " << aspect << FirstMismatch(got, wanted);
  };
  expect("tables", back.tables, structure.tables);
  expect("lists", back.list_items, structure.list_items);
  expect("pictures", back.pictures, structure.pictures);
}

// Every corpus document that loads keeps its text, its tables, its lists and its pictures through
// HTML and our reader (one pass over the corpus for both). Headers and footers are not written;
// notes follow the text.
TEST_F(HtmlExport, CorpusTextTablesListsAndPicturesComeBackThroughHtml) {
  const std::map<std::string, std::string> exceptions = testing::ReadRoundTripExceptions(
      fs::path(QW_SOURCE_DIR) / "tests/formats/startup/html_roundtrip_exceptions.tsv");
  int compared = 0;
  for (const char* folder : {"docx", "rtf", "html"}) {
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(QW_CORPUS_DIR) / folder)) {
      const std::string name = std::string(folder) + "/" + entry.path().filename().string();
      auto first = DocumentModel::Create();
      AddDocumentFormatServices(*first);
      try {
        LoadDocument(*first, entry.path(), RichEditDocumentFormat::Undefined);
      } catch (const Exception&) {
        continue;  // what does not load is the readers' business
      }
      std::string html;
      ASSERT_NO_THROW(html = SaveBytes(*first)) << name;
      EXPECT_EQ(SaveBytes(*first), html) << name << ": a second save differs";
      std::unique_ptr<DocumentModel> second;
      ASSERT_NO_THROW(second = ReadBack(html)) << name;
      ExpectTablesListsAndPicturesCameBack(name, *first, *second);
      // The page holds the main text, then the notes, and numbered paragraphs start with their
      // number text: the source's written text, or LibreOffice's text of it (which has the
      // numbers), whichever is nearer.
      const std::u16string text = MainText(*second);
      const double similarity = testing_support::TextSimilarity(text, WrittenText(*first));
      const std::u16string reference = ReferenceText(entry.path());
      const double to_reference =
          reference.empty() ? 0.0 : testing_support::TextSimilarity(text, reference);
      std::cout << "similarity " << name << " written=" << similarity
                << " reference=" << to_reference << "\n";
      if (exceptions.count(name) == 0) {
        EXPECT_GE(std::max(similarity, to_reference), 0.9) << name;
        // Our own page read again keeps its text.
        EXPECT_EQ(MainText(*ReadBack(SaveBytes(*second))), text) << name;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace qw::html
