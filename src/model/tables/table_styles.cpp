/*
 * Finds the formatting that tables, rows, cells and their text take from table styles and table
 * cell styles, and makes, copies and edits those styles. A lookup for one option climbs from a
 * style through its parents and, in a table style, asks the regions that fit the row and column
 * type before the style's own properties; the merging methods gather the levels of the same chain
 * instead of stopping at a hit. Most property objects and region styles are made when first asked
 * for, so an absent one means that nothing was set there. Adding a region goes through an undoable
 * exchange that also resets the regions kept by the document's tables. At the end, tables, rows
 * and cells turn their place into a formatting key, and the static overloads work out the
 * inherited formatting from that key and the document alone.
 */
#include "model/tables/table_styles.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>

#include "base/exception.h"
#include "base/finally.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_table_defaults.h"
#include "model/document/model_tiers.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_conditional_styles.h"
#include "model/tables/table_history_items.h"

namespace qw {

namespace {

using Type = ConditionalTableStyleType;
using TableMasks = TablePropertiesOptions;

// The borders that lie on the outer edge of a row region wherever the row stands in the table.
// GetConditionalPropertiesSource asks row and row band regions for them in their outer form even
// for a cell in the middle of the table.
constexpr int32_t kOuterRowBorders =
    TableMasks::kMaskUseTopBorder | TableMasks::kMaskUseBottomBorder;
// The same for column and column band regions, whose outer edges are left and right.
constexpr int32_t kOuterColumnBorders =
    TableMasks::kMaskUseLeftBorder | TableMasks::kMaskUseRightBorder;

// Which step of the candidate order a region belongs to.
enum class CandidateStep : uint8_t { Corner, Row, Column, ColumnBand, RowBand, WholeTable };

// Depends on the numeric order of ConditionalTableStyleType: adding or moving a region there means
// changing the array here. Ordinal 4 gives RowBand and ordinal 10 gives Row, while 12 and above
// lie past the twelve entries and give WholeTable.
CandidateStep StepOf(Type type) {
  using S = CandidateStep;
  // By the region's ordinal: the four corners, the row bands, the column bands, the last and
  // first column, the last and first row; the whole table after them.
  static constexpr CandidateStep kSteps[] = {S::Corner,  S::Corner,  S::Corner,     S::Corner,
                                             S::RowBand, S::RowBand, S::ColumnBand, S::ColumnBand,
                                             S::Column,  S::Column,  S::Row,        S::Row};
  const auto index = static_cast<size_t>(type);
  return index < std::size(kSteps) ? kSteps[index] : S::WholeTable;
}

// A style's table, row and cell formatting holds for every table that takes the style, in any
// place of the story: a change reports the whole story for layout, as a change of the style's
// paragraph formatting does.
template <typename Properties, typename... Args>
std::unique_ptr<Properties> MakeStyleProperties(Args&&... args) {
  // The handler is attached before the object is handed out, so no change of a style's properties
  // can come before it. It captures nothing and so does not tie the properties to the lifetime of
  // a style or region.
  auto properties = std::make_unique<Properties>(std::forward<Args>(args)...);
  (void)properties->OnObtainAffectedRange().Add(
      [](UndoableIndexBasedObject&, ObtainAffectedRangeEventArgs& range) {
        range.start = 0;
        range.end = kWholeStoryEndRunIndex;
      });
  return properties;
}

// A change of a style's property objects is announced once, and the formatting caches go.
void AnnounceChange(StyleBase& style, ResetFormattingCacheType type) {
  style.NotifyStyleChanged();
  // The type limits the reset to one kind of formatting: callers pass Paragraph or Character for a
  // change of such properties, and All when a region comes or goes.
  style.DocumentModel()->ResetDocumentFormattingCaches(type);
}

// The chain of a style up from itself, each style once and at most kMaxStyleChainDepth deep.
// Chains are short: looking back over the chain is cheaper than a hash set per lookup. Layout
// asks for a cell's borders and margins many times a cell, so a chain of up to kInline styles is
// held in place, without an allocation; a longer one moves to the heap.
template <typename Style>
class StyleChain {
 public:
  // The whole chain is gathered before the caller's loop begins, so a loop body that changes
  // parents does not disturb the walk. A null style gives an empty chain. With parents A to B and
  // B back to A, the chain from A is A, B: the third step finds A already held and stops. The
  // styles are not owned.
  explicit StyleChain(const Style* style) {
    for (; style && size_ < static_cast<size_t>(kMaxStyleChainDepth) &&
           std::find(begin(), end(), style) == end();
         style = style->Parent())
      Push(style);
  }
  const Style* const* begin() const { return Data(); }
  const Style* const* end() const { return Data() + size_; }

 private:
  static constexpr size_t kInline = 8;
  // Up to eight styles are read from the array; from nine on the heap holds all of them, the first
  // eight included, so begin and end always bound one unbroken range.
  const Style* const* Data() const { return size_ <= kInline ? in_place_.data() : heap_.data(); }
  void Push(const Style* style) {
    // True only for the ninth style: the eight held in place are copied first, and the push below
    // then adds the ninth behind them. From the tenth on, size_ is above kInline and the style
    // goes straight to the heap.
    if (size_ == kInline) heap_.assign(in_place_.begin(), in_place_.end());
    if (size_ < kInline)
      in_place_[size_] = style;
    else
      heap_.push_back(style);
    // Raised last, because the tests above need the old count and Data() changes over to the heap
    // as soon as size_ passes kInline.
    ++size_;
  }

  // No pointer into this array is kept anywhere; Data() works out the place at each call, so a
  // chain can be copied or moved without pointing into its old self.
  std::array<const Style*, kInline> in_place_{};
  std::vector<const Style*> heap_;
  size_t size_ = 0;
};

// Deduces the style type, so the chain of a TableStyle yields TableStyle pointers without casts.
// In a range-based for the returned temporary lives until the loop ends.
template <typename Style>
StyleChain<Style> Chain(const Style* style) {
  return StyleChain<Style>(style);
}

// Shared by the simple table style and the simple table cell style, so both get the same margins
// and borders. The callers put the call between BeginInit and EndInit of the properties that own
// the margins and borders.
void SetSimpleStyleMarginsAndBorders(CellMargins& margins, BordersBase& borders,
                                     const DocumentModelUnitConverter& converter) {
  // A twip is a twentieth of a point, so 108 twips are 5.4 points; the converter turns them into
  // the units of this document.
  const int32_t margin = converter.TwipsToModelUnits(108);
  // The casts give the braced list a single element type, which the loop needs to deduce the list.
  for (MarginUnitBase* side : {static_cast<MarginUnitBase*>(&margins.Left()),
                               static_cast<MarginUnitBase*>(&margins.Right())}) {
    side->SetType(WidthUnitType::ModelUnits);
    side->SetValue(margin);
  }
  // Top and bottom are marked used with their values as new properties have them.
  for (MarginUnitBase* side : {static_cast<MarginUnitBase*>(&margins.Top()),
                               static_cast<MarginUnitBase*>(&margins.Bottom())})
    side->SetType(WidthUnitType::ModelUnits);
  // 10 twips are half a point.
  const int32_t width = converter.TwipsToModelUnits(10);
  // The two inside borders are set along with the four outer ones, so the simple style draws the
  // lines between cells as well as the frame.
  for (BorderBase* border : {static_cast<BorderBase*>(&borders.LeftBorder()),
                             static_cast<BorderBase*>(&borders.RightBorder()),
                             static_cast<BorderBase*>(&borders.TopBorder()),
                             static_cast<BorderBase*>(&borders.BottomBorder()),
                             static_cast<BorderBase*>(&borders.InsideHorizontalBorder()),
                             static_cast<BorderBase*>(&borders.InsideVerticalBorder())}) {
    border->SetStyle(BorderLineStyle::Single);
    border->SetWidth(width);
  }
}

// Making or replacing a region's style of a table style. Undo and redo each swap the slot's style
// with the one held here, so the item always holds the style that is out (none where the region
// had none); the style's property objects stay alive with it for the undo items of their values.
class ExchangeConditionalStyleHistoryItem final : public HistoryItem {
 public:
  // Nothing is exchanged yet: `style` is what the first run will put into the slot. The item
  // points at the set without owning it, so the set must live as long as the item can be undone or
  // redone.
  ExchangeConditionalStyleHistoryItem(TableConditionalStyleProperties& set, Type condition,
                                      std::unique_ptr<TableConditionalStyle> style)
      : HistoryItem(set.Owner().PieceTable()),
        set_(&set),
        condition_(condition),
        held_(std::move(style)) {}

 protected:
  // A swap is its own reverse, so one call serves both ways. For a region that is new, the slot
  // starts empty and the item holds N; the first run leaves N in the slot and null here, undo
  // brings N back here and empties the slot, redo puts N in again.
  void UndoCore() override { set_->ExchangeStyleCore(condition_, held_); }
  void RedoCore() override { set_->ExchangeStyleCore(condition_, held_); }

 private:
  TableConditionalStyleProperties* const set_;  // not owned
  const Type condition_;
  std::unique_ptr<TableConditionalStyle> held_;
};

// The history takes ownership first and the item is then run through the pointer it returns, as
// the local unique_ptr is empty after the move.
void AddAndExecute(TableStyle& style, std::unique_ptr<HistoryItem> item) {
  style.DocumentModel()->AddHistoryItem(std::move(item))->Execute();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Conditional styles

TableConditionalStyle::TableConditionalStyle(TableStyle& owner, Type condition_type)
    : condition_type_(condition_type), owner_(&owner) {}

TableConditionalStyle::~TableConditionalStyle() = default;

// The parent of the owning style, not a region. The merging methods below ask that style for its
// formatting and pass the region's type where the merge goes by region.
TableStyle* TableConditionalStyle::Parent() const { return owner_->Parent(); }

qw::DocumentModel* TableConditionalStyle::DocumentModel() const { return owner_->DocumentModel(); }

// Property objects of regions belong to the main story, whichever story holds the tables that use
// the style.
CustomPieceTable* TableConditionalStyle::GetPieceTable() const {
  return owner_->DocumentModel()->MainPieceTable();
}

// The whole-table region keeps no table properties of its own but hands out the owner's, so
// writing through either reaches the same object. For the other regions the first call makes the
// object; code that only wants to know whether something is set uses GetTableProperties with a
// mask, which makes none for them.
qw::TableProperties& TableConditionalStyle::TableProperties() {
  if (IsWholeTable()) return owner_->TableProperties();
  if (!table_properties_)
    table_properties_ = MakeStyleProperties<qw::TableProperties>(GetPieceTable());
  return *table_properties_;
}

// Row properties belong to the region itself for each type, the whole table included; there is no
// handing over to the owner as for table and cell properties.
qw::TableRowProperties& TableConditionalStyle::TableRowProperties() {
  if (!table_row_properties_)
    table_row_properties_ = MakeStyleProperties<qw::TableRowProperties>(GetPieceTable());
  return *table_row_properties_;
}

// A region's own object is given `this` as well as the story, the region being the one that makes
// the history item for a change in CreateCellPropertiesChangedHistoryItem.
qw::TableCellProperties& TableConditionalStyle::TableCellProperties() {
  if (IsWholeTable()) return owner_->TableCellProperties();
  if (!table_cell_properties_)
    table_cell_properties_ = MakeStyleProperties<qw::TableCellProperties>(GetPieceTable(), this);
  return *table_cell_properties_;
}

// Made without MakeStyleProperties: a change of paragraph or character properties is answered by
// the OnPropertiesChanged overloads of this region, which pass it on to the owner.
qw::ParagraphProperties& TableConditionalStyle::ParagraphProperties() {
  if (IsWholeTable()) return owner_->ParagraphProperties();
  if (!paragraph_properties_)
    paragraph_properties_ = std::make_unique<qw::ParagraphProperties>(this);
  return *paragraph_properties_;
}

TabProperties& TableConditionalStyle::Tabs() {
  if (!tabs_) tabs_ = std::make_unique<TabProperties>(this);
  return *tabs_;
}

qw::CharacterProperties& TableConditionalStyle::CharacterProperties() {
  if (IsWholeTable()) return owner_->CharacterProperties();
  if (!character_properties_)
    character_properties_ = std::make_unique<qw::CharacterProperties>(this);
  return *character_properties_;
}

// Null means that nobody has asked this region for writable character properties, so nothing can
// be set. Lookups use this form because they run over many regions and should not leave an empty
// object in each.
const qw::CharacterProperties* TableConditionalStyle::FindCharacterProperties() const {
  return IsWholeTable() ? &owner_->CharacterProperties() : character_properties_.get();
}

const qw::ParagraphProperties* TableConditionalStyle::FindParagraphProperties() const {
  return IsWholeTable() ? &owner_->ParagraphProperties() : paragraph_properties_.get();
}

const qw::TableCellProperties* TableConditionalStyle::FindTableCellProperties() const {
  // The owner makes its own under its lock.
  return IsWholeTable() ? &owner_->TableCellProperties() : table_cell_properties_.get();
}

// Null both when the region has no table properties and when it has some that do not use the asked
// option. Callers treat the two alike and go on to the next region or style.
const qw::TableProperties* TableConditionalStyle::GetTableProperties(int32_t mask) const {
  const qw::TableProperties* own =
      IsWholeTable() ? &owner_->TableProperties() : table_properties_.get();
  return own && own->GetUse(mask) ? own : nullptr;
}

const qw::TableRowProperties* TableConditionalStyle::GetTableRowProperties(int32_t mask) const {
  return table_row_properties_ && table_row_properties_->GetUse(mask) ? table_row_properties_.get()
                                                                      : nullptr;
}

const qw::TableCellProperties* TableConditionalStyle::GetTableCellProperties(int32_t mask) const {
  const qw::TableCellProperties* own =
      IsWholeTable() ? &owner_->TableCellProperties() : table_cell_properties_.get();
  return own && own->GetUse(mask) ? own : nullptr;
}

// The region's own values go in first, then those of the same region in the parent style. The
// parent's method finds the nearest ancestor that holds the region and calls this method there, so
// the climb is a recursion that ends at a style without parent or where no ancestor holds the
// region. It counts on parent chains without loops; BreakParentCycles cuts loops.
MergedCharacterProperties TableConditionalStyle::GetMergedCharacterProperties() {
  MergedCharacterProperties merged(CharacterProperties());
  if (TableStyle* parent = Parent())
    merged.Merge(parent->GetMergedCharacterProperties(condition_type_));
  return merged;
}

MergedParagraphProperties TableConditionalStyle::GetMergedParagraphProperties() {
  MergedParagraphProperties merged(ParagraphProperties());
  if (TableStyle* parent = Parent())
    merged.Merge(parent->GetMergedParagraphProperties(condition_type_));
  return merged;
}

MergedTableCellProperties TableConditionalStyle::GetMergedTableCellProperties() {
  MergedTableCellProperties merged(TableCellProperties());
  if (TableStyle* parent = Parent())
    merged.Merge(parent->GetMergedTableCellProperties(condition_type_));
  return merged;
}

MergedTableRowProperties TableConditionalStyle::GetMergedTableRowProperties() {
  MergedTableRowProperties merged(TableRowProperties());
  if (TableStyle* parent = Parent())
    merged.Merge(parent->GetMergedTableRowProperties(condition_type_));
  return merged;
}

// The parent adds its merged table properties as a whole here, not those of its region of the same
// type, which sets this merge apart from the four above.
MergedTableProperties TableConditionalStyle::GetMergedTableProperties() {
  MergedTableProperties merged(TableProperties());
  if (TableStyle* parent = Parent()) merged.Merge(parent->GetMergedTableProperties());
  return merged;
}

// Parent styles take no part: just the region's values and, behind them, the document's defaults.
// GetMergedCharacterProperties is the one that climbs.
MergedCharacterProperties TableConditionalStyle::GetMergedWithDefaultCharacterProperties() {
  MergedCharacterProperties merged(CharacterProperties());
  merged.Merge(DocumentModel()->DefaultCharacterProperties());
  return merged;
}

MergedParagraphProperties TableConditionalStyle::GetMergedWithDefaultParagraphProperties() {
  MergedParagraphProperties merged(ParagraphProperties());
  merged.Merge(DocumentModel()->DefaultParagraphProperties());
  return merged;
}

// The making accessors are used on both sides, so the source too ends up with an object for each
// kind copied here, empty where nothing was set. For a whole-table region the table, cell,
// paragraph and character values are written to the owning style itself.
void TableConditionalStyle::CopyFrom(TableConditionalStyle& condition) {
  TableProperties().CopyFrom(condition.TableProperties());
  TableRowProperties().CopyFrom(condition.TableRowProperties());
  TableCellProperties().CopyFrom(condition.TableCellProperties());
  // Paragraph and character properties are passed on as their Info, the plain values, which does
  // not tie the copy to the source's document; TableStyle::CopyTo copies between documents.
  ParagraphProperties().CopyFrom(condition.ParagraphProperties().Info());
  CharacterProperties().CopyFrom(condition.CharacterProperties().Info());
}

// A region is not a style that others can watch, so the owning style announces the change in its
// place.
void TableConditionalStyle::OnPropertiesChanged(qw::ParagraphProperties& /*properties*/) {
  AnnounceChange(*owner_, ResetFormattingCacheType::Paragraph);
}

void TableConditionalStyle::OnPropertiesChanged(qw::CharacterProperties& /*properties*/) {
  AnnounceChange(*owner_, ResetFormattingCacheType::Character);
}

std::unique_ptr<IndexChangedHistoryItemCore>
TableConditionalStyle::CreateCellPropertiesChangedHistoryItem(qw::TableCellProperties& properties,
                                                              const IndexChange& change) {
  return std::make_unique<IndexChangedHistoryItem>(properties.PieceTable(), properties.Handle(),
                                                   change);
}

// ---------------------------------------------------------------------------------------------
// The conditional set

TableConditionalStyle& TableConditionalStyleProperties::GetStyleSafe(Type condition) {
  // Fills an empty slot directly, with no history item and no announcement. That suits CopyFrom,
  // which fills the set of a style; an edit that must be undoable goes through GetOrAddStyle. The
  // condition is used as an index, so it must be one of the kCount regions.
  auto& slot = items_[static_cast<size_t>(condition)];
  if (!slot) slot = std::make_unique<TableConditionalStyle>(*owner_, condition);
  return *slot;
}

void TableConditionalStyleProperties::AddStyle(std::unique_ptr<TableConditionalStyle> style) {
  // Read before the style is moved into the history item, after which `style` is null.
  const Type key = style->ConditionType();
  AddAndExecute(
      *owner_, std::make_unique<ExchangeConditionalStyleHistoryItem>(*this, key, std::move(style)));
  // A style that gets a band region without having a band size receives size 1, so that each band
  // is one row or one column. A size that is already set stays: with a row band size of 2, adding
  // EvenRowBanding leaves it at 2. Row and column sizes are looked at separately.
  qw::TableProperties& owner_properties = owner_->TableProperties();
  if ((key == Type::EvenColumnBanding || key == Type::OddColumnBanding) &&
      !owner_properties.UseTableStyleColBandSize())
    owner_properties.SetTableStyleColBandSize(1);
  if ((key == Type::EvenRowBanding || key == Type::OddRowBanding) &&
      !owner_properties.UseTableStyleRowBandSize())
    owner_properties.SetTableStyleRowBandSize(1);
}

// An existing region is returned untouched and records nothing. A new one is fetched from the slot
// again, because AddStyle has taken ownership; that works since the exchange has been run by the
// time AddStyle returns.
TableConditionalStyle& TableConditionalStyleProperties::GetOrAddStyle(Type condition) {
  if (TableConditionalStyle* found = GetItem(condition)) return *found;
  AddStyle(std::make_unique<TableConditionalStyle>(*owner_, condition));
  return *GetItem(condition);
}

void TableConditionalStyleProperties::ExchangeStyleCore(
    Type condition, std::unique_ptr<TableConditionalStyle>& style) {
  // The caller's pointer gets whatever the slot held, and a null pointer empties the slot. The
  // swap comes before the reset and the announcement, so whatever they set off already sees the
  // set as changed.
  items_[static_cast<size_t>(condition)].swap(style);
  // Every story, not only the active one: a table elsewhere would keep stale regions. Which
  // regions a style has decides the bands of its tables, so their formatting is laid out again.
  owner_->DocumentModel()->TableDefaults().ResetAllTablesConditionalStyles();
  AnnounceChange(*owner_, ResetFormattingCacheType::All);
}

// Makes this set match the source region by region: a region the source holds is made here if
// needed and overwritten, and one it does not hold is dropped here. Slots are written directly,
// without the undoable exchange.
void TableConditionalStyleProperties::CopyFrom(TableConditionalStyleProperties& source) {
  for (int32_t i = 0; i < kCount; ++i) {
    const auto type = static_cast<Type>(i);
    if (TableConditionalStyle* style = source.GetItem(type))
      GetStyleSafe(type).CopyFrom(*style);
    else
      items_[static_cast<size_t>(i)].reset();
  }
}

bool TableConditionalStyleProperties::HasNonNullStyle() const {
  for (const auto& item : items_)
    if (item) return true;
  return false;
}

// The action is called once for each slot, empty ones too, so it must be ready for a null pointer.
void TableConditionalStyleProperties::ForEachStyle(
    const std::function<void(TableConditionalStyle*)>& action) const {
  for (const auto& item : items_) action(item.get());
}

// ---------------------------------------------------------------------------------------------
// Table styles

TableCellFormattingStyleBase::TableCellFormattingStyleBase(qw::DocumentModel* document_model,
                                                           TableCellFormattingStyleBase* parent,
                                                           std::u16string style_name)
    : ParagraphPropertiesBasedStyle(document_model, parent, std::move(style_name)),
      character_properties_(std::make_unique<qw::CharacterProperties>(this)) {}

TableCellFormattingStyleBase::~TableCellFormattingStyleBase() = default;

qw::DocumentModel* TableCellFormattingStyleBase::DocumentModel() const {
  // Table and table cell styles are made only for full documents (DocumentTableStyles).
  return static_cast<qw::DocumentModel*>(StyleBase::DocumentModel());
}

// Guards the lookups and merges: taking formatting through a deleted style raises the internal
// error instead of quietly falling back to other values. The loops call it for each style they
// reach, so a deleted parent is caught as well.
void TableCellFormattingStyleBase::CheckNotDeleted() const {
  if (Deleted()) ThrowInternalException();
}

qw::TableCellProperties& TableCellFormattingStyleBase::TableCellProperties() {
  // The lock covers the test and the making, so two threads that ask for the first time at once
  // get the same object. It is released on return and does not cover later use of the properties.
  const std::lock_guard lock(cell_properties_lock_);
  if (!table_cell_properties_)
    table_cell_properties_ = MakeStyleProperties<qw::TableCellProperties>(PieceTable(), this);
  return *table_cell_properties_;
}

void TableCellFormattingStyleBase::OnPropertiesChanged(qw::CharacterProperties& /*properties*/) {
  AnnounceChange(*this, ResetFormattingCacheType::Character);
}

std::unique_ptr<IndexChangedHistoryItemCore>
TableCellFormattingStyleBase::CreateCellPropertiesChangedHistoryItem(
    qw::TableCellProperties& properties, const IndexChange& change) {
  return std::make_unique<IndexChangedHistoryItem>(properties.PieceTable(), properties.Handle(),
                                                   change);
}

// ---------------------------------------------------------------------------------------------
// Table styles

TableStyle::TableStyle(qw::DocumentModel* document_model, TableStyle* parent,
                       std::u16string style_name)
    : TableCellFormattingStyleBase(document_model, parent, std::move(style_name)) {}

// The regions go first, as they point back to this style through owner_. The cell properties are a
// member of the base class and would otherwise be destroyed only after the TableStyle part is
// gone; resetting them here releases them while the style is still whole.
TableStyle::~TableStyle() {
  conditional_style_properties_.reset();
  table_properties_.reset();
  table_row_properties_.reset();
  table_cell_properties_.reset();
}

qw::TableProperties& TableStyle::TableProperties() {
  if (!table_properties_)
    table_properties_ = MakeStyleProperties<qw::TableProperties>(PieceTable());
  return *table_properties_;
}

qw::TableRowProperties& TableStyle::TableRowProperties() {
  if (!table_row_properties_)
    table_row_properties_ = MakeStyleProperties<qw::TableRowProperties>(PieceTable());
  return *table_row_properties_;
}

// Asking for the set makes it, and an empty set is not the same as none:
// GetConditionalPropertiesSource gives up at once on a style without a set, and HasRowStyle takes
// its answer from the first set it meets. Code that only looks should test the member or
// HasConditionalStyleProperties.
TableConditionalStyleProperties& TableStyle::ConditionalStyleProperties() {
  if (!conditional_style_properties_)
    conditional_style_properties_ = std::make_unique<TableConditionalStyleProperties>(*this);
  return *conditional_style_properties_;
}

// Looks at this style's own set and not at its parents, unlike HasRowStyle and HasColumnStyle,
// which climb.
bool TableStyle::HasRowBandingStyleProperties() const {
  return conditional_style_properties_ &&
         (conditional_style_properties_->ContainsStyle(Type::OddRowBanding) ||
          conditional_style_properties_->ContainsStyle(Type::EvenRowBanding));
}

bool TableStyle::HasColumnBandingStyleProperties() const {
  return conditional_style_properties_ &&
         (conditional_style_properties_->ContainsStyle(Type::OddColumnBanding) ||
          conditional_style_properties_->ContainsStyle(Type::EvenColumnBanding));
}

// Styles without a set are passed over, and the nearest style that has one decides alone. Row
// types other than the first and last row have no answer in the loop and give false.
bool TableStyle::HasRowStyle(ConditionalRowType type) const {
  for (const TableStyle* style : Chain(this)) {
    const TableConditionalStyleProperties* set = style->conditional_style_properties_.get();
    if (!set) continue;
    // The corner cells count as part of the row: a style that formats just the top left cell still
    // makes the first row a special one.
    if (type == ConditionalRowType::FirstRow)
      return set->ContainsStyle(Type::FirstRow) || set->ContainsStyle(Type::TopLeftCell) ||
             set->ContainsStyle(Type::TopRightCell);
    if (type == ConditionalRowType::LastRow)
      return set->ContainsStyle(Type::LastRow) || set->ContainsStyle(Type::BottomLeftCell) ||
             set->ContainsStyle(Type::BottomRightCell);
  }
  return false;
}

// Works as HasRowStyle does, with the corners taken down the column: top left and bottom left
// belong to the first column, top right and bottom right to the last.
bool TableStyle::HasColumnStyle(ConditionalColumnType type) const {
  for (const TableStyle* style : Chain(this)) {
    const TableConditionalStyleProperties* set = style->conditional_style_properties_.get();
    if (!set) continue;
    if (type == ConditionalColumnType::FirstColumn)
      return set->ContainsStyle(Type::FirstColumn) || set->ContainsStyle(Type::TopLeftCell) ||
             set->ContainsStyle(Type::BottomLeftCell);
    if (type == ConditionalColumnType::LastColumn)
      return set->ContainsStyle(Type::LastColumn) || set->ContainsStyle(Type::TopRightCell) ||
             set->ContainsStyle(Type::BottomRightCell);
  }
  return false;
}

TableConditionalStyle* TableStyle::TryGetConditionalStyle(Type type,
                                                          const MaskPredicate& predicate) const {
  // Climbs for a single region and returns the nearest one that passes the predicate. If this
  // style's first row sets only bold and its parent's first row sets the borders, a question about
  // borders passes over the first and returns the parent's region.
  for (const TableStyle* style : Chain(this)) {
    // Reading an ancestor's set makes an empty one there, as the lookup always did.
    TableConditionalStyle* found =
        const_cast<TableStyle*>(style)->ConditionalStyleProperties().GetItem(type);
    if (found && predicate(*found)) return found;
  }
  // A region that sets none of the asked values does not answer, even at the top of the chain:
  // a first row that only makes its text bold leaves the borders to the whole table.
  return nullptr;
}

// Tests the region's table properties only, borders and margins among them. Row, cell, character
// and paragraph lookups bring their own predicate to the overload above.
TableConditionalStyle* TableStyle::TryGetConditionalStyle(Type type, int32_t mask) const {
  return TryGetConditionalStyle(type, [mask](TableConditionalStyle& style) {
    return style.GetTableProperties(mask) != nullptr;
  });
}

TableConditionalStyle* TableStyle::GetConditionalPropertiesSource(
    ConditionalRowType row_type, ConditionalColumnType column_type,
    const MaskPredicate& predicate) const {
  // A style with no set of its own answers nothing here, even when a parent has regions. The
  // callers walk the chain themselves and come to that parent in its turn.
  if (!conditional_style_properties_) return nullptr;
  // Regions are the outer loop and styles the inner one: an earlier candidate found in an ancestor
  // wins over a later candidate that this very style sets.
  for (Type type : GetConditionalStyleCandidates(row_type, column_type))
    if (TableConditionalStyle* found = TryGetConditionalStyle(type, predicate)) return found;
  return nullptr;
}

TableConditionalStyle* TableStyle::GetConditionalPropertiesSource(ConditionalRowType row_type,
                                                                  ConditionalColumnType column_type,
                                                                  int32_t mask, bool is_border_cell,
                                                                  bool& inside_border) const {
  // Set before any return, so the caller has a usable value also when null comes back. It changes
  // further down only together with a hit.
  inside_border = !is_border_cell;
  if (!conditional_style_properties_) return nullptr;
  // Whether a border is outer depends on the kind of region. For the left border of a cell that is
  // no border cell, row_border is false and column_border is true: row regions are asked for the
  // inside form of the border, since the cell has neighbours within the row, and column regions
  // for the left border itself. For a border cell both are true.
  const bool row_border = is_border_cell || (mask & kOuterRowBorders) != 0;
  const bool column_border = is_border_cell || (mask & kOuterColumnBorders) != 0;
  const int32_t row_mask = TableMasks::OuterOrInside(mask, row_border);
  const int32_t column_mask = TableMasks::OuterOrInside(mask, column_border);
  for (Type type : GetConditionalStyleCandidates(row_type, column_type)) {
    int32_t step_mask = mask;
    bool step_inside = inside_border;
    switch (StepOf(type)) {
      // A corner region is a single cell, so each of its borders is an outer one: the mask stays
      // as asked and the result is never an inside border.
      case CandidateStep::Corner:
        step_inside = false;
        break;
      case CandidateStep::Row:
      case CandidateStep::RowBand:
        // The top and bottom borders of a row region are its own edges even when the row has other
        // rows above and below, so they stay outer; left and right follow is_border_cell.
        step_mask = row_mask;
        step_inside = !row_border;
        break;
      case CandidateStep::Column:
      case CandidateStep::ColumnBand:
        // The mirror case: left and right stay outer for a column region, top and bottom follow
        // is_border_cell.
        step_mask = column_mask;
        step_inside = !column_border;
        break;
      case CandidateStep::WholeTable:
        // The last resort for the cell, so the search ends here with a hit or with null. Only the
        // cell's place in the table counts for the whole table, and inside_border still has the
        // value set for that at the start.
        return TryGetConditionalStyle(type, TableMasks::OuterOrInside(mask, is_border_cell));
    }
    if (TableConditionalStyle* found = TryGetConditionalStyle(type, step_mask)) {
      // Written only on a hit, so a region that was asked in vain leaves no trace in the caller's
      // value.
      inside_border = step_inside;
      return found;
    }
  }
  return nullptr;
}

const qw::TableProperties* TableStyle::GetTableProperties(int32_t mask, ConditionalRowType row_type,
                                                          ConditionalColumnType column_type,
                                                          bool is_border_cell,
                                                          bool& inside_border) const {
  for (const TableStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    // The regions come before the style's own table properties, and both before the parent style.
    // The search can return a region of an ancestor, so inherited regions also win over this
    // style's own values.
    if (TableConditionalStyle* found = style->GetConditionalPropertiesSource(
            row_type, column_type, mask, is_border_cell, inside_border))
      return &found->TableProperties();
    // The style's own properties speak for the whole table, so the cell's place alone tells again
    // whether the border is an inside one.
    inside_border = !is_border_cell;
    const qw::TableProperties* own = style->OwnTableProperties();
    if (own && own->GetUse(TableMasks::OuterOrInside(mask, is_border_cell))) return own;
  }
  return nullptr;
}

const qw::TableProperties* TableStyle::GetTableProperties(int32_t mask, ConditionalRowType row_type,
                                                          ConditionalColumnType column_type) const {
  bool inside_border = false;
  // With `true` for the border cell, every step asks for the outer form of the option, and
  // inside_border has nothing to tell the caller and is dropped.
  return GetTableProperties(mask, row_type, column_type, true, inside_border);
}

const qw::TableRowProperties* TableStyle::GetTableRowProperties(int32_t mask,
                                                                ConditionalRowType row_type) const {
  for (const TableStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    // A row has no column type, so Normal is passed to keep regions of the first and last column
    // from answering for it.
    if (TableConditionalStyle* found = style->GetConditionalPropertiesSource(
            row_type, ConditionalColumnType::Normal,
            [mask](TableConditionalStyle& s) { return s.GetTableRowProperties(mask) != nullptr; }))
      return &found->TableRowProperties();
    // Reads the member and not the accessor, because a lookup should not make an empty object in
    // each style it passes; the null test belongs to that.
    if (style->table_row_properties_ && style->table_row_properties_->GetUse(mask))
      return style->table_row_properties_.get();
  }
  return nullptr;
}

const qw::TableCellProperties* TableStyle::GetTableCellProperties(
    int32_t mask, ConditionalRowType row_type, ConditionalColumnType column_type) const {
  for (const TableStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    if (TableConditionalStyle* found = style->GetConditionalPropertiesSource(
            row_type, column_type,
            [mask](TableConditionalStyle& s) { return s.GetTableCellProperties(mask) != nullptr; }))
      return &found->TableCellProperties();
    // As for rows, the member is read directly, which also keeps this frequent lookup from taking
    // the lock in TableCellProperties.
    if (style->table_cell_properties_ && style->table_cell_properties_->GetUse(mask))
      return style->table_cell_properties_.get();
  }
  return nullptr;
}

const qw::CharacterProperties* TableStyle::GetCharacterProperties(
    UsedCharacterFormattingOption option, ConditionalRowType row_type,
    ConditionalColumnType column_type) const {
  for (const TableStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    if (TableConditionalStyle* found = style->GetConditionalPropertiesSource(
            row_type, column_type, [option](TableConditionalStyle& s) {
              // Asks with the form that makes nothing, so a region without character properties is
              // passed over and stays without. On a hit the object exists already, and
              // CharacterProperties() below just returns it.
              const qw::CharacterProperties* own = s.FindCharacterProperties();
              return own != nullptr && own->GetUse(option);
            }))
      return &found->CharacterProperties();
    // Needs no null test: the base constructor makes the character properties of each style.
    if (style->character_properties_->GetUse(option)) return style->character_properties_.get();
  }
  return nullptr;
}

const qw::ParagraphProperties* TableStyle::GetParagraphProperties(
    UsedParagraphFormattingOption option, ConditionalRowType row_type,
    ConditionalColumnType column_type) const {
  for (const TableStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    if (TableConditionalStyle* found = style->GetConditionalPropertiesSource(
            row_type, column_type, [option](TableConditionalStyle& s) {
              const qw::ParagraphProperties* own = s.FindParagraphProperties();
              return own != nullptr && own->GetUse(option);
            }))
      return &found->ParagraphProperties();
    if (style->ParagraphProperties().GetUse(option)) return &style->ParagraphProperties();
  }
  return nullptr;
}

RichEditConditionalTableStyleFormattingTypes TableStyle::GetConditionalPropertiesMask(
    ConditionalRowType row_type, ConditionalColumnType column_type) const {
  RichEditConditionalTableStyleFormattingTypes result;
  if (!conditional_style_properties_) return result;
  // Gathers every candidate that this style's own set holds instead of stopping at the first.
  // Parents are not asked, and it does not matter whether a region sets any value.
  for (Type type : GetConditionalStyleCandidates(row_type, column_type))
    if (conditional_style_properties_->ContainsStyle(type)) result.Include(type);
  return result;
}

// Merges the regions of this one style in candidate order. Climbing is left to the caller, which
// merges the style's own character properties right after, so the order within a style is regions
// first, then the style.
void TableStyle::MergeConditionalProperties(MergedCharacterProperties& merged,
                                            ConditionalRowType row_type,
                                            ConditionalColumnType column_type) const {
  if (!conditional_style_properties_) return;
  for (Type type : GetConditionalStyleCandidates(row_type, column_type))
    if (const TableConditionalStyle* style = conditional_style_properties_->GetItem(type))
      if (const qw::CharacterProperties* properties = style->FindCharacterProperties())
        merged.Merge(*properties);
}

MergedCharacterProperties TableStyle::GetMergedCharacterProperties(
    ConditionalRowType row_type, ConditionalColumnType column_type) const {
  MergedCharacterProperties merged;
  for (const TableStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    style->MergeConditionalProperties(merged, row_type, column_type);
    merged.Merge(*style->character_properties_);
  }
  return merged;
}

// What this style alone comes to over the document's defaults; parents are left out.
// ApplyPropertiesDiff compares a style and its copy in another document by this result.
MergedCharacterProperties TableStyle::GetMergedWithDefaultCharacterProperties(
    ConditionalRowType row_type, ConditionalColumnType column_type) const {
  CheckNotDeleted();
  MergedCharacterProperties merged;
  MergeConditionalProperties(merged, row_type, column_type);
  merged.Merge(*character_properties_);
  merged.Merge(DocumentModel()->DefaultCharacterProperties());
  return merged;
}

MergedParagraphProperties TableStyle::GetMergedParagraphProperties(
    ConditionalRowType row_type, ConditionalColumnType column_type) const {
  MergedParagraphProperties merged;
  for (const TableStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    // The predicate serves as a visitor: it merges what it is shown and returns false, so the
    // search never counts as finished and goes on through each candidate region and each ancestor
    // that holds it. The null result is of no use and is ignored.
    style->GetConditionalPropertiesSource(row_type, column_type, [&](TableConditionalStyle& s) {
      if (const qw::ParagraphProperties* properties = s.FindParagraphProperties())
        merged.Merge(*properties);
      return false;
    });
    merged.Merge(style->ParagraphProperties());
  }
  return merged;
}

MergedTableCellProperties TableStyle::GetMergedTableCellProperties(
    ConditionalRowType row_type, ConditionalColumnType column_type) const {
  CheckNotDeleted();
  // The merged object starts from this style's own cell properties. The accessor makes them when
  // there are none yet, hence the const_cast in a const method.
  MergedTableCellProperties merged(const_cast<TableStyle*>(this)->TableCellProperties());
  bool first = true;
  for (const TableStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    style->GetConditionalPropertiesSource(row_type, column_type, [&](TableConditionalStyle& s) {
      if (const qw::TableCellProperties* properties = s.FindTableCellProperties())
        merged.Merge(*properties);
      return false;
    });
    // This style's own values are in the result from the start, so `first` keeps the loop from
    // merging them again, while its regions are still visited above. From the parent on, regions
    // and own values are both taken.
    if (!first) merged.Merge(const_cast<TableStyle*>(style)->TableCellProperties());
    first = false;
  }
  return merged;
}

MergedTableRowProperties TableStyle::GetMergedTableRowProperties(
    ConditionalRowType row_type) const {
  CheckNotDeleted();
  // Built like the cell variant: own values first, then the visitor over the regions, with `first`
  // guarding against a second merge of the own values.
  MergedTableRowProperties merged(const_cast<TableStyle*>(this)->TableRowProperties());
  bool first = true;
  for (const TableStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    style->GetConditionalPropertiesSource(
        row_type, ConditionalColumnType::Normal, [&](TableConditionalStyle& s) {
          if (const qw::TableRowProperties* properties = s.FindTableRowProperties())
            merged.Merge(*properties);
          return false;
        });
    if (!first) merged.Merge(const_cast<TableStyle*>(style)->TableRowProperties());
    first = false;
  }
  return merged;
}

MergedTableProperties TableStyle::GetMergedTableProperties() const {
  CheckNotDeleted();
  MergedTableProperties merged(const_cast<TableStyle*>(this)->TableProperties());
  // Starts at the parent because the own values are in already; a style without parent gives an
  // empty chain. Regions take no part in this result.
  for (const TableStyle* style : Chain(Parent())) {
    style->CheckNotDeleted();
    merged.Merge(const_cast<TableStyle*>(style)->TableProperties());
  }
  return merged;
}

MergedTableProperties TableStyle::GetMergedWithDefaultTableProperties() const {
  MergedTableProperties merged = GetMergedTableProperties();
  // The document's defaults are the least specific level and therefore go in last, here and in the
  // two methods below.
  merged.Merge(DocumentModel()->TableDefaults().DefaultTableProperties());
  return merged;
}

MergedTableRowProperties TableStyle::GetMergedWithDefaultTableRowProperties() const {
  MergedTableRowProperties merged = GetMergedTableRowProperties(ConditionalRowType::Normal);
  merged.Merge(DocumentModel()->TableDefaults().DefaultTableRowProperties());
  return merged;
}

MergedTableCellProperties TableStyle::GetMergedWithDefaultTableCellProperties() const {
  MergedTableCellProperties merged =
      GetMergedTableCellProperties(ConditionalRowType::Normal, ConditionalColumnType::Normal);
  merged.Merge(DocumentModel()->TableDefaults().DefaultTableCellProperties());
  return merged;
}

// Per region: the nearest style up the chain whose own set holds the region; empty at the top.
MergedCharacterProperties TableStyle::GetMergedCharacterProperties(Type type) const {
  // Stops at the first holder on purpose: the region's own merging method goes on to the parents
  // from there, so going on here would merge the ancestors a second time.
  for (const TableStyle* style : Chain(this))
    if (style->conditional_style_properties_)
      if (TableConditionalStyle* found = style->conditional_style_properties_->GetItem(type))
        return found->GetMergedCharacterProperties();
  return MergedCharacterProperties();
}

MergedParagraphProperties TableStyle::GetMergedParagraphProperties(Type type) const {
  for (const TableStyle* style : Chain(this))
    if (style->conditional_style_properties_)
      if (TableConditionalStyle* found = style->conditional_style_properties_->GetItem(type))
        return found->GetMergedParagraphProperties();
  return MergedParagraphProperties();
}

MergedTableCellProperties TableStyle::GetMergedTableCellProperties(Type type) const {
  for (const TableStyle* style : Chain(this))
    if (style->conditional_style_properties_)
      if (TableConditionalStyle* found = style->conditional_style_properties_->GetItem(type))
        return found->GetMergedTableCellProperties();
  // Nothing set: an object with no option used.
  qw::TableCellProperties empty(PieceTable(), nullptr);
  return MergedTableCellProperties(empty);
}

MergedTableRowProperties TableStyle::GetMergedTableRowProperties(Type type) const {
  for (const TableStyle* style : Chain(this))
    if (style->conditional_style_properties_)
      if (TableConditionalStyle* found = style->conditional_style_properties_->GetItem(type))
        return found->GetMergedTableRowProperties();
  qw::TableRowProperties empty(PieceTable());
  return MergedTableRowProperties(empty);
}

// Folds the direct parent's own properties into this style. Regions of the parent are not touched
// here, and nothing happens beyond the base class's part when there is no parent.
void TableStyle::MergePropertiesWithParent() {
  ParagraphPropertiesBasedStyle::MergePropertiesWithParent();
  TableStyle* parent = Parent();
  if (!parent) return;
  // Table and row records take no merged values: one that sets nothing takes the parent's whole.
  if (TableProperties().UseValue() == 0) TableProperties().CopyFrom(parent->TableProperties());
  if (TableRowProperties().UseValue() == 0)
    TableRowProperties().CopyFrom(parent->TableRowProperties());
  // Character and cell properties are merged value by value, the style's own first and the
  // parent's behind them, and the result is written back as the style's own.
  MergedCharacterProperties character(*character_properties_);
  character.Merge(parent->CharacterProperties());
  character_properties_->CopyFrom(character);
  MergedTableCellProperties cell(TableCellProperties());
  cell.Merge(parent->TableCellProperties());
  TableCellProperties().CopyFrom(cell);
}

int32_t TableStyle::Copy(CustomDocumentModel& target) {
  auto& model = static_cast<qw::DocumentModel&>(target);
  TableStyleCollection& styles = TableStylesOf(model);
  // The name alone decides: a style of that name in the target is used as it stands, whatever its
  // formatting. Copying the same style twice thus gives the same index and adds nothing the second
  // time.
  const int32_t existing = styles.GetStyleIndexByName(StyleName());
  if (existing >= 0) return existing;
  return styles.AddNewStyle(CopyTo(model));
}

std::unique_ptr<TableStyle> TableStyle::CopyTo(qw::DocumentModel& target) {
  auto copy = std::make_unique<TableStyle>(&target, nullptr, u"");
  copy->SetStyleNameCore(StyleName());
  copy->CopyProperties(*this);
  // Tested first, since the accessor would give the copy an empty set, and the lookups treat that
  // differently from no set.
  if (HasConditionalStyleProperties())
    copy->ConditionalStyleProperties().CopyFrom(ConditionalStyleProperties());
  // Parents are found by name in the target; a chain that loops back stops where it closes.
  std::vector<TableStyle*> parents;
  // For a style whose parent is itself, the list is that style alone, and the test below leaves
  // the copy without a parent.
  for (const TableStyle* style : Chain(Parent())) parents.push_back(const_cast<TableStyle*>(style));
  if (!parents.empty() && parents.front() != this) {
    TableStyleCollection& styles = TableStylesOf(target);
    // The parent enters the target's collection, or is found there by name, before this copy is
    // added, as Copy adds the style only after CopyTo returns. Just the direct parent is needed
    // here: for a child of B with parent A, copying B copies A in the same way.
    copy->SetParentStyleCore(styles.GetItem(parents.front()->Copy(target)));
  }
  // Comes last because it compares the finished copy under the target's defaults with this style
  // under its own.
  ApplyPropertiesDiff(*copy);
  return copy;
}

// Copies the style's own properties but not its regions, which CopyTo handles separately. The
// source is made non-const because its accessors make the property objects when first asked.
void TableStyle::CopyProperties(const StyleBase& source) {
  ParagraphPropertiesBasedStyle::CopyProperties(source);
  auto& style = const_cast<TableStyle&>(static_cast<const TableStyle&>(source));
  // Goes to the document of the style being written, so with CopyTo that is the target and not the
  // source's document.
  DocumentModel()->TableDefaults().ResetAllTablesConditionalStyles();
  TableProperties().CopyFrom(style.TableProperties());
  TableRowProperties().CopyFrom(style.TableRowProperties());
  TableCellProperties().CopyFrom(style.TableCellProperties());
  character_properties_->CopyFrom(style.character_properties_->Info());
}

// `style` is the copy. The default formatting of the two documents can differ, so both styles are
// worked out over their own defaults and the copy's properties get the values needed to make up
// the difference. The Normal types are passed so that the comparison is made for an ordinary cell,
// not for one in the first or last row or column.
void TableStyle::ApplyPropertiesDiff(TableStyle& style) {
  qw::ParagraphProperties::ApplyPropertiesDiff(
      style.ParagraphProperties(), style.GetMergedWithDefaultParagraphProperties().Info(),
      GetMergedWithDefaultParagraphProperties().Info());
  qw::CharacterProperties::ApplyPropertiesDiff(
      style.CharacterProperties(),
      style
          .GetMergedWithDefaultCharacterProperties(ConditionalRowType::Normal,
                                                   ConditionalColumnType::Normal)
          .Info(),
      GetMergedWithDefaultCharacterProperties(ConditionalRowType::Normal,
                                              ConditionalColumnType::Normal)
          .Info());
}

// ---------------------------------------------------------------------------------------------
// Table cell styles

TableCellStyle::TableCellStyle(qw::DocumentModel* document_model, TableCellStyle* parent,
                               std::u16string style_name)
    : TableCellFormattingStyleBase(document_model, parent, std::move(style_name)) {}

TableCellStyle::~TableCellStyle() = default;

// The row and column types are unnamed because a cell style has no regions: the chain of own
// properties is the whole lookup.
const qw::CharacterProperties* TableCellStyle::GetCharacterProperties(
    UsedCharacterFormattingOption option, ConditionalRowType, ConditionalColumnType) const {
  for (const TableCellStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    if (style->character_properties_->GetUse(option)) return style->character_properties_.get();
  }
  return nullptr;
}

const qw::ParagraphProperties* TableCellStyle::GetParagraphProperties(
    UsedParagraphFormattingOption option, ConditionalRowType, ConditionalColumnType) const {
  for (const TableCellStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    if (style->ParagraphProperties().GetUse(option)) return &style->ParagraphProperties();
  }
  return nullptr;
}

const qw::TableCellProperties* TableCellStyle::GetTableCellProperties(int32_t mask) const {
  for (const TableCellStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    // Styles that have never been asked for cell properties have none, and the climb passes over
    // them without making any.
    if (style->table_cell_properties_ && style->table_cell_properties_->GetUse(mask))
      return style->table_cell_properties_.get();
  }
  return nullptr;
}

MergedCharacterProperties TableCellStyle::GetMergedCharacterProperties() const {
  MergedCharacterProperties merged;
  for (const TableCellStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    merged.Merge(*style->character_properties_);
  }
  return merged;
}

MergedParagraphProperties TableCellStyle::GetMergedParagraphProperties() const {
  MergedParagraphProperties merged;
  for (const TableCellStyle* style : Chain(this)) {
    style->CheckNotDeleted();
    merged.Merge(style->ParagraphProperties());
  }
  return merged;
}

MergedTableCellProperties TableCellStyle::GetMergedTableCellProperties() const {
  CheckNotDeleted();
  MergedTableCellProperties merged(const_cast<TableCellStyle*>(this)->TableCellProperties());
  // Begins at the parent, as the merged object was built from this style's own values.
  for (const TableCellStyle* style : Chain(Parent())) {
    style->CheckNotDeleted();
    merged.Merge(const_cast<TableCellStyle*>(style)->TableCellProperties());
  }
  return merged;
}

// Parents are left out, as in the table style's method of this name, which is what
// ApplyPropertiesDiff compares.
MergedCharacterProperties TableCellStyle::GetMergedWithDefaultCharacterProperties() const {
  CheckNotDeleted();
  MergedCharacterProperties merged(*character_properties_);
  merged.Merge(DocumentModel()->DefaultCharacterProperties());
  return merged;
}

// Includes the parents, unlike the character variant above, because it builds on
// GetMergedTableCellProperties.
MergedTableCellProperties TableCellStyle::GetMergedWithDefaultTableCellProperties() const {
  MergedTableCellProperties merged = GetMergedTableCellProperties();
  merged.Merge(DocumentModel()->TableDefaults().DefaultTableCellProperties());
  return merged;
}

void TableCellStyle::MergePropertiesWithParent() {
  ParagraphPropertiesBasedStyle::MergePropertiesWithParent();
  TableCellStyle* parent = Parent();
  if (!parent) return;
  // Value by value, own values before the parent's; only the direct parent is read, not its
  // ancestors.
  MergedTableCellProperties cell(TableCellProperties());
  cell.Merge(parent->TableCellProperties());
  TableCellProperties().CopyFrom(cell);
  MergedCharacterProperties character(*character_properties_);
  character.Merge(parent->CharacterProperties());
  character_properties_->CopyFrom(character);
}

int32_t TableCellStyle::Copy(CustomDocumentModel& target) {
  auto& model = static_cast<qw::DocumentModel&>(target);
  TableCellStyleCollection& styles = TableCellStylesOf(model);
  // As for table styles, a style of the same name in the target wins and its index is returned
  // without copying anything.
  const int32_t existing = styles.GetStyleIndexByName(StyleName());
  if (existing >= 0) return existing;
  return styles.AddNewStyle(CopyTo(model));
}

std::unique_ptr<TableCellStyle> TableCellStyle::CopyTo(qw::DocumentModel& target) {
  auto copy = std::make_unique<TableCellStyle>(&target, nullptr, u"");
  copy->CopyProperties(*this);
  copy->SetStyleNameCore(StyleName());
  // A style that is its own parent is copied without one, which also keeps Copy from calling
  // itself for the same style again and again. Otherwise the parent is found in or added to the
  // target before this copy is.
  if (TableCellStyle* parent = Parent(); parent && parent != this)
    copy->SetParentStyleCore(TableCellStylesOf(target).GetItem(parent->Copy(target)));
  ApplyPropertiesDiff(*copy);
  return copy;
}

void TableCellStyle::CopyProperties(const StyleBase& source) {
  ParagraphPropertiesBasedStyle::CopyProperties(source);
  auto& style = const_cast<TableCellStyle&>(static_cast<const TableCellStyle&>(source));
  // Tested because the source's accessor would make an empty object there; a source without cell
  // properties leaves this style's as they are.
  if (style.HasTableCellProperties()) TableCellProperties().CopyFrom(style.TableCellProperties());
  character_properties_->CopyFrom(style.character_properties_->Info());
}

void TableCellStyle::ApplyPropertiesDiff(TableCellStyle& style) {
  qw::ParagraphProperties::ApplyPropertiesDiff(
      style.ParagraphProperties(), style.GetMergedWithDefaultParagraphProperties().Info(),
      GetMergedWithDefaultParagraphProperties().Info());
  qw::CharacterProperties::ApplyPropertiesDiff(
      style.CharacterProperties(), style.GetMergedWithDefaultCharacterProperties().Info(),
      GetMergedWithDefaultCharacterProperties().Info());
}

// ---------------------------------------------------------------------------------------------
// Collections

TableStyleCollection::TableStyleCollection(qw::DocumentModel* document_model,
                                           bool change_default_table_style)
    : StyleCollectionBase(document_model) {
  // The order is needed: the normal style must stand at index 0 before the simple style is made,
  // because that one takes GetItem(0) as its parent.
  AppendStyle(CreateNormalTableStyle(change_default_table_style));
  AppendStyle(CreateTableSimpleStyle());
}

const ITableStyle* TableStyleCollection::GetTableStyle(int32_t index) const {
  // An index outside the collection gives null instead of an error, so a caller can pass a stored
  // index unchecked.
  return index >= 0 && index < Count() ? GetItem(index) : nullptr;
}

ITableCellStyle* TableStyleCollection::GetTableCellStyle(int32_t index) const {
  return TableCellStylesOf(*static_cast<qw::DocumentModel*>(DocumentModel()))
      .GetTableCellStyle(index);
}

std::unique_ptr<TableStyle> TableStyleCollection::CreateNormalTableStyle(
    bool change_default_table_style) {
  auto* model = static_cast<qw::DocumentModel*>(DocumentModel());
  auto style = std::make_unique<TableStyle>(model, nullptr, kDefaultTableStyleName);
  // Without the flag the style exists but sets nothing, and tables that use it get the document's
  // default table properties for each option.
  if (!change_default_table_style) return style;
  qw::TableProperties& properties = style->TableProperties();
  // 108 twips, 5.4 points, as in the simple style.
  const int32_t side = model->UnitConverter().TwipsToModelUnits(108);
  properties.BeginInit();
  properties.CellMargins().Left().SetType(WidthUnitType::ModelUnits);
  properties.CellMargins().Left().SetValue(side);
  properties.CellMargins().Right().SetType(WidthUnitType::ModelUnits);
  properties.CellMargins().Right().SetValue(side);
  // Zero is written out so that the style itself answers for the top and bottom margins; left
  // unset, the question would go on to the document's defaults.
  properties.CellMargins().Top().SetType(WidthUnitType::ModelUnits);
  properties.CellMargins().Top().SetValue(0);
  properties.CellMargins().Bottom().SetType(WidthUnitType::ModelUnits);
  properties.CellMargins().Bottom().SetValue(0);
  properties.EndInit();
  return style;
}

std::unique_ptr<TableStyle> TableStyleCollection::CreateTableSimpleStyle() {
  auto* model = static_cast<qw::DocumentModel*>(DocumentModel());
  // Takes the normal style as parent, so this must run after that style has been appended.
  auto style = std::make_unique<TableStyle>(model, GetItem(0), kTableSimpleStyleName);
  qw::TableProperties& properties = style->TableProperties();
  properties.BeginInit();
  SetSimpleStyleMarginsAndBorders(properties.CellMargins(), properties.Borders(),
                                  model->UnitConverter());
  properties.EndInit();
  return style;
}

int32_t TableStyleCollection::GetTableSimpleStyle() const {
  const int32_t index = GetStyleIndexByName(kTableSimpleStyleName);
  // A deleted style can still be found by its name, so both cases, not there and deleted, give -1.
  return index >= 0 && !GetItem(index)->Deleted() ? index : -1;
}

void TableStyleCollection::NotifyPieceTableStyleDeleting(PieceTable& piece_table,
                                                         const TableStyle& style) {
  StoryTables* tables = FindStoryTables(piece_table);
  if (!tables) return;
  tables->Tables().ForEach([&](Table& table) {
    // Tables that use the style go back to the default one before it is gone. A table left on it
    // would run into the internal error in CheckNotDeleted at its next formatting lookup.
    if (table.TableStyle() == &style) table.SetStyleIndex(kDefaultItemIndex);
  });
}

void TableStyleCollection::RemoveStyleReferencesInPieceTable(CustomPieceTable& piece_table,
                                                             StyleBase* deleted) {
  NotifyPieceTableStyleDeleting(AsPieceTable(piece_table), *static_cast<TableStyle*>(deleted));
}

TableCellStyleCollection::TableCellStyleCollection(qw::DocumentModel* document_model,
                                                   bool change_default_table_cell_style)
    : StyleCollectionBase(document_model) {
  // Same order and same reason as in the table style collection: the simple style takes the item
  // at index 0 as its parent.
  AppendStyle(CreateNormalTableCellStyle(change_default_table_cell_style));
  AppendStyle(CreateTableCellSimpleStyle());
}

TableCellStyle* TableCellStyleCollection::GetTableCellStyle(int32_t index) const {
  return index >= 0 && index < Count() ? GetItem(index) : nullptr;
}

std::unique_ptr<TableCellStyle> TableCellStyleCollection::CreateNormalTableCellStyle(
    bool change_default_table_cell_style) {
  auto* model = static_cast<qw::DocumentModel*>(DocumentModel());
  auto style = std::make_unique<TableCellStyle>(model, nullptr, kDefaultTableCellStyleName);
  if (change_default_table_cell_style) {
    style->TableCellProperties().BeginInit();
    style->TableCellProperties().EndInit();
  }
  return style;
}

std::unique_ptr<TableCellStyle> TableCellStyleCollection::CreateTableCellSimpleStyle() {
  auto* model = static_cast<qw::DocumentModel*>(DocumentModel());
  auto style = std::make_unique<TableCellStyle>(model, GetItem(0), kTableCellSimpleStyleName);
  qw::TableCellProperties& properties = style->TableCellProperties();
  properties.BeginInit();
  SetSimpleStyleMarginsAndBorders(properties.CellMargins(), properties.Borders(),
                                  model->UnitConverter());
  properties.EndInit();
  return style;
}

void TableCellStyleCollection::NotifyPieceTableStyleDeleting(PieceTable& piece_table,
                                                             const TableCellStyle& style) {
  StoryTables* tables = FindStoryTables(piece_table);
  if (!tables) return;
  tables->Tables().ForEach([&](Table& table) {
    table.ForEachCell([&](TableCell& cell) {
      // Cells hold an index, so it is turned into a style before the comparison. An index outside
      // the collection gives null, never equals the style, and the cell is left as it is.
      if (GetTableCellStyle(cell.StyleIndex()) == &style) cell.SetStyleIndex(kDefaultItemIndex);
    });
  });
}

void TableCellStyleCollection::RemoveStyleReferencesInPieceTable(CustomPieceTable& piece_table,
                                                                 StyleBase* deleted) {
  NotifyPieceTableStyleDeleting(AsPieceTable(piece_table), *static_cast<TableCellStyle*>(deleted));
}

DocumentTableStyles::DocumentTableStyles(qw::DocumentModel& document_model)
    : document_model_(&document_model),
      table_styles_(&document_model, true),
      table_cell_styles_(&document_model, true) {}

void DocumentTableStyles::ResetAllTablesConditionalStyles() {
  // Stories that have no table store are skipped; in the others each table is reset from row 0,
  // which means the whole table.
  for (CustomPieceTable* story : document_model_->GetPieceTables(true)) {
    StoryTables* tables = FindStoryTables(*AsPieceTable(story));
    if (!tables) continue;
    tables->Tables().ForEach(
        [](Table& table) { TableConditionalStyleResetter(table).ResetFromRow(0); });
  }
}

DocumentTableStyles& GetTableStylesContainer(DocumentModel& document_model) {
  if (!document_model.TableDefaults().InstalledTableStyles()) {
    // The built-in styles are made on the first look at them, which may be a mere read (a copy,
    // a text query): they belong to the document from the start, so making them is no edit to undo.
    DocumentHistory& history = document_model.History();
    // Set off before the styles are constructed, since making them writes margins and borders that
    // would otherwise be recorded as edits.
    history.DisableHistory();
    // Turns the history on again on every way out of the block, also when making the styles
    // throws.
    const Finally enable([&history] { history.EnableHistory(); });
    document_model.TableDefaults().InstallTableStyles(
        std::make_unique<DocumentTableStyles>(document_model));
  }
  // Only this function installs the model's table styles.
  return static_cast<DocumentTableStyles&>(*document_model.TableDefaults().InstalledTableStyles());
}

IDefaultTablePropertiesContainer& TableDefaultsOf(const PieceTable& piece_table) {
  return piece_table.DocumentModel()->TableDefaults();
}

void ResetTableAllUse(PieceTable& piece_table, Table& table) {
  // Clears the use of every option except the table look and the preferred width. What was set
  // directly on the table would otherwise keep hiding the values of the style about to be applied.
  table.TableProperties().ResetUse(TableMasks::kAllFlags & ~(TableMasks::kMaskUseTableLook |
                                                             TableMasks::kMaskUsePreferredWidth));
  // Cells lose their direct formatting for the same reason and keep just their preferred width, so
  // the columns hold their layout.
  table.ForEachCell([](TableCell& cell) {
    cell.Properties().ResetUse(TableCellPropertiesOptions::kAllFlags &
                               ~TableCellPropertiesOptions::kMaskUsePreferredWidth);
  });
  TableConditionalStyleResetter(table).ResetFromRow(0);
  // Null for a table without rows or a row without cells; such a table is reset but reports no
  // change.
  const TableCell* first = table.FirstRow() ? table.FirstRow()->FirstCell() : nullptr;
  const TableCell* last = table.LastRow() ? table.LastRow()->LastCell() : nullptr;
  const int32_t paragraphs = piece_table.Paragraphs().Count();
  // Both ends must be paragraphs of this story: with 5 paragraphs, indexes 0 to 4 pass. Otherwise
  // there are no runs to report, and the method ends with the reset already done.
  if (!first || !last || first->StartParagraphIndex() < 0 ||
      first->StartParagraphIndex() >= paragraphs || last->EndParagraphIndex() < 0 ||
      last->EndParagraphIndex() >= paragraphs)
    return;
  // Reports the table's full extent, from the first run of its first paragraph to the last run of
  // its last one.
  piece_table.ApplyChangesCore(
      GetTableChangeActions(TableChangeType::TableStyle),
      piece_table.Paragraphs().GetItem(first->StartParagraphIndex())->FirstRunIndex(),
      piece_table.Paragraphs().GetItem(last->EndParagraphIndex())->LastRunIndex());
}

void ApplyTableStyleCore(PieceTable& piece_table, const std::vector<Table*>& tables,
                         int32_t style_index) {
  qw::DocumentModel& model = *piece_table.DocumentModel();
  DocumentModelUpdateScope update(model);
  // Groups the changes of all tables into one step for undo. Being declared after the update
  // scope, the transaction is closed first, while the update is still open.
  HistoryTransaction transaction(&model.History());
  for (Table* table : tables) {
    // The direct formatting goes before the new style comes, as a table's own values are merged
    // ahead of its style's.
    ResetTableAllUse(piece_table, *table);
    table->SetStyleIndex(style_index);
  }
}

void BreakParentCycles(StyleCollectionBase& styles) {
  // Each style is taken as a starting point, because a loop need not be reachable from the first
  // one.
  for (int32_t i = 0; i < styles.Count(); ++i) {
    StyleBase* style = styles.GetItemBase(i);
    std::unordered_set<const StyleBase*> seen{style};
    for (StyleBase* current = style; current->Parent(); current = current->Parent()) {
      // Cuts the link that leads back to a style already seen on this walk. With A to B, B to C
      // and C back to B, the walk from A sees A, B and C; C's parent is already in the set, so C
      // loses its parent and the chain A, B, C remains. A style that is its own parent is cut at
      // the first step.
      if (!seen.insert(current->Parent()).second) {
        current->SetParentStyleCore(nullptr);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Merged formatting of tables, rows and cells through the document's styles

TableStyle* DocumentTableStyle(const Table& table) {
  const TableStyleCollection& styles = TableStylesOf(*table.DocumentModel());
  const int32_t index = table.StyleIndex();
  // Null when the table's index lies outside the collection; callers then work without a style, on
  // the defaults.
  return index >= 0 && index < styles.Count() ? styles.GetItem(index) : nullptr;
}

MergedTableProperties Table::GetMergedWithStyleTableProperties() const {
  // The table's own values go in first, then the style's. The document's defaults are not part of
  // this result.
  MergedTableProperties merged(TableProperties());
  if (const qw::TableStyle* style = DocumentTableStyle(*this))
    merged.Merge(style->GetMergedTableProperties());
  return merged;
}

ParentFormattingKey Table::GetParentFormattingKey() const {
  return {.table_style = DocumentTableStyle(*this)};
}

MergedTableProperties Table::GetParentMergedTableProperties() const {
  return GetParentMergedTableProperties(GetParentFormattingKey(), *DocumentModel());
}

// Works from the key and the document's current styles and defaults, without a table, so equal
// keys give equal results in one document.
MergedTableProperties Table::GetParentMergedTableProperties(const ParentFormattingKey& key,
                                                            qw::DocumentModel& model) {
  if (key.table_style) return key.table_style->GetMergedWithDefaultTableProperties();
  return MergedTableProperties(model.TableDefaults().DefaultTableProperties());
}

ParentFormattingKey TableRow::GetParentFormattingKey() const {
  ParentFormattingKey key{.table_style = DocumentTableStyle(*Table())};
  // Without a table style no region can apply, so the row type is not worked out and keeps the
  // key's initial value.
  if (!key.table_style) return key;
  const int32_t index = IndexInTable();
  // Asked only for a row that is found among the table's rows; a negative index leaves the initial
  // type.
  if (index >= 0) key.row_type = Table()->GetRowTypeByIndex(index);
  return key;
}

MergedTableRowProperties TableRow::GetParentMergedTableRowProperties() const {
  return GetParentMergedTableRowProperties(GetParentFormattingKey(), *Table()->DocumentModel());
}

MergedTableRowProperties TableRow::GetParentMergedTableRowProperties(const ParentFormattingKey& key,
                                                                     qw::DocumentModel& model) {
  if (!key.table_style)
    return MergedTableRowProperties(model.TableDefaults().DefaultTableRowProperties());
  // The row type in the key picks the regions that take part; the document's defaults follow
  // behind the style.
  MergedTableRowProperties merged = key.table_style->GetMergedTableRowProperties(key.row_type);
  merged.Merge(model.TableDefaults().DefaultTableRowProperties());
  return merged;
}

ParentFormattingKey TableCell::GetParentFormattingKey() const {
  ParentFormattingKey key{.cell_style = TableCellStyle(),
                          .table_style = DocumentTableStyle(*Table())};
  // Column and row types serve the table style's regions alone, so a cell with just a cell style
  // is done here.
  if (!key.table_style) return key;
  const int32_t row = RowIndex();
  const int32_t column = IndexInRow();
  // Both indexes must be valid, as the column type is asked for the pair; a cell that is not found
  // keeps both initial types.
  if (row >= 0 && column >= 0) {
    key.row_type = Table()->GetRowTypeByIndex(row);
    key.column_type = Table()->GetColumnTypeByIndex(row, column);
  }
  return key;
}

MergedTableCellProperties TableCell::GetParentMergedTableCellProperties() const {
  return GetParentMergedTableCellProperties(GetParentFormattingKey(), *Table()->DocumentModel());
}

MergedTableCellProperties TableCell::GetParentMergedTableCellProperties(
    const ParentFormattingKey& key, qw::DocumentModel& model) {
  // Stays empty until a level is there to start from. With a table style and no cell style, the
  // first call of `add` takes the table style's values as they are, and only the defaults are
  // merged after that.
  std::optional<MergedTableCellProperties> merged;
  const auto add = [&](const MergedTableCellProperties& level) {
    if (merged)
      merged->Merge(level);
    else
      merged = level;
  };
  // The cell's style comes before the table's because it is the more specific one.
  if (key.cell_style) add(key.cell_style->GetMergedTableCellProperties());
  if (key.table_style)
    add(key.table_style->GetMergedTableCellProperties(key.row_type, key.column_type));
  // With neither style the defaults are the whole answer; otherwise they are merged in last,
  // below.
  if (!merged) return MergedTableCellProperties(model.TableDefaults().DefaultTableCellProperties());
  merged->Merge(model.TableDefaults().DefaultTableCellProperties());
  return *merged;
}

}  // namespace qw
