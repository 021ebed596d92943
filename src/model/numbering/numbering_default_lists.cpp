#include "model/numbering/numbering_default_lists.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/core/unit_converters.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"

namespace qw {
namespace {

// Document units (1/300 inch).
constexpr int32_t kIndentStep = 150;
constexpr int32_t kNumberStep = 75;
constexpr std::array<int32_t, 9> kMultiLevelIndents = {75, 165, 255, 360, 465, 570, 675, 780, 900};
constexpr std::array<const char16_t*, 2> kBullets = {u"\u00B7", u"o"};

std::u16string OwnLevelPattern(int32_t level) {
  return u"%" + std::u16string(1, static_cast<char16_t>(u'0' + level)) + u":s.";
}

// "%0:s." up to "%0:s.%1:s. ... %<level>:s.".
std::u16string OutlinePattern(int32_t level) {
  std::u16string pattern;
  for (int32_t i = 0; i <= level; ++i) pattern += OwnLevelPattern(i);
  return pattern;
}

// Each level i is made new and given its set-up.
template <typename SetUp>
std::unique_ptr<AbstractNumberingList> MakeList(DocumentNumbering& numbering, SetUp&& set_up) {
  auto list = std::make_unique<AbstractNumberingList>(numbering);
  for (int32_t i = 0; i < kListLevelCount; ++i) {
    auto level = std::make_unique<ListLevel>(numbering.DocumentModel());
    set_up(*level, i);
    list->SetLevel(i, std::move(level));
  }
  return list;
}

}  // namespace

void DefaultNumberingListHelper::InsertNumberingLists(
    DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter,
    int32_t default_tab_width) {
  InsertDefaultSimpleNumberingList(numbering, unit_converter, default_tab_width);
  InsertDefaultBulletNumberingList(numbering, unit_converter, default_tab_width);
  InsertDefaultMultiLevelNumberingList(numbering, unit_converter);
}

void DefaultNumberingListHelper::InsertDefaultSimpleNumberingList(
    DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter,
    int32_t default_tab_width) {
  InsertNumberingList(numbering, [&] {
    return CreateSimpleAbstractList(numbering, unit_converter, default_tab_width);
  });
}

void DefaultNumberingListHelper::InsertDefaultBulletNumberingList(
    DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter,
    int32_t default_tab_width) {
  InsertNumberingList(numbering, [&] {
    return CreateBulletAbstractList(numbering, unit_converter, default_tab_width);
  });
}

void DefaultNumberingListHelper::InsertDefaultMultiLevelNumberingList(
    DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter) {
  InsertNumberingList(numbering,
                      [&] { return CreateMultiLevelAbstractList(numbering, unit_converter); });
}

void DefaultNumberingListHelper::InsertNumberingList(DocumentNumbering& numbering,
                                                     const ListFactory& factory) {
  numbering.AddAbstractNumberingListUsingHistory(factory());
  const int32_t abstract_index = numbering.AbstractNumberingLists().Count() - 1;
  numbering.AddNumberingListUsingHistory(
      std::make_unique<NumberingList>(numbering, abstract_index));
}

void DefaultNumberingListHelper::SetLevelIndents(AbstractListLevel& level, int32_t left_indent,
                                                 int32_t first_line_indent) {
  ParagraphProperties& properties = level.ParagraphProperties();
  properties.BeginInit();
  properties.SetLeftIndent(left_indent);
  properties.SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
  properties.SetFirstLineIndent(first_line_indent);
  properties.EndInit();
}

void DefaultNumberingListHelper::SetLevelDisplayFormatString(AbstractListLevel& level,
                                                             const std::u16string& text) {
  ListLevelProperties& properties = level.ListLevelProperties();
  properties.BeginInit();
  properties.SetDisplayFormatString(text);
  properties.EndInit();
}

void DefaultNumberingListHelper::SetLevelTemplateCode(AbstractListLevel& level, int32_t code) {
  ListLevelProperties& properties = level.ListLevelProperties();
  properties.BeginInit();
  properties.SetTemplateCode(code);
  properties.EndInit();
}

std::unique_ptr<AbstractNumberingList> DefaultNumberingListHelper::CreateSimpleAbstractList(
    DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter,
    int32_t default_tab_width) {
  const int32_t step = unit_converter.DocumentsToModelUnits(kIndentStep);
  return MakeList(numbering, [&](ListLevel& level, int32_t i) {
    SetLevelIndents(level, step * (i + 1), default_tab_width / 2);
    SetLevelDisplayFormatString(level, OwnLevelPattern(i));
    SetLevelTemplateCode(level, NumberingListHelper::GenerateNewTemplateCode(numbering));
  });
}

std::unique_ptr<AbstractNumberingList> DefaultNumberingListHelper::CreateBulletAbstractList(
    DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter,
    int32_t default_tab_width) {
  const int32_t step = unit_converter.DocumentsToModelUnits(kIndentStep);
  return MakeList(numbering, [&](ListLevel& level, int32_t i) {
    CharacterProperties& character = level.CharacterProperties();
    character.BeginInit();
    character.SetFontName(u"Symbol");
    character.EndInit();
    SetLevelIndents(level, step * (i + 1), default_tab_width / 2);
    SetLevelDisplayFormatString(level, kBullets[static_cast<size_t>(i % 2)]);
    SetLevelTemplateCode(level, NumberingListHelper::GenerateNewTemplateCode(numbering));
    ListLevelProperties& properties = level.ListLevelProperties();
    properties.BeginInit();
    properties.SetFormat(NumberingFormat::Bullet);
    properties.EndInit();
  });
}

std::unique_ptr<AbstractNumberingList> DefaultNumberingListHelper::CreateMultiLevelAbstractList(
    DocumentNumbering& numbering, const IDocumentModelUnitConverter& unit_converter) {
  return MakeList(numbering, [&](ListLevel& level, int32_t i) {
    const int32_t indent = unit_converter.DocumentsToModelUnits(
        kMultiLevelIndents[static_cast<size_t>(std::min(i, 8))]);
    SetLevelIndents(level, indent, indent - unit_converter.DocumentsToModelUnits(kNumberStep) * i);
    SetLevelDisplayFormatString(level, OutlinePattern(i));
  });
}

}  // namespace qw
