/*
 * Reads the styles part into the model. Document defaults go straight to the model's default
 * properties, while a style is gathered on a StyleDestination and made only when its element
 * closes, so its children may come in any order. The close picks an import function by the style's
 * type, which finds or adds the model style and copies the gathered records into it; the importer
 * then gets a StyleInfo pairing the file's ids with the model index. Paragraph properties take a
 * detour through state held on the importer. Handlers reach their style through the importer's top
 * destination.
 */
#include "formats/docx/import/styles_destinations.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/tab_properties.h"

#include <string>
#include <utility>

#include "base/utf.h"
#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/importer.h"
#include "formats/docx/import/table_destinations.h"
#include "formats/docx/import/value_maps.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/story/simple_document_model.h"
#include "model/tables/table_styles.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

// The style whose child is being read; null should a wrapper stand between them.
StyleDestination* Style(Importer& importer) {
  return dynamic_cast<StyleDestination*>(importer.PeekDestination());
}

// Only the first rPrDefault and pPrDefault set the document's defaults, each over fixed
// starting values: a part that says nothing leaves 10 pt Times New Roman and single spacing.
DestinationPtr OnDefaultRunProperties(Importer& importer, XmlReader&) {
  // The starting values have to be in place before the child rPr is read, since that writes over
  // the same object: a part that gives only a size keeps Times New Roman. The size is in half
  // points, so 20 is 10 pt.
  CharacterProperties& defaults = importer.DocumentModel().DefaultCharacterProperties();
  defaults.BeginUpdate();
  defaults.SetFontName(u"Times New Roman");
  defaults.SetDoubleFontSize(20);
  defaults.EndUpdate();
  return std::make_shared<DefaultRunPropertiesDestination>(importer);
}

DestinationPtr OnDefaultParagraphProperties(Importer& importer, XmlReader&) {
  // As with the run defaults, these are set before the pPr inside is read, which then changes only
  // what it names.
  ParagraphProperties& defaults = importer.DocumentModel().DefaultParagraphProperties();
  defaults.BeginUpdate();
  defaults.SetLineSpacingType(ParagraphLineSpacing::Single);
  defaults.SetSpacingBefore(0);
  defaults.SetSpacingAfter(0);
  defaults.EndUpdate();
  return std::make_shared<DefaultParagraphPropertiesDestination>(importer);
}

DestinationPtr OnStyleRunProperties(Importer& importer, XmlReader&) {
  StyleDestination* style = Style(importer);
  if (style == nullptr) return nullptr;
  // Run properties are written directly into the style's character record, so nothing is left to
  // copy when rPr closes. Paragraph properties differ: they are collected on the importer and
  // copied over at the close.
  return std::make_shared<TargetRunPropertiesDestination>(importer, style->CharacterFormatting());
}

DestinationPtr OnStyleParagraphProperties(Importer& importer, XmlReader&) {
  return std::make_shared<StyleParagraphPropertiesDestination>(importer);
}

std::string Value(Importer& importer, XmlReader& reader) {
  // A missing attribute and an empty one both come out as "", which is also what the style's
  // strings hold before anything is read.
  return importer.ReadAttribute(reader, "val").value_or("");
}

DestinationPtr OnName(Importer& importer, XmlReader& reader) {
  if (StyleDestination* style = Style(importer)) style->SetName(Value(importer, reader));
  return nullptr;
}

DestinationPtr OnBasedOn(Importer& importer, XmlReader& reader) {
  // Kept as the file's id and not looked up here, because the parent may stand later in the part
  // and have no model index yet. The linked and next ids are kept the same way.
  if (StyleDestination* style = Style(importer)) style->SetParentId(Value(importer, reader));
  return nullptr;
}

DestinationPtr OnLink(Importer& importer, XmlReader& reader) {
  if (StyleDestination* style = Style(importer)) style->SetLinkedId(Value(importer, reader));
  return nullptr;
}

DestinationPtr OnNext(Importer& importer, XmlReader& reader) {
  if (StyleDestination* style = Style(importer)) style->SetNextId(Value(importer, reader));
  return nullptr;
}

DestinationPtr OnHidden(Importer& importer, XmlReader& reader) {
  // A bare element counts as true; a style without the element keeps the false it started with.
  // The same holds for semiHidden and qFormat.
  if (StyleDestination* style = Style(importer))
    style->SetHidden(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnSemiHidden(Importer& importer, XmlReader& reader) {
  if (StyleDestination* style = Style(importer))
    style->SetSemiHidden(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnPrimary(Importer& importer, XmlReader& reader) {
  if (StyleDestination* style = Style(importer))
    style->SetPrimary(importer.GetOnOffValue(reader, "val", true));
  return nullptr;
}

DestinationPtr OnStyleTableProperties(Importer& importer, XmlReader&) {
  // TableFormatting() makes the record on first use, so any one of tblPr, trPr and tcPr is enough
  // for it to exist. The pointer handed on points into that record, which the style destination
  // owns, so the style has to outlive the reading of this child.
  StyleDestination* style = Style(importer);
  return MakeTablePropertiesDestination(
      importer, style == nullptr ? nullptr : &style->TableFormatting().TableProperties());
}

DestinationPtr OnStyleRowProperties(Importer& importer, XmlReader&) {
  StyleDestination* style = Style(importer);
  return MakeTableRowPropertiesDestination(
      importer, style == nullptr ? nullptr : &style->TableFormatting().TableRowProperties());
}

DestinationPtr OnStyleCellProperties(Importer& importer, XmlReader&) {
  StyleDestination* style = Style(importer);
  return MakeTableCellPropertiesDestination(
      importer, style == nullptr ? nullptr : &style->TableFormatting().TableCellProperties());
}

// A tblStylePr: the formatting of one region of a table style, gathered on a record of its own
// and handed to the style when the element closes.
class ConditionalTableFormattingDestination final : public ElementDestination {
 public:
  // The record is a TableStyle without a name that serves only as a container: it is not added to
  // the model's styles, and its contents are copied out in ImportTableStyle.
  ConditionalTableFormattingDestination(Importer& importer, StyleDestination* style)
      : ElementDestination(importer),
        style_(style),
        formatting_(std::make_unique<TableStyle>(&importer.Model(), nullptr, u"")) {}
  void ProcessElementOpen(XmlReader& reader) override {
    // A missing type falls back to the whole table, which is also the default passed for a type
    // the table does not know.
    const std::optional<std::string> type = GetImporter().ReadAttribute(reader, "type");
    type_ = type ? ConditionalTableStyleFormattingTypeTable().GetKeyByStringDef(
                       *type, RichEditConditionalTableStyleFormattingType::WholeTable)
                 : RichEditConditionalTableStyleFormattingType::WholeTable;
  }
  void ProcessElementClose(XmlReader&) override {
    // The record moves to the style here, leaving formatting_ null, so Formatting() must not be
    // called after the close. Without a style the region is read and then dropped.
    if (style_ != nullptr && formatting_) style_->AddCondition(type_, std::move(formatting_));
  }
  TableStyle& Formatting() const { return *formatting_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    // The table is built once and shared by all instances, so its lambdas capture nothing and find
    // the current region through Condition().
    static const ElementHandlerTable kTable({
        {"pPr",
         [](Importer& importer, XmlReader&) -> DestinationPtr {
           auto* condition = Condition(importer);
           if (condition == nullptr) return nullptr;
           TableStyle& formatting = condition->Formatting();
           // The record's own tab stops are passed along, so a region's tabs end up beside its
           // paragraph properties and do not mix with the style's tabs.
           return std::make_shared<TargetParagraphPropertiesDestination>(
               importer, formatting.ParagraphProperties(), &formatting.Tabs());
         }},
        {"rPr",
         [](Importer& importer, XmlReader&) -> DestinationPtr {
           auto* condition = Condition(importer);
           if (condition == nullptr) return nullptr;
           return std::make_shared<TargetRunPropertiesDestination>(
               importer, condition->Formatting().CharacterProperties());
         }},
        {"tblPr",
         [](Importer& importer, XmlReader&) -> DestinationPtr {
           auto* condition = Condition(importer);
           return MakeTablePropertiesDestination(
               importer,
               condition == nullptr ? nullptr : &condition->Formatting().TableProperties());
         }},
        {"trPr",
         [](Importer& importer, XmlReader&) -> DestinationPtr {
           auto* condition = Condition(importer);
           return MakeTableRowPropertiesDestination(
               importer,
               condition == nullptr ? nullptr : &condition->Formatting().TableRowProperties());
         }},
        {"tcPr",
         [](Importer& importer, XmlReader&) -> DestinationPtr {
           auto* condition = Condition(importer);
           return MakeTableCellPropertiesDestination(
               importer,
               condition == nullptr ? nullptr : &condition->Formatting().TableCellProperties());
         }},
    });
    return kTable;
  }

 private:
  // Does for the children of a tblStylePr what Style() does for those of a style: null when the
  // top destination is of another kind.
  static ConditionalTableFormattingDestination* Condition(Importer& importer) {
    return dynamic_cast<ConditionalTableFormattingDestination*>(importer.PeekDestination());
  }

  // Has to stay alive until this element closes, when the record is handed to it.
  StyleDestination* style_;  // not owned
  RichEditConditionalTableStyleFormattingType type_ =
      RichEditConditionalTableStyleFormattingType::WholeTable;
  std::unique_ptr<TableStyle> formatting_;
};

DestinationPtr OnConditionalTableFormatting(Importer& importer, XmlReader&) {
  // The style is looked up now, while it is still the top destination, and remembered for the
  // close.
  return std::make_shared<ConditionalTableFormattingDestination>(importer, Style(importer));
}

}  // namespace

const ElementHandlerTable& StylesDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"docDefaults", Make<DocumentDefaultsDestination>},
      {"style", Make<StyleDestination>},
  });
  return kTable;
}

const ElementHandlerTable& DocumentDefaultsDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"rPrDefault", OnDefaultRunProperties},
      {"pPrDefault", OnDefaultParagraphProperties},
  });
  return kTable;
}

const ElementHandlerTable& DefaultRunPropertiesDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"rPr",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         // Writes into the model's defaults directly, over the starting values that
         // OnDefaultRunProperties has just set.
         return std::make_shared<TargetRunPropertiesDestination>(
             importer, importer.DocumentModel().DefaultCharacterProperties(), true);
       }},
  });
  return kTable;
}

const ElementHandlerTable& DefaultParagraphPropertiesDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"pPr",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         return std::make_shared<TargetParagraphPropertiesDestination>(
             importer, importer.DocumentModel().DefaultParagraphProperties());
       }},
  });
  return kTable;
}

void StyleParagraphPropertiesDestination::ProcessElementOpen(XmlReader&) {
  // Starts a paragraph on the importer even though none is in the document: the pPr children leave
  // their setters, tabs, frame and list there, and the close below collects them for the style.
  GetImporter().BeginParagraph();
}

void StyleParagraphPropertiesDestination::ProcessElementClose(XmlReader&) {
  Importer& importer = GetImporter();
  // Style() looks at the top destination, so this finds the style only because the pPr's own
  // destination is no longer on the stack when its close runs.
  StyleDestination* style = Style(importer);
  if (style == nullptr) return;
  importer.ApplyParagraphSetters(style->ParagraphFormatting());
  // With no tab stops read, tabs_ stays null and the import functions leave the model style's tabs
  // alone.
  if (importer.ParagraphTabs().Count() > 0) style->SetTabs(importer.ParagraphTabs());
  // A framePr with something set gives the style its frame.
  if (importer.ParagraphFrame().Options().Value() != 0) style->SetFrame(importer.ParagraphFrame());
  // SetFrame has made its own copy by now, so clearing the importer's frame does not touch the
  // style's. The reset keeps this frame from reaching whatever reads the importer's frame next.
  importer.ResetParagraphFrame();
  style->TakeNumbering();
}

void StyleDestination::SetFrame(const ParagraphFrameFormattingBase& frame) {
  frame_ = std::make_unique<ParagraphFrameFormattingBase>(frame);
}

void StyleDestination::SetTabs(const TabFormattingInfo& tabs) {
  tabs_ = std::make_unique<TabFormattingInfo>(tabs);
}

// The paragraph and character records exist from the start, unlike the table, tab and frame ones,
// whose null means that nothing was read. The list id starts at kNoNumbering because 0 has a
// meaning of its own in ImportParagraphStyle.
StyleDestination::StyleDestination(Importer& importer)
    : ElementDestination(importer),
      character_formatting_(importer.SimpleModel().CreateEmptyCharacterFormatting()),
      paragraph_formatting_(importer.SimpleModel().CreateEmptyParagraphFormatting()),
      numbering_id_(Importer::kNoNumbering) {}

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// deleting them needs the full types.
StyleDestination::~StyleDestination() = default;

const ElementHandlerTable& StyleDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"pPr", OnStyleParagraphProperties},
      {"rPr", OnStyleRunProperties},
      {"tblPr", OnStyleTableProperties},
      {"trPr", OnStyleRowProperties},
      {"tcPr", OnStyleCellProperties},
      {"tblStylePr", OnConditionalTableFormatting},
      {"basedOn", OnBasedOn},
      {"hidden", OnHidden},
      {"qFormat", OnPrimary},
      {"semiHidden", OnSemiHidden},
      {"name", OnName},
      {"link", OnLink},
      {"next", OnNext},
  });
  return kTable;
}

void StyleDestination::TakeNumbering() {
  // These are the importer's values for the pPr just closed, so they must be taken before another
  // paragraph begins.
  numbering_id_ = GetImporter().ParagraphNumberingId();
  list_level_ = GetImporter().ParagraphListLevel();
}

void StyleDestination::ProcessElementOpen(XmlReader& reader) {
  Importer& importer = GetImporter();
  // A missing styleId is kept as "", which makes the close drop the style. A style without a type
  // is taken as a paragraph style.
  id_ = importer.ReadAttribute(reader, "styleId").value_or("");
  type_ = importer.ReadAttribute(reader, "type").value_or("paragraph");
  is_default_ = importer.GetOnOffValue(reader, "default", false);
}

void StyleDestination::ProcessElementClose(XmlReader&) {
  // Nothing could refer to a style without an id, so it is dropped before it reaches the model.
  if (id_.empty()) return;
  // A style without a name is named after its id, so two unnamed styles stay two.
  if (name_.empty()) name_ = id_;
  // Only the index is still open here; the chosen branch sets it before the info is moved to the
  // importer. A type that matches no branch adds neither a style nor an info.
  Importer::StyleInfo info{
      .id = id_,
      .parent_id = parent_id_,
      .linked_id = linked_id_,
      .next_id = next_id_,
      .numbering_id = numbering_id_,
      .list_level = list_level_,
      .complex_script = GetImporter().TakeComplexScriptFormatting(CharacterFormatting())};
  if (type_ == "paragraph") {
    info.index = ImportParagraphStyle();
    GetImporter().AddParagraphStyleInfo(std::move(info));
  } else if (type_ == "character") {
    info.index = ImportCharacterStyle();
    GetImporter().AddCharacterStyleInfo(std::move(info));
  } else if (type_ == "numbering") {
    info.index = ImportNumberingStyle();
    GetImporter().AddNumberingStyleInfo(std::move(info));
  } else if (type_ == "table") {
    info.index = ImportTableStyle();
    GetImporter().AddTableStyleInfo(std::move(info));
  } else if (type_ == "tableCell") {
    info.index = ImportTableCellStyle();
    GetImporter().AddTableCellStyleInfo(std::move(info));
  }
}

TableStyle& StyleDestination::TableFormatting() {
  // ImportTableStyle and ImportTableCellStyle test this pointer to see whether the file gave any
  // table formatting, so they read the member directly: calling this function would create the
  // record.
  if (!table_formatting_)
    table_formatting_ = std::make_unique<TableStyle>(&GetImporter().Model(), nullptr, u"");
  return *table_formatting_;
}

void StyleDestination::AddCondition(RichEditConditionalTableStyleFormattingType type,
                                    std::unique_ptr<TableStyle> formatting) {
  // Appended without looking for an earlier entry of the type; replacement comes from the order in
  // which ImportTableStyle applies the list.
  conditions_.emplace_back(type, std::move(formatting));
}

// A numbering style of a name the model has is that style, unchanged; its list is linked once
// the numbering part is read.
int32_t StyleDestination::ImportNumberingStyle() {
  Importer& importer = GetImporter();
  NumberingListStyleCollection& styles = importer.Numbering().NumberingListStyles();
  const std::u16string name = Utf8ToUtf16(name_);
  // Adding only after a failed lookup keeps a second numbering style of the same name from making
  // a duplicate: both ids then get the same index.
  const int32_t index = styles.GetStyleIndexByName(name);
  if (index >= 0) return index;
  return styles.Add(std::make_unique<NumberingListStyle>(importer.Numbering(), name));
}

template <typename Style, typename Collection, typename Model>
int32_t StyleDestination::ImportStyle(Collection& styles, Model& model,
                                      bool (Importer::*take_default)()) {
  // Inside this template Style is the type parameter and hides the helper function of that name,
  // so the helper cannot be called here.
  Importer& importer = GetImporter();
  const std::u16string name = Utf8ToUtf16(name_);
  int32_t index = 0;
  // The order of the test matters: a style that is not the file's default must not use up the
  // model's default. If two styles are marked default, the first takes index 0 and the second is
  // matched by name like any other.
  if (!(is_default_ && (importer.*take_default)())) {
    index = styles.GetStyleIndexByName(name);
    if (index < 0) index = styles.Add(std::make_unique<Style>(&model, nullptr, u""));
  }
  // Fetched by index only after a possible Add. A new style is added with an empty name and gets
  // its real one here, and the model's default style takes on the file's name.
  Style& style = *styles.GetItem(index);
  style.SetStyleNameCore(name);
  style.SetSemihidden(semi_hidden_);
  style.SetHidden(hidden_);
  style.SetPrimary(primary_);
  return index;
}

int32_t StyleDestination::ImportTableStyle() {
  qw::DocumentModel& model = GetImporter().Model();
  TableStyleCollection& styles = TableStylesOf(model);
  const int32_t index = ImportStyle<TableStyle>(styles, model, &Importer::TakeDefaultTableStyle);
  // ImportStyle has already renamed the style, so the name tested below is the one from the file.
  // For "Normal Table" with borders but no margins, the table properties are skipped while the row
  // and cell ones are still copied.
  TableStyle& style = *styles.GetItem(index);
  if (table_formatting_) {
    // The model's own "Normal Table" keeps its table properties unless the file gives it cell
    // margins.
    const CellMargins& margins = table_formatting_->TableProperties().CellMargins();
    const bool has_margins = margins.UseLeftMargin() || margins.UseRightMargin() ||
                             margins.UseTopMargin() || margins.UseBottomMargin();
    if (style.StyleName() != TableStyleCollection::kDefaultTableStyleName || has_margins)
      style.TableProperties().CopyFrom(table_formatting_->TableProperties());
    style.TableRowProperties().CopyFrom(table_formatting_->TableRowProperties());
    style.TableCellProperties().CopyFrom(table_formatting_->TableCellProperties());
  }
  // Copied without a test, since these two records always exist, even for a style with no rPr or
  // pPr.
  style.CharacterProperties().CopyFrom(*character_formatting_);
  style.ParagraphProperties().CopyFrom(*paragraph_formatting_);
  if (tabs_) style.Tabs().SetTabs(*tabs_);
  // In reading order: a later condition of a type replaces an earlier one. The whole-table
  // condition is the style itself, so it adds only what it sets instead of erasing what the
  // style's own properties gave.
  for (const auto& [type, formatting] : conditions_) {
    TableConditionalStyle& condition = style.ConditionalStyleProperties().GetStyleSafe(type);
    // True for every region but the whole table. A firstRow condition with only a tcPr still
    // copies its empty table and row groups, so nothing of an earlier firstRow remains. A
    // whole-table condition with only an rPr has a UseValue of 0 in its table groups, so those are
    // left as they are.
    const bool all = type != RichEditConditionalTableStyleFormattingType::WholeTable;
    if (all || formatting->TableProperties().UseValue() != 0)
      condition.TableProperties().CopyFrom(formatting->TableProperties());
    if (all || formatting->TableRowProperties().UseValue() != 0)
      condition.TableRowProperties().CopyFrom(formatting->TableRowProperties());
    if (all || formatting->TableCellProperties().UseValue() != 0)
      condition.TableCellProperties().CopyFrom(formatting->TableCellProperties());
    if (all || formatting->CharacterProperties().Info().Options().Value() != 0)
      condition.CharacterProperties().CopyFrom(formatting->CharacterProperties().Info());
    if (all || formatting->ParagraphProperties().Info().Options().Value() != 0)
      condition.ParagraphProperties().CopyFrom(formatting->ParagraphProperties().Info());
    const std::unique_ptr<TabFormattingInfo> tabs = formatting->Tabs().GetTabs();
    if (all || tabs->Count() > 0) condition.Tabs().SetTabs(*tabs);
  }
  return index;
}

int32_t StyleDestination::ImportTableCellStyle() {
  qw::DocumentModel& model = GetImporter().Model();
  TableCellStyleCollection& styles = TableCellStylesOf(model);
  const int32_t index =
      ImportStyle<TableCellStyle>(styles, model, &Importer::TakeDefaultTableCellStyle);
  TableCellStyle& style = *styles.GetItem(index);
  // Of the gathered table record a cell style takes only the cell group.
  if (table_formatting_)
    style.TableCellProperties().CopyFrom(table_formatting_->TableCellProperties());
  style.CharacterProperties().CopyFrom(*character_formatting_);
  style.ParagraphProperties().CopyFrom(*paragraph_formatting_);
  if (tabs_) style.Tabs().SetTabs(*tabs_);
  return index;
}

int32_t StyleDestination::ImportParagraphStyle() {
  // Paragraph and character styles are made for the CustomDocumentModel, table and cell styles for
  // the model that Model() returns; the template takes the model as a parameter for this reason.
  CustomDocumentModel& model = GetImporter().DocumentModel();
  ParagraphStyleCollection& styles = model.ParagraphStyles();
  const int32_t index =
      ImportStyle<ParagraphStyle>(styles, model, &Importer::TakeDefaultParagraphStyle);
  ParagraphStyle& style = *styles.GetItem(index);
  style.CharacterProperties().CopyFrom(*character_formatting_);
  style.ParagraphProperties().CopyFrom(*paragraph_formatting_);
  if (tabs_) style.Tabs().SetTabs(*tabs_);
  // Frame properties are created only when a framePr set something, so other styles do not gain an
  // empty frame.
  if (frame_) style.CreateFrameProperties().CopyFrom(*frame_);
  // numId 0 switches off a list the style would inherit; other lists are linked once the
  // numbering part is read.
  if (numbering_id_ == 0) style.SetNumberingListIndex(-2);
  return index;
}

int32_t StyleDestination::ImportCharacterStyle() {
  CustomDocumentModel& model = GetImporter().DocumentModel();
  CharacterStyleCollection& styles = model.CharacterStyles();
  const int32_t index =
      ImportStyle<CharacterStyle>(styles, model, &Importer::TakeDefaultCharacterStyle);
  // A character style takes only run formatting; paragraph properties read for it are not copied.
  styles.GetItem(index)->CharacterProperties().CopyFrom(*character_formatting_);
  return index;
}

}  // namespace qw::docx
