#include "formats/rtf/import/style_sheet_destinations.h"

#include <utility>

#include "formats/rtf/import/importer.h"
#include "formats/rtf/import/table_reader.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_table_defaults.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/story/simple_document_model.h"
#include "model/tables/table_styles.h"

namespace qw::rtf {
namespace {

constexpr std::u16string_view kDefaultParagraphFont = u"Default Paragraph Font";
constexpr std::u16string_view kNormalTable = u"Normal Table";

bool IsSpaceChar(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; }

std::u16string Trim(std::u16string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsSpaceChar(text[start])) ++start;
  while (end > start && IsSpaceChar(text[end - 1])) --end;
  return std::u16string(text.substr(start, end - start));
}

ParagraphFormattingInfo& Paragraph(Importer& importer) {
  return importer.Position().ParagraphFormattingInfo();
}

template <typename TDestination>
TDestination* Current(Importer& importer) {
  return dynamic_cast<TDestination*>(&importer.Destination());
}

void ParagraphStyleNumberHandler(Importer& i, int32_t v, bool) { Paragraph(i).SetStyleIndex(v); }
void ParentStyleHandler(Importer& i, int32_t v, bool) { Paragraph(i).SetParentStyleIndex(v); }
void StyleLinkHandler(Importer& i, int32_t v, bool) { Paragraph(i).SetStyleLink(v); }
void NextStyleHandler(Importer& i, int32_t v, bool) { Paragraph(i).SetNextStyle(v); }
// A style keeps its list override number: the lists are linked once the body is read.
void StyleListHandler(Importer& i, int32_t v, bool) { Paragraph(i).SetNumberingListIndex(v); }
void StyleLevelHandler(Importer& i, int32_t v, bool) { Paragraph(i).SetListLevelIndex(v); }

void StyleSheetQFormatHandler(Importer& i, int32_t, bool) {
  if (auto* d = Current<StyleSheetDestination>(i)) d->SetQFormat(true);
}
void CharacterStyleQFormatHandler(Importer& i, int32_t, bool) {
  if (auto* d = Current<DestinationCharacterStyle>(i)) d->SetQFormat(true);
}
void TableStyleQFormatHandler(Importer& i, int32_t, bool) {
  if (auto* d = Current<DestinationTableStyle>(i)) d->SetQFormat(true);
}
void CharacterStyleGroupHandler(Importer& i, int32_t v, bool) {
  i.SetDestination(std::make_unique<DestinationCharacterStyle>(i, v));
}
void TableStyleGroupHandler(Importer& i, int32_t v, bool) {
  i.SetDestination(std::make_unique<DestinationTableStyle>(i, v));
}
void FormattingParentHandler(Importer& i, int32_t v, bool) {
  i.Position().RtfFormattingInfo().SetParentStyleIndex(v);
}

template <RichEditConditionalTableStyleFormattingType kType>
void ConditionHandler(Importer& i, int32_t, bool) {
  if (auto* d = Current<DestinationTableStyle>(i)) d->SetConditionalTableStyleFormattingType(kType);
}

// Whether `parent` may become the parent of `style`: walks the parent's chain, which the reader
// keeps free of cycles, at most `limit` steps.
bool IsParentAllowed(const StyleBase& style, const StyleBase* parent, int32_t limit) {
  for (const StyleBase* p = parent; p && limit >= 0; p = p->Parent(), --limit)
    if (p == &style) return false;
  return limit >= 0;
}

void AppendNameChar(std::u16string& name, char16_t ch) {
  if (ch != u';') name.push_back(ch);
}

// Names outside the code page come as \uN with their fallback bytes (our writer writes them so):
// the character joins the name and the fallback is skipped.
void NameUnicodeHandler(Importer& i, int32_t v, bool) { i.ParseUnicodeKeyword(v); }
void NameUnicodeCountHandler(Importer& i, int32_t v, bool) {
  i.Position().RtfFormattingInfo().SetUnicodeCharacterByteCount(v);
}
void AddNameUnicodeKeywords(KeywordTranslatorTable& t) {
  t.Add("u", NameUnicodeHandler);
  t.Add("uc", NameUnicodeCountHandler);
}

}  // namespace

const ControlCharTranslatorTable& StyleNameControlCharTable() {
  static const ControlCharTranslatorTable kTable = [] {
    ControlCharTranslatorTable t;
    const TranslateControlCharEvent escaped =
        +[](Importer& i, char16_t ch) { i.ParseEscapedChar(ch); };
    t.Add(u'\\', escaped);
    t.Add(u'{', escaped);
    t.Add(u'}', escaped);
    return t;
  }();
  return kTable;
}

std::u16string StyleNameOf(const std::u16string& text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u',', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string item = Trim(std::u16string_view(text).substr(start, end - start));
    if (!item.empty()) return item;
    start = end + 1;
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// Paragraph styles

// A style group starts with nothing set: what a style based on another leaves unsaid comes from
// its parent.
StyleSheetDestination::StyleSheetDestination(Importer& importer)
    : DestinationPieceTable(importer, importer.PieceTable()) {
  importer.Position().CharacterFormatting().ResetUse(CharacterFormattingOptions::kAll);
}

std::unique_ptr<DestinationBase> StyleSheetDestination::CreateClone() {
  auto clone = std::make_unique<StyleSheetDestination>(GetImporter());
  clone->style_name_ = style_name_;
  return clone;
}

void StyleSheetDestination::ProcessCharCore(char16_t ch) { AppendNameChar(style_name_, ch); }

void StyleSheetDestination::NestedGroupFinished(DestinationBase& nested) {
  if (auto* style_group = dynamic_cast<StyleSheetDestination*>(&nested))
    DefineParagraphStyle(*style_group);
}

void StyleSheetDestination::DefineParagraphStyle(const StyleSheetDestination& style_group) {
  Importer& importer = GetImporter();
  SimpleDocumentModel& model = importer.SimpleModel();
  InputPosition& position = importer.Position();
  ParagraphFormattingInfo& info = position.ParagraphFormattingInfo();
  ParagraphStyleCollection& styles = model.ParagraphStyles();
  const int32_t rtf_index = info.StyleIndex();
  const bool defined = importer.ParagraphStyleCollectionIndex().contains(rtf_index);
  // Style 0 is the model's first style, every definition of it applied again; any other number
  // keeps its first definition.
  if (defined && rtf_index != 0) return;
  std::unique_ptr<ParagraphStyle> created;
  ParagraphStyle* style = styles.GetItem(0);
  if (rtf_index != 0) {
    created = std::make_unique<ParagraphStyle>(&model, nullptr, u"");
    style = created.get();
  }
  const std::u16string name = StyleNameOf(style_group.StyleName());
  if (!name.empty()) style->SetStyleNameCore(name);
  auto& links = importer.LinkParagraphStyleIndexToCharacterStyleIndex();
  if (info.StyleLink() >= 0 && !links.contains(rtf_index)) links[rtf_index] = info.StyleLink();
  if (info.NextStyle() >= 0) importer.NextParagraphStyleIndexTable()[rtf_index] = info.NextStyle();

  // A style based on another keeps as its own only the character values its group sets; one of
  // its own (style 0, or a parent not defined before it) takes the reader's values for the rest,
  // against the document defaults its values are merged with.
  const auto& map = importer.ParagraphStyleCollectionIndex();
  const auto parent_entry = map.find(info.ParentStyleIndex());
  ParagraphStyle* parent =
      created && parent_entry != map.end() ? styles.GetItem(parent_entry->second) : nullptr;
  if (parent && !IsParentAllowed(*style, parent, styles.Count())) parent = nullptr;
  const MergedCharacterProperties parent_character =
      parent ? parent->GetMergedWithDefaultCharacterProperties()
             : MergedCharacterProperties(importer.DefaultCharacterProperties());
  const CharacterFormattingOptions set = position.CharacterFormatting().Options();
  const CharacterFormattingInfo& values = position.CharacterFormatting().Info();
  if (created) {
    importer.SetNewStyleParagraphProperties(style->ParagraphProperties(), info.ParentStyleIndex(),
                                            info);
    importer.SetNewStyleCharacterProperties(style->CharacterProperties(), values,
                                            parent_character.Info(), parent ? &set : nullptr);
  } else {
    importer.ApplyParagraphProperties(style->ParagraphProperties(), info.ParentStyleIndex(), info);
    importer.ApplyCharacterProperties(style->CharacterProperties(), values, parent_character.Info(),
                                      true, parent ? &set : nullptr);
  }
  importer.ApplyTabs(style->Tabs(), info.ParentStyleIndex(), info.Tabs());
  if (const auto* frame = position.ParagraphFrameFormattingInfo())
    importer.ApplyParagraphFrameFormatting(style->CreateFrameProperties(), *frame);
  style->SetPrimary(style_group.QFormat());
  q_format_ = false;
  if (created) {
    const int32_t index = styles.Add(std::move(created));
    if (parent) style->SetParentStyleCore(parent);
    importer.ParagraphStyleCollectionIndex()[rtf_index] = index;
  }
  if (info.NumberingListIndex() >= 0) {
    const int32_t model_index = importer.ParagraphStyleCollectionIndex()[rtf_index];
    importer.ParagraphStyleListOverrideIndexMap().try_emplace(
        model_index, NumberingListInfo(info.NumberingListIndex(), info.ListLevelIndex()));
  }
}

const KeywordTranslatorTable& StyleSheetDestination::StyleSheetKeywordTable() {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add("s", ParagraphStyleNumberHandler);
    t.Add("sqformat", StyleSheetQFormatHandler);
    t.Add("sbasedon", ParentStyleHandler);
    t.Add("cs", CharacterStyleGroupHandler);
    t.Add("ts", TableStyleGroupHandler);
    t.Add("slink", StyleLinkHandler);
    t.Add("snext", NextStyleHandler);
    t.Add("ls", StyleListHandler);
    t.Add("ilvl", StyleLevelHandler);
    AddNameUnicodeKeywords(t);
    AddParagraphPropertiesKeywords(t);
    AddCharacterPropertiesKeywords(t);
    AddCommonTabKeywords(t);
    return t;
  }();
  return kTable;
}

// ---------------------------------------------------------------------------------------------
// Character styles

DestinationCharacterStyle::DestinationCharacterStyle(Importer& importer, int32_t style_index)
    : DestinationPieceTable(importer, importer.PieceTable()) {
  importer.Position().SetCharacterStyleIndex(style_index);
}

void DestinationCharacterStyle::ProcessCharCore(char16_t ch) { AppendNameChar(style_name_, ch); }

void DestinationCharacterStyle::BeforePopRtfState() {
  Importer& importer = GetImporter();
  SimpleDocumentModel& model = importer.SimpleModel();
  InputPosition& position = importer.Position();
  const std::u16string name = StyleNameOf(style_name_);
  const int32_t rtf_index = position.CharacterStyleIndex();
  auto& map = importer.CharacterStyleCollectionIndex();
  if (map.contains(rtf_index)) return;
  CharacterStyleCollection& styles = model.CharacterStyles();
  int32_t index = styles.GetStyleIndexByName(name);
  const bool added = index < 0;
  if (added) index = styles.Add(std::make_unique<CharacterStyle>(&model, nullptr, name));
  map[rtf_index] = index;
  CharacterStyle& style = *styles.GetItem(index);
  style.SetPrimary(q_format_);
  const ParagraphFormattingInfo& info = position.ParagraphFormattingInfo();
  auto& links = importer.LinkParagraphStyleIndexToCharacterStyleIndex();
  if (info.StyleLink() >= 0 && !links.contains(info.StyleLink()))
    links[info.StyleLink()] = rtf_index;
  const int32_t parent_number = position.RtfFormattingInfo().ParentStyleIndex();
  const CharacterFormattingInfo& own = position.CharacterFormatting().Info();
  if (name != kDefaultParagraphFont) {
    // A character style keeps only what its group sets, based on another or not: text takes
    // the rest from its paragraph's style.
    const MergedCharacterProperties parent =
        importer.GetStyleMergedCharacterProperties(parent_number);
    const CharacterFormattingOptions set = position.CharacterFormatting().Options();
    // A style added here has no text yet: its formatting is its first value.
    if (added)
      importer.SetNewStyleCharacterProperties(style.CharacterProperties(), own, parent.Info(),
                                              &set);
    else
      importer.ApplyCharacterProperties(style.CharacterProperties(), own, parent.Info(), true,
                                        &set);
  } else if (importer.Flags().ShouldApplyAppearanceProperties()) {
    qw::CharacterProperties& properties = style.CharacterProperties();
    properties.BeginUpdate();
    if (properties.FontName() != own.font_name) properties.SetFontName(own.font_name);
    if (properties.DoubleFontSize() != own.double_font_size)
      properties.SetDoubleFontSize(own.double_font_size);
    // An empty colour table gives the automatic colour rather than an error.
    properties.SetForeColor(properties.ForeColor() != own.fore_color
                                ? own.fore_color
                                : importer.DocumentProperties().Colors().GetRtfColorById(0));
    properties.EndUpdate();
  }
  // A name met again can make a style its own ancestor: such a parent is not set.
  if (auto parent = map.find(parent_number);
      parent != map.end() && IsParentAllowed(style, styles.GetItem(parent->second), styles.Count()))
    style.SetParentStyleCore(styles.GetItem(parent->second));
}

const KeywordTranslatorTable& DestinationCharacterStyle::CharacterStyleKeywordTable() {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add("sbasedon", FormattingParentHandler);
    t.Add("slink", StyleLinkHandler);
    t.Add("sqformat", CharacterStyleQFormatHandler);
    AddNameUnicodeKeywords(t);
    AddCharacterPropertiesKeywords(t);
    return t;
  }();
  return kTable;
}

// ---------------------------------------------------------------------------------------------
// Table styles

DestinationTableStyle::DestinationTableStyle(Importer& importer, int32_t style_index)
    : DestinationPieceTable(importer, importer.PieceTable()), rtf_style_index_(style_index) {
  CharacterFormattingBase& formatting = importer.Position().CharacterFormatting();
  formatting.ResetUse(CharacterFormattingOptions::kAll);
}

std::unique_ptr<DestinationBase> DestinationTableStyle::CreateClone() {
  return std::make_unique<DestinationTableStyle>(GetImporter(),
                                                 GetImporter().Position().CharacterStyleIndex());
}

void DestinationTableStyle::ProcessCharCore(char16_t ch) { AppendNameChar(style_name_, ch); }

void DestinationTableStyle::BeforePopRtfState() {
  Importer& importer = GetImporter();
  DocumentModel& model = importer.GetDocumentModel();
  InputPosition& position = importer.Position();
  TableStyleCollection& styles = TableStylesOf(model);
  const std::u16string name = Trim(style_name_);
  const int32_t parent_number = position.RtfFormattingInfo().ParentStyleIndex();
  auto& map = importer.TableStyleCollectionIndex();
  const bool whole_table =
      conditional_type_ == RichEditConditionalTableStyleFormattingType::WholeTable;
  TableStyle* owner = nullptr;
  TableConditionalStyle* condition = nullptr;
  if (whole_table) {
    position.CharacterFormatting().SetOptions(
        CharacterFormattingOptions(CharacterFormattingOptions::kAll));
    if (map.contains(rtf_style_index_)) return;
    int32_t index = styles.GetStyleIndexByName(name);
    if (index < 0) index = styles.Add(std::make_unique<TableStyle>(&model, nullptr, name));
    map[rtf_style_index_] = index;
    owner = styles.GetItem(index);
    owner->SetPrimary(q_format_);
  } else {
    // A conditional part belongs to a style defined before it; of any other it is ignored.
    auto found = map.find(rtf_style_index_);
    if (found == map.end()) return;
    owner = styles.GetItem(found->second);
    condition = &owner->ConditionalStyleProperties().GetStyleSafe(conditional_type_);
  }
  if (name == kNormalTable) return;
  TableReader& reader = importer.GetPieceTableInfo().TableReader();
  ParagraphFormattingInfo& info = position.ParagraphFormattingInfo();
  info.ApplyLineSpacing(importer.UnitConverter());
  if (condition) {
    condition->CharacterProperties().CopyFrom(position.CharacterFormatting());
    const MergedParagraphProperties reference =
        owner->GetMergedParagraphProperties(conditional_type_);
    importer.ApplyParagraphProperties(condition->ParagraphProperties(), info, reference.Info(),
                                      true);
    condition->TableProperties().CopyFrom(reader.GetTableProperties());
    condition->TableRowProperties().CopyFrom(reader.RowProperties());
    condition->TableCellProperties().CopyFrom(reader.CellProperties());
    return;
  }
  TableStyle* reference = styles.GetItem(0);
  if (auto parent = map.find(parent_number); parent != map.end())
    reference = styles.GetItem(parent->second);
  MergedCharacterProperties reference_character = reference->GetMergedCharacterProperties(
      RichEditConditionalTableStyleFormattingType::WholeTable);
  reference_character.Merge(importer.DefaultCharacterProperties());
  importer.ApplyCharacterProperties(owner->CharacterProperties(),
                                    position.CharacterFormatting().Info(),
                                    reference_character.Info(), true);
  const MergedParagraphProperties reference_paragraph =
      importer.GetStyleMergedParagraphProperties(reference->GetMergedParagraphProperties(
          RichEditConditionalTableStyleFormattingType::WholeTable));
  importer.ApplyParagraphProperties(owner->ParagraphProperties(), info, reference_paragraph.Info(),
                                    true);
  // The style keeps of what the group set only what differs from its reference style.
  MergedTableProperties reference_table = reference->GetMergedTableProperties();
  reference_table.Merge(importer.TableDefaults().DefaultTableProperties());
  owner->TableProperties().CopyFrom(reader.GetTableProperties());
  importer.ApplyTableProperties(owner->TableProperties(), reference_table);
  owner->TableRowProperties().CopyFrom(reader.RowProperties());
  importer.ApplyTableRowProperties(
      owner->TableRowProperties(),
      importer.GetStyleMergedTableRowProperties(reference->GetMergedTableRowProperties(
          RichEditConditionalTableStyleFormattingType::WholeTable)));
  owner->TableCellProperties().CopyFrom(reader.CellProperties());
  importer.ApplyTableCellProperties(
      owner->TableCellProperties(),
      importer.GetStyleMergedTableCellProperties(reference->GetMergedTableCellProperties(
          RichEditConditionalTableStyleFormattingType::WholeTable)));
  if (map.contains(parent_number) && IsParentAllowed(*owner, reference, styles.Count()))
    owner->SetParentStyleCore(reference);
}

const KeywordTranslatorTable& DestinationTableStyle::TableStyleKeywordTable() {
  using Type = RichEditConditionalTableStyleFormattingType;
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add("sbasedon", FormattingParentHandler);
    t.Add("sqformat", TableStyleQFormatHandler);
    AddNameUnicodeKeywords(t);
    t.Add("tscfirstrow", ConditionHandler<Type::FirstRow>);
    t.Add("tsclastrow", ConditionHandler<Type::LastRow>);
    t.Add("tscfirstcol", ConditionHandler<Type::FirstColumn>);
    t.Add("tsclastcol", ConditionHandler<Type::LastColumn>);
    t.Add("tscbandhorzodd", ConditionHandler<Type::OddRowBanding>);
    t.Add("tscbandhorzeven", ConditionHandler<Type::EvenRowBanding>);
    t.Add("tscbandvertodd", ConditionHandler<Type::OddColumnBanding>);
    t.Add("tscbandverteven", ConditionHandler<Type::EvenColumnBanding>);
    t.Add("tscnwcell", ConditionHandler<Type::TopLeftCell>);
    t.Add("tscnecell", ConditionHandler<Type::TopRightCell>);
    t.Add("tscswcell", ConditionHandler<Type::BottomLeftCell>);
    t.Add("tscsecell", ConditionHandler<Type::BottomRightCell>);
    AddCharacterPropertiesKeywords(t);
    AddParagraphPropertiesKeywords(t);
    AppendTablePropertiesKeywords(t);
    return t;
  }();
  return kTable;
}

}  // namespace qw::rtf
