// Headers and footers in the print layout view: the fields that count pages, the header each page
// shows in real documents, and the marks drawn while one is edited.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../../formats/docx/import/docx_test_package.h"
#include "../../support/rtf_document.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/api_enums.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/document/document_stories.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/fields/field_calculator_service.h"
#include "model/formatting/document_settings.h"
#include "model/story/simple_paragraph.h"
#include "print_layout_fixture.h"

namespace qw {
namespace {

std::u16string AreaText(PageArea& area) {
  std::u16string text;
  auto& story = static_cast<SimplePieceTable&>(*area.PieceTable());
  for (int32_t c = 0; c < area.Columns().Count(); ++c) {
    RowCollection& rows = area.Columns().GetItem(c)->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) {
      Row& row = *rows.GetItem(r);
      for (int32_t b = 0; b < row.Boxes().Count(); ++b)
        text += row.Boxes().GetItem(b)->GetText(story);
    }
  }
  return text;
}

// A package of the body's document part whose sections name "rIdFooter", the footer part.
std::string DocxWithFooter(const std::string& body, const std::string& footer) {
  const std::vector<uint8_t> bytes = docx::testing::MakeZip(
      {{"_rels/.rels", docx::testing::PackageRels("word/document.xml")},
       {"word/document.xml", docx::testing::DocumentXml(body)},
       {"word/_rels/document.xml.rels",
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rIdFooter\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/footer\" Target=\"footer1.xml\"/></Relationships>"},
       {"word/footer1.xml", footer}});
  return std::string(bytes.begin(), bytes.end());
}

std::string Trimmed(const std::u16string& text) {
  std::string result = Utf16ToUtf8(text);
  while (!result.empty() && static_cast<unsigned char>(result.back()) <= ' ') result.pop_back();
  return result;
}

class HeaderFooterTest : public testing::PrintLayoutFixture {
 protected:
  HeaderFooterTest() : PrintLayoutFixture(u"") {}
  void Read(std::string_view rtf) {
    DropView();
    UseModel(ReadRtfDocument(rtf));
    ActivateAndLayOut({0, 0, 4000, 12000});
  }
  void Open(const char* name) {
    DropView();
    RegisterOpenXmlImportFormat();
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    LoadDocument(*model, std::filesystem::path(QW_CORPUS_DIR) / "docx" / name,
                 RichEditDocumentFormat::Undefined);
    UseModel(std::move(model));
    ActivateAndLayOut();
  }
  // Bytes of any registered format, with the field services that update fields on load.
  void Load(const std::string& bytes) {
    DropView();
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    AddFieldServices(*model);
    MemoryStream stream(bytes);
    LoadDocument(*model, stream, RichEditDocumentFormat::Undefined, u"");
    UseModel(std::move(model));
    ActivateAndLayOut({0, 0, 4000, 12000});
  }
  std::vector<std::string> Drawn() { return Paint().Drawn(); }
  static bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::string BodyText(int32_t page) {
    return Trimmed(AreaText(*Pages().GetItem(page)->Areas().First()));
  }
  // The whole story laid out again, as the control does on the model's reset of all layout.
  void LayOutAgain() {
    view_->OnBeginDocumentUpdate();
    view_->FormattingController().Reset(false);
    PieceTable& story = Story();
    formatter_->NotifyDocumentChanged(
        DocumentModelPosition::FromLogPosition(&story, 0),
        DocumentModelPosition::FromLogPosition(&story, story.DocumentEndLogPosition()),
        DocumentLayoutResetType::AllPrimaryLayout);
    view_->OnEndDocumentUpdate();
    formatter_->WaitForPrimaryLayoutComplete();
    Render();
  }
  void EditFirstHeader() {
    Section& section = *Model().Sections().First();
    SectionHeaderFooterBase* header = section.Headers().GetObject(RichEditHeaderFooterType::Odd);
    ASSERT_NE(header, nullptr);
    Model().SetActivePieceTable(header->PieceTable());
    view_->OnActivePieceTableChanged();
  }
};

std::string Body(int paragraphs) {
  std::string rtf;
  for (int i = 0; i < paragraphs; ++i) rtf += "Paragraph number " + std::to_string(i) + "\\par ";
  return rtf;
}

// The header on each page is the one its section's and document's settings choose.
TEST_F(HeaderFooterTest, CorpusPagesShowTheirFirstOddOrEvenHeaders) {
  struct Case {
    const char* file;
    std::vector<std::string> seen;  // header texts that must appear on some page
  };
  const std::vector<Case> cases = {
      {"python-docx-sct-first-page-hdrftr.docx",
       {"Default (odd, primary) Header", "First Page Header (section 2)"}},
      {"python-docx-doc-odd-even-hdrs.docx", {"Odd page header.", "Even page header."}},
      {"poi-DiffFirstPageHeadFoot.docx",
       {"I am the header on the first page, and I\u2019m nice and simple"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Open(c.file);
    formatter_->WaitForPrimaryLayoutComplete();
    const bool odd_even = Model().DocumentSettings().DifferentOddAndEvenPages();
    std::set<std::string> texts;
    const CustomSection* previous = nullptr;
    for (int32_t i = 0; i < Pages().Count(); ++i) {
      Page& page = *Pages().GetItem(i);
      const auto* section = static_cast<const Section*>(page.Areas().First()->Section());
      const bool first_of_section = section != previous;
      previous = section;
      RichEditHeaderFooterType type = RichEditHeaderFooterType::Odd;
      if (first_of_section && section->GeneralSettings().DifferentFirstPage())
        type = RichEditHeaderFooterType::First;
      else if (odd_even && page.IsEven())
        type = RichEditHeaderFooterType::Even;
      SectionHeaderFooterBase* expected = section->Headers().CalculateActualObject(
          {.first_page_of_section = first_of_section, .is_even_page = page.IsEven()});
      if (expected == nullptr) {
        EXPECT_EQ(page.Header(), nullptr) << i;
        continue;
      }
      EXPECT_EQ(expected->Type(), type) << i;
      ASSERT_NE(page.Header(), nullptr) << i;
      EXPECT_EQ(page.Header()->PieceTable(), expected->PieceTable()) << i;
      texts.insert(Trimmed(AreaText(*page.Header())));
    }
    for (const std::string& text : c.seen) EXPECT_TRUE(texts.count(text)) << text;
  }
}

// A section that begins on a page, after a continuous break, has that page as its first: the pages
// after it show their odd and even headers, not the first page's again. A section after a page
// break still shows its first page's header on the page it begins.
TEST_F(HeaderFooterTest, APageAfterAContinuousBreakIsNotTheSectionsFirst) {
  const struct {
    const char* section_break;
    std::vector<std::string> headers;  // of the pages, from the first
  } cases[] = {
      {"\\sbknone", {"First", "Odd", "Odd"}},
      {"\\sbkpage", {"First", "First", "Odd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section_break);
    Read(std::string("{\\rtf1\\ansi\\paperw12240\\paperh15840\\titlepg{\\headerf First\\par}"
                     "{\\header Odd\\par}") +
         Body(3) + "\\sect\\sectd" + c.section_break + "\\titlepg " + Body(110) + "}");
    formatter_->WaitForPrimaryLayoutComplete();
    ASSERT_EQ(Model().Sections().Count(), 2);
    ASSERT_GE(Pages().Count(), static_cast<int32_t>(c.headers.size()));
    for (size_t i = 0; i < c.headers.size(); ++i) {
      Page& page = *Pages().GetItem(static_cast<int32_t>(i));
      ASSERT_NE(page.Header(), nullptr) << i;
      EXPECT_EQ(Trimmed(AreaText(*page.Header())), c.headers[i]) << i;
    }
  }
}

// A framed paragraph of the header placed from its paragraph stays at the header's top when the
// page has a footer: moving the footer from where it was laid out to the page's bottom moves the
// footer's frames alone (the header's page number was drawn in the middle of the page).
TEST_F(HeaderFooterTest, AHeadersFrameStaysInTheHeaderWhenTheFooterMoves) {
  for (const char* footer : {"", "{\\footer\\pard Foot\\par}"}) {
    SCOPED_TRACE(footer);
    Read(std::string("{\\rtf1\\ansi\\paperw12240\\paperh15840\\margt1440\\headery720"
                     "{\\header\\pard\\pvpara\\posy20 7\\par\\pard\\par}") +
         footer + "Body\\par}");
    Page& page = *Pages().First();
    ASSERT_NE(page.InnerParagraphFrames(), nullptr);
    ASSERT_EQ(page.InnerParagraphFrames()->Count(), 1);
    const Rect frame = page.InnerParagraphFrames()->GetItem(0)->Bounds();
    ASSERT_NE(page.Header(), nullptr);
    EXPECT_GE(frame.top, page.Header()->Bounds().top);
    EXPECT_LT(frame.top, page.ClientBounds().top);
  }
}

TEST_F(HeaderFooterTest, MarksShowOnlyWhileAHeaderIsEdited) {
  Read("{\\rtf1\\ansi\\paperw12240\\paperh15840{\\header Head\\par}" + Body(10) + "}");
  EXPECT_FALSE(Has(Drawn(), "DrawText Header"));
  EditFirstHeader();
  const std::vector<std::string> drawn = Drawn();
  EXPECT_TRUE(Has(drawn, "DrawText Header at")) << "one section: the caption alone";
  EXPECT_FALSE(Has(drawn, "Same as Previous"));
}

TEST_F(HeaderFooterTest, CaptionsNameTheKindAndTheSectionAndALinkedHeader) {
  Read(
      "{\\rtf1\\ansi\\paperw12240\\paperh15840\\facingp{\\headerl Left\\par}{\\headerr Right\\par}"
      "Section one\\par\\sect Section two\\par}");
  ASSERT_EQ(Model().Sections().Count(), 2);
  ASSERT_TRUE(Model().DocumentSettings().DifferentOddAndEvenPages());
  EditFirstHeader();
  const std::vector<std::string> drawn = Drawn();
  EXPECT_TRUE(Has(drawn, "DrawText Odd Page Header -Section 1- at"));
  // The second section uses the first one's headers.
  EXPECT_TRUE(Has(drawn, "-Section 2- at"));
  EXPECT_TRUE(Has(drawn, "DrawText Same as Previous at"));
}

// Showing hidden text once the view exists switches the filter the layout reads; the switch used to
// free the filter the view's formatting controller still held.
TEST_F(HeaderFooterTest, ShowingHiddenTextAfterTheViewExistsLaysItOut) {
  Read(
      "{\\rtf1\\ansi\\paperw12240\\paperh15840{\\header Head {\\v secret}\\par}"
      "Body {\\v hidden} end\\par}");
  ASSERT_NE(Pages().First()->Header(), nullptr);
  EXPECT_EQ(BodyText(0), "Body  end");
  EXPECT_EQ(Trimmed(AreaText(*Pages().First()->Header())), "Head");
  for (const bool shown : {true, false, true}) {
    SCOPED_TRACE(shown);
    Model().FormattingMarkVisibilityOptions().SetShowHiddenText(shown);
    LayOutAgain();
    EXPECT_EQ(BodyText(0), shown ? "Body hidden end" : "Body  end");
    ASSERT_NE(Pages().First()->Header(), nullptr);
    EXPECT_EQ(Trimmed(AreaText(*Pages().First()->Header())), shown ? "Head secret" : "Head");
  }
}

// A footer's PAGE shows the number of each page it is laid out for, NUMPAGES the page count.
TEST_F(HeaderFooterTest, FooterPageFieldsShowEachPagesNumberAndThePageCount) {
  DropView();
  UseModel(ReadRtfDocument(
      "{\\rtf1\\ansi\\paperw12240\\paperh15840{\\footer Page {\\field{\\*\\fldinst PAGE}"
      "{\\fldrslt 9}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 9}}\\par}" +
      Body(150) + "}"));
  AddFieldServices(Model());
  Model().Stories().UpdateFields(UpdateFieldOperationType::Load, nullptr);
  ActivateAndLayOut({0, 0, 4000, 12000});
  const int32_t count = Pages().Count();
  ASSERT_GE(count, 3);
  for (int32_t i = 0; i < count; ++i)
    view_->EnsurePageSecondaryFormattingComplete(*Pages().GetItem(i));
  for (int32_t i = 0; i < count; ++i) {
    Page& page = *Pages().GetItem(i);
    ASSERT_NE(page.Footer(), nullptr) << i;
    EXPECT_EQ(Trimmed(AreaText(*page.Footer())),
              "Page " + std::to_string(i + 1) + " of " + std::to_string(count))
        << i;
  }
  // Fewer pages: the count on every footer follows.
  PieceTable& story = Story();
  view_->OnBeginDocumentUpdate();
  story.DeleteContent(0, story.Paragraphs()[100]->LogPosition(), {});
  view_->OnEndDocumentUpdate();
  LayOutAgain();
  const int32_t fewer = Pages().Count();
  ASSERT_LT(fewer, count);
  for (int32_t i = 0; i < fewer; ++i)
    view_->EnsurePageSecondaryFormattingComplete(*Pages().GetItem(i));
  for (int32_t i = 0; i < fewer; ++i)
    EXPECT_EQ(Trimmed(AreaText(*Pages().GetItem(i)->Footer())),
              "Page " + std::to_string(i + 1) + " of " + std::to_string(fewer))
        << i;
}

// A footer's SECTIONPAGES counts the pages of the section each page began in: three and two in a
// document of two sections, from an RTF field, a DOCX complex field and a DOCX simple field alike
// (the result stored in the file, "9", gives way). After an edit moves a page from the first
// section to the second, both counts follow while the document's stays.
TEST_F(HeaderFooterTest, FooterSectionPagesCountsThePagesOfEachPagesSection) {
  const std::string rtf_footer =
      "{\\footer \\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 9}} of "
      "{\\field{\\*\\fldinst SECTIONPAGES \\\\* MERGEFORMAT}{\\fldrslt 9}}\\par}";
  const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}" +
                          rtf_footer + "\\pard one\\page two\\page three\\sect\\sectd" +
                          rtf_footer + "\\pard four\\page five\\par}";
  const auto complex_field = [](const std::string& code) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>" + code +
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
           "<w:r><w:t>9</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
  };
  const auto simple_field = [](const std::string& code) {
    return "<w:fldSimple w:instr=\"" + code + "\"><w:r><w:t>9</w:t></w:r></w:fldSimple>";
  };
  const auto docx = [](const std::string& page, const std::string& section_pages) {
    const std::string footer =
        "<?xml version=\"1.0\"?><w:ftr "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p>"
        "<w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>" +
        page + "<w:r><w:t xml:space=\"preserve\"> of </w:t></w:r>" + section_pages +
        "</w:p></w:ftr>";
    const std::string page_break = "<w:r><w:br w:type=\"page\"/></w:r>";
    const std::string footer_reference =
        "<w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>";
    const std::string body =
        "<w:p><w:r><w:t>one</w:t></w:r>" + page_break + "<w:r><w:t>two</w:t></w:r>" + page_break +
        "<w:r><w:t>three</w:t></w:r></w:p><w:p><w:pPr><w:sectPr>" + footer_reference +
        "</w:sectPr></w:pPr></w:p><w:p><w:r><w:t>four</w:t></w:r>" + page_break +
        "<w:r><w:t>five</w:t></w:r></w:p><w:sectPr>" + footer_reference + "</w:sectPr>";
    return DocxWithFooter(body, footer);
  };
  RegisterRtfImportFileFormat();
  RegisterOpenXmlImportFormat();
  const std::pair<const char*, std::string> files[] = {
      {"rtf", rtf},
      {"docx complex", docx(complex_field(" PAGE "), complex_field(" SECTIONPAGES "))},
      {"docx simple", docx(simple_field(" PAGE "), simple_field(" SECTIONPAGES \\* MERGEFORMAT "))},
  };
  const auto footers = [this] {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < Pages().Count(); ++i)
      view_->EnsurePageSecondaryFormattingComplete(*Pages().GetItem(i));
    for (int32_t i = 0; i < Pages().Count(); ++i) {
      PageArea* footer = Pages().GetItem(i)->Footer();
      texts.push_back(footer ? Trimmed(AreaText(*footer)) : "no footer");
    }
    return texts;
  };
  for (const auto& [kind, bytes] : files) {
    SCOPED_TRACE(kind);
    Load(bytes);
    EXPECT_EQ(footers(), (std::vector<std::string>{"Page 1 of 3", "Page 2 of 3", "Page 3 of 3",
                                                   "Page 4 of 2", "Page 5 of 2"}));
    // The page break before "three" goes and one after "four" comes: the first section has
    // two pages, the second three, the document still five.
    PieceTable& story = Story();
    const std::u16string text = story.GetPlainText(0, story.Paragraphs().Last()->EndLogPosition());
    const auto three = static_cast<int32_t>(text.find(u"three"));
    const auto four = static_cast<int32_t>(text.find(u"four"));
    ASSERT_GT(three, 0);
    ASSERT_GT(four, three);
    ASSERT_EQ(text[static_cast<size_t>(three - 1)], u'\f');
    view_->OnBeginDocumentUpdate();
    story.InsertText(four + 4, u"\fsix");
    story.DeleteContent(three - 1, 1, {});
    view_->OnEndDocumentUpdate();
    LayOutAgain();
    EXPECT_EQ(footers(), (std::vector<std::string>{"Page 1 of 2", "Page 2 of 2", "Page 3 of 3",
                                                   "Page 4 of 3", "Page 5 of 3"}));
  }
}

// Opening a file makes the page fields of its footers the layout's: the result stored in the file
// ("9") gives way to each page's number and the page count, from an RTF field and from a DOCX
// complex field alike, with no update asked for after opening.
TEST_F(HeaderFooterTest, OpeningAFileMakesItsFooterPageFieldsTheLayouts) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
      "{\\footer \\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 9}} of "
      "{\\field{\\*\\fldinst NUMPAGES \\\\* MERGEFORMAT}{\\fldrslt 9}}\\par}"
      "\\pard one\\page two\\page three\\par}";
  const auto field = [](const std::string& code) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>" + code +
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
           "<w:r><w:t>9</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
  };
  const std::string footer =
      "<?xml version=\"1.0\"?><w:ftr "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p>"
      "<w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>" +
      field(" PAGE ") + "<w:r><w:t xml:space=\"preserve\"> of </w:t></w:r>" +
      field(" NUMPAGES \\* MERGEFORMAT ") + "</w:p></w:ftr>";
  const std::string page_break = "<w:r><w:br w:type=\"page\"/></w:r>";
  const std::string body =
      "<w:p><w:r><w:t>one</w:t></w:r>" + page_break + "<w:r><w:t>two</w:t></w:r>" + page_break +
      "<w:r><w:t>three</w:t></w:r></w:p><w:sectPr><w:footerReference w:type=\"default\" "
      "r:id=\"rIdFooter\"/></w:sectPr>";
  const std::string docx = DocxWithFooter(body, footer);
  RegisterRtfImportFileFormat();
  RegisterOpenXmlImportFormat();
  const std::pair<const char*, std::string> files[] = {{"rtf", rtf}, {"docx", docx}};
  for (const auto& [kind, bytes] : files) {
    SCOPED_TRACE(kind);
    Load(bytes);
    ASSERT_EQ(Pages().Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
      view_->EnsurePageSecondaryFormattingComplete(*Pages().GetItem(i));
    for (int32_t i = 0; i < 3; ++i) {
      ASSERT_NE(Pages().GetItem(i)->Footer(), nullptr) << i;
      EXPECT_EQ(Trimmed(AreaText(*Pages().GetItem(i)->Footer())),
                "Page " + std::to_string(i + 1) + " of 3")
          << i;
    }
  }
}

}  // namespace
}  // namespace qw
