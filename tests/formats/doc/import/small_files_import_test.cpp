// The inserting half of the DOC import on small files made in the test: text, notes, sections and
// the header stories of each section as the model holds them after a load, and a load that fails
// half way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_writer.h"
#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "formats/doc/structures/document_streams.h"
#include "formats/doc/structures/picture_descriptor.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/document_settings.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "platform/images/picture.h"
#include "small_doc_file.h"

namespace qw {
namespace {

using doc::FileInformationBlock;
using doc::TablePlace;
using doc::testing::Bytes;
using doc::testing::Join;
using doc::testing::Modifier;
using doc::testing::SmallDocFile;

const Bytes kSpecial = Modifier(0x0855, {1});
const Bytes kInTable = Modifier(0x2416, {1});

// A row end: in a table, the row's trailer and a definition of cells with the boundaries.
Bytes RowEnd(std::vector<int16_t> boundaries) {
  Bytes operand = {static_cast<uint8_t>(boundaries.size() - 1)};
  for (const int16_t b : boundaries) {
    operand.push_back(static_cast<uint8_t>(b));
    operand.push_back(static_cast<uint8_t>(b >> 8));
  }
  operand.resize(operand.size() + (boundaries.size() - 1) * 20, 0);
  const auto size = static_cast<uint16_t>(operand.size() + 1);
  Bytes definition = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
  definition.insert(definition.end(), operand.begin(), operand.end());
  return Join({kInTable, Modifier(0x2417, {1}), Modifier(0xD608, definition)});
}

class DocSmallFilesImport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterDocImportFormat(); }

  static std::unique_ptr<DocumentModel> Load(const SmallDocFile& file) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream stream(file.Build());
    LoadDocument(*model, stream, RichEditDocumentFormat::Doc, u"");
    return model;
  }
};

// The text of the story's runs, paragraph marks as "|".
std::u16string StoryText(const PieceTable& story) {
  std::u16string text;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    std::u16string run = story.Run(i)->GetPlainText(story.TextBuffer());
    // The model's closing paragraph mark is CR LF.
    for (const char16_t c : run)
      if (c != u'\n') text.push_back(c == u'\r' ? u'|' : c);
  }
  return text;
}

TEST_F(DocSmallFilesImport, TextIsInsertedAsTheModelWritesIt) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<int32_t> paragraph_ends;
    std::vector<std::pair<int32_t, Bytes>> runs;
    std::u16string model;
  };
  const Case cases[] = {
      {"a CR LF inside a run is one line break", u"a\r\nb\r", {4}, {}, u"a\vb|"},
      {"an LF CR too, and a lone LF", u"a\n\rb\nc\r", {6}, {}, u"a\vb\vc|"},
      {"optional hyphens go, a non-breaking hyphen is a hyphen",
       u"x\x1F\x1Fy\x1Ez\r",
       {},
       {},
       u"xy-z|"},
      {"a run of optional hyphens inserts nothing",
       u"a\x1F\x1F"
       u"b\r",
       {},
       {{1, Modifier(0x0835, {1})}, {3, {}}},
       u"ab|"},
      {"a note number outside a note inserts nothing",
       u"a\x02"
       u"b\r",
       {},
       {{1, kSpecial}, {2, {}}},
       u"ab|"},
  };
  for (const Case& c : cases) {
    SmallDocFile file;
    file.text = c.text;
    file.paragraph_ends = c.paragraph_ends;
    file.runs = c.runs;
    auto model = Load(file);
    EXPECT_EQ(StoryText(*model->MainPieceTable()), c.model) << c.what;
  }
}

// A paragraph page may end a paragraph where the text has no mark (a file whose pages and text
// went apart): the border only splits the run and every letter stays. A letter whose low byte is
// the code of a mark is no mark either.
TEST_F(DocSmallFilesImport, AParagraphBorderAfterALetterKeepsTheLetter) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<int32_t> paragraph_ends;
    std::u16string model;
  };
  const Case cases[] = {
      {"a Latin letter", u"abcd\r", {1, 4}, u"abcd|"},
      {"two borders in one word", u"abcdef\r", {0, 3, 6}, u"abcdef|"},
      {"low byte of a paragraph mark", u"x\u040Dy\r", {1, 3}, u"x\u040Dy|"},
      {"low byte of a cell mark", u"x\u0407y\r", {1, 3}, u"x\u0407y|"},
      {"low byte of a section mark", u"x\u040Cy\r", {1, 3}, u"x\u040Cy|"},
      {"low byte of a column break", u"x\u040Ey\r", {1, 3}, u"x\u040Ey|"},
      {"a border on a mark still ends its paragraph", u"ab\rcd\r", {1, 2, 5}, u"ab|cd|"},
  };
  for (const Case& c : cases) {
    SmallDocFile file;
    file.text = c.text;
    file.paragraph_ends = c.paragraph_ends;
    auto model = Load(file);
    EXPECT_EQ(StoryText(*model->MainPieceTable()), c.model) << c.what;
  }
}

// A symbol run lends its font to no later run, and an object the model takes nothing of
// (a drawn object without a shape) does not use up that rule.
TEST_F(DocSmallFilesImport, ASymbolFontIsNotCarriedOn) {
  SmallDocFile file;
  file.text =
      u"ab\x28\x08"
      u"cd\r";
  file.fonts = {u"Arial", u"Symbol"};
  file.runs = {{0, Modifier(0x4A4F, {0, 0})},
               {2, Join({kSpecial, Modifier(0x6A09, {1, 0, 0xB7, 0xF0})})},
               {3, kSpecial},
               {4, {}}};
  auto model = Load(file);
  const PieceTable& main = *model->MainPieceTable();
  ASSERT_EQ(StoryText(main), u"ab\u00B7cd|");
  std::vector<std::u16string> fonts;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) fonts.push_back(main.Run(i)->FontName());
  EXPECT_EQ(fonts[0], u"Arial");
  EXPECT_EQ(fonts[1], u"Symbol");
  EXPECT_EQ(fonts[2], u"Arial");
}

// The fall-back after a symbol reaches only the run right after it: once a paragraph mark names
// its font, the next paragraph's text without a font of its own keeps its style's font instead of
// taking the font named last.
TEST_F(DocSmallFilesImport, ARunNamingItsFontEndsTheSymbolFallBack) {
  SmallDocFile file;
  file.text =
      u"ab\x28\r"
      u"cd\r";
  file.fonts = {u"Times New Roman", u"Arial", u"Symbol"};
  file.runs = {{0, Modifier(0x4A4F, {1, 0})},
               {2, Join({kSpecial, Modifier(0x6A09, {2, 0, 0xB7, 0xF0})})},
               {3, Modifier(0x4A4F, {1, 0})},
               {4, {}}};
  auto model = Load(file);
  const PieceTable& main = *model->MainPieceTable();
  ASSERT_EQ(StoryText(main), u"ab\u00B7|cd|");
  const Paragraph& second = *main.Paragraphs()[1];
  EXPECT_EQ(main.Run(main.Paragraphs()[0]->LastRunIndex())->FontName(), u"Arial");
  EXPECT_EQ(main.Run(second.FirstRunIndex())->FontName(), u"Times New Roman");
}

// The fall-back after a symbol is the font in force right before it: after text that names no
// font of its own (its style's), the text after the symbol has its style's font too, not a font
// named further back.
TEST_F(DocSmallFilesImport, TheSymbolFallBackIsTheFontRightBeforeTheSymbol) {
  SmallDocFile file;
  file.text =
      u"ab\r"
      u"cd\x28"
      u"ef\r";
  file.fonts = {u"Times New Roman", u"Arial", u"Symbol"};
  file.runs = {{0, Modifier(0x4A4F, {1, 0})},
               {3, {}},
               {5, Join({kSpecial, Modifier(0x6A09, {2, 0, 0xB7, 0xF0})})},
               {6, {}}};
  auto model = Load(file);
  const PieceTable& main = *model->MainPieceTable();
  ASSERT_EQ(StoryText(main), u"ab|cd\u00B7ef|");
  std::vector<std::u16string> fonts;
  for (int32_t i = main.Paragraphs()[1]->FirstRunIndex(); i <= main.Paragraphs()[1]->LastRunIndex();
       ++i)
    fonts.push_back(main.Run(i)->FontName());
  EXPECT_EQ(fonts, (std::vector<std::u16string>{u"Times New Roman", u"Symbol", u"Times New Roman",
                                                u"Times New Roman"}));
}

// A toggle (0x81: the opposite of the style) is resolved against its paragraph's style, and the
// run it gave is not merged with the next one.
// Without a font table every font index names the default font; an empty main text leaves the
// last section its defaults.
TEST_F(DocSmallFilesImport, MissingTablesGiveDefaults) {
  SmallDocFile fonts;
  fonts.text = u"ab\r";
  fonts.runs = {{0, Modifier(0x4A4F, {3, 0})}, {2, {}}};
  auto model = Load(fonts);
  EXPECT_EQ(model->MainPieceTable()->Run(0)->FontName(), u"Times New Roman");

  SmallDocFile empty;
  empty.text = u"\x02n\r\r";
  empty.foot_notes = 4;
  empty.sections = {{0, Modifier(0xB021, {0xA0, 0x05})}};
  auto empty_model = Load(empty);
  const int32_t defaults = DocumentModel::Create()->Sections().GetItem(0)->Margins().Left();
  EXPECT_EQ(empty_model->Sections().GetItem(0)->Margins().Left(), defaults);
}

TEST_F(DocSmallFilesImport, AToggledRunIsTheOppositeOfItsStyle) {
  SmallDocFile file;
  file.text = u"abcdef\r";
  file.normal_style_character_modifiers = Modifier(0x0835, {1});
  file.runs = {{2, Modifier(0x0835, {0x81})}, {4, Modifier(0x0835, {0})}, {6, {}}};
  auto model = Load(file);
  const PieceTable& main = *model->MainPieceTable();
  std::vector<std::u16string> texts;
  std::vector<bool> bold;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    texts.push_back(main.Run(i)->GetPlainText(main.TextBuffer()));
    bold.push_back(main.Run(i)->FontBold());
  }
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], u"ab");
  EXPECT_EQ(texts[1], u"cd");
  EXPECT_EQ(texts[2], u"ef");
  EXPECT_TRUE(bold[0]);
  EXPECT_FALSE(bold[1]);
  EXPECT_FALSE(bold[2]);
}

// A bold inline picture between two plain letters: where the document takes inline pictures it
// stands there, bold as its character; where they are disabled it leaves neither a character nor
// its bold behind.
TEST_F(DocSmallFilesImport,
       AnInlinePictureKeepsItsRunFormattingAndWhereNoneIsAllowedLeavesNothing) {
  SmallDocFile file;
  file.text =
      u"a\x01"
      u"b\r";
  ByteWriter data;
  const auto image = OfficeImage::CreateImage(EncodePng(Bitmap::Create(4, 2, PixelFormat::Rgba32)));
  doc::PictureDescriptor::Create(image, 1440, 720, 1440, 720, 100, 100, 0x1001, 1).Write(data);
  file.data = data.Data();
  // The picture's character: special, bold, in the second font (no symbol names a font of its
  // own), its descriptor at offset 0 of "Data".
  file.fonts = {u"Times New Roman", u"Arial"};
  file.runs = {{1, Join({kSpecial, Modifier(0x0835, {1}), Modifier(0x4A4F, {1, 0}),
                         Modifier(0x6A03, {0, 0, 0, 0})})},
               {2, {}}};
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    auto model = DocumentModel::Create();
    if (!allowed)
      dynamic_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities())
          .Set(DocumentCapabilityOption::InlinePictures, DocumentCapability::Disabled);
    AddDocumentFormatServices(*model);
    MemoryStream stream(file.Build());
    LoadDocument(*model, stream, RichEditDocumentFormat::Doc, u"");
    const PieceTable& main = *model->MainPieceTable();
    int32_t pictures = 0;
    int32_t bold_text_runs = 0;
    std::u16string text;
    for (int32_t i = 0; i < main.Runs().Count(); ++i) {
      const TextRunBase* run = main.Run(i);
      if (const auto* picture = dynamic_cast<const InlinePictureRun*>(run)) {
        ++pictures;
        EXPECT_EQ(picture->Image().SizeInPixels(), (Size{4, 2}));
        EXPECT_TRUE(picture->FontBold());
        EXPECT_EQ(picture->FontName(), u"Arial");
      } else {
        text += run->GetPlainText(main.TextBuffer());
        if (run->FontBold()) ++bold_text_runs;
      }
    }
    EXPECT_EQ(pictures, allowed ? 1 : 0);
    EXPECT_EQ(bold_text_runs, 0);
    EXPECT_EQ(text.substr(0, 2), u"ab");
  }
}

// List references the model cannot follow number nothing: a list past the file's lists, the
// level that keeps the style's list, and a removed number where the style numbers nothing.
TEST_F(DocSmallFilesImport, ListReferencesWithoutAListNumberNothing) {
  const Bytes kCases[] = {
      Modifier(0x460B, {5, 0}),
      Join({Modifier(0x460B, {1, 0}), Modifier(0x260A, {12})}),
      Modifier(0x460B, {0, 0}),
  };
  for (const Bytes& modifiers : kCases) {
    SmallDocFile file;
    file.text = u"a\rb\r";
    file.paragraph_modifiers = {{1, modifiers}};
    auto model = Load(file);
    const PieceTable& main = *model->MainPieceTable();
    ASSERT_GE(main.Paragraphs().Count(), 1);
    EXPECT_LT(main.Paragraphs()[0]->GetNumberingListIndex(), 0) << modifiers.size();
    EXPECT_EQ(StoryText(main), u"a|b|");
  }
}

TEST_F(DocSmallFilesImport, ARefusalHalfWayLeavesAnEmptyDocumentThatLoadsAgain) {
  // A piece whose text lies past the end of the stream.
  SmallDocFile broken;
  broken.text = u"abcd\r";
  broken.damage = [](FileInformationBlock& fib, TablePlace, Bytes& table) {
    table[static_cast<size_t>(fib.complex_file_information.offset) +
          SmallDocFile::kPieceFileOffset + 2] = 0x7F;
  };
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  MemoryStream stream(broken.Build());
  try {
    LoadDocument(*model, stream, RichEditDocumentFormat::Doc, u"");
    ADD_FAILURE() << "text past the stream was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), Str(StringId::RichEditExceptionUnreadableDocText));
  }
  EXPECT_EQ(StoryText(*model->MainPieceTable()), u"|");
  // The load ended its change: the next one goes through.
  SmallDocFile good;
  good.text = u"ok\r";
  MemoryStream again(good.Build());
  LoadDocument(*model, again, RichEditDocumentFormat::Doc, u"");
  EXPECT_EQ(StoryText(*model->MainPieceTable()), u"ok|");
}

// Damaged files: what can be read is kept and what was lost is told; a file whose text cannot be
// reached is refused with the reason, never opened as garbage; and the text is reachable exactly
// for the files that load.
TEST_F(DocSmallFilesImport, DamagedFilesKeepWhatCanBeReadAndRefuseWhatCannot) {
  using Damage = std::function<void(FileInformationBlock&, TablePlace, Bytes&)>;
  const auto clx = [](const FileInformationBlock& fib) {
    return static_cast<size_t>(fib.complex_file_information.offset);
  };
  // A drawing group record of the wrong kind, then a table of bookmark names whose one name
  // runs past the table.
  const Bytes bad_drawing = {0x0F, 0x00, 0x01, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F};
  const Bytes bad_names = {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x7F};
  struct Case {
    const char* what;
    std::u16string text;
    Damage damage;
    bool refused;
    std::u16string model;
    bool damaged_drawings = false;
    bool damaged_paragraphs = false;
  };
  const Case cases[] = {
      {"a piece table past the table stream", u"ab\rcd\r",
       [](FileInformationBlock& fib, TablePlace, Bytes& table) {
         fib.complex_file_information.offset = static_cast<int32_t>(table.size()) + 64;
       },
       true, u"|"},
      {"a table stream cut inside the piece table", u"ab\rcd\r",
       [&](FileInformationBlock& fib, TablePlace, Bytes& table) { table.resize(clx(fib) + 6); },
       true, u"|"},
      {"a piece table longer than its entry", u"ab\rcd\r",
       [&](FileInformationBlock& fib, TablePlace, Bytes& table) { table[clx(fib) + 2] = 0x40; },
       true, u"|"},
      {"a piece past the end of the stream", u"ab\rcd\r",
       [&](FileInformationBlock& fib, TablePlace, Bytes& table) {
         table[clx(fib) + SmallDocFile::kPieceFileOffset + 2] = 0x7F;
       },
       true, u"|"},
      {"a main text shorter than nothing", u"ab\rcd\r",
       [](FileInformationBlock& fib, TablePlace, Bytes&) { fib.main_document_length = -1; }, true,
       u"|"},
      {"a paragraph bin table past the table stream", u"ab\rcd\r",
       [](FileInformationBlock& fib, TablePlace, Bytes& table) {
         fib.paragraph_table.offset = static_cast<int32_t>(table.size()) + 64;
       },
       false, u"ab|cd|", false, true},
      {"a damaged drawing", u"ab\rcd\r",
       [](FileInformationBlock& fib, TablePlace extra, Bytes&) {
         fib.drawing_object_table = {extra.offset, 8};
       },
       false, u"ab|cd|", true},
      {"a damaged table of bookmark names", u"ab\rcd\r",
       [](FileInformationBlock& fib, TablePlace extra, Bytes&) {
         fib.bookmark_names_table = {extra.offset + 8, 8};
       },
       false, u"ab|cd|"},
      {"a field that never ends",
       u"ab\x13"
       u"cd\r",
       nullptr, false,
       u"ab\x13"
       u"cd\x15|"},
  };
  for (const Case& c : cases) {
    SmallDocFile file;
    file.text = c.text;
    if (c.text.find(u'\x13') != std::u16string::npos) file.runs = {{2, kSpecial}, {3, {}}};
    file.extra_table_bytes = Join({bad_drawing, bad_names});
    file.damage = c.damage;
    const Bytes bytes = file.Build();
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream stream(bytes);
    std::u16string error;
    try {
      LoadDocument(*model, stream, RichEditDocumentFormat::Doc, u"");
    } catch (const Exception& e) {
      error = e.Message();
    }
    EXPECT_EQ(error, c.refused ? Str(StringId::RichEditExceptionUnreadableDocText) : u"") << c.what;
    EXPECT_EQ(StoryText(*model->MainPieceTable()), c.model) << c.what;
    model->MainPieceTable()->CheckInvariants();
    const UnkeptContent& unkept = model->Flags().UnkeptContent();
    EXPECT_EQ(unkept.damaged_drawings, c.damaged_drawings) << c.what;
    EXPECT_EQ(unkept.damaged_paragraph_formatting, c.damaged_paragraphs) << c.what;
    EXPECT_EQ(doc::ReachableMainText(bytes).empty(), c.refused) << c.what;
  }
}

// A Word 2003 XML document named as a Word 97-2003 one is refused with what it is; other bytes
// that are no compound file are refused as such.
TEST_F(DocSmallFilesImport, AWord2003XmlDocumentIsRefusedAsOne) {
  const std::u16string xml = Str(StringId::RichEditExceptionWord2003XmlDocument);
  const std::u16string not_ole = Str(StringId::RichEditExceptionInvalidOleDocument);
  const std::pair<std::string, std::u16string> cases[] = {
      {"<?xml version=\"1.0\"?>\n<?mso-application progid=\"Word.Document\"?>\n<w:wordDocument/>",
       xml},
      {"\xEF\xBB\xBF  <?xml version=\"1.0\" encoding=\"UTF-8\"?><w:wordDocument "
       "xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"></w:wordDocument>",
       xml},
      {"<?xml version=\"1.0\"?><html><body>w:wordDocument is not the root</body></html>", not_ole},
      {"plain text <w:wordDocument", not_ole},
  };
  for (const auto& [bytes, error] : cases) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream stream(bytes);
    std::u16string message;
    try {
      LoadDocument(*model, stream, RichEditDocumentFormat::Doc, u"");
    } catch (const Exception& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, error) << bytes;
  }
}

// The modifiers a piece's descriptor names apply to all its text and its paragraphs, over the
// formatting pages'.
TEST_F(DocSmallFilesImport, APieceFormatsItsTextWithItsModifiers) {
  SmallDocFile file;
  file.text = u"ab\rcd\r";
  file.runs = {{0, Modifier(0x0836, {1})}};
  file.paragraph_modifiers = {{2, Modifier(0x2403, {2})}};
  file.piece_modifiers = Join({Modifier(0x0835, {1}), Modifier(0x2403, {1})});
  auto model = Load(file);
  const PieceTable& main = *model->MainPieceTable();
  ASSERT_EQ(StoryText(main), u"ab|cd|");
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    EXPECT_TRUE(main.Run(i)->FontBold()) << i;
    EXPECT_TRUE(main.Run(i)->FontItalic()) << i;
  }
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p)
    EXPECT_EQ(main.Paragraphs()[p]->Alignment(), ParagraphAlignment::Center) << p;
}

TEST_F(DocSmallFilesImport, SectionsTakeTheirOwnModifiers) {
  // Three sections: the first without modifiers, the second with a left margin, the last
  // (whose properties travel on the last paragraph) with another.
  SmallDocFile file;
  file.text =
      u"a\x0C"
      u"b\x0C"
      u"c\r";
  file.sections = {
      {0, std::nullopt}, {2, Modifier(0xB021, {0xA0, 0x05})}, {4, Modifier(0xB021, {0xD0, 0x02})}};
  auto model = Load(file);
  ASSERT_EQ(model->Sections().Count(), 3);
  const int32_t defaults = DocumentModel::Create()->Sections().GetItem(0)->Margins().Left();
  ASSERT_NE(defaults, 1440);
  EXPECT_EQ(model->Sections().GetItem(0)->Margins().Left(), defaults);
  EXPECT_EQ(model->Sections().GetItem(1)->Margins().Left(), 1440);
  EXPECT_EQ(model->Sections().GetItem(2)->Margins().Left(), 720);
}

TEST_F(DocSmallFilesImport, HeaderStoriesLandInTheirSections) {
  // Two sections. Stories: six note separators, then six a section (even and odd header, even
  // and odd footer, first header and footer); only the first section's even and odd headers
  // have text. The last position lies past the header text.
  SmallDocFile file;
  file.text =
      u"a\x0C"
      u"b\r"
      u"e\ro\r\r";
  file.headers = 5;
  file.sections = {{0, std::nullopt}, {2, std::nullopt}};
  file.header_positions = {0, 0, 0, 0, 0, 0, 0, 2, 4, 4, 4, 4, 4, 6};
  auto model = Load(file);
  ASSERT_EQ(model->Sections().Count(), 2);
  using H = RichEditHeaderFooterType;
  const Section& first = *model->Sections().GetItem(0);
  const Section& second = *model->Sections().GetItem(1);
  // An even header without different odd and even pages is still kept.
  EXPECT_FALSE(model->DocumentSettings().DifferentOddAndEvenPages());
  ASSERT_NE(first.Headers().GetObjectCore(H::Even), nullptr);
  ASSERT_NE(first.Headers().GetObjectCore(H::Odd), nullptr);
  EXPECT_EQ(StoryText(DocumentModel::PieceTableOf(*first.Headers().GetObjectCore(H::Even))), u"e|");
  EXPECT_EQ(StoryText(DocumentModel::PieceTableOf(*first.Headers().GetObjectCore(H::Odd))), u"o|");
  EXPECT_EQ(first.Footers().GetObjectCore(H::Odd), nullptr);
  // The second section has no stories of its own: it shows the first one's.
  for (const H type : {H::Even, H::Odd, H::First}) {
    EXPECT_TRUE(second.Headers().IsLinkedToPrevious(type));
    EXPECT_TRUE(second.Footers().IsLinkedToPrevious(type));
  }
  EXPECT_EQ(second.Headers().GetObjectCore(H::Odd), first.Headers().GetObjectCore(H::Odd));
}

TEST_F(DocSmallFilesImport, ANoteEndingInATableHidesItsLastParagraph) {
  // Main: "a", a note reference and a one-cell table that ends the story. The note: its number
  // and a one-cell table that ends it; then the story's closing mark.
  SmallDocFile file;
  file.text =
      u"a\x02\r"
      u"y\x07\x07"
      u"\x02x\x07\x07"
      u"\r";
  file.foot_notes = 5;
  file.runs = {{1, kSpecial}, {2, {}}, {6, kSpecial}, {7, {}}};
  file.foot_note_references = {1};
  file.foot_note_positions = {0, 4, 5};
  file.paragraph_modifiers = {
      {4, kInTable}, {5, RowEnd({0, 1440})}, {8, kInTable}, {9, RowEnd({0, 1440})}};
  auto model = Load(file);
  const PieceTable& main = *model->MainPieceTable();
  ASSERT_EQ(model->Stories().FootNotes().Count(), 1);
  const PieceTable& note = DocumentModel::PieceTableOf(*model->Stories().FootNotes().GetItem(0));
  const TextRunBase& note_last = *note.Run(note.Runs().Count() - 1);
  EXPECT_TRUE(note_last.Hidden());
  EXPECT_EQ(note_last.DoubleFontSize(), 2);
  EXPECT_FALSE(main.Run(main.Runs().Count() - 1)->Hidden());
}

}  // namespace
}  // namespace qw
