/*
 * Builds the table dialogs and registers them with the request types they serve. Constructors fill
 * the widgets from the request or the table, and Apply carries the answers back. The insert, split
 * and cell-shift forms write just to the request. The properties and options forms edit the table
 * model directly inside AsOneStep; they remember what the widgets showed at the start and write
 * the differences, so values inherited from a style or the defaults stay inherited when the user
 * leaves them alone.
 */
#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "commands/formatting/numbering_list_commands.h"
#include "commands/search/find_replace_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/toc_field.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_merged_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/qt/window_focus.h"

namespace qw {
namespace {

using namespace form_widgets;

// ---- Tables

class RichEditInsertTableForm final : public FormDialog {
 public:
  RichEditInsertTableForm(QWidget* parent, InsertTableFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogInsertTableCaption)), p_(p) {
    // A stored count below 1 opens as 1, the smallest the field accepts: 0 columns in the request
    // shows 1.
    columns_ = AddSpin(Rows(), "columnCount", Str(DialogStringId::DialogNumberOfColumns), 1,
                       kMaxTableColumns, std::max(1, p.Parameters().column_count));
    rows_ = AddSpin(Rows(), "rowCount", Str(DialogStringId::DialogNumberOfRows), 1, kMaxTableRows,
                    std::max(1, p.Parameters().row_count));
  }

 private:
  bool Apply() override {
    p_.Parameters().column_count = columns_->value();
    p_.Parameters().row_count = rows_->value();
    return true;
  }

  InsertTableFormControllerParameters& p_;
  QSpinBox* columns_;
  QSpinBox* rows_;
};

// The order of the choices follows TableCellOperation.
class TableCellsDialog : public FormDialog {
 public:
  // The insert flag picks the caption and the first two labels; the positions mean the same to
  // Apply in both cases. Index 0 is a sideways shift, 1 a vertical shift, 2 the entire row and 3
  // the entire column. Apply casts the index straight to the enum, so reordering the labels would
  // store a different operation.
  TableCellsDialog(QWidget* parent, TableCellsFormControllerParameters& p, bool insert)
      : FormDialog(parent, Str(insert ? DialogStringId::DialogInsertCellsCaption
                                      : DialogStringId::DialogDeleteCellsCaption)),
        p_(p),
        choices_(Rows(), "operation",
                 {Str(insert ? DialogStringId::DialogShiftCellsRight
                             : DialogStringId::DialogShiftCellsLeft),
                  Str(insert ? DialogStringId::DialogShiftCellsDown
                             : DialogStringId::DialogShiftCellsUp),
                  Str(DialogStringId::DialogEntireRow), Str(DialogStringId::DialogEntireColumn)},
                 static_cast<int>(p.CellsParameters().cell_operation)) {}

 private:
  bool Apply() override {
    p_.CellsParameters().cell_operation = static_cast<TableCellOperation>(choices_.Index());
    return true;
  }

  TableCellsFormControllerParameters& p_;
  ChoiceGroup choices_;
};

// Edits the request's split settings in place: the constructor reads them and Apply stores them
// back, without touching the cells.
class RichEditSplitTableCellsDialogForm final : public FormDialog {
 public:
  RichEditSplitTableCellsDialogForm(QWidget* parent, SplitTableCellsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogSplitCellsCaption)), p_(p) {
    const SplitTableCellsParameters& s = p.Parameters();
    columns_ = AddSpin(Rows(), "columnCount", Str(DialogStringId::DialogNumberOfColumns), 1,
                       kMaxTableColumns, std::max(1, s.columns_count));
    rows_ = AddSpin(Rows(), "rowCount", Str(DialogStringId::DialogNumberOfRows), 1, kMaxTableRows,
                    std::max(1, s.rows_count));
    merge_ = AddCheck(Rows(), "mergeBeforeSplit", Str(DialogStringId::DialogMergeCellsBeforeSplit),
                      s.merge_cells_before_split);
    // With a square selection the box is greyed but keeps its tick, and Apply still reads it, so
    // the flag goes back as it came.
    merge_->setEnabled(!s.is_selected_cells_square);
  }

 private:
  bool Apply() override {
    SplitTableCellsParameters& s = p_.Parameters();
    s.columns_count = columns_->value();
    s.rows_count = rows_->value();
    s.merge_cells_before_split = merge_->isChecked();
    return true;
  }

  SplitTableCellsFormControllerParameters& p_;
  QSpinBox* columns_;
  QSpinBox* rows_;
  QCheckBox* merge_;
};

// Fixes the insert flag so that the form can be built from a parent and a request alone, the shape
// of constructor the registered forms share.
class RichEditInsertTableCellsDialogForm final : public TableCellsDialog {
 public:
  RichEditInsertTableCellsDialogForm(QWidget* parent, TableCellsFormControllerParameters& p)
      : TableCellsDialog(parent, p, true) {}
};

class RichEditDeleteTableCellsDialogForm final : public TableCellsDialog {
 public:
  RichEditDeleteTableCellsDialogForm(QWidget* parent, TableCellsFormControllerParameters& p)
      : TableCellsDialog(parent, p, false) {}
};

// ---- Table properties over the selected cells, on three pages: the table's preferred width,
// alignment and indent; the selected rows' height, breaking and header flag; the selected cells'
// preferred width and vertical alignment. Only what the user changed is written, to every
// selected row or cell, as one undo step. The rows and cells show the first selected one.

class RichEditTablePropertiesDialogForm final : public FormDialog {
 public:
  // The order matters: cells_ is filled in the initializer list, rows_ is derived from it, then
  // the pages are built, and the snapshot comes last.
  RichEditTablePropertiesDialogForm(QWidget* parent, TablePropertiesFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogTablePropertiesCaption)),
        cells_(SelectedCells(p.SelectedCells())) {
    pages_ = new QTabWidget;
    pages_->setObjectName("pages");
    Rows().addRow(pages_);
    TableCell* first = p.SelectedCells().FirstSelectedCell();
    table_ = first != nullptr ? first->Table() : nullptr;
    // Several selected cells can share a row. The search keeps one entry per row in order of first
    // appearance, so cells in rows A, A, B give A, B, and rows_.front() is the row of
    // cells_.front().
    for (TableCell* cell : cells_)
      if (std::find(rows_.begin(), rows_.end(), cell->Row()) == rows_.end())
        rows_.push_back(cell->Row());
    // Leaves the widget pointers null and the tab control empty. Apply tests the same condition
    // before it reads a widget, so the two tests must stay alike.
    if (table_ == nullptr || cells_.empty()) return;
    const CombinedTablePropertiesInfo table = Effective(*table_);
    QFormLayout& table_page = Page(DialogStringId::DialogTablePage);
    // A width held in another unit type opens as a cleared box and a length of 0. That is display
    // only: ApplyTable leaves the stored width as it is unless one of the two widgets changes.
    const bool table_width = table.preferred_width.type == WidthUnitType::ModelUnits;
    table_width_used_ = AddCheck(table_page, "preferredTableWidthUsed",
                                 Str(DialogStringId::DialogPreferredWidth), table_width);
    table_width_ = AddLength(table_page, "preferredTableWidth", Str(DialogStringId::DialogWidth), 0,
                             kMaxLengthTwips, table_width ? table.preferred_width.value : 0);
    alignment_ =
        AddCombo(table_page, "tableAlignment", Str(DialogStringId::DialogAlignment),
                 {Str(DialogStringId::DialogAlignLeft), Str(DialogStringId::DialogAlignCenter),
                  Str(DialogStringId::DialogAlignRight)},
                 AlignmentIndex(table.general_settings.table_alignment));
    indent_ = AddLength(table_page, "tableIndent", Str(DialogStringId::DialogIndentFromLeft),
                        -kMaxLengthTwips, kMaxLengthTwips, table.table_indent.value);
    // Past the early return cells_ is not empty, and its cells have put their rows into rows_, so
    // front() is valid on both vectors.
    const TableRowProperties& row = rows_.front()->Properties();
    QFormLayout& row_page = Page(DialogStringId::DialogRowPage);
    const bool height = row.UseHeight() && row.Height().Type() != HeightUnitType::Auto;
    height_used_ =
        AddCheck(row_page, "rowHeightUsed", Str(DialogStringId::DialogSetRowHeight), height);
    height_ = AddLength(row_page, "rowHeight", Str(DialogStringId::DialogHeight), 0,
                        kMaxLengthTwips, height ? row.Height().Value() : 0);
    height_type_ =
        AddCombo(row_page, "rowHeightType", Str(DialogStringId::DialogRowHeightIs),
                 {Str(DialogStringId::DialogAtLeast), Str(DialogStringId::DialogExactly)},
                 row.Height().Type() == HeightUnitType::Exact ? 1 : 0);
    // The label is the reverse of the model's flag: a row with CantSplit set opens with this box
    // cleared, and ApplyRows negates it again.
    can_break_ = AddCheck(row_page, "rowCanBreak", Str(DialogStringId::DialogAllowRowToBreak),
                          !row.CantSplit());
    header_ = AddCheck(row_page, "repeatHeader", Str(DialogStringId::DialogRepeatAsHeaderRow),
                       row.Header());
    const TableCellProperties& cell = cells_.front()->Properties();
    QFormLayout& cell_page = Page(DialogStringId::DialogCellPage);
    const bool cell_width =
        cell.UsePreferredWidth() && cell.PreferredWidth().Type() == WidthUnitType::ModelUnits;
    cell_width_used_ = AddCheck(cell_page, "preferredCellWidthUsed",
                                Str(DialogStringId::DialogPreferredWidth), cell_width);
    cell_width_ = AddLength(cell_page, "preferredCellWidth", Str(DialogStringId::DialogWidth), 0,
                            kMaxLengthTwips, cell_width ? cell.PreferredWidth().Value() : 0);
    vertical_ =
        AddCombo(cell_page, "cellVerticalAlignment", Str(DialogStringId::DialogVerticalAlignment),
                 {Str(DialogStringId::DialogAlignTop), Str(DialogStringId::DialogAlignCenter),
                  Str(DialogStringId::DialogAlignBottom)},
                 VerticalIndex(cell.VerticalAlignment()));
    AddBordersPage(*cells_.front());
    // Must follow the last page: the search goes through nested children, and a widget missing
    // from the snapshot would be reported as unchanged by Changed, so its edits would be dropped.
    for (QWidget* widget : findChildren<QWidget*>()) SnapShot(widget);
  }

 private:
  // The table's own six borders as they take effect (its own, else its style's, else the
  // document's defaults), then the four sides of the cells and their shading, shown as they take
  // effect in the first one.
  void AddBordersPage(const TableCell& first) {
    QFormLayout& page = Page(DialogStringId::DialogBordersAndShadingPage);
    page.addRow(new QLabel(Q(DialogStringId::DialogTableBordersGroup)));
    QGridLayout* table_grid = BorderFields::Grid(page);
    // These names, the labels and table_sides are parallel arrays indexed like
    // TableStyleBorderSide; a new side needs an entry at the same position in all three.
    constexpr const char* kTableNames[] = {
        "tableTopBorder",   "tableBottomBorder",           "tableLeftBorder",
        "tableRightBorder", "tableInsideHorizontalBorder", "tableInsideVerticalBorder"};
    constexpr DialogStringId kTableLabels[] = {DialogStringId::DialogBorderTop,
                                               DialogStringId::DialogBorderBottom,
                                               DialogStringId::DialogBorderLeft,
                                               DialogStringId::DialogBorderRight,
                                               DialogStringId::DialogBorderInsideHorizontal,
                                               DialogStringId::DialogBorderInsideVertical};
    // A named copy, since table_sides below holds pointers into it; pointing into a temporary
    // result would leave them dangling.
    const CombinedTableBordersInfo table = Effective(*table_).borders;
    const BorderInfo* table_sides[] = {&table.top_border,
                                       &table.bottom_border,
                                       &table.left_border,
                                       &table.right_border,
                                       &table.inside_horizontal_border,
                                       &table.inside_vertical_border};
    for (size_t i = 0; i < table_borders_.size(); ++i) {
      table_borders_[i] =
          std::make_unique<BorderFields>(*table_grid, kTableNames[i], kTableLabels[i]);
      table_borders_[i]->Show(*table_sides[i]);
      // The baseline is read back from the fields rather than taken from the model, so a detail
      // the fields cannot show does not look like an edit when ApplyBorders compares.
      shown_table_borders_[i] = table_borders_[i]->Value();
    }
    page.addRow(new QLabel(Q(DialogStringId::DialogCellBordersGroup)));
    QGridLayout* grid = BorderFields::Grid(page);
    constexpr const char* kNames[] = {"cellTopBorder", "cellBottomBorder", "cellLeftBorder",
                                      "cellRightBorder"};
    constexpr DialogStringId kLabels[] = {
        DialogStringId::DialogBorderTop, DialogStringId::DialogBorderBottom,
        DialogStringId::DialogBorderLeft, DialogStringId::DialogBorderRight};
    // The order is that of the first four table sides, because ApplyBorders casts this index to
    // TableStyleBorderSide as well.
    const BorderBase* actual[] = {
        &first.GetActualTopCellBorder(), &first.GetActualBottomCellBorder(),
        &first.GetActualLeftCellBorder(), &first.GetActualRightCellBorder()};
    for (size_t i = 0; i < borders_.size(); ++i) {
      borders_[i] = std::make_unique<BorderFields>(*grid, kNames[i], kLabels[i]);
      borders_[i]->Show(actual[i]->Info());
      shown_borders_[i] = borders_[i]->Value();
    }
    shown_shading_ = first.GetActualBackgroundColor();
    shading_ = AddColor(page, "cellShading", Str(DialogStringId::DialogShading), shown_shading_);
  }
  // Flattens the selection into cells. Intervals include both ends and are cut to the cells the
  // row has: 1 to 3 in a row of 3 cells yields cells 1 and 2. Static, because it runs in the
  // initializer list before the later members are set up.
  static std::vector<TableCell*> SelectedCells(const SelectedCellsCollection& cells) {
    std::vector<TableCell*> result;
    for (int32_t i = 0; i < cells.RowsCount(); ++i) {
      const SelectedCellsIntervalInRow& interval = cells.GetItem(i);
      TableRow* row = interval.Row();
      if (row == nullptr) continue;
      for (int32_t c = interval.NormalizedStartCellIndex();
           c <= interval.NormalizedEndCellIndex() && c < row->Cells().Count(); ++c)
        if (c >= 0) result.push_back(row->Cells().GetItem(c));
    }
    return result;
  }
  // Gives the combo position for an alignment: left 0, center 1, right 2. A value the combo does
  // not offer shows as left, and the model keeps it as long as the user leaves the combo alone.
  static int AlignmentIndex(RichEditTableRowAlignment alignment) {
    if (alignment == RichEditTableRowAlignment::Center) return 1;
    return alignment == RichEditTableRowAlignment::Right ? 2 : 0;
  }
  // Same scheme for top, center and bottom, with top as the fallback; the positions must match
  // kVertical in ApplyCells.
  static int VerticalIndex(VerticalAlignment alignment) {
    if (alignment == VerticalAlignment::Center) return 1;
    return alignment == VerticalAlignment::Bottom ? 2 : 0;
  }
  // Adds a tab and returns the layout to fill it with; tabs appear in the order of the calls. The
  // tab control owns the widget and the widget owns its layout, so nothing is deleted here.
  QFormLayout& Page(DialogStringId title) {
    auto* widget = new QWidget;
    auto* rows = new QFormLayout(widget);
    pages_->addTab(widget, Q(title));
    return *rows;
  }
  // What a widget showed when the dialog opened, to tell the user's changes from the rest.
  static QString State(const QWidget* widget) {
    if (const auto* box = qobject_cast<const QAbstractButton*>(widget))
      return box->isChecked() ? "1" : "0";
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
      return QString::number(box->currentIndex());
    // Compared in twips, the unit that is written, so a difference too small to alter the stored
    // number is no change.
    if (const auto* box = qobject_cast<const QDoubleSpinBox*>(widget))
      return QString::number(Twips(*box));
    // Line edits and labels end here with an empty state, so Changed is false for them whatever is
    // typed. The shading text is therefore compared by colour in ApplyBorders instead.
    return {};
  }
  void SnapShot(const QWidget* widget) { initial_[widget] = State(widget); }
  // Compares with the opening state, not with a record of edits: a combo moved from 0 to 2 and
  // back to 0 is unchanged. A widget without a snapshot counts as unchanged too.
  bool Changed(const QWidget* widget) const {
    const auto it = initial_.find(widget);
    return it != initial_.end() && it->second != State(widget);
  }
  // Checks first and writes afterwards, so a colour that does not parse shows an error and returns
  // false with the document untouched. With nothing selected it reports success.
  bool Apply() override {
    if (table_ == nullptr || cells_.empty()) return true;
    const auto valid = [](const auto& border) { return border->Valid(); };
    const bool colors_valid = ParseColor(shading_->text()).has_value() &&
                              std::all_of(borders_.begin(), borders_.end(), valid) &&
                              std::all_of(table_borders_.begin(), table_borders_.end(), valid);
    if (!colors_valid) {
      ShowError(Str(DialogStringId::DialogColorInvalid));
      return false;
    }
    AsOneStep(*table_->DocumentModel(), [this] {
      ApplyTable();
      ApplyRows();
      ApplyCells();
      ApplyBorders();
    });
    return true;
  }
  // The table's sides go into the table's own properties, the cells' into every selected cell.
  void ApplyBorders() {
    TableBorders& table = table_->TableProperties().Borders();
    for (size_t i = 0; i < table_borders_.size(); ++i)
      WriteBorder(BorderOnSide(table, static_cast<TableStyleBorderSide>(i)),
                  shown_table_borders_[i], table_borders_[i]->Value());
    const std::optional<AlphaColor> typed = ParseColor(shading_->text());
    // The shown colour is turned to text and parsed again before the comparison, so whatever the
    // text form drops does not count as an edit. An untouched field gives shown_shading_ exactly,
    // and the loop below then skips the shading.
    const AlphaColor shading =
        typed && typed != ParseColor(ColorText(shown_shading_)) ? *typed : shown_shading_;
    for (TableCell* cell : cells_) {
      TableCellProperties& properties = cell->Properties();
      // The baseline is the first cell's. If its top border was left alone, the other selected
      // cells keep their own top borders, even different ones.
      for (size_t i = 0; i < borders_.size(); ++i)
        WriteBorder(BorderOnSide(properties.Borders(), static_cast<TableStyleBorderSide>(i)),
                    shown_borders_[i], borders_[i]->Value());
      // Ends this cell's turn after its borders are written; placed before them it would lose
      // border edits made without a new shading.
      if (shading == shown_shading_) continue;
      properties.SetBackgroundColor(shading);
      // A solid pattern shows its foreground instead: the chosen colour would not be seen.
      if (properties.Shading() == ShadingPattern::Solid)
        properties.SetShading(ShadingPattern::Clear);
    }
  }
  void ApplyTable() {
    TableProperties& table = table_->TableProperties();
    // The box and the length describe one property, so a change in either writes type and value
    // together. Ticked with 1440 twips stores ModelUnits and 1440; clearing the box stores Auto
    // and 0, whatever length is still in the field.
    if (Changed(table_width_used_) || Changed(table_width_)) {
      table.PreferredWidth().SetType(table_width_used_->isChecked() ? WidthUnitType::ModelUnits
                                                                    : WidthUnitType::Auto);
      table.PreferredWidth().SetValue(table_width_used_->isChecked() ? Twips(*table_width_) : 0);
    }
    if (Changed(alignment_)) {
      // Indexed by the combo position, so the order must be that of the combo's items and of
      // AlignmentIndex.
      constexpr RichEditTableRowAlignment kAlignments[] = {RichEditTableRowAlignment::Left,
                                                           RichEditTableRowAlignment::Center,
                                                           RichEditTableRowAlignment::Right};
      table.SetTableAlignment(kAlignments[alignment_->currentIndex()]);
    }
    if (Changed(indent_)) {
      // The type is set too, because the stored indent may have had another unit type, under which
      // a number in twips would be misread.
      table.TableIndent().SetType(WidthUnitType::ModelUnits);
      table.TableIndent().SetValue(Twips(*indent_));
    }
  }
  void ApplyRows() {
    // A change in one of the three widgets rewrites both height type and value in the selected
    // rows. Ticked with the second choice and 400 twips stores Exact and 400; cleared stores Auto
    // and 0.
    const bool height = Changed(height_used_) || Changed(height_) || Changed(height_type_);
    for (TableRow* row : rows_) {
      TableRowProperties& properties = row->Properties();
      if (height) {
        const bool used = height_used_->isChecked();
        properties.Height().SetType(!used                               ? HeightUnitType::Auto
                                    : height_type_->currentIndex() == 1 ? HeightUnitType::Exact
                                                                        : HeightUnitType::Minimum);
        properties.Height().SetValue(used ? Twips(*height_) : 0);
      }
      // The two flags are tested separately, so ticking the header box on a mixed selection leaves
      // differing heights and break flags as they were.
      if (Changed(can_break_)) properties.SetCantSplit(!can_break_->isChecked());
      if (Changed(header_)) properties.SetHeader(header_->isChecked());
    }
  }
  void ApplyCells() {
    // As with the table width, the box and the length count as one setting: editing the length
    // with the box cleared also writes, storing Auto and 0.
    const bool width = Changed(cell_width_used_) || Changed(cell_width_);
    constexpr VerticalAlignment kVertical[] = {VerticalAlignment::Top, VerticalAlignment::Center,
                                               VerticalAlignment::Bottom};
    for (TableCell* cell : cells_) {
      TableCellProperties& properties = cell->Properties();
      if (width) {
        properties.PreferredWidth().SetType(
            cell_width_used_->isChecked() ? WidthUnitType::ModelUnits : WidthUnitType::Auto);
        properties.PreferredWidth().SetValue(cell_width_used_->isChecked() ? Twips(*cell_width_)
                                                                           : 0);
      }
      if (Changed(vertical_)) properties.SetVerticalAlignment(kVertical[vertical_->currentIndex()]);
    }
  }

  // These pointers refer to the document's own cells and rows and own nothing, so the table must
  // keep them while the dialog is open.
  std::vector<TableCell*> cells_;  // the selected cells, row by row
  std::vector<TableRow*> rows_;    // their rows, each once
  Table* table_ = nullptr;
  QTabWidget* pages_;
  // The widgets belong to the dialog through Qt's parent chain, so these are plain pointers; they
  // stay null when the constructor returns early.
  QCheckBox* table_width_used_ = nullptr;
  QDoubleSpinBox* table_width_ = nullptr;
  QComboBox* alignment_ = nullptr;
  QDoubleSpinBox* indent_ = nullptr;
  QCheckBox* height_used_ = nullptr;
  QDoubleSpinBox* height_ = nullptr;
  QComboBox* height_type_ = nullptr;
  QCheckBox* can_break_ = nullptr;
  QCheckBox* header_ = nullptr;
  QCheckBox* cell_width_used_ = nullptr;
  QDoubleSpinBox* cell_width_ = nullptr;
  QComboBox* vertical_ = nullptr;
  // In the order of TableStyleBorderSide.
  std::array<std::unique_ptr<BorderFields>, kTableStyleBorderSideCount> table_borders_;
  // What the fields returned at opening, the baseline for ApplyBorders; the same index means the
  // same side in both arrays.
  std::array<BorderInfo, kTableStyleBorderSideCount> shown_table_borders_;
  std::array<std::unique_ptr<BorderFields>, 4> borders_;  // top, bottom, left, right
  std::array<BorderInfo, 4> shown_borders_;
  QLineEdit* shading_ = nullptr;
  AlphaColor shown_shading_ = 0;
  std::map<const QWidget*, QString> initial_;
};

// ---- Table options: the table's default cell margins, the spacing between its cells and whether
// it resizes to fit its contents. Only what the user changed is written, as one undo step.

class RichEditTableOptionsDialogForm final : public FormDialog {
 public:
  RichEditTableOptionsDialogForm(QWidget* parent, TableOptionsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogTableOptionsCaption)), table_(p.GetTable()) {
    // The values the table shows: its own, else its style's, else the document's defaults.
    const CombinedTablePropertiesInfo shown = Effective(table_);
    const CombinedCellMarginsInfo& margins = shown.cell_margins;
    Rows().addRow(new QLabel(Q(DialogStringId::DialogDefaultCellMargins)));
    top_ = AddLength(Rows(), "topMargin", Str(DialogStringId::DialogTopMargin), 0, kMaxLengthTwips,
                     margins.top.value);
    bottom_ = AddLength(Rows(), "bottomMargin", Str(DialogStringId::DialogBottomMargin), 0,
                        kMaxLengthTwips, margins.bottom.value);
    left_ = AddLength(Rows(), "leftMargin", Str(DialogStringId::DialogLeftIndent), 0,
                      kMaxLengthTwips, margins.left.value);
    right_ = AddLength(Rows(), "rightMargin", Str(DialogStringId::DialogRightIndent), 0,
                       kMaxLengthTwips, margins.right.value);
    // The box is derived from the number: a spacing above 0 ticks it, and 0 opens it cleared.
    const int32_t spacing = shown.cell_spacing.value;
    spacing_used_ =
        AddCheck(Rows(), "allowSpacing", Str(DialogStringId::DialogAllowCellSpacing), spacing > 0);
    spacing_ = AddLength(Rows(), "cellSpacing", Str(DialogStringId::DialogSpacing), 0,
                         kMaxLengthTwips, spacing);
    autofit_ = AddCheck(Rows(), "autoResize", Str(DialogStringId::DialogResizeToFitContents),
                        shown.general_settings.table_layout == RichEditTableLayoutType::Autofit);
    // Taken once the last widget exists, since Values reads them. Reading the fields rather than
    // the model puts both sides of the later comparison through the same rounding.
    initial_ = Values();
  }

 private:
  struct State {
    int top, bottom, left, right;
    bool spacing_used;
    int spacing;
    bool autofit;
  };
  // The values are listed in the member order of State and matched by position alone: swapping two
  // lengths would still compile.
  State Values() const {
    return {Twips(*top_),
            Twips(*bottom_),
            Twips(*left_),
            Twips(*right_),
            spacing_used_->isChecked(),
            Twips(*spacing_),
            autofit_->isChecked()};
  }
  // Skips an unedited margin. If the style gives 108 on the left and the user raises just the top
  // from 0 to 57, the top is stored on the table and the left still follows the style.
  static void SetMargin(MarginUnitBase& margin, int value, int initial) {
    if (value == initial) return;
    margin.SetType(WidthUnitType::ModelUnits);
    margin.SetValue(value);
  }
  bool Apply() override {
    const State now = Values();
    AsOneStep(*table_.DocumentModel(), [this, &now] {
      TableProperties& properties = table_.TableProperties();
      CellMargins& margins = properties.CellMargins();
      SetMargin(margins.Top(), now.top, initial_.top);
      SetMargin(margins.Bottom(), now.bottom, initial_.bottom);
      SetMargin(margins.Left(), now.left, initial_.left);
      SetMargin(margins.Right(), now.right, initial_.right);
      // The box and the length are one setting here too. Clearing the box over a spacing of 30
      // stores an explicit 0 in model units; typing 45 with the box ticked stores 45.
      if (now.spacing_used != initial_.spacing_used || now.spacing != initial_.spacing) {
        properties.CellSpacing().SetType(WidthUnitType::ModelUnits);
        properties.CellSpacing().SetValue(now.spacing_used ? now.spacing : 0);
      }
      if (now.autofit != initial_.autofit)
        properties.SetTableLayout(now.autofit ? RichEditTableLayoutType::Autofit
                                              : RichEditTableLayoutType::Fixed);
    });
    return true;
  }

  // The live table, edited in place by Apply; the dialog keeps no copy, so the table must outlive
  // it.
  Table& table_;
  QDoubleSpinBox* top_;
  QDoubleSpinBox* bottom_;
  QDoubleSpinBox* left_;
  QDoubleSpinBox* right_;
  QCheckBox* spacing_used_;
  QDoubleSpinBox* spacing_;
  QCheckBox* autofit_;
  State initial_{};
};

}  // namespace

// Pairs a request type with the form that answers it. Insert and delete have separate request
// types although their forms take the same parameter type, so the request alone picks the dialog.
void RegisterTableForms(QtDialogForms& forms) {
  forms.Register<InsertTableFormControllerParameters, RichEditInsertTableForm>();
  forms.Register<InsertTableCellsFormControllerParameters, RichEditInsertTableCellsDialogForm>();
  forms.Register<DeleteTableCellsFormControllerParameters, RichEditDeleteTableCellsDialogForm>();
  forms.Register<SplitTableCellsFormControllerParameters, RichEditSplitTableCellsDialogForm>();
  forms.Register<TablePropertiesFormControllerParameters, RichEditTablePropertiesDialogForm>();
  forms.Register<TableOptionsFormControllerParameters, RichEditTableOptionsDialogForm>();
}

}  // namespace qw
