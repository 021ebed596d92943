// Styles and lists of a DOC file as the model gets them: a small corpus document whose style
// sheet, list tables and file records are replaced by built ones, read through the whole reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/doc/import/doc_format.h"
#include "formats/doc/structures/document_file_records.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/list_tables.h"
#include "formats/doc/structures/style_sheet.h"
#include "model/document/document_model.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/tables/table_styles.h"
#include "platform/cfb/compound_file.h"

namespace qw::doc {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
const fs::path kCorpus = QW_CORPUS_DIR;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tables a test puts in place of the file's own; an empty one is left out of the file.
struct Tables {
  DocStyleSheet* sheet = nullptr;
  const DocListFormatInformation* lists = nullptr;
  const DocListOverrideFormatInformation* overrides = nullptr;
  const DocumentFileRecords* records = nullptr;
};

// poi-Bug53182.doc (its block has the place of the file records) with the given tables appended to
// its table stream and the file information block pointing at them.
Bytes WithTables(const Tables& tables) {
  const Bytes original = ReadFile(kCorpus / "doc/poi-Bug53182.doc");
  const CompoundFileReader reader(original);
  std::map<std::u16string, Bytes> streams;
  for (const uint32_t child : reader.Root().children)
    if (!reader.Entries()[child].is_storage)
      streams[reader.Entries()[child].name] = reader.ReadStream(child);
  Bytes& word = streams.at(u"WordDocument");
  FileInformationBlock fib;
  ByteReader fib_reader(word);
  fib.Read(fib_reader);
  Bytes& table =
      streams.at(fib.flags.Contains(FileInformationFlag::TableStreamType) ? u"1Table" : u"0Table");
  ByteWriter before;
  fib.Write(before);
  auto place = [&](TablePlace& at, auto&& write) {
    ByteWriter writer;
    write(writer);
    at = {static_cast<int32_t>(table.size()), static_cast<int32_t>(writer.Size())};
    table.insert(table.end(), writer.Data().begin(), writer.Data().end());
  };
  if (tables.sheet) place(fib.style_sheet, [&](ByteWriter& w) { tables.sheet->Write(w); });
  place(fib.list_format_information, [&](ByteWriter& w) {
    if (tables.lists) tables.lists->Write(w);
  });
  place(fib.list_format_override_information, [&](ByteWriter& w) {
    if (tables.overrides) tables.overrides->Write(w, true);
  });
  place(fib.document_file_records, [&](ByteWriter& w) {
    if (tables.records) tables.records->Write(w);
  });
  // Only the bytes the changed places occupy are copied into the file's block.
  ByteWriter after;
  fib.Write(after);
  for (size_t i = 0; i < after.Size() && i < before.Size() && i < word.size(); ++i)
    if (after.Data()[i] != before.Data()[i]) word[i] = after.Data()[i];
  CompoundFileWriter writer;
  for (auto& [name, data] : streams) writer.AddStream(name, std::move(data));
  return writer.Save();
}

std::unique_ptr<DocumentModel> Load(const Tables& tables) {
  RegisterDocImportFormat();
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  MemoryStream stream(WithTables(tables));
  LoadDocument(*model, stream, RichEditDocumentFormat::Doc, u"");
  return model;
}

Bytes Word(int32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}
Bytes Modifier(uint16_t opcode, const Bytes& operand) {
  Bytes bytes = Word(opcode);
  bytes.insert(bytes.end(), operand.begin(), operand.end());
  return bytes;
}
const Bytes kLeftIndent = Modifier(0x840F, Word(720));
const Bytes kBold = Modifier(0x0835, {1});
Bytes ListIndex(int32_t ilfo) { return Modifier(0x460B, Word(ilfo)); }
Bytes FontSize(int32_t half_points) { return Modifier(0x4A43, Word(half_points)); }

// A sheet builder: styles at the indexes given, empty slots between them.
class SheetBuilder {
 public:
  SheetBuilder() : sheet_(DocStyleSheet::CreateDefault()) {}

  SheetBuilder& Paragraph(int32_t index, std::u16string name, int32_t base, Bytes paragraph = {},
                          Bytes character = {}, int32_t link = 0) {
    auto style = std::make_unique<ParagraphStyleDescription>();
    style->paragraph_upx = std::move(paragraph);
    style->character_upx = std::move(character);
    style->linked_style_index = link;
    return Put(index, std::move(name), base, std::move(style));
  }
  SheetBuilder& Character(int32_t index, std::u16string name, int32_t base, Bytes character = {},
                          int32_t link = 0) {
    auto style = std::make_unique<CharacterStyleDescription>();
    style->character_upx = std::move(character);
    style->linked_style_index = link;
    return Put(index, std::move(name), base, std::move(style));
  }
  SheetBuilder& Table(int32_t index, std::u16string name, Bytes table) {
    auto style = std::make_unique<TableStyleDescription>();
    style->table_upx = std::move(table);
    return Put(index, std::move(name), kNoStyleIndex, std::move(style));
  }
  SheetBuilder& List(int32_t index, std::u16string name, int32_t ilfo) {
    auto style = ListStyleDescription::Create(ilfo - 1);
    return Put(index, std::move(name), kNoStyleIndex, std::move(style));
  }
  DocStyleSheet* Sheet() { return sheet_.get(); }

 private:
  SheetBuilder& Put(int32_t index, std::u16string name, int32_t base,
                    std::unique_ptr<StyleDescriptionBase> style) {
    style->style_index = index;
    style->style_name = std::move(name);
    style->base_style_index = base;
    if (sheet_->styles.size() <= static_cast<size_t>(index))
      sheet_->styles.resize(static_cast<size_t>(index) + 1);
    sheet_->styles[static_cast<size_t>(index)] = std::move(style);
    sheet_->styles_information.styles_count = static_cast<uint16_t>(sheet_->styles.size());
    return *this;
  }
  std::unique_ptr<DocStyleSheet> sheet_;
};

// Three definitions (ids 100, 100 again, 200 simple) and five overrides: 100 plain, 999 without a
// definition, 200 restarted at 5, 100 with level 0 formatted anew, 100 with a level 12 override.
struct ListTables {
  DocListFormatInformation lists;
  DocListOverrideFormatInformation overrides;

  ListTables() {
    auto add_list = [&](int32_t id, bool simple, std::u16string_view first_format) {
      DocListData& data = lists.list_data.emplace_back();
      data.list_formatting.list_identifier = id;
      data.list_formatting.simple_list = simple;
      data.list_formatting.level_style_identifiers.fill(4095);
      for (int32_t i = 0; i < (simple ? 1 : kDocListLevelCount); ++i) {
        DocListLevel& level = data.levels_formatting.emplace_back();
        level.list_level_properties.start = simple ? 7 : 1;
        level.list_level_properties.numbering_format = NumberingFormat::Decimal;
        level.list_level_properties.bulleted_list = !simple && i == 1;
        // Level 3 restarts after level 1; level 0 of a damaged file after level 5, below it.
        level.list_level_properties.restart_after_level_limit = !simple && (i == 3 || i == 0);
        level.list_level_properties.restart_level_limit = i == 0 ? 5 : 1;
        level.SetDisplayFormatString(i == 0
                                         ? std::u16string(first_format)
                                         : u"%" + std::u16string(1, char16_t(u'0' + i)) + u":s.");
      }
    };
    add_list(100, false, u"%0:s.");
    add_list(100, false, u"[%0:s]");  // the second definition of an id is not used
    add_list(200, true, u"%0:s-");
    auto add_override = [&](int32_t id) -> DocListOverrideLevelInformation& {
      overrides.format_override.push_back({id, 0});
      return overrides.format_override_data.emplace_back();
    };
    add_override(100);
    add_override(999);
    DocListOverrideLevelFormat restart;
    restart.start_at = 5;
    restart.override_start = true;
    add_override(200).level_format_override_data.push_back(std::move(restart));
    DocListOverrideLevelFormat formatted;
    formatted.override_formatting = true;
    formatted.override_level_formatting = std::make_unique<DocListLevel>();
    formatted.override_level_formatting->SetDisplayFormatString(u"%0:s)");
    add_override(100).level_format_override_data.push_back(std::move(formatted));
    DocListOverrideLevelFormat beyond;
    beyond.overridden_level = 12;
    beyond.override_start = true;
    beyond.start_at = 3;
    add_override(100).level_format_override_data.push_back(std::move(beyond));
    for (size_t i = 0; i < overrides.format_override.size(); ++i)
      overrides.format_override[i].levels_count =
          static_cast<uint8_t>(overrides.format_override_data[i].level_format_override_data.size());
  }
};

const ParagraphStyle* ParagraphStyleNamed(DocumentModel& model, std::u16string_view name) {
  return model.ParagraphStyles().GetStyleByName(name);
}

int32_t CountNamed(const StyleCollectionBase& styles, std::u16string_view name) {
  int32_t count = 0;
  for (int32_t i = 0; i < styles.Count(); ++i)
    count += styles.GetItemBase(i)->StyleName() == name ? 1 : 0;
  return count;
}

TEST(DocStylesImport, StylesByNameWithTheirBases) {
  SheetBuilder builder;
  builder.Paragraph(0, u"Normal", kNoStyleIndex)
      .Paragraph(3, u"Third", 0, kLeftIndent)
      .Paragraph(10, u"Tenth", 0, kLeftIndent)
      .Paragraph(11, u"Child", 12)  // based on a style further on
      .Paragraph(12, u"Parent", 0)
      .Paragraph(13, u"Self", 13)
      .Paragraph(14, u"On self", 13)
      .Paragraph(15, u"Cycle A", 16)
      .Paragraph(16, u"Cycle B", 15)
      .Paragraph(17, u"Orphan", 200)
      .Character(18, u"Plain char", kNoStyleIndex, kBold)
      .Paragraph(19, u"Linked para", 0, {}, {}, 20)
      .Character(20, u"Linked char", kNoStyleIndex, {}, 19);
  const auto model = Load({builder.Sheet()});

  // "Normal" is the model's own style, changed rather than doubled.
  EXPECT_EQ(CountNamed(model->ParagraphStyles(), u"Normal"), 1);
  struct Case {
    const char16_t* name;
    const char16_t* parent;  // null: none
    int32_t outline;
  };
  const Case cases[] = {
      {u"Third", u"Normal", 3},  // the heading indexes 1 to 9 give their outline level
      {u"Tenth", u"Normal", 0},
      {u"Child", u"Parent", 0},
      {u"Parent", u"Normal", 0},
      // A base naming no style, or one that leads back to the style, gives no parent; the styles
      // are kept, and so are the styles based on them.
      {u"Self", nullptr, 0},
      {u"On self", u"Self", 0},
      {u"Orphan", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    const ParagraphStyle* style = ParagraphStyleNamed(*model, c.name);
    ASSERT_NE(style, nullptr);
    if (c.parent) {
      ASSERT_NE(style->Parent(), nullptr);
      EXPECT_EQ(style->Parent()->StyleName(), c.parent);
    } else {
      EXPECT_EQ(style->Parent(), nullptr);
    }
    EXPECT_EQ(style->ParagraphProperties().Info().Info().outline_level, c.outline);
  }
  const ParagraphStyle* a = ParagraphStyleNamed(*model, u"Cycle A");
  const ParagraphStyle* b = ParagraphStyleNamed(*model, u"Cycle B");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->Parent() == nullptr || b->Parent() == nullptr);  // the cycle is cut once
  EXPECT_TRUE(a->Parent() == b || b->Parent() == a);

  // A character style without a base: its own values over those of character style 0.
  const CharacterStyle* plain = model->CharacterStyles().GetStyleByName(u"Plain char");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Parent(), nullptr);
  const CharacterFormattingInfo values = plain->GetMergedWithDefaultCharacterProperties().Info();
  const CharacterFormattingInfo style0 =
      model->CharacterStyles().GetItem(0)->GetMergedWithDefaultCharacterProperties().Info();
  EXPECT_TRUE(values.font_bold);
  EXPECT_EQ(values.font_name, style0.font_name);
  EXPECT_EQ(values.double_font_size, style0.double_font_size);

  // A link named from both sides is one link.
  const ParagraphStyle* linked = ParagraphStyleNamed(*model, u"Linked para");
  const CharacterStyle* linked_char = model->CharacterStyles().GetStyleByName(u"Linked char");
  ASSERT_TRUE(linked && linked_char);
  EXPECT_EQ(linked->LinkedStyle(), linked_char);
  EXPECT_EQ(linked_char->LinkedStyle(), linked);
}

TEST(DocStylesImport, FirstStyleGetsTenPointsUnlessItHasASize) {
  struct Case {
    Bytes character;
    int32_t double_size;
  };
  const Case cases[] = {{{}, 20}, {FontSize(28), 28}};
  for (const Case& c : cases) {
    SheetBuilder builder;
    builder.Paragraph(0, u"Normal", kNoStyleIndex, {}, c.character);
    const auto model = Load({builder.Sheet()});
    EXPECT_EQ(ParagraphStyleNamed(*model, u"Normal")
                  ->CharacterProperties()
                  .Info()
                  .Info()
                  .double_font_size,
              c.double_size);
  }
}

// The table group of a table style gives the style's table and row properties.
TEST(DocStylesImport, TableStylesTakeTheirTableGroup) {
  Bytes centred_group = Modifier(0x548A, Word(1));
  const Bytes height = Modifier(0x9407, Word(400));
  centred_group.insert(centred_group.end(), height.begin(), height.end());
  SheetBuilder builder;
  builder.Paragraph(0, u"Normal", kNoStyleIndex)
      .Table(15, u"Centred grid", centred_group)
      .Table(16, u"Plain grid", {});
  const auto model = Load({builder.Sheet()});
  const TableStyleCollection& styles = TableStylesOf(*model);
  auto* centred = static_cast<TableStyle*>(styles.GetStyleByNameBase(u"Centred grid"));
  auto* plain = static_cast<TableStyle*>(styles.GetStyleByNameBase(u"Plain grid"));
  ASSERT_TRUE(centred && plain);
  EXPECT_EQ(centred->TableProperties().TableAlignment(), RichEditTableRowAlignment::Center);
  EXPECT_TRUE(centred->TableRowProperties().UseHeight());
  EXPECT_EQ(centred->TableRowProperties().Height().Type(), HeightUnitType::Minimum);
  EXPECT_EQ(plain->TableProperties().TableAlignment(), RichEditTableRowAlignment::Left);
  EXPECT_FALSE(plain->TableRowProperties().UseHeight());
}

TEST(DocListsImport, DefinitionsAndOverridesBecomeModelLists) {
  const ListTables tables;
  SheetBuilder builder;
  builder.Paragraph(0, u"Normal", kNoStyleIndex)
      .Paragraph(1, u"No numbering", 0, ListIndex(0))
      .Paragraph(2, u"Beyond the lists", 0, ListIndex(9))
      .Paragraph(3, u"Override 3", 0, ListIndex(3))
      .Paragraph(4, u"Override 4", 0, ListIndex(4))
      .Paragraph(5, u"Override 2", 0, ListIndex(2))
      .List(6, u"List style zero", 0)
      .List(7, u"List style one", 1);
  DocumentFileRecords records;
  records.list_styles = {{0, 7, true}, {1, 6, true}};
  const auto model = Load({builder.Sheet(), &tables.lists, &tables.overrides, &records});
  DocumentNumbering& numbering = model->Numbering();

  // Two definitions of one id are one abstract list.
  AbstractNumberingListCollection& abstracts = numbering.AbstractNumberingLists();
  ASSERT_EQ(abstracts.Count(), 2);
  const AbstractNumberingList& first = *abstracts.GetItem(0);
  const AbstractNumberingList& simple = *abstracts.GetItem(1);
  EXPECT_EQ(first.GetId(), 100);
  EXPECT_EQ(simple.GetId(), 200);
  EXPECT_EQ(first.Levels().GetItem(0).ListLevelProperties().DisplayFormatString(), u"%0:s.");
  // The bulleted level has a template code no other level has.
  const ListLevelProperties& bullet = first.Levels().GetItem(1).ListLevelProperties();
  EXPECT_EQ(bullet.Format(), NumberingFormat::Bullet);
  int32_t same_code = 0;
  for (int32_t a = 0; a < abstracts.Count(); ++a)
    for (int32_t l = 0; l < abstracts.GetItem(a)->Levels().Count(); ++l)
      same_code += abstracts.GetItem(a)->Levels().GetItem(l).ListLevelProperties().TemplateCode() ==
                           bullet.TemplateCode()
                       ? 1
                       : 0;
  EXPECT_EQ(same_code, 1);
  // Restart after level 1 at level 3: relative restart level 2. A restart after a level that
  // lies below the level's own says nothing.
  EXPECT_EQ(first.Levels().GetItem(3).ListLevelProperties().RelativeRestartLevel(), 2);
  EXPECT_EQ(first.Levels().GetItem(0).ListLevelProperties().RelativeRestartLevel(), 0);
  // A simple list sets level 0 only.
  EXPECT_EQ(simple.Levels().GetItem(0).ListLevelProperties().Start(), 7);
  EXPECT_EQ(simple.Levels().GetItem(0).ListLevelProperties().DisplayFormatString(), u"%0:s-");
  EXPECT_NE(simple.Levels().GetItem(1).ListLevelProperties().Start(), 7);

  // Overrides 1, 3, 4, 5 make lists; the one without its definition makes none but keeps the
  // lists after it where their indexes point.
  NumberingListCollection& lists = numbering.NumberingLists();
  ASSERT_EQ(lists.Count(), 4);
  struct Case {
    const char16_t* style;
    int32_t list;
  };
  const Case cases[] = {
      {u"No numbering", -2}, {u"Beyond the lists", -1}, {u"Override 2", -1},
      {u"Override 3", 1},    {u"Override 4", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParagraphStyleNamed(*model, c.style)->GetOwnNumberingListIndex(), c.list)
        << Utf16ToUtf8(c.style);
  // A start-only override restarts the list's own level; a formatting one replaces it.
  const NumberingList& restarted = *lists.GetItem(1);
  EXPECT_EQ(restarted.AbstractNumberingList().GetId(), 200);
  const auto* restart = dynamic_cast<const IOverrideListLevel*>(&restarted.Levels().GetItem(0));
  ASSERT_NE(restart, nullptr);
  EXPECT_TRUE(restart->OverrideStart());
  EXPECT_EQ(restart->NewStart(), 5);
  EXPECT_EQ(restarted.Levels().GetItem(0).ListLevelProperties().DisplayFormatString(), u"%0:s-");
  EXPECT_EQ(lists.GetItem(2)->Levels().GetItem(0).ListLevelProperties().DisplayFormatString(),
            u"%0:s)");
  // An override of level 12 is skipped.
  EXPECT_EQ(lists.GetItem(3)->Levels().GetItem(0).ListLevelProperties().DisplayFormatString(),
            u"%0:s.");

  // A list style whose ilfo is 0 makes no list style; the file record of the other one links
  // it to the first abstract list.
  const NumberingListStyleCollection& list_styles = numbering.NumberingListStyles();
  EXPECT_EQ(list_styles.GetStyleIndexByName(u"List style zero"), -1);
  const int32_t linked = list_styles.GetStyleIndexByName(u"List style one");
  ASSERT_GE(linked, 0);
  EXPECT_EQ(first.StyleLinkIndex(), linked);
  EXPECT_EQ(simple.StyleLinkIndex(), -1);
}

}  // namespace
}  // namespace qw::doc
