// The parts beside the body: styles, numbering, section properties with their header and footer
// parts, read through the model's load entry point from small packages built here.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "docx_test_package.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/import/drawing_destinations.h"
#include "formats/docx/import/numbering_destinations.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/docx/import/settings_destinations.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/unit_converters.h"
#include "model/core/web_settings.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/field_document_variables.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_info_caches.h"
#include "model/formatting/section_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_general_settings.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/crypto/hash_algorithm.h"
#include "platform/images/picture.h"

namespace qw::docx {
namespace {

using testing::DocumentXml;
using testing::MakeZip;
using testing::PackageRels;

// MakePackage puts these two declarations on the root element of the parts it wraps itself, so
// their content may use the w and r prefixes freely. Content that brings in drawings has to
// declare wp, a, pic or v on its own elements, as the drawing helpers further down do.
constexpr const char* kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Builds the XML of a relationships part from pairs of an id and a "type|target" string. The pair
// {"rIdS", "styles|styles.xml"} becomes a Relationship with Id rIdS, a Type ending in /styles and
// the Target styles.xml. Nothing is escaped, and no TargetMode is written, so an external link
// such as a hyperlink needs its relationships XML written by hand.
std::string Relationships(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string xml =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const auto& [id, type_and_target] : items) {
    // The split is at the first bar, so a target may hold further bars but a type may not. Without
    // a bar find gives npos, and npos + 1 wraps to 0: the whole string would then serve as both
    // the type and the target.
    const size_t bar = type_and_target.find('|');
    xml += "<Relationship Id=\"" + id +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
           type_and_target.substr(0, bar) + "\" Target=\"" + type_and_target.substr(bar + 1) +
           "\"/>";
  }
  return xml + "</Relationships>";
}

// What a test wants in its package. An empty string or map leaves the matching part and its
// relation out, so a test names the fields it is about and no more. The tests fill it with
// designated initializers, which C++ accepts in declaration order alone; a new field placed
// between others must keep body, styles, numbering and settings in that order.
struct Parts {
  std::string body;
  std::string styles;                                 // children of w:styles
  std::string numbering;                              // children of w:numbering
  // The key does double duty: it is the relation id and also part of the entry name, so "rId1" is
  // stored as word/header_rId1.xml. A header takes effect once a headerReference in some sectPr
  // names its id.
  std::map<std::string, std::string> headers;         // relation id to the children of w:hdr
  std::string settings;                               // children of w:settings
  std::string footnotes;                              // children of w:footnotes
  std::string endnotes;                               // children of w:endnotes
  // Unlike its neighbours this is the complete XML of a relationships part, root element included,
  // because it is stored as it stands.
  std::string footnote_relations;                     // the footnotes part's own relationships
  // Header ids and picture ids end up in the same document relationships, so a key here must
  // differ from the keys in headers and from the fixed ids MakePackage gives the other parts, such
  // as rIdS and rIdN.
  std::map<std::string, std::vector<uint8_t>> media;  // relation id to a picture's bytes
  std::string web_settings;                           // children of w:webSettings
  std::string comments;                               // children of w:comments
  // These are copied in last, so an entry named like a generated one replaces it. Full entry names
  // are expected, for instance word/_rels/header_rIdH.xml.rels.
  std::map<std::string, std::string> extra;           // more entries of the package, as given
};

// Collects the package as a map from entry name to content, next to a list of the relations that
// lead from the main document to its parts. A part that is given gets both an entry and a
// relation; the relations are turned into XML once the list is complete, then the extra entries go
// over the top and the map is zipped.
std::vector<uint8_t> MakePackage(const Parts& parts) {
  std::map<std::string, std::string> entries = {
      {"_rels/.rels", PackageRels("word/document.xml")},
      {"word/document.xml", DocumentXml(parts.body)},
  };
  // Targets are relative to the folder of the document part: "styles.xml" here means the entry
  // word/styles.xml. The entry name and the target must therefore be changed together, or the part
  // is in the package without being reachable.
  std::vector<std::pair<std::string, std::string>> relations;
  if (!parts.styles.empty()) {
    entries["word/styles.xml"] =
        std::string("<w:styles ") + kNamespaces + ">" + parts.styles + "</w:styles>";
    relations.emplace_back("rIdS", "styles|styles.xml");
  }
  if (!parts.numbering.empty()) {
    entries["word/numbering.xml"] =
        std::string("<w:numbering ") + kNamespaces + ">" + parts.numbering + "</w:numbering>";
    relations.emplace_back("rIdN", "numbering|numbering.xml");
  }
  if (!parts.settings.empty()) {
    entries["word/settings.xml"] =
        std::string("<w:settings ") + kNamespaces + ">" + parts.settings + "</w:settings>";
    relations.emplace_back("rIdT", "settings|settings.xml");
  }
  if (!parts.footnotes.empty()) {
    entries["word/footnotes.xml"] =
        std::string("<w:footnotes ") + kNamespaces + ">" + parts.footnotes + "</w:footnotes>";
    relations.emplace_back("rIdF", "footnotes|footnotes.xml");
  }
  // No relation is added for this entry. A part's relationships are found by name, in the _rels
  // folder beside it with .rels appended, so word/footnotes.xml has its own in
  // word/_rels/footnotes.xml.rels.
  if (!parts.footnote_relations.empty()) {
    entries["word/_rels/footnotes.xml.rels"] = parts.footnote_relations;
  }
  if (!parts.endnotes.empty()) {
    entries["word/endnotes.xml"] =
        std::string("<w:endnotes ") + kNamespaces + ">" + parts.endnotes + "</w:endnotes>";
    relations.emplace_back("rIdE", "endnotes|endnotes.xml");
  }
  for (const auto& [id, content] : parts.headers) {
    const std::string name = "header_" + id + ".xml";
    entries["word/" + name] = std::string("<w:hdr ") + kNamespaces + ">" + content + "</w:hdr>";
    relations.emplace_back(id, "header|" + name);
  }
  if (!parts.web_settings.empty()) {
    entries["word/webSettings.xml"] = std::string("<w:webSettings ") + kNamespaces + ">" +
                                      parts.web_settings + "</w:webSettings>";
    relations.emplace_back("rIdW", "webSettings|webSettings.xml");
  }
  if (!parts.comments.empty()) {
    entries["word/comments.xml"] =
        std::string("<w:comments ") + kNamespaces + ">" + parts.comments + "</w:comments>";
    relations.emplace_back("rIdC", "comments|comments.xml");
  }
  for (const auto& [id, bytes] : parts.media) {
    // Picture bytes travel as a string because the entries map holds strings. Building it from the
    // iterator pair keeps zero bytes, which a PNG contains; building it from a character pointer
    // would stop at the first one.
    entries["word/media/" + id + ".png"] = std::string(bytes.begin(), bytes.end());
    relations.emplace_back(id, "image|media/" + id + ".png");
  }
  // Has to follow the blocks above, since each of them may still add to the list. It is written
  // even when the list is empty, which gives a Relationships element without children.
  entries["word/_rels/document.xml.rels"] = Relationships(relations);
  for (const auto& [name, content] : parts.extra) entries[name] = content;
  return MakeZip(entries);
}

// The tests describe a package in Parts, call Load, and then look at the model through model_ or
// the reference Load returns. A test that needs other capabilities sets configure_ before loading.
// GoogleTest makes a new fixture object per test, so neither the model nor the hook reaches the
// next test.
class DocxStructures : public ::testing::Test {
 protected:
  // LoadDocument is asked for a format by its enum value, so the importers are registered before a
  // test body runs. TearDown takes them off again in reverse order, which leaves the registrations
  // as they were for the other tests in the program.
  void SetUp() override {
    RegisterPlainTextFileFormats();
    RegisterOpenXmlImportFormat();
  }
  void TearDown() override {
    UnregisterOpenXmlImportFormat();
    UnregisterPlainTextFileFormats();
  }

  // Builds the package, imports it into a new model and hands that model back. The reference, and
  // whatever pointers a test took from it, last until the next Load, because assigning model_
  // destroys the previous model. Tests that load twice therefore read the second result through
  // model_ or take the pointers anew.
  DocumentModel& Load(const Parts& parts) {
    model_ = DocumentModel::Create();
    AddDocumentFormatServices(*model_);
    // Runs before the import because the capabilities it changes steer what the import puts into
    // the model; set afterwards they would come too late for the content. An empty function means
    // the model's defaults.
    if (configure_) configure_(*model_);
    MemoryStream stream(MakePackage(parts));
    LoadDocument(*model_, stream, RichEditDocumentFormat::OpenXml, u"");
    return *model_;
  }
  // Counts paragraphs of the main story, table cells included; text in notes, headers and text
  // boxes has stories of its own and is not counted here. Load must have run, and the index is not
  // checked.
  Paragraph& ParagraphAt(int32_t index) { return *model_->MainPieceTable()->Paragraphs()[index]; }
  // Expected lengths are written in twips, the unit most of the file attributes use, and converted
  // here, so the expectations do not depend on which unit the model keeps its lengths in. One
  // point is 20 twips and one inch 1440.
  int32_t Twips(int32_t value) const { return model_->UnitConverter().TwipsToModelUnits(value); }
  // Goes from the paragraph's style index to the style's name, so that tests compare names and do
  // not depend on where in the collection the import placed a style.
  std::u16string StyleName(int32_t paragraph) {
    return model_->ParagraphStyles()
        .GetItem(ParagraphAt(paragraph).ParagraphStyleIndex())
        ->StyleName();
  }

  std::unique_ptr<DocumentModel> model_;
  // Stays set for the rest of the test once assigned: a later Load in the same test runs it again
  // on its new model unless the test assigns another function.
  std::function<void(DocumentModel&)> configure_;
};

// ParagraphAt in the fixture uses the same name for the model's type, so this function has to stay
// below the class; declared above it, it would hide the type there. Neither argument is escaped.
// The pPr element is written even when the properties are empty.
std::string Paragraph(const std::string& properties, const std::string& text) {
  return "<w:p><w:pPr>" + properties + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// ---- styles ----

TEST_F(DocxStructures, DocumentDefaultsStartFromTimesNewRomanTenPoints) {
  // An rPrDefault without content still leaves a complete set of character defaults, while
  // pPrDefault sets the spacing after a paragraph to 200 twips, which is 10 points.
  DocumentModel& model = Load({.body = "<w:p/>",
                               .styles = "<w:docDefaults><w:rPrDefault/><w:pPrDefault><w:pPr>"
                                         "<w:spacing w:after=\"200\"/></w:pPr></w:pPrDefault>"
                                         "</w:docDefaults>"});
  EXPECT_EQ(model.DefaultCharacterProperties().FontName(), u"Times New Roman");
  // The size is kept in half points, like the file's sz attribute: 20 stands for 10 points here,
  // and the 24 further down for 12.
  EXPECT_EQ(model.DefaultCharacterProperties().DoubleFontSize(), 20);
  EXPECT_EQ(model.DefaultParagraphProperties().SpacingAfter(), Twips(200));

  // This load destroys the model that the reference above points to, which is why the checks after
  // it go through model_.
  Load({.body = "<w:p/>",
        .styles = "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\"/>"
                  "<w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"});
  EXPECT_EQ(model_->DefaultCharacterProperties().FontName(), u"Arial");
  EXPECT_EQ(model_->DefaultCharacterProperties().DoubleFontSize(), 24);
}

// One styles part covers many cases at once, and five paragraphs then pick styles from it: a style
// with a later parent, no style, an unnamed style, an id that does not exist, and a character
// style. The style ids differ from the names on purpose where the id matters, as in N for
// "Normal".
TEST_F(DocxStructures, ParagraphStylesMatchByNameAndResolveLaterReferences) {
  const std::string styles =
      // The first default style replaces the model's "Normal"; the second is matched by name.
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"N\"><w:name w:val=\"Normal\"/>"
      "<w:pPr><w:jc w:val=\"center\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"D2\"><w:name w:val=\"Other\"/>"
      "</w:style>"
      // Based on a style that comes later.
      "<w:style w:styleId=\"Child\"><w:name w:val=\"Child\"/><w:basedOn w:val=\"Parent\"/>"
      "</w:style>"
      "<w:style w:styleId=\"Parent\"><w:name w:val=\"Parent\"/><w:rPr><w:b/></w:rPr></w:style>"
      // Unnamed styles are named after their ids.
      "<w:style w:styleId=\"u1\"/><w:style w:styleId=\"u2\"/>"
      // A name differing in case adds a style.
      "<w:style w:styleId=\"n2\"><w:name w:val=\"normal\"/></w:style>"
      // A cycle of parents is broken.
      "<w:style w:styleId=\"A\"><w:name w:val=\"A\"/><w:basedOn w:val=\"B\"/></w:style>"
      "<w:style w:styleId=\"B\"><w:name w:val=\"B\"/><w:basedOn w:val=\"A\"/></w:style>"
      // The character style links to its paragraph style.
      "<w:style w:type=\"character\" w:styleId=\"ChildChar\"><w:name w:val=\"Child Char\"/>"
      "<w:link w:val=\"Child\"/><w:rPr><w:i/></w:rPr></w:style>";
  const std::string body = Paragraph("<w:pStyle w:val=\"Child\"/>", "a") + Paragraph("", "b") +
                           Paragraph("<w:pStyle w:val=\"u2\"/>", "c") +
                           Paragraph("<w:pStyle w:val=\"missing\"/>", "d") +
                           "<w:p><w:r><w:rPr><w:rStyle w:val=\"ChildChar\"/></w:rPr><w:t>e</w:t>"
                           "</w:r></w:p>";
  DocumentModel& model = Load({.body = body, .styles = styles});
  ParagraphStyleCollection& paragraph_styles = model.ParagraphStyles();
  EXPECT_EQ(paragraph_styles.DefaultItem()->StyleName(), u"Normal");
  EXPECT_EQ(paragraph_styles.DefaultItem()->ParagraphProperties().Alignment(),
            ParagraphAlignment::Center);
  // An index of at least 1 says two things: the name was found, and it is not the first style of
  // the collection. For "Other" it shows that a second style marked as default is added as an
  // ordinary one.
  EXPECT_GE(paragraph_styles.GetStyleIndexByName(u"Other"), 1);
  EXPECT_GE(paragraph_styles.GetStyleIndexByName(u"u1"), 1);
  EXPECT_GE(paragraph_styles.GetStyleIndexByName(u"u2"), 1);
  // "normal" sits beside "Normal" with an index of its own, so names are compared with their case.
  // The centred alignment found on the default style above would be at risk if the two were
  // treated as one.
  EXPECT_GE(paragraph_styles.GetStyleIndexByName(u"normal"), 1);

  EXPECT_EQ(StyleName(0), u"Child");
  ParagraphStyle* child = paragraph_styles.GetStyleByName(u"Child");
  // Parent is read before it exists in the file order, so the link can be made only once both
  // styles are known. The assertion stops the test here since the next line goes through the
  // pointer.
  ASSERT_NE(child->Parent(), nullptr);
  EXPECT_EQ(child->Parent()->StyleName(), u"Parent");
  // Child sets no bold itself. The merged value of its paragraph is bold because the lookup goes
  // on to Parent.
  EXPECT_TRUE(ParagraphAt(0).GetMergedCharacterProperties().Info().font_bold);
  EXPECT_EQ(StyleName(1), u"Normal");
  EXPECT_EQ(StyleName(2), u"u2");
  // An id that no style has falls back to the default style, the same as the paragraph without a
  // pStyle.
  EXPECT_EQ(StyleName(3), u"Normal");

  ParagraphStyle* a = paragraph_styles.GetStyleByName(u"A");
  ParagraphStyle* b = paragraph_styles.GetStyleByName(u"B");
  // Just one of the two links has to be missing. Which of them is dropped is left open, so the
  // check does not tie the importer to an order; what matters is that a walk up the parents ends.
  EXPECT_FALSE(a->Parent() == b && b->Parent() == a);

  CharacterStyle* child_char = model.CharacterStyles().GetStyleByName(u"Child Char");
  ASSERT_NE(child_char, nullptr);
  // The link element stands on the character style alone, yet the lookup from it gives the
  // paragraph style. Child is the same object found by name above, so addresses can be compared.
  EXPECT_EQ(model.StyleLinks().GetLinkedParagraphStyle(child_char), child);
}

// A run marked right to left or complex script shows its complex-script font, size, bold and
// italic (rFonts cs, szCs, bCs, iCs), found through its rPr, its character style, its paragraph
// style and the defaults; another run keeps ascii, sz, b and i. A size of 8 points for Latin text
// and 15 for Arabic laid Arabic text out at 8, and Arabic in "Traditional Arabic" beside Latin in
// Times New Roman came out in Times New Roman.
TEST_F(DocxStructures, ComplexScriptRunsTakeTheirComplexScriptFontSizeAndWeightAsTable) {
  // Each place that can give a complex-script size has a number of its own, so the size a run ends
  // up with tells where it was found: 22 from the document defaults, 26 from the default paragraph
  // style, 30 from Base and 40 from the character style Strong.
  const std::string styles =
      "<w:docDefaults><w:rPrDefault><w:rPr>"
      "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
      "w:cs=\"Traditional Arabic\"/><w:szCs w:val=\"22\"/></w:rPr></w:rPrDefault>"
      "</w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
      "<w:name w:val=\"Normal\"/><w:rPr><w:szCs w:val=\"26\"/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:name w:val=\"Base\"/>"
      "<w:rPr><w:sz w:val=\"16\"/><w:szCs w:val=\"30\"/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Arabic\"><w:name w:val=\"Arabic\"/>"
      "<w:basedOn w:val=\"Base\"/><w:rPr><w:rtl/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Plain\"><w:name w:val=\"Plain\"/></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/>"
      "<w:rPr><w:rFonts w:cs=\"Arial\"/><w:b/><w:bCs/><w:szCs w:val=\"40\"/></w:rPr></w:style>";
  // One run per case, with the values its merged formatting should show; sizes are in half points.
  // "size from the defaults" uses Plain because that style is not based on Normal: the 26 of
  // Normal does not apply and the 22 of the defaults does. In "bold for latin only" b is on and
  // bCs is off, and the right-to-left run is not bold. The last case has no sz anywhere on its
  // path, which leaves 20.
  const struct {
    const char* name;
    std::string paragraph_properties;
    std::string run_properties;
    std::u16string font;
    int32_t double_size;
    bool bold;
    bool italic;
  } cases[] = {
      {"latin run", "", "<w:sz w:val=\"16\"/><w:szCs w:val=\"24\"/>", u"Times New Roman", 16, false,
       false},
      {"rtl run", "", "<w:sz w:val=\"16\"/><w:szCs w:val=\"24\"/><w:rtl/>", u"Traditional Arabic",
       24, false, false},
      {"cs run", "", "<w:sz w:val=\"16\"/><w:szCs w:val=\"24\"/><w:cs/>", u"Traditional Arabic", 24,
       false, false},
      {"rtl off", "", "<w:sz w:val=\"16\"/><w:szCs w:val=\"24\"/><w:rtl w:val=\"0\"/>",
       u"Times New Roman", 16, false, false},
      {"size from the default paragraph style", "", "<w:rtl/>", u"Traditional Arabic", 26, false,
       false},
      {"size from the defaults", "<w:pStyle w:val=\"Plain\"/>", "<w:rtl/>", u"Traditional Arabic",
       22, false, false},
      {"size from the paragraph style's parent", "<w:pStyle w:val=\"Base\"/>", "<w:rtl/>",
       u"Traditional Arabic", 30, false, false},
      {"marked by the paragraph style", "<w:pStyle w:val=\"Arabic\"/>", "", u"Traditional Arabic",
       30, false, false},
      {"latin text of the paragraph style", "<w:pStyle w:val=\"Base\"/>", "", u"Times New Roman",
       16, false, false},
      {"bold and italic", "", "<w:b/><w:bCs/><w:iCs/><w:rtl/>", u"Traditional Arabic", 26, true,
       true},
      {"bold for latin only", "", "<w:b/><w:bCs w:val=\"0\"/><w:rtl/>", u"Traditional Arabic", 26,
       false, false},
      {"character style", "", "<w:rStyle w:val=\"Strong\"/><w:rtl/>", u"Arial", 40, true, false},
      {"run over its character style", "",
       "<w:rStyle w:val=\"Strong\"/><w:rFonts w:ascii=\"Courier New\" w:cs=\"David\"/>"
       "<w:bCs w:val=\"0\"/><w:szCs w:val=\"18\"/><w:rtl/>",
       u"David", 18, false, false},
      {"latin font of its own", "", "<w:rFonts w:ascii=\"Courier New\" w:cs=\"David\"/>",
       u"Courier New", 20, false, false},
  };
  for (const auto& c : cases) {
    Load({.body = "<w:p><w:pPr>" + c.paragraph_properties + "</w:pPr><w:r><w:rPr>" +
                  c.run_properties + "</w:rPr><w:t>x</w:t></w:r></w:p>",
          .styles = styles});
    // The merged properties are what a reader of the document sees, after run, character style,
    // paragraph style and defaults. The result is copied out, as the next round's Load throws the
    // model away.
    const CharacterFormattingInfo info =
        model_->MainPieceTable()->Runs()[0]->GetMergedCharacterProperties().Info();
    EXPECT_EQ(info.font_name, c.font) << c.name;
    EXPECT_EQ(info.double_font_size, c.double_size) << c.name;
    EXPECT_EQ(info.font_bold, c.bold) << c.name;
    EXPECT_EQ(info.font_italic, c.italic) << c.name;
  }
}

// ---- numbering ----

TEST_F(DocxStructures, AParagraphStyleTakesTheFrameOfItsParagraphProperties) {
  // Two styles carry a framePr, one with attributes and one without. The first paragraph uses the
  // framed style, the second none, so the difference between a paragraph's own frame and the one
  // it gets through its style can be seen.
  Load({.body = Paragraph("<w:pStyle w:val=\"F\"/>", "a") + Paragraph("", "b"),
        .styles = "<w:style w:type=\"paragraph\" w:styleId=\"F\"><w:name w:val=\"Framed\"/><w:pPr>"
                  "<w:framePr w:w=\"1440\" w:hAnchor=\"page\"/></w:pPr></w:style>"
                  "<w:style w:type=\"paragraph\" w:styleId=\"G\"><w:name w:val=\"Plain\"/><w:pPr>"
                  "<w:framePr/></w:pPr></w:style>"});
  ParagraphStyleCollection& styles = model_->ParagraphStyles();
  const ParagraphStyle& framed = *styles.GetItem(styles.GetStyleIndexByName(u"Framed"));
  ASSERT_NE(framed.FrameProperties(), nullptr);
  EXPECT_EQ(framed.FrameProperties()->Width(), Twips(1440));
  EXPECT_EQ(framed.FrameProperties()->HorizontalPositionType(),
            ParagraphFrameHorizontalPositionType::Page);
  // A framePr without any attribute gives the style no frame at all: the pointer is null, not a
  // frame with default values.
  EXPECT_EQ(styles.GetItem(styles.GetStyleIndexByName(u"Plain"))->FrameProperties(), nullptr);
  // The style's frame does not become the paragraphs' own.
  EXPECT_EQ(ParagraphAt(0).FrameProperties(), nullptr);
  // The merged lookup reaches the style's frame, while the paragraph's own frame stays null.
  // Copying the frame into the paragraph would break the check above this one and would keep the
  // paragraph framed after a change of style.
  EXPECT_NE(ParagraphAt(0).GetMergedFrameProperties(), nullptr);
  EXPECT_EQ(ParagraphAt(1).GetMergedFrameProperties(), nullptr);
}

// A level's text names levels from 1, as "%1", and the model's pattern counts them from 0, as
// "%0:s". Only one digit belongs to the number: "%10" is level 1 followed by a literal 0 and gives
// "%0:s0". "%0" is not moved below zero. A percent sign without a digit after it is doubled so
// that the pattern reads as a plain percent sign.
TEST_F(DocxStructures, DisplayFormatsTakeTheModelsPattern) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"%1.%2.%3.", u"%0:s.%1:s.%2:s."},
      {u"", u""},
      {u"Step %1", u"Step %0:s"},
      {u"%10", u"%0:s0"},
      {u"%0)", u"%0:s)"},
      {u"100%", u"100%%"},
      {u"%1%", u"%0:s%%"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ConvertDisplayFormat(text), expected) << Utf16ToUtf8(text);
  }
}

// The level is the file's ilvl, which counts from 0. Nothing checks it, and one caller passes 9 on
// purpose to go past the last valid level, 8.
std::string Level(int level, const std::string& content) {
  return "<w:lvl w:ilvl=\"" + std::to_string(level) + "\">" + content + "</w:lvl>";
}

TEST_F(DocxStructures, ListsNumberTheirParagraphs) {
  // List 7 has three usable levels and one out of range. Number 3 is defined twice, the second
  // time with a list that is not there; number 4 uses the same list with a start of 5; number 5
  // names a missing list. The label of level 2 restarts under a rule of its own, lvlRestart 1.
  const std::string numbering =
      "<w:abstractNum w:abstractNumId=\"7\">" +
      Level(0, "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>") +
      Level(1,
            "<w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/>"
            "<w:lvlText w:val=\"%1.%2)\"/>") +
      Level(2,
            "<w:start w:val=\"1\"/><w:numFmt w:val=\"upperRoman\"/><w:lvlRestart w:val=\"1\"/>"
            "<w:lvlText w:val=\"%3\"/>") +
      Level(9, "<w:lvlText w:val=\"nine\"/>") +
      "</w:abstractNum>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"7\"/></w:num>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"8\"/></w:num>"
      "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"7\"/><w:lvlOverride w:ilvl=\"0\">"
      "<w:startOverride w:val=\"5\"/></w:lvlOverride></w:num>"
      "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"missing\"/></w:num>";
  // Writes a paragraph that names its list and level directly, without a style in between.
  auto numbered = [](int id, int level, const char* text) {
    return Paragraph("<w:numPr><w:ilvl w:val=\"" + std::to_string(level) + "\"/><w:numId w:val=\"" +
                         std::to_string(id) + "\"/></w:numPr>",
                     text);
  };
  const std::string body = numbered(3, 0, "a") + numbered(3, 1, "b") + numbered(3, 2, "c") +
                           numbered(3, 1, "d") + numbered(3, 2, "e") + numbered(3, 0, "f") +
                           numbered(3, 2, "g") + numbered(4, 0, "h") + numbered(5, 0, "i") +
                           numbered(0, 0, "j") + numbered(3, 12, "k");
  Load({.body = body, .numbering = numbering});
  // Two lists remain of four num elements: 3 and 4. The second element with id 3 and the one with
  // id 5 name abstract lists that do not exist and add nothing.
  ASSERT_EQ(model_->Numbering().NumberingLists().Count(), 2);
  const AbstractNumberingList& abstract = *model_->Numbering().AbstractNumberingLists().Last();
  // lvlRestart counts levels from 1 and the model keeps the distance: level index 2 minus the
  // value 1 is 1.
  EXPECT_EQ(abstract.Level(2).ListLevelProperties().RelativeRestartLevel(), 1);

  // One label for each of the paragraphs a to h. The restart rule shows in the fifth: between c
  // and e stands d on level 1, which would normally send level 2 back to I, but lvlRestart 1 ties
  // it to level 0, so e is II. After f on level 0 it does start again, and g is I. The last label
  // is the start override of list 4.
  const std::vector<std::u16string> labels = {u"1.", u"1.a)", u"I", u"1.b)",
                                              u"II", u"2.",   u"I", u"5."};
  EXPECT_EQ(abstract.Level(0).ListLevelProperties().DisplayFormatString(), u"%0:s.");
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(ParagraphAt(static_cast<int32_t>(i)).GetNumberingListText(), labels[i]) << i;
  }
  // Paragraph i names list 5, whose abstract list is missing, and paragraph j names list 0, the
  // file's way of saying no list. Both end with a negative index.
  EXPECT_LT(ParagraphAt(8).GetNumberingListIndex(), 0);
  EXPECT_LT(ParagraphAt(9).GetNumberingListIndex(), 0);
  // A level past the ninth is the ninth.
  EXPECT_EQ(ParagraphAt(10).GetListLevelIndex(), 8);
}

// The two lists refer to each other in a ring. The style LS names number 1, which uses abstract
// list 0; abstract list 1 has no levels of its own to offer and names the style, which leads back
// to list 0. Styles and numbering are separate parts, so both ends have to be read before the
// links can be made.
TEST_F(DocxStructures, NumberingStylesLinkTheirLists) {
  Parts parts;
  parts.styles =
      "<w:style w:type=\"numbering\" w:styleId=\"LS\"><w:name w:val=\"Outline List\"/><w:pPr>"
      "<w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>";
  parts.numbering =
      "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"hybridMultilevel\"/>" +
      Level(0,
            "<w:numFmt w:val=\"upperRoman\"/><w:lvlText w:val=\"%1\"/><w:suff w:val=\"space\"/>"
            "<w:lvlJc w:val=\"end\"/><w:legacy w:legacy=\"1\" w:legacySpace=\"120\" "
            "w:legacyIndent=\"360\"/>") +
      "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\"><w:numStyleLink w:val=\"LS\"/>" +
      Level(0, "<w:numFmt w:val=\"lowerLetter\"/>") +
      "</w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>";
  parts.body = Paragraph("", "x");
  DocumentModel& model = Load(parts);
  NumberingListStyleCollection& styles = model.Numbering().NumberingListStyles();
  // Ids of the file do not survive into the model, so the style is looked up by name and the links
  // below are checked against the index found here.
  const int32_t style_index = styles.GetStyleIndexByName(u"Outline List");
  ASSERT_GE(style_index, 0);
  // The abstract lists are in file order, which makes position 0 the list the style uses and
  // position 1 the one that names the style.
  ASSERT_EQ(model.Numbering().AbstractNumberingLists().Count(), 2);
  const AbstractNumberingList& own = *model.Numbering().AbstractNumberingLists()[0];
  const AbstractNumberingList& linked = *model.Numbering().AbstractNumberingLists()[1];
  // The style takes the list its pPr names; that list's abstract list links back to it.
  ASSERT_GE(styles.GetItem(style_index)->NumberingListIndex(), 0);
  EXPECT_EQ(model.Numbering()
                .NumberingLists()[styles.GetItem(style_index)->NumberingListIndex()]
                ->AbstractNumberingListIndex(),
            0);
  EXPECT_EQ(own.StyleLinkIndex(), style_index);
  // The list that names the style keeps its default levels.
  EXPECT_EQ(linked.NumberingStyleReferenceIndex(), style_index);
  // The file gives this level lowerLetter, and that is not taken: a list which refers to a style
  // gets its look from the list of that style.
  EXPECT_NE(linked.Level(0).ListLevelProperties().Format(), NumberingFormat::LowerLetter);
  // The attributes of list 0's first level come out translated: the suffix "space" is the
  // separator character itself, the justification "end" is Right, and the two legacy lengths are
  // twips.
  const ListLevelProperties& level = own.Level(0).ListLevelProperties();
  EXPECT_EQ(level.Separator(), u' ');
  EXPECT_EQ(level.Alignment(), ListNumberAlignment::Right);
  EXPECT_TRUE(level.Legacy());
  EXPECT_EQ(level.LegacySpace(), Twips(120));
  EXPECT_EQ(level.LegacyIndent(), Twips(360));
  // A hybrid list's levels have template codes of their own (level 0 was read after the type,
  // without one).
  for (int32_t i = 1; i < 9; ++i) EXPECT_NE(own.Level(i).ListLevelProperties().TemplateCode(), 0);
}

// The same numbering part is read under two sets of capabilities, with a bullet level and a number
// level with an empty text. What is not allowed turns into what is allowed, so the paragraphs keep
// a list either way.
TEST_F(DocxStructures, LevelsFollowTheListsTheDocumentTakes) {
  const std::string numbering =
      "<w:abstractNum w:abstractNumId=\"0\">" +
      Level(0, "<w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/>") +
      Level(1, "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"\"/>") +
      "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
  // Sets the hook for the next Load. The inner function copies both options, since it runs after
  // this call has returned and references to the parameters would be dead by then. The cast is
  // needed because Set belongs to the concrete options class, not to the type the model returns.
  auto only = [this](DocumentCapabilityOption allowed, DocumentCapabilityOption refused) {
    configure_ = [=](DocumentModel& model) {
      auto& capabilities = static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities());
      capabilities.Set(allowed, DocumentCapability::Enabled);
      capabilities.Set(refused, DocumentCapability::Disabled);
    };
  };
  // Numbering only: the bullet level is numbered, an empty text becomes "%1.".
  only(DocumentCapabilityOption::Simple, DocumentCapabilityOption::Bulleted);
  Load({.body = Paragraph("", "x"), .numbering = numbering});
  const AbstractNumberingList* list = model_->Numbering().AbstractNumberingLists()[0];
  // Level 0 was written as a bullet with the text "o". With bullets refused it becomes a decimal
  // level, and its text is replaced along with its format, because a bare letter would show no
  // number.
  EXPECT_EQ(list->Level(0).ListLevelProperties().Format(), NumberingFormat::Decimal);
  EXPECT_EQ(list->Level(0).ListLevelProperties().DisplayFormatString(), u"%0:s.");
  EXPECT_EQ(list->Level(1).ListLevelProperties().DisplayFormatString(), u"%0:s.");
  // Bullets only: every level is a bullet in the Symbol font.
  only(DocumentCapabilityOption::Bulleted, DocumentCapabilityOption::Simple);
  Load({.body = Paragraph("", "x"), .numbering = numbering});
  // Taken again from the new model; the old pointer went away with the model of the first load.
  list = model_->Numbering().AbstractNumberingLists()[0];
  // Level 1 was a decimal level in the file. As a bullet it needs a character and a font that
  // belong together: U+00B7 is the bullet sign when shown in Symbol.
  EXPECT_EQ(list->Level(1).ListLevelProperties().Format(), NumberingFormat::Bullet);
  EXPECT_EQ(list->Level(1).ListLevelProperties().DisplayFormatString(), u"\u00B7");
  EXPECT_EQ(list->Level(1).CharacterProperties().FontName(), u"Symbol");
}

// Two numbers share one abstract list, and the second replaces the first level with its own
// format, text and start. The labels show which level is in use by their look, decimal with a
// point or a letter with a bracket, and which count is in use by their value.
TEST_F(DocxStructures, LevelOverrideWithItsOwnLevelReplacesTheLevel) {
  const std::string numbering =
      "<w:abstractNum w:abstractNumId=\"1\">" +
      Level(0, "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>") +
      "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\">"
      "<w:startOverride w:val=\"2\"/>" +
      Level(0,
            "<w:start w:val=\"2\"/><w:numFmt w:val=\"upperLetter\"/><w:lvlText "
            "w:val=\"%1)\"/>") +
      "</w:lvlOverride></w:num>";
  auto item = [](int id, const char* text) {
    return Paragraph(
        "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(id) + "\"/></w:numPr>",
        text);
  };
  // Paragraph a counts 1 in the plain list. The override starts at 2, so b is the second letter,
  // B, and c goes on to C. Counting on from a alone would also give B for b, so the second half of
  // the test separates the two rules.
  Load({.body = item(1, "a") + item(2, "b") + item(2, "c"), .numbering = numbering});
  EXPECT_EQ(ParagraphAt(0).GetNumberingListText(), u"1.");
  EXPECT_EQ(ParagraphAt(1).GetNumberingListText(), u"B)");
  EXPECT_EQ(ParagraphAt(2).GetNumberingListText(), u"C)");

  // Without a start override the override's level counts from its own start when the level has
  // not been counted yet; otherwise it goes on with the abstract list's count.
  const std::string own_start =
      "<w:abstractNum w:abstractNumId=\"1\">" +
      Level(0, "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>") +
      "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\">" +
      Level(0,
            "<w:start w:val=\"3\"/><w:numFmt w:val=\"upperLetter\"/><w:lvlText w:val=\"%1)\"/>") +
      "</w:lvlOverride></w:num>";
  // Nothing has been counted when b comes, so the level's own start of 3 applies and gives C, then
  // D for 4. Paragraph d belongs to number 1, with the plain level, yet it shows 5: both numbers
  // count in the abstract list they share.
  Load({.body = item(2, "b") + item(2, "c") + item(1, "d"), .numbering = own_start});
  EXPECT_EQ(ParagraphAt(0).GetNumberingListText(), u"C)");
  EXPECT_EQ(ParagraphAt(1).GetNumberingListText(), u"D)");
  EXPECT_EQ(ParagraphAt(2).GetNumberingListText(), u"5.");
  // Here a has already counted to 1, so b goes on with 2 and is B; the start of 3 is not used.
  Load({.body = item(1, "a") + item(2, "b"), .numbering = own_start});
  EXPECT_EQ(ParagraphAt(1).GetNumberingListText(), u"B)");
}

TEST_F(DocxStructures, RestartValuesCountLevelsFromOne) {
  // relative is the distance from the level to the one that restarts it, counted back from the
  // level before, and suppressed says that the level never restarts.
  struct Case {
    int level;
    const char* restart;
    int relative;
    bool suppressed;
  };
  // The distance is the level index minus the file's value: 2 - 1 is 1, and 2 - 2 is 0, the
  // ordinary restart after the level directly above. The value 0 turns restarting off. A value
  // past the level itself, 5 at level 1, would give a negative distance and is held at 0.
  const Case cases[] = {{2, "1", 1, false},
                        {2, "2", 0, false},
                        {1, "1", 0, false},
                        {1, "0", 0, true},
                        {1, "5", 0, false}};
  for (const Case& c : cases) {
    // The same level text also carries a negative start. It must not stop the import, and the
    // check below expects it to be held at 0.
    Load({.body = "<w:p/>",
          .numbering = "<w:abstractNum w:abstractNumId=\"1\">" +
                       Level(c.level, std::string("<w:start w:val=\"-4\"/><w:lvlRestart "
                                                  "w:val=\"") +
                                          c.restart + "\"/>") +
                       "</w:abstractNum>"});
    const ListLevelProperties& properties =
        model_->Numbering().AbstractNumberingLists().Last()->Level(c.level).ListLevelProperties();
    EXPECT_EQ(properties.Start(), 0);
    EXPECT_EQ(properties.RelativeRestartLevel(), c.relative) << c.level << " " << c.restart;
    EXPECT_EQ(properties.SuppressRestart(), c.suppressed) << c.level << " " << c.restart;
  }
}

// A style can name a list that is defined in another part. Its list id and level must be kept
// until the numbering is known and then be turned into an index. The four paragraphs use that
// style's list, refuse it, refuse it while setting an indent, and refuse a list they never had.
TEST_F(DocxStructures, StylesTakeTheirListsAfterTheNumberingPart) {
  const std::string styles =
      "<w:style w:styleId=\"L\"><w:name w:val=\"List Style\"/><w:pPr><w:numPr>"
      "<w:ilvl w:val=\"1\"/><w:numId w:val=\"3\"/></w:numPr></w:pPr></w:style>";
  const std::string numbering =
      "<w:abstractNum w:abstractNumId=\"0\">" + Level(0, "<w:lvlText w:val=\"%1.\"/>") +
      Level(1, "<w:start w:val=\"1\"/><w:lvlText w:val=\"(%2)\"/>") +
      "</w:abstractNum><w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/></w:num>";
  Load({.body = Paragraph("<w:pStyle w:val=\"L\"/>", "a") +
                Paragraph("<w:pStyle w:val=\"L\"/><w:numPr><w:numId w:val=\"0\"/></w:numPr>", "b") +
                Paragraph("<w:pStyle w:val=\"L\"/><w:ind w:left=\"300\"/><w:numPr><w:numId "
                          "w:val=\"0\"/></w:numPr>",
                          "c") +
                Paragraph("<w:numPr><w:numId w:val=\"0\"/></w:numPr>", "d"),
        .styles = styles,
        .numbering = numbering});
  // The index is the position in the model, 0 for the one list, while the file calls it 3. The
  // level comes from the style as well, and level 1 with "(%2)" makes the label (1).
  EXPECT_EQ(ParagraphAt(0).GetNumberingListIndex(), 0);
  EXPECT_EQ(ParagraphAt(0).GetListLevelIndex(), 1);
  EXPECT_EQ(ParagraphAt(0).GetNumberingListText(), u"(1)");
  // numId 0 takes the style's list away, and its indents where the paragraph sets none.
  EXPECT_LT(ParagraphAt(1).GetNumberingListIndex(), 0);
  // The two indents are checked for being set and not just for being 0. A value that is merely
  // absent would let the indents of the style's list through, and the paragraph would stay
  // indented without its number.
  const ParagraphProperties& removed = ParagraphAt(1).ParagraphProperties();
  EXPECT_TRUE(removed.Uses(paragraph_value::kLeftIndent) &&
              removed.Uses(paragraph_value::kFirstLineIndent));
  EXPECT_EQ(removed.LeftIndent(), 0);
  // An indent the paragraph gives itself wins over the removal, so 300 twips stay.
  EXPECT_EQ(ParagraphAt(2).ParagraphProperties().LeftIndent(), Twips(300));
  // Without a style list there is nothing to take away.
  EXPECT_FALSE(ParagraphAt(3).ParagraphProperties().Uses(paragraph_value::kLeftIndent));
  EXPECT_LT(ParagraphAt(3).GetNumberingListIndex(), 0);
}

// ---- sections, headers and footers ----

TEST_F(DocxStructures, SectionPropertiesAsTable) {
  // The check receives the last section of a one-section document, whose sectPr holds nothing but
  // the properties under test.
  struct Case {
    const char* name;
    std::string properties;
    std::function<void(const Section&)> check;
  };
  // The lambdas reach model_ through the fixture when they are called, after their own case has
  // been loaded, so Twips and the caches they read belong to the current model and not to an
  // earlier one.
  const Case cases[] = {
      {"no page size attributes", "<w:pgSz/>",
       [&](const Section& s) {
         // 12240 by 15840 twips is 8.5 by 11 inches, the Letter page, taken for both sides when
         // pgSz has no attributes.
         EXPECT_EQ(s.Page().Width(), Twips(12240));
         EXPECT_EQ(s.Page().Height(), Twips(15840));
       }},
      {"landscape kept", "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>",
       [&](const Section& s) {
         EXPECT_EQ(s.Page().Width(), Twips(16838));
         EXPECT_EQ(s.Page().Height(), Twips(11906));
         EXPECT_TRUE(s.Page().Landscape());
       }},
      {"a page of a twip is a tenth of an inch", "<w:pgSz w:w=\"1\" w:h=\"1\"/>",
       [&](const Section& s) {
         // A tenth of an inch is 144 twips. It is the least a side may have, which keeps a broken
         // file from producing a page without any room.
         EXPECT_EQ(s.Page().Width(), Twips(144));
         EXPECT_EQ(s.Page().Height(), Twips(144));
         EXPECT_EQ(s.Page().PaperKind(), RichEditPaperKind::Custom);
       }},
      // The paper is the one the size belongs to, whatever code the file gives or leaves out.
      {"an A4 size is A4 paper", "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>",
       [&](const Section& s) { EXPECT_EQ(s.Page().PaperKind(), RichEditPaperKind::A4); }},
      {"a landscape A4 size is A4 paper",
       "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>",
       [&](const Section& s) { EXPECT_EQ(s.Page().PaperKind(), RichEditPaperKind::A4); }},
      {"a size of no paper is custom", "<w:pgSz w:w=\"10000\" w:h=\"10000\" w:code=\"9\"/>",
       [&](const Section& s) { EXPECT_EQ(s.Page().PaperKind(), RichEditPaperKind::Custom); }},
      {"a paper code alone gives its size", "<w:pgSz w:code=\"9\"/>",
       [&](const Section& s) {
         // These are the dimensions kept for the paper code, each one twip more than the 11906 by
         // 16838 given in the A4 cases above. Both sizes count as A4, so the match between size
         // and paper leaves some room.
         EXPECT_EQ(s.Page().Width(), Twips(11907));
         EXPECT_EQ(s.Page().Height(), Twips(16839));
         EXPECT_EQ(s.Page().PaperKind(), RichEditPaperKind::A4);
       }},
      {"a landscape paper code alone gives its size turned",
       "<w:pgSz w:code=\"9\" w:orient=\"landscape\"/>",
       [&](const Section& s) {
         // Without a size of its own the paper is turned by the orientation. In the earlier
         // landscape case the file had already swapped width and height, and there they are kept
         // as given; swapping them again would make the page upright.
         EXPECT_EQ(s.Page().Width(), Twips(16839));
         EXPECT_EQ(s.Page().Height(), Twips(11907));
         EXPECT_EQ(s.Page().PaperKind(), RichEditPaperKind::A4);
       }},
      {"an unknown paper code is Letter", "<w:pgSz w:code=\"500\"/>",
       [&](const Section& s) {
         EXPECT_EQ(s.Page().Width(), Twips(12240));
         EXPECT_EQ(s.Page().PaperKind(), RichEditPaperKind::Letter);
       }},
      {"margins",
       "<w:pgMar w:top=\"1440\" w:right=\"1000\" w:bottom=\"-1200\" w:left=\"800\" "
       "w:header=\"700\" w:footer=\"600\" w:gutter=\"0\"/>",
       [&](const Section& s) {
         // A negative top or bottom margin is meaningful in the file format, where it fixes the
         // margin regardless of the header or footer, so the sign has to survive the import.
         EXPECT_EQ(s.Margins().Top(), Twips(1440));
         EXPECT_EQ(s.Margins().Right(), Twips(1000));
         EXPECT_EQ(s.Margins().Bottom(), Twips(-1200));
         EXPECT_EQ(s.Margins().Left(), Twips(800));
         EXPECT_EQ(s.Margins().HeaderOffset(), Twips(700));
         EXPECT_EQ(s.Margins().FooterOffset(), Twips(600));
       }},
      {"two equal columns", "<w:cols w:num=\"2\" w:space=\"720\"/>",
       [&](const Section& s) {
         EXPECT_EQ(s.Columns().ColumnCount(), 2);
         EXPECT_TRUE(s.Columns().EqualWidthColumns());
         EXPECT_EQ(s.Columns().Space(), Twips(720));
       }},
      {"no columns keep the document's default spacing", "",
       [&](const Section& s) {
         // The default spacing is read from the model's own cache instead of being written here as
         // a number, so the test holds when that default is changed.
         EXPECT_EQ(s.Columns().Space(),
                   model_->Cache().SectionCaches().ColumnsInfoCache().DefaultItem().space);
       }},
      {"columns without a space keep the default spacing", "<w:cols w:num=\"2\"/>",
       [&](const Section& s) {
         EXPECT_EQ(s.Columns().Space(),
                   model_->Cache().SectionCaches().ColumnsInfoCache().DefaultItem().space);
       }},
      {"paper sources at least 1", "<w:paperSrc w:first=\"0\" w:other=\"3\"/>",
       [&](const Section& s) {
         // A source of 0 is lifted to 1 when the attribute is there. In the next case the
         // attribute is left out, and then 0 stays: a missing value and a zero are different
         // things here.
         EXPECT_EQ(s.GeneralSettings().FirstPagePaperSource(), 1);
         EXPECT_EQ(s.GeneralSettings().OtherPagePaperSource(), 3);
       }},
      {"a paper source left out keeps the section's", "<w:paperSrc w:first=\"2\"/>",
       [&](const Section& s) {
         EXPECT_EQ(s.GeneralSettings().FirstPagePaperSource(), 2);
         EXPECT_EQ(s.GeneralSettings().OtherPagePaperSource(), 0);
       }},
      {"one valid column is equal columns",
       "<w:cols w:num=\"2\" w:equalWidth=\"0\"><w:col w:w=\"3000\"/><w:col/></w:cols>",
       [&](const Section& s) { EXPECT_TRUE(s.Columns().EqualWidthColumns()); }},
      {"title page bare", "<w:titlePg/>",
       [&](const Section& s) { EXPECT_TRUE(s.GeneralSettings().DifferentFirstPage()); }},
      {"title page off", "<w:titlePg w:val=\"0\"/>",
       [&](const Section& s) { EXPECT_FALSE(s.GeneralSettings().DifferentFirstPage()); }},
      {"line numbers", "<w:lnNumType w:countBy=\"5\"/>",
       [&](const Section& s) {
         // countBy alone switches line numbers on. The rest takes the defaults of the element:
         // start at 1, no set distance, and counting anew on each page.
         EXPECT_EQ(s.LineNumbering().Step(), 5);
         EXPECT_EQ(s.LineNumbering().StartingLineNumber(), 1);
         EXPECT_EQ(s.LineNumbering().Distance(), 0);
         EXPECT_EQ(s.LineNumbering().NumberingRestartType(), RichEditLineNumberingRestart::NewPage);
       }},
      {"negative page number start", "<w:pgNumType w:start=\"-3\"/>",
       [&](const Section& s) {
         // The start is held at 0, and its presence alone means that the numbering no longer
         // continues from the section before.
         EXPECT_EQ(s.PageNumbering().FirstPageNumber(), 0);
         EXPECT_FALSE(s.PageNumbering().ContinueNumbering());
       }},
      {"continuous start", "<w:type w:val=\"continuous\"/>",
       [&](const Section& s) {
         EXPECT_EQ(s.GeneralSettings().StartType(), RichEditSectionStartType::Continuous);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sectPr directly in the body belongs to the last section, and with no section break in a
    // paragraph that is the single one there is.
    Load({.body = "<w:p/><w:sectPr>" + c.properties + "</w:sectPr>"});
    c.check(*model_->Sections().Last());
  }
}

// A sectPr inside a paragraph's properties ends a section at that paragraph. The one in the table
// cell must not, since a section cannot end in the middle of a table; counting it would give three
// sections. The two page widths show that each sectPr reached the section it closes.
TEST_F(DocxStructures, ParagraphSectionBreaksEndSectionsButNotInCells) {
  const std::string body =
      Paragraph("<w:sectPr><w:pgSz w:w=\"11907\" w:h=\"16839\"/></w:sectPr>", "a") +
      "<w:tbl><w:tr><w:tc>" + Paragraph("<w:sectPr/>", "cell") + "</w:tc></w:tr></w:tbl>" +
      Paragraph("", "b") + "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/></w:sectPr>";
  DocumentModel& model = Load({.body = body});
  ASSERT_EQ(model.Sections().Count(), 2);
  EXPECT_EQ(model.Sections().GetItem(0)->Page().Width(), Twips(11907));
  EXPECT_EQ(model.Sections().GetItem(1)->Page().Width(), Twips(16838));
}

// A section starts from the defaults: what the section before it set and its own sectPr leaves
// out does not carry over.
TEST_F(DocxStructures, ASectionTakesNothingOfTheSectionBeforeIt) {
  // Margins, title page, vertical alignment, line numbers and page numbers are set here to values
  // that differ from the defaults, so that a value carried over into the next section can be told
  // from a default.
  const std::string first =
      "<w:sectPr><w:pgMar w:top=\"2000\" w:right=\"2100\" w:bottom=\"2200\" w:left=\"2300\" "
      "w:header=\"900\" w:footer=\"800\"/><w:titlePg/><w:vAlign w:val=\"center\"/>"
      "<w:lnNumType w:countBy=\"5\"/><w:pgNumType w:start=\"3\" w:fmt=\"lowerRoman\" "
      "w:chapSep=\"emDash\"/></w:sectPr>";
  const std::string body = Paragraph(first, "front") + Paragraph("", "main") +
                           "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" "
                           "w:orient=\"landscape\"/></w:sectPr>";
  DocumentModel& model = Load({.body = body});
  ASSERT_EQ(model.Sections().Count(), 2);
  // The first section is checked too. Otherwise the test would pass if the properties had not been
  // read at all and both sections had the defaults.
  const Section& front = *model.Sections().GetItem(0);
  EXPECT_EQ(front.Margins().Top(), Twips(2000));
  EXPECT_TRUE(front.GeneralSettings().DifferentFirstPage());
  EXPECT_EQ(front.PageNumbering().NumberingFormat(), NumberingFormat::LowerRoman);
  EXPECT_EQ(front.PageNumbering().ChapterSeparator(), u'\x2014');
  EXPECT_EQ(front.PageNumbering().FirstPageNumber(), 3);

  const Section& main = *model.Sections().GetItem(1);
  SectionInfoCaches& defaults = model.Cache().SectionCaches();
  EXPECT_TRUE(main.Page().Landscape());
  // The whole margin record is compared with the cache's default, which covers the margins, header
  // and footer offsets together and any member added to it later.
  EXPECT_TRUE(main.Margins().Info() == defaults.MarginsInfoCache().DefaultItem());
  EXPECT_FALSE(main.GeneralSettings().DifferentFirstPage());
  EXPECT_EQ(main.GeneralSettings().VerticalTextAlignment(), VerticalAlignment::Top);
  EXPECT_EQ(main.LineNumbering().Step(), 0);
  EXPECT_TRUE(main.PageNumbering().ContinueNumbering());
  EXPECT_EQ(main.PageNumbering().NumberingFormat(), NumberingFormat::Decimal);
}

TEST_F(DocxStructures, HeadersFillTheirSlotsFromTheirParts) {
  // The reference without a type fills the odd slot, which is also what the type "default" means.
  // Two references claim the even slot, and the last reference names a relation that does not
  // exist.
  Parts parts;
  parts.headers = {{"rId1", Paragraph("", "odd")},
                   {"rId2", Paragraph("", "first")},
                   {"rId3", Paragraph("", "even 1")},
                   {"rId4", Paragraph("", "even 2")}};
  parts.body =
      "<w:p/><w:sectPr><w:headerReference r:id=\"rId1\"/>"
      "<w:headerReference w:type=\"first\" r:id=\"rId2\"/>"
      "<w:headerReference w:type=\"even\" r:id=\"rId3\"/>"
      "<w:headerReference w:type=\"even\" r:id=\"rId4\"/>"
      "<w:headerReference w:type=\"default\" r:id=\"rIdMissing\"/></w:sectPr>";
  // Looks the section up through model_ at each call, so the same function serves both loads.
  // "(none)" sets a missing header apart from one that exists but is empty.
  auto header_text = [&](RichEditHeaderFooterType type) -> std::u16string {
    const SectionHeaderFooterBase* header = model_->Sections().Last()->Headers().GetObject(type);
    if (header == nullptr) return u"(none)";
    const PieceTable& story = DocumentModel::PieceTableOf(*header);
    return story.GetPlainText(0, story.DocumentEndLogPosition());
  };
  Load(parts);
  EXPECT_EQ(header_text(RichEditHeaderFooterType::Odd), u"odd");
  EXPECT_EQ(header_text(RichEditHeaderFooterType::First), u"first");
  // The later of the two even references wins. The odd slot keeps its text at the same time,
  // although the reference with the missing relation comes after it: a relation that leads nowhere
  // does not empty a slot.
  EXPECT_EQ(header_text(RichEditHeaderFooterType::Even), u"even 2");

  // The package stays the same and the capability alone changes, so the missing header in the
  // second load is due to the capability.
  configure_ = [](DocumentModel& model) {
    static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities())
        .Set(DocumentCapabilityOption::HeadersFooters, DocumentCapability::Disabled);
  };
  Load(parts);
  EXPECT_EQ(header_text(RichEditHeaderFooterType::Odd), u"(none)");
}

// The text of a story with note references shown as [f<index>] and [e<index>].
std::u16string NoteStoryText(const PieceTable& story) {
  std::u16string text;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    // Note references are handled before the plain-text branch because the index is wanted, not
    // whatever text the run gives. Footnote and endnote runs share this base, so the cast to
    // EndNoteRun below picks the letter.
    if (const auto* note = dynamic_cast<const FootNoteRunBase*>(run)) {
      text += (dynamic_cast<const EndNoteRun*>(run) ? u"[e" : u"[f") +
              Utf8ToUtf16(std::to_string(note->NoteIndex())) + u"]";
    } else if (dynamic_cast<const ParagraphRun*>(run)) {
      text += u"|";
    } else {
      text += run->GetPlainText(story.TextBuffer());
    }
  }
  return text;
}

TEST_F(DocxStructures, NotesAreStoriesOfTheirOwn) {
  Parts parts;
  // The id is passed as text and may repeat. Both notes with id 2 below are made this way.
  auto note = [](const char* tag, const char* id, const std::string& content) {
    return std::string("<w:") + tag + " w:id=\"" + id + "\">" + content + "</w:" + tag + ">";
  };
  parts.footnotes =
      "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
      "</w:footnote><w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r>"
      "<w:continuationSeparator/></w:r></w:p></w:footnote>" +
      note("footnote", "1",
           "<w:p><w:r><w:footnoteRef/><w:endnoteRef/><w:t>one</w:t></w:r><w:hyperlink "
           "r:id=\"rIdL\"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>") +
      note("footnote", "2", "<w:p><w:r><w:t>first two</w:t></w:r></w:p>") +
      note("footnote", "2", "<w:p><w:r><w:t>second two</w:t></w:r></w:p>");
  // Written out by hand because the target is external, which Relationships cannot express. The id
  // rIdL exists in this part alone; looked up in the document's relationships it would not be
  // found.
  parts.footnote_relations =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rIdL\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "hyperlink\" Target=\"http://example.com/note\" TargetMode=\"External\"/>"
      "</Relationships>";
  parts.endnotes = note("endnote", "1", "<w:p><w:r><w:endnoteRef/><w:t>end</w:t></w:r></w:p>");
  // The references go to a note that exists, to one whose id is used twice, to one that is
  // missing, and to an endnote with the same id as a footnote. Footnotes and endnotes are separate
  // collections, so id 1 means two different notes.
  parts.body =
      "<w:p><w:r><w:t>a</w:t><w:footnoteReference w:id=\"1\"/><w:t>b</w:t>"
      "<w:footnoteReference w:id=\"2\"/><w:footnoteReference w:id=\"9\"/>"
      "<w:endnoteReference w:id=\"1\"/></w:r></w:p>";
  DocumentModel& model = Load(parts);
  // The separators come first, so note 1 is the third; both notes of id 2 are kept.
  ASSERT_EQ(model.Stories().FootNotes().Count(), 5);
  ASSERT_EQ(model.Stories().EndNotes().Count(), 1);
  // References hold the index in the collection, not the id. Id 1 is at index 2 behind the two
  // separators. Id 2 leads to index 4, the later of its two notes. Id 9 has no note and leaves
  // nothing in the text. The bar at the end is the paragraph mark.
  EXPECT_EQ(NoteStoryText(*model.MainPieceTable()), u"a[f2]b[f4][e0]|");
  // Inside a footnote the footnoteRef shows the note's own number, and the endnoteRef beside it
  // adds nothing. The hyperlink arrives as a field: its code after the character 0x13, then 0x15,
  // then the visible text.
  EXPECT_EQ(NoteStoryText(DocumentModel::PieceTableOf(*model.Stories().FootNotes().GetItem(2))),
            u"[f2]one\x13HYPERLINK \"http://example.com/note\"\x15link|");
  EXPECT_EQ(NoteStoryText(DocumentModel::PieceTableOf(*model.Stories().FootNotes().GetItem(3))),
            u"first two|");
  EXPECT_EQ(NoteStoryText(DocumentModel::PieceTableOf(*model.Stories().EndNotes().GetItem(0))),
            u"[e0]end|");
  // The link in the note resolves against the notes part's relationships.
  const PieceTable& first = DocumentModel::PieceTableOf(*model.Stories().FootNotes().GetItem(2));
  // Links are kept by field index in each story, so 0 is the first field of this note and not of
  // the document body.
  const HyperlinkInfo* link = first.HyperlinkInfos().TryGetHyperlinkInfo(0);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->navigate_uri, u"http://example.com/note");
}

TEST_F(DocxStructures, CommentsLeaveNoTrace) {
  Parts parts;
  // The comment holds the things that could leak out of it: text, a table, a bookmark and a
  // footnote reference. If its content were read into the main story, one of the checks below
  // would notice.
  parts.comments =
      "<w:comment w:id=\"0\" w:author=\"Ann\" w:date=\"2026-01-02T03:04:05Z\" w:initials=\"A\">"
      "<w:p><w:r><w:t>remark</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t>"
      "</w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:bookmarkStart w:id=\"7\" w:name=\"inside\"/>"
      "<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:bookmarkEnd w:id=\"7\"/></w:p>"
      "</w:comment><w:comment w:id=\"1\"><w:p><w:r><w:t>second</w:t></w:r></w:p></w:comment>";
  parts.footnotes = "<w:footnote w:id=\"1\"><w:p><w:r><w:t>note</w:t></w:r></w:p></w:footnote>";
  parts.body =
      "<w:p><w:r><w:t>a</w:t></w:r><w:commentRangeStart w:id=\"0\"/><w:r><w:t>b</w:t></w:r>"
      "<w:commentRangeEnd w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r>"
      "<w:r><w:t>c</w:t></w:r></w:p>";
  DocumentModel& model = Load(parts);
  EXPECT_EQ(NoteStoryText(*model.MainPieceTable()), u"abc|");
  EXPECT_EQ(model.MainPieceTable()->Paragraphs().Count(), 1);
  EXPECT_EQ(TablesOf(*model.MainPieceTable()).Count(), 0);
  EXPECT_TRUE(model.Stories().GetBookmarks(true).empty());
  // The one footnote is there because the footnotes part defines it. The reference inside the
  // comment neither adds a copy nor removes it.
  EXPECT_EQ(model.Stories().FootNotes().Count(), 1);
  EXPECT_EQ(model.MainPieceTable()->Marks().Comments(), nullptr);
  // A comments part cut off inside a comment changes nothing either.
  parts.comments = "<w:comment w:id=\"0\"><w:p><w:r><w:t>cut";
  EXPECT_EQ(NoteStoryText(*Load(parts).MainPieceTable()), u"abc|");
}

// The placement opens a wp:inline or wp:anchor element and the graphic string has to close it
// again, since just the w:drawing around them is balanced here. The text "a" before the drawing
// shows up in the results, so a drawing that is skipped can be told from a run that is lost.
std::string Drawing(const std::string& placement, const std::string& graphic) {
  return "<w:p><w:r><w:t>a</w:t><w:drawing>" + placement + graphic + "</w:drawing></w:r></w:p>";
}

// The picture bytes are named by relation id in r:embed. That id is looked up in the relationships
// of the part that holds the drawing, and the r prefix has to come from that part's root.
std::string PictureGraphic(const char* relation) {
  return std::string(
             "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
             "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
             "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
             "<pic:blipFill><a:blip r:embed=\"") +
         relation + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>";
}

// What SeeDrawings found in one story. The pointers belong to the model, so they must not be used
// after the next Load.
struct DrawingSeen {
  std::u16string text;  // "a" then P for a picture, F for a floating object
  std::vector<const InlinePictureRun*> pictures;
  std::vector<const FloatingObjectAnchorRun*> floating;
};

// Walks the runs once and writes one letter per drawing between the text, so a single comparison
// covers the kind, the number and the order of the drawings. Paragraph marks are left out, unlike
// in NoteStoryText.
DrawingSeen SeeDrawings(const PieceTable& story) {
  DrawingSeen seen;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    if (const auto* picture = dynamic_cast<const InlinePictureRun*>(run)) {
      seen.text += u"P";
      seen.pictures.push_back(picture);
    } else if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(run)) {
      seen.text += u"F";
      seen.floating.push_back(anchor);
    } else if (!dynamic_cast<const ParagraphRun*>(run)) {
      seen.text += run->GetPlainText(story.TextBuffer());
    }
  }
  return seen;
}

// A relationship id names a picture of its own part: shown twice in the body it is one picture,
// and a header's id of the same spelling is the header part's picture.
TEST_F(DocxStructures, PicturesResolveAgainstTheirOwnPartsRelationships) {
  Parts parts;
  // The body's rIdP is a picture 40 pixels wide, and the header part gets its own rIdP further
  // down, 4 pixels wide. The widths tell which relationships were used.
  parts.media["rIdP"] = EncodePng(Bitmap::Create(40, 20, PixelFormat::Rgb24));
  const std::string wp =
      " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"";
  const std::string picture =
      Drawing("<wp:inline" + wp + ">", PictureGraphic("rIdP") + "</wp:inline>");
  parts.headers = {{"rIdH", picture}};
  const std::vector<uint8_t> small = EncodePng(Bitmap::Create(4, 2, PixelFormat::Rgb24));
  // The entry name follows from the header's id: rIdH is stored as word/header_rIdH.xml, so its
  // relationships are in word/_rels/header_rIdH.xml.rels. MakePackage has no field for them, which
  // is what extra is for.
  parts.extra = {
      {"word/_rels/header_rIdH.xml.rels", Relationships({{"rIdP", "image|media/small.png"}})},
      {"word/media/small.png", std::string(small.begin(), small.end())}};
  parts.body = picture + picture + "<w:sectPr><w:headerReference r:id=\"rIdH\"/></w:sectPr>";
  Load(parts);
  auto pictures = [](const PieceTable& story) {
    std::vector<const InlinePictureRun*> found;
    for (int32_t r = 0; r < story.Runs().Count(); ++r) {
      if (const auto* run = dynamic_cast<const InlinePictureRun*>(story.Run(r)))
        found.push_back(run);
    }
    return found;
  };
  const std::vector<const InlinePictureRun*> body = pictures(*model_->MainPieceTable());
  ASSERT_EQ(body.size(), 2u);
  // Addresses are compared, not content: the two runs of the body must share one image object.
  // Reading the picture anew for each use would give equal pictures and still fail here.
  EXPECT_EQ(&body[0]->Image().Image(), &body[1]->Image().Image());
  const SectionHeaderFooterBase* header =
      model_->Sections().Last()->Headers().GetObject(RichEditHeaderFooterType::Odd);
  ASSERT_NE(header, nullptr);
  const std::vector<const InlinePictureRun*> in_header =
      pictures(DocumentModel::PieceTableOf(*header));
  ASSERT_EQ(in_header.size(), 1u);
  EXPECT_NE(&in_header[0]->Image().Image(), &body[0]->Image().Image());
  EXPECT_EQ(in_header[0]->Image().NativeImage()->Width(), 4);
  EXPECT_EQ(body[0]->Image().NativeImage()->Width(), 40);
}

TEST_F(DocxStructures, DrawingObjectsAsTable) {
  Parts parts;
  // A picture of 40 x 20 pixels, 600 x 300 twips at 96 dpi.
  parts.media["rIdP"] = EncodePng(Bitmap::Create(40, 20, PixelFormat::Rgb24));
  // 762000 by 190500 in the file's unit, of which 635 make a twip, is 1200 by 300 twips. The test
  // picture is 600 by 300, so it is shown at 200 percent across and 100 percent down.
  const std::string inline_extent = "<wp:inline><wp:extent cx=\"762000\" cy=\"190500\"/>";
  const std::string wp =
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "wordprocessingDrawing\"";
  // Puts the wp declaration into the first tag of the string, at its first space or at its closing
  // bracket, whichever comes first. For "<wp:inline><wp:extent ..." the bracket is first; for
  // "<wp:anchor behindDoc=..." the space is. A missing space is harmless since npos is larger than
  // any position.
  auto with_ns = [&](std::string xml) {
    const size_t space = xml.find(' ', 1);
    const size_t close = xml.find('>');
    xml.insert(std::min(space, close), " " + wp);
    return xml;
  };
  // A graphic this program does not draw, with the picture it carries in a markup-compatibility
  // fallback for readers that cannot draw it.
  constexpr const char* kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
  // The content goes into a Choice that requires cx1, and the Fallback beside it holds an ordinary
  // picture. The string closes the wp:inline as well, as the graphic passed to Drawing has to.
  auto unreadable = [&](const std::string& kind, const std::string& content) {
    return "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
           "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/" +
           kind + "\"><mc:AlternateContent xmlns:mc=\"" + kMc +
           "\" xmlns:cx1=\"urn:cx1\"><mc:Choice Requires=\"cx1\">" + content +
           "</mc:Choice><mc:Fallback><pic:pic "
           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<pic:blipFill><a:blip r:embed=\"rIdP\"/></pic:blipFill></pic:pic></mc:Fallback>"
           "</mc:AlternateContent></a:graphicData></a:graphic></wp:inline>";
  };
  struct Case {
    const char* name;
    std::string body;
    std::u16string text;
    double scale;  // of the first inline picture; 0 when there is none
  };
  // Later parts of this test pick the anchored picture as cases[5] and the VML text box as
  // cases[7]. New cases belong at the end, or those two numbers have to change as well.
  const Case cases[] = {
      {"extent equal to the picture's size",
       Drawing(with_ns("<wp:inline><wp:extent cx=\"381000\" cy=\"190500\"/>"),
               PictureGraphic("rIdP") + "</wp:inline>"),
       u"aP", 100},
      {"twice as wide", Drawing(with_ns(inline_extent), PictureGraphic("rIdP") + "</wp:inline>"),
       u"aP", 200},
      {"zero extent keeps the picture's size",
       Drawing(with_ns("<wp:inline><wp:extent cx=\"0\" cy=\"0\"/>"),
               PictureGraphic("rIdP") + "</wp:inline>"),
       u"aP", 100},
      {"missing picture inserts nothing",
       Drawing(with_ns(inline_extent), PictureGraphic("rIdMissing") + "</wp:inline>"), u"a", 0},
      {"a chart inserts nothing",
       Drawing(with_ns(inline_extent),
               "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
               "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
               "<c:chart xmlns:c=\"urn:c\" r:id=\"rIdP\"/></a:graphicData></a:graphic>"
               "</wp:inline>"),
       u"a", 0},
      {"anchored picture floats",
       Drawing(with_ns("<wp:anchor behindDoc=\"1\" relativeHeight=\"7\">"
                       "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"margin\">"
                       "<wp:align>center</wp:align></wp:positionH><wp:positionV "
                       "relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionV>"
                       "<wp:extent cx=\"762000\" cy=\"381000\"/><wp:wrapSquare/>"
                       "<wp:wrapTopAndBottom/>"),
               PictureGraphic("rIdP") + "</wp:anchor>"),
       u"aF", 0},
      {"VML image data in the line at its style's size",
       "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
       "style=\"width:60pt;height:15pt;bogus:3furlong\"><v:imagedata r:id=\"rIdP\"/>"
       "</v:shape></w:pict></w:r></w:p>",
       u"P", 200},
      {"VML text box",
       "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
       "style=\"position:absolute;width:100pt;height:5in;z-index:-3\"><v:textbox>"
       "<w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p></w:txbxContent></v:textbox>"
       "</v:shape></w:pict></w:r></w:p>",
       u"F", 0},
      {"a chart shows the picture it carries for readers that cannot draw it",
       Drawing(with_ns(inline_extent), unreadable("chart", "<c:chart xmlns:c=\"urn:c\"/>")), u"aP",
       200},
      {"so does a diagram",
       Drawing(with_ns(inline_extent),
               unreadable("diagram", "<dgm:relIds xmlns:dgm=\"urn:d\" r:dm=\"rIdD\"/>")),
       u"aP", 200},
      {"a diagram without a picture inserts nothing",
       Drawing(with_ns(inline_extent),
               "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
               "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\">"
               "<dgm:relIds xmlns:dgm=\"urn:d\" r:dm=\"rIdD\"/></a:graphicData></a:graphic>"
               "</wp:inline>"),
       u"a", 0},
      {"a chart of a newer kind gives way to the run's fallback picture",
       "<w:p><w:r><w:t>a</w:t><mc:AlternateContent xmlns:mc=\"" + std::string(kMc) +
           "\" xmlns:cx1=\"urn:cx1\"><mc:Choice Requires=\"cx1\"><w:drawing>" +
           with_ns(inline_extent) +
           "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
           "<a:graphicData uri=\"http://schemas.microsoft.com/office/drawing/2014/chartex\">"
           "<cx1:chart r:id=\"rIdC\"/></a:graphicData></a:graphic></wp:inline></w:drawing>"
           "</mc:Choice><mc:Fallback><w:drawing>" +
           with_ns(inline_extent) + PictureGraphic("rIdP") +
           "</wp:inline></w:drawing></mc:Fallback></mc:AlternateContent></w:r></w:p>",
       u"aP", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parts.body = c.body;
    DocumentModel& model = Load(parts);
    const DrawingSeen seen = SeeDrawings(*model.MainPieceTable());
    EXPECT_EQ(seen.text, c.text);
    // The scale is looked at when the case expects a picture and one is there; when it is missing,
    // the text comparison above has already failed and front() would be called on an empty vector.
    // The height is 100 percent throughout.
    if (c.scale > 0 && !seen.pictures.empty()) {
      EXPECT_NEAR(seen.pictures.front()->ScaleX(), c.scale, 0.5);
      EXPECT_NEAR(seen.pictures.front()->ScaleY(), 100, 0.5);
    }
  }

  // The anchored picture's placement.
  parts.body = cases[5].body;
  DocumentModel& model = Load(parts);
  const DrawingSeen seen = SeeDrawings(*model.MainPieceTable());
  ASSERT_EQ(seen.floating.size(), 1u);
  const FloatingObjectProperties& placed = seen.floating[0]->FloatingObjectProperties();
  EXPECT_TRUE(placed.IsBehindDoc());
  // relativeHeight becomes the order in depth without being converted, and behindDoc is a separate
  // flag beside it.
  EXPECT_EQ(placed.ZOrder(), 7);
  // The file gives two wrap elements, wrapSquare and then wrapTopAndBottom; the later one holds.
  EXPECT_EQ(placed.TextWrapType(), DrawingObjectTextWrapType::TopAndBottom);
  EXPECT_EQ(placed.HorizontalPositionType(), RichEditShapeRelativeHorizontalPosition::Margin);
  EXPECT_EQ(placed.HorizontalPositionAlignment(), RichEditShapeHorizontalAlignment::Center);
  EXPECT_EQ(placed.VerticalPositionType(), RichEditShapeRelativeVerticalPosition::Page);
  // 635000 divided by 635 is 1000 twips. The extent below is treated the same way: 762000 gives
  // 1200 and 381000 gives 600.
  EXPECT_EQ(placed.VerticalOffset(), Twips(1000));
  EXPECT_EQ(placed.ActualWidth(), Twips(1200));
  EXPECT_EQ(placed.ActualHeight(), Twips(600));

  // The VML text box holds its text once, in its own story, behind the text.
  parts.body = cases[7].body;
  Load(parts);
  const DrawingSeen box = SeeDrawings(*model_->MainPieceTable());
  ASSERT_EQ(box.floating.size(), 1u);
  // Null when the floating object holds something other than a text box, so it is checked before
  // the story inside is read.
  TextBoxContentType* content = box.floating[0]->Content().TextBox();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(SeeDrawings(content->PieceTable()).text, u"boxed");
  // A negative z-index does two things in VML: it orders the shape and also places it behind the
  // text. In DrawingML the same needs the behindDoc attribute.
  EXPECT_EQ(box.floating[0]->FloatingObjectProperties().ZOrder(), -3);
  EXPECT_TRUE(box.floating[0]->FloatingObjectProperties().IsBehindDoc());

  // Floating objects off: the picture stands in the line, the text box is dropped unread.
  configure_ = [](DocumentModel& m) {
    static_cast<DocumentCapabilitiesOptions&>(m.DocumentCapabilities())
        .Set(DocumentCapabilityOption::FloatingObjects, DocumentCapability::Disabled);
  };
  // Both objects in one document, so one load shows the two outcomes side by side: the picture has
  // a place in the text line to fall back to, and the text box does not.
  parts.body = cases[5].body + cases[7].body;
  Load(parts);
  EXPECT_EQ(SeeDrawings(*model_->MainPieceTable()).text, u"aP");
  // Inline pictures off as well: one space.
  configure_ = [](DocumentModel& m) {
    // Both options are set again because each Load makes a new model, on which the earlier
    // function had no effect.
    static_cast<DocumentCapabilitiesOptions&>(m.DocumentCapabilities())
        .Set(DocumentCapabilityOption::FloatingObjects, DocumentCapability::Disabled);
    static_cast<DocumentCapabilitiesOptions&>(m.DocumentCapabilities())
        .Set(DocumentCapabilityOption::InlinePictures, DocumentCapability::Disabled);
  };
  Load(parts);
  EXPECT_EQ(SeeDrawings(*model_->MainPieceTable()).text, u"a ");
}

// A picture in the line takes the formatting of its run, as the run's text does: one placed in
// the line by the file, and one the file floats where the document takes no floating objects.
TEST_F(DocxStructures, APictureInTheLineTakesItsRunsFormatting) {
  Parts parts;
  // At 96 dpi one pixel is 9525 of the file's length units, so the extent of 38100 by 19050 used
  // below is exactly 4 by 2 pixels and the picture is not scaled.
  parts.media["rIdP"] = EncodePng(Bitmap::Create(4, 2, PixelFormat::Rgb24));
  const std::string wp =
      " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"";
  // placement opens the drawing's inner element and end closes it, because the two cases use
  // different elements around the same graphic.
  struct Case {
    const char* name;
    std::string placement, end;
    bool floating_allowed;
  } const cases[] = {
      {"in the line", "<wp:inline" + wp + "><wp:extent cx=\"38100\" cy=\"19050\"/>", "</wp:inline>",
       true},
      {"floating where nothing floats",
       "<wp:anchor" + wp + "><wp:extent cx=\"38100\" cy=\"19050\"/><wp:wrapSquare/>",
       "</wp:anchor>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case is captured by reference, which is fine as the function runs in the Load of this
    // same round. It is assigned in both cases, so the setting of one round cannot carry over into
    // another.
    configure_ = [&c](DocumentModel& m) {
      if (!c.floating_allowed)
        static_cast<DocumentCapabilitiesOptions&>(m.DocumentCapabilities())
            .Set(DocumentCapabilityOption::FloatingObjects, DocumentCapability::Disabled);
    };
    // The text before it in a plain run of its own: the picture's look is its own run's.
    parts.body = "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:rPr><w:b/><w:i/></w:rPr><w:drawing>" +
                 c.placement + PictureGraphic("rIdP") + c.end + "</w:drawing></w:r></w:p>";
    Load(parts);
    const DrawingSeen seen = SeeDrawings(*model_->MainPieceTable());
    // Asserted rather than expected: front() below needs a picture. The letter P also proves that
    // the floating one really came into the line.
    ASSERT_EQ(seen.text, u"aP");
    const CharacterFormattingInfo& look = seen.pictures.front()->MergedCharacterFormatting();
    EXPECT_TRUE(look.font_bold);
    EXPECT_TRUE(look.font_italic);
  }
}

TEST_F(DocxStructures, ShapeColoursOutlinesAndRotationAsTable) {
  Parts parts;
  parts.media["rIdP"] = EncodePng(Bitmap::Create(4, 2, PixelFormat::Rgb24));
  // An anchored extent of 63500 by 63500, or 100 twips each way. Being anchored makes the picture
  // a floating object, which has the Shape whose fill, outline and rotation are checked; a picture
  // in the line would be seen as an InlinePictureRun.
  const std::string anchor =
      "<wp:anchor xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "wordprocessingDrawing\" relativeHeight=\"1\"><wp:extent cx=\"63500\" cy=\"63500\"/>";
  // The same picture in each case, with the given elements as the content of its spPr. The graphic
  // closes the wp:anchor that the string above opened.
  auto picture = [&](const std::string& shape_properties) {
    return Drawing(anchor,
                   "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                   "<a:graphicData><pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/"
                   "drawingml/2006/picture\"><pic:blipFill><a:blip r:embed=\"rIdP\"/>"
                   "</pic:blipFill><pic:spPr>" +
                       shape_properties +
                       "</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:anchor>");
  };
  // An empty optional means that the shape must not have the property set at all, which the Use
  // functions tell. Colours are written as alpha, red, green, blue. The rotation is in 60000ths of
  // a degree, so 5400000 is 90 degrees.
  struct Case {
    const char* name;
    std::string shape_properties;
    std::optional<uint32_t> fill;
    std::optional<uint32_t> outline;
    std::optional<int32_t> outline_width;  // twips
    std::optional<int32_t> rotation;
  };
  // An alpha of 50000 is half of 255, 127.5. A plain RGB colour rounds it half to even, giving
  // 0x80, and 30000 is 76.5, giving 0x4C. A scheme colour drops the fraction instead: 0x7F. With
  // alphaMod 50000 and alphaOff 20000 the share is 0.7, or 178.5, giving 0xB2. "no fill" sets the
  // fill colour to 0, which differs from leaving it unset, as the unknown scheme name does. An
  // outline of 12700 is one point.
  const Case cases[] = {
      {"solid red fill",
       "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>",
       0xFFFF0000,
       {},
       {},
       {}},
      {"red outline leaves the fill",
       "<a:ln><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>",
       {},
       0xFFFF0000,
       {},
       {}},
      {"black is a colour",
       "<a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>",
       0xFF000000,
       {},
       {},
       {}},
      {"alpha 50000",
       "<a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha val=\"50000\"/>"
       "</a:srgbClr></a:solidFill>",
       0x80FF0000,
       {},
       {},
       {}},
      {"alpha 30000 rounds half to even",
       "<a:solidFill><a:srgbClr val=\"FF0000\">"
       "<a:alpha val=\"30000\"/></a:srgbClr></a:solidFill>",
       0x4CFF0000,
       {},
       {},
       {}},
      {"alpha beyond range is held",
       "<a:solidFill><a:srgbClr val=\"FF0000\">"
       "<a:alpha val=\"2147483647\"/></a:srgbClr></a:solidFill>",
       0xFFFF0000,
       {},
       {},
       {}},
      {"scheme accent1",
       "<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>",
       0xFF4F81BD,
       {},
       {},
       {}},
      {"scheme accent1 at alpha 50000",
       "<a:solidFill><a:schemeClr val=\"accent1\">"
       "<a:alpha val=\"50000\"/></a:schemeClr></a:solidFill>",
       0x7F4F81BD,
       {},
       {},
       {}},
      {"scheme alphaMod and alphaOff",
       "<a:solidFill><a:schemeClr val=\"accent1\">"
       "<a:alphaMod val=\"50000\"/><a:alphaOff val=\"20000\"/></a:schemeClr></a:solidFill>",
       0xB24F81BD,
       {},
       {},
       {}},
      {"unknown scheme name sets nothing",
       "<a:solidFill><a:schemeClr val=\"accent9\"/></a:solidFill>",
       {},
       {},
       {},
       {}},
      {"preset colour",
       "<a:solidFill><a:prstClr val=\"dkOliveGreen\"/></a:solidFill>",
       0xFF556B2F,
       {},
       {},
       {}},
      {"no fill", "<a:noFill/>", 0u, {}, {}, {}},
      {"outline width only", "<a:ln w=\"12700\"/>", {}, {}, 20, {}},
      {"rotation", "<a:xfrm rot=\"5400000\"/>", {}, {}, {}, 5400000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parts.body = picture(c.shape_properties);
    Load(parts);
    const DrawingSeen seen = SeeDrawings(*model_->MainPieceTable());
    ASSERT_EQ(seen.floating.size(), 1u);
    const Shape& shape = seen.floating[0]->Shape();
    // The flag is compared in both directions, so a property set without being asked for fails as
    // well as one that is missing.
    EXPECT_EQ(shape.UseFillColor(), c.fill.has_value());
    if (c.fill) {
      EXPECT_EQ(shape.FillColor(), *c.fill);
    }
    EXPECT_EQ(shape.UseOutlineColor(), c.outline.has_value());
    if (c.outline) {
      EXPECT_EQ(shape.OutlineColor(), *c.outline);
    }
    EXPECT_EQ(shape.UseOutlineWidth(), c.outline_width.has_value());
    if (c.outline_width) {
      EXPECT_EQ(shape.OutlineWidth(), Twips(*c.outline_width));
    }
    EXPECT_EQ(shape.UseRotation(), c.rotation.has_value());
    if (c.rotation) {
      EXPECT_EQ(shape.Rotation(), *c.rotation);
    }
  }
}

TEST_F(DocxStructures, TextBoxPropertiesAsTable) {
  // The opening half of a DrawingML text box, cut off behind the text so that a case can put its
  // bodyPr there. drawing_box adds the closing tags, and the two strings have to be kept in step.
  const std::string shape_box =
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "relativeHeight=\"1\"><wp:extent cx=\"635000\" cy=\"635000\"/><a:graphic "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData><wps:wsp>"
      "<wps:txbx><w:txbxContent><w:p><w:r><w:t>in</w:t></w:r></w:p></w:txbxContent></wps:txbx>";
  auto drawing_box = [&](const std::string& body_properties) {
    return shape_box + body_properties +
           "</wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
           "</mc:AlternateContent></w:r></w:p>";
  };
  // The anchor is part of the fixed style here, "v-text-anchor:middle", which is why each VML case
  // expects Center besides what its own attributes set.
  auto vml_box = [](const std::string& textbox_attributes) {
    return "<w:p><w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
           "style=\"position:absolute;width:100pt;height:50pt;v-text-anchor:middle\"><v:textbox " +
           textbox_attributes +
           "><w:txbxContent><w:p><w:r><w:t>in</w:t></w:r></w:p></w:txbxContent></v:textbox>"
           "</v:shape></w:pict></w:r></w:p>";
  };
  // For the insets -1 takes the part of "not set", which works because valid insets are not
  // negative. The other members use an empty optional for it.
  struct Case {
    const char* name;
    std::string body;
    std::array<int32_t, 4> insets;  // twips, left top right bottom; -1 for not set
    std::optional<bool> fit;
    std::optional<VerticalAlignment> anchor;
    std::optional<bool> wrap;
  };
  // In the first case 63500 / 635 is 100 twips, and 635 is a single one. A VML inset lists left,
  // top, right and bottom: 2mm is 113.4 twips and kept as 113, 1mm is 56.7 and kept as 57. An item
  // that is missing, negative or unreadable takes its side's default, 144 for left and right and
  // 72 for top and bottom, and a fifth item is ignored. Without an inset attribute no side is set.
  const Case cases[] = {
      {"insets, centre anchor and autofit",
       drawing_box("<wps:bodyPr wrap=\"none\" lIns=\"63500\" tIns=\"0\" rIns=\"127000\" "
                   "bIns=\"635\" anchor=\"ctr\"><a:spAutoFit xmlns:a=\"urn:a\"/></wps:bodyPr>"),
       {100, 0, 200, 1},
       true,
       VerticalAlignment::Center,
       false},
      {"anchor dist sets nothing",
       drawing_box("<wps:bodyPr anchor=\"dist\"><a:noAutofit "
                   "xmlns:a=\"urn:a\"/></wps:bodyPr>"),
       {-1, -1, -1, -1},
       false,
       {},
       {}},
      {"VML inset in inches",
       vml_box("inset=\"0.1in,0.05in,0.1in,0.05in\""),
       {144, 72, 144, 72},
       {},
       VerticalAlignment::Center,
       {}},
      {"VML inset with two items",
       vml_box("inset=\"2mm,1mm\""),
       {113, 57, 144, 72},
       {},
       VerticalAlignment::Center,
       {}},
      {"VML inset with bad items",
       vml_box("inset=\"-1mm,x,3mm,4mm,5mm\""),
       {144, 72, 170, 227},
       {},
       VerticalAlignment::Center,
       {}},
      {"VML fit to text",
       vml_box("style=\"mso-fit-shape-to-text:t\""),
       {-1, -1, -1, -1},
       true,
       VerticalAlignment::Center,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({.body = c.body});
    const DrawingSeen seen = SeeDrawings(*model_->MainPieceTable());
    ASSERT_EQ(seen.floating.size(), 1u);
    // The properties of the box are on the concrete content class, hence the cast. It is unchecked
    // and relies on the object being a text box, which holds for each body in the table.
    const auto& content =
        static_cast<const TextBoxFloatingObjectContent&>(seen.floating[0]->Content());
    EXPECT_EQ(SeeDrawings(content.TextBox()->PieceTable()).text, u"in");
    const TextBoxProperties& box = content.TextBoxProperties();
    const std::array<bool, 4> used = {box.UseLeftMargin(), box.UseTopMargin(), box.UseRightMargin(),
                                      box.UseBottomMargin()};
    const std::array<int32_t, 4> values = {box.LeftMargin(), box.TopMargin(), box.RightMargin(),
                                           box.BottomMargin()};
    // For a side that must stay unset, its value is not compared; just the flag counts there.
    for (size_t side = 0; side < 4; ++side) {
      EXPECT_EQ(used[side], c.insets[side] >= 0) << side;
      if (c.insets[side] >= 0) {
        EXPECT_EQ(values[side], Twips(c.insets[side])) << side;
      }
    }
    EXPECT_EQ(box.UseResizeShapeToFitText(), c.fit.has_value());
    if (c.fit) {
      EXPECT_EQ(box.ResizeShapeToFitText(), *c.fit);
    }
    EXPECT_EQ(box.UseVerticalAlignment(), c.anchor.has_value());
    if (c.anchor) {
      EXPECT_EQ(box.VerticalAlignment(), *c.anchor);
    }
    EXPECT_EQ(box.UseWrapText(), c.wrap.has_value());
    if (c.wrap) {
      EXPECT_EQ(box.WrapText(), *c.wrap);
    }
  }
}

// A text box in the text line stands at its character and the text goes on below it; before,
// with no position of its own, it stood at the page's top-left corner over the text.
TEST_F(DocxStructures, AnInlineTextBoxStandsAtItsCharacterWithTheTextBelow) {
  // The drawing has an extent but, being wp:inline, neither position nor wrapping. What the model
  // gets for these must come from the import itself.
  const std::string box =
      "<w:p><w:r><w:t>a</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">"
      "<w:drawing><wp:inline "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
      "<wp:extent cx=\"635000\" cy=\"317500\"/><a:graphic "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData><wps:wsp>"
      "<wps:txbx><w:txbxContent><w:p><w:r><w:t>in</w:t></w:r></w:p></w:txbxContent></wps:txbx>"
      "</wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing></mc:Choice>"
      "</mc:AlternateContent></w:r></w:p>";
  Load({.body = box});
  const DrawingSeen seen = SeeDrawings(*model_->MainPieceTable());
  ASSERT_EQ(seen.floating.size(), 1u);
  const FloatingObjectProperties& placed = seen.floating[0]->FloatingObjectProperties();
  // The model has no text box that is truly in the line, so it stays a floating object with this
  // mark. The position is taken relative to its character and its line with no offset, and the
  // wrapping on top and bottom pushes the following text below it.
  EXPECT_TRUE(placed.PseudoInline());
  EXPECT_EQ(placed.HorizontalPositionType(), RichEditShapeRelativeHorizontalPosition::Character);
  EXPECT_EQ(placed.VerticalPositionType(), RichEditShapeRelativeVerticalPosition::Line);
  EXPECT_EQ(placed.HorizontalOffset(), 0);
  EXPECT_EQ(placed.VerticalOffset(), 0);
  EXPECT_EQ(placed.TextWrapType(), DrawingObjectTextWrapType::TopAndBottom);
}

TEST_F(DocxStructures, VmlTextBoxesAreOutlinedUnlessStrokedIsOffAsTable) {
  Parts parts;
  parts.media["rIdP"] = EncodePng(Bitmap::Create(40, 20, PixelFormat::Rgb24));
  auto box = [](const std::string& attributes) {
    return "<w:p><w:r><w:t>a</w:t><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
           "style=\"position:absolute;width:100pt;height:50pt\" " +
           attributes +
           "><v:textbox><w:txbxContent><w:p><w:r><w:t>in</w:t></w:r></w:p></w:txbxContent>"
           "</v:textbox></v:shape></w:pict></w:r></w:p>";
  };
  // A VML picture of the same size and placement as the boxes. It shows that the default outline
  // is tied to the text box and not to v:shape as such.
  const std::string picture =
      "<w:p><w:r><w:t>a</w:t><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
      "style=\"position:absolute;width:100pt;height:50pt\"><v:imagedata r:id=\"rIdP\"/>"
      "</v:shape></w:pict></w:r></w:p>";
  // Three states have to be kept apart: a colour, 0 for an outline that is switched off, and an
  // empty optional for an outline nobody mentioned.
  struct Case {
    const char* name;
    std::string body;
    std::optional<uint32_t> outline;
    std::optional<int32_t> outline_width;  // twips
  };
  // A weight of 0.75 point is 15 twips and 2pt is 40. Colour and weight have defaults independent
  // of each other, so a box with just a strokecolor keeps the 15. When stroked is off the colour
  // is 0, the width stays unset, and a strokecolor beside it has no effect.
  const Case cases[] = {
      {"a text box is outlined black at 0.75 point", box(""), 0xFF000000u, 15},
      {"with its own colour and weight", box("strokecolor=\"red\" strokeweight=\"2pt\""),
       0xFFFF0000u, 40},
      {"with its own colour only", box("strokecolor=\"#00FF00\""), 0xFF00FF00u, 15},
      {"stroked f has no outline", box("stroked=\"f\""), 0u, {}},
      {"stroked false has no outline", box("stroked=\"false\" strokecolor=\"red\""), 0u, {}},
      {"a picture is not outlined unless it says so", picture, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parts.body = c.body;
    Load(parts);
    const DrawingSeen seen = SeeDrawings(*model_->MainPieceTable());
    ASSERT_EQ(seen.floating.size(), 1u);
    const Shape& shape = seen.floating[0]->Shape();
    EXPECT_EQ(shape.UseOutlineColor(), c.outline.has_value());
    if (c.outline) {
      EXPECT_EQ(shape.OutlineColor(), *c.outline);
    }
    EXPECT_EQ(shape.UseOutlineWidth(), c.outline_width.has_value());
    if (c.outline_width) {
      EXPECT_EQ(shape.OutlineWidth(), Twips(*c.outline_width));
    }
  }
}

TEST_F(DocxStructures, VmlTextBoxesAreFilledWhiteUnlessFilledIsOffAsTable) {
  Parts parts;
  parts.media["rIdP"] = EncodePng(Bitmap::Create(40, 20, PixelFormat::Rgb24));
  // The element name is a parameter because the white default must hold for v:rect as well as
  // v:shape, and the filled attribute for v:oval too.
  auto box = [](const std::string& element, const std::string& attributes) {
    return "<w:p><w:r><w:t>a</w:t><w:pict><v:" + element +
           " xmlns:v=\"urn:schemas-microsoft-com:vml\" "
           "style=\"position:absolute;width:100pt;height:50pt\" " +
           attributes +
           "><v:textbox><w:txbxContent><w:p><w:r><w:t>in</w:t></w:r></w:p></w:txbxContent>"
           "</v:textbox></v:" +
           element + "></w:pict></w:r></w:p>";
  };
  const std::string picture =
      "<w:p><w:r><w:t>a</w:t><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
      "style=\"position:absolute;width:100pt;height:50pt\"><v:imagedata r:id=\"rIdP\"/>"
      "</v:shape></w:pict></w:r></w:p>";
  struct Case {
    const char* name;
    std::string body;
    std::optional<uint32_t> fill;  // none: no fill colour set
  };
  // White is opaque here, 0xFFFFFFFF, so the box covers the text behind it, whereas 0 lets it
  // show. A fillcolor that cannot be read falls back to the white default, and filled="f" wins
  // over a fillcolor given beside it. The picture keeps its fill colour unset.
  const Case cases[] = {
      {"a shape without a colour is white", box("shape", ""), 0xFFFFFFFFu},
      {"so is a rectangle", box("rect", ""), 0xFFFFFFFFu},
      {"an unreadable colour reads as white", box("shape", "fillcolor=\"bogus\""), 0xFFFFFFFFu},
      {"its own colour", box("shape", "fillcolor=\"#00ff00\""), 0xFF00FF00u},
      {"filled t keeps the white", box("shape", "filled=\"t\""), 0xFFFFFFFFu},
      {"filled f is unfilled", box("shape", "filled=\"f\" fillcolor=\"red\""), 0u},
      {"filled false is unfilled", box("oval", "filled=\"false\""), 0u},
      {"a picture is not filled unless it says so", picture, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parts.body = c.body;
    Load(parts);
    const DrawingSeen seen = SeeDrawings(*model_->MainPieceTable());
    ASSERT_EQ(seen.floating.size(), 1u);
    const Shape& shape = seen.floating[0]->Shape();
    EXPECT_EQ(shape.UseFillColor(), c.fill.has_value());
    if (c.fill) {
      EXPECT_EQ(shape.FillColor(), *c.fill);
    }
  }
}

// The shapes of a VML group give their places in the group's coordinates (coordorigin,
// coordsize); each text box stands where its shape maps onto the group's box, nested groups
// included, with its own size and fill.
TEST_F(DocxStructures, VmlGroupsPlaceEachTextBoxThroughTheGroupsCoordinates) {
  // A shape with text in it, usable inside a group. Its left, top, width and height carry no units
  // because they are counted in the group's coordinates, not in a length.
  auto text_box = [](const std::string& element, const std::string& style, const std::string& text,
                     const std::string& attributes = "") {
    return "<v:" + element + " style=\"position:absolute;" + style + "\" " + attributes +
           "><v:textbox><w:txbxContent><w:p><w:r><w:t>" + text +
           "</w:t></w:r></w:p></w:txbxContent></v:textbox></v:" + element + ">";
  };
  auto group = [](const std::string& attributes, const std::string& content) {
    return "<w:p><w:r><w:t>a</w:t><w:pict><v:group xmlns:v=\"urn:schemas-microsoft-com:vml\" " +
           attributes + ">" + content + "</v:group></w:pict></w:r></w:p>";
  };
  // Where a box has to stand and how large it has to be, after the mapping, together with the text
  // that identifies it.
  struct Place {
    std::u16string text;
    Point offset;  // twips
    Size size;     // twips
    uint32_t fill;
  };
  struct Case {
    const char* name;
    std::string body;
    std::vector<Place> places;
    int32_t z_order = 0;
  };
  // 200 x 100 pt (4000 x 2000 twips) over 4000 x 2000 units from (1000, 2000): a unit a twip.
  const std::string outer =
      "style=\"position:absolute;margin-left:36pt;margin-top:72pt;width:200pt;height:100pt;"
      "z-index:3\" coordorigin=\"1000,2000\" coordsize=\"4000,2000\"";
  // Lengths follow from (position - origin) * box / coordsize + the group's corner. For "two":
  // 3000 - 1000 is 2000 twips, added to the corner at 720, giving 2720. The inner group stands at
  // 2720, 1440 and is 2000 twips wide over 100 units, 20 twips a unit, so its shape at 50, 50
  // lands at 3720, 2440 and is 1000 wide. In the aligned case x is mapped to 1200 while y keeps
  // the group's 100. A coordsize of 0 gives corner and size 0 instead of a division by zero.
  const Case cases[] = {
      {"two shapes side by side",
       group(outer, text_box("rect", "left:1000;top:2000;width:2000;height:1000", "one") +
                        text_box("oval", "left:3000;top:3000;width:2000;height:1000", "two",
                                 "fillcolor=\"red\"")),
       {{u"one", {720, 1440}, {2000, 1000}, 0xFFFFFFFFu},
        {u"two", {2720, 2440}, {2000, 1000}, 0xFFFF0000u}},
       3},
      {"a group inside the group maps its own space onto its place",
       group(outer,
             "<v:group style=\"position:absolute;left:3000;top:2000;width:2000;height:2000\" "
             "coordsize=\"100,100\">" +
                 text_box("shape", "left:50;top:50;width:50;height:50", "inner") + "</v:group>" +
                 text_box("shape", "left:1000;top:2000;width:400;height:200", "after")),
       {{u"inner", {3720, 2440}, {1000, 1000}, 0xFFFFFFFFu},
        {u"after", {720, 1440}, {400, 200}, 0xFFFFFFFFu}},
       3},
      {"without coordinates a group's space is 1000 by 1000 from 0",
       group("style=\"position:absolute;margin-left:0;margin-top:0;width:50pt;height:100pt\"",
             text_box("rect", "left:500;top:250;width:500;height:500", "half")),
       {{u"half", {500, 500}, {500, 1000}, 0xFFFFFFFFu}}},
      {"an aligned axis keeps the group's alignment for every box",
       group("style=\"position:absolute;margin-left:10pt;margin-top:5pt;width:100pt;"
             "height:100pt;mso-position-vertical:top;mso-position-vertical-relative:margin\"",
             text_box("rect", "left:500;top:500;width:500;height:500", "aligned")),
       {{u"aligned", {1200, 100}, {1000, 1000}, 0xFFFFFFFFu}}},
      {"an empty coordinate space puts its shapes at the group's corner",
       group("style=\"position:absolute;margin-left:10pt;margin-top:5pt;width:50pt;height:50pt\" "
             "coordsize=\"0,0\"",
             text_box("rect", "left:500;top:250;width:500;height:500", "corner")),
       {{u"corner", {200, 100}, {0, 0}, 0xFFFFFFFFu}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({.body = c.body});
    const DrawingSeen seen = SeeDrawings(*model_->MainPieceTable());
    ASSERT_EQ(seen.floating.size(), c.places.size());
    for (const Place& place : c.places) {
      SCOPED_TRACE(std::string(place.text.begin(), place.text.end()));
      const FloatingObjectAnchorRun* found = nullptr;
      // Boxes are matched by their text instead of their position in the list, so the order in
      // which the import inserts the shapes of a group is left open. The count was compared
      // before, which rules out extra boxes.
      for (const FloatingObjectAnchorRun* run : seen.floating) {
        const TextBoxContentType* content = run->Content().TextBox();
        if (content != nullptr && SeeDrawings(content->PieceTable()).text == place.text)
          found = run;
      }
      ASSERT_NE(found, nullptr);
      const FloatingObjectProperties& p = found->FloatingObjectProperties();
      EXPECT_EQ(p.Offset(), (Point{Twips(place.offset.x), Twips(place.offset.y)}));
      EXPECT_EQ(p.ActualSize(), (Size{Twips(place.size.cx), Twips(place.size.cy)}));
      // The size is a fixed one, worked out from the group; a size relative to the page or margin
      // left on a box would override it.
      EXPECT_FALSE(p.UseRelativeHorizontalSize());
      EXPECT_EQ(found->Shape().FillColor(), place.fill);
      // What the group says of its placement holds for every box.
      EXPECT_EQ(p.ZOrder(), c.z_order);
    }
  }
}

TEST_F(DocxStructures, VmlStylesAsTable) {
  Parts parts;
  parts.media["rIdP"] = EncodePng(Bitmap::Create(40, 20, PixelFormat::Rgb24));
  // An image shape with a free style string. The defaults of text boxes for fill and outline do
  // not come into play with it, so colours found on the shape are those of the attributes.
  auto shape = [](const std::string& style, const std::string& attributes = "") {
    return "<w:p><w:r><w:t>a</w:t><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
           "xmlns:o=\"urn:schemas-microsoft-com:office:office\" style=\"" +
           style + "\" " + attributes +
           "><v:imagedata r:id=\"rIdP\"/></v:shape></w:pict></w:r></w:p>";
  };
  // A null check goes with the case whose picture stays in the line, since there is no floating
  // object to hand over.
  struct Case {
    const char* name;
    std::string body;
    std::u16string text;
    std::function<void(const FloatingObjectAnchorRun&)> check;
  };
  const Case cases[] = {
      {"a space after the colon keeps the picture inline",
       shape("position: absolute;width:30pt;height:15pt"), u"aP", nullptr},
      {"absolute with offsets, z-order and distances",
       shape("position:absolute;margin-left:18pt;margin-top:0;width:72pt;height:36pt;z-index:5;"
             "mso-wrap-distance-left:114300;mso-wrap-distance-top:9pt"),
       u"aF",
       [&](const FloatingObjectAnchorRun& run) {
         const FloatingObjectProperties& p = run.FloatingObjectProperties();
         // 72pt by 36pt is 1440 by 720 twips, and the margin-left of 18pt is 360.
         EXPECT_EQ(p.ActualSize(), (Size{Twips(1440), Twips(720)}));
         EXPECT_EQ(p.Offset(), (Point{Twips(360), 0}));
         EXPECT_EQ(p.ZOrder(), 5);
         // The same distance comes from two notations. A wrap distance without a unit is in 635ths
         // of a twip, so 114300 is 180 twips, and so is the top distance of 9pt.
         EXPECT_EQ(p.LeftDistance(), Twips(180));
         EXPECT_EQ(p.TopDistance(), Twips(180));
       }},
      {"centre on the margin",
       shape("position:absolute;mso-position-horizontal:center;"
             "mso-position-horizontal-relative:margin"),
       u"aF",
       [](const FloatingObjectAnchorRun& run) {
         const FloatingObjectProperties& p = run.FloatingObjectProperties();
         EXPECT_EQ(p.HorizontalPositionAlignment(), RichEditShapeHorizontalAlignment::Center);
         EXPECT_EQ(p.HorizontalPositionType(), RichEditShapeRelativeHorizontalPosition::Margin);
       }},
      {"width percent of the margin",
       shape("position:absolute;mso-width-percent:500;mso-width-relative:margin"), u"aF",
       [](const FloatingObjectAnchorRun& run) {
         // A percentage without a sign is in tenths of a percent and the model keeps thousandths:
         // 500 is 50 percent, stored as 50000. With a percent sign, as in the next case, 25% is
         // read as it stands and stored as 25000.
         const FloatingObjectProperties& p = run.FloatingObjectProperties();
         EXPECT_TRUE(p.UseRelativeHorizontalSize());
         EXPECT_EQ(p.RelativeHorizontalSize(),
                   (DrawingObjectRelativeHorizontalSize{
                       50000, DrawingObjectRelativeFromHorizontal::Margin}));
       }},
      {"width percent as a percentage",
       shape("position:absolute;mso-width-percent:25%;mso-width-relative:page"), u"aF",
       [](const FloatingObjectAnchorRun& run) {
         EXPECT_EQ(run.FloatingObjectProperties().RelativeHorizontalSize(),
                   (DrawingObjectRelativeHorizontalSize{
                       25000, DrawingObjectRelativeFromHorizontal::Page}));
       }},
      {"percent positions", shape("position:absolute;mso-left-percent:123.45;mso-top-percent:-50"),
       u"aF",
       [](const FloatingObjectAnchorRun& run) {
         const FloatingObjectProperties& p = run.FloatingObjectProperties();
         // Two decimal places survive: 123.45 is stored as 12345. Negative and above-100-percent
         // values are allowed for positions.
         EXPECT_EQ(p.PercentOffset(), (Point{12345, -5000}));
       }},
      {"-10001 is no percent position",
       shape("position:absolute;margin-left:9pt;mso-left-percent:-10001;"
             "mso-top-percent:-10001"),
       u"aF",
       [&](const FloatingObjectAnchorRun& run) {
         const FloatingObjectProperties& p = run.FloatingObjectProperties();
         // The value -10001 stands for "no percent given". It has to leave the flag off, or the
         // real offset of 9pt, 180 twips, would lose to a percentage.
         EXPECT_FALSE(p.UsePercentOffset());
         EXPECT_EQ(p.PercentOffset(), (Point{0, 0}));
         EXPECT_EQ(p.Offset().x, Twips(180));
       }},
      {"rotation in degrees", shape("position:absolute;rotation:90"), u"aF",
       [](const FloatingObjectAnchorRun& run) { EXPECT_EQ(run.Shape().Rotation(), 5400000); }},
      {"rotation in 65536ths", shape("position:absolute;rotation:5898240fd"), u"aF",
       [](const FloatingObjectAnchorRun& run) { EXPECT_EQ(run.Shape().Rotation(), 5400000); }},
      {"unknown units drop their declarations",
       shape("position:absolute;width:3furlong;rotation:4grad;height:15pt"), u"aF",
       [&](const FloatingObjectAnchorRun& run) {
         // One unreadable declaration does not spoil the ones beside it: the width and rotation
         // are dropped, and the height of 15pt after them still arrives as 300 twips.
         EXPECT_FALSE(run.Shape().UseRotation());
         EXPECT_EQ(run.FloatingObjectProperties().ActualSize().cy, Twips(300));
       }},
      {"Word colours with a palette index",
       shape("position:absolute", "fillcolor=\"#FF0000 [3]\" strokecolor=\"#abc\""), u"aF",
       [&](const FloatingObjectAnchorRun& run) {
         // The palette index in brackets is cut off and the colour before it is used. The short
         // form #abc doubles each digit to AABBCC.
         EXPECT_EQ(run.Shape().FillColor(), 0xFFFF0000u);
         EXPECT_EQ(run.Shape().OutlineColor(), 0xFFAABBCCu);
       }},
      {"colours, stroke and cell layout",
       shape("position:absolute",
             "fillcolor=\"#0f0\" strokecolor=\"red\" strokeweight=\"2pt\" "
             "o:allowincell=\"f\""),
       u"aF",
       [&](const FloatingObjectAnchorRun& run) {
         EXPECT_EQ(run.Shape().FillColor(), 0xFF00FF00u);
         EXPECT_EQ(run.Shape().OutlineColor(), 0xFFFF0000u);
         EXPECT_EQ(run.Shape().OutlineWidth(), Twips(40));
         // Both the flag and the value are checked, since "f" has to be stored as an explicit no
         // and not as a missing setting.
         EXPECT_TRUE(run.FloatingObjectProperties().UseLayoutInTableCell());
         EXPECT_FALSE(run.FloatingObjectProperties().LayoutInTableCell());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parts.body = c.body;
    Load(parts);
    const DrawingSeen seen = SeeDrawings(*model_->MainPieceTable());
    EXPECT_EQ(seen.text, c.text);
    // The guard on the list keeps a case that produced no floating object from crashing; the text
    // comparison before it reports that.
    if (c.check && !seen.floating.empty()) c.check(*seen.floating[0]);
  }
}

// Note settings come from two parts, and the document's own sectPr elements add to them. The
// sections are given different values for the same items so that a setting that lands in the wrong
// section shows.
TEST_F(DocxStructures, NotePropertiesOfTheDocumentAndOfSections) {
  // The document's settings go to the first section; a section's own to that section.
  Load({.body = "<w:p><w:pPr><w:sectPr><w:endnotePr><w:numRestart w:val=\"eachSect\"/>"
                "</w:endnotePr></w:sectPr></w:pPr></w:p><w:p/><w:sectPr><w:footnotePr>"
                "<w:pos w:val=\"beneathText\"/><w:numFmt w:val=\"upperRoman\"/>"
                "<w:numStart w:val=\"-4\"/></w:footnotePr><w:endnotePr><w:numRestart "
                "w:val=\"eachPage\"/><w:pos w:val=\"bogus\"/></w:endnotePr></w:sectPr>",
        .settings = "<w:footnotePr><w:numStart w:val=\"3\"/><w:numFmt w:val=\"lowerLetter\"/>"
                    "<w:footnote w:id=\"-1\"/></w:footnotePr><w:endnotePr><w:pos "
                    "w:val=\"sectEnd\"/><w:numFmt/></w:endnotePr>"});
  ASSERT_EQ(model_->Sections().Count(), 2);
  const Section& first = *model_->Sections().GetItem(0);
  // The first section's sectPr says nothing about footnotes, so the start and the letters come
  // from the settings part. The special footnote listed there beside them is passed over.
  EXPECT_EQ(first.FootNote().StartingNumber(), 3);
  EXPECT_EQ(first.FootNote().NumberingFormat(), NumberingFormat::LowerLetter);
  EXPECT_EQ(first.EndNote().Position(), FootNotePosition::EndOfSection);
  // A present numFmt without a value takes the endnotes' default.
  EXPECT_EQ(first.EndNote().NumberingFormat(), NumberingFormat::LowerRoman);
  // The restart comes from the section's own endnotePr and joins the position and format from the
  // settings; the one does not reset the other.
  EXPECT_EQ(first.EndNote().NumberingRestartType(), RichEditLineNumberingRestart::NewSection);
  const Section& last = *model_->Sections().GetItem(1);
  EXPECT_EQ(last.FootNote().Position(), FootNotePosition::BelowText);
  EXPECT_EQ(last.FootNote().NumberingFormat(), NumberingFormat::UpperRoman);
  // A negative start is ignored instead of ending the import: the section keeps the start it
  // took over from the one before.
  EXPECT_EQ(last.FootNote().StartingNumber(), 3);
  EXPECT_EQ(last.EndNote().NumberingRestartType(), RichEditLineNumberingRestart::NewPage);
  // A position that cannot be read becomes the endnotes' default, the end of the document. It does
  // not take over the EndOfSection of the first section, although the unreadable start above does
  // keep the earlier value.
  EXPECT_EQ(last.EndNote().Position(), FootNotePosition::EndOfDocument);
}

// The result is in twips. An inch is written in five ways that must agree: 72pt, 1in, 2.54cm, 96px
// and a bare 96, which is read as pixels. An unknown unit, a unit without a number and a value too
// large for the result give no length at all, so the caller can drop the declaration instead of
// using a wrong one.
TEST(DocxVmlLengths, UnitsAndRange) {
  EXPECT_EQ(ParseVmlLength("72pt"), 1440);
  EXPECT_EQ(ParseVmlLength("1in"), 1440);
  EXPECT_EQ(ParseVmlLength("2.54cm"), 1440);
  EXPECT_EQ(ParseVmlLength("96px"), 1440);
  EXPECT_EQ(ParseVmlLength("96"), 1440);
  EXPECT_EQ(ParseVmlLength("-10pt"), -200);
  EXPECT_EQ(ParseVmlLength("3furlong"), std::nullopt);
  EXPECT_EQ(ParseVmlLength("pt"), std::nullopt);
  EXPECT_EQ(ParseVmlLength("1e300pt"), std::nullopt);
}

TEST_F(DocxStructures, SettingsAsTable) {
  // Found by loading a document without a settings part, so the rejected values are compared with
  // the model's real default and not with a number written here. The lambda is called on the spot,
  // which lets the value be const.
  const int32_t default_tab = [&] {
    Load({.body = "<w:p/>"});
    return model_->DocumentSettings().DefaultTabWidth();
  }();
  struct Case {
    std::string settings;
    int32_t tab_twips;  // -1: the model's default
    bool odd_and_even;
  };
  // A tab stop of 0 or less is no usable width and leaves the default in place. An on/off element
  // without a val attribute, such as evenAndOddHeaders, means on.
  const Case cases[] = {
      {"<w:defaultTabStop w:val=\"708\"/>", 708, false},
      {"<w:defaultTabStop w:val=\"0\"/>", -1, false},
      {"<w:defaultTabStop w:val=\"-720\"/>", -1, false},
      {"<w:evenAndOddHeaders/>", -1, true},
      {"<w:evenAndOddHeaders w:val=\"false\"/>", -1, false},
  };
  for (const Case& c : cases) {
    Load({.body = "<w:p/>", .settings = c.settings});
    EXPECT_EQ(model_->DocumentSettings().DefaultTabWidth(),
              c.tab_twips < 0 ? default_tab : Twips(c.tab_twips))
        << c.settings;
    EXPECT_EQ(model_->DocumentSettings().DifferentOddAndEvenPages(), c.odd_and_even) << c.settings;
  }
}

TEST_F(DocxStructures, ProtectionVariablesHyphenationAndWebSettings) {
  struct Case {
    std::string settings;
    bool hyphenate;
  };
  // The three ways an on/off element can be written: bare, with a digit and with a word.
  for (const Case& c : std::initializer_list<Case>{{"<w:autoHyphenation/>", true},
                                                   {"<w:autoHyphenation w:val=\"0\"/>", false},
                                                   {"<w:autoHyphenation w:val=\"true\"/>", true}}) {
    Load({.body = "<w:p/>", .settings = c.settings});
    EXPECT_EQ(model_->DocumentSettings().HyphenateDocument(), c.hyphenate) << c.settings;
  }

  // Several settings in one part, each in its own notation. The password value is hexadecimal with
  // spaces around it that must be skipped; hash and salt are Base64, where AQID is the bytes 1, 2,
  // 3. The ampersand in the variable is escaped once for the XML layer, so the stored text is
  // "x_x000D_y&lt;" when the import sees it.
  Load({.body = "<w:p/>",
        .settings = "<w:documentProtection w:edit=\"forms\" w:enforcement=\"1\" "
                    "w:unprotectPassword=\" A1B2C3D4 \" w:cryptAlgorithmSid=\"4\" "
                    "w:cryptSpinCount=\"20000000\" w:hash=\"AQID\" w:salt=\"BAU=\"/>"
                    "<w:docVars><w:docVar w:name=\"v\" w:val=\"x_x000D_y&amp;lt;\"/>"
                    "<w:docVar w:name=\"no value\"/></w:docVars>"});
  const DocumentProtectionProperties& protection = model_->Protection().ProtectionProperties();
  EXPECT_TRUE(protection.EnforceProtection());
  // A kind of protection the model does not have is kept as None, while the enforcement flag is
  // stored beside it and stays true.
  EXPECT_EQ(protection.ProtectionType(), DocumentProtectionType::None);
  EXPECT_EQ(protection.Word2003PasswordHash(), (std::vector<uint8_t>{0xA1, 0xB2, 0xC3, 0xD4}));
  EXPECT_EQ(protection.HashAlgorithmType(), HashAlgorithmType::SHA1);
  // Stored as given; the model's check takes a count past its limit as a wrong password.
  EXPECT_EQ(protection.HashIterationCount(), 20000000);
  EXPECT_EQ(protection.PasswordHash(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(protection.PasswordPrefix(), (std::vector<uint8_t>{4, 5}));
  // Entities are the XML layer's: "&lt;" as stored reads back as written.
  EXPECT_EQ(model_->Variables().GetItem(u"v"), qw::Value(std::u16string(u"x\ry&lt;")));
  // The variable without a val attribute is not added, so one remains.
  EXPECT_EQ(model_->Variables().Count(), 1);

  Load(
      {.body = "<w:p/>",
       .settings = "<w:documentProtection w:edit=\"readOnly\" w:unprotectPassword=\"00000000\"/>"});
  EXPECT_EQ(model_->Protection().ProtectionProperties().ProtectionType(),
            DocumentProtectionType::ReadOnly);
  EXPECT_TRUE(model_->Protection().ProtectionProperties().Word2003PasswordHash().empty());

  // Two div elements are both marked as the body, and the margins come from the first alone: the
  // 720 twips of the second do not show up as the top margin.
  Load({.body = "<w:p/>",
        .web_settings = "<w:divs><w:div w:id=\"1\"><w:bodyDiv w:val=\"1\"/><w:marLeft "
                        "w:val=\"1440\"/></w:div><w:div><w:bodyDiv w:val=\"true\"/><w:marTop "
                        "w:val=\"720\"/></w:div></w:divs>"});
  EXPECT_EQ(model_->WebSettings().LeftMargin(), Twips(1440));
  EXPECT_EQ(model_->WebSettings().TopMargin(), 0);
  EXPECT_EQ(model_->WebSettings().RightMargin(), 0);
  EXPECT_EQ(model_->WebSettings().BottomMargin(), 0);
}

// An escape is _x, four hexadecimal digits and a closing underscore. In "_x0041__x00" the first is
// complete and becomes A, while the rest lacks its end and stays as text. _xZZZZ_ has no
// hexadecimal digits, and XML entities are left alone because the XML layer has already dealt with
// its own.
TEST(DocxVariables, OnlyEscapesAreDecoded) {
  EXPECT_EQ(DecodeVariableValue(u"x_x000D_y"), u"x\ry");
  EXPECT_EQ(DecodeVariableValue(u"_x0041__x00"), u"A_x00");
  EXPECT_EQ(DecodeVariableValue(u"&amp;_xZZZZ_"), u"&amp;_xZZZZ_");
}

// ---- tables ----

std::string Cell(const std::string& properties, const std::string& content) {
  // The content is taken as it is and may be empty, which one test uses to see what the import
  // does with a cell that has no paragraph.
  return "<w:tc><w:tcPr>" + properties + "</w:tcPr>" + content + "</w:tc>";
}

TEST_F(DocxStructures, TablesEnterTheModelWithSpansMergesAndNesting) {
  // A paragraph follows the inner table because a cell has to end with one. It also makes the cell
  // hold two paragraphs, of which the second lies outside the inner table.
  const std::string nested = "<w:tbl><w:tr>" + Cell("", Paragraph("", "n")) + "</w:tr></w:tbl>" +
                             Paragraph("", "after nested");
  // The first row has two cells over three grid columns and the second has three cells. It also
  // holds a vertical merge, a width in percent, a table in a cell, a gridSpan of 0 and a negative
  // table width, so the repairs have to work side by side.
  const std::string body =
      Paragraph("", "before") +
      "<w:tbl><w:tblPr><w:tblW w:w=\"-100\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>"
      "<w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"4000\"/>"
      "</w:tblGrid>"
      "<w:tr>" +
      Cell("<w:vMerge w:val=\"restart\"/>", Paragraph("", "a")) +
      Cell("<w:gridSpan w:val=\"2\"/>", Paragraph("", "b")) + "</w:tr><w:tr>" +
      Cell("<w:vMerge/>", "") + Cell("<w:tcW w:w=\"2500\" w:type=\"pct\"/>", nested) +
      Cell("<w:gridSpan w:val=\"0\"/>", Paragraph("", "c") + Paragraph("", "d")) +
      "</w:tr></w:tbl>" + Paragraph("", "end");
  DocumentModel& model = Load({.body = body});
  PieceTable& story = *model.MainPieceTable();
  // The piece table's own consistency check comes first; the paragraph and cell indexes compared
  // below mean little if the story is not sound.
  story.CheckInvariants();
  TableCollection& tables = TablesOf(story);
  // The outer table is entered before the one inside it, so it is number 0 and the nested one is
  // number 1.
  ASSERT_EQ(tables.Count(), 2);
  Table& outer = *tables.GetTable(0);
  ASSERT_EQ(outer.Rows().Count(), 2);
  EXPECT_EQ(outer.TableProperties().PreferredWidth().Type(), WidthUnitType::Auto);
  const TableRow& first = *outer.Rows().GetItem(0);
  const TableRow& second = *outer.Rows().GetItem(1);
  ASSERT_EQ(first.CellCount(), 2);
  ASSERT_EQ(second.CellCount(), 3);
  EXPECT_EQ(first.GetCell(0)->VerticalMerging(), MergingState::Restart);
  EXPECT_EQ(second.GetCell(0)->VerticalMerging(), MergingState::Continue);
  // Cells without widths take their grid columns: 2000, then 3000 + 4000.
  EXPECT_EQ(first.GetCell(0)->PreferredWidth().Value(), Twips(2000));
  EXPECT_EQ(first.GetCell(1)->ColumnSpan(), 2);
  EXPECT_EQ(first.GetCell(1)->PreferredWidth().Value(), Twips(7000));
  // A pct width is kept in the file's unit, fiftieths of a percent, so 2500 is 50 percent and is
  // not converted like a length.
  EXPECT_EQ(second.GetCell(1)->PreferredWidth().Type(), WidthUnitType::FiftiethsOfPercent);
  EXPECT_EQ(second.GetCell(1)->PreferredWidth().Value(), 2500);
  // A span of 0 is raised to 1, since a cell covers at least one column.
  EXPECT_EQ(second.GetCell(2)->ColumnSpan(), 1);
  // Paragraphs: before | a | b | (empty cell) | n | after nested | c | d | end.
  EXPECT_EQ(first.GetCell(0)->StartParagraphIndex(), 1);
  EXPECT_EQ(first.GetCell(1)->StartParagraphIndex(), 2);
  EXPECT_EQ(second.GetCell(0)->StartParagraphIndex(), 3);
  // The continued cell has no paragraph in the file and is given one, because a cell without any
  // would have no place in the story. Start and end are the same paragraph.
  EXPECT_EQ(second.GetCell(0)->EndParagraphIndex(), 3);
  EXPECT_EQ(second.GetCell(1)->StartParagraphIndex(), 4);
  // The range of the outer cell covers the nested table's paragraph as well as the one after it, 4
  // to 5.
  EXPECT_EQ(second.GetCell(1)->EndParagraphIndex(), 5);
  EXPECT_EQ(second.GetCell(2)->StartParagraphIndex(), 6);
  EXPECT_EQ(second.GetCell(2)->EndParagraphIndex(), 7);
  EXPECT_EQ(tables.GetTable(1)->ParentCell(), second.GetCell(1));
  EXPECT_EQ(story.Paragraphs().Count(), 9);
}

// The repairs every reader's tables get once a story is read.
TEST_F(DocxStructures, BrokenTablesAreRepairedAsEveryReadersAre) {
  // The tables are wrong in their rows alone. What counts after the import is the merge state of
  // the first cell and how far each row reaches in the grid.
  struct Case {
    const char* name;
    std::string rows;
    MergingState first_cell_merge;
    std::vector<int32_t> row_ends;  // each row's grid before + spans + grid after
  };
  const std::string x = Paragraph("", "x");
  // In the first case the top row continues a merge that nothing above it started, so the state is
  // reset to None. In the second the rows cover 3 columns and 1; the short one must be filled up
  // so that both end at 3.
  const Case cases[] = {
      {"a merge continuing from nothing",
       "<w:tr>" + Cell("<w:vMerge/>", x) + Cell("", x) + "</w:tr><w:tr>" + Cell("", x) +
           Cell("", x) + "</w:tr>",
       MergingState::None,
       {2, 2}},
      {"rows of unequal length",
       "<w:tr>" + Cell("", x) + Cell("", x) + Cell("", x) + "</w:tr><w:tr>" + Cell("", x) +
           "</w:tr>",
       MergingState::None,
       {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentModel& model = Load({.body = "<w:tbl>" + c.rows + "</w:tbl>" + Paragraph("", "end")});
    PieceTable& story = *model.MainPieceTable();
    story.CheckInvariants();
    ASSERT_EQ(TablesOf(story).Count(), 1);
    const Table& table = *TablesOf(story).GetTable(0);
    EXPECT_EQ(table.Rows().GetItem(0)->GetCell(0)->VerticalMerging(), c.first_cell_merge);
    std::vector<int32_t> ends;
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow& row = *table.Rows().GetItem(r);
      // Adds up what is before the cells, the cells' spans and what is after them. The test does
      // not mind whether a short row is completed by a wider cell or by empty space after it, as
      // long as the sum is right.
      int32_t end = row.GridBefore() + row.GridAfter();
      for (int32_t i = 0; i < row.CellCount(); ++i) end += row.GetCell(i)->ColumnSpan();
      ends.push_back(end);
    }
    EXPECT_EQ(ends, c.row_ends);
  }
}

TEST_F(DocxStructures, TableRowAndCellPropertiesAsTable) {
  struct Case {
    const char* name;
    std::string table_properties;
    std::string row_properties;
    std::string cell_properties;
    std::function<bool(Table&)> check;
  };
  // Shortcuts to the first cell and the first row, the single ones the table of each case has. The
  // checks that use them capture them by reference.
  auto cell = [](Table& t) -> TableCell& { return *t.Rows().GetItem(0)->GetCell(0); };
  auto row = [](Table& t) -> TableRow& { return *t.Rows().GetItem(0); };
  const Case cases[] = {
      {"negative tblW is Auto with the old value", "<w:tblW w:w=\"-100\" w:type=\"dxa\"/>", "", "",
       [](Table& t) {
         return t.TableProperties().PreferredWidth().Type() == WidthUnitType::Auto &&
                t.TableProperties().PreferredWidth().Value() == 0;
       }},
      {"negative tblInd is kept", "<w:tblInd w:w=\"-108\" w:type=\"dxa\"/>", "", "",
       [&](Table& t) { return t.TableProperties().TableIndent().Value() == Twips(-108); }},
      {"tblLook 04A0", "<w:tblLook w:val=\"04A0\"/>", "", "",
       [](Table& t) {
         // 04A0 is a set of bits: 0020 for the first row, 0080 for the first column and 0400 for
         // no column banding. The two options that are not in it are checked as well, so a value
         // that switches everything on fails.
         const RichEditTableLookTypes look = t.TableProperties().TableLook();
         using L = RichEditTableLookType;
         return look.Contains(L::ApplyFirstRow) && look.Contains(L::ApplyFirstColumn) &&
                look.Contains(L::DoNotApplyColumnBanding) && !look.Contains(L::ApplyLastRow) &&
                !look.Contains(L::DoNotApplyRowBanding);
       }},
      {"tblLayout fixed", "<w:tblLayout w:type=\"fixed\"/>", "", "",
       [](Table& t) {
         return t.TableProperties().TableLayout() == RichEditTableLayoutType::Fixed;
       }},
      {"tblOverlap bare", "<w:tblOverlap/>", "", "",
       [](Table& t) { return t.TableProperties().IsTableOverlap(); }},
      {"tblOverlap never", "<w:tblOverlap w:val=\"never\"/>", "", "",
       [](Table& t) { return !t.TableProperties().IsTableOverlap(); }},
      {"horzAnchor page floats", "<w:tblpPr w:horzAnchor=\"page\"/>", "", "",
       [](Table& t) {
         // An anchor alone is enough to make the table float, even without a position. Offsets of
         // 0 without an anchor are not, as the case with tblpX and tblpY shows.
         const auto& p = t.TableProperties().FloatingPosition();
         return p.TextWrapping() == TextWrapping::Around &&
                p.HorizontalAnchor() == HorizontalAnchorTypes::Page;
       }},
      {"vertAnchor text floats", "<w:tblpPr w:vertAnchor=\"text\"/>", "", "",
       [](Table& t) {
         const auto& p = t.TableProperties().FloatingPosition();
         return p.TextWrapping() == TextWrapping::Around &&
                p.VerticalAnchor() == VerticalAnchorTypes::Paragraph;
       }},
      {"tblpX and tblpY 0 do not float", "<w:tblpPr w:tblpX=\"0\" w:tblpY=\"0\"/>", "", "",
       [](Table& t) {
         return t.TableProperties().FloatingPosition().TextWrapping() == TextWrapping::Never;
       }},
      {"tblpX and spec", "<w:tblpPr w:tblpX=\"720\" w:tblpXSpec=\"center\"/>", "", "",
       [&](Table& t) {
         // The position and the alignment are both stored; the alignment does not clear the 720
         // twips beside it.
         const auto& p = t.TableProperties().FloatingPosition();
         return p.TextWrapping() == TextWrapping::Around &&
                p.TableHorizontalPosition() == Twips(720) &&
                p.HorizontalAlign() == HorizontalAlignMode::Center;
       }},
      {"table jc and shading", "<w:jc w:val=\"center\"/><w:shd w:val=\"clear\" w:fill=\"FF0000\"/>",
       "", "",
       [](Table& t) {
         return t.TableProperties().TableAlignment() == RichEditTableRowAlignment::Center &&
                t.TableProperties().BackgroundColor() == 0xFFFF0000U;
       }},
      {"cell margins", "<w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>", "", "",
       [&](Table& t) {
         return t.TableProperties().CellMargins().Left().Value() == Twips(108) &&
                t.TableProperties().CellMargins().Left().Type() == WidthUnitType::ModelUnits;
       }},
      {"table border given parts only", "<w:tblBorders><w:top w:sz=\"8\"/></w:tblBorders>", "", "",
       [&](Table& t) {
         // Border sizes are in eighths of a point, so 8 is one point. A border that gives its size
         // and no style still counts as set.
         const auto& top = t.TableProperties().Borders().TopBorder();
         return t.TableProperties().Borders().UseTopBorder() &&
                top.Width() ==
                    static_cast<int32_t>(model_->UnitConverter().PointsToModelUnitsF(1.0F));
       }},
      {"row header, no split and height", "",
       "<w:tblHeader/><w:cantSplit/><w:trHeight w:val=\"400\" w:hRule=\"exact\"/>"
       "<w:gridBefore w:val=\"-2\"/>",
       "",
       [&](Table& t) {
         const TableRowProperties& p = row(t).Properties();
         // A negative gridBefore is held at 0 and yet marked as set, which the flag shows.
         return p.Header() && p.CantSplit() && p.Height().Type() == HeightUnitType::Exact &&
                p.Height().Value() == Twips(400) && p.UseGridBefore() && p.GridBefore() == 0;
       }},
      {"row jc", "", "<w:jc w:val=\"right\"/>", "",
       [&](Table& t) {
         return row(t).Properties().TableRowAlignment() == RichEditTableRowAlignment::Right;
       }},
      {"tcW dxa 0", "", "", "<w:tcW w:w=\"0\" w:type=\"dxa\"/>",
       [&](Table& t) {
         // A width of 0 stays a length of 0. It does not become automatic, unlike the negative
         // table width in the first case.
         return cell(t).PreferredWidth().Type() == WidthUnitType::ModelUnits &&
                cell(t).PreferredWidth().Value() == 0;
       }},
      {"a second cell shd is ignored", "", "",
       "<w:shd w:val=\"clear\" w:fill=\"00FF00\"/><w:shd w:val=\"clear\" w:fill=\"FF0000\"/>",
       [&](Table& t) { return cell(t).Properties().BackgroundColor() == 0xFF00FF00U; }},
      {"cell border none alone writes nothing", "", "",
       "<w:tcBorders><w:top w:val=\"none\"/></w:tcBorders>",
       [&](Table& t) { return !cell(t).Properties().Borders().UseTopBorder(); }},
      {"cell border nil", "", "", "<w:tcBorders><w:top w:val=\"nil\"/></w:tcBorders>",
       [&](Table& t) {
         const auto& top = cell(t).Properties().Borders().TopBorder();
         // "nil" writes a border that is explicitly empty, so it can hide one from the table or
         // its style. The case before it shows that "none" on its own writes nothing, and an
         // inherited border would go on showing.
         return cell(t).Properties().Borders().UseTopBorder() &&
                top.Style() == BorderLineStyle::None && top.Width() == 0 && top.Color() == 0;
       }},
      {"cell border single 4", "", "",
       "<w:tcBorders><w:left w:val=\"single\" w:sz=\"4\"/></w:tcBorders>",
       [&](Table& t) {
         const auto& left = cell(t).Properties().Borders().LeftBorder();
         // The size 4 is half a point. The expected value goes through the same conversion to the
         // model's unit, cut to a whole number.
         return left.Style() == BorderLineStyle::Single &&
                left.Width() ==
                    static_cast<int32_t>(model_->UnitConverter().PointsToModelUnitsF(0.5F));
       }},
      // Without a width a line is the thinnest one, a quarter point, not an invisible one.
      {"cell border single without a width", "", "",
       "<w:tcBorders><w:bottom w:val=\"single\"/></w:tcBorders>",
       [&](Table& t) {
         const auto& bottom = cell(t).Properties().Borders().BottomBorder();
         return bottom.Style() == BorderLineStyle::Single &&
                bottom.Width() ==
                    static_cast<int32_t>(model_->UnitConverter().PointsToModelUnitsF(0.25F));
       }},
      {"table border double without a width",
       "<w:tblBorders><w:top w:val=\"double\"/></w:tblBorders>", "", "",
       [&](Table& t) {
         const auto& top = t.TableProperties().Borders().TopBorder();
         return top.Style() == BorderLineStyle::Double &&
                top.Width() ==
                    static_cast<int32_t>(model_->UnitConverter().PointsToModelUnitsF(0.25F));
       }},
      {"cell flags, direction and alignment", "", "",
       "<w:noWrap/><w:tcFitText/><w:hideMark/><w:textDirection w:val=\"btLr\"/>"
       "<w:vAlign w:val=\"bottom\"/><w:cnfStyle w:val=\"100000000000\"/>",
       [&](Table& t) {
         // cnfStyle is a string of twelve digits, one for each conditional format, and the first
         // digit stands for the first row.
         const TableCellProperties& p = cell(t).Properties();
         return p.NoWrap() && p.FitText() && p.HideCellMark() &&
                p.TextDirection() == TextDirection::BottomToTopLeftToRight &&
                p.VerticalAlignment() == VerticalAlignment::Bottom &&
                p.CellConditionalFormatting().Contains(
                    RichEditConditionalTableStyleFormattingType::FirstRow);
       }},
  };
  // The three property strings are placed in their elements even when empty, so each case differs
  // from the others just by its own string. The name is added to the messages because a check
  // gives no more than true or false.
  for (const Case& c : cases) {
    DocumentModel& model =
        Load({.body = "<w:tbl><w:tblPr>" + c.table_properties + "</w:tblPr><w:tr><w:trPr>" +
                      c.row_properties + "</w:trPr>" + Cell(c.cell_properties, Paragraph("", "x")) +
                      "</w:tr></w:tbl>"});
    TableCollection& tables = TablesOf(*model.MainPieceTable());
    ASSERT_EQ(tables.Count(), 1) << c.name;
    EXPECT_TRUE(c.check(*tables.GetTable(0))) << c.name;
  }
}

// Follows styles of tables and cells from the styles part to a table that uses them. The Grid
// style sets something on each level it can carry, from characters to cells, plus conditional
// formats for parts of the table.
TEST_F(DocxStructures, TableAndTableCellStyles) {
  Parts parts;
  parts.styles =
      "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Grid Table\"/>"
      "<w:basedOn w:val=\"Later\"/><w:rPr><w:b/></w:rPr>"
      "<w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr>"
      "<w:trPr><w:cantSplit/></w:trPr><w:tcPr><w:noWrap/></w:tcPr>"
      "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:i/></w:rPr></w:tblStylePr>"
      "<w:tblStylePr w:type=\"firstRow\"><w:tcPr><w:shd w:val=\"clear\" w:fill=\"FF0000\"/>"
      "</w:tcPr></w:tblStylePr><w:tblStylePr><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
      "</w:tblStylePr></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"Later\"><w:name w:val=\"Later Table\"/></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"NT\"><w:name w:val=\"Normal Table\"/><w:tblPr>"
      "<w:tblW w:w=\"100\" w:type=\"dxa\"/></w:tblPr></w:style>"
      "<w:style w:type=\"tableCell\" w:styleId=\"CellS\"><w:name w:val=\"Shaded Cell\"/>"
      "<w:tcPr><w:vAlign w:val=\"center\"/></w:tcPr></w:style>";
  parts.body = "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr><w:tr>" +
               Cell("<w:tblCStyle w:val=\"CellS\"/>", Paragraph("", "x")) + "</w:tr></w:tbl>";
  DocumentModel& model = Load(parts);
  TableStyleCollection& styles = TableStylesOf(model);
  const int32_t grid_index = styles.GetStyleIndexByName(u"Grid Table");
  ASSERT_GE(grid_index, 0);
  TableStyle& grid = *styles.GetItem(grid_index);
  // basedOn names a style read after it.
  ASSERT_NE(grid.Parent(), nullptr);
  EXPECT_EQ(grid.Parent()->StyleName(), u"Later Table");
  EXPECT_TRUE(grid.CharacterProperties().FontBold());
  EXPECT_EQ(grid.TableProperties().Borders().TopBorder().Style(), BorderLineStyle::Single);
  EXPECT_TRUE(grid.TableRowProperties().CantSplit());
  EXPECT_TRUE(grid.TableCellProperties().NoWrap());
  // The second firstRow replaces the first; one without a type is the whole table.
  using C = RichEditConditionalTableStyleFormattingType;
  TableConditionalStyle* first_row = grid.ConditionalStyleProperties().GetItem(C::FirstRow);
  ASSERT_NE(first_row, nullptr);
  // The italic came from the first firstRow block. That it is gone shows that the second block
  // replaces the first as a whole instead of adding to it.
  EXPECT_FALSE(first_row->CharacterProperties().Uses(character_value::kFontItalic));
  EXPECT_EQ(first_row->TableCellProperties().BackgroundColor(), 0xFFFF0000U);
  // A tblStylePr without a type is filed under the whole table, so its centring applies to the
  // paragraphs of each cell.
  TableConditionalStyle* whole = grid.ConditionalStyleProperties().GetItem(C::WholeTable);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->ParagraphProperties().Alignment(), ParagraphAlignment::Center);
  // "Normal Table" keeps the model's table properties without cell margins.
  TableStyle& normal = *styles.GetItem(styles.GetStyleIndexByName(u"Normal Table"));
  // The width of 100 twips in the file is not taken over for this name. Comparing with "not equal"
  // leaves the model's own value open.
  EXPECT_NE(normal.TableProperties().PreferredWidth().Value(), Twips(100));
  // The table and its cell take their styles.
  Table& table = *TablesOf(*model.MainPieceTable()).GetTable(0);
  EXPECT_EQ(table.StyleIndex(), grid_index);
  TableCellStyleCollection& cell_styles = TableCellStylesOf(model);
  const int32_t cell_index = cell_styles.GetStyleIndexByName(u"Shaded Cell");
  ASSERT_GE(cell_index, 0);
  EXPECT_EQ(cell_styles.GetItem(cell_index)->TableCellProperties().VerticalAlignment(),
            VerticalAlignment::Center);
  EXPECT_EQ(table.Rows().GetItem(0)->GetCell(0)->StyleIndex(), cell_index);
}

// A style of its own (no basedOn) whose first row only makes the text bold: the first row's cells
// still take the style's whole-table top border.
TEST_F(DocxStructures, AStylesFirstRowThatSetsOnlyTextKeepsTheStylesTopBorder) {
  Parts parts;
  // The border is in the style's table properties, 8 eighths or one point wide, and the
  // conditional block for the first row has no cell properties. Each part alone is simple; the
  // point is how they combine.
  parts.styles =
      "<w:style w:type=\"table\" w:styleId=\"Ruled\"><w:name w:val=\"Ruled Table\"/>"
      "<w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"8\"/></w:tblBorders></w:tblPr>"
      "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr></w:tblStylePr></w:style>";
  const std::string row = "<w:tr>" + Cell("", Paragraph("", "x")) + "</w:tr>";
  // The look value switches the first-row format on. Two rows are needed so that the first one is
  // not the last one too.
  parts.body =
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"Ruled\"/><w:tblLook w:val=\"04A0\"/>"
      "</w:tblPr>" +
      row + row + "</w:tbl>";
  DocumentModel& model = Load(parts);
  Table& table = *TablesOf(*model.MainPieceTable()).GetTable(0);
  // Makes sure that the conditional format is really in play. If the row were an ordinary one, the
  // border below would be right for a reason that has nothing to do with this test.
  ASSERT_EQ(table.GetRowTypeByIndex(0), ConditionalRowType::FirstRow);
  // Asks for the border that would be drawn, after the cell, the conditional format and the style
  // have been looked through. A first-row format that says nothing about borders must pass the
  // question on, not answer it with an empty line.
  const BorderBase& top = table.FirstRow()->FirstCell()->GetActualTopCellBorder();
  EXPECT_EQ(top.Style(), BorderLineStyle::Single);
  EXPECT_EQ(top.Width(), static_cast<int32_t>(model.UnitConverter().PointsToModelUnitsF(1.0F)));
}

// pandoc's header rule: the style's first row gives its cells a bottom line without a width.
TEST_F(DocxStructures, AStylesFirstRowBottomLineIsDrawnUnderTheFirstRow) {
  Parts parts;
  // The border of the first row is a bottom line on the cells with a style and no size. The parent
  // the style names is not among the styles given here, and the style has to work regardless.
  parts.styles =
      "<w:style w:type=\"table\" w:styleId=\"Table\"><w:name w:val=\"Table\"/>"
      "<w:basedOn w:val=\"TableNormal\"/>"
      "<w:tblStylePr w:type=\"firstRow\"><w:tcPr><w:tcBorders><w:bottom w:val=\"single\"/>"
      "</w:tcBorders><w:vAlign w:val=\"bottom\"/></w:tcPr></w:tblStylePr></w:style>";
  const std::string row = "<w:tr>" + Cell("<w:tcPr/>", Paragraph("", "x")) + "</w:tr>";
  parts.body =
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"Table\"/><w:tblLook w:firstRow=\"1\" "
      "w:lastRow=\"0\" w:firstColumn=\"0\" w:lastColumn=\"0\" w:noHBand=\"0\" "
      "w:noVBand=\"0\" w:val=\"0020\"/></w:tblPr>" +
      row + row + "</w:tbl>";
  DocumentModel& model = Load(parts);
  Table& table = *TablesOf(*model.MainPieceTable()).GetTable(0);
  // As in the test before, the row must be recognised as the first one, or its conditional border
  // could not be what is measured.
  ASSERT_EQ(table.GetRowTypeByIndex(0), ConditionalRowType::FirstRow);
  const BorderBase& bottom = table.FirstRow()->FirstCell()->GetActualBottomCellBorder();
  EXPECT_EQ(bottom.Style(), BorderLineStyle::Single);
  // A line that gives no width is drawn at a quarter point. With a width of 0 the rule under the
  // header row would vanish.
  EXPECT_EQ(bottom.Width(), static_cast<int32_t>(model.UnitConverter().PointsToModelUnitsF(0.25F)));
}

TEST_F(DocxStructures, TableEdgeCases) {
  // A table that ends the body gets a paragraph after it; an empty table is still added.
  Load({.body = "<w:tbl></w:tbl><w:tbl><w:tr>" + Cell("", Paragraph("", "x")) + "</w:tr></w:tbl>"});
  // The table without rows counts as one of the two, so code that walks the tables has to expect
  // one with no rows in it.
  EXPECT_EQ(TablesOf(*model_->MainPieceTable()).Count(), 2);
  // One paragraph is in the cell and the other was added behind the table, since a story has to
  // end with a paragraph outside any table. The empty table brings none.
  EXPECT_EQ(model_->MainPieceTable()->Paragraphs().Count(), 2);
  model_->MainPieceTable()->CheckInvariants();

  // Tables not allowed: the cells are paragraphs.
  configure_ = [](DocumentModel& model) {
    static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities())
        .Set(DocumentCapabilityOption::Tables, DocumentCapability::Disabled);
  };
  // With tables refused the text must still arrive. The cells hold 1, 2 and 3, with two paragraphs
  // in the first, and 4 follows the table; the four paragraphs stand one after another, and no
  // empty one is added where the table ended.
  Load({.body = "<w:tbl><w:tr>" + Cell("", Paragraph("", "1") + Paragraph("", "2")) +
                Cell("", Paragraph("", "3")) + "</w:tr></w:tbl>" + Paragraph("", "4")});
  EXPECT_EQ(TablesOf(*model_->MainPieceTable()).Count(), 0);
  EXPECT_EQ(model_->MainPieceTable()->Paragraphs().Count(), 4);
}

}  // namespace
}  // namespace qw::docx
