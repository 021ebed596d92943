/*
 * Builds the two forms that modify an existing style: one for a paragraph or character style in
 * the document, one for a table style kept outside it. Both fill their widgets from the style's
 * effective values and remember what the widgets showed, so that OK can tell a changed field from
 * an untouched one. The first writes the differences straight into the document's style as one
 * undo step. The second stores them as edits in its parameters record and leaves the document
 * alone. The table form has a single set of fields for nine table regions, so values move between
 * the widgets and an array whenever another region is chosen. RegisterStyleForms ties both forms
 * to their record types.
 */
#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/formatting/numbering_list_commands.h"
#include "commands/structure/bookmark_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "control/dialogs/spelling/qt_spelling_control.h"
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
#include "model/numbering/document_numbering.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/qt/window_focus.h"
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

using namespace form_widgets;

// ---- Styles: the name, the style it is based on and its font (and, for a paragraph style, its
// alignment). Only what the user changed is written into the style, as one undo step.

class RichEditEditStyleDialogForm final : public FormDialog {
 public:
  // Fills the rows from the style, then takes the starting values that Apply() compares with. The
  // record is held by reference and must outlive the dialog.
  RichEditEditStyleDialogForm(QWidget* parent, EditStyleFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogModifyStyleCaption)), p_(p) {
    name_ = AddText(Rows(), "styleName", Str(DialogStringId::DialogStyleName), Style().StyleName());
    based_on_ = new QComboBox;
    based_on_->setObjectName("basedOn");
    based_on_->addItem(Q(DialogStringId::DialogNoStyle));
    // parents_ runs parallel to the items of the combo box: item 0 is "no style" and holds null,
    // item n holds the style it names. Apply() turns the chosen index straight into a parent, so
    // an item added without its entry would select the wrong style.
    parents_.push_back(nullptr);
    for (StyleBase* candidate : Candidates()) {
      // The style itself and the candidates it refuses as a parent are left out, so Apply() can
      // set the chosen parent without checking it again.
      if (candidate == &Style() || !Style().IsParentValid(candidate)) continue;
      based_on_->addItem(Q(candidate->StyleName()));
      parents_.push_back(candidate);
    }
    const auto found = std::find(parents_.begin(), parents_.end(), Style().Parent());
    // A parent that is not among the choices shows as "no style". It is still kept unless the user
    // picks another item, because Apply() compares indexes and not styles.
    based_on_->setCurrentIndex(
        found == parents_.end() ? 0 : static_cast<int>(found - parents_.begin()));
    Rows().addRow(Q(DialogStringId::DialogBasedOn), based_on_);
    // These are merged values, so the fields show what the style inherits as well as what it sets
    // itself.
    const CharacterFormattingInfo font = Font();
    font_ = AddText(Rows(), "fontName", Str(DialogStringId::DialogFontName), font.font_name);
    size_ = new CultureNumberBox;
    size_->setObjectName("fontSize");
    size_->setDecimals(1);
    size_->setSingleStep(0.5);
    // The model counts font sizes in half points and the box shows points: 21 half points appear
    // as 10.5, and one step of 0.5 is one half point.
    size_->setRange(1, CharacterFormattingInfo::kMaxDoubleFontSize / 2.0);
    size_->setValue(font.double_font_size / 2.0);
    Rows().addRow(Q(DialogStringId::DialogSize), size_);
    bold_ = AddCheck(Rows(), "bold", Str(DialogStringId::DialogBold), font.font_bold);
    italic_ = AddCheck(Rows(), "italic", Str(DialogStringId::DialogItalic), font.font_italic);
    if (ParagraphStyle* paragraph = p.GetParagraphSourceStyle()) {
      // The labels stand in the order of the ParagraphAlignment values, since the index is cast
      // from the enum here and back to it in Apply(). Reordering them would store a different
      // alignment from the one shown.
      alignment_ = AddCombo(
          Rows(), "alignment", Str(DialogStringId::DialogAlignment),
          {Str(DialogStringId::DialogAlignLeft), Str(DialogStringId::DialogAlignRight),
           Str(DialogStringId::DialogAlignCenter), Str(DialogStringId::DialogAlignJustify)},
          static_cast<int>(paragraph->GetMergedParagraphProperties().Info().alignment));
      AddParagraphRows(*paragraph);
    }
    // Read back from the box and not from the font, so a size the box had to limit does not count
    // as a change. One half point, for example, shows as 1 point and gives 2 here and again in
    // Apply(), and nothing is written.
    initial_size_ = HalfPoints();
    initial_alignment_ = alignment_ != nullptr ? alignment_->currentIndex() : -1;
    initial_parent_ = based_on_->currentIndex();
  }

 private:
  // The record must carry a paragraph or a character style: the second is dereferenced without a
  // test when the first is null.
  StyleBase& Style() const {
    if (p_.GetParagraphSourceStyle() != nullptr) return *p_.GetParagraphSourceStyle();
    return *p_.GetCharacterSourceStyle();
  }
  // The style's own properties, which Apply() writes to. Font() reads the merged ones instead, so
  // an inherited value is shown but becomes the style's own only when the user changes it.
  CharacterProperties& StyleCharacterProperties() const {
    if (ParagraphStyle* paragraph = p_.GetParagraphSourceStyle())
      return paragraph->CharacterProperties();
    return p_.GetCharacterSourceStyle()->CharacterProperties();
  }
  CharacterFormattingInfo Font() const {
    if (ParagraphStyle* paragraph = p_.GetParagraphSourceStyle())
      return paragraph->GetMergedCharacterProperties().Info();
    return p_.GetCharacterSourceStyle()->GetMergedCharacterProperties().Info();
  }
  // The styles of the same kind the edited one may be based on, in the document's order.
  std::vector<StyleBase*> Candidates() const {
    std::vector<StyleBase*> styles;
    IInnerControl* inner = p_.Control().InnerControl();
    // Without an inner control there are no candidates, and the based-on list then offers only "no
    // style".
    if (inner == nullptr) return styles;
    DocumentModel& model = inner->GetDocumentModel();
    // The two collections are of different classes; the cast gives both branches the common base
    // type, so that the reference can bind to either.
    const StyleCollectionBase& all =
        p_.GetParagraphSourceStyle() != nullptr
            ? static_cast<StyleCollectionBase&>(model.ParagraphStyles())
            : model.CharacterStyles();
    for (int32_t i = 0; i < all.Count(); ++i) styles.push_back(all.GetItemBase(i));
    return styles;
  }
  // Rounds instead of truncating, because the box holds a double: a value a hair under 10.5 must
  // still give 21 and not 20.
  int HalfPoints() const { return static_cast<int>(std::lround(size_->value() * 2)); }
  // The style for the paragraph after one of this style (itself when it names none), the indents
  // and the spacing, as the style's paragraphs get them.
  void AddParagraphRows(ParagraphStyle& paragraph) {
    next_ = new QComboBox;
    next_->setObjectName("nextStyle");
    for (StyleBase* candidate : Candidates()) {
      next_->addItem(Q(candidate->StyleName()));
      // The downcast holds because this method runs only for a paragraph style, and Candidates()
      // then lists paragraph styles alone. next_styles_ matches the combo box item by item.
      next_styles_.push_back(static_cast<ParagraphStyle*>(candidate));
    }
    ParagraphStyle* next =
        paragraph.NextParagraphStyle() != nullptr ? paragraph.NextParagraphStyle() : &paragraph;
    const auto found = std::find(next_styles_.begin(), next_styles_.end(), next);
    // If the next style is not in the list the index is -1 and the box shows no choice.
    // ApplyParagraph() tests for a negative index before it looks into next_styles_.
    initial_next_ =
        found == next_styles_.end() ? -1 : static_cast<int>(found - next_styles_.begin());
    next_->setCurrentIndex(initial_next_);
    Rows().addRow(Q(DialogStringId::DialogNextStyle), next_);
    // A copy, not a reference to the live properties: ApplyParagraph() compares with it while it
    // is already changing the style. Indents and spacings are in twips, so 720 shows as 36 points.
    initial_paragraph_ = paragraph.GetMergedParagraphProperties().Info();
    const ParagraphFormattingInfo& info = initial_paragraph_;
    left_ = AddLength(Rows(), "leftIndent", Str(DialogStringId::DialogLeftIndent), -kMaxLengthTwips,
                      kMaxLengthTwips, info.left_indent);
    right_ = AddLength(Rows(), "rightIndent", Str(DialogStringId::DialogRightIndent),
                       -kMaxLengthTwips, kMaxLengthTwips, info.right_indent);
    // The items follow the order of ParagraphFirstLineIndent, with None first; the index is cast
    // both ways, and SetSpecialRange() relies on None being 0.
    special_ = AddCombo(
        Rows(), "specialIndent", Str(DialogStringId::DialogSpecialIndent),
        {Str(DialogStringId::DialogSpecialNone), Str(DialogStringId::DialogSpecialFirstLine),
         Str(DialogStringId::DialogSpecialHanging)},
        static_cast<int>(info.first_line_indent_type));
    // The amount is shown without its sign, as the combo box already tells first line from
    // hanging: 360 and -360 both show as 18 points. With None a stored amount is ignored and 0 is
    // shown.
    special_by_ = AddLength(Rows(), "specialIndentBy", Str(DialogStringId::DialogIndentBy), 0,
                            kMaxLengthTwips,
                            info.first_line_indent_type == ParagraphFirstLineIndent::None
                                ? 0
                                : std::abs(info.first_line_indent));
    before_ = AddLength(Rows(), "spacingBefore", Str(DialogStringId::DialogSpacingBefore), 0,
                        kMaxLengthTwips, info.spacing_before);
    after_ = AddLength(Rows(), "spacingAfter", Str(DialogStringId::DialogSpacingAfter), 0,
                       kMaxLengthTwips, info.spacing_after);
    // The order matches ParagraphLineSpacing, as LineAtIsLength(), SetLineAtRange() and
    // ApplyParagraph() all cast the index back to that type.
    line_spacing_ =
        AddCombo(Rows(), "lineSpacing", Str(DialogStringId::DialogLineSpacing),
                 {Str(DialogStringId::DialogLineSpacingSingle),
                  Str(DialogStringId::DialogLineSpacingOneAndHalf),
                  Str(DialogStringId::DialogLineSpacingDouble),
                  Str(DialogStringId::DialogLineSpacingMultiple),
                  Str(DialogStringId::DialogExactly), Str(DialogStringId::DialogAtLeast)},
                 static_cast<int>(info.line_spacing_type));
    line_at_ = new CultureNumberBox;
    line_at_->setObjectName("lineSpacingAt");
    line_at_->setDecimals(2);
    Rows().addRow(Q(DialogStringId::DialogLineSpacingAt), line_at_);
    // The range must be set before the value, because a spin box forces a value into its current
    // range. An exact height of 2400 twips is 120 points, which the default upper limit of 99.99
    // would cut.
    SetLineAtRange();
    // The same model field holds a factor for multiple spacing and twips for the exact and least
    // heights: 1.5 is shown as it is, 240 as 12 points. For the fixed spacings the box stays at 0.
    if (info.line_spacing_type == ParagraphLineSpacing::Multiple)
      line_at_->setValue(info.line_spacing);
    else if (LineAtIsLength())
      line_at_->setValue(info.line_spacing / 20.0);
    // Taken from the box after its rounding to two decimals. A factor of 1.079 shows as 1.08, and
    // comparing with 1.08 keeps an untouched field from being written back.
    initial_line_at_ = line_at_->value();
    // Connected after the fields are filled, so the handlers run only for later changes.
    // SetSpecialRange() is therefore called once by hand below; the line spacing range was set
    // above.
    connect(special_, &QComboBox::currentIndexChanged, this, [this] { SetSpecialRange(); });
    connect(line_spacing_, &QComboBox::currentIndexChanged, this, [this] { SetLineAtRange(); });
    SetSpecialRange();
  }
  bool LineAtIsLength() const {
    const auto type = static_cast<ParagraphLineSpacing>(line_spacing_->currentIndex());
    return type == ParagraphLineSpacing::Exactly || type == ParagraphLineSpacing::AtLeast;
  }
  // Multiples run from a sixteenth of a line to 132 lines, exact and least heights from 0.7 to
  // 1584 points; the fixed spacings take no amount.
  void SetLineAtRange() {
    const auto type = static_cast<ParagraphLineSpacing>(line_spacing_->currentIndex());
    const bool multiple = type == ParagraphLineSpacing::Multiple;
    line_at_->setEnabled(multiple || LineAtIsLength());
    line_at_->setSuffix(LineAtIsLength() ? " pt" : "");
    // Changing the range also moves the value into it. A fixed spacing turns the amount into 0,
    // and going on from there to a multiple starts at 0.06, or to an exact height at 0.7 points.
    if (multiple)
      line_at_->setRange(0.06, 132);
    else if (LineAtIsLength())
      line_at_->setRange(0.7, kMaxLengthTwips / 20.0);
    else
      line_at_->setRange(0, 0);
  }
  void SetSpecialRange() { special_by_->setEnabled(special_->currentIndex() != 0); }
  // Writes the paragraph fields that differ from initial_paragraph_ into the style. It runs inside
  // the undo step that Apply() opens, and only for paragraph styles, since the widgets it reads
  // are null otherwise.
  void ApplyParagraph(ParagraphStyle& style) {
    ParagraphProperties& properties = style.ParagraphProperties();
    const ParagraphFormattingInfo& was = initial_paragraph_;
    if (next_->currentIndex() >= 0 && next_->currentIndex() != initial_next_) {
      ParagraphStyle* next = next_styles_[static_cast<size_t>(next_->currentIndex())];
      // A style followed by itself is stored as null, the reverse of how AddParagraphRows() shows
      // a null next style.
      style.SetNextParagraphStyle(next == &style ? nullptr : next);
    }
    if (Twips(*left_) != was.left_indent) properties.SetLeftIndent(Twips(*left_));
    if (Twips(*right_) != was.right_indent) properties.SetRightIndent(Twips(*right_));
    const auto special = static_cast<ParagraphFirstLineIndent>(special_->currentIndex());
    // With None chosen, whatever is left in the disabled amount box counts as 0, on both sides of
    // the comparison. Going from a hanging 360 to None gives 0 against 360 and a new type, so both
    // are written.
    const int by = special == ParagraphFirstLineIndent::None ? 0 : Twips(*special_by_);
    const int was_by = was.first_line_indent_type == ParagraphFirstLineIndent::None
                           ? 0
                           : std::abs(was.first_line_indent);
    if (special != was.first_line_indent_type || by != was_by) {
      // The type resets the amount, so it goes first; the amount is a magnitude either way.
      properties.SetFirstLineIndentType(special);
      properties.SetFirstLineIndent(by);
    }
    if (Twips(*before_) != was.spacing_before) properties.SetSpacingBefore(Twips(*before_));
    if (Twips(*after_) != was.spacing_after) properties.SetSpacingAfter(Twips(*after_));
    const auto line = static_cast<ParagraphLineSpacing>(line_spacing_->currentIndex());
    // Type and amount are written together when either changed, as the type decides how the amount
    // is read. Exactly with 12 points stores 240, Multiple with 1.5 stores 1.5, and a fixed
    // spacing sets the type alone.
    if (line != was.line_spacing_type || line_at_->value() != initial_line_at_) {
      properties.SetLineSpacingType(line);
      if (line == ParagraphLineSpacing::Multiple)
        properties.SetLineSpacing(static_cast<float>(line_at_->value()));
      else if (LineAtIsLength())
        properties.SetLineSpacing(static_cast<float>(Twips(*line_at_)));
    }
  }
  bool Apply() override {
    const std::u16string name = U(name_->text().trimmed());
    // A name that is empty after trimming refuses the OK before the style is touched.
    if (name.empty()) return false;
    IInnerControl* inner = p_.Control().InnerControl();
    // With no inner control there is no document to write to, so the dialog closes as accepted
    // without changing anything.
    if (inner == nullptr) return true;
    // Read before the step begins, because a new parent changes the merged values. Compared with
    // the new ones, an untouched Bold box could look edited and be written into the style;
    // compared with the old ones it stays inherited.
    const CharacterFormattingInfo font = Font();
    AsOneStep(inner->GetDocumentModel(), [&] {
      if (name != Style().StyleName()) Style().SetStyleName(name);
      if (based_on_->currentIndex() != initial_parent_)
        Style().SetParent(parents_[static_cast<size_t>(based_on_->currentIndex())]);
      CharacterProperties& character = StyleCharacterProperties();
      const std::u16string font_name = U(font_->text().trimmed());
      // An empty font field means no change; it does not clear the font.
      if (!font_name.empty() && font_name != font.font_name) character.SetFontName(font_name);
      if (HalfPoints() != initial_size_) character.SetDoubleFontSize(HalfPoints());
      if (bold_->isChecked() != font.font_bold) character.SetFontBold(bold_->isChecked());
      if (italic_->isChecked() != font.font_italic) character.SetFontItalic(italic_->isChecked());
      if (alignment_ != nullptr && alignment_->currentIndex() != initial_alignment_)
        p_.GetParagraphSourceStyle()->ParagraphProperties().SetAlignment(
            static_cast<ParagraphAlignment>(alignment_->currentIndex()));
      if (next_ != nullptr) ApplyParagraph(*p_.GetParagraphSourceStyle());
    });
    return true;
  }

  EditStyleFormControllerParameters& p_;
  QLineEdit* name_;
  QComboBox* based_on_;
  // Like next_styles_, these are plain pointers to styles the document owns, so those styles must
  // stay alive while the dialog is open.
  std::vector<StyleBase*> parents_;  // of the based-on choices; null for none
  QLineEdit* font_;
  QDoubleSpinBox* size_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QComboBox* alignment_ = nullptr;
  int initial_size_ = 0;
  int initial_alignment_ = -1;
  int initial_parent_ = 0;
  // Paragraph styles only.
  QComboBox* next_ = nullptr;
  std::vector<ParagraphStyle*> next_styles_;  // of the next-style choices
  int initial_next_ = -1;
  ParagraphFormattingInfo initial_paragraph_;
  QDoubleSpinBox* left_ = nullptr;
  QDoubleSpinBox* right_ = nullptr;
  QComboBox* special_ = nullptr;
  QDoubleSpinBox* special_by_ = nullptr;
  QDoubleSpinBox* before_ = nullptr;
  QDoubleSpinBox* after_ = nullptr;
  QComboBox* line_spacing_ = nullptr;
  QDoubleSpinBox* line_at_ = nullptr;
  double initial_line_at_ = 0;
};

// The table flavour edits a style that is not in the document: it only records what the user
// changed, and the request writes that into the document's style when it stores the style. Each
// region shows its formatting as it takes effect: what the style or the nearest of its bases sets
// for the region; a region's text, where none of them sets a value, shows the whole table's.
class RichEditTableStyleDialogForm final : public FormDialog {
 public:
  // Fills the fields from a style held by the record. The parents on offer, by contrast, are
  // styles of the document.
  RichEditTableStyleDialogForm(QWidget* parent, TableStyleFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogModifyStyleCaption)), p_(p) {
    TableStyle& style = p.SourceStyle();
    name_ = AddText(Rows(), "styleName", Str(DialogStringId::DialogStyleName), style.StyleName());
    based_on_ = new QComboBox;
    based_on_->setObjectName("basedOn");
    based_on_->addItem(Q(DialogStringId::DialogNoStyle));
    parents_.push_back(nullptr);
    TableStyleCollection* styles = Styles();
    // The document's style of this name is the one the edits will reach. It cannot be its own
    // base, and a candidate must be acceptable both to it and to the edited copy, since the parent
    // has to hold for the two of them.
    TableStyle* same_name = Target(style.StyleName());
    for (int32_t i = 0; styles != nullptr && i < styles->Count(); ++i) {
      TableStyle* candidate = styles->GetItem(i);
      if (candidate->Deleted() || candidate == same_name || !style.IsParentValid(candidate) ||
          (same_name != nullptr && !same_name->IsParentValid(candidate)))
        continue;
      based_on_->addItem(Q(candidate->StyleName()));
      parents_.push_back(candidate);
    }
    const auto found = std::find(parents_.begin(), parents_.end(), style.Parent());
    // Item 0, "no style", also stands for a parent that is not on offer. RegionEdits() and Apply()
    // record differences only, so such a parent is not dropped by pressing OK.
    initial_parent_ = found == parents_.end() ? 0 : static_cast<int>(found - parents_.begin());
    based_on_->setCurrentIndex(initial_parent_);
    Rows().addRow(Q(DialogStringId::DialogBasedOn), based_on_);
    // The cells' alignment only when the style sets one of its own.
    if (style.HasTableCellProperties() && style.TableCellProperties().UseVerticalAlignment()) {
      // When this row is not made, vertical_ stays null, and Apply() leaves the cells' alignment
      // out of the edits.
      vertical_ =
          AddCombo(Rows(), "cellVerticalAlignment", Str(DialogStringId::DialogVerticalAlignment),
                   {Str(DialogStringId::DialogAlignTop), Str(DialogStringId::DialogAlignCenter),
                    Str(DialogStringId::DialogAlignBottom)},
                   VerticalIndex(style.TableCellProperties().VerticalAlignment()));
      initial_vertical_ = vertical_->currentIndex();
    }
    AddRegionRows(style);
  }

 private:
  // Indexed by the combo box's choice, so it must keep the order of the labels; VerticalIndex() is
  // the way back. Center gives 1, and kVertical[1] is Center again. Other alignments show as Top.
  static constexpr VerticalAlignment kVertical[] = {
      VerticalAlignment::Top, VerticalAlignment::Center, VerticalAlignment::Bottom};
  static int VerticalIndex(VerticalAlignment alignment) {
    if (alignment == VerticalAlignment::Center) return 1;
    return alignment == VerticalAlignment::Bottom ? 2 : 0;
  }
  // The regions in the order the dialog offers them.
  static constexpr ConditionalTableStyleType kRegions[] = {
      ConditionalTableStyleType::WholeTable,       ConditionalTableStyleType::FirstRow,
      ConditionalTableStyleType::LastRow,          ConditionalTableStyleType::FirstColumn,
      ConditionalTableStyleType::LastColumn,       ConditionalTableStyleType::OddRowBanding,
      ConditionalTableStyleType::EvenRowBanding,   ConditionalTableStyleType::OddColumnBanding,
      ConditionalTableStyleType::EvenColumnBanding};
  // The region combo box must have this many labels, in the order of kRegions, because its index
  // selects from kRegions and from both arrays of region values.
  static constexpr size_t kRegionCount = std::size(kRegions);
  // What the fields hold for one region. The equality compares all members, which lets
  // RegionEdits() skip an unchanged region in one test.
  struct RegionValues {
    std::u16string font_name;
    int32_t double_font_size = 0;
    bool bold = false;
    bool italic = false;
    UnderlineType underline = UnderlineType::None;
    AlphaColor fore_color = 0;
    std::array<BorderInfo, kTableStyleBorderSideCount> borders;
    AlphaColor shading = 0;
    bool operator==(const RegionValues&) const = default;
  };
  // Tells whether the borders set this side themselves, as opposed to leaving it to a base. The
  // default case stands for the inside vertical border, the last of the six sides.
  static bool Uses(const BordersBase& borders, size_t side) {
    switch (static_cast<TableStyleBorderSide>(side)) {
      case TableStyleBorderSide::Top:
        return borders.UseTopBorder();
      case TableStyleBorderSide::Bottom:
        return borders.UseBottomBorder();
      case TableStyleBorderSide::Left:
        return borders.UseLeftBorder();
      case TableStyleBorderSide::Right:
        return borders.UseRightBorder();
      case TableStyleBorderSide::InsideHorizontal:
        return borders.UseInsideHorizontalBorder();
      default:
        return borders.UseInsideVerticalBorder();
    }
  }
  // The style and its bases, nearest first; a chain that loops is cut where it comes back.
  static std::vector<TableStyle*> Chain(TableStyle& style) {
    // Three things end the walk: a deleted style, the depth limit, and a style already in the
    // chain. With A based on B and B based on A, the result is A, B.
    std::vector<TableStyle*> chain;
    for (TableStyle* at = &style; at != nullptr && !at->Deleted() &&
                                  chain.size() < static_cast<size_t>(kMaxStyleChainDepth) &&
                                  std::find(chain.begin(), chain.end(), at) == chain.end();
         at = at->Parent())
      chain.push_back(at);
    return chain;
  }
  // The region's own formatting in a style of the chain, null where the style has none for it.
  static const TableConditionalStyle* RegionOf(const TableStyle& style,
                                               ConditionalTableStyleType type) {
    if (!style.HasConditionalStyleProperties()) return nullptr;
    // The cast only lets a const style reach an accessor that is not const; the result goes out as
    // const, so callers cannot change the style through it.
    return const_cast<TableStyle&>(style).ConditionalStyleProperties().GetItem(type);
  }
  // The region's formatting as it takes effect: for each value the nearest style of the chain that
  // sets it for the region; a border or shading nothing sets shows as none, the text of a region
  // without a value of its own as the whole table's (and that, at last, as the document's).
  RegionValues ReadRegion(TableStyle& style, ConditionalTableStyleType type) const {
    RegionValues values;
    const bool whole = type == ConditionalTableStyleType::WholeTable;
    const std::vector<TableStyle*> chain = Chain(style);
    // Merging keeps a value that is already set, so sources must be merged from the nearest to the
    // farthest. The order of the loops below is what makes the nearest style win.
    MergedCharacterProperties character;
    std::array<bool, kTableStyleBorderSideCount> taken{};
    bool shading_taken = false;
    // Takes from one style's cells whatever no nearer style has settled. Borders are skipped for
    // the whole table, whose borders come from the table properties and not from the cells.
    const auto take_cells = [&](const TableCellProperties& cells, bool with_borders) {
      for (size_t i = 0; with_borders && i < values.borders.size(); ++i)
        if (!taken[i] && Uses(cells.Borders(), i)) {
          values.borders[i] =
              BorderOnSide(cells.Borders(), static_cast<TableStyleBorderSide>(i)).Info();
          taken[i] = true;
        }
      if (!shading_taken && cells.UseBackgroundColor()) {
        values.shading = cells.BackgroundColor();
        shading_taken = true;
      }
    };
    if (!whole) {
      // The region is looked up through the entire chain before any whole-table text is merged. If
      // a base makes the header row bold and the style itself sets its whole table to not bold,
      // the header still shows as bold.
      for (TableStyle* at : chain)
        if (const TableConditionalStyle* region = RegionOf(*at, type)) {
          if (const CharacterProperties* own = region->FindCharacterProperties())
            character.Merge(*own);
          if (const TableCellProperties* cells = region->FindTableCellProperties())
            take_cells(*cells, true);
        }
    } else {
      const MergedTableProperties table = style.GetMergedTableProperties();
      const CombinedTableBordersInfo& borders = table.Info().borders;
      using O = TablePropertiesOptions;
      // The order must be that of TableStyleBorderSide, since take_cells() and BorderFields fill
      // and show the same array by that index.
      const std::pair<int32_t, const BorderInfo*> sides[] = {
          {O::kMaskUseTopBorder, &borders.top_border},
          {O::kMaskUseBottomBorder, &borders.bottom_border},
          {O::kMaskUseLeftBorder, &borders.left_border},
          {O::kMaskUseRightBorder, &borders.right_border},
          {O::kMaskUseInsideHorizontalBorder, &borders.inside_horizontal_border},
          {O::kMaskUseInsideVerticalBorder, &borders.inside_vertical_border}};
      // A side whose option is not set keeps the default BorderInfo and shows as no border.
      for (size_t i = 0; i < values.borders.size(); ++i)
        if (table.Options().GetValue(sides[i].first)) values.borders[i] = *sides[i].second;
      for (TableStyle* at : chain)
        if (at->HasTableCellProperties()) take_cells(at->TableCellProperties(), false);
    }
    // For a region this is the fallback to the whole table's text; for the whole table it is the
    // main source. The document's defaults come last and fill only what is still unset.
    for (TableStyle* at : chain) character.Merge(at->CharacterProperties());
    if (style.DocumentModel() != nullptr)
      character.Merge(style.DocumentModel()->DefaultCharacterProperties());
    const CharacterFormattingInfo& info = character.Info();
    values.font_name = info.font_name;
    values.double_font_size = info.double_font_size;
    values.bold = info.font_bold;
    values.italic = info.font_italic;
    values.underline = info.font_underline_type;
    values.fore_color = info.fore_color;
    return values;
  }
  // Creates the shared fields, then passes the regions through them one by one to learn what an
  // untouched region looks like. The constructor's last step, as it needs only the style.
  void AddRegionRows(TableStyle& style) {
    region_ = AddCombo(
        Rows(), "region", Str(DialogStringId::DialogApplyFormattingTo),
        {Str(DialogStringId::DialogWholeTable), Str(DialogStringId::DialogHeaderRow),
         Str(DialogStringId::DialogTotalRow), Str(DialogStringId::DialogFirstColumn),
         Str(DialogStringId::DialogLastColumn), Str(DialogStringId::DialogOddBandedRows),
         Str(DialogStringId::DialogEvenBandedRows), Str(DialogStringId::DialogOddBandedColumns),
         Str(DialogStringId::DialogEvenBandedColumns)},
        0);
    // The values given here are placeholders, replaced by ShowRegion() further down.
    font_ = AddText(Rows(), "fontName", Str(DialogStringId::DialogFontName), {});
    size_ = new CultureNumberBox;
    size_->setObjectName("fontSize");
    size_->setDecimals(1);
    size_->setSingleStep(0.5);
    size_->setRange(1, CharacterFormattingInfo::kMaxDoubleFontSize / 2.0);
    Rows().addRow(Q(DialogStringId::DialogSize), size_);
    bold_ = AddCheck(Rows(), "bold", Str(DialogStringId::DialogBold), false);
    italic_ = AddCheck(Rows(), "italic", Str(DialogStringId::DialogItalic), false);
    underline_ = AddCheck(Rows(), "underline", Str(DialogStringId::DialogUnderline), false);
    fore_color_ = AddColor(Rows(), "fontColor", Str(DialogStringId::DialogFontColor), 0);
    fore_color_->setPlaceholderText(Q(DialogStringId::DialogFontColorHint));
    QGridLayout* grid = BorderFields::Grid(Rows());
    constexpr const char* kNames[] = {
        "topBorder",   "bottomBorder",           "leftBorder",
        "rightBorder", "insideHorizontalBorder", "insideVerticalBorder"};
    constexpr DialogStringId kLabels[] = {DialogStringId::DialogBorderTop,
                                          DialogStringId::DialogBorderBottom,
                                          DialogStringId::DialogBorderLeft,
                                          DialogStringId::DialogBorderRight,
                                          DialogStringId::DialogBorderInsideHorizontal,
                                          DialogStringId::DialogBorderInsideVertical};
    // Names, labels and border values share one index, so the three lists must stay in step: index
    // 2 is the left border in all of them.
    for (size_t i = 0; i < borders_.size(); ++i)
      borders_[i] = std::make_unique<BorderFields>(*grid, kNames[i], kLabels[i]);
    shading_ = AddColor(Rows(), "shading", Str(DialogStringId::DialogShading), 0);
    // RegionShown() falls back on edited_regions_[shown_region_], so both must be set before the
    // fields are read. Storing the result in both arrays makes was equal now for every region at
    // the start.
    for (size_t r = 0; r < kRegionCount; ++r) {
      // The fields round what they show; a region compares with what they showed unchanged.
      edited_regions_[r] = ReadRegion(style, kRegions[r]);
      shown_region_ = r;
      ShowRegion(edited_regions_[r]);
      initial_regions_[r] = edited_regions_[r] = RegionShown();
    }
    // The loop leaves the last region in the fields, while the combo box stands on the first; this
    // brings the two together again.
    ShowRegion(edited_regions_[0]);
    shown_region_ = 0;
    // Connected last, so nothing is stored while the fields are being set up. The fields must be
    // saved under the old index before shown_region_ moves, otherwise the edits of one region
    // would land in the next.
    connect(region_, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index < 0) return;
      edited_regions_[shown_region_] = RegionShown();
      shown_region_ = static_cast<size_t>(index);
      ShowRegion(edited_regions_[shown_region_]);
    });
  }
  void ShowRegion(const RegionValues& values) {
    font_->setText(Q(values.font_name));
    size_->setValue(values.double_font_size / 2.0);
    bold_->setChecked(values.bold);
    italic_->setChecked(values.italic);
    underline_->setChecked(values.underline != UnderlineType::None);
    fore_color_->setText(ColorText(values.fore_color));
    for (size_t i = 0; i < borders_.size(); ++i) borders_[i]->Show(values.borders[i]);
    shading_->setText(ColorText(values.shading));
  }
  // The region as the fields show it. Until the user changes a field, its value is the one it
  // was shown: a colour it cannot show exactly, an underline kind it shows only as on.
  RegionValues RegionShown() const {
    // The values this region had when it was last shown. Where a field cannot express a value in
    // full, they supply the part the widget loses.
    const RegionValues& shown = edited_regions_[shown_region_];
    RegionValues values;
    const std::u16string font_name = U(font_->text().trimmed());
    values.font_name = font_name.empty() ? shown.font_name : font_name;
    values.double_font_size = static_cast<int32_t>(std::lround(size_->value() * 2));
    values.bold = bold_->isChecked();
    values.italic = italic_->isChecked();
    const bool underlined = underline_->isChecked();
    // A double underline shows as a ticked box and stays double while the tick stays. Clearing it
    // gives None, and ticking a region that had none gives Single.
    values.underline = underlined == (shown.underline != UnderlineType::None)
                           ? shown.underline
                           : (underlined ? UnderlineType::Single : UnderlineType::None);
    // The text counts as typed only if it parses to something other than the shown text does;
    // otherwise the earlier colour is kept exactly, with whatever the text could not express. Text
    // that does not parse also yields the earlier colour.
    const auto typed_or_shown = [](const QLineEdit& field, AlphaColor was) {
      const std::optional<AlphaColor> typed = ParseColor(field.text());
      return typed && typed != ParseColor(ColorText(was)) ? *typed : was;
    };
    values.fore_color = typed_or_shown(*fore_color_, shown.fore_color);
    for (size_t i = 0; i < borders_.size(); ++i) values.borders[i] = borders_[i]->Value();
    values.shading = typed_or_shown(*shading_, shown.shading);
    return values;
  }
  // Checks the region on screen only, since the others are held as values and no longer as text.
  bool RegionColorsValid() const {
    return ParseColor(shading_->text()).has_value() &&
           ParseColor(fore_color_->text()).has_value() &&
           std::all_of(borders_.begin(), borders_.end(),
                       [](const auto& border) { return border->Valid(); });
  }
  // Lists the regions that differ from their first showing, with just the changed values set in
  // each entry. A value changed and then changed back leaves no edit.
  std::vector<TableStyleRegionEdits> RegionEdits() {
    // The region on screen has its latest values only in the widgets until they are stored here.
    edited_regions_[shown_region_] = RegionShown();
    std::vector<TableStyleRegionEdits> result;
    for (size_t r = 0; r < kRegionCount; ++r) {
      const RegionValues& was = initial_regions_[r];
      const RegionValues& now = edited_regions_[r];
      if (was == now) continue;
      TableStyleRegionEdits edits;
      edits.region = kRegions[r];
      TableStyleCharacterEdits& character = edits.character;
      if (now.font_name != was.font_name) character.font_name = now.font_name;
      if (now.double_font_size != was.double_font_size)
        character.double_font_size = now.double_font_size;
      if (now.bold != was.bold) character.font_bold = now.bold;
      if (now.italic != was.italic) character.font_italic = now.italic;
      if (now.underline != was.underline) character.underline = now.underline;
      if (now.fore_color != was.fore_color) character.fore_color = now.fore_color;
      // Borders are compared side by side: changing the top border alone fills one entry and
      // leaves the other five unset.
      for (size_t i = 0; i < now.borders.size(); ++i)
        if (now.borders[i] != was.borders[i]) edits.borders[i] = now.borders[i];
      if (now.shading != was.shading) edits.shading = now.shading;
      result.push_back(std::move(edits));
    }
    return result;
  }
  TableStyleCollection* Styles() const {
    IInnerControl* inner = p_.Control().InnerControl();
    return inner != nullptr ? &TableStylesOf(inner->GetDocumentModel()) : nullptr;
  }
  // The document's style the accepted style will be copied into, null when it will be added.
  TableStyle* Target(const std::u16string& name) const {
    TableStyleCollection* styles = Styles();
    // Index -1 covers both an absent control and a name no style has.
    const int32_t index = styles != nullptr ? styles->GetStyleIndexByName(name) : -1;
    return index >= 0 ? styles->GetItem(index) : nullptr;
  }
  bool Apply() override {
    const std::u16string name = U(name_->text().trimmed());
    if (name.empty()) return false;
    // Must come before RegionEdits(), which would quietly replace a colour that does not parse by
    // the earlier one instead of telling the user.
    if (!RegionColorsValid()) {
      ShowError(Str(DialogStringId::DialogColorInvalid));
      return false;
    }
    TableStyle* parent = parents_[static_cast<size_t>(based_on_->currentIndex())];
    const bool parent_changed = based_on_->currentIndex() != initial_parent_;
    // A new name may be that of another style, which then must not become its own ancestor.
    if (TableStyle* target = Target(name);
        parent_changed && target != nullptr && (parent == target || !target->IsParentValid(parent)))
      return false;
    // Collected in a local object and moved into the record at the end, so a refused OK leaves the
    // record as it was, and an accepted one replaces any earlier edits as a whole.
    TableStyleEdits edits;
    if (name != p_.SourceStyle().StyleName()) edits.name = name;
    if (parent_changed) edits.parent = parent;
    if (vertical_ != nullptr && vertical_->currentIndex() != initial_vertical_)
      edits.cell_vertical_alignment = kVertical[vertical_->currentIndex()];
    edits.regions = RegionEdits();
    p_.Edits() = std::move(edits);
    return true;
  }

  TableStyleFormControllerParameters& p_;
  QLineEdit* name_;
  QComboBox* based_on_;
  std::vector<TableStyle*> parents_;  // of the based-on choices; null for none
  QComboBox* vertical_ = nullptr;
  int initial_parent_ = 0;
  int initial_vertical_ = -1;
  QComboBox* region_ = nullptr;
  QLineEdit* font_ = nullptr;
  QDoubleSpinBox* size_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QCheckBox* underline_ = nullptr;
  QLineEdit* fore_color_ = nullptr;
  std::array<std::unique_ptr<BorderFields>, kTableStyleBorderSideCount> borders_;
  QLineEdit* shading_ = nullptr;
  // The values as first shown, after the fields' rounding. They are set once in AddRegionRows()
  // and then only compared with.
  std::array<RegionValues, kRegionCount> initial_regions_;
  // The current values per region. The entry at shown_region_ may lag behind the widgets until the
  // user changes region or presses OK.
  std::array<RegionValues, kRegionCount> edited_regions_;
  size_t shown_region_ = 0;
};

}  // namespace

void RegisterStyleForms(QtDialogForms& forms) {
  // Register() builds the form as Dialog(parent, record), so both constructors must keep taking
  // the parent widget and a reference to their record, in that order.
  forms.Register<EditStyleFormControllerParameters, RichEditEditStyleDialogForm>();
  forms.Register<TableStyleFormControllerParameters, RichEditTableStyleDialogForm>();
}

}  // namespace qw
